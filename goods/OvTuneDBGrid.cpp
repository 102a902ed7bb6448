/*
 * Keeps a goods grid in step with its data set: it builds the columns from a layout file or from
 * the fields, retitles them, opens a value editor for a cell, sorts on title clicks and changes
 * the selected rows. SetDBGrid comes first, since it hooks the grid's events and the other methods
 * reach the data set through that grid. A row operation checks for a data set, for write access
 * where it changes something, and for a selection before it opens a transaction level, so a
 * refusal leaves no level behind. Layouts travel as JSON: LoadLayout reads through
 * LoadGridColumns, which replaces an unreadable file, then filters the columns for the open data
 * set. The free functions at the end edit the look of the selected column.
 */
#include "goods/OvTuneDBGrid.h"

#include "foundation/ClipboardText.h"
#include "foundation/CrFndEd.h"
#include "foundation/LibTextiStrok.h"
#include "goods/CrCalcST.h"
#include "goods/CrVvodDati.h"
#include "goods/GoodsSql.h"
#include "goods/RowOperations.h"
#include "goods/WindowPlacement.h"
#include "platform/AtomicFile.h"
#include "platform/SqlConnection.h"

#include <QColorDialog>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

QString ErrorKeyNotSelectedRows()
{
    return QStringLiteral("IsNotSelectedRows");
}

// Shared by DetachFieldColumn and RefreshTitles, so a column without a field looks the same
// whichever of them found it.
QString DeletedColumnTitle()
{
    return u'=' + TxtDeleted() + u'=';
}

// The name is upper-cased before the lookup, so entries in the list must be in upper case: "i1" is
// found as "I1", but an entry written "i1" would never match. LoadLayout drops these fields even
// when the file lists them, and AddFieldColumn refuses them.
bool IsHiddenGridField(const QString &fieldName)
{
    static const QStringList hidden = { "I1", "I2", "ALFAV1", "ALFAV2" };
    return hidden.contains(fieldName.toUpper());
}

namespace {

const QString CrLf = QStringLiteral("\r\n");

// These are the kinds for which EditCellValue has an editor. A kind added here without a case
// there would get a button that changes nothing.
bool HasEllipsisKind(TFieldKind kind)
{
    return kind == TFieldKind::Currency || kind == TFieldKind::WideString || kind == TFieldKind::DateTime;
}

// Restores a flag however the block is left.
class TFlagGuard
{
public:
    // The guard does not nest: it sets the flag whatever it held, and the destructor clears it.
    // The caller has to test the flag first, as EditCellValue does, or an inner guard would
    // release the outer one early.
    explicit TFlagGuard(bool &flag)
        : FFlag(flag)
    {
        FFlag = true;
    }
    ~TFlagGuard() { FFlag = false; }

private:
    // A reference, so the flag must outlive the guard.
    bool &FFlag;
};

} // namespace

// --- TTuneDBGrid ---

TTuneDBGrid::TTuneDBGrid(QObject *owner)
    : QObject(owner)
{
    // An editor gets the present value, changes it in place and answers true when it is to be
    // written. EditCellValue posts nothing on false.
    FEditors.Date = [](QWidget *owner, QDateTime &value, QRect cell, bool atCursor) {
        return ShowDateDialog(owner, value, cell, atCursor);
    };
    FEditors.Money = [](QWidget *owner, TCurrency &value, QRect cell, bool atCursor) {
        return ShowCalculator(owner, value, cell, atCursor);
    };
    FEditors.Text = ShowValuePicker;
}

// The handlers capture this, so a grid that outlives the keeper would call into a destroyed object
// if they stayed. The edit-button handler is put back rather than cleared, because the grid may
// have had one of its own before SetDBGrid.
TTuneDBGrid::~TTuneDBGrid()
{
    if (FDBGrid) {
        FDBGrid->OnTitleClick = nullptr;
        FDBGrid->OnColumnMoved = nullptr;
        FDBGrid->OnTitlePressed = nullptr;
        FDBGrid->OnMouseMove = nullptr;
        FDBGrid->OnEditButtonClick = FPrevEditButtonClick;
    }
}

void TTuneDBGrid::SetDBGrid(TOvDBGrid *grid)
{
    FDBGrid = grid;
    if (!grid)
        return;
    grid->OnTitleClick = [this](int column) { TitleClick(column); };
    grid->OnColumnMoved = [this] { ColumnMoved(); };
    // Every press on the titles starts a new click: only the click that ends a drag
    // without one is skipped.
    grid->OnTitlePressed = [this] { FSkipTitleClick = false; };
    grid->OnMouseMove = [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y) {
        GridMouseMove(buttons, modifiers, x, y);
    };
    // Must be read before InstallEditButtonHandler replaces the grid's handler. EditCellValue
    // calls the saved one, so the earlier behaviour is kept alongside the new.
    FPrevEditButtonClick = grid->OnEditButtonClick;
    // Taken once, at binding. ColumnMoved relies on it to decide whether a title click can follow
    // a drag.
    FTitlesShown = grid->TitlesShown() ? 1 : 0;
    grid->SetDefaultRowHeight(TOvDBGrid::InitialRowHeight);
}

// Null without a grid and also when the data set is of another class. Sorting, pasting and
// updating by key need a TMyTab and stop on null; the other operations work with a plain
// TSqlDataSet.
TMyTab *TTuneDBGrid::Tab() const
{
    return FDBGrid ? qobject_cast<TMyTab *>(FDBGrid->DataSet()) : nullptr;
}

