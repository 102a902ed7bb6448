/*
 * Adds, drops, resizes and labels table columns and copies values between them, keeping the
 * MyPropField catalogue in step with the schema. Names are first matched to the schema, and most
 * refusals happen before anything is written. Writes then run inside a change object that rolls
 * back unless it is kept, so a chain that stops halfway undoes its earlier steps. Value copies go
 * through one descriptor: kinds that store alike are copied by a single UPDATE, others are read
 * and converted row by row. Operations given an own level leave it open on success as the undo
 * step.
 */
#include "goods/ColumnOperations.h"

#include "foundation/LibTextiStrok.h"
#include "goods/GoodsSql.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"
#include "platform/SqlDataSet.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The largest size a sized column may declare. SizeTextOfKind lowers a larger size to it, so 300
// becomes 255, whereas ResizeStringField refuses 300.
constexpr int MaxTextSize = 255;

// The kinds whose declared type carries a length, which is therefore checked before values are
// copied in or the column is resized.
bool IsSizedKind(TFieldKind kind)
{
    return kind == TFieldKind::WideString || kind == TFieldKind::VarBytes;
}

bool IsBytesKind(TFieldKind kind)
{
    return kind == TFieldKind::VarBytes || kind == TFieldKind::Blob;
}

// Boolean counts as a number here, so KindsConvert lets it be exchanged with the other number
// kinds.
bool IsNumberKind(TFieldKind kind)
{
    return kind == TFieldKind::Integer || kind == TFieldKind::Currency || kind == TFieldKind::Float ||
        kind == TFieldKind::Boolean;
}

// A change that stays open as an undo step (own level) or joins the innermost open
// level whole (an atomic change inside it). Rolled back unless kept.
class TColumnChange
{
public:
    // Nothing is opened yet: Begin has to succeed before the first write. The connection is only
    // borrowed and must outlive this object.
    TColumnChange(TSqlConnection *connection, bool ownLevel)
        : FConnection(connection)
        , FOwnLevel(ownLevel)
        , FAtomic(connection)
    {
    }
    // Runs after Keep as well, which is why Keep has to clear FLevel: otherwise leaving the scope
    // would undo the change just kept.
    ~TColumnChange() { Rollback(); }

    bool Begin()
    {
        if (FOwnLevel) {
            // A level number of 0 or less means that no level was opened, and the caller must then
            // write nothing.
            FLevel = BeginWorkLevel(FConnection);
            return FLevel > 0;
        }
        return FAtomic.Begin();
    }

    // The own level stays open; the atomic change is committed into what encloses it.
    bool Keep()
    {
        if (FOwnLevel) {
            // Forgetting the number is all that keeping needs: the level remains open on the
            // connection, and Rollback no longer finds one to undo. This branch cannot fail.
            FLevel = 0;
            return true;
        }
        return FAtomic.Commit();
    }

    void Rollback()
    {
        // Only the innermost level can be rolled back, so its number must still be the one opened
        // here. If the level is already closed, or another is open above it, the call would undo
        // somebody else's work.
        if (FLevel > 0 && FConnection->Level() == FLevel)
            FConnection->RollbackLevel();
        FLevel = 0;
        FAtomic.Rollback();
    }

private:
    TSqlConnection *FConnection;
    bool FOwnLevel;
    // The number of the level opened by Begin; 0 before Begin, after Keep and after Rollback, and
    // throughout for an atomic change.
    int FLevel = 0;
    TAtomicChange FAtomic;
};

// The rowid of the column's last catalogue row; 0 when there is none.
qint64 LastCatalogRow(TSqlConnection *connection, const QString &table, const QString &column, bool *ok)
{
    // A column may have several catalogue rows, and the highest rowid wins. No row gives a null
    // value and thus 0, so ok is what tells an empty result from a failed query.
    return connection
        ->QueryValue(QStringLiteral("SELECT rowid FROM MyPropField WHERE ") + CatalogColumnCondition() +
                         QStringLiteral(" ORDER BY rowid DESC LIMIT 1"),
                     { table, column }, ok)
        .toLongLong();
}

