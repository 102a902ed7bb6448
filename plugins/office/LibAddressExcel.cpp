/*
 * Reads A1 addresses as text, splits them at the colon into a first and a last corner, and turns
 * column letters into numbers from 1 and back. The range getters upper-case the text and take a
 * corner's letters or digits, while the move and extend functions shift corners and join them
 * again. Nothing is stored between calls, sheet limits are not checked, and corners are taken in
 * the order written.
 */
#include "plugins/office/LibAddressExcel.h"

namespace LibAddressExcel {

namespace {

QString WithoutDollars(const QString &text)
{
    QString result = text;
    return result.remove(u'$');
}

QString FirstPart(const QString &range)
{
    const QString plain = WithoutDollars(range);
    const qsizetype colon = plain.indexOf(u':');
    return colon < 0 ? plain : plain.left(colon);
}

QString LastPart(const QString &range)
{
    const QString plain = WithoutDollars(range);
    const qsizetype colon = plain.indexOf(u':');
    return colon < 0 ? plain : plain.mid(colon + 1);
}

// A cell's column letters: the cell without its digits.
QString LettersOf(const QString &cell)
{
    QString letters;
    for (const QChar c : cell) {
        if (!(c >= u'0' && c <= u'9'))
            letters += c;
    }
    return letters;
}

// A cell's row number: the cell without the characters from A to z, read as a number
// (0 when nothing readable is left).
int RowOf(const QString &cell)
{
    QString digits;
    for (const QChar c : cell) {
        if (!(c >= u'A' && c <= u'z'))
            digits += c;
    }
    return digits.trimmed().toInt();
}

QString MovedDown(const QString &cell, int rows)
{
    return LettersOf(cell) + QString::number(RowOf(cell) + rows);
}

// "Z3" moved by 1 becomes "AA3". A shift to the left of column A leaves no letters, as ColumnName
// gives none for 0 or less.
QString MovedRight(const QString &cell, int columns)
{
    return ShiftColumnName(LettersOf(cell), columns) + QString::number(RowOf(cell));
}

} // namespace

// Expects capitals, which the range functions ensure with toUpper: "AB" is 1 × 26 + 2 = 28.
int ColumnNumberShort(const QString &letters)
{
    if (letters.size() == 1)
        return letters[0].unicode() - u'A' + 1;
    if (letters.size() == 2)
        return (letters[0].unicode() - u'A' + 1) * 26 + (letters[1].unicode() - u'A' + 1);
    return 0;
}

int ColumnNumber(const QString &letters)
{
    int number = 0;
    for (const QChar c : WithoutDollars(letters).toUpper())
        number = number * 26 + (c.unicode() - u'A' + 1);
    return number;
}

QString ColumnLetter(int number)
{
    if (number <= 0)
        return {};
    // Since 676 is 26 × 26, both steps together give the last letter of the column's name: 28
    // gives B, where ColumnName gives AB.
    int shift = (number - 1) % 676;
    if (shift >= 26)
        shift %= 26;
    return QString(QChar(u'A' + shift));
}

QString ColumnName(int number)
{
    QString name;
    while (number > 0) {
        // There is no digit for zero, hence the − 1: 52 gives Z from (52 − 1) mod 26 = 25, then 51
        // / 26 = 1 gives A, together "AZ".
        name.prepend(QChar(u'A' + (number - 1) % 26));
        number = (number - 1) / 26;
    }
    return name;
}

QString ShiftColumnName(const QString &letters, int offset)
{
    return ColumnName(offset + ColumnNumber(letters));
}

QString CellAddress(int column, int row)
{
    return ColumnName(column) + QString::number(row);
}

// Both ends are included: column 2, row 3, width 3 and height 5 give "B3:D7".
QString RangeAddress(int column, int row, int width, int height)
{
    return CellAddress(column, row) + u':' + CellAddress(column + width - 1, row + height - 1);
}

QString FirstCellOf(const QString &range)
{
    const qsizetype colon = range.indexOf(u':');
    return colon < 0 ? range : range.left(colon);
}

int PosOfCharIn(int lowest, int highest, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = text[i].unicode();
        if (code >= lowest && code <= highest)
            return int(i) + 1;
    }
    return 0;
}

int FirstColumnOfRange(const QString &range)
{
    return ColumnNumberShort(LettersOf(FirstPart(range.toUpper())));
}

int LastColumnOfRange(const QString &range)
{
    return ColumnNumberShort(LettersOf(LastPart(range.toUpper())));
}

// A difference, not a count: "B3:D7" gives 2, a single cell 0.
int ColumnSpan(const QString &range)
{
    return LastColumnOfRange(range) - FirstColumnOfRange(range);
}

int FirstRowOfRange(const QString &range)
{
    return RowOf(FirstPart(range.toUpper()));
}

int LastRowOfRange(const QString &range)
{
    return RowOf(LastPart(range.toUpper()));
}

int RowSpan(const QString &range)
{
    return LastRowOfRange(range) - FirstRowOfRange(range);
}

QString ExtendRangeDown(const QString &range, int rows)
{
    return FirstPart(range) + u':' + MovedDown(LastPart(range), rows);
}

QString ExtendRangeRight(const QString &range, int columns)
{
    return FirstPart(range) + u':' + MovedRight(LastPart(range), columns);
}

QString MoveRangeDown(const QString &range, int rows)
{
    return MovedDown(FirstPart(range), rows) + u':' + MovedDown(LastPart(range), rows);
}

QString MoveRangeRight(const QString &range, int columns)
{
    return MovedRight(FirstPart(range), columns) + u':' + MovedRight(LastPart(range), columns);
}

// Across first, then down; the two shifts do not affect each other.
QString MoveRange(const QString &range, int columns, int rows)
{
    return MoveRangeDown(MoveRangeRight(range, columns), rows);
}

// The far end of the range is not looked at and may stick out.
bool RangeStartsInside(const QString &range, const QString &outer)
{
    const int column = FirstColumnOfRange(range);
    const int row = FirstRowOfRange(range);
    return column >= FirstColumnOfRange(outer) && column <= LastColumnOfRange(outer) && row >= FirstRowOfRange(outer) &&
        row <= LastRowOfRange(outer);
}

} // namespace LibAddressExcel