bool TTuneDBGrid::HasDataSet() const
{
    return FDBGrid && FDBGrid->HasDataSet();
}

void TTuneDBGrid::ReportError(const QString &key, const QString &text)
{
    if (OnErrorModify)
        OnErrorModify(this, key, text);
}

// True means "refuse", and the reason has already been reported. Without a data set it answers
// false, so callers test HasDataSet first.
bool TTuneDBGrid::CheckReadOnly()
{
    if (!HasDataSet() || !FDBGrid->DataSet()->IsReadOnly())
        return false;
    ReportError(ErrorKeyNotModify(), TxtTableReadOnly());
    return true;
}

// Stricter than CheckReadOnly: the grid itself may be read-only over a writable table. The data
// set is asked only when the grid allows editing, so one refusal gives one report.
bool TTuneDBGrid::CheckCellsReadOnly()
{
    if (!HasDataSet() || !FDBGrid->ReadOnly())
        return CheckReadOnly();
    ReportError(ErrorKeyNotModify(), TxtTableReadOnly());
    return true;
}

// True means there is nothing to work on, the same sense as the read-only checks, which lets
// callers chain them with ||. A missing grid counts as no selection.
bool TTuneDBGrid::CheckSelection()
{
    if (FDBGrid && FDBGrid->selectionModel()->hasSelection())
        return false;
    ReportError(ErrorKeyNotSelectedRows(), TxtNoSelectedRows());
    return true;
}

// Needs a data set. A column whose field is not found gets no button, since there would be no
// value to edit.
void TTuneDBGrid::SetButtonByKind(TGridColumn &column)
{
    const TSqlField *field = FDBGrid->DataSet()->FindField(column.FieldName);
    column.ButtonStyle =
        field && HasEllipsisKind(field->Kind) ? TColumnButtonStyle::Ellipsis : TColumnButtonStyle::None;
}

// Replaces the grid's handler, which SetDBGrid has saved by then. Calling it again only assigns
// the same behaviour, so LoadLayout and AddFieldColumn need not know whether it is already in
// place.
void TTuneDBGrid::InstallEditButtonHandler()
{
    FDBGrid->OnEditButtonClick = [this](QObject *sender) { EditCellValue(sender); };
}

// Does nothing until the data set is open, because the columns are matched against its fields. A
// damaged file is not "missing": LoadGridColumns then puts it aside and saves the grid's present
// columns, and those go through the filtering below.
void TTuneDBGrid::LoadLayout(const QString &file)
{
    if (!HasDataSet() || !FDBGrid->DataSet()->IsOpen())
        return;
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    const bool missing = !QFileInfo(file).isFile();
    if (!missing)
        LoadGridColumns(FDBGrid, file, dataSet);

    // Without a file the grid starts from the default columns of the open data set,
    // whatever columns it held before.
    QList<TGridColumn> columns;
    if (missing) {
        for (int field = 0; field < dataSet->FieldCount(); ++field)
            columns.append(FDBGrid->DefaultColumnOfField(field));
    } else {
        columns = FDBGrid->Columns();
    }
    // Looked up before the filtering; it decides whether a NAME column has to be added further
    // down.
    const bool hasName = std::any_of(columns.begin(), columns.end(),
                                     [](const TGridColumn &column) { return column.FieldName.toUpper() == u"NAME"; });
    columns.removeIf([dataSet](const TGridColumn &column) {
        return column.FieldName.isEmpty() || dataSet->FieldIndex(column.FieldName) < 0 ||
            IsHiddenGridField(column.FieldName);
    });
    // Only a fresh layout is capped, so widths the user saved stay as they were. In a grid 800
    // pixels wide the cap is 400: a default column of 650 becomes 400 and one of 120 keeps its
    // width.
    const int halfWidth = FDBGrid->width() / 2;
    bool ellipsis = false;
    for (TGridColumn &column : columns) {
        if (missing && column.Width >= halfWidth)
            column.Width = halfWidth;
        SetButtonByKind(column);
        ellipsis = ellipsis || column.ButtonStyle == TColumnButtonStyle::Ellipsis;
    }
    // A layout that lost its NAME column gets it back in front, provided the data set has that
    // field. It is added after the loop, so its button has to be set here separately.
    const int nameField = dataSet->FieldIndex(QStringLiteral("NAME"));
    if (!hasName && nameField >= 0) {
        TGridColumn name = FDBGrid->DefaultColumnOfField(nameField);
        SetButtonByKind(name);
        ellipsis = ellipsis || name.ButtonStyle == TColumnButtonStyle::Ellipsis;
        columns.prepend(name);
    }
    FDBGrid->SetColumns(columns);
    if (ellipsis)
        InstallEditButtonHandler();
    // Written only after the filtered columns are in the grid, because SaveGridColumns takes them
    // from there. The next start then finds a file and leaves the widths alone.
    if (missing)
        SaveGridColumns(FDBGrid, file, dataSet);
}

// A closed table or a data set that is not a TMyTab leaves the file untouched, so the stored
// layout is not replaced by the columns of a grid without its table.
void TTuneDBGrid::SaveLayout(const QString &file)
{
    if (TMyTab *tab = Tab(); tab && tab->IsOpen())
        SaveGridColumns(FDBGrid, file, tab);
}