// Updates only the last catalogue row of the column, or inserts one when there is none. Opens no
// change itself; the callers do.
bool WriteCaption(TSqlConnection *connection, const QString &table, const QString &column, const QString &caption)
{
    bool ok = false;
    const qint64 row = LastCatalogRow(connection, table, column, &ok);
    // Without this check a failed lookup would look like a missing row, and a second row would be
    // inserted.
    if (!ok)
        return false;
    // The names are written again along with the caption, so the row takes over the spelling the
    // caller passed.
    if (row > 0)
        return connection->Exec(QStringLiteral("UPDATE MyPropField SET tabname=?1, fieldname=?2, caption=?3 "
                                               "WHERE rowid=?4"),
                                { table, column, caption, row });
    return connection->Exec(QStringLiteral("INSERT INTO MyPropField (tabname, fieldname, caption) VALUES (?1, ?2, ?3)"),
                            { table, column, caption });
}

// A value that a copy may write as it stands: the target kind stores it unchanged.
bool CopiesUnchanged(TFieldKind source, TFieldKind target)
{
    // Integer to Currency or Float is allowed in this direction only. The reverse goes through the
    // conversion, because a value such as 2.5 has no whole-number form.
    return source == target || (IsTextKind(source) && IsTextKind(target)) ||
        (IsBytesKind(source) && IsBytesKind(target)) ||
        (source == TFieldKind::Integer && (target == TFieldKind::Currency || target == TFieldKind::Float));
}

// Whether a value of the source kind can become one of the target kind at all; which
// values do is up to the conversion (a text must read as a number, a number must be
// whole for an integer).
bool KindsConvert(TFieldKind source, TFieldKind target)
{
    // Text converts to and from everything, while numbers and bytes stay within their own group. A
    // DateTime can thus become text or another DateTime, but not a Float.
    if (IsTextKind(source) || IsTextKind(target))
        return true;
    return (IsNumberKind(source) && IsNumberKind(target)) || (IsBytesKind(source) && IsBytesKind(target)) ||
        source == target;
}

// What one copy works on. PrepareCopy fills everything except Where, which the caller sets
// afterwards; the same condition then selects the rows to check, to copy and to clear.
struct TValuesCopy
{
    TSqlConnection *Connection = nullptr;
    QString Table;
    TSqlField Source;
    TSqlField Target;
    QString Where; // a condition on the rows, or empty for all
};

bool PrepareCopy(TSqlConnection *connection, const QString &table, const QString &source, const QString &target,
                 TValuesCopy &copy)
{
    copy.Connection = connection;
    copy.Table = SchemaTable(connection, table);
    if (copy.Table.isEmpty())
        return false;
    copy.Source = TableField(connection, copy.Table, source);
    copy.Target = TableField(connection, copy.Table, target);
    // Both columns must exist and differ. The comparison uses the names found in the schema, and
    // it matters for a move: with source and target the same, clearing the source would erase the
    // values just written.
    return !copy.Source.FieldName.isEmpty() && !copy.Target.FieldName.isEmpty() &&
        copy.Source.FieldName != copy.Target.FieldName;
}

// Each condition gets its own brackets, so that an OR inside one cannot reach into the other. For
// example, "a=1 OR a=2" and "length(b)>20" give " WHERE (a=1 OR a=2) AND (length(b)>20)". With no
// conditions the result is empty and the statement covers the whole table.
QString WhereClause(const TValuesCopy &copy, const QString &more = {})
{
    QStringList parts;
    if (!copy.Where.isEmpty())
        parts << u'(' + copy.Where + u')';
    if (!more.isEmpty())
        parts << u'(' + more + u')';
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

TValuesCopyError CopyUnchanged(const TValuesCopy &copy)
{
    const QString table = Quote(copy.Table);
    const QString source = Quote(copy.Source.FieldName);
    // The database does not enforce declared lengths, so too long values have to be looked for
    // here. The search is skipped when the source's own size already fits: 50 into 100 needs no
    // query, but 100 into 50 or a memo into 100 does.
    if (IsSizedKind(copy.Target.Kind) && copy.Target.Size > 0 &&
        (!IsSizedKind(copy.Source.Kind) || copy.Source.Size > copy.Target.Size)) {
        bool ok = false;
        const QVariant longer = copy.Connection->QueryValue(
            QStringLiteral("SELECT 1 FROM ") + table +
                WhereClause(copy, QStringLiteral("length(%1)>%2").arg(source).arg(copy.Target.Size)) +
                QStringLiteral(" LIMIT 1"),
            {}, &ok);
        if (!ok)
            return TValuesCopyError::Failed;
        // A valid value means that at least one row is too long. The whole copy is then refused
        // before anything is written. NULL has no length and never counts as longer.
        if (longer.isValid())
            return TValuesCopyError::NotConvertible;
    }
    return copy.Connection->Exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                                 Quote(copy.Target.FieldName) + u'=' + source + WhereClause(copy))
        ? TValuesCopyError::None
        : TValuesCopyError::Failed;
}

