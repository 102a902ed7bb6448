/*
 * Runs the editing commands of the goods table. An action bound with BindCommand leads to Execute,
 * which checks that the parts are connected, asks MayRun about the password lock and the
 * confirmation, and lets Run hand the work to the data set, the grid's keeper or a helper here.
 * The rule table decides what is locked or asked, and its rows are found by the command's number,
 * so table and enumeration must keep the same order. The grid keeper, the data set and the folders
 * tree must all be set before a command has any effect. LoadTunes and SaveTunes carry the grid's
 * font and colours to and from the settings.
 */
#include "mainwin/OvEditTable.h"

#include "foundation/ClipboardText.h"
#include "foundation/LibMessageBox.h"
#include "foundation/LibPasswords.h"
#include "foundation/LibTextiStrok.h"
#include "foundation/OvOldTune.h"
#include "goods/ColumnOperations.h"
#include "goods/CrAddFldCp.h"
#include "goods/CrColVisb.h"
#include "goods/GoodsSql.h"
#include "goods/OrnavikTab.h"
#include "goods/OvDBGrid.h"
#include "goods/OvPapki.h"
#include "goods/OvTuneDBGrid.h"
#include "mainwin/CRCLIPBD.h"
#include "mainwin/Constants.h"

#include <QAction>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The password that stops a command. The two are checked separately: a Structure command is not
// held back by the table password, nor a Table command by the structure password.
enum class TLock { None, Table, Structure };
// The group of the setting that can silence a command's question. With None the command runs
// unasked, even if its row names a question.
enum class TSwitch { None, Marks, Table };

// What has to hold before a command runs. The lock is tested first and the question comes after
// it, so a locked command is refused without asking anything.
struct TCommandRule
{
    // A function and not a ready string, so the text is fetched when the constructor calls it and
    // not while the static table is being set up.
    QString (*Caption)();
    TLock Lock;
    TSwitch Switch;
    // Only IdYes lets the command go on; any other answer drops it. Null means that there is
    // nothing to ask.
    int (*Ask)(QWidget *owner);
};