// The rows take the height of the tallest column font, so this has to run again after a font or a
// column changes.
void TTuneDBGrid::AdjustRowHeight()
{
    if (!HasDataSet())
        return;
    auto rowHeight = [](const QFont &font) {
        const int height = QFontMetrics(font).size(Qt::TextSingleLine, "Wp").height();
        // One fifth is added in whole numbers, rounded down: a text height of 17 gives 17 + 340 /
        // 100 = 20.
        return height + height * 20 / 100;
    };
    int height = 0;
    for (int column = 0; column < FDBGrid->ColumnCount(); ++column)
        height = std::max(height, rowHeight(FDBGrid->ColumnFont(column)));
    // Beyond what a row can sensibly be, as the grid's own font gives it.
    if (height > MaxRowHeight)
        height = rowHeight(FDBGrid->font());
    // The titles keep their own height: only the rows follow the fonts.
    if (FDBGrid->DataSet()->RecordCount() > 0 && height > 0)
        FDBGrid->SetDefaultRowHeight(height);
    FDBGrid->viewport()->update();
}

// A name the data set does not know yet still gives a column, with the name alone and no button,
// and the answer is true. RefreshTitles looks the name up again, so the column gets its proper
// caption once the field exists; until then it is titled as deleted.
bool TTuneDBGrid::AddFieldColumn(const QString &fieldName)
{
    if (!FDBGrid || fieldName.isEmpty() || IsHiddenGridField(fieldName))
        return false;
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    const int field = dataSet ? dataSet->FieldIndex(fieldName) : -1;
    TGridColumn column;
    column.FieldName = fieldName;
    if (field >= 0) {
        column = FDBGrid->DefaultColumnOfField(field);
        SetButtonByKind(column);
        if (column.ButtonStyle == TColumnButtonStyle::Ellipsis)
            InstallEditButtonHandler();
    }
    FDBGrid->AppendColumn(column);
    return true;
}

// The column stays in its place without a field name, which makes TitleClick ignore it and
// RefreshTitles keep the deleted caption. Removing it is left to RefreshColumns with drop set. The
// loop goes on after a match, so a field shown twice is detached in both columns.
void TTuneDBGrid::DetachFieldColumn(const QString &fieldName)
{
    if (!FDBGrid)
        return;
    for (int i = 0; i < FDBGrid->ColumnCount(); ++i) {
        TGridColumn column = FDBGrid->Column(i);
        if (column.FieldName.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        column.TitleCaption = DeletedColumnTitle();
        column.FieldName.clear();
        column.ButtonStyle = TColumnButtonStyle::None;
        FDBGrid->SetColumn(i, column);
    }
}

// The field name of a column with no matching field is left alone, unlike in DetachFieldColumn, so
// its caption returns if the field does, for example after an undo.
void TTuneDBGrid::RefreshTitles()
{
    if (!HasDataSet())
        return;
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    TMyTab *tab = Tab();
    for (int i = 0; i < FDBGrid->ColumnCount(); ++i) {
        TGridColumn column = FDBGrid->Column(i);
        const int field = column.FieldName.isEmpty() ? -1 : dataSet->FieldIndex(column.FieldName);
        if (field < 0)
            column.TitleCaption = DeletedColumnTitle();
        else
            column.TitleCaption =
                tab ? tab->CaptionOfField(dataSet->Field(field).FieldName) : dataSet->Field(field).DisplayLabel;
        FDBGrid->SetColumn(i, column);
    }
    AdjustRowHeight();
}

// The titles are refreshed in either case; drop additionally removes the columns that have no
// field.
void TTuneDBGrid::RefreshColumns(bool drop)
{
    RefreshTitles();
    if (!drop || !FDBGrid)
        return;
    // Backwards, because a removal shifts the columns after it. With columns 1 and 2 to remove,
    // going forwards would move column 2 to index 1 and then step past it.
    for (int i = FDBGrid->ColumnCount() - 1; i >= 0; --i) {
        if (FDBGrid->FieldOfColumn(i) < 0)
            FDBGrid->RemoveColumn(i);
    }
}

void TTuneDBGrid::EditCell(QObject *sender)
{
    if (!FDBGrid)
        return;
    // An open cell editor would write its old text over the picked value when it closes.
    FDBGrid->CancelCellEditor();
    EditCellValue(sender);
}

void TTuneDBGrid::EditCurrentCell()
{
    // Passing the keeper itself as sender tells EditCellValue that no button was clicked, so the
    // editor is asked to open at the cell and not at the mouse.
    EditCell(this);
}

// The flag is tested before the read-only check, so a click that arrives while an editor is open
// is dropped without a report. The grid's earlier handler runs before and after the editing;
// OnEdBtnClick may take the edit over through lockEdit, and then both the built-in editor and the
// second call are left out.
void TTuneDBGrid::EditCellValue(QObject *sender)
{
    if (!HasDataSet() || FInEditButton || CheckCellsReadOnly())
        return;
    TFlagGuard busy(FInEditButton);
    TOvDBGrid *grid = FDBGrid;
    if (FPrevEditButtonClick)
        FPrevEditButtonClick(grid);
    bool lockEdit = false;
    if (OnEdBtnClick)
        OnEdBtnClick(grid, lockEdit);
    // The handlers above are outside code and may have unbound the grid, so the pointer is tested
    // again before use.
    if (lockEdit || !FDBGrid)
        return;
    const bool atCursor = sender != this;
    const QRect cell = grid->CurrentCellRect();
    TSqlDataSet *dataSet = grid->DataSet();
    const int field = grid->FieldOfColumn(grid->SelectedColumn());
    // An empty data set has no row to change, except while a new one is being inserted.
    if (field >= 0 && (!dataSet->IsEmpty() || dataSet->State() == TDataSetState::Insert)) {
        const TSqlField info = dataSet->Field(field);
        // Writes the picked value as a complete edit: begin, set, post. If the row cannot enter
        // editing, nothing has changed and there is nothing to cancel.
        auto post = [&](const QVariant &value) {
            if (!dataSet->Edit())
                return;
            const bool taken = dataSet->SetValue(field, value);
            if (taken && dataSet->Post())
                return;
            // Refused as a typed value is: told, and waiting in the cell's editor.
            const QString error = dataSet->LastError();
            // The error text and code are read before Cancel, so that cancelling cannot disturb
            // them. Only a value the field accepted can fail as busy; one refused by SetValue is
            // wrong in itself.
            const bool busy = taken && IsBusyError(dataSet->LastErrorCode());
            dataSet->Cancel();
            const QModelIndex at = grid->currentIndex();
            grid->RefuseValue(at.row(), at.column(), dataSet->TextConverter().ToText(info, value), error, busy);
        };
        switch (info.Kind) {
        case TFieldKind::DateTime: {
            QDateTime value = dataSet->Value(field).toDateTime();
            if (FEditors.Date(grid, value, cell, atCursor))
                post(value);
            break;
        }
        case TFieldKind::Currency: {
            // A number that does not convert to a TCurrency starts the calculator from a default
            // one instead of stopping the edit.
            TCurrency value = TCurrency::FromDouble(dataSet->Value(field).toDouble()).value_or(TCurrency());
            if (FEditors.Money(grid, value, cell, atCursor))
                post(value.ToDouble());
            break;
        }
        case TFieldKind::WideString: {
            QString text = dataSet->AsString(field);
            // The picker needs a table name to work with: a TMyTab knows its own, any other data
            // set gives the table it updates.
            const QString table = Tab() ? Tab()->TableName() : dataSet->UpdateTable();
            if (FEditors.Text(dataSet->Connection(), table, info.FieldName, atCursor, cell, text))
                post(text);
            break;
        }
        default:
            break;
        }
    }
    if (FPrevEditButtonClick && FDBGrid)
        FPrevEditButtonClick(grid);
}

// Detached columns have no field to sort by and are passed over, as are indexes outside the grid.
void TTuneDBGrid::TitleClick(int column)
{
    TMyTab *tab = Tab();
    if (!tab || column < 0 || column >= FDBGrid->ColumnCount() || FDBGrid->Column(column).FieldName.isEmpty())
        return;
    // The flag is used up by one click, so only the click that ends a column drag is ignored and
    // the next one sorts.
    if (FSkipTitleClick) {
        FSkipTitleClick = false;
        return;
    }
    // Both sort settings must be in place before Requery, which is what reads the rows again in
    // the new order.
    tab->SetSortColumn(FDBGrid->Column(column).FieldName);
    tab->SetSortToggle(true);
    tab->Requery();
    AdjustRowHeight();
}

void TTuneDBGrid::ColumnMoved()
{
    if (!FDBGrid)
        return;
    const QPoint mouse = FDBGrid->mapFromGlobal(QCursor::pos());
    // Dropping a column over the titles can end in a click that would sort by accident; a drop
    // elsewhere leaves the flag false. The mouse is mapped into the grid because the header's
    // geometry is given in its parent's coordinates.
    FSkipTitleClick = FTitlesShown == 1 && FDBGrid->horizontalHeader()->geometry().contains(mouse);
}

void TTuneDBGrid::GridMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y)
{
    if (OnMouseMove)
        OnMouseMove(FDBGrid, buttons, modifiers, x, y);
}

