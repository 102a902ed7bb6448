/*
 * Prompts for one line of text and hands it back through the caller's string. AskNewName puts its
 * own captions and the current name into the widgets before exec, so showEvent finds the text in
 * place and selects it for typing over. The entry is read after exec returns, while the local
 * dialog still exists.
 */
#include "mainwin/DlgRen.h"

#include "foundation/LibTextiStrok.h"
#include "goods/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDlgRen_::TDlgRen_(QWidget *owner)
    : QDialog(owner)
    , Ltext(new QLabel(this))
    , stroka(new QLineEdit(this))
    , OKBtn(new QPushButton(QStringLiteral("OK"), this))
    , BtnClose(new QPushButton(this))
{
    setObjectName(QStringLiteral("DlgRen_"));
    setWindowTitle(TxtRename());
    Ltext->setObjectName(QStringLiteral("Ltext"));
    Ltext->setText(TxtEnterNewName());
    stroka->setObjectName(QStringLiteral("stroka"));
    stroka->setMinimumWidth(320);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setText(TxtClose());
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Ltext);
    layout->addWidget(stroka);
    layout->addLayout(buttons);
    // The window follows its layout, so a longer label set later by AskNewName widens it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDlgRen_::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    CentreOnScreen(this);
    stroka->selectAll();
    stroka->setFocus();
}

bool AskNewName(bool mustChange, const QString &caption, const QString &label, QString &name, QWidget *owner)
{
    TDlgRen_ dialog(owner ? owner : QApplication::activeWindow());
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    if (!label.isEmpty())
        dialog.Ltext->setText(label);
    dialog.stroka->setText(name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString entered = dialog.stroka->text();
    // Compared before name is overwritten. The match is exact: "Tag" to "tag" counts as a change,
    // and an empty entry is passed on too, so callers must check for it.
    const bool changed = entered != name;
    name = entered;
    return changed || !mustChange;
}
