// The keeper of the goods grid: it saves and loads the column layout ("gr1.dat"), keeps
// the hidden columns out, sizes the rows to the tallest column font, sorts by a clicked
// title, opens the calendar, calculator or value picker from a cell's edit button, keeps
// the titles in step with the column catalogue, and works on the grid's selected rows.
#pragma once

#include "foundation/Currency.h"
#include "goods/OvDBGrid.h"
#include "goods/TTabs.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class TSqlConnection;

// Asked before an edit button opens its editor; setting lockEdit stops it.
using TNotifyEdBtnClick = std::function<void(QObject *sender, bool &lockEdit)>;
using TGridMouseMove =
    std::function<void(QObject *sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y)>;

QString ErrorKeyNotSelectedRows(); // "IsNotSelectedRows"
// "=УДАЛЕН=": the title of a column whose field was dropped.
QString DeletedColumnTitle();
// Columns the grid never keeps: the key, the folder key and the two sort helpers.
bool IsHiddenGridField(const QString &fieldName);

class TTuneDBGrid : public QObject
{
    Q_OBJECT

public:
    explicit TTuneDBGrid(QObject *owner = nullptr);
    ~TTuneDBGrid() override;

    // Attaches the keeper: title clicks, column moves, mouse moves and the edit button
    // come to it; the rows start 50 pixels high until the fonts are measured.
    void SetDBGrid(TOvDBGrid *grid);
    TOvDBGrid *DBGrid() const { return FDBGrid; }
    // The goods data set the grid shows, when it is one.
    TMyTab *Tab() const;

    bool HasDataSet() const;
    // True (refused) after the error event when the data set is read-only.
    bool CheckReadOnly();
    // The same when the grid itself is read-only too (the table-editing password): every
    // road that writes into cells from the grid (the edit buttons and Ctrl+E with their
    // pickers, the pasted block) passes here. The marks are no cell editing and stay
    // settable.
    bool CheckCellsReadOnly();
    // True (refused) after the error event when no row is selected.
    bool CheckSelection();

    // Loads and completes the layout: a missing file gives one column per field (none
    // wider than half the grid) and is written; an unreadable one is renamed aside and
    // replaced by the grid's current columns. Hidden columns and columns whose field is
    // gone are dropped; the mark column is added first when the layout lacks it.
    void LoadLayout(const QString &file);
    void SaveLayout(const QString &file);
    // Rows as high as the tallest "Wp" of the column fonts and 20 % more; above
    // MaxRowHeight, as the grid's own font makes them.
    static constexpr int MaxRowHeight = 500;
    void AdjustRowHeight();
    // Appends a column for the field, with the edit button its kind asks for.
    bool AddFieldColumn(const QString &fieldName);
    // Columns of a dropped field keep their place under the deleted title.
    void DetachFieldColumn(const QString &fieldName);
    // Titles again from the catalogue; with drop, columns without a field go.
    void RefreshTitles();
    void RefreshColumns(bool drop);

    // The edit button: the calendar for a date, the calculator for money, the value
    // picker for text, placed at the mouse unless the sender is the keeper itself
    // (Ctrl+E), which places it at the cell.
    void EditCell(QObject *sender);
    void EditCurrentCell();
    void EditCellValue(QObject *sender);
    // Sorts by the column's field; a second click on it turns the direction round.
    void TitleClick(int column);
    void ColumnMoved();
    void GridMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y);

    // Operations on the selected rows, walked in the data set's order; each returns to
    // the row that was current. Copies and texts need no write access.
    bool CopySelectedRows(bool withName, bool withData);
    QString SelectedRowsAsText(bool withName, bool withData, bool captionsLine, bool namesLine);
    bool ClearSelectedRows(bool withName, bool withData);
    bool ClearSelectedColumn();
    bool SetSelectedValue(const QString &column, const QString &value, bool openLevel);
    // The value where the cell holds something else, else empty.
    bool InvertSelectedValue(const QString &column, const QString &value, bool openLevel);
    // The column of every selected row by its key (empty: NULL); the rows are not read
    // again, the caller does that once.
    bool UpdateSelectedByKey(const QString &column, const QString &value, bool openLevel);
    bool CopySelectedColumn();
    // Pastes the clipboard's block from the current row and the selected column on,
    // into the folder, and reads the rows again at the same row.
    bool PasteBlock(int folderKey);
    // One undo step; the cursor stays where the first deleted row was, or on the last row.
    bool DeleteSelectedRows();
    void SelectAllRows();
    // Selects the rows whose cell in the column is empty (or, without empty, filled).
    void SelectRowsByColumn(const QString &column, bool empty);

    TErrorModify OnErrorModify;
    TNotifyEdBtnClick OnEdBtnClick;
    TGridMouseMove OnMouseMove;

    // The opener of the three editors, which tests replace.
    struct TEditors
    {
        std::function<bool(QWidget *owner, QDateTime &value, QRect cell, bool atCursor)> Date;
        std::function<bool(QWidget *owner, TCurrency &value, QRect cell, bool atCursor)> Money;
        std::function<bool(TSqlConnection *connection, const QString &table, const QString &column, bool atCursor,
                           QRect cell, QString &text)>
            Text;
    };
    void SetEditors(const TEditors &editors) { FEditors = editors; }