// --- operations on the selected rows ---

bool TTuneDBGrid::OpenLevel()
{
    // One level covers the whole operation, so a single undo step takes back all its rows. Callers
    // stop when no level could be opened, before touching a row.
    return BeginWorkLevel(FDBGrid->DataSet()->Connection()) > 0;
}

// Walks the grid's columns, so the copy has the order seen on screen and leaves out fields that
// are not shown. A field counts when its name contains FIELD in any letter case: "Field3" is
// copied, while NAME needs withName.
QList<int> TTuneDBGrid::CopiedColumns(bool withName, bool withData) const
{
    QList<int> fields;
    for (int i = 0; i < FDBGrid->ColumnCount(); ++i) {
        const int field = FDBGrid->FieldOfColumn(i);
        if (field < 0)
            continue;
        const QString name = FDBGrid->DataSet()->Field(field).FieldName.toUpper();
        // DATA has no field in the goods data set; the flag is kept for other data sets.
        if (name.contains(u"FIELD") || (withName && name == u"NAME") || (withData && name == u"DATA"))
            fields.append(field);
    }
    return fields;
}

// Reads by record number, so the data set's current row does not move and copying needs no
// BeginWalk.
QString TTuneDBGrid::RowLine(int recNo, const QList<int> &fields) const
{
    QStringList values;
    for (const int field : fields)
        values.append(CleanCellText(FDBGrid->DataSet()->RowText(recNo, field)));
    return values.join(u'\t');
}