// In the order of TEditCommand.
const TCommandRule kRules[kEditCommandCount] = {
    { &TxtSetMarks, TLock::None, TSwitch::Marks, &AskConfirmCommand },
    { &TxtResetMarks, TLock::None, TSwitch::Marks, &AskConfirmCommand },
    { &TxtInvertMarks, TLock::None, TSwitch::None, nullptr },
    { &TxtSetTagCountForCurrentRow, TLock::None, TSwitch::None, nullptr },
    { &TxtMarkSelected, TLock::None, TSwitch::Marks, &AskConfirmCommand },
    { &TxtUnmarkSelected, TLock::None, TSwitch::Marks, &AskConfirmCommand },
    { &TxtSelectMarked, TLock::None, TSwitch::Marks, &AskConfirmCommand },
    { &TxtSelectAllRows, TLock::None, TSwitch::None, nullptr },
    { &TxtSelectAllMarkedRows, TLock::None, TSwitch::None, nullptr },
    { &TxtSelectAllUnmarkedRows, TLock::None, TSwitch::None, nullptr },
    { &TxtCopyToClipboard, TLock::None, TSwitch::None, nullptr },
    { &TxtCopyAllFoldersToClipboard, TLock::None, TSwitch::None, nullptr },
    { &TxtCopyVisiblePartToClipboard, TLock::None, TSwitch::None, nullptr },
    { &TxtCopyTableToClipboard, TLock::None, TSwitch::None, nullptr },
    { &TxtCopyFolderToClipboard, TLock::None, TSwitch::None, nullptr },
    { &TxtCopyColumn, TLock::None, TSwitch::None, nullptr },
    { &TxtCopyColumnInSelectedRows, TLock::None, TSwitch::None, nullptr },
    { &TxtPasteFromClipboard, TLock::Table, TSwitch::None, nullptr },
    { &TxtPasteTableFromClipboard, TLock::Table, TSwitch::None, nullptr },
    { &TxtCopyDataBetweenColumns, TLock::Table, TSwitch::Table, &AskConfirmCopyData },
    { &TxtMoveDataBetweenColumns, TLock::Table, TSwitch::Table, &AskConfirmMoveData },
    { &TxtEditCellValue, TLock::Table, TSwitch::None, nullptr },
    { &TxtSaveChanges, TLock::None, TSwitch::None, nullptr },
    { &TxtClearAllFolders, TLock::Table, TSwitch::Table, &AskClearTable },
    { &TxtClearVisibleRows, TLock::Table, TSwitch::Table, &AskClearShownRows },
    { &TxtClearFolder, TLock::Table, TSwitch::Table, &AskClearFolder },
    { &TxtClearSelectedCells, TLock::Table, TSwitch::Table, &AskClearSelectedRows },
    { &TxtClearColumnInSelectedRows, TLock::Table, TSwitch::Table, &AskClearColumnInSelection },
    // Clearing a column writes rows like every other clear: the table lock holds here too.
    { &TxtClearSelectedColumn, TLock::Table, TSwitch::Table, &AskConfirmCommand },
    { &TxtDeleteSelectedRows, TLock::Table, TSwitch::Table, &AskDeleteSelectedRows },
    { &TxtDeleteMarkedRows, TLock::Table, TSwitch::Table, &AskDeleteMarkedRows },
    { &TxtDeleteAllRows, TLock::Table, TSwitch::Table, &AskDeleteAllRows },
    { &TxtDeleteAllRowsInFolder, TLock::Table, TSwitch::Table, &AskDeleteFolderRows },
    { &TxtDeleteRow, TLock::Table, TSwitch::Table, &AskDeleteRow },
    { &TxtDeleteEmptyRows, TLock::Table, TSwitch::Table, &AskDeleteEmptyRows },
    { &TxtDeleteRowsEmptyInColumn, TLock::Table, TSwitch::Table, &AskDeleteRowsWithEmptyCell },
    { &TxtAddRow, TLock::Table, TSwitch::None, nullptr },
    { &TxtHideShowColumns, TLock::None, TSwitch::None, nullptr },
    { &TxtTableColumnFormat, TLock::None, TSwitch::None, nullptr },
    { &TxtLimitSelectedColumnWidth, TLock::None, TSwitch::None, nullptr },
    { &TxtSetTableHeaderFont, TLock::None, TSwitch::None, nullptr },
    { &TxtSetTableHeaderColor, TLock::None, TSwitch::None, nullptr },
    { &TxtSetColumnFont, TLock::None, TSwitch::None, nullptr },
    { &TxtSetColumnColor, TLock::None, TSwitch::None, nullptr },
    { &TxtTableFont, TLock::None, TSwitch::None, nullptr },
    { &TxtTableColor, TLock::None, TSwitch::None, nullptr },
    { &TxtNewColumn, TLock::Structure, TSwitch::Table, &AskConfirmCommand },
    { &TxtRenameColumn, TLock::Structure, TSwitch::Table, &AskConfirmCommand },
    { &TxtResizeStringColumn, TLock::Structure, TSwitch::Table, &AskConfirmCommand },
    { &TxtDeleteColumn, TLock::Structure, TSwitch::Table, &AskDeleteColumn },
    { &TxtSortInOrder, TLock::None, TSwitch::None, nullptr },
    { &TxtNoSorting, TLock::None, TSwitch::None, nullptr },
};

// The command's number is the index, without a range check: Count is not a valid argument. A
// command inserted in the middle of the enumeration needs its row at the same place, or the later
// commands take over each other's locks and questions.
const TCommandRule &RuleOf(TEditCommand command)
{
    return kRules[size_t(command)];
}

// The column that holds a row's mark as text: "+" for a single tag, a number such as "5" for a
// count of tags, and an empty string for no mark.
const QString &MarkColumn()
{
    static const QString name = QStringLiteral("NAME");
    return name;
}

// The settings key starts with the component's object name, so the name must be set before
// LoadTunes and stay the same until SaveTunes; under another name the stored values are not found
// again.
QString KeyOf(const QObject *component, const char *suffix)
{
    return component->objectName() + QLatin1String(suffix);
}

} // namespace

TOvEditTable::TOvEditTable(QWidget *ownerForm)
    : TOvCComponent(ownerForm)
{
    // Each row must have its Caption, as it is called here unchecked. A row left out at the end of
    // the table would be filled with nulls and fail at this point.
    for (int i = 0; i < kEditCommandCount; ++i)
        FBindings[size_t(i)].Hint = kRules[i].Caption();
    for (const TFieldKind kind :
         { TFieldKind::Integer, TFieldKind::WideString, TFieldKind::Currency, TFieldKind::DateTime })
        SetFieldTypeOffered(kind, true);
}

