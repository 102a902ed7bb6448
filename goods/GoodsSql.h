// What the column and row operations of the goods table share: the level an operation
// keeps as its undo step, a change that happens whole or not at all, folder conditions,
// the rows a data set shows and its filter as SQL.
#pragma once

#include "platform/SqlDataSet.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class TSqlConnection;

// Folder keys of the folders tree besides a folder's own i1.
inline constexpr int FolderKeyAnyFolder = -1; // rows in any folder (i2 not NULL)
inline constexpr int FolderKeyNoFolder = -2; // rows in no folder (i2 NULL)

// "i2 is NULL", "i2 is not NULL" or "i2=<key>".
// An identifier quoted for a statement; identifiers come only from the schema.
QString Quote(const QString &identifier);
// The table's name as the schema spells it; empty when there is no such table or no
// open connection.
QString SchemaTable(TSqlConnection *connection, const QString &table);

QString FolderCondition(int folder);
// The i2 a row written into the folder gets: NULL for the two fixed nodes.
QVariant FolderStamp(int folder);

// Conditions on the column catalogue MyPropField: the rows of table ?1, and of table ?1
// and column ?2 (names compared without regard to case).
QString CatalogTableCondition();
QString CatalogColumnCondition();

// Opens the level an operation leaves open as its undo step. When the begin is
// refused because every level is taken and the connection keeper's question saved the
// changes meanwhile, it begins again on the fresh level: an operation never runs
// outside its level. 0 when no level could be opened.
int BeginWorkLevel(TSqlConnection *connection);

// A group of statements that happens whole or not at all, inside whatever level is
// open (a savepoint of its own, never counted as a level of unsaved changes, since it
// ends before the operation returns). Rolled back unless committed.
class TAtomicChange
{
public:
    explicit TAtomicChange(TSqlConnection *connection);
    ~TAtomicChange();
    TAtomicChange(const TAtomicChange &) = delete;
    TAtomicChange &operator=(const TAtomicChange &) = delete;

    bool Begin();
    bool Commit();
    void Rollback();

private:
    TSqlConnection *FConnection;
    bool FOpen = false;
};

// A column of a table with the kind and size its declared type gives; an empty name
// when the table has no such column (names compared without regard to case).
TSqlField TableField(TSqlConnection *connection, const QString &table, const QString &column);
QList<TSqlField> TableFields(TSqlConnection *connection, const QString &table);

// The value as the field's column stores it: converted as the field's kind takes it (a
// text as typed in a cell), money brought to four decimals; none when it does not
// convert or a text is longer than the column's size.
std::optional<QVariant> StorageValue(const TSqlField &field, const QVariant &value);

// A value of the column's last catalogue row (catalogColumn is a column of MyPropField
// named by the program); null when there is none.
QVariant LastCatalogValue(TSqlConnection *connection, const QString &table, const QString &column,
                          const QString &catalogColumn);
// The caption of the column's last catalogue row; the column name itself when it has
// none or it is empty.
QString CatalogCaption(TSqlConnection *connection, const QString &table, const QString &column);

// The rows a data set shows: its table, its SELECT and, when it is filtered, its filter.
struct TSqlRows
{
    QString Table;
    QString Sql;
    QVariantList Values;
    std::optional<TSqlFilter> Filter;
};
TSqlRows RowsOfDataSet(const TSqlDataSet &dataSet, bool withFilter = true);

// The filter as an SQL condition over the table's columns, its values appended to
// values as bound parameters numbered after the ones already there. It passes the rows
// that the data set's own filter passes: null passes no condition, text compares with
// the text collation, dates by their moment, Booleans by truth. "1" for a filter
// without conditions.
QString FilterCondition(const TSqlFilter &filter, const QList<TSqlField> &fields, QVariantList &values);

// The i1 of the rows, in the order and with the filter the data set would show them.
std::optional<QList<qint64>> RowKeys(TSqlConnection *connection, const TSqlRows &rows);