// Makes each selected row current and runs change on it. The first failure cancels that row's edit
// and ends the pass; rows posted before it stay changed, and undoing them is left to the
// transaction level.
bool TTuneDBGrid::ForEachSelectedRow(const std::function<bool()> &change)
{
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    const int current = dataSet->RecNo();
    // BeginWalk and EndWalk must stay paired, which is why a failure leaves the loop with break
    // instead of returning.
    FDBGrid->BeginWalk();
    bool ok = true;
    for (const int recNo : FDBGrid->SelectedRecNos()) {
        if (!dataSet->SetRecNo(recNo) || !change()) {
            dataSet->Cancel();
            ok = false;
            break;
        }
    }
    // The number of rows may have shrunk during the pass: a cursor on row 12 with 10 rows left
    // goes to row 10. Zero means there was no current row to return to.
    if (current > 0)
        dataSet->SetRecNo(std::min(current, dataSet->RecordCount()));
    FDBGrid->EndWalk();
    return ok;
}

// The cells are parted by tabs and the rows by line breaks, with none after the last row. False
// also when the clipboard did not take the text.
bool TTuneDBGrid::CopySelectedRows(bool withName, bool withData)
{
    if (!HasDataSet() || CheckSelection())
        return false;
    const QList<int> fields = CopiedColumns(withName, withData);
    QStringList lines;
    for (const int recNo : FDBGrid->SelectedRecNos())
        lines.append(RowLine(recNo, fields));
    return SetClipboardText(lines.join(CrLf));
}

// Refusals give an empty string. When both heading lines are asked for, the field names come first
// and the captions second, in the same column order as the rows.
QString TTuneDBGrid::SelectedRowsAsText(bool withName, bool withData, bool captionsLine, bool namesLine)
{
    if (!HasDataSet() || CheckSelection())
        return {};
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    const QList<int> fields = CopiedColumns(withName, withData);
    QStringList lines;
    if (namesLine) {
        QStringList names;
        for (const int field : fields)
            names.append(dataSet->Field(field).FieldName);
        lines.append(names.join(u'\t'));
    }
    if (captionsLine) {
        QStringList captions;
        for (const int field : fields) {
            const TSqlField &info = dataSet->Field(field);
            captions.append(CleanCellText(info.DisplayLabel.isEmpty() ? info.FieldName : info.DisplayLabel));
        }
        lines.append(captions.join(u'\t'));
    }
    for (const int recNo : FDBGrid->SelectedRecNos())
        lines.append(RowLine(recNo, fields));
    return lines.join(CrLf);
}

bool TTuneDBGrid::ClearSelectedRows(bool withName, bool withData)
{
    if (!HasDataSet() || CheckReadOnly() || CheckSelection())
        return false;
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    // Taken from the data set and not from the grid's columns as in copying, so matching fields
    // that are not shown are cleared as well.
    QList<int> fields;
    for (int field = 0; field < dataSet->FieldCount(); ++field) {
        const QString name = dataSet->Field(field).FieldName.toUpper();
        if (name.contains(u"FIELD") || (withName && name == u"NAME") || (withData && name == u"DATA"))
            fields.append(field);
    }
    if (!OpenLevel())
        return false;
    return ForEachSelectedRow([&] {
        if (!dataSet->Edit())
            return false;
        for (const int field : fields) {
            // An empty QVariant stores null, not an empty text or zero.
            if (!dataSet->SetValue(field, QVariant()))
                return false;
        }
        return dataSet->Post();
    });
}

bool TTuneDBGrid::ClearSelectedColumn()
{
    if (!HasDataSet() || CheckReadOnly() || CheckSelection())
        return false;
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    const int field = FDBGrid->FieldOfColumn(FDBGrid->SelectedColumn());
    // The field is tested first, so a column without one does not leave an empty level open.
    if (field < 0 || !OpenLevel())
        return false;
    return ForEachSelectedRow(
        [&] { return dataSet->Edit() && dataSet->SetValue(field, QVariant()) && dataSet->Post(); });
}

// The common part of SetSelectedValue and InvertSelectedValue. valueOf receives the row's present
// text and returns what to store. With openLevel false no level is opened here, and grouping the
// changes is up to the caller.
bool TTuneDBGrid::ChangeSelectedField(const QString &column, bool openLevel,
                                      const std::function<QVariant(const QString &text)> &valueOf)
{
    if (!HasDataSet() || CheckReadOnly() || CheckSelection())
        return false;
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    const int field = dataSet->FieldIndex(column);
    if (field < 0 || (openLevel && !OpenLevel()))
        return false;
    return ForEachSelectedRow([&] {
        const QVariant value = valueOf(dataSet->AsString(field));
        return dataSet->Edit() && dataSet->SetValue(field, value) && dataSet->Post();
    });
}

bool TTuneDBGrid::SetSelectedValue(const QString &column, const QString &value, bool openLevel)
{
    return ChangeSelectedField(column, openLevel, [&](const QString &) { return QVariant(value); });
}

// Works as a switch between value and null: with "1", an empty cell becomes "1" and a "1" becomes
// null. Any other text also becomes "1", so inverting twice does not bring that text back.
bool TTuneDBGrid::InvertSelectedValue(const QString &column, const QString &value, bool openLevel)
{
    return ChangeSelectedField(column, openLevel,
                               [&](const QString &text) { return text != value ? QVariant(value) : QVariant(); });
}

bool TTuneDBGrid::CopySelectedColumn()
{
    if (!HasDataSet() || CheckSelection())
        return false;
    const int field = FDBGrid->FieldOfColumn(FDBGrid->SelectedColumn());
    if (field < 0)
        return false;
    QStringList lines;
    for (const int recNo : FDBGrid->SelectedRecNos())
        lines.append(CleanCellText(FDBGrid->DataSet()->RowText(recNo, field)));
    return SetClipboardText(lines.join(CrLf));
}