TOvEditTable::~TOvEditTable() = default;

TOvTuneDBGrid *TOvEditTable::OvTuneDBGrid() const
{
    return FOvTuneDBGrid;
}

// This one link is enough for LoadTunes and SaveTunes, provided that the keeper has a grid; the
// commands also wait for the data set and the tree.
void TOvEditTable::SetOvTuneDBGrid(TOvTuneDBGrid *keeper)
{
    FOvTuneDBGrid = keeper;
}

TOrnavikTab *TOvEditTable::OrnavikTab() const
{
    return FOrnavikTab;
}

void TOvEditTable::SetOrnavikTab(TOrnavikTab *dataSet)
{
    FOrnavikTab = dataSet;
}

TOvPapkiA *TOvEditTable::OvPapkiA() const
{
    return FOvPapkiA;
}

void TOvEditTable::SetOvPapkiA(TOvPapkiA *tree)
{
    FOvPapkiA = tree;
}

// The command is captured by value, so each action keeps its own, and the sender is passed on
// because EditField and the bound click handler need it.
void TOvEditTable::BindCommand(TEditCommand command, QAction *action)
{
    // Taken by reference: Execute later reads the same element to call the click handler, so a
    // copy here would separate the two.
    TComboControl &binding = FBindings[size_t(command)];
    BindAction(
        action, binding, [this, command](QObject *sender) { Execute(command, sender); }, this);
    // A null action still goes through BindAction above, but has no state to refresh.
    if (!action)
        return;
    // Two commands depend on the kind of the selected column, so their actions are enabled or
    // disabled by it. The cast is unchecked: the sender of an update has to be the bound QAction.
    if (command == TEditCommand::FormatSelectColumn)
        BindActionUpdate(
            binding,
            [this](QObject *sender) { static_cast<QAction *>(sender)->setEnabled(EditingFormatSelectColumn()); }, this);
    else if (command == TEditCommand::NewFieldSize)
        BindActionUpdate(
            binding, [this](QObject *sender) { static_cast<QAction *>(sender)->setEnabled(TextSelectColumn()); }, this);
}

// Covers the pointers that Run and its helpers use without testing. It says nothing about the
// database being open or a column being selected; the branches that need a column look for it
// themselves.
bool TOvEditTable::IsWired() const
{
    return FOvTuneDBGrid && FOvTuneDBGrid->DBGrid() && FOrnavikTab && FOvPapkiA;
}

// Empty when there is no keeper, no grid or no selected column. It tests the pointers itself
// because the update handlers can ask before everything is connected.
QString TOvEditTable::SelectedField() const
{
    TOvDBGrid *grid = FOvTuneDBGrid ? FOvTuneDBGrid->DBGrid() : nullptr;
    const int column = grid ? grid->SelectedColumn() : -1;
    return column < 0 ? QString() : grid->Column(column).FieldName;
}

// Serves both the action's enabled state and the command itself, so the two cannot disagree about
// which columns have a format to edit.
bool TOvEditTable::EditingFormatSelectColumn() const
{
    const QString field = SelectedField();
    return !field.isEmpty() && FOrnavikTab && FOrnavikTab->IsOpen() && FOrnavikTab->IsFormattableField(field);
}

bool TOvEditTable::TextSelectColumn() const
{
    const QString field = SelectedField();
    if (field.isEmpty() || !FOrnavikTab || !FOrnavikTab->IsOpen())
        return false;
    // A grid column may have no field in the data set; the negative index then answers false
    // before Field is asked for it.
    const int index = FOrnavikTab->FieldIndex(field);
    return index >= 0 && FOrnavikTab->Field(index).Kind == TFieldKind::WideString;
}

// Works without a null test because it is reached from Run and its helpers, after IsWired has
// passed.
int TOvEditTable::CurrentFolder() const
{
    return FOvPapkiA->CurrentFolder();
}

// Run takes null as "no cell is being typed into" and then works on rows instead of on the
// editor's text.
QLineEdit *TOvEditTable::CellEditor() const
{
    return FOvTuneDBGrid->DBGrid()->CellEditor();
}

void TOvEditTable::AdjustRows()
{
    FOvTuneDBGrid->AdjustRowHeight();
}

// The bound click handler comes last, so it sees the finished work. A refused or declined command
// does not reach it, but one that found nothing to do, such as copying a column with none
// selected, does.
void TOvEditTable::Execute(TEditCommand command, QObject *sender)
{
    if (!IsWired() || !MayRun(command))
        return;
    Run(command, sender);
    CallBoundClick(sender, FBindings[size_t(command)]);
}

