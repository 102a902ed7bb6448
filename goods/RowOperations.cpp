/*
 * Builds and runs the SQL that deletes, sets, inverts, clears, pastes, counts and exports rows of
 * a goods table. The writing functions resolve the table name first, then open a work level where
 * one is asked for, then execute, so a false result can leave a level open for the caller to end.
 * Operations on the rows shown read the row keys first and then address each row by i1. The
 * exports read into a temporary data set with the goods field text, choose columns by name or
 * index and join cleaned cells into lines.
 */
#include "goods/RowOperations.h"

#include "foundation/ClipboardText.h"
#include "foundation/StrsText.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "platform/SqlDataSet.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The word may stand anywhere in the name and in any case: FIELD12 and myField both count, and so
// does FieldName, which is therefore not the mark.
bool IsFieldColumn(const QString &column)
{
    return column.toUpper().contains(u"FIELD");
}

bool IsMarkColumn(const QString &column)
{
    return column.compare(u"NAME", Qt::CaseInsensitive) == 0;
}

bool IsDataColumn(const QString &column)
{
    return column.compare(u"DATA", Qt::CaseInsensitive) == 0;
}

// The columns a row text or a clear takes.
bool IsTakenColumn(const QString &column, bool mark, bool data)
{
    // FIELD columns are taken whatever the flags say; the flags add the two exact names. With both
    // flags false, a table with FIELD1, NAME and DATA yields FIELD1 alone.
    return IsFieldColumn(column) || (mark && IsMarkColumn(column)) || (data && IsDataColumn(column));
}

// Runs the statements with one level opened for them (left open) or none.
bool RunInLevel(TSqlConnection *connection, bool level, const std::function<bool()> &statements)
{
    // Tested before the level is opened, so a null or closed connection fails with no level to
    // end.
    if (!connection || !connection->IsOpen())
        return false;
    if (level && !BeginWorkLevel(connection))
        return false;
    // A failing statement does not end the level: false with level set means either that none
    // could be opened or that one is still open.
    return statements();
}

bool DeleteRows(TSqlConnection *connection, const QString &table, const QString &condition, bool level)
{
    // Resolved outside RunInLevel, so a table that is not found is refused before a level is
    // opened.
    const QString schemaTable = SchemaTable(connection, table);
    if (schemaTable.isEmpty())
        return false;
    return RunInLevel(connection, level, [&] {
        // An empty condition drops the WHERE and deletes every row of the table, so a caller that
        // means a part of it must pass a condition with text.
        return connection->Exec(QStringLiteral("DELETE FROM ") + Quote(schemaTable) +
                                (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition));
    });
}

// "c1=NULL, c2=NULL, ..." for the columns a clear takes; empty when there are none.
QString ClearAssignments(TSqlConnection *connection, const QString &table, bool mark, bool data)
{
    QStringList assignments;
    // The names come from the table's own field list rather than from the caller, so the SET list
    // holds existing columns, quoted one by one.
    for (const TSqlField &field : TableFields(connection, table)) {
        if (IsTakenColumn(field.FieldName, mark, data))
            assignments.append(Quote(field.FieldName) + QStringLiteral("=NULL"));
    }
    return assignments.join(u',');
}

bool ClearWhere(TSqlConnection *connection, const QString &table, bool mark, bool data, const QString &condition)
{
    const QString schemaTable = SchemaTable(connection, table);
    if (schemaTable.isEmpty())
        return false;
    return RunInLevel(connection, true, [&] {
        // Nothing to clear counts as success, and the level is already open by then, so the caller
        // has one level to end whether or not an UPDATE ran.
        const QString assignments = ClearAssignments(connection, schemaTable, mark, data);
        return assignments.isEmpty() ||
            connection->Exec(QStringLiteral("UPDATE ") + Quote(schemaTable) + QStringLiteral(" SET ") + assignments +
                             (condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition));
    });
}