// Every value is converted before the first is written, so that one that does not
// convert leaves the column as it was.
TValuesCopyError CopyConverted(const TValuesCopy &copy)
{
    // The row key i1 is read as column 0 and the source as column 1; the UPDATE below finds its
    // rows again by that key.
    TSqlField key;
    key.FieldName = QStringLiteral("i1");
    key.Kind = TFieldKind::Integer;
    TSqlDataSet reader;
    reader.SetConnection(copy.Connection);
    reader.SetSql(QStringLiteral("SELECT i1, ") + Quote(copy.Source.FieldName) + QStringLiteral(" FROM ") +
                  Quote(copy.Table) + WhereClause(copy));
    reader.SetFieldDefs({ key, copy.Source });
    if (!reader.Open())
        return TValuesCopyError::Failed;

    // Decided once for both columns but applied only to cells that hold a value. A source column
    // of nothing but NULL can therefore be copied between kinds that otherwise do not convert.
    const bool convertible = KindsConvert(copy.Source.Kind, copy.Target.Kind);
    std::vector<std::pair<qint64, QVariant>> values;
    values.reserve(reader.RecordCount());
    // Record numbers start at 1, column numbers at 0.
    for (int recNo = 1; recNo <= reader.RecordCount(); ++recNo) {
        const QVariant value = reader.RowValue(recNo, 1);
        QVariant converted;
        if (value.isValid()) {
            const std::optional<QVariant> stored =
                convertible ? StorageValue(copy.Target, value) : std::optional<QVariant>();
            if (!stored)
                return TValuesCopyError::NotConvertible;
            converted = *stored;
        }
        // A NULL source leaves the converted value invalid, and it is written too: the target cell
        // is emptied rather than keeping its old content.
        values.emplace_back(reader.RowValue(recNo, 0).toLongLong(), converted);
    }
    reader.Close();

    // Prepared once and bound anew for each row. If a row fails, the rows before it are already
    // written, so the caller's open change has to take them back.
    TSqlStatement update =
        copy.Connection->Prepare(QStringLiteral("UPDATE ") + Quote(copy.Table) + QStringLiteral(" SET ") +
                                 Quote(copy.Target.FieldName) + QStringLiteral("=?1 WHERE i1=?2"));
    if (!update.IsValid())
        return TValuesCopyError::Failed;
    for (const auto &[row, value] : values) {
        update.Bind(1, value);
        update.Bind(2, row);
        if (!update.Exec())
            return TValuesCopyError::Failed;
    }
    return TValuesCopyError::None;
}

TValuesCopyError CopyValues(const TValuesCopy &copy)
{
    return CopiesUnchanged(copy.Source.Kind, copy.Target.Kind) ? CopyUnchanged(copy) : CopyConverted(copy);
}

// Uses the same condition as the copy, so it empties exactly the rows whose values were copied. It
// must run after the copy, or the values would be lost.
TValuesCopyError ClearSource(const TValuesCopy &copy)
{
    return copy.Connection->Exec(QStringLiteral("UPDATE ") + Quote(copy.Table) + QStringLiteral(" SET ") +
                                 Quote(copy.Source.FieldName) + QStringLiteral("=NULL") + WhereClause(copy))
        ? TValuesCopyError::None
        : TValuesCopyError::Failed;
}

// Passes the result on in both forms: true only for None, and the reason in error when the caller
// supplied a place for it.
bool Report(TValuesCopyError result, TValuesCopyError *error)
{
    if (error)
        *error = result;
    return result == TValuesCopyError::None;
}