bool TOvEditTable::MayRun(TEditCommand command)
{
    const TCommandRule &rule = RuleOf(command);
    QWidget *owner = OwnerForm();
    if (rule.Lock == TLock::Table && HasTablePassword()) {
        ShowTableEditLocked(owner);
        return false;
    }
    if (rule.Lock == TLock::Structure && HasStructurePassword()) {
        ShowStructureEditLocked(owner);
        return false;
    }
    // Commands such as MetkiInvert and ADDRow end here: their rows have no switch, so after the
    // lock there is nothing left to ask.
    if (rule.Switch == TSwitch::None || !rule.Ask)
        return true;
    const QString &key =
        rule.Switch == TSwitch::Marks ? LibConstants().MarkDialogsKey() : LibConstants().TableDialogsKey();
    // A true setting skips the question, because the right side is then not evaluated. For
    // DeleteRow without a table password, true deletes at once, while false first calls
    // AskDeleteRow and needs IdYes. The setting is read for each command, so a change counts from
    // the next one.
    return ReadSettingBool(key) || rule.Ask(owner) == IdYes;
}

// Tests neither locks nor confirmations, so it must be entered through Execute. Changes to rows go
// through the data set or the keeper and not straight to the database from here.
void TOvEditTable::Run(TEditCommand command, QObject *sender)
{
    TOrnavikTab *tab = FOrnavikTab;
    TOvTuneDBGrid *keeper = FOvTuneDBGrid;
    TOvDBGrid *grid = keeper->DBGrid();
    QWidget *owner = OwnerForm();
    switch (command) {
    case TEditCommand::MetkiUp:
        SetMarks(QStringLiteral("+"));
        break;
    case TEditCommand::MetkiDown:
        SetMarks(QString());
        break;
    case TEditCommand::MetkiInvert:
        // Two selected rows are the least that count as a selection. With none or one the whole
        // current folder is inverted, not just that row.
        if (grid->SelectedCount() >= 2)
            keeper->InvertSelectedValue(MarkColumn(), QStringLiteral("+"), true);
        else
            tab->InvertFolderMarks(MarkColumn(), QStringLiteral("+"), CurrentFolder(), true);
        AdjustRows();
        break;
    case TEditCommand::MetkiCount:
        // Unlike the inversion above, none or one selected row means the current row alone, whose
        // mark is toggled without asking for a number.
        if (grid->SelectedCount() <= 1) {
            tab->ToggleMark(MarkColumn());
        } else {
            int count = 0;
            // The count is stored as text: with three rows selected and 5 entered, each of them
            // gets "5". When AskLabelCount answers false, the marks stay as they were.
            if (tab->AskLabelCount(count))
                keeper->SetSelectedValue(MarkColumn(), QString::number(count), true);
        }
        break;
    case TEditCommand::MetkiSelectedUp:
        SetMarkOfSelected(QStringLiteral("+"));
        break;
    case TEditCommand::MetkiSelectedDown:
        SetMarkOfSelected(QString());
        break;
    // Both commands select the marked rows and differ just in their rules: the first may ask for
    // confirmation, the second does not. The last argument turns the choice round, as
    // SelectAllNoCheckRow does below with true.
    case TEditCommand::SelectUpedMetki:
    case TEditCommand::SelectAllCheckRow:
        keeper->SelectRowsByColumn(MarkColumn(), false);
        break;
    case TEditCommand::SelectAllRow:
        keeper->SelectAllRows();
        break;
    case TEditCommand::SelectAllNoCheckRow:
        keeper->SelectRowsByColumn(MarkColumn(), true);
        break;
    case TEditCommand::CopyToClipboard:
        // The open cell editor's selection goes through the one clipboard service.
        if (QLineEdit *editor = CellEditor()) {
            // An open editor without a selection leaves the clipboard alone; the command does not
            // fall back to copying rows.
            if (editor->hasSelectedText())
                SetClipboardText(editor->selectedText());
        } else {
            keeper->CopySelectedRows(true, false);
        }
        break;
    case TEditCommand::CopyAllTable: {
        QStringList columns;
        for (const TGridColumn &column : grid->Columns())
            columns.append(column.FieldName);
        tab->CopyAllRows(columns, true, false);
        break;
    }
    case TEditCommand::CopyVisibleTable:
        tab->CopyVisibleRows(true, false);
        break;
    case TEditCommand::CopyNoFilterTable:
        tab->CopyUnfilteredRows(true, false);
        break;
    case TEditCommand::CopyPapkaTable:
        tab->CopyFolderRows(FOvPapkiA->RPapka(), true, false);
        break;
    case TEditCommand::CopyColumn:
        if (!SelectedField().isEmpty())
            tab->CopyColumn(SelectedField());
        break;
    case TEditCommand::CopyColumnSelRows:
        keeper->CopySelectedColumn();
        break;
    case TEditCommand::PasteFromClipboard: {
        const QString field = SelectedField();
        if (field.isEmpty())
            break;
        // Text goes to the cursor of the open editor and replaces what is selected there. This
        // comes before the tab test, so even a copied block lands in the one cell, and the row is
        // not posted yet.
        if (QLineEdit *editor = CellEditor()) {
            editor->insert(ClipboardText());
            break;
        }
        // What is being typed into the row goes in first; the paste then starts from the
        // row as stored, so a paste that fails leaves the cell as it was.
        if (tab->State() == TDataSetState::Edit || tab->State() == TDataSetState::Insert)
            tab->PostRow();
        // A tab means several cells side by side: "a", tab, "b" is pasted as a block, while lines
        // without a tab go down the selected column.
        if (ClipboardText().contains(u'\t'))
            keeper->PasteBlock(CurrentFolder());
        else
            tab->PasteColumn(field, CurrentFolder());
        break;
    }
    case TEditCommand::PasteTableFromClipboard:
        PasteTableFromClipboard(grid);
        break;
    case TEditCommand::CopyValueField:
        tab->CopyColumnValues(owner);
        break;
    case TEditCommand::MoveValueField:
        tab->MoveColumnValues(CurrentFolder(), owner);
        break;
    case TEditCommand::EditField:
        keeper->EditCell(sender);
        break;
    case TEditCommand::SaveField:
        // Posting makes sense only while a row is being edited or inserted; in other states there
        // is nothing to save and the command does nothing.
        if (tab->State() == TDataSetState::Edit || tab->State() == TDataSetState::Insert)
            tab->PostRow();
        break;
    case TEditCommand::ClearAllRows:
        tab->ClearAllRows(true, false);
        break;
    case TEditCommand::ClearVisibleRows:
        tab->ClearVisibleRows(true, false);
        break;
    case TEditCommand::ClearRowsPapka:
        tab->ClearFolderRows(true, false, CurrentFolder());
        break;
    case TEditCommand::ClearSelected:
        keeper->ClearSelectedRows(false, false);
        break;
    case TEditCommand::CleareSelectFieldRows:
        keeper->ClearSelectedColumn();
        break;
    case TEditCommand::ClearSelectColumn:
        if (!SelectedField().isEmpty())
            tab->ClearColumn(SelectedField());
        break;
    case TEditCommand::DeleteSelectedRows:
        keeper->DeleteSelectedRows();
        break;
    case TEditCommand::DeleteMetkiRows:
        // Only the single tag: rows marked with a count stay.
        tab->DeleteRowsWhere(QStringLiteral("NAME='+'"), CurrentFolder());
        AdjustRows();
        break;
    case TEditCommand::DeleteAllRows:
        tab->DeleteAllRows();
        break;
    case TEditCommand::DeletePapkaRows:
        tab->DeleteFolderRows(CurrentFolder());
        break;
    case TEditCommand::DeleteRow:
        tab->DeleteRow();
        break;
    case TEditCommand::DeleteNullRows:
        tab->DeleteEmptyRows(true, CurrentFolder());
        AdjustRows();
        break;
    case TEditCommand::DeleteNullSelColumnRows:
        DeleteRowsEmptyInColumn();
        break;
    case TEditCommand::ADDRow:
        tab->InsertRow();
        break;
    case TEditCommand::ColumnVisbl:
        ShowColumnsDialog(keeper, owner);
        break;
    case TEditCommand::FormatSelectColumn:
        // Tested again here, so a column without an editable format is left alone even if the
        // action's enabled state is out of date.
        if (EditingFormatSelectColumn())
            tab->EditFieldFormat(SelectedField());
        break;
    case TEditCommand::WidthSelectColumn:
        // The limit follows the grid's present width less 50 pixels: a grid 800 wide gives 750.
        LimitColumnWidth(grid, grid->width() - 50);
        break;
    case TEditCommand::FontTitleSelectColumn:
        PickTitleFont(grid);
        AdjustRows();
        break;
    case TEditCommand::ColorTitleSelectColumn:
        PickTitleColor(grid);
        AdjustRows();
        break;
    case TEditCommand::FontSelectColumn:
        PickColumnFont(grid, keeper);
        AdjustRows();
        break;
    case TEditCommand::ColorSelectColumn:
        PickColumnColor(grid);
        AdjustRows();
        break;
    case TEditCommand::FontTable:
        ChooseTableFont();
        break;
    case TEditCommand::ColorTable:
        ChooseTableColor();
        break;
    case TEditCommand::NewColumn:
        NewColumn();
        break;
    case TEditCommand::EditColumnName:
        EditColumnName();
        break;
    case TEditCommand::NewFieldSize:
        if (!SelectedField().isEmpty())
            tab->ResizeColumn(SelectedField(), owner);
        break;
    case TEditCommand::DeleteColumn:
        DeleteColumn();
        break;
    case TEditCommand::OrderByI1:
        tab->OrderByKey();
        AdjustRows();
        break;
    case TEditCommand::NoOrderBy:
        tab->NoOrder();
        AdjustRows();
        break;
    // Not a command, but the end mark of the enumeration. The switch has no default branch, so a
    // new command without a case would do nothing, yet its click handler would still be called.
    case TEditCommand::Count:
        break;
    }
}

