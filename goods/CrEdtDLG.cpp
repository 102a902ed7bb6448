/*
 * Asks for a column's new caption and returns it in the caller's string; storing it is left to the
 * caller. ShowRenameDialog fills both boxes with the current caption and reads the lower one back
 * once accept has let it through. The caption test is the one the add-column dialog uses, so both
 * admit the same characters.
 */
#include "goods/CrEdtDLG.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/CrAddFldCp.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEdtDLG_::TEdtDLG_(QWidget *owner)
    : QDialog(owner)
    , LabelOld(new QLabel(this))
    , OldFieldName(new QLineEdit(this))
    , LabelNew(new QLabel(this))
    , NewFieldName(new QLineEdit(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setObjectName("EdtDLG_");
    setWindowTitle(TxtRenaming());
    SetControlCaption(LabelOld, TxtCurrentName());
    SetControlCaption(LabelNew, TxtNewName());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, TxtClose());
    OldFieldName->setReadOnly(true);
    OldFieldName->setFocusPolicy(Qt::NoFocus);
    QPalette grey = OldFieldName->palette();
    // The window's own colour marks the box as not editable.
    grey.setColor(QPalette::Base, grey.color(QPalette::Window));
    OldFieldName->setPalette(grey);
    LabelNew->setBuddy(NewFieldName);
    OKBtn->setDefault(true);
    // Filling in a non-empty caption in ShowRenameDialog fires textChanged and enables the button.
    OKBtn->setEnabled(false);
    connect(NewFieldName, &QLineEdit::textChanged, this,
            [this](const QString &text) { OKBtn->setEnabled(!text.isEmpty()); });
    connect(OKBtn, &QPushButton::clicked, this, &TEdtDLG_::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *names = new QFormLayout;
    names->addRow(LabelOld, OldFieldName);
    names->addRow(LabelNew, NewFieldName);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(names);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

void TEdtDLG_::accept()
{
    // An empty text would pass the character test below.
    if (NewFieldName->text().isEmpty())
        return;
    if (!IsAllowedFieldCaption(NewFieldName->text())) {
        ShowFieldNameForbiddenChars(this);
        NewFieldName->setFocus();
        return;
    }
    QDialog::accept();
}

bool ShowRenameDialog(QWidget *owner, QString &caption)
{
    TEdtDLG_ dialog(owner);
    dialog.OldFieldName->setText(caption);
    dialog.NewFieldName->setText(caption);
    // With the old caption selected, typing replaces it at once. OK on the unchanged text also
    // counts as accepted and returns true with the same caption.
    dialog.NewFieldName->selectAll();
    dialog.NewFieldName->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    caption = dialog.NewFieldName->text();
    return true;
}