// Copy and clear share one level, so a single undo brings back both columns. Any return before
// Keep rolls the level back, including a copy that succeeded when the clearing failed.
bool MoveValues(TSqlConnection *connection, const QString &table, const QString &source, const QString &target,
                const QString &where, TValuesCopyError *error)
{
    TValuesCopy copy;
    if (!PrepareCopy(connection, table, source, target, copy))
        return Report(TValuesCopyError::Failed, error);
    copy.Where = where;
    TColumnChange change(connection, true);
    if (!change.Begin())
        return Report(TValuesCopyError::Failed, error);
    TValuesCopyError result = CopyValues(copy);
    if (result == TValuesCopyError::None)
        result = ClearSource(copy);
    if (result != TValuesCopyError::None)
        return Report(result, error);
    change.Keep();
    return Report(result, error);
}

} // namespace

// One list shared by the whole program, built at the first call with the captions as they are
// then. It is returned by reference so that the offered flags can be changed in place. The order
// matters: InitTypeSizeCaption picks an entry by its position, which equals the entry's number.
QList<TFieldTypeEntry> &FieldTypeTable()
{
    static QList<TFieldTypeEntry> table = {
        { false, 0, QStringLiteral("ftInteger"), TxtFieldTypeInteger(), TFieldKind::Integer },
        { false, 1, QStringLiteral("ftWideString"), TxtFieldTypeString(), TFieldKind::WideString },
        { false, 2, QStringLiteral("ftCurrency"), TxtFieldTypeMoney(), TFieldKind::Currency },
        { false, 3, QStringLiteral("ftDateTime"), TxtFieldTypeDateTime(), TFieldKind::DateTime },
        { false, 4, QStringLiteral("ftBoolean"), TxtFieldTypeBoolean(), TFieldKind::Boolean },
        { false, 5, QStringLiteral("ftVarBytes"), TxtFieldTypeBinary(), TFieldKind::VarBytes },
        { false, 6, QStringLiteral("ftMemo"), TxtFieldTypeText(), TFieldKind::Memo },
        { false, 7, QStringLiteral("ftBlob"), TxtFieldTypeOleObject(), TFieldKind::Blob },
    };
    return table;
}

void SetFieldTypeOffered(TFieldKind kind, bool offered)
{
    for (TFieldTypeEntry &entry : FieldTypeTable()) {
        if (entry.Kind == kind)
            entry.Offered = offered;
    }
}

// No entry is offered until SetFieldTypeOffered turns it on. A position in this list equals the
// table position only while every entry before it is offered: with Integer off, the first caption
// is that of table index 1.
QStringList OfferedCaptions()
{
    QStringList captions;
    for (const TFieldTypeEntry &entry : FieldTypeTable()) {
        if (entry.Offered)
            captions.append(entry.Caption);
    }
    return captions;
}

// The index is a position in FieldTypeTable. One outside the table leaves the kind at its default,
// and the caption is left for the caller to set.
TTypeSizeCaption InitTypeSizeCaption(int index, int size)
{
    TTypeSizeCaption column;
    const QList<TFieldTypeEntry> &table = FieldTypeTable();
    if (index >= 0 && index < table.size())
        column.Kind = table.at(index).Kind;
    column.Size = size;
    return column;
}

// Gives the declared type for the kind, with the capped size for sized kinds and 0 for the others.
// A kind that the table lacks, such as Float, gives an empty text, on which AddTableField refuses.
QString TypeWordOfKind(const TTypeSizeCaption &column)
{
    for (const TFieldTypeEntry &entry : FieldTypeTable()) {
        if (entry.Kind == column.Kind)
            return DeclaredTypeOfKind(column.Kind, IsSizedKind(column.Kind) ? SizeTextOfKind(column).toInt() : 0);
    }
    return {};
}

QString SizeTextOfKind(const TTypeSizeCaption &column)
{
    if (!IsSizedKind(column.Kind))
        return {};
    return QString::number(std::min(column.Size, MaxTextSize));
}

// One more than the largest number in use, so gaps are not filled: FIELD1 and FIELD3 give FIELD4,
// and a table without such columns gives FIELD1.
QString NextFieldName(TSqlConnection *connection, const QString &table)
{
    const QString schemaTable = SchemaTable(connection, table);
    if (schemaTable.isEmpty())
        return {};
    int largest = 0;
    for (const TSqlColumnInfo &info : connection->TableColumns(schemaTable)) {
        if (!info.Name.contains(u"FIELD"))
            continue;
        bool ok = false;
        // The number is read from the sixth character on. A name that contains FIELD but has no
        // number there, such as FIELDX, makes the whole call return an empty name.
        const int number = info.Name.mid(5).toInt(&ok);
        if (!ok)
            return {};
        largest = std::max(largest, number);
    }
    return QStringLiteral("FIELD") + QString::number(largest + 1);
}