// Runs "UPDATE <table> SET <assignments> WHERE i1=?" for each row shown.
bool UpdateShownRows(TSqlConnection *connection, const TSqlRows &rows, const QString &assignments)
{
    const QString table = SchemaTable(connection, rows.Table);
    if (table.isEmpty() || !BeginWorkLevel(connection))
        return false;
    // The keys are read before the first UPDATE. Clearing a column that the filter or the sort
    // order looks at would otherwise change the set of rows while it is being walked. An empty
    // list is no failure: the loop below then runs zero times.
    const std::optional<QList<qint64>> keys = RowKeys(connection, rows);
    if (!keys)
        return false;
    if (assignments.isEmpty())
        return true;
    TSqlStatement update = connection->Prepare(QStringLiteral("UPDATE ") + Quote(table) + QStringLiteral(" SET ") +
                                               assignments + QStringLiteral(" WHERE i1=?1"));
    if (!update.IsValid())
        return false;
    // Stops at the first row that fails. Rows updated before it keep their change inside the open
    // level, so undoing them is up to whoever ends that level.
    for (const qint64 key : *keys) {
        update.Bind(1, key);
        if (!update.Exec())
            return false;
    }
    return true;
}

// Turns each clipboard line into one UPDATE or INSERT. The row position picks which: positions
// that have a key are updated, positions past the last key are inserted. The statements are
// prepared on demand by the number of columns a line fills, and the values must be collected in
// the same order as their parameters are numbered.
bool PasteLines(TSqlConnection *connection, const TSqlRows &rows, int folder, int recNo, const QStringList &columns,
                bool block)
{
    const QString table = SchemaTable(connection, rows.Table);
    if (table.isEmpty() || !BeginWorkLevel(connection))
        return false;
    QList<TSqlField> targets;
    // All target columns are looked up before a row is written; one unknown name refuses the whole
    // paste, though the level is open already.
    for (const QString &column : columns) {
        const TSqlField field = TableField(connection, table, column);
        if (field.FieldName.isEmpty())
            return false;
        targets.append(field);
    }
    const std::optional<QList<qint64>> keys = RowKeys(connection, rows);
    if (!keys)
        return false;

    const QString quotedTable = Quote(table);
    // One statement per number of columns a line fills; the folder key comes last.
    std::vector<std::unique_ptr<TSqlStatement>> updates(targets.size() + 1);
    // The index is the column count itself, from 0 to targets.size(), hence the one extra slot.
    std::vector<std::unique_ptr<TSqlStatement>> inserts(targets.size() + 1);
    // Prepares the statement for this count on first use and hands out the same one afterwards.
    // Gives null when the SQL cannot be prepared, which the loop below must test.
    auto statement = [&](bool insert, int count) -> TSqlStatement * {
        auto &slot = (insert ? inserts : updates)[count];
        if (!slot) {
            QStringList names;
            for (int i = 0; i < count; ++i)
                names.append(Quote(targets.at(i).FieldName));
            names.append(QStringLiteral("i2"));
            QString sql;
            if (insert) {
                QStringList marks;
                // Two columns give VALUES (?1,?2,?3), where ?3 is the folder key. The INSERT does
                // not name i1, so the database supplies the new row's key.
                for (int i = 1; i <= names.size(); ++i)
                    marks.append(u'?' + QString::number(i));
                sql = QStringLiteral("INSERT INTO ") + quotedTable + QStringLiteral(" (") + names.join(u',') +
                    QStringLiteral(") VALUES (") + marks.join(u',') + u')';
            } else {
                // Two columns give c1=?1,c2=?2,i2=?3 WHERE i1=?4: the row key takes the number
                // after the folder key.
                for (int i = 0; i < names.size(); ++i)
                    names[i] += QStringLiteral("=?") + QString::number(i + 1);
                sql = QStringLiteral("UPDATE ") + quotedTable + QStringLiteral(" SET ") + names.join(u',') +
                    QStringLiteral(" WHERE i1=?") + QString::number(names.size() + 1);
            }
            TSqlStatement prepared = connection->Prepare(sql);
            if (prepared.IsValid())
                slot = std::make_unique<TSqlStatement>(std::move(prepared));
        }
        return slot.get();
    };

    const QVariant stamp = FolderStamp(folder);
    // recNo counts from 1, row from 0; a recNo outside the rows shown starts at the first row.
    // With 5 rows, recNo 4 and 4 pasted lines, row runs from 3 to 6: the keys at 3 and 4 are
    // updated, then two rows are inserted.
    qsizetype row = recNo >= 1 && recNo <= keys->size() ? recNo - 1 : 0;
    for (const QString &line : ClipboardLines(ClipboardText())) {
        // Without block the line stays whole and CleanCellText then removes its TABs, so a line of
        // a, TAB, b is stored as ab in the one column.
        const QStringList pieces = block ? line.split(u'\t') : QStringList { line };
        // Surplus pieces are dropped: three pieces for two columns fill two. Fewer pieces select a
        // shorter statement that does not name the remaining columns.
        const int count = int(std::min<qsizetype>(pieces.size(), targets.size()));
        QVariantList values;
        for (int i = 0; i < count; ++i) {
            QString text = CleanCellText(pieces.at(i));
            if (IsMarkColumn(targets.at(i).FieldName))
                text = BoundedTagCount(text);
            // A text the column cannot take ends the paste here; lines written before it stay in
            // the open level.
            const std::optional<QVariant> value = StorageValue(targets.at(i), text);
            if (!value)
                return false;
            values.append(*value);
        }
        // The order is fixed by the statements above: column values, folder key, then the row key
        // for an UPDATE only. An INSERT has no parameter for a key.
        values.append(stamp);
        const bool insert = row >= keys->size();
        if (!insert)
            values.append(keys->at(row));
        TSqlStatement *write = statement(insert, count);
        if (!write)
            return false;
        write->BindAll(values);
        if (!write->Exec())
            return false;
        ++row;
    }
    return true;
}