bool TTuneDBGrid::DeleteSelectedRows()
{
    if (!HasDataSet() || CheckReadOnly() || CheckSelection())
        return false;
    if (!OpenLevel())
        return false;
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    // Collected before the first deletion, since deleting changes the rows that the selection
    // refers to.
    const QList<int> recNos = FDBGrid->SelectedRecNos();
    FDBGrid->BeginWalk();
    bool ok = true;
    int deleted = 0;
    int position = 0;
    // Each deletion moves the rows after it up by one.
    for (const int recNo : recNos) {
        // Relies on ascending record numbers. For rows 3, 5 and 6 it goes to 3, then 5 - 1 = 4,
        // then 6 - 2 = 4. A row that was not deleted adds nothing to the shift.
        if (!dataSet->SetRecNo(recNo - deleted)) {
            ok = false;
            break;
        }
        if (position == 0)
            position = dataSet->RecNo();
        if (dataSet->Delete())
            ++deleted;
    }
    // The cursor returns to where the first selected row was, or to the last row if that place is
    // gone: deleting rows 9 and 10 of 10 gives min(9, 8) = 8. An emptied table gives 0 and no
    // move.
    position = std::min(position, dataSet->RecordCount());
    if (position > 0)
        dataSet->SetRecNo(position);
    FDBGrid->EndWalk();
    return ok;
}

bool TTuneDBGrid::UpdateSelectedByKey(const QString &column, const QString &value, bool openLevel)
{
    if (!HasDataSet() || CheckReadOnly() || CheckSelection())
        return false;
    TMyTab *tab = Tab();
    // Rows are addressed by their i1 value, so without a TMyTab or without that field there is
    // nothing to write by, and no level is opened.
    const int key = tab ? tab->FieldIndex(QStringLiteral("i1")) : -1;
    if (key < 0 || (openLevel && !OpenLevel()))
        return false;
    // By key, without moving: the caller reads the rows again once.
    for (const int recNo : FDBGrid->SelectedRecNos()) {
        // The rows are not read again inside the loop, so the record numbers of the selection keep
        // pointing at the same rows. A failure ends the loop with the earlier rows already
        // written.
        if (!tab->SetValueByKeyNoRequery(column, tab->RowValue(recNo, key).toLongLong(), false, value))
            return false;
    }
    return true;
}

bool TTuneDBGrid::PasteBlock(int folderKey)
{
    TMyTab *tab = Tab();
    // Pasting writes rows, so a read-only table refuses it like any other change.
    if (!tab || CheckCellsReadOnly())
        return false;
    QStringList columns;
    // The block goes into the selected column and those to its right; with no column selected (-1)
    // it starts at the first. Columns without a field are left out, so pasted values fall into the
    // next real one.
    for (int i = std::max(FDBGrid->SelectedColumn(), 0); i < FDBGrid->ColumnCount(); ++i) {
        const int field = FDBGrid->FieldOfColumn(i);
        if (field >= 0)
            columns.append(tab->Field(field).FieldName);
    }
    // The position and the rows are taken while the data set is still open; both would be lost
    // after Close.
    const int recNo = tab->RecNo();
    const bool ok = PasteBlockSql(tab->Connection(), RowsOfDataSet(*tab), folderKey, recNo, columns);
    // Reopened whether or not the paste succeeded, so the grid shows what the table now holds. The
    // old row is tried first, with 0 raised to 1, and the first row is used if it no longer
    // exists.
    tab->Close();
    if (tab->Open() && !tab->SetRecNo(std::max(recNo, 1)))
        tab->First();
    return ok;
}

void TTuneDBGrid::SelectAllRows()
{
    if (HasDataSet())
        FDBGrid->selectAll();
}

void TTuneDBGrid::SelectRowsByColumn(const QString &column, bool empty)
{
    if (!HasDataSet())
        return;
    TSqlDataSet *dataSet = FDBGrid->DataSet();
    const int field = dataSet->FieldIndex(column);
    if (field < 0)
        return;
    QList<int> chosen;
    for (int recNo = 1; recNo <= dataSet->RecordCount(); ++recNo) {
        // The flag selects which side matches: true picks the rows with no text in the column,
        // false those with some.
        if (dataSet->RowText(recNo, field).isEmpty() == empty)
            chosen.append(recNo);
    }
    FDBGrid->SelectRecNos(chosen);
}

// --- the layout file ---