// Returns the new column's name, or an empty text on failure. Everything is checked before the
// change begins, so a refused call opens no level.
QString AddTableField(TSqlConnection *connection, const QString &table, const TTypeSizeCaption &column, bool ownLevel)
{
    const QString schemaTable = SchemaTable(connection, table);
    const QString name = NextFieldName(connection, schemaTable);
    const QString type = TypeWordOfKind(column);
    if (schemaTable.isEmpty() || name.isEmpty() || type.isEmpty())
        return {};
    TColumnChange change(connection, ownLevel);
    if (!change.Begin())
        return {};
    // The column and its caption belong to one change: if the caption cannot be written, the
    // column disappears again.
    if (!connection->Exec(QStringLiteral("ALTER TABLE ") + Quote(schemaTable) + QStringLiteral(" ADD COLUMN ") +
                          Quote(name) + u' ' + type) ||
        !WriteCaption(connection, schemaTable, name, column.Caption) || !change.Keep())
        return {};
    return name;
}

bool DropTableField(TSqlConnection *connection, const QString &table, const QString &column, bool ownLevel)
{
    const QString schemaTable = SchemaTable(connection, table);
    const QString schemaColumn = schemaTable.isEmpty() ? QString() : connection->ColumnName(schemaTable, column);
    if (schemaColumn.isEmpty())
        return false;
    // The steps are chained so that Keep is reached only after both succeed. Every catalogue row
    // of the column is deleted, not just the last, so that a later column of the same name does
    // not inherit an old caption or format.
    TColumnChange change(connection, ownLevel);
    return change.Begin() &&
        connection->Exec(QStringLiteral("ALTER TABLE ") + Quote(schemaTable) + QStringLiteral(" DROP COLUMN ") +
                         Quote(schemaColumn)) &&
        connection->Exec(QStringLiteral("DELETE FROM MyPropField WHERE ") + CatalogColumnCondition(),
                         { schemaTable, schemaColumn }) &&
        change.Keep();
}

// Changes the size of a text or binary column and may also switch between these two kinds. The
// type word is STRING or BINARY in any letter case, and the size is a whole number from 1 to 255,
// blanks around it allowed.
bool ResizeStringField(TSqlConnection *connection, const QString &table, const QString &column, const QString &typeWord,
                       bool ownLevel, const QString &sizeText)
{
    const QString word = typeWord.toUpper();
    const TFieldKind kind = word == u"STRING" ? TFieldKind::WideString
        : word == u"BINARY"                   ? TFieldKind::VarBytes
                                              : TFieldKind::Unknown;
    bool ok = false;
    const int size = sizeText.trimmed().toInt(&ok);
    const QString schemaTable = SchemaTable(connection, table);
    if (kind == TFieldKind::Unknown || !ok || size < 1 || size > MaxTextSize || schemaTable.isEmpty())
        return false;
    const TSqlField field = TableField(connection, schemaTable, column);
    if (!IsSizedKind(field.Kind))
        return false;
    // Nothing to do counts as success, and no undo level is opened for it.
    if (field.Kind == kind && field.Size == size)
        return true;

    const QString quotedTable = Quote(schemaTable);
    const QString quotedColumn = Quote(field.FieldName);
    // No value is ever cut.
    const QVariant longer = connection->QueryValue(
        QStringLiteral("SELECT 1 FROM %1 WHERE length(%2)>%3 LIMIT 1").arg(quotedTable, quotedColumn).arg(size), {},
        &ok);
    // One value longer than the new size refuses the resize: with size 20, a text of 21 characters
    // is enough.
    if (!ok || longer.isValid())
        return false;

    // The temporary name must not meet an existing column. If resize_FIELD3 is taken,
    // resize_FIELD3_ is tried, and so on.
    QString spare = QStringLiteral("resize_") + field.FieldName;
    while (!connection->ColumnName(schemaTable, spare).isEmpty())
        spare += u'_';
    const QString quotedSpare = Quote(spare);
    // A column's declared type cannot be altered in place, so a new column takes over the values
    // and then the name. The order is fixed: the values must be copied before the old column is
    // dropped, and the drop must free the name before the rename. Since the name ends up the same,
    // the catalogue rows still match. The column moves to the end of the table.
    TColumnChange change(connection, ownLevel);
    return change.Begin() &&
        connection->Exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                             .arg(quotedTable, quotedSpare, DeclaredTypeOfKind(kind, size))) &&
        connection->Exec(QStringLiteral("UPDATE %1 SET %2=%3").arg(quotedTable, quotedSpare, quotedColumn)) &&
        connection->Exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quotedTable, quotedColumn)) &&
        connection->Exec(
            QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(quotedTable, quotedSpare, quotedColumn)) &&
        change.Keep();
}

