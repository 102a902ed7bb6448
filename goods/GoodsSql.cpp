/*
 * Builds SQL fragments, reads table and catalog data, and checks values before they are stored.
 * Catalog lookups bind the table as ?1 and the column as ?2, while filters number their parameters
 * from the caller's list. TAtomicChange wraps several statements in one savepoint that is undone
 * unless committed. RowsOfDataSet captures the SQL, values and filter of a data set, and RowKeys
 * runs them again to read the keys of the same rows.
 */
#include "goods/GoodsSql.h"

#include "foundation/Currency.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"

namespace {

// SQLite resolves a repeated savepoint name to the newest one, so nested changes can share this
// name as long as the inner one ends first.
const QString AtomicSavepoint = QStringLiteral("goods_change");

QString SqlOperator(TFilterOperator op)
{
    switch (op) {
    case TFilterOperator::Equal:
        return QStringLiteral("=");
    case TFilterOperator::NotEqual:
        return QStringLiteral("<>");
    case TFilterOperator::Less:
        return QStringLiteral("<");
    case TFilterOperator::Greater:
        return QStringLiteral(">");
    case TFilterOperator::LessOrEqual:
        return QStringLiteral("<=");
    case TFilterOperator::GreaterOrEqual:
        return QStringLiteral(">=");
    }
    return QStringLiteral("=");
}

} // namespace

QString Quote(const QString &identifier)
{
    return TSqlConnection::QuoteIdentifier(identifier);
}

QString SchemaTable(TSqlConnection *connection, const QString &table)
{
    return connection && connection->IsOpen() ? connection->TableName(table) : QString();
}

// The two special keys test i2 for NULL, which = cannot do; an ordinary folder is compared
// directly, 7 giving "i2=7".
QString FolderCondition(int folder)
{
    if (folder == FolderKeyNoFolder)
        return QStringLiteral("i2 is NULL");
    if (folder == FolderKeyAnyFolder)
        return QStringLiteral("i2 is not NULL");
    return QStringLiteral("i2=") + QString::number(folder);
}

QVariant FolderStamp(int folder)
{
    return folder == FolderKeyNoFolder || folder == FolderKeyAnyFolder ? QVariant() : QVariant(folder);
}

QString CatalogTableCondition()
{
    return QStringLiteral("tabname = ?1") + CollateText();
}

QString CatalogColumnCondition()
{
    return CatalogTableCondition() + QStringLiteral(" AND fieldname = ?2") + CollateText();
}

int BeginWorkLevel(TSqlConnection *connection)
{
    if (!connection || !connection->IsOpen())
        return 0;
    const int before = connection->Level();
    const int level = connection->BeginLevel();
    // The second try is made only if the first gave 0, all levels were in use before it and fewer
    // are now, so that room has come free. In other cases the first answer stands, 0 for failure.
    if (level || before < TSqlConnection::MaxLevels || connection->Level() >= TSqlConnection::MaxLevels)
        return level;
    return connection->BeginLevel();
}

TAtomicChange::TAtomicChange(TSqlConnection *connection)
    : FConnection(connection)
{
}

// A change left open by an early return is undone here; after Commit or Rollback this does
// nothing.
TAtomicChange::~TAtomicChange()
{
    Rollback();
}

bool TAtomicChange::Begin()
{
    if (FOpen || !FConnection || !FConnection->IsOpen())
        return false;
    FOpen = FConnection->Exec(QStringLiteral("SAVEPOINT ") + AtomicSavepoint);
    return FOpen;
}

bool TAtomicChange::Commit()
{
    if (!FOpen)
        return false;
    // Releasing an outermost savepoint commits the transaction and can fail, for example on a busy
    // database; the changes are then rolled back and the caller gets false.
    if (!FConnection->Exec(QStringLiteral("RELEASE ") + AtomicSavepoint)) {
        Rollback();
        return false;
    }
    FOpen = false;
    return true;
}

