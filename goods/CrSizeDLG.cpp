/*
 * Lets the user type a number from 1 to 255 in a modal dialog built wholly in code. The
 * constructor creates and wires the controls; the function then loads the caller's number, runs
 * the dialog and writes the number back only after OK, so another way out leaves the caller's
 * variable as it was.
 */
#include "goods/CrSizeDLG.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TSizeDLG_::TSizeDLG_(QWidget *owner)
    : QDialog(owner)
    , LabelSize(new QLabel(this))
    , SpinValue(new QSpinBox(this))
    , OKBtn(new QPushButton(this))
    , CancelBtn(new QPushButton(this))
{
    setObjectName("SizeDLG_");
    setWindowTitle(TxtFieldResizing());
    SetControlCaption(LabelSize, TxtFieldSize());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(CancelBtn, TxtClose());
    // The box clamps what it is given, so a caller's size of 0 opens as 1 and 300 as 255.
    SpinValue->setRange(1, 255);
    LabelSize->setBuddy(SpinValue);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *size = new QHBoxLayout;
    size->addWidget(LabelSize);
    size->addWidget(SpinValue);
    size->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(size);
    layout->addLayout(buttons);
    setMinimumWidth(360);
}

bool ShowSizeDialog(QWidget *owner, const QString &caption, int &size)
{
    TSizeDLG_ dialog(owner);
    dialog.setWindowTitle(dialog.windowTitle() + u' ' + caption);
    dialog.SpinValue->setValue(size);
    // With the old number selected, the first digit typed replaces it.
    dialog.SpinValue->selectAll();
    dialog.SpinValue->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A number typed but not yet taken (OK pressed with the mouse) counts too.
    dialog.SpinValue->interpretText();
    size = dialog.SpinValue->value();
    return true;
}
