/*
 * Builds a filter of one or two conditions on a single column and hands every change to the data
 * set at once, so the close button has nothing left to apply. The data set is lent two string
 * lists, FColumns and FValues, and the boxes are reloaded from them after the calls that switch
 * the filter or choose the column. While the boxes are reloaded FUpdating mutes their handlers,
 * and one PushConditions at the end sends the result. The table is held by a QPointer and may go
 * before the dialog, so each use of it is guarded.
 */
#include "goods/CrFiltrDLG.h"

#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/TTabs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The order matters: FilterClicked falls back to index 0, which is "=". The texts themselves are
// what PushConditions sends.
const QStringList &Operators()
{
    static const QStringList operators = { "=", "<", ">", "<=", ">=", "<>" };
    return operators;
}

} // namespace

TFiltrDLG_::TFiltrDLG_(TMyTab *table, QAbstractButton *button, QWidget *owner)
    : QDialog(owner)
    , CheckBoxOnFiltr(new QCheckBox(this))
    , LabelStolb(new QLabel(this))
    , ComStolb(new QComboBox(this))
    , LabelUslov1(new QLabel(this))
    , ComUsl1(new QComboBox(this))
    , LabelZnach1(new QLabel(this))
    , ComZN1(new QComboBox(this))
    , ChMBIli(new QCheckBox(this))
    , CmbIILI(new QComboBox(this))
    , LabelUslov2(new QLabel(this))
    , ComUsl2(new QComboBox(this))
    , LabelZnach2(new QLabel(this))
    , ComZN2(new QComboBox(this))
    , OKBtn(new QPushButton(this))
    , FTable(table)
    , FButton(button)
{
    setObjectName("FiltrDLG_");
    // The form's own captions.
    setWindowTitle(TxtFilter());
    SetControlCaption(CheckBoxOnFiltr, "Включить фильтр");
    SetControlCaption(LabelStolb, TxtColumn());
    SetControlCaption(LabelUslov1, "Условие");
    SetControlCaption(LabelZnach1, "Значение");
    SetControlCaption(ChMBIli, "Условие 2");
    SetControlCaption(LabelUslov2, "Условие");
    SetControlCaption(LabelZnach2, "Значение");
    SetControlCaption(OKBtn, TxtClose());
    ComStolb->setMaxVisibleItems(15);
    ComUsl1->addItems(Operators());
    ComUsl2->addItems(Operators());
    CmbIILI->addItems({ "И", "ИЛИ" });
    for (QComboBox *values : { ComZN1, ComZN2 }) {
        values->setMinimumContentsLength(16);
        values->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    ComStolb->setMinimumContentsLength(16);
    ComStolb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QLabel *label : { LabelStolb, LabelUslov1, LabelZnach1, LabelUslov2, LabelZnach2 })
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LabelStolb->setBuddy(ComStolb);
    LabelUslov1->setBuddy(ComUsl1);
    LabelZnach1->setBuddy(ComZN1);
    LabelUslov2->setBuddy(ComUsl2);
    LabelZnach2->setBuddy(ComZN2);
    // The tick shows the table's present state, but the column and value boxes stay empty until
    // FilterClicked fills them.
    CheckBoxOnFiltr->setChecked(table && table->FilterOn());
    EnableSecondCondition();

    // The clicked signal comes from the user only, so setting the tick from code does not run
    // FilterClicked and reset the conditions.
    connect(CheckBoxOnFiltr, &QCheckBox::clicked, this, &TFiltrDLG_::FilterClicked);
    // This signal also fires when code clears or fills the box, hence the FUpdating test here and
    // in the handlers below.
    connect(ComStolb, &QComboBox::currentIndexChanged, this, [this] {
        if (!FUpdating)
            ColumnChanged();
    });
    connect(ChMBIli, &QCheckBox::clicked, this, &TFiltrDLG_::SecondConditionClicked);
    for (QComboBox *box : { ComUsl1, ComZN1, CmbIILI, ComUsl2, ComZN2 }) {
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            if (!FUpdating)
                PushConditions();
        });
    }
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout;
    grid->addWidget(CheckBoxOnFiltr, 0, 0, 1, 4);
    grid->addWidget(LabelStolb, 1, 0);
    grid->addWidget(ComStolb, 1, 1, 1, 3);
    grid->addWidget(LabelUslov1, 2, 0);
    grid->addWidget(ComUsl1, 2, 1);
    grid->addWidget(LabelZnach1, 2, 2);
    grid->addWidget(ComZN1, 2, 3);
    grid->addWidget(ChMBIli, 3, 0, 1, 2);
    grid->addWidget(CmbIILI, 3, 2, 1, 2, Qt::AlignLeft);
    grid->addWidget(LabelUslov2, 4, 0);
    grid->addWidget(ComUsl2, 4, 1);
    grid->addWidget(LabelZnach2, 4, 2);
    grid->addWidget(ComZN2, 4, 3);
    grid->setColumnStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    // The table gets the addresses of two members, not copies, so the loan must end before this
    // object does; the destructor sees to that.
    if (FTable)
        FTable->SetFilterLists(&FColumns, &FValues);
}