// An empty value takes the marks away. Two or more selected rows get the value; otherwise it goes
// to the whole current folder, which is what separates this from SetMarkOfSelected.
void TOvEditTable::SetMarks(const QString &value)
{
    if (FOvTuneDBGrid->DBGrid()->SelectedCount() >= 2)
        FOvTuneDBGrid->SetSelectedValue(MarkColumn(), value, true);
    else
        FOrnavikTab->SetFolderValue(MarkColumn(), value, CurrentFolder(), true);
    AdjustRows();
}

// Never spreads to the folder: with fewer than two rows selected, the value goes to the current
// row only.
void TOvEditTable::SetMarkOfSelected(const QString &value)
{
    if (FOvTuneDBGrid->DBGrid()->SelectedCount() >= 2) {
        FOvTuneDBGrid->SetSelectedValue(MarkColumn(), value, true);
    } else if (!FOrnavikTab->IsEmpty()) {
        // The current row is addressed by its i1 key. The test for an empty table comes first, as
        // there would be no row to read the key from.
        const qint64 key = FOrnavikTab->FieldValue(QStringLiteral("i1")).toLongLong();
        FOrnavikTab->SetValueByKey(MarkColumn(), key, true, value);
    }
    AdjustRows();
}

void TOvEditTable::DeleteRowsEmptyInColumn()
{
    const QString field = SelectedField();
    TSqlConnection *connection = FOrnavikTab->Connection();
    // Minus one covers both no selected column and a column that is not a field of the data set;
    // either way the name below stays empty and nothing is deleted.
    const int index = field.isEmpty() ? -1 : FOrnavikTab->FieldIndex(field);
    // The condition needs the column's name as the table's schema has it, so the grid's field name
    // is looked up there and not put into the SQL directly.
    const QString column = index < 0 || !connection
        ? QString()
        : connection->ColumnName(SchemaTable(connection, FOrnavikTab->TableName()), field);
    if (column.isEmpty())
        return;
    const QString quoted = Quote(column);
    // In a text column an empty string counts as empty just like NULL; in the other kinds only
    // NULL does, so a row with the number 0 stays. The placeholder stands twice in the text form,
    // and the single arg call fills both.
    const QString condition = IsTextKind(FOrnavikTab->Field(index).Kind)
        ? QStringLiteral("(%1 IS NULL) OR (%1='')").arg(quoted)
        : QStringLiteral("%1 IS NULL").arg(quoted);
    FOrnavikTab->DeleteRowsWhere(condition, CurrentFolder());
    AdjustRows();
}