// ROLLBACK TO undoes the changes but leaves the savepoint itself in place, so RELEASE has to
// follow to remove it.
void TAtomicChange::Rollback()
{
    if (!FOpen)
        return;
    FOpen = false;
    if (!FConnection || !FConnection->IsOpen())
        return;
    // When SQLite has already ended the transaction on its own there is nothing left.
    if (FConnection->Exec(QStringLiteral("ROLLBACK TO ") + AtomicSavepoint))
        FConnection->Exec(QStringLiteral("RELEASE ") + AtomicSavepoint);
}

QList<TSqlField> TableFields(TSqlConnection *connection, const QString &table)
{
    QList<TSqlField> fields;
    if (!connection || !connection->IsOpen())
        return fields;
    for (const TSqlColumnInfo &info : connection->TableColumns(table)) {
        TSqlField field;
        field.FieldName = info.Name;
        field.DisplayLabel = info.Name;
        field.Kind = FieldKindOfDeclaredType(info.DeclaredType, &field.Size);
        fields.append(field);
    }
    return fields;
}

TSqlField TableField(TSqlConnection *connection, const QString &table, const QString &column)
{
    for (const TSqlField &field : TableFields(connection, table)) {
        if (field.FieldName.compare(column, Qt::CaseInsensitive) == 0)
            return field;
    }
    return {};
}

// There are three outcomes: no value when it cannot be stored in the field, an invalid QVariant
// inside for an empty value, else the converted value. Callers must tell the first two apart.
std::optional<QVariant> StorageValue(const TSqlField &field, const QVariant &value)
{
    bool ok = false;
    QVariant stored = FieldValueFromVariant(field, value, GoodsFieldText(), &ok);
    if (!ok)
        return std::nullopt;
    if (!stored.isValid())
        return stored;
    // Text is measured in characters and VarBytes in bytes; with Size 10, ten fit and eleven are
    // refused. A Size of 0 sets no limit.
    if (field.Size > 0 && IsTextKind(field.Kind) && stored.toString().size() > field.Size)
        return std::nullopt;
    if (field.Size > 0 && field.Kind == TFieldKind::VarBytes && stored.toByteArray().size() > field.Size)
        return std::nullopt;
    if (field.Kind == TFieldKind::Currency) {
        const std::optional<TCurrency> money = TCurrency::FromDouble(stored.toDouble());
        if (!money)
            return std::nullopt;
        stored = money->ToDouble();
    }
    return stored;
}

QVariant LastCatalogValue(TSqlConnection *connection, const QString &table, const QString &column,
                          const QString &catalogColumn)
{
    if (!connection || !connection->IsOpen())
        return {};
    // catalogColumn becomes part of the SQL text as it stands, so it has to be a column name fixed
    // in code; with several rows for one column the one with the highest rowid wins.
    return connection->QueryValue(QStringLiteral("SELECT ") + catalogColumn +
                                      QStringLiteral(" FROM MyPropField WHERE ") + CatalogColumnCondition() +
                                      QStringLiteral(" ORDER BY rowid DESC LIMIT 1"),
                                  { table, column });
}

QString CatalogCaption(TSqlConnection *connection, const QString &table, const QString &column)
{
    const QString caption = LastCatalogValue(connection, table, column, QStringLiteral("caption")).toString();
    return caption.isEmpty() ? column : caption;
}

TSqlRows RowsOfDataSet(const TSqlDataSet &dataSet, bool withFilter)
{
    TSqlRows rows;
    rows.Table = dataSet.UpdateTable();
    rows.Sql = dataSet.Sql();
    rows.Values = dataSet.SqlValues();
    // Without this the filter stays unset, and RowKeys then reads every row of the SQL.
    if (withFilter && dataSet.Filtered())
        rows.Filter = dataSet.Filter();
    return rows;
}

