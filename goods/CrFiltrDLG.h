// The filter dialog of the goods table: switches the data set's filter on and off and
// sets its column and one or two conditions. One instance lives for the whole run,
// shown without waiting, bound to the data set and the button of its first showing.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TMyTab;

class TFiltrDLG_ : public QDialog
{
    Q_OBJECT

public:
    // button (may be none) looks pressed while the filter is on.
    TFiltrDLG_(TMyTab *table, QAbstractButton *button, QWidget *owner = nullptr);
    ~TFiltrDLG_() override;

    TMyTab *Table() const { return FTable; }

    QCheckBox *CheckBoxOnFiltr;
    QLabel *LabelStolb;
    QComboBox *ComStolb;
    QLabel *LabelUslov1;
    QComboBox *ComUsl1;
    QLabel *LabelZnach1;
    QComboBox *ComZN1;
    QCheckBox *ChMBIli;
    QComboBox *CmbIILI;
    QLabel *LabelUslov2;
    QComboBox *ComUsl2;
    QLabel *LabelZnach2;
    QComboBox *ComZN2;
    QPushButton *OKBtn;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FilterClicked(bool on);
    void ColumnChanged();
    void EnableSecondCondition();
    void SecondConditionClicked();
    // Hands every condition setting to the data set.
    void PushConditions();
    void SetItems(QComboBox *box, const QStringList &items);
    // The column of a caption; a column without a catalogue row is captioned with its
    // own name.
    QString ColumnOfCaption(const QString &caption) const;

    QPointer<TMyTab> FTable;
    QPointer<QAbstractButton> FButton;
    // Lent to the data set, which fills them.
    QStringList FColumns;
    QStringList FValues;
    bool FUpdating = false;
};