// The dialog's outcome travels in the structure alone: AddColumn gets it in every case, and an
// empty name in return means that there is no new column to show in the grid.
void TOvEditTable::NewColumn()
{
    TOvDBGrid *grid = FOvTuneDBGrid->DBGrid();
    const int selected = grid->SelectedColumn();
    TTypeSizeCaption column;
    ShowAddColumnDialog(OwnerForm(), column);
    const QString name = FOrnavikTab->AddColumn(column);
    if (!name.isEmpty())
        FOvTuneDBGrid->AddFieldColumn(name);
    // Puts the selection back where it was before the grid gained a column. With nothing selected
    // before, it is left as it is.
    if (selected >= 0)
        grid->SetSelectedColumn(selected);
}

void TOvEditTable::EditColumnName()
{
    TOvDBGrid *grid = FOvTuneDBGrid->DBGrid();
    const int index = grid->SelectedColumn();
    if (index < 0)
        return;
    const QString field = grid->Column(index).FieldName;
    // The field keeps its name through the renaming: the same name finds the new caption
    // afterwards, so the grid column stays tied to its data and only its title changes.
    if (FOrnavikTab->RenameColumn(field, OwnerForm())) {
        // A copy is changed and handed back through SetColumn, so the column's other properties
        // are kept.
        TGridColumn column = grid->Column(index);
        column.TitleCaption = FOrnavikTab->CaptionOfField(field);
        grid->SetColumn(index, column);
    }
    AdjustRows();
}

