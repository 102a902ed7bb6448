// Row operations on the goods table in SQL: deleting, setting, inverting and clearing
// values over a folder or the rows a data set shows, pasting a column or a block from
// the clipboard, counting, and copying rows as text to the clipboard or into a text
// table.
//
// Folder keys as in GoodsSql.h. The rows a data set shows travel as TSqlRows (its
// SELECT, and its filter when it is filtered). Values are bound and converted as the
// column's kind takes them; a text longer than its column is refused. Cell texts that
// are pasted or exported lose CR, LF, TAB and the bytes that delimit value strings.
#pragma once

#include "goods/GoodsSql.h"

#include <QString>
#include <QStringList>

class TSqlConnection;

// The lines of a pasted text: CR LF, CR or LF end a line (spreadsheets on Linux copy LF
// lines); a final line break ends the last line rather than starting an empty one.
QStringList ClipboardLines(const QString &text);
// Row text: the cell without CR, LF, TAB and the bytes 1, 2, 4, 5 and 6.
QString CleanCellText(QString text);
QString RemoveCrLf(QString text);
// The n-th (from 1) piece of the text split at the separator; empty past the last.
QString NthPiece(const QString &text, int n, QChar separator);
// 1 + the number of separators.
int PieceCount(const QString &text, QChar separator);
QString CopyText(const QString &text, bool upper);

// Deleting rows. Each opens one level and leaves it open, except the no-level form,
// whose change joins the level the caller (an import) opened.
bool DeleteAllSql(TSqlConnection *connection, const QString &table);
bool DeleteFolderSql(TSqlConnection *connection, const QString &table, int folder);
bool DeleteFolderNoLevelSql(TSqlConnection *connection, const QString &table, int folder);
// The condition is SQL made by the program, never typed by the user.
bool DeleteWhereSql(TSqlConnection *connection, const QString &table, const QString &condition, int folder);
// Rows of the folder whose FIELD columns are all empty (all set) or any of them empty;
// an empty text counts as empty in a text column.
bool DeleteEmptySql(TSqlConnection *connection, const QString &table, bool all, int folder);

// Setting one value. Over a folder an empty value stores an empty text in a text column
// (NULL in any other); by key an empty value stores NULL. With level set, one level is
// opened and left open.
bool SetFolderValueSql(TSqlConnection *connection, const QString &table, const QString &column, int folder, bool level,
                       const QString &value);
bool SetValueByKeySql(TSqlConnection *connection, const QString &table, const QString &column, bool level,
                      const QString &value, qint64 key);
// Over the folder: unmarked rows become "+", marked ones (a "+" or a count) unmarked.
bool InvertMarksSql(TSqlConnection *connection, const QString &table, const QString &column, int folder, bool level);

// Clearing (NULL): every FIELD column, and the mark and DATA columns when asked, over
// the whole table, a folder or the rows shown; or one column of the rows shown. Each
// opens one level and leaves it open.
bool ClearAllSql(TSqlConnection *connection, const QString &table, bool mark, bool data);
bool ClearFolderSql(TSqlConnection *connection, const QString &table, bool mark, int folder, bool data);
bool ClearSqlRows(TSqlConnection *connection, const TSqlRows &rows, bool data, bool mark);
bool ClearColumnSql(TSqlConnection *connection, const TSqlRows &rows, const QString &column);

// Pastes the clipboard's lines from record recNo (from 1) of the rows shown downward,
// one line a row, appending rows past the last; every row written is put into the folder
// (taken out of any folder for the two fixed nodes). A block's lines are split at TAB,
// piece j going to columns[j - 1]; columns past a line's pieces keep their values. Opens
// one level and leaves it open, also after a failure.
bool PasteColumnSql(TSqlConnection *connection, const TSqlRows &rows, int folder, int recNo, const QString &column);
bool PasteBlockSql(TSqlConnection *connection, const TSqlRows &rows, int folder, int recNo, const QStringList &columns);

// Reads the rows shown into the reader, with the program's field text (money with the
// locale's separator, dates as the grid shows them); false when they cannot be read.
bool OpenSqlRows(TSqlDataSet &reader, TSqlConnection *connection, const TSqlRows &rows);

// The rows of the folder that meet the condition (required) and, when given, the
// filter; 0 on a failure.
int CountRowsSql(TSqlConnection *connection, const QString &table, const TSqlFilter *filter, int folder,
                 const QString &condition);

// Copies to the clipboard as row text: cells joined by TAB, rows by CR LF, no CR LF at
// the end. The FIELD columns are taken, and the mark and DATA columns when asked, in
// the order of the given columns or of the table. False when nothing could be read or
// the clipboard refused; the clipboard then stays as it was.
bool CopyRowsToClipboard(TSqlConnection *connection, const QString &table, const QStringList &columns, bool data,
                         bool mark);
bool CopyFolderRowsSql(TSqlConnection *connection, const QString &table, int folder, bool data, bool mark);
bool CopySqlRows(TSqlConnection *connection, const TSqlRows &rows, bool data, bool mark);
// One value a line.
bool CopyColumnSql(TSqlConnection *connection, const TSqlRows &rows, const QString &column);

// The text table of the rows shown: a line of column names and one of captions when
// asked, then the rows whose chosen column is filled (empty clear) or empty (empty
// set); no CR LF after the last line. Empty on a failure, also when the chosen column
// is not one of the rows'.
QString TableTextSql(TSqlConnection *connection, const QString &table, const TSqlRows &rows, bool mark, bool data,
                     bool namesLine, bool captionsLine, const QString &column, bool empty);
