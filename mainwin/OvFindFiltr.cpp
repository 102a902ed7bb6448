/*
 * Ties two window commands to actions that can be assigned from outside. A triggered action first
 * opens its dialog, then calls the click handler bound with it. Filtering goes straight to the
 * goods table; searching starts from the grid's selected column and the tree's current folder, and
 * gives the table a callback that ends in SelectFoundFolder. The pointers are QPointer, so a
 * destroyed partner reads as null at the next IsReady test.
 */
#include "mainwin/OvFindFiltr.h"

#include "foundation/LibTextiStrok.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"

TOvFindFiltr::TOvFindFiltr(QWidget *ownerForm)
    : TOvCComponent(ownerForm)
{
    setObjectName(QStringLiteral("OvFindFiltr1"));
    FFilter.Hint = TxtFilter();
    FFind.Hint = TxtSearch();
}

TOvFindFiltr::~TOvFindFiltr() = default;

TOrnavikTab *TOvFindFiltr::OrnavikTab() const
{
    return FOrnavikTab;
}

void TOvFindFiltr::SetOrnavikTab(TOrnavikTab *dataSet)
{
    FOrnavikTab = dataSet;
}

TOvPapkiA *TOvFindFiltr::OvPapkiA() const
{
    return FOvPapkiA;
}

void TOvFindFiltr::SetOvPapkiA(TOvPapkiA *tree)
{
    FOvPapkiA = tree;
}

TOvDBGrid *TOvFindFiltr::OvDBGrid() const
{
    return FOvDBGrid;
}

void TOvFindFiltr::SetOvDBGrid(TOvDBGrid *grid)
{
    FOvDBGrid = grid;
}

void TOvFindFiltr::SetActFilter(QAction *action)
{
    BindAction(
        action, FFilter,
        [this](QObject *sender) {
            ShowFilter();
            CallBoundClick(sender, FFilter);
        },
        this);
}

void TOvFindFiltr::SetActFind(QAction *action)
{
    BindAction(
        action, FFind,
        [this](QObject *sender) {
            ShowFind();
            CallBoundClick(sender, FFind);
        },
        this);
}

bool TOvFindFiltr::IsReady() const
{
    return FOrnavikTab && FOvPapkiA && FOvDBGrid;
}

void TOvFindFiltr::ShowFilter()
{
    if (IsReady())
        FOrnavikTab->ShowFilterDialog(nullptr, OwnerForm());
}

void TOvFindFiltr::ShowFind()
{
    if (!IsReady())
        return;
    const int column = FOvDBGrid->SelectedColumn();
    // A negative index means no column is selected; the dialog then starts with an empty field
    // name.
    const QString field = column < 0 ? QString() : FOvDBGrid->Column(column).FieldName;
    FOrnavikTab->ShowFindDialog(
        field, FOvPapkiA->CurrentFolder(), [this](int key) { SelectFoundFolder(key); }, OwnerForm());
}

// Tests readiness again because it runs from the dialog's callback, when the tree could be gone
// since ShowFind made its own test.
void TOvFindFiltr::SelectFoundFolder(int key)
{
    if (IsReady())
        FOvPapkiA->SelectFolder(key);
}