TFiltrDLG_::~TFiltrDLG_()
{
    // Takes the lists back while they still exist, or the table would be left with pointers into a
    // destroyed dialog. If the table went first, the QPointer is null and there is nothing to take
    // back.
    if (FTable)
        FTable->SetFilterLists(nullptr, nullptr);
}

void TFiltrDLG_::showEvent(QShowEvent *event)
{
    // Renews the constructor's loan at each showing, so the table fills this dialog's lists even
    // if others were set while it was hidden.
    if (FTable)
        FTable->SetFilterLists(&FColumns, &FValues);
    QDialog::showEvent(event);
}

void TFiltrDLG_::SetItems(QComboBox *box, const QStringList &items)
{
    // The old flag is restored, not simply cleared, because the callers have already raised it.
    // Clearing it here would let their next setCurrentIndex push half-filled conditions.
    const bool updating = FUpdating;
    FUpdating = true;
    box->clear();
    box->addItems(items);
    FUpdating = updating;
}

QString TFiltrDLG_::ColumnOfCaption(const QString &caption) const
{
    if (!FTable || caption.isEmpty())
        return {};
    // The catalogue caption is tried first, then a field whose own name equals the caption. An
    // empty result means that neither was found.
    const QString column = FTable->FieldOfCaption(caption);
    if (!column.isEmpty())
        return column;
    const TSqlField *field = FTable->FindField(caption);
    return field ? field->FieldName : QString();
}

void TFiltrDLG_::FilterClicked(bool on)
{
    if (!FTable)
        return;
    // A cast of a null button gives null, so without a button both branches are skipped.
    if (auto *tool = qobject_cast<QToolButton *>(FButton.data()))
        tool->setAutoRaise(!on);
    else if (auto *push = qobject_cast<QPushButton *>(FButton.data()))
        push->setFlat(!on);
    // The order is fixed by the lent lists: the filter is switched before FColumns is read, and
    // the column is set before FValues is read.
    FUpdating = true;
    FTable->SetFilterOn(on);
    SetItems(ComStolb, FColumns);
    // With no columns the index is -1 and the current text empty, so the table is given an empty
    // column name.
    ComStolb->setCurrentIndex(FColumns.isEmpty() ? -1 : 0);
    FTable->SetFilterColumn(ColumnOfCaption(ComStolb->currentText()));
    SetItems(ComZN1, FValues);
    SetItems(ComZN2, FValues);
    // Switching the filter either way puts operators, values and the connective back to their
    // first entries; the tick of the second condition is kept.
    for (QComboBox *box : { ComZN1, ComZN2, ComUsl1, ComUsl2, CmbIILI })
        box->setCurrentIndex(box->count() > 0 ? 0 : -1);
    FUpdating = false;
    PushConditions();
}

void TFiltrDLG_::ColumnChanged()
{
    if (!FTable)
        return;
    // Both values are reset because they belonged to the previous column, while the operators, the
    // connective and the second condition's tick stay as chosen.
    FUpdating = true;
    FTable->SetFilterColumn(ColumnOfCaption(ComStolb->currentText()));
    SetItems(ComZN1, FValues);
    ComZN1->setCurrentIndex(FValues.isEmpty() ? -1 : 0);
    FTable->SetFilterValue1(ComZN1->currentText());
    SetItems(ComZN2, FValues);
    ComZN2->setCurrentIndex(FValues.isEmpty() ? -1 : 0);
    FTable->SetFilterValue2(ComZN2->currentText());
    FUpdating = false;
    PushConditions();
}

void TFiltrDLG_::EnableSecondCondition()
{
    const bool both = ChMBIli->isChecked();
    // The list type is spelled out because combo boxes and labels have different pointer types,
    // from which no common element type could be deduced.
    for (QWidget *control : std::initializer_list<QWidget *> { CmbIILI, ComUsl2, ComZN2, LabelUslov2, LabelZnach2 })
        control->setEnabled(both);
}

void TFiltrDLG_::SecondConditionClicked()
{
    EnableSecondCondition();
    PushConditions();
}

void TFiltrDLG_::PushConditions()
{
    if (!FTable)
        return;
    // The second condition is sent even when it is switched off; SetFilterBoth carries the tick
    // beside it.
    FTable->SetFilterOp1(ComUsl1->currentText());
    FTable->SetFilterValue1(ComZN1->currentText());
    // Index 1 is "ИЛИ". Index 0, "И", and -1, no selection, both give false.
    FTable->SetFilterOr(CmbIILI->currentIndex() == 1);
    FTable->SetFilterBoth(ChMBIli->isChecked());
    FTable->SetFilterOp2(ComUsl2->currentText());
    FTable->SetFilterValue2(ComZN2->currentText());
}