// Reads the rows into a data set whose text is the program's (money with the locale's
// separator, dates as the grid shows them).
bool OpenRows(TSqlDataSet &reader, TSqlConnection *connection, const QString &sql, const QVariantList &values,
              const std::optional<TSqlFilter> &filter)
{
    if (!connection || !connection->IsOpen())
        return false;
    reader.SetConnection(connection);
    reader.SetTextConverter(std::make_shared<TGoodsFieldText>());
    reader.SetSql(sql, values);
    if (filter) {
        reader.SetFilter(*filter);
        reader.SetFiltered(true);
    }
    return reader.Open();
}

// Gives field indexes in the order of the SELECT, which is also the order of the cells in an
// exported line.
QList<int> TakenFields(const TSqlDataSet &reader, bool mark, bool data)
{
    QList<int> fields;
    for (int i = 0; i < reader.FieldCount(); ++i) {
        if (IsTakenColumn(reader.Field(i).FieldName, mark, data))
            fields.append(i);
    }
    return fields;
}

// Cells are cleaned before joining, because a TAB or line break inside one would shift the columns
// or split the row when the text is pasted again.
QString RowLine(const TSqlDataSet &reader, int recNo, const QList<int> &fields)
{
    QStringList cells;
    cells.reserve(fields.size());
    for (const int field : fields)
        cells.append(CleanCellText(reader.RowText(recNo, field)));
    return cells.join(u'\t');
}

// Records are numbered from 1. With no records the result is an empty text, which CopyRows still
// hands to the clipboard.
QString RowsText(const TSqlDataSet &reader, const QList<int> &fields)
{
    QStringList lines;
    lines.reserve(reader.RecordCount());
    for (int recNo = 1; recNo <= reader.RecordCount(); ++recNo)
        lines.append(RowLine(reader, recNo, fields));
    return lines.join(QStringLiteral("\r\n"));
}

// Takes data before mark, while TakenFields takes mark before data. Both are bool, so a swapped
// pair compiles without complaint.
bool CopyRows(TSqlConnection *connection, const QString &sql, const QVariantList &values,
              const std::optional<TSqlFilter> &filter, bool data, bool mark)
{
    TSqlDataSet reader;
    if (!OpenRows(reader, connection, sql, values, filter))
        return false;
    return SetClipboardText(RowsText(reader, TakenFields(reader, mark, data)));
}

} // namespace

bool OpenSqlRows(TSqlDataSet &reader, TSqlConnection *connection, const TSqlRows &rows)
{
    return OpenRows(reader, connection, rows.Sql, rows.Values, rows.Filter);
}

QStringList ClipboardLines(const QString &text)
{
    // CR LF stands first in the pattern so that it matches as one break; matched as two, it would
    // put an empty line after each line.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Splitting an empty text gives one empty piece, which a paste would write as a row.
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(lineBreak);
    // Just one trailing piece goes: a LF b LF gives a and b, while a LF LF gives a and an empty
    // line, so a blank last row is kept.
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        lines.removeLast();
    return lines;
}

