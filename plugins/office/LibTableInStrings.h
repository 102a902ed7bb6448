// A separated table held in a list of lines, line 0 its header: the spreadsheet print
// job reads the print table through these. Data row r (from 0) is line r + 1.
#pragma once

#include <QString>
#include <QStringList>

// The separators in the text + 1 (an empty text has one part).
int CountParts(const QString &text, QChar separator);
// The part at the 0-based index; empty beyond the last.
QString GetPart(const QString &text, QChar separator, int index);
// 0 for an empty list.
int TableFieldCount(const QStringList &list, QChar separator);
QString TableHeaderPart(const QStringList &list, QChar separator, int column);
// Empty for a row the list does not hold.
QString TableCell(const QStringList &list, QChar separator, int column, int row);
// The data rows: lines − 1 (−1 for an empty list).
int TableRowCount(const QStringList &list);
