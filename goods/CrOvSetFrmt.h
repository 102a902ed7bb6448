// The display-format dialog of a money or date-time column: the format is chosen from
// those in use and the standard ones, or typed; a money column may also be shown as
// money.
#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// What the dialog offers for: a currency column, a date-time column, anything else.
enum class TFormatKind { Other, Currency, DateTime };

// The format list in the order the dialog shows it: the non-empty formats that columns
// of the same kind already use, each once, in the order given; then the standard
// number (currency) or date (date-time) formats. Other kinds get none.
QStringList FormatChoices(TFormatKind kind, const QStringList &formatsInUse);

class TOvSetFrmt_ : public QDialog
{
    Q_OBJECT

public:
    TOvSetFrmt_(QWidget *owner, const QString &fieldName, TFormatKind kind, const QStringList &formatsInUse);

    // The column caption in the column label, the format in the format box; the money
    // box is enabled only for a currency column, where it takes the flag.
    void SetValues(const QString &caption, const QString &format, bool money);
    QString Format() const;
    bool Money() const;

    const QString &FieldName() const { return FFieldName; }
    TFormatKind Kind() const { return FKind; }

    QLabel *LabelCol;
    QLabel *Lstolb;
    QLabel *LabelFormat;
    QComboBox *CFormat;
    QCheckBox *ChCurrency;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

private:
    void MoneyToggled(bool money);

    QString FFieldName;
    TFormatKind FKind;
};

// Opens the dialog for the column (field name and kind, its caption, its format and
// money flag, and the formats that the columns of its kind use). On OK the format
// becomes the format box's text, the flag the money box's tick; the result is true.
bool ShowFormatDialog(QWidget *owner, const QString &fieldName, TFormatKind kind, bool &money, QString &format,
                      const QString &caption, const QStringList &formatsInUse);
