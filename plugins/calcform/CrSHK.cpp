// The barcode dialog of the format editor.
#include "plugins/calcform/CrSHK.h"

#include "foundation/LibMessageBox.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The combo box's entry of a variant setting: anything but 1 shows the default, 2.
int VariantIndex(int variant)
{
    return variant == 1 ? 0 : 1;
}

} // namespace

// The spin box and its two labels are children of Panel1, so hiding or showing the panel covers
// all three. The four radio buttons share the dialog as parent, which makes them exclude one
// another.
TCrSHK_::TCrSHK_(QWidget *owner)
    : QDialog(owner)
    , LabelVariant(new QLabel(this))
    , CEAN13(new QComboBox(this))
    , RadioButton1(new QRadioButton(this))
    , RadioButton2(new QRadioButton(this))
    , RadioButton3(new QRadioButton(this))
    , RadioButton4(new QRadioButton(this))
    , Panel1(new QWidget(this))
    , LabelCheckDigit(new QLabel(Panel1))
    , SpinEdit1(new QSpinBox(Panel1))
    , LabelSymbol(new QLabel(Panel1))
    , OKBtn(new QPushButton(this))
{
    setObjectName("CrSHK_");
    setWindowTitle(TxtEan13BarcodeChoice());
    LabelVariant->setObjectName("LabelVariant");
    CEAN13->setObjectName("CEAN13");
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2->setObjectName("RadioButton2");
    RadioButton3->setObjectName("RadioButton3");
    RadioButton4->setObjectName("RadioButton4");
    Panel1->setObjectName("Panel1");
    SpinEdit1->setObjectName("SpinEdit1");
    OKBtn->setObjectName("OKBtn");

    SetControlCaption(LabelVariant, TxtEan13FontVariant());
    // The order of the two entries matters: VariantIndex and Variant both take index 0 for variant
    // 1.
    SetControlCaption(CEAN13, TxtVariant1() + QLatin1Char('\n') + TxtVariant2());
    SetControlCaption(RadioButton1, TxtCheckDigitAlreadyPresent());
    SetControlCaption(RadioButton2, TxtCheckDigitAtEnd());
    SetControlCaption(RadioButton3, TxtCheckDigitAtStart());
    SetControlCaption(RadioButton4, TxtCheckDigitInMiddle());
    SetControlCaption(LabelCheckDigit, TxtCheckDigitWord());
    SetControlCaption(LabelSymbol, TxtNthSymbolOfSequence());
    SetControlCaption(OKBtn, "OK");

    // The setting is looked up under the same text that labels the combo box, so changing that
    // text also changes the key. A missing setting reads as 2, which is index 1.
    FShownIndex = VariantIndex(ReadSettingIntDef(TxtEan13FontVariant(), 2));
    CEAN13->setCurrentIndex(FShownIndex);
    // Checking a button in code does not emit clicked, so RadioClicked does not run here and the
    // panel is hidden explicitly below.
    RadioButton1->setChecked(true);
    // The check digit can take any of the 13 places of the finished code.
    SpinEdit1->setRange(1, 13);
    SpinEdit1->setValue(1);
    Panel1->setVisible(false);
    OKBtn->setDefault(true);

    // The activated signal comes only from a choice by the user, so setting the index back in
    // VariantChosen does not raise the question again.
    connect(CEAN13, &QComboBox::activated, this, &TCrSHK_::VariantChosen);
    for (QRadioButton *radio : { RadioButton1, RadioButton2, RadioButton3, RadioButton4 })
        connect(radio, &QRadioButton::clicked, this, &TCrSHK_::RadioClicked);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *variant = new QHBoxLayout;
    variant->addWidget(LabelVariant);
    variant->addWidget(CEAN13);
    variant->addStretch();
    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(24, 0, 0, 0);
    panel->addWidget(LabelCheckDigit);
    panel->addWidget(SpinEdit1);
    panel->addWidget(LabelSymbol);
    panel->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(variant);
    layout->addSpacing(8);
    for (QRadioButton *radio : { RadioButton1, RadioButton2, RadioButton3, RadioButton4 })
        layout->addWidget(radio);
    layout->addWidget(Panel1);
    layout->addStretch();
    layout->addLayout(buttons);
    // Room for the panel, so that showing it does not resize the window.
    Panel1->show();
    // A layout leaves hidden widgets out of its size hint, so the height has to be read while the
    // panel is shown.
    setMinimumHeight(sizeHint().height());
    Panel1->hide();
}

// These are the prefixes that ApplyFormatTemplate searches for, so the spelling must match there.
// The picture has twelve zeros where the check digit is still to be worked out and thirteen where
// the number already holds it.
QString TCrSHK_::Prefix() const
{
    if (RadioButton2->isChecked())
        return QStringLiteral("EAN13(12+1)[000000000000]");
    if (RadioButton3->isChecked())
        return QStringLiteral("EAN13(1+12)[000000000000]");
    // Only this choice uses the spin box: a value of 7 gives "EAN13(13,7)[000000000000]".
    if (RadioButton4->isChecked())
        return QStringLiteral("EAN13(13,%1)[000000000000]").arg(SpinEdit1->value());
    // RadioButton1 is not tested, since it is the choice left when the other three are off.
    return QStringLiteral("EAN13()[0000000000000]");
}

// The reverse of VariantIndex: index 0 is 1, and anything else, also no selection, is 2.
int TCrSHK_::Variant() const
{
    return CEAN13->currentIndex() == 0 ? 1 : 2;
}

// Compares with the index the dialog opened with, so going back to that one needs no question. Any
// answer but yes restores it. Nothing is stored here; the choice is read through Variant.
void TCrSHK_::VariantChosen(int index)
{
    if (index == FShownIndex)
        return;
    // The variant holds for every field that prints a barcode.
    if (AskChangeFontVariant(this) != IdYes)
        CEAN13->setCurrentIndex(FShownIndex);
}

// The place of the check digit matters only for RadioButton4. A hidden spin box keeps its value,
// so it is there again when the user returns to that button.
void TCrSHK_::RadioClicked()
{
    Panel1->setVisible(RadioButton4->isChecked());
}
