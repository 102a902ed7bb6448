/*
 * Builds a modal dialog around a plain text memo and runs it, handing the edited lines back to the
 * caller when the user confirms.
 */
#include "goods/MemInput.h"

#include "foundation/LibSetCaptions.h"
#include "goods/WindowPlacement.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TMemInput::TMemInput(QWidget *owner)
    : QDialog(owner)
    , Memo(new QPlainTextEdit(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setObjectName("MemInput");
    // The form's own captions: the caller gives the window's.
    setWindowTitle("Введите список");
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, "Закрыть");
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    layout->addLayout(buttons);
    resize(320, 260);
}

bool ShowListInput(QWidget *owner, const QString &caption, int left, int top, QString &text)
{
    TMemInput dialog(owner);
    // Replaces the title set in the constructor, so this must come after the dialog is built.
    dialog.setWindowTitle(caption);
    dialog.Memo->setPlainText(text);
    dialog.Memo->setFocus();
    PlaceWindowAt(&dialog, QPoint(left, top), false);
    // Any way out other than OK leaves the caller's text as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The memo's lines as they stand; a break the user left at the end adds no line.
    QString lines = dialog.Memo->toPlainText();
    // One break goes, not more: "a", break, break still ends with an empty second line.
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    text = lines;
    return true;
}