// Keeps the column's present kind and changes only its size. Columns of other kinds give false.
bool ResizeColumnByKind(TSqlConnection *connection, const QString &table, const QString &column,
                        const QString &sizeText, bool ownLevel)
{
    const TFieldKind kind = KindOfField(connection, table, column);
    if (kind == TFieldKind::WideString)
        return ResizeStringField(connection, table, column, QStringLiteral("STRING"), ownLevel, sizeText);
    if (kind == TFieldKind::VarBytes)
        return ResizeStringField(connection, table, column, QStringLiteral("BINARY"), ownLevel, sizeText);
    return false;
}

QString FormatOfField(TSqlConnection *connection, const QString &table, const QString &column)
{
    return LastCatalogValue(connection, table, column, QStringLiteral("format")).toString();
}

bool MoneyFlagOfField(TSqlConnection *connection, const QString &table, const QString &column)
{
    // A value that is NULL or not a number becomes 0 and so reads as false.
    return LastCatalogValue(connection, table, column, QStringLiteral("fieldcur")).toLongLong() != 0;
}

// Returns -1 when there is no such column and 0 when its kind has no size, so callers can tell the
// two apart.
int SizeOfField(TSqlConnection *connection, const QString &table, const QString &column)
{
    const TSqlField field = TableField(connection, SchemaTable(connection, table), column);
    if (field.FieldName.isEmpty())
        return -1;
    return IsSizedKind(field.Kind) ? field.Size : 0;
}

TFieldKind KindOfField(TSqlConnection *connection, const QString &table, const QString &column)
{
    return TableField(connection, SchemaTable(connection, table), column).Kind;
}

bool CaptionInUse(TSqlConnection *connection, const QString &table, const QString &caption)
{
    const QString schemaTable = SchemaTable(connection, table);
    if (schemaTable.isEmpty())
        return false;
    TSqlStatement query =
        connection->Prepare(QStringLiteral("SELECT fieldname FROM MyPropField WHERE ") + CatalogTableCondition() +
                            QStringLiteral(" AND caption = ?2") + CollateText());
    if (!query.IsValid())
        return false;
    query.BindAll({ table, caption });
    // The names are gathered first and looked up in the schema afterwards, so the query has ended
    // before other calls use the connection.
    QStringList columns;
    while (query.Step() == TSqlStep::Row)
        columns.append(query.Text(0));
    for (const QString &column : columns) {
        // A catalogue row counts only while its column still exists, so leftover rows do not block
        // a caption.
        if (!connection->ColumnName(schemaTable, column).isEmpty())
            return true;
    }
    return false;
}

bool StoreCaption(TSqlConnection *connection, const QString &table, const QString &column, const QString &caption,
                  bool ownLevel)
{
    const QString schemaTable = SchemaTable(connection, table);
    if (schemaTable.isEmpty())
        return false;
    TColumnChange change(connection, ownLevel);
    return change.Begin() && WriteCaption(connection, schemaTable, column, caption) && change.Keep();
}