void TOvEditTable::DeleteColumn()
{
    // Kept in a local variable because the selection may be different once the column is gone. The
    // grid column is detached only after DropColumn succeeds; a failed drop leaves the grid
    // unchanged.
    const QString field = SelectedField();
    if (!field.isEmpty() && FOrnavikTab->DropColumn(field))
        FOvTuneDBGrid->DetachFieldColumn(field);
}

void TOvEditTable::ChooseTableFont()
{
    TOvDBGrid *grid = FOvTuneDBGrid->DBGrid();
    QFont font = grid->font();
    if (!PickFont(font))
        return;
    // The font is set before the heights are adjusted, since the rows are measured for the new
    // letters. The tree takes the same font, and SaveTunes later reads it from the grid.
    grid->setFont(font);
    AdjustRows();
    FOvPapkiA->TreeViewPapki->setFont(font);
}

void TOvEditTable::ChooseTableColor()
{
    TOvDBGrid *grid = FOvTuneDBGrid->DBGrid();
    const QColor before = grid->palette().color(QPalette::Base);
    const QColor chosen = PickColor(before);
    // There is no separate sign for a cancelled choice: the colour that was there before, whether
    // kept or picked again, changes nothing.
    if (chosen == before)
        return;
    // Each widget starts from its own palette and only the background role is replaced, so the
    // text and selection colours of the grid and the tree survive.
    for (QWidget *widget : { static_cast<QWidget *>(grid), static_cast<QWidget *>(FOvPapkiA->TreeViewPapki) }) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, chosen);
        widget->setPalette(palette);
    }
}

// Does nothing without a grid, so the keeper must be connected first. The background has its own
// key, while the text colour comes with the font.
void TOvEditTable::LoadTunes()
{
    TOvDBGrid *grid = FOvTuneDBGrid ? FOvTuneDBGrid->DBGrid() : nullptr;
    if (!grid)
        return;
    QFont font = grid->font();
    QColor textColor;
    // QFont has no place for the character set, so it is kept in FFontCharset and SaveTunes writes
    // it back. Loading must therefore come before saving, or the stored value is replaced by the
    // member's initial one.
    ReadSettingFont(KeyOf(this, ".DBGrid.Font"), font, FFontCharset, textColor);
    grid->setFont(font);
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Text, textColor);
    palette.setColor(QPalette::Base, ColorOfSetting(ReadSettingColorDef(KeyOf(this, ".DBGrid.Color"), 16777215)));
    grid->setPalette(palette);
    // Comes after setFont, because the heights depend on the loaded font.
    FOvTuneDBGrid->AdjustRowHeight();
}

// The mirror of LoadTunes: the same two keys, and the colour goes through SettingOfColor where
// loading uses ColorOfSetting. A change to a key or a conversion has to be made in both methods.
void TOvEditTable::SaveTunes()
{
    TOvDBGrid *grid = FOvTuneDBGrid ? FOvTuneDBGrid->DBGrid() : nullptr;
    if (!grid)
        return;
    WriteSettingFont(KeyOf(this, ".DBGrid.Font"), grid->font(), FFontCharset, grid->palette().color(QPalette::Text));
    WriteSettingColor(KeyOf(this, ".DBGrid.Color"), SettingOfColor(grid->palette().color(QPalette::Base)));
}
