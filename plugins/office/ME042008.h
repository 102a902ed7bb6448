// The spreadsheet routines of the program, the main library and the spreadsheet
// plug-in: each makes one or a few calls on the workbooks of our own office (started
// invisible by ExcelStart, ended by ExcelQuit) and answers false on any error, before
// ExcelStart and after ExcelQuit; nothing is shown to the user. All run on the thread
// that calls them; every module that links them has its own office.
//
// A sheet is named by its 1-based place in the active workbook or by its name; ranges
// are A1 addresses ("B5", "$B$5", "A1:C3"); colours are stored colour numbers (red in
// the low byte); widths are characters of the standard font, n characters being
// 7n + 5 pixels at 96 dpi.
#pragma once

#include <QFont>
#include <QString>
#include <QVariant>

#include <com/sun/star/lang/XComponent.hpp>

class TOfficeSession;

bool ExcelStart();
// A new empty workbook, which becomes the active one.
bool ExcelAddWorkbook();
bool ExcelOpenWorkbook(const QString &fileName);
bool ExcelSelectSheet(const QVariant &sheet);
// Saves the active workbook in the format of the file's extension, over a file that is
// there without asking; the workbook then carries that file.
bool ExcelSaveAs(const QString &fileName);
// Closes the active workbook without saving it.
bool ExcelCloseWorkbook();
bool ExcelQuit();
// The selection of the active workbook's view: the address of its first cell ("$B$5"),
// its rows and columns. Several ranges count as the first; ok is false when there is
// no cell selection (a drawing object is selected) or a call fails.
void ExcelSelectionInfo(QString &address, int &rows, int &columns, bool &ok);
// Every cell of the range gets the value: a text stays a text, a number is a number,
// an empty value empties the cell. A list of rows, each a list of values, fills a range
// of that size in one call.
bool ExcelSetRange(const QVariant &sheet, const QString &range, const QVariant &value);
// Selects the sheet and its row, then inserts count empty rows there (above the row),
// the selection staying on the row number; a count of 0 only selects the row.
bool ExcelInsertRows(const QVariant &sheet, int row, int count);
// Selects the sheet and then the first cell that holds the value (part of its text
// will do, letter case ignored); false when none does.
bool ExcelFindCell(const QVariant &sheet, const QString &value);
// column: its number from 1, or its letters.
bool ExcelSetColumnWidth(const QVariant &sheet, const QVariant &column, double width);
bool ExcelSetWrapText(const QVariant &sheet, const QString &range, bool wrap);
bool ExcelSetFont(const QVariant &sheet, const QString &range, const QFont &font, int colour);

// "$AB$12" gives "AB" and 12: every "$" dropped, the digits make the row, every other
// character goes to the letters. Returns 0.
int SplitCellAddress(const QString &address, QString &letters, int &row);
// The column's letters in A1 notation: 1 A, 26 Z, 27 AA, 702 ZZ, 703 AAA; empty below 1.
QString ColumnLetter(int column);

// For the workbook import: the running office and its active workbook; empty when
// there is none.
TOfficeSession *ExcelApplication();
css::uno::Reference<css::lang::XComponent> ExcelActiveWorkbookObject();