namespace {

// The name and the version are both compared on reading. Changing either makes existing layout
// files unreadable, and LoadGridColumns then puts them aside.
const QString LayoutName = QStringLiteral("ornavik goods grid");
constexpr int LayoutVersion = 1;

// Must agree with ButtonStyleOfText, or a saved layout would be refused as a whole when read back.
QString ButtonStyleText(TColumnButtonStyle style)
{
    switch (style) {
    case TColumnButtonStyle::Ellipsis:
        return QStringLiteral("ellipsis");
    case TColumnButtonStyle::None:
        return QStringLiteral("none");
    case TColumnButtonStyle::Auto:
        break;
    }
    return QStringLiteral("auto");
}

// Letter case matters. An unknown word leaves style as it was and answers false; a value that is
// not a string arrives here as empty text and fails the same way.
bool ButtonStyleOfText(const QString &text, TColumnButtonStyle *style)
{
    if (text == u"auto")
        *style = TColumnButtonStyle::Auto;
    else if (text == u"ellipsis")
        *style = TColumnButtonStyle::Ellipsis;
    else if (text == u"none")
        *style = TColumnButtonStyle::None;
    else
        return false;
    return true;
}

// An unset font or colour writes no key, so it is still unset after reading and goes on following
// the grid. The colour is stored as red, green and blue, without its alpha.
void PutLook(QJsonObject &object, const std::optional<QFont> &font, const std::optional<QColor> &color)
{
    if (font)
        object.insert("font", font->toString());
    if (color)
        object.insert("color", color->name(QColor::HexRgb));
}

// The font's size in points, a pixel size taken at the usual 96 dots an inch.
double FontPoints(const QFont &font)
{
    // Qt gives -1 as the point size of a font set in pixels. Such a font of 16 pixels counts as 16
    // * 72 / 96 = 12 points.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
}

// False when a key is there but does not read. A font of a size out of range stays
// unset, as in the default layout.
bool TakeLook(const QJsonObject &object, std::optional<QFont> &font, std::optional<QColor> &color)
{
    if (object.contains("font")) {
        QFont read;
        if (!object.value("font").isString() || !read.fromString(object.value("font").toString()))
            return false;
        const double points = FontPoints(read);
        if (points >= MinLayoutFontPoints && points <= MaxLayoutFontPoints)
            font = read;
    }
    if (object.contains("color")) {
        const QColor read = QColor::fromString(object.value("color").toString());
        if (!object.value("color").isString() || !read.isValid())
            return false;
        color = read;
    }
    return true;
}

// Only "field" is required; other absent keys leave the defaults of TGridColumn. A key of the
// wrong type rejects the column, and with it the whole file, whereas a bad width number is only
// marked for repair.
std::optional<TGridColumn> ColumnOfJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    TGridColumn column;
    if (!object.value("field").isString())
        return std::nullopt;
    column.FieldName = object.value("field").toString();
    if (object.contains("width")) {
        const QJsonValue width = object.value("width");
        if (!width.isDouble())
            return std::nullopt;
        const double pixels = width.toDouble();
        // Accepts whole numbers from 0 to the maximum. Both -3 and 120.5 become WidthOutOfRange,
        // which LoadGridColumns later replaces with a default width.
        column.Width = pixels >= 0 && pixels <= MaxLayoutColumnWidth && pixels == std::floor(pixels) ? int(pixels)
                                                                                                     : WidthOutOfRange;
    }
    if (object.contains("visible")) {
        if (!object.value("visible").isBool())
            return std::nullopt;
        column.Visible = object.value("visible").toBool();
    }
    if (!TakeLook(object, column.Font, column.Color))
        return std::nullopt;
    if (object.contains("title")) {
        if (!object.value("title").isObject())
            return std::nullopt;
        const QJsonObject title = object.value("title").toObject();
        if (title.contains("caption") && !title.value("caption").isString())
            return std::nullopt;
        column.TitleCaption = title.value("caption").toString();
        if (!TakeLook(title, column.TitleFont, column.TitleColor))
            return std::nullopt;
    }
    if (object.contains("button") && !ButtonStyleOfText(object.value("button").toString(), &column.ButtonStyle))
        return std::nullopt;
    return column;
}

// The first name beside the file that is free: "gr1.dat.bad", "gr1.dat.bad1", ...
QString AsideName(const QString &file)
{
    QString name = file + QStringLiteral(".bad");
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = file + QStringLiteral(".bad") + QString::number(n);
    return name;
}

// An empty answer covers both a file that does not open and one that does not parse;
// LoadGridColumns tells a missing file apart by itself.
std::optional<QList<TGridColumn>> ReadColumnsFile(const QString &file)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly))
        return std::nullopt;
    return GridColumnsFromBytes(input.readAll());
}

} // namespace

QByteArray GridColumnsToBytes(const QList<TGridColumn> &columns)
{
    QJsonArray list;
    for (const TGridColumn &column : columns) {
        QJsonObject object;
        object.insert("field", column.FieldName);
        object.insert("width", column.Width);
        object.insert("visible", column.Visible);
        PutLook(object, column.Font, column.Color);
        QJsonObject title;
        if (!column.TitleCaption.isEmpty())
            title.insert("caption", column.TitleCaption);
        PutLook(title, column.TitleFont, column.TitleColor);
        if (!title.isEmpty())
            object.insert("title", title);
        object.insert("button", ButtonStyleText(column.ButtonStyle));
        list.append(object);
    }
    QJsonObject layout;
    layout.insert("layout", LayoutName);
    layout.insert("version", LayoutVersion);
    layout.insert("columns", list);
    return QJsonDocument(layout).toJson(QJsonDocument::Indented);
}

// All or nothing: one unreadable column gives no list at all, so a partly understood layout is
// never applied. A missing version reads as 0 and is refused too.
std::optional<QList<TGridColumn>> GridColumnsFromBytes(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject layout = document.object();
    if (layout.value("layout").toString() != LayoutName || layout.value("version").toInt() != LayoutVersion ||
        !layout.value("columns").isArray())
        return std::nullopt;
    QList<TGridColumn> columns;
    for (const QJsonValue &value : layout.value("columns").toArray()) {
        const std::optional<TGridColumn> column = ColumnOfJson(value);
        if (!column)
            return std::nullopt;
        columns.append(*column);
    }
    return columns;
}

