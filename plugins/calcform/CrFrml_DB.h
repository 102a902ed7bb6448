// The formula editor: the expression of one column, built from the other columns
// and the operators, and checked on a sample number.
#pragma once

#include <QDialog>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The expression with every field marker, the last first, replaced by the sample
// number 1,13; none when a "<" stands after the last ">" ("<A> + <B", "5 > <A"),
// which no replacement can mend.
std::optional<QString> FormulaCheckText(const QString &expression);
// Whether the expression gives a number with every field at the sample number.
bool FormulaIsRight(const QString &expression);
// The columns a formula for the chosen one may use: all but that one.
QStringList FormulaMenuColumns(const QStringList &columns, const QString &chosen);

class TCrFrml_DB_ : public QDialog
{
    Q_OBJECT

public:
    TCrFrml_DB_(QWidget *owner, const QStringList &columns);

    // "<column> := expression;" for the chosen column.
    QString Statement() const;

    QComboBox *Pfield;
    QLabel *LabelAdd;
    QLabel *LabelEquals;
    QPlainTextEdit *mformula;
    QPushButton *FieldBtn;
    QPushButton *PercentBtn;
    QList<QPushButton *> OperatorBtns;
    QPushButton *ClearBtn;
    QPushButton *CheckBtn;
    QPushButton *InsertBtn;
    QPushButton *CloseBtn;
    // " <column> " and " 20 * <column> / 100 " for every other column.
    QMenu *FieldMenu;
    QMenu *PercentMenu;

private:
    void ColumnChosen();
    void Append(const QString &text);
    void CheckFormula();

    QStringList FColumns;
};

// The statement on "Вставить", none on "Закрыть".
std::optional<QString> EditFormulaStatement(QWidget *owner, const QStringList &columns);