// Writes the format and the money flag to all catalogue rows of the column, not just the last.
// Both belong to one atomic change, which joins an enclosing level and opens no undo step of its
// own.
bool StoreFieldFormat(TSqlConnection *connection, const QString &table, const QString &column, bool money,
                      const QString &format)
{
    if (!connection || !connection->IsOpen())
        return false;
    // An empty format is stored as NULL.
    const QVariant stored = format.isEmpty() ? QVariant() : QVariant(format);
    TAtomicChange change(connection);
    if (!change.Begin() ||
        !connection->Exec(QStringLiteral("UPDATE MyPropField SET format=?3 WHERE ") + CatalogColumnCondition(),
                          { table, column, stored }))
        return false;
    // A column without a catalogue row gets one, or its format would be gone at the next
    // read of the rows.
    if (connection->Changes() == 0) {
        // Reached only when the UPDATE above matched no row. The change count must be read before
        // any further statement replaces it. The column must exist in the schema, whose spelling
        // the new row takes.
        const QString schemaTable = SchemaTable(connection, table);
        const QString schemaColumn = schemaTable.isEmpty() ? QString() : connection->ColumnName(schemaTable, column);
        if (schemaColumn.isEmpty() ||
            !connection->Exec(
                QStringLiteral("INSERT INTO MyPropField (tabname, fieldname, format) VALUES (?1, ?2, ?3)"),
                { schemaTable, schemaColumn, stored }))
            return false;
    }
    // Has to follow the insert, since a row created there receives its money flag only here.
    return connection->Exec(QStringLiteral("UPDATE MyPropField SET fieldcur=?3 WHERE ") + CatalogColumnCondition(),
                            { table, column, money }) &&
        change.Commit();
}

// Lists the formats of all columns of the table that have the same kind as the given one, that
// column included. Within one column each format appears once, in the order of its first row; a
// format shared by two columns appears twice.
QStringList FormatsInUse(TSqlConnection *connection, const QString &table, const QString &column)
{
    QStringList formats;
    const QString schemaTable = SchemaTable(connection, table);
    const TFieldKind kind = KindOfField(connection, schemaTable, column);
    if (kind == TFieldKind::Unknown)
        return formats;
    TSqlStatement query =
        connection->Prepare(QStringLiteral("SELECT format FROM MyPropField WHERE ") + CatalogColumnCondition() +
                            QStringLiteral(" GROUP BY format ORDER BY min(rowid)"));
    if (!query.IsValid())
        return formats;
    for (const TSqlField &field : TableFields(connection, schemaTable)) {
        if (field.Kind != kind)
            continue;
        query.BindAll({ table, field.FieldName });
        while (query.Step() == TSqlStep::Row) {
            QString format = query.Text(0);
            // Line breaks are removed before the test for emptiness, so a format made only of them
            // is left out.
            format.remove(u'\r');
            format.remove(u'\n');
            if (!format.isEmpty())
                formats.append(format);
        }
        // The statement must be reset before the next column's names can be bound.
        query.Reset();
    }
    return formats;
}

// Fills the target from the source in every row and leaves the source as it is.
bool CopyValuesSql(TSqlConnection *connection, const QString &table, const QString &source, const QString &target,
                   TValuesCopyError *error)
{
    TValuesCopy copy;
    if (!PrepareCopy(connection, table, source, target, copy))
        return Report(TValuesCopyError::Failed, error);
    // The level stays open as the undo step only when the copy was made: a failed copy
    // leaves no empty level behind.
    TColumnChange level(connection, true);
    if (!level.Begin())
        return Report(TValuesCopyError::Failed, error);
    // Declared after the level and therefore destroyed before it: on failure the inner change ends
    // first, and then the level is rolled back.
    TAtomicChange change(connection);
    if (!change.Begin())
        return Report(TValuesCopyError::Failed, error);
    TValuesCopyError result = CopyValues(copy);
    if (result == TValuesCopyError::None && !change.Commit())
        result = TValuesCopyError::Failed;
    // Kept only once the inner change is committed, so an open level always stands for a complete
    // copy.
    if (result == TValuesCopyError::None)
        level.Keep();
    return Report(result, error);
}

bool MoveValuesSql(TSqlConnection *connection, const QString &table, const QString &source, const QString &target,
                   TValuesCopyError *error)
{
    // The empty condition moves the values of every row.
    return MoveValues(connection, table, source, target, {}, error);
}

bool MoveValuesInFolderSql(TSqlConnection *connection, const QString &table, const QString &source,
                           const QString &target, int folder, TValuesCopyError *error)
{
    // The folder's condition limits both the copying and the clearing, so rows outside it keep
    // their source values.
    return MoveValues(connection, table, source, target, FolderCondition(folder), error);
}