// The characters are removed, not replaced by a space, so two lines within one cell run together.
// Pasting and exporting both go through here.
QString CleanCellText(QString text)
{
    text.removeIf([](QChar c) {
        switch (c.unicode()) {
        case '\r':
        case '\n':
        case '\t':
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
            return true;
        default:
            return false;
        }
    });
    return text;
}

QString RemoveCrLf(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// An empty result can mean an empty piece or an n out of range, zero and negative included;
// PieceCount tells the two apart.
QString NthPiece(const QString &text, int n, QChar separator)
{
    const QStringList pieces = text.split(separator);
    return n >= 1 && n <= pieces.size() ? pieces.at(n - 1) : QString();
}

// Agrees with how NthPiece splits: with ; as separator, a;;b has 3 pieces and an empty text has 1.
int PieceCount(const QString &text, QChar separator)
{
    return int(text.count(separator)) + 1;
}

QString CopyText(const QString &text, bool upper)
{
    return upper ? text.toUpper() : text;
}

bool DeleteAllSql(TSqlConnection *connection, const QString &table)
{
    return DeleteRows(connection, table, {}, true);
}

bool DeleteFolderSql(TSqlConnection *connection, const QString &table, int folder)
{
    return DeleteRows(connection, table, FolderCondition(folder), true);
}

bool DeleteFolderNoLevelSql(TSqlConnection *connection, const QString &table, int folder)
{
    return DeleteRows(connection, table, FolderCondition(folder), false);
}

// Both parts are put in parentheses, so an OR inside the condition cannot reach rows outside the
// folder.
bool DeleteWhereSql(TSqlConnection *connection, const QString &table, const QString &condition, int folder)
{
    return DeleteRows(connection, table, u'(' + condition + QStringLiteral(")and(") + FolderCondition(folder) + u')',
                      true);
}

bool DeleteEmptySql(TSqlConnection *connection, const QString &table, bool all, int folder)
{
    const QString schemaTable = SchemaTable(connection, table);
    if (schemaTable.isEmpty())
        return false;
    // The seed lets every column be appended with the same joining word. For keys from 0 up it is
    // true under AND and false under OR, so it does not affect the result. Without FIELD columns
    // it decides alone: with all set it matches such rows, otherwise none of them.
    QString empty = all ? QStringLiteral("(i1>=0)") : QStringLiteral("(i1<0)");
    const QString join = all ? QStringLiteral("and") : QStringLiteral("or");
    for (const TSqlField &field : TableFields(connection, schemaTable)) {
        if (!IsFieldColumn(field.FieldName))
            continue;
        const QString column = Quote(field.FieldName);
        if (IsTextKind(field.Kind))
            empty += join + QStringLiteral("((%1 is NULL)or(%1=''))").arg(column);
        else
            empty += join + QStringLiteral("(%1 is NULL)").arg(column);
    }
    // The parentheses around the chain matter for the OR form, since AND binds tighter and would
    // tie the folder condition to the last column alone.
    return DeleteRows(connection, schemaTable, u'(' + empty + QStringLiteral(")and(") + FolderCondition(folder) + u')',
                      true);
}

bool SetFolderValueSql(TSqlConnection *connection, const QString &table, const QString &column, int folder, bool level,
                       const QString &value)
{
    const QString schemaTable = SchemaTable(connection, table);
    const TSqlField field = TableField(connection, schemaTable, column);
    if (field.FieldName.isEmpty())
        return false;
    // The value is converted before RunInLevel, so one that the column refuses returns false
    // without opening a level.
    const std::optional<QVariant> stored = value.isEmpty() && IsTextKind(field.Kind)
        ? std::optional<QVariant>(QStringLiteral(""))
        : StorageValue(field, value);
    if (!stored)
        return false;
    return RunInLevel(connection, level, [&] {
        return connection->Exec(QStringLiteral("UPDATE ") + Quote(schemaTable) + QStringLiteral(" SET ") +
                                    Quote(field.FieldName) + QStringLiteral("=?1 WHERE ") + FolderCondition(folder),
                                { *stored });
    });
}

bool SetValueByKeySql(TSqlConnection *connection, const QString &table, const QString &column, bool level,
                      const QString &value, qint64 key)
{
    const QString schemaTable = SchemaTable(connection, table);
    const TSqlField field = TableField(connection, schemaTable, column);
    if (field.FieldName.isEmpty())
        return false;
    // An invalid QVariant is bound as NULL for an empty value, whatever the column's kind, so
    // StorageValue is not asked.
    const std::optional<QVariant> stored =
        value.isEmpty() ? std::optional<QVariant>(QVariant()) : StorageValue(field, value);
    if (!stored)
        return false;
    return RunInLevel(connection, level, [&] {
        return connection->Exec(QStringLiteral("UPDATE ") + Quote(schemaTable) + QStringLiteral(" SET ") +
                                    Quote(field.FieldName) + QStringLiteral("=?1 WHERE i1=?2"),
                                { *stored, key });
    });
}

bool InvertMarksSql(TSqlConnection *connection, const QString &table, const QString &column, int folder, bool level)
{
    const QString schemaTable = SchemaTable(connection, table);
    const QString mark = schemaTable.isEmpty() ? QString() : connection->ColumnName(schemaTable, column);
    if (mark.isEmpty())
        return false;
    const QString update = QStringLiteral("UPDATE ") + Quote(schemaTable) + QStringLiteral(" SET ");
    // Ends in an open parenthesis on purpose; the condition appended by each of the three
    // statements closes it.
    const QString where = QStringLiteral(" WHERE (") + FolderCondition(folder) + QStringLiteral(")and(");
    const QString m = Quote(mark);
    return RunInLevel(connection, level, [&] {
        // The placeholder keeps a row from being touched twice.
        TAtomicChange change(connection);
        // The order matters. Marks of NULL, + and 3 become @, + and 3, then @, NULL and NULL, and
        // finally +, NULL and NULL. Without the placeholder the second step would clear the rows
        // just marked. Commit is reached only when all three statements succeeded.
        return change.Begin() &&
            connection->Exec(update + m + QStringLiteral("='@'") + where +
                             QStringLiteral("(%1 is NULL)or(%1=''))").arg(m)) &&
            connection->Exec(update + m + QStringLiteral("=NULL") + where + QStringLiteral("(%1<>'@'))").arg(m)) &&
            connection->Exec(update + m + QStringLiteral("='+'") + where + QStringLiteral("%1='@')").arg(m)) &&
            change.Commit();
    });
}

bool ClearAllSql(TSqlConnection *connection, const QString &table, bool mark, bool data)
{
    return ClearWhere(connection, table, mark, data, {});
}

// The folder stands between the two flags, and int and bool convert into each other, so arguments
// in the wrong order still compile.
bool ClearFolderSql(TSqlConnection *connection, const QString &table, bool mark, int folder, bool data)
{
    return ClearWhere(connection, table, mark, data, FolderCondition(folder));
}

bool ClearSqlRows(TSqlConnection *connection, const TSqlRows &rows, bool data, bool mark)
{
    const QString table = SchemaTable(connection, rows.Table);
    return !table.isEmpty() && UpdateShownRows(connection, rows, ClearAssignments(connection, table, mark, data));
}

bool ClearColumnSql(TSqlConnection *connection, const TSqlRows &rows, const QString &column)
{
    const QString table = SchemaTable(connection, rows.Table);
    const QString name = table.isEmpty() ? QString() : connection->ColumnName(table, column);
    // An unknown column gives an empty name and stops here, before UpdateShownRows opens a level.
    return !name.isEmpty() && UpdateShownRows(connection, rows, Quote(name) + QStringLiteral("=NULL"));
}

bool PasteColumnSql(TSqlConnection *connection, const TSqlRows &rows, int folder, int recNo, const QString &column)
{
    return PasteLines(connection, rows, folder, recNo, { column }, false);
}

bool PasteBlockSql(TSqlConnection *connection, const TSqlRows &rows, int folder, int recNo, const QStringList &columns)
{
    return PasteLines(connection, rows, folder, recNo, columns, true);
}

int CountRowsSql(TSqlConnection *connection, const QString &table, const TSqlFilter *filter, int folder,
                 const QString &condition)
{
    const QString schemaTable = SchemaTable(connection, table);
    if (schemaTable.isEmpty() || condition.trimmed().isEmpty())
        return 0;
    QVariantList values;
    QString sql = QStringLiteral("SELECT count(i1) FROM ") + Quote(schemaTable) + QStringLiteral(" WHERE (") +
        FolderCondition(folder) + QStringLiteral(")and(") + condition + u')';
    // FilterCondition adds its bound values to the list while it writes its text, so it has to run
    // before the query. No space follows the word and, so its text must not begin with a letter or
    // digit.
    if (filter)
        sql += QStringLiteral("and") + FilterCondition(*filter, TableFields(connection, schemaTable), values);
    bool ok = false;
    const QVariant count = connection->QueryValue(sql, values, &ok);
    // A failed query looks the same as a count of zero to the caller.
    return ok ? count.toInt() : 0;
}

bool CopyRowsToClipboard(TSqlConnection *connection, const QString &table, const QStringList &columns, bool data,
                         bool mark)
{
    const QString schemaTable = SchemaTable(connection, table);
    TSqlDataSet reader;
    if (schemaTable.isEmpty() ||
        !OpenRows(reader, connection,
                  QStringLiteral("SELECT * FROM ") + Quote(schemaTable) + QStringLiteral(" ORDER BY i1"), {},
                  std::nullopt))
        return false;
    // Follows the order of the given columns; names the table lacks, or that the flags do not
    // admit, are passed over silently.
    QList<int> fields;
    for (const QString &column : columns) {
        const int field = reader.FieldIndex(column);
        if (field >= 0 && IsTakenColumn(column, mark, data))
            fields.append(field);
    }
    return SetClipboardText(RowsText(reader, fields));
}

bool CopyFolderRowsSql(TSqlConnection *connection, const QString &table, int folder, bool data, bool mark)
{
    const QString schemaTable = SchemaTable(connection, table);
    return !schemaTable.isEmpty() &&
        CopyRows(connection,
                 QStringLiteral("SELECT * FROM ") + Quote(schemaTable) + QStringLiteral(" WHERE (") +
                     FolderCondition(folder) + QStringLiteral(") ORDER BY i1"),
                 {}, std::nullopt, data, mark);
}

bool CopySqlRows(TSqlConnection *connection, const TSqlRows &rows, bool data, bool mark)
{
    return CopyRows(connection, rows.Sql, rows.Values, rows.Filter, data, mark);
}

bool CopyColumnSql(TSqlConnection *connection, const TSqlRows &rows, const QString &column)
{
    TSqlDataSet reader;
    if (!OpenRows(reader, connection, rows.Sql, rows.Values, rows.Filter))
        return false;
    const int field = reader.FieldIndex(column);
    if (field < 0)
        return false;
    // The flags and the FIELD test play no part here: any column of the SELECT can be copied.
    return SetClipboardText(RowsText(reader, { field }));
}

QString TableTextSql(TSqlConnection *connection, const QString &table, const TSqlRows &rows, bool mark, bool data,
                     bool namesLine, bool captionsLine, const QString &column, bool empty)
{
    TSqlDataSet reader;
    if (!OpenRows(reader, connection, rows.Sql, rows.Values, rows.Filter))
        return {};
    const int chosen = reader.FieldIndex(column);
    if (chosen < 0)
        return {};
    // The names line, the captions line and the rows all use this one list, which keeps their
    // columns aligned. The chosen column only selects rows and need not be in it.
    const QList<int> fields = TakenFields(reader, mark, data);
    QStringList lines;
    if (namesLine) {
        QStringList names;
        for (const int field : fields)
            names.append(reader.Field(field).FieldName);
        lines.append(names.join(u'\t'));
    }
    if (captionsLine) {
        QStringList captions;
        for (const int field : fields)
            captions.append(CleanCellText(CatalogCaption(connection, table, reader.Field(field).FieldName)));
        lines.append(captions.join(u'\t'));
    }
    for (int recNo = 1; recNo <= reader.RecordCount(); ++recNo) {
        // Keeps a row when the emptiness of its chosen cell equals the flag. The test sees the
        // text before cleaning, so a cell holding just a line break counts as filled though it is
        // exported empty.
        if (reader.RowText(recNo, chosen).isEmpty() != empty)
            continue;
        lines.append(RowLine(reader, recNo, fields));
    }
    return lines.join(QStringLiteral("\r\n"));
}