// On success the grid holds no more columns than the data set has fields: a file with 12 columns
// for 9 fields keeps its first 9. False means that SetColumns was not called and the grid keeps
// what it had.
bool LoadGridColumns(TOvDBGrid *grid, const QString &file, TSqlDataSet *dataSet)
{
    if (!grid || !dataSet || !dataSet->IsOpen())
        return false;
    std::optional<QList<TGridColumn>> columns = ReadColumnsFile(file);
    // Reached for a missing file as well as an unreadable one, but only an existing file is
    // renamed. If the renaming fails the work stops, because saving would write over the file that
    // was to be kept.
    if (!columns) {
        // Kept aside for whoever wants to see what went wrong; the grid's own columns
        // take its place.
        if (QFileInfo::exists(file) && !QFile::rename(file, AsideName(file)))
            return false;
        if (!SaveGridColumns(grid, file, dataSet))
            return false;
        // The new file is read back, so the columns pass the same checks as those of any other
        // file, and a failed write or read shows here.
        columns = ReadColumnsFile(file);
        if (!columns)
            return false;
    }
    // A hand-made or damaged file must still give a grid that can be used.
    if (columns->size() > dataSet->FieldCount())
        columns->resize(dataSet->FieldCount());
    for (TGridColumn &column : *columns) {
        if (column.Width != WidthOutOfRange)
            continue;
        // A column with no field in the data set has no default of its own and takes the width of
        // a plain TGridColumn.
        const int field = dataSet->FieldIndex(column.FieldName);
        column.Width = field >= 0 ? grid->DefaultColumnOfField(field).Width : TGridColumn().Width;
    }
    grid->SetColumns(*columns);
    return true;
}

bool SaveGridColumns(TOvDBGrid *grid, const QString &file, TSqlDataSet *)
{
    return grid && WriteFileAtomically(file, GridColumnsToBytes(grid->Columns()));
}

// --- fonts, colours and widths of the selected column ---

bool PickFont(QFont &font)
{
    // The dialog starts from the font passed in, which changes only when the user accepts.
    QFontDialog dialog(font);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    font = dialog.selectedFont();
    return true;
}

// Cancelling returns the colour passed in, so callers compare the two and treat an equal colour as
// no change.
QColor PickColor(const QColor &color)
{
    QColorDialog dialog(color);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : color;
}

namespace {

// Runs change on the selected column and stores it back; false without one.
bool ChangeSelectedColumn(TOvDBGrid *grid, const std::function<bool(TGridColumn &)> &change)
{
    // The change is made on a copy and stored only if the function agrees, so a cancelled dialog
    // leaves the grid's column untouched.
    const int index = grid ? grid->SelectedColumn() : -1;
    if (index < 0)
        return false;
    TGridColumn column = grid->Column(index);
    if (!change(column))
        return false;
    grid->SetColumn(index, column);
    return true;
}

} // namespace

void PickTitleFont(TOvDBGrid *grid)
{
    ChangeSelectedColumn(grid, [grid](TGridColumn &column) {
        QFont font = grid->TitleFont(grid->SelectedColumn());
        if (!PickFont(font))
            return false;
        column.TitleFont = font;
        return true;
    });
}

void PickColumnFont(TOvDBGrid *grid, TTuneDBGrid *keeper)
{
    const bool changed = ChangeSelectedColumn(grid, [grid](TGridColumn &column) {
        QFont font = grid->ColumnFont(grid->SelectedColumn());
        if (!PickFont(font))
            return false;
        column.Font = font;
        return true;
    });
    // The keeper measures the fonts held by the grid, so this must follow the storing of the
    // column. PickTitleFont has no such step because row height ignores title fonts.
    if (changed && keeper)
        keeper->AdjustRowHeight();
}

void PickTitleColor(TOvDBGrid *grid)
{
    ChangeSelectedColumn(grid, [grid](TGridColumn &column) {
        // Without a colour of its own the title starts from the palette's. Choosing that same
        // colour stores nothing, so the title goes on following the palette.
        const QColor before = column.TitleColor.value_or(grid->horizontalHeader()->palette().color(QPalette::Button));
        const QColor chosen = PickColor(before);
        if (chosen == before)
            return false;
        column.TitleColor = chosen;
        return true;
    });
}

void PickColumnColor(TOvDBGrid *grid)
{
    ChangeSelectedColumn(grid, [grid](TGridColumn &column) {
        // Cells take the palette's base colour as their start, and as with titles an unchanged
        // choice leaves the column without a colour of its own.
        const QColor before = column.Color.value_or(grid->palette().color(QPalette::Base));
        const QColor chosen = PickColor(before);
        if (chosen == before)
            return false;
        column.Color = chosen;
        return true;
    });
}

// Only narrows: with a limit of 200, a column of 300 becomes 200 and one of 150 stays at 150.
void LimitColumnWidth(TOvDBGrid *grid, int width)
{
    ChangeSelectedColumn(grid, [width](TGridColumn &column) {
        if (column.Width < width)
            return false;
        column.Width = width;
        return true;
    });
}

// The default text editor behind the grid's cell button. The dialog gets its connection, table,
// column and starting text before it is shown, and text is overwritten only when the user accepts.
bool ShowValuePicker(TSqlConnection *connection, const QString &table, const QString &column, bool atCursor, QRect cell,
                     QString &text)
{
    TFndEd_ dialog;
    dialog.SetConnection(connection);
    dialog.SetTableName(table);
    dialog.SetColumnName(column);
    dialog.SetText(text);
    PlaceWindowAt(&dialog, PickerAnchor(cell, atCursor, QCursor::pos()), true);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.Text();
    return true;
}
