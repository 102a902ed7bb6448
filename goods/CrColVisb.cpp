/*
 * Edits the columns of a live grid through two lists: the table's captioned columns on the left,
 * the grid's columns with a visibility tick on the right. Row i of the right list stands for grid
 * column i, so adding and removing must change the grid and the list together. Ticks reach the
 * grid through EntryTicked, which FFilling silences while the code itself fills or extends the
 * list. The keeper is held by a QPointer and may be gone, so the methods look up the grid anew and
 * do nothing without one.
 */
#include "goods/CrColVisb.h"

#include "foundation/Bcompon.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibSetCaptions.h"
#include "foundation/LibTextiStrok.h"
#include "goods/OvDBGrid.h"
#include "goods/OvTuneDBGrid.h"
#include "goods/TTabs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TColVisb_::TColVisb_(TTuneDBGrid *keeper, QWidget *owner)
    : QDialog(owner)
    , PanelDostCol(new TCaptionPanel(this))
    , ListBox1(new QListWidget(this))
    , PanelVisibleCol(new TCaptionPanel(this))
    , CheckListBox1(new QListWidget(this))
    , BitBtn2(new QToolButton(this))
    , BitBtn1(new QToolButton(this))
    , CancelBtn(new QPushButton(this))
    , FKeeper(keeper)
{
    setObjectName("ColVisb_");
    setWindowTitle(TxtHideShowTableColumns());
    SetControlCaption(PanelDostCol, TxtAvailableColumns());
    SetControlCaption(PanelVisibleCol, TxtColumnsShownInTable());
    SetControlCaption(BitBtn2, ">");
    SetControlCaption(BitBtn1, "<");
    SetControlCaption(CancelBtn, TxtClose());
    for (TCaptionPanel *panel : { PanelDostCol, PanelVisibleCol })
        panel->SetBevelOuter(TCaptionPanel::BevelRaised);
    for (QToolButton *button : { BitBtn2, BitBtn1 })
        button->setMinimumSize(40, 32);
    CancelBtn->setDefault(true);
    connect(BitBtn2, &QToolButton::clicked, this, &TColVisb_::AddSelectedColumn);
    connect(BitBtn1, &QToolButton::clicked, this, &TColVisb_::RemoveSelectedColumn);
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TColVisb_::EntryTicked);
    // Closing undoes nothing, because each change has already been made in the grid.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto *moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(BitBtn2);
    moves->addWidget(BitBtn1);
    moves->addStretch();
    auto *lists = new QGridLayout;
    lists->addWidget(PanelDostCol, 0, 0);
    lists->addWidget(ListBox1, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(PanelVisibleCol, 0, 2);
    lists->addWidget(CheckListBox1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CancelBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(560, 420);

    FillLists();
}

// Builds both lists from scratch; without a keeper they stay empty.
void TColVisb_::FillLists()
{
    FFilling = true;
    ListBox1->clear();
    CheckListBox1->clear();
    TOvDBGrid *grid = FKeeper ? FKeeper->DBGrid() : nullptr;
    if (grid) {
        for (int i = 0; i < grid->ColumnCount(); ++i)
            AddGridEntry(grid->ColumnTitle(i), grid->Column(i).Visible);
    }
    if (TMyTab *table = FKeeper ? FKeeper->Tab() : nullptr) {
        // Each caption carries its column, so nothing depends on list positions.
        for (const QString &column : table->CaptionedColumns()) {
            auto *item = new QListWidgetItem(table->CaptionOfField(column), ListBox1);
            item->setData(Qt::UserRole, column);
        }
    }
    FFilling = false;
}

// Callers must set FFilling first. The item is already in the list when its flags change, so
// itemChanged fires before the tick is set; EntryTicked would then read a visible column as
// unticked and hide it.
QListWidgetItem *TColVisb_::AddGridEntry(const QString &title, bool visible)
{
    auto *item = new QListWidgetItem(title, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(visible ? Qt::Checked : Qt::Unchecked);
    return item;
}

void TColVisb_::EntryTicked(QListWidgetItem *item)
{
    TOvDBGrid *grid = FKeeper ? FKeeper->DBGrid() : nullptr;
    const int index = CheckListBox1->row(item);
    if (FFilling || !grid || index < 0 || index >= grid->ColumnCount())
        return;
    TGridColumn column = grid->Column(index);
    const bool visible = item->checkState() == Qt::Checked;
    // itemChanged also reports changes other than the tick; those leave the grid alone.
    if (column.Visible == visible)
        return;
    column.Visible = visible;
    grid->SetColumn(index, column);
}

void TColVisb_::AddSelectedColumn()
{
    TOvDBGrid *grid = FKeeper ? FKeeper->DBGrid() : nullptr;
    QListWidgetItem *chosen = ListBox1->currentItem();
    // An item can be current without being selected, so both are required.
    if (!grid || !chosen || !chosen->isSelected())
        return;
    if (!FKeeper->AddFieldColumn(chosen->data(Qt::UserRole).toString()))
        return;
    // Relies on AddFieldColumn putting the new column last; the matching list entry is likewise
    // appended below, which keeps rows and columns in step.
    const int index = grid->ColumnCount() - 1;
    // Only the calculator and the calendar open from a column added here.
    TGridColumn added = grid->Column(index);
    const int field = grid->FieldOfColumn(index);
    // A column with no field in the data set counts as Unknown and so loses its button too.
    const TFieldKind kind = field >= 0 ? grid->DataSet()->Field(field).Kind : TFieldKind::Unknown;
    if (kind != TFieldKind::Currency && kind != TFieldKind::DateTime) {
        added.ButtonStyle = TColumnButtonStyle::None;
        grid->SetColumn(index, added);
    }
    FFilling = true;
    QListWidgetItem *entry = AddGridEntry(grid->ColumnTitle(index), grid->Column(index).Visible);
    FFilling = false;
    CheckListBox1->setCurrentItem(entry);
}

void TColVisb_::RemoveSelectedColumn()
{
    TOvDBGrid *grid = FKeeper ? FKeeper->DBGrid() : nullptr;
    QListWidgetItem *chosen = CheckListBox1->currentItem();
    const int index = chosen && chosen->isSelected() ? CheckListBox1->row(chosen) : -1;
    if (!grid || index < 0 || index >= grid->ColumnCount())
        return;
    // Compared in upper case, so the column is protected however its name is spelled.
    if (grid->Column(index).FieldName.toUpper() == u"NAME") {
        ShowFieldNotDeletable(this);
        return;
    }
    grid->RemoveColumn(index);
    // takeItem hands ownership to the caller, hence the delete. Removing the same index from grid
    // and list keeps the later rows aligned.
    delete CheckListBox1->takeItem(index);
    // The selection moves to the column that took the freed place, or to the new last one: after
    // removing row 4 of five, min(4, 3) selects row 3.
    if (CheckListBox1->count() > 0)
        CheckListBox1->setCurrentRow(std::min(index, CheckListBox1->count() - 1));
}

void ShowColumnsDialog(TTuneDBGrid *keeper, QWidget *owner)
{
    TColVisb_ dialog(keeper, owner);
    dialog.exec();
}
