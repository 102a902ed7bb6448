// The format editor: the number format of one column, typed or built from a sample
// or a barcode prefix, tried on a random number.
#pragma once

#include "foundation/Currency.h"

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// What the check line shows for a body tried on a number written as numberText:
// "Пример: ", the number, " → " and the formatted text (nothing after the arrow when
// the body gives none).
QString FormatExampleLine(const QString &body, const QString &numberText);
// A sample number: an integer below 100000000, the decimal separator and an integer
// below 1000.
QString RandomSampleNumber();

class TCrFormDB_ : public QDialog
{
    Q_OBJECT

public:
    TCrFormDB_(QWidget *owner, const QStringList &columns);

    // "<column> := body;" for the chosen column.
    QString Statement() const;

    QComboBox *Pfield;
    QLabel *LabelEquals;
    QPlainTextEdit *mformat;
    QLabel *LabelExample;
    QPushButton *FormatBtn;
    QPushButton *BarcodeBtn;
    QPushButton *CheckBtn;
    QPushButton *ClearBtn;
    QPushButton *InsertBtn;
    QPushButton *CloseBtn;

private:
    void ChooseSample();
    void ChooseBarcode();
    void CheckFormat();
};

// The statement on "Вставить", none on "Закрыть".
std::optional<QString> EditFormatStatement(QWidget *owner, const QStringList &columns);
