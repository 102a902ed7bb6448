/*
 * Asks for a quantity in a modal dialog that lives only for one call of ShowTagCountDialog. The
 * spin box holds the number and its limits, and the caller's variable changes only after OK.
 */
#include "goods/CrMetka.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TCrMetka_::TCrMetka_(QWidget *owner)
    : QDialog(owner)
    , LabelKol(new QLabel(this))
    , SpinEdit1(new QSpinBox(this))
    , OKBtn(new QPushButton(this))
    , BtnClose(new QPushButton(this))
{
    setObjectName("CrMetka_");
    setWindowTitle(TxtPrintSeveralTagsForItem());
    SetControlCaption(LabelKol, TxtEnterQuantity());
    SetControlCaption(OKBtn, "OK");
    SetControlCaption(BtnClose, TxtClose());
    // The spin box itself enforces the range, so the number needs no check after OK. A lone 1 is
    // put back to the last valid value when the text is interpreted.
    SpinEdit1->setRange(2, 100);
    SpinEdit1->setValue(2);
    LabelKol->setBuddy(SpinEdit1);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto *count = new QHBoxLayout;
    count->addWidget(LabelKol);
    count->addWidget(SpinEdit1);
    count->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(BtnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(count);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    SpinEdit1->setFocus();
    // The preset 2 is selected, so the first digit typed replaces it.
    SpinEdit1->selectAll();
}

bool ShowTagCountDialog(QWidget *owner, int &count)
{
    // Cancelling returns before count is touched, so the caller keeps its earlier number.
    TCrMetka_ dialog(owner);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // A number typed but not yet taken (OK pressed with the mouse) counts too.
    dialog.SpinEdit1->interpretText();
    count = dialog.SpinEdit1->value();
    return true;
}