QString FilterCondition(const TSqlFilter &filter, const QList<TSqlField> &fields, QVariantList &values)
{
    QStringList conditions;
    for (const TSqlFilterCondition &condition : filter.Conditions) {
        const TSqlField *field = nullptr;
        for (const TSqlField &candidate : fields) {
            if (candidate.FieldName.compare(condition.FieldName, Qt::CaseInsensitive) == 0)
                field = &candidate;
        }
        // A condition that cannot be tested is false: joined by "and" it lets no row through,
        // joined by "or" it changes nothing.
        if (!field || !condition.Value.isValid()) {
            conditions.append(QStringLiteral("(0)"));
            continue;
        }
        const QString column = TSqlConnection::QuoteIdentifier(field->FieldName);
        const QString op = SqlOperator(condition.Operator);
        values.append(condition.Value);
        // The number is the place in values, so entries already there are respected: with two of
        // them the first condition uses ?3.
        const QString parameter = u'?' + QString::number(values.size());
        // A text column, or a string value against another kind of column, compares under the text
        // collation. Dates go through julianday so that two spellings of one moment are equal, and
        // for booleans a number other than 0 is true.
        if (IsTextKind(field->Kind) || condition.Value.typeId() == QMetaType::QString)
            conditions.append(u'(' + column + CollateText() + op + parameter + u')');
        else if (field->Kind == TFieldKind::DateTime)
            conditions.append(QStringLiteral("(julianday(%1)%2julianday(%3))").arg(column, op, parameter));
        else if (field->Kind == TFieldKind::Boolean)
            conditions.append(QStringLiteral("((%1<>0)%2(%3<>0))").arg(column, op, parameter));
        else
            conditions.append(u'(' + column + op + parameter + u')');
    }
    if (conditions.isEmpty())
        return QStringLiteral("1");
    return u'(' + conditions.join(filter.JoinOr ? QStringLiteral(" or ") : QStringLiteral(" and ")) + u')';
}

std::optional<QList<qint64>> RowKeys(TSqlConnection *connection, const TSqlRows &rows)
{
    if (!connection || !connection->IsOpen())
        return std::nullopt;
    const QList<TSqlField> tableFields = TableFields(connection, rows.Table);
    // Only the key and the filter's columns are read; the filter then passes exactly
    // the rows the data set shows.
    QList<TSqlField> defs;
    auto take = [&](const QString &name) {
        for (const TSqlField &def : defs) {
            if (def.FieldName.compare(name, Qt::CaseInsensitive) == 0)
                return;
        }
        for (const TSqlField &field : tableFields) {
            if (field.FieldName.compare(name, Qt::CaseInsensitive) == 0) {
                defs.append(field);
                return;
            }
        }
    };
    // i1 goes first so that it is column 0 in both reads below; without it there are no keys to
    // return.
    take(QStringLiteral("i1"));
    if (defs.isEmpty())
        return std::nullopt;
    if (!rows.Filter) {
        // SQLite flattens the outer select into the rows' own, their order included.
        TSqlStatement select =
            connection->Prepare(QStringLiteral("SELECT ") + TSqlConnection::QuoteIdentifier(defs.first().FieldName) +
                                QStringLiteral(" FROM (") + rows.Sql + u')');
        if (!select.IsValid())
            return std::nullopt;
        select.BindAll(rows.Values);
        QList<qint64> keys;
        TSqlStep step;
        // The loop also ends on an error; only Done proves the list complete, and a partial one is
        // dropped.
        while ((step = select.Step()) == TSqlStep::Row)
            keys.append(select.Int(0));
        return step == TSqlStep::Done ? std::optional<QList<qint64>>(keys) : std::nullopt;
    }
    for (const TSqlFilterCondition &condition : rows.Filter->Conditions)
        take(condition.FieldName);
    QStringList names;
    for (const TSqlField &def : defs)
        names.append(TSqlConnection::QuoteIdentifier(def.FieldName));
    TSqlDataSet reader;
    reader.SetConnection(connection);
    reader.SetSql(QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM (") + rows.Sql + u')',
                  rows.Values);
    reader.SetFieldDefs(defs);
    reader.SetFilter(*rows.Filter);
    reader.SetFiltered(true);
    if (!reader.Open())
        return std::nullopt;
    QList<qint64> keys;
    keys.reserve(reader.RecordCount());
    for (int recNo = 1; recNo <= reader.RecordCount(); ++recNo)
        keys.append(reader.RowValue(recNo, 0).toLongLong());
    return keys;
}
