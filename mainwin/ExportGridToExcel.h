// "Экспорт в Excel": the rows the goods grid shows, written into a new workbook file
// with the grid's column titles as a header, its widths, colours and fonts, number
// formats by field kind and borders, split over sheets of a set number of rows; the
// finished file is then shown in the user's own office as a new, unsaved workbook.
//
// The workbook is written whole before anything is shown: a failure shows "Ошибка при
// экспорте таблицы!" and one error-log line, never a half-filled workbook.
#pragma once

#include "platform/SqlDataSet.h"
#include "platform/office/XlsxWorkbook.h"

#include <QFont>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>

class TOvDBGrid;

// One border of a range: diagonal down, diagonal up, left, right, top, bottom, inside
// vertical, inside horizontal, in that order in TBorders. Line style 1 is continuous;
// weight 2 is thin, 3 medium.
struct TBorderLine
{
    bool InUse = false;
    std::uint8_t LineStyle = 0;
    std::uint8_t Weight = 0;
    std::uint32_t Color = 0; // a stored colour number
};
enum TBorderKind {
    BorderDiagonalDown,
    BorderDiagonalUp,
    BorderLeft,
    BorderRight,
    BorderTop,
    BorderBottom,
    BorderInsideVertical,
    BorderInsideHorizontal,
};
using TBorders = std::array<TBorderLine, 8>;
// The six straight borders, or the four outer ones, with one style, weight and colour.
TBorders StraightBorders(std::uint8_t lineStyle, std::uint8_t weight, std::uint32_t color);
TBorders OuterBorders(std::uint8_t lineStyle, std::uint8_t weight, std::uint32_t color);

// The place of a cell in the range a border record is laid on.
struct TRangePlace
{
    bool FirstColumn = true;
    bool LastColumn = true;
    bool TopRow = true;
    bool BottomRow = true;
};
// Lays the borders in use on the cell's edges: the outer ones where the cell touches
// the range's edge, the inside ones elsewhere.
void SetRangeBorders(TXlsxCellFormat &cell, const TBorders &borders, const TRangePlace &place);
// The cell's font takes the name (of the family that draws it here), size, bold,
// italic, underline and strike-out of the font.
void SetRangeFont(TXlsxCellFormat &cell, const QFont &font);
// The number format of a field's kind: "@" for text, "DD.MM.YYYY" for dates, "0.00"
// for money and fractions, "0" for whole numbers; any other kind keeps the cell's.
void SetRangeNumberFormat(TXlsxCellFormat &cell, const TSqlField &field);
// A field's value as a cell holds it: a text (a memo without its CR characters), a
// number (a date as its serial day), or nothing for an empty cell (an empty text, a
// missing number, a date that is zero or none, a kind that has no cell value).
QVariant PutFieldValue(const TSqlField &field, const QVariant &value);

// The rows the grid's data set shows, read into a copy of their own (the data set is
// not moved); nothing when they cannot be read.
std::unique_ptr<TSqlDataSet> OpenGridCopy(TOvDBGrid *grid);
// Sheet n (from 1), "Лист" + n added after the last one while the workbook has fewer.
TXlsxSheet *GetOrAddSheet(TXlsxWorkbook &workbook, int n);

struct TGridExport
{
    QString StartCell = QStringLiteral("B2");
    int RowsPerSheet = 60000; // 0 or less: every row on one sheet (as far as a sheet goes)
    bool FitColumns = true;
    bool Wrap = true;
    bool Borders = true;
};
// Fills the new workbook with the grid's rows; false, with the reason, when the start
// cell is no cell or the rows cannot be read.
bool ExportGridToWorkbook(TOvDBGrid *grid, const TGridExport &options, TXlsxWorkbook &workbook,
                          QString *error = nullptr);
// The export written into a new "export-<date>-<time>.xlsx" in the data folder's "tmp"
// (the earlier files of that pattern, and nothing else there, removed); its path, or
// empty with the reason.
QString WriteGridExportFile(TOvDBGrid *grid, const TGridExport &options, QString *error = nullptr);

// The command: the workbook written, then shown in the user's office. Without that
// office "Для работы программы установите MS Excel версии не раньше 97." and nothing
// is written.
void ExportGridToExcel(const QString &startCell, TOvDBGrid *grid, int rowsPerSheet, bool fitColumns, bool wrap,
                       bool borders);