private:
    void ReportError(const QString &key, const QString &text);
    void SetButtonByKind(TGridColumn &column);
    void InstallEditButtonHandler();
    // The rows of the grid's columns (in grid order) that the copies take.
    QList<int> CopiedColumns(bool withName, bool withData) const;
    QString RowLine(int recNo, const QList<int> &columns) const;
    bool ForEachSelectedRow(const std::function<bool()> &change);
    // Gives a field of every selected row the value made from its text.
    bool ChangeSelectedField(const QString &column, bool openLevel,
                             const std::function<QVariant(const QString &text)> &valueOf);
    bool OpenLevel();

    QPointer<TOvDBGrid> FDBGrid;
    int FTitlesShown = 0;
    bool FSkipTitleClick = false;
    std::function<void(QObject *)> FPrevEditButtonClick;
    bool FInEditButton = false;
    TEditors FEditors;
};

// The keeper as the main window places it.
class TOvTuneDBGrid : public TTuneDBGrid
{
    Q_OBJECT

public:
    using TTuneDBGrid::TTuneDBGrid;
};

// The layout file holds the grid's columns in grid order as UTF-8 JSON:
//   { "layout": "ornavik goods grid", "version": 1,
//     "columns": [ { "field": "FIELD1", "width": 120, "visible": true,
//                    "font": "<font>", "color": "#rrggbb",
//                    "title": { "caption": "...", "font": "<font>", "color": "#rrggbb" },
//                    "button": "auto" | "ellipsis" | "none" }, ... ] }
// "field" is required, every other key optional (a missing font or colour follows the
// grid's); fonts are written as Qt describes them (QFont::toString). Anything else
// does not read. A width outside 0..10000 reads as WidthOutOfRange, and a font outside
// 1..200 pt as none, the grid's.
inline constexpr int MaxLayoutColumnWidth = 10000;
inline constexpr int WidthOutOfRange = -1;
inline constexpr double MinLayoutFontPoints = 1;
inline constexpr double MaxLayoutFontPoints = 200;
QByteArray GridColumnsToBytes(const QList<TGridColumn> &columns);
std::optional<QList<TGridColumn>> GridColumnsFromBytes(const QByteArray &bytes);

// Only while the data set is open: the columns from the file, at most as many as the
// data set has fields, a width out of range taking the field's default width. A file
// that does not read is renamed aside ("gr1.dat.bad", "gr1.dat.bad1", ...) and replaced
// by the grid's current columns, which are read back. False when nothing could be
// loaded.
bool LoadGridColumns(TOvDBGrid *grid, const QString &file, TSqlDataSet *dataSet);
// Failures are swallowed; false when the file was not written.
bool SaveGridColumns(TOvDBGrid *grid, const QString &file, TSqlDataSet *dataSet);

// The selected column's fonts, colours and width (the table-editing commands).
bool PickFont(QFont &font);
void PickTitleFont(TOvDBGrid *grid);
void PickColumnFont(TOvDBGrid *grid, TTuneDBGrid *keeper);
void PickTitleColor(TOvDBGrid *grid);
QColor PickColor(const QColor &color);
void PickColumnColor(TOvDBGrid *grid);
void LimitColumnWidth(TOvDBGrid *grid, int width);

// The value picker for a text cell, placed at the mouse or 10 pixels right of and
// below the cell (screen coordinates), inside the work area. On OK the text becomes
// the chosen value and the result is true.
bool ShowValuePicker(TSqlConnection *connection, const QString &table, const QString &column, bool atCursor, QRect cell,
                     QString &text);
