// The barcode dialog: the EAN-13 prefix of a format, chosen by where the check digit
// comes from, and the variant of the barcode font, which holds for every field.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QWidget;

class TCrSHK_ : public QDialog
{
    Q_OBJECT

public:
    explicit TCrSHK_(QWidget *owner = nullptr);

    // The prefix and the twelve- or thirteen-digit template the radio buttons stand
    // for ("EAN13(12+1)[000000000000]").
    QString Prefix() const;
    // The variant the combo box shows, 1 or 2.
    int Variant() const;

    QLabel *LabelVariant;
    QComboBox *CEAN13;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton4;
    QWidget *Panel1;
    QLabel *LabelCheckDigit;
    QSpinBox *SpinEdit1;
    QLabel *LabelSymbol;
    QPushButton *OKBtn;

private:
    void VariantChosen(int index);
    void RadioClicked();

    int FShownIndex = 1;
};
