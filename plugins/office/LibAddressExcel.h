// Arithmetic on spreadsheet cell and range addresses in the A1 notation ("B3",
// "$B$3:$D$7") for the label layout of the spreadsheet print job: column letters to
// numbers and back, a range's corners, ranges moved and extended. Every routine drops
// the "$" signs first; results carry none.
#pragma once

#include <QString>

// Unit-qualified: the main program's spreadsheet routines have a ColumnLetter of
// their own with another rule.
namespace LibAddressExcel {

// Upper-case letters: one or two of them (first × 26 + second, A = 1); 0 for any other length.
int ColumnNumberShort(const QString &letters);
// Any number of letters, "$" dropped and letter case ignored (base 26, A = 1).
int ColumnNumber(const QString &letters);
// One letter: empty for 0 or less; else A moved on by ((number − 1) mod 676, reduced
// mod 26 when 26 or more) letters.
QString ColumnLetter(int number);
// The spreadsheet's column name: 1 A, 26 Z, 27 AA, 676 YZ.
QString ColumnName(int number);
QString ShiftColumnName(const QString &letters, int offset);
QString CellAddress(int column, int row);
QString RangeAddress(int column, int row, int width, int height);
QString FirstCellOf(const QString &range);
// 1-based position of the first character whose code lies in the bounds, 0 when none.
int PosOfCharIn(int lowest, int highest, const QString &text);

// A range without ":" is one cell, its own first and last.
int FirstColumnOfRange(const QString &range);
int LastColumnOfRange(const QString &range);
int ColumnSpan(const QString &range);
int FirstRowOfRange(const QString &range);
int LastRowOfRange(const QString &range);
int RowSpan(const QString &range);
QString ExtendRangeDown(const QString &range, int rows);
QString ExtendRangeRight(const QString &range, int columns);
QString MoveRangeDown(const QString &range, int rows);
QString MoveRangeRight(const QString &range, int columns);
QString MoveRange(const QString &range, int columns, int rows);
// True when the range's first cell lies inside the outer range, bounds included.
bool RangeStartsInside(const QString &range, const QString &outer);

} // namespace LibAddressExcel
