/*
 * Runs a query, keeps its whole result in memory and writes edits back to one table a row at a
 * time. Open reads the rows into FRows, which owns them; RebuildView fills FView with pointers to
 * those that pass the filter, and FCurrent is an index into FView. Edit and Insert work on
 * FBuffer, with FChanged marking the touched fields, and neither FRows nor FView changes until
 * Post has written the row. Moving the cursor, starting an insert or changing the filter first
 * goes through LeaveEditing, which posts or drops the pending row. The SQL, update table, key and
 * field definitions have to be set before Open, which resolves them.
 */
#include "platform/SqlDataSet.h"

#include "platform/SqlConnection.h"
#include "platform/TextCollation.h"

#include <QDateTime>
#include <QLocale>

#include <sqlite3.h>

#include <cmath>

// --- values ---

bool FilterOperatorOfText(QStringView text, TFilterOperator *op)
{
    // The trimmed text has to match an entry whole, so "<=" is not taken for "<". For text such as
    // "==" the result is false and *op keeps its old value.
    static const struct
    {
        const char16_t *Text;
        TFilterOperator Op;
    } operators[] = {
        { u"=", TFilterOperator::Equal },        { u"<>", TFilterOperator::NotEqual },
        { u"<", TFilterOperator::Less },         { u">", TFilterOperator::Greater },
        { u"<=", TFilterOperator::LessOrEqual }, { u">=", TFilterOperator::GreaterOrEqual },
    };
    const QStringView trimmed = text.trimmed();
    for (const auto &entry : operators) {
        if (trimmed == QStringView(entry.Text)) {
            *op = entry.Op;
            return true;
        }
    }
    return false;
}

namespace {

// Prints six decimals and cuts what is not needed: 12.5 goes from "12.500000" to "12.5", and 3
// from "3.000000" through "3." to "3".
QString NumberText(double value)
{
    QString text = QString::number(value, 'f', 6);
    // The decimal point stops the loop, so the zeros of a whole number survive: "100.000000"
    // becomes "100." and then "100".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative such as -0.0000001 prints as "-0.000000" and would otherwise be shown as
    // "-0".
    return text == u"-0" ? QStringLiteral("0") : text;
}

// Takes a comma or a point as the decimal sign, whatever the system's locale. A comma is not a
// thousands separator here: "1,234" reads as 1.234, and "1,234.5" fails because it ends up with
// two points.
double ParseNumber(const QString &text, bool *ok)
{
    return QLocale::c().toDouble(QString(text.trimmed()).replace(u',', u'.'), ok);
}

// How dates are stored: ISO-8601 text, with or without the time.
QDateTime ParseIsoDateTime(const QString &text)
{
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        // Second try, for a date without a time. The first moment of the day is used instead of
        // 00:00, which a clock change can skip in some time zones. When neither form fits, the
        // result is invalid and callers test for that.
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            moment = date.startOfDay();
    }
    return moment;
}

// Understands true and false in any letter case, and otherwise a number, where anything but 0 is
// true. A word such as "yes" sets *ok to false. Here ok must not be null, since it is read as well
// as written.
bool ParseBoolean(const QString &text, bool *ok)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0) {
        *ok = true;
        return true;
    }
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0) {
        *ok = true;
        return false;
    }
    const double number = ParseNumber(trimmed, ok);
    return *ok && number != 0;
}

// A stored value as the field's kind holds it in memory.
QVariant ReadColumn(const TSqlStatement &statement, int column, TFieldKind kind)
{
    // SQLite may hold a different type in each row of one column, so the type of this very value
    // is looked at first and the field's kind second.
    switch (statement.ColumnType(column)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_INTEGER: {
        const qint64 value = statement.Int(column);
        switch (kind) {
        case TFieldKind::Boolean:
            return QVariant(value != 0);
        case TFieldKind::Currency:
        case TFieldKind::Float:
            return QVariant(double(value));
        case TFieldKind::WideString:
        case TFieldKind::Memo:
            return QVariant(QString::number(value));
        default:
            return QVariant(qlonglong(value));
        }
    }
    case SQLITE_FLOAT: {
        const double value = statement.Double(column);
        switch (kind) {
        case TFieldKind::Boolean:
            return QVariant(value != 0);
        case TFieldKind::WideString:
        case TFieldKind::Memo:
            // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads as "0.3".
            return QVariant(QString::number(value, 'g', 15));
        default:
            return QVariant(value);
        }
    }
    case SQLITE_TEXT: {
        QString text = statement.Text(column);
        bool ok = false;
        switch (kind) {
        case TFieldKind::Integer: {
            const qlonglong value = text.toLongLong(&ok);
            // Text that does not parse stays a string, so a value such as "n/a" in a number column
            // is still shown and not lost. Code that handles values must therefore expect a
            // QString in a field of another kind.
            return ok ? QVariant(value) : QVariant(text);
        }
        case TFieldKind::Currency:
        case TFieldKind::Float: {
            const double value = QLocale::c().toDouble(text, &ok);
            return ok ? QVariant(value) : QVariant(text);
        }
        case TFieldKind::Boolean: {
            const bool value = ParseBoolean(text, &ok);
            return ok ? QVariant(value) : QVariant(text);
        }
        case TFieldKind::DateTime: {
            const QDateTime moment = ParseIsoDateTime(text);
            return moment.isValid() ? QVariant(moment) : QVariant(text);
        }
        case TFieldKind::VarBytes:
        case TFieldKind::Blob:
            return QVariant(text.toUtf8());
        default:
            return QVariant(text);
        }
    }
    default: {
        // What is left is a blob: a text field decodes it as UTF-8, the others keep the raw bytes.
        const QByteArray bytes = statement.Blob(column);
        if (IsTextKind(kind))
            return QVariant(QString::fromUtf8(bytes));
        return QVariant(bytes);
    }
    }
}

// Compares instead of subtracting, because a difference of 0.3 cut to an int would be 0 and count
// as equal.
int CompareNumbers(double a, double b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Negative, 0 or positive; false when the two cannot be compared.
bool CompareValues(TFieldKind kind, const QVariant &a, const QVariant &b, int *result)
{
    // A null compares with nothing, not even another null. A filter condition on a null value
    // therefore does not hold, whatever its operator, NotEqual included.
    if (!a.isValid() || !b.isValid())
        return false;
    // One string is enough to compare both as text: it covers values that ReadColumn could not
    // parse and left as they were stored.
    if (IsTextKind(kind) || a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        *result = CompareTextIgnoringCase(a.toString(), b.toString());
        return true;
    }
    switch (kind) {
    case TFieldKind::Integer:
        // Compared as integers because a double is exact only up to 2^53: 9007199254740993 and
        // 9007199254740992 would come out equal.
        if (a.typeId() == QMetaType::LongLong && b.typeId() == QMetaType::LongLong) {
            const qlonglong x = a.toLongLong(), y = b.toLongLong();
            *result = x < y ? -1 : (x > y ? 1 : 0);
            return true;
        }
        *result = CompareNumbers(a.toDouble(), b.toDouble());
        return true;
    case TFieldKind::Currency:
    case TFieldKind::Float:
        *result = CompareNumbers(a.toDouble(), b.toDouble());
        return true;
    case TFieldKind::Boolean:
        *result = int(a.toBool()) - int(b.toBool());
        return true;
    case TFieldKind::DateTime: {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        *result = x < y ? -1 : (x > y ? 1 : 0);
        return true;
    }
    default:
        *result = a == b ? 0 : CompareTextIgnoringCase(a.toString(), b.toString());
        return true;
    }
}

// Turns the sign that CompareValues gives into the operator's answer: for LessOrEqual, -1 and 0
// hold and 1 does not.
bool Holds(TFilterOperator op, int comparison)
{
    switch (op) {
    case TFilterOperator::Equal:
        return comparison == 0;
    case TFilterOperator::NotEqual:
        return comparison != 0;
    case TFilterOperator::Less:
        return comparison < 0;
    case TFilterOperator::Greater:
        return comparison > 0;
    case TFilterOperator::LessOrEqual:
        return comparison <= 0;
    case TFilterOperator::GreaterOrEqual:
        return comparison >= 0;
    }
    return false;
}

} // namespace

// Goes by the type the value holds, not by the field's kind, so a string left in a number or date
// field is shown as it is stored.
QString TFieldTextConverter::ToText(const TSqlField &, const QVariant &value) const
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return NumberText(value.toDouble());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // Milliseconds are written just when there are some, so 10:15:00 stays short while
        // 10:15:00.250 keeps its fraction through a round trip.
        return moment.toString(moment.time().msec() ? Qt::ISODateWithMs : Qt::ISODate);
    }
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    default:
        return value.toString();
    }
}

// Empty text is a null for every kind, with *ok true: clearing an input clears the field, and a
// text field gets null instead of an empty string. Blanks alone are not empty, so in a number
// field they fail. A failed conversion returns null with *ok false, which is how a caller tells
// the two nulls apart.
QVariant TFieldTextConverter::FromText(const TSqlField &field, const QString &text, bool *ok) const
{
    bool converted = true;
    QVariant result;
    if (!text.isEmpty()) {
        switch (field.Kind) {
        case TFieldKind::Integer: {
            // Whole-number text only: " 12 " passes, "12.0" does not, although
            // FieldValueFromVariant accepts the double 12.0.
            const qlonglong value = text.trimmed().toLongLong(&converted);
            if (converted)
                result = QVariant(value);
            break;
        }
        case TFieldKind::Currency:
        case TFieldKind::Float: {
            const double value = ParseNumber(text, &converted);
            if (converted)
                result = QVariant(value);
            break;
        }
        case TFieldKind::Boolean: {
            const bool value = ParseBoolean(text, &converted);
            if (converted)
                result = QVariant(value);
            break;
        }
        case TFieldKind::DateTime: {
            const QDateTime moment = ParseIsoDateTime(text.trimmed());
            converted = moment.isValid();
            if (converted)
                result = QVariant(moment);
            break;
        }
        case TFieldKind::VarBytes:
        case TFieldKind::Blob:
            result = QVariant(text.toUtf8());
            break;
        default:
            result = QVariant(text);
            break;
        }
    }
    if (ok)
        *ok = converted;
    return result;
}

// Brings a value from outside to the type that ReadColumn produces for the field, so that the two
// can be compared. SetValue and Locate both go through it. Strings take the converter's path and
// can fail there; of the other types, just a fractional double for an Integer field is refused.
QVariant FieldValueFromVariant(const TSqlField &field, const QVariant &value, const TFieldTextConverter &converter,
                               bool *ok)
{
    if (ok)
        *ok = true;
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr)
        return QVariant();
    if (value.typeId() == QMetaType::QString)
        return converter.FromText(field, value.toString(), ok);
    switch (field.Kind) {
    case TFieldKind::Integer:
        if (value.typeId() == QMetaType::Double) {
            const double number = value.toDouble();
            // 3.0 is taken as 3, but 3.5 is refused instead of being silently rounded.
            if (number != std::floor(number)) {
                if (ok)
                    *ok = false;
                return QVariant();
            }
        }
        return QVariant(value.toLongLong());
    case TFieldKind::Currency:
    case TFieldKind::Float:
        return QVariant(value.toDouble());
    case TFieldKind::Boolean:
        return QVariant(value.toBool());
    case TFieldKind::DateTime:
        if (value.typeId() == QMetaType::QDate)
            return QVariant(value.toDate().startOfDay());
        return QVariant(value.toDateTime());
    case TFieldKind::VarBytes:
    case TFieldKind::Blob:
        return QVariant(value.toByteArray());
    case TFieldKind::WideString:
    case TFieldKind::Memo:
        return QVariant(converter.ToText(field, value));
    case TFieldKind::Unknown:
        break;
    }
    return value;
}

// --- TSqlDataSet ---

TSqlDataSet::TSqlDataSet(QObject *parent)
    : QObject(parent)
    , FConverter(std::make_shared<TFieldTextConverter>())
{
}

// A null pointer brings back the default converter. FConverter must never be null, because
// AsString, RowText, SetValue and Locate use it without a test.
void TSqlDataSet::SetTextConverter(std::shared_ptr<const TFieldTextConverter> converter)
{
    FConverter = converter ? std::move(converter) : std::make_shared<TFieldTextConverter>();
}

// The hooks are cut before the members are destroyed, so that a signal from the connection cannot
// reach a half-destroyed object. An edit still pending is dropped, not posted.
TSqlDataSet::~TSqlDataSet()
{
    disconnect(FCloseHook);
    disconnect(FPendingEditsHook);
}

void TSqlDataSet::SetConnection(TSqlConnection *connection)
{
    if (FConnection == connection)
        return;
    // Rows of the old connection go first, along with any unposted edit. The old hooks are then
    // cut, or the former connection could still close this data set or make it post.
    Close();
    disconnect(FCloseHook);
    disconnect(FPendingEditsHook);
    FConnection = connection;
    if (connection) {
        // Closing drops the rows without posting, so pending edits survive only if the
        // connection's PostPendingEdits was called earlier.
        FCloseHook = connect(connection, &TSqlConnection::AboutToClose, this, &TSqlDataSet::Close);
        // A row left untouched is not written; a failed post keeps the row in editing.
        FPendingEditsHook = connect(connection, &TSqlConnection::PendingEditsWanted, this, [this] {
            if ((FState == TDataSetState::Edit || FState == TDataSetState::Insert) && Modified())
                Post();
        });
    }
}

// Takes effect at the next Open; rows already read stay as they are.
void TSqlDataSet::SetSql(const QString &sql, const QVariantList &values)
{
    FSql = sql;
    FSqlValues = values;
}

// Call it before Open, which works out FKeyField and FPostColumns from these names. Post and
// Delete read FUpdateTable directly, so changing it on an open data set would pair the new table
// with the old columns.
void TSqlDataSet::SetUpdateTable(const QString &table, const QString &keyField)
{
    FUpdateTable = table;
    FKeyName = keyField;
}

void TSqlDataSet::SetFieldDefs(const QList<TSqlField> &fields)
{
    FFieldDefs = fields;
    // A flag of its own tells an empty list of definitions from none: with the flag set and no
    // definitions, Open makes a data set without fields.
    FHasFieldDefs = true;
}

void TSqlDataSet::ClearFieldDefs()
{
    FFieldDefs.clear();
    FHasFieldDefs = false;
}

// Returns false so that callers can return its result directly. It also zeroes the error code, so
// a caller that has an SQLite code must store it after this call, as RunWrite does.
bool TSqlDataSet::Fail(const QString &error)
{
    FLastError = error;
    FLastErrorCode = 0;
    return false;
}

// The new state is in place before the signal, so callers prepare whatever handlers may read, such
// as FBuffer, before they come here.
void TSqlDataSet::SetState(TDataSetState state)
{
    if (FState == state)
        return;
    FState = state;
    emit StateChanged();
}

// Closes first, which drops an unposted edit, then gathers fields and rows in local variables. A
// failure at any later step thus leaves the data set closed instead of half filled.
bool TSqlDataSet::Open()
{
    if (IsOpen())
        Close();
    FLastError.clear();
    // Runs before the connection is tested and FSql is read, so the hook can still set the query
    // and its values.
    if (BeforeOpen)
        BeforeOpen(*this);
    if (!FConnection || !FConnection->IsOpen())
        return Fail(QStringLiteral("the database is not open"));

    TSqlStatement statement = FConnection->Prepare(FSql);
    if (!statement.IsValid())
        return Fail(FConnection->LastError());
    statement.BindAll(FSqlValues);

    QVector<TSqlField> fields;
    QVector<int> columns;
    const int columnCount = statement.ColumnCount();
    // When two result columns share a name, as a join can give, the first one is taken.
    auto columnOf = [&](const QString &name) {
        for (int column = 0; column < columnCount; ++column) {
            if (statement.ColumnName(column).compare(name, Qt::CaseInsensitive) == 0)
                return column;
        }
        return -1;
    };
    if (FHasFieldDefs) {
        // The definitions decide the order of the fields, and columns maps each field to its
        // result column. For a query of id, name, price with definitions price and id, columns is
        // {2, 0} and name is left out.
        for (const TSqlField &def : FFieldDefs) {
            const int column = columnOf(def.FieldName);
            if (column < 0)
                return Fail(QStringLiteral("the query has no column %1").arg(def.FieldName));
            fields.append(def);
            columns.append(column);
        }
    } else {
        for (int column = 0; column < columnCount; ++column) {
            TSqlField field;
            field.FieldName = statement.ColumnName(column);
            field.DisplayLabel = field.FieldName;
            field.Kind = FieldKindOfDeclaredType(statement.ColumnDeclaredType(column), &field.Size);
            if (field.Kind == TFieldKind::VarBytes)
                field.Size = 0;
            fields.append(field);
            columns.append(column);
        }
    }

    // For each field, the table's own spelling of its column, or an empty string when the table
    // has none by that name. Such a field, for instance a joined column under an alias, can be
    // shown and set but is not written.
    QVector<QString> postColumns(fields.size());
    if (!FUpdateTable.isEmpty()) {
        const QList<TSqlColumnInfo> tableColumns = FConnection->TableColumns(FUpdateTable);
        for (int i = 0; i < fields.size(); ++i) {
            for (const TSqlColumnInfo &info : tableColumns) {
                if (info.Name.compare(fields.at(i).FieldName, Qt::CaseInsensitive) == 0) {
                    postColumns[i] = info.Name;
                    break;
                }
            }
        }
    }

    std::vector<std::unique_ptr<TRow>> rows;
    TSqlStep step;
    while ((step = statement.Step()) == TSqlStep::Row) {
        auto row = std::make_unique<TRow>();
        // The counter is not restarted by Open or Close, so a bookmark from before a reopen
        // matches no row instead of a wrong one.
        row->Id = FNextId++;
        row->Values.resize(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row->Values[i] = ReadColumn(statement, columns.at(i), fields.at(i).Kind);
        rows.push_back(std::move(row));
    }
    // The loop ends on Done and on Error alike. After an error the rows read so far are thrown
    // away, so a partial result is not mistaken for a whole one.
    if (step == TSqlStep::Error)
        return Fail(FConnection->LastError());

    ++FGeneration;
    FFields = fields;
    FPostColumns = postColumns;
    FRows = std::move(rows);
    // -1 when no key was named or the query lacks it. The data set can then be read, but Post and
    // Delete refuse to write.
    FKeyField = FKeyName.isEmpty() ? -1 : FieldIndex(FKeyName);
    RebuildView();
    FCurrent = FView.empty() ? -1 : 0;
    FBof = true;
    FEof = FView.empty();
    // Rows, view and cursor are complete by now, because handlers of this signal and AfterOpen may
    // read them at once.
    SetState(TDataSetState::Browse);
    if (AfterOpen)
        AfterOpen(*this);
    emit RowsReset();
    emit CurrentChanged(RecNo());
    return true;
}

void TSqlDataSet::Close()
{
    if (!IsOpen())
        return;
    // Tells a RunWrite still in progress further up the call stack that the rows it was working on
    // are gone.
    ++FGeneration;
    FBuffer.clear();
    FChanged.clear();
    // FView holds plain pointers to rows that FRows owns, so it is emptied before they are freed.
    FView.clear();
    FRows.clear();
    FFields.clear();
    FPostColumns.clear();
    FKeyField = -1;
    FCurrent = -1;
    FBof = FEof = true;
    SetState(TDataSetState::Inactive);
    emit RowsReset();
}

// The first match wins, letter case ignored. The -1 for an unknown name can go straight to Value,
// AsString or SetValue, which check the range themselves.
int TSqlDataSet::FieldIndex(const QString &name) const
{
    for (int i = 0; i < FFields.size(); ++i) {
        if (FFields.at(i).FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The pointer leads into FFields and is good only until the next Open or Close.
TSqlField *TSqlDataSet::FindField(const QString &name)
{
    const int index = FieldIndex(name);
    return index < 0 ? nullptr : &FFields[index];
}

QVariant TSqlDataSet::Value(int field) const
{
    if (field < 0 || field >= FFields.size())
        return {};
    // Has to come before the look at FCurrent: during an insert FCurrent still points at the row
    // that was current before, or is -1 in an empty view.
    if (FState == TDataSetState::Edit || FState == TDataSetState::Insert)
        return FBuffer.value(field);
    if (FCurrent < 0)
        return {};
    return FView[FCurrent]->Values.at(field);
}

QString TSqlDataSet::AsString(int field) const
{
    if (field < 0 || field >= FFields.size())
        return {};
    return FConverter->ToText(FFields.at(field), Value(field));
}

QVariant TSqlDataSet::FieldValue(const QString &name) const
{
    return Value(FieldIndex(name));
}

QString TSqlDataSet::FieldText(const QString &name) const
{
    return AsString(FieldIndex(name));
}

// Works only after Edit, Insert or Append. The value is converted before anything is stored, so a
// refused one leaves the buffer and the changed marks as they were.
bool TSqlDataSet::SetValue(int field, const QVariant &value)
{
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert)
        return Fail(QStringLiteral("the data set is not being edited"));
    if (field < 0 || field >= FFields.size())
        return Fail(QStringLiteral("no such field"));
    bool ok = false;
    const QVariant converted = FieldValueFromVariant(FFields.at(field), value, *FConverter, &ok);
    if (!ok)
        return Fail(
            QStringLiteral("\"%1\" is not a valid value for %2").arg(value.toString(), FFields.at(field).FieldName));
    FBuffer[field] = converted;
    // Marked even when the new value equals the old one, so Modified means that a field was set,
    // not that it differs.
    FChanged[field] = true;
    return true;
}

bool TSqlDataSet::SetFieldValue(const QString &name, const QVariant &value)
{
    return SetValue(FieldIndex(name), value);
}

QVariant TSqlDataSet::RowValue(int recNo, int field) const
{
    const int index = recNo - 1;
    if (index < 0 || index >= int(FView.size()) || field < 0 || field >= FFields.size())
        return {};
    // An edited row shows its unposted values. An insert does not count here: its row is not in
    // FView yet, and FCurrent still stands for a stored row.
    if (index == FCurrent && FState == TDataSetState::Edit)
        return FBuffer.value(field);
    return FView[index]->Values.at(field);
}

QString TSqlDataSet::RowText(int recNo, int field) const
{
    if (field < 0 || field >= FFields.size())
        return {};
    return FConverter->ToText(FFields.at(field), RowValue(recNo, field));
}

// Settles the pending row before the cursor or the view changes. An untouched new row is dropped
// and anything else is posted. On false the post failed and the row is still being edited, so the
// caller must not move on.
bool TSqlDataSet::LeaveEditing()
{
    if (FState == TDataSetState::Insert && !Modified()) {
        Cancel();
        return true;
    }
    if (FState == TDataSetState::Edit || FState == TDataSetState::Insert)
        return Post();
    return true;
}

bool TSqlDataSet::MoveTo(int index, bool bof, bool eof)
{
    if (!IsOpen())
        return false;
    // The post may put a new row into FView and move FCurrent, so emptiness and range are judged
    // only afterwards.
    if (!LeaveEditing())
        return false;
    if (FView.empty()) {
        FBof = FEof = true;
        return false;
    }
    index = std::clamp(index, 0, int(FView.size()) - 1);
    // The scroll hooks and the signal are for a real change of row. First on the first row just
    // sets FBof.
    const bool moves = index != FCurrent;
    if (moves && BeforeScroll)
        BeforeScroll(*this);
    FCurrent = index;
    FBof = bof;
    FEof = eof;
    if (moves) {
        if (AfterScroll)
            AfterScroll(*this);
        emit CurrentChanged(RecNo());
    }
    return true;
}

bool TSqlDataSet::SetRecNo(int recNo)
{
    if (recNo < 1 || recNo > RecordCount())
        return false;
    return MoveTo(recNo - 1, false, false);
}

bool TSqlDataSet::First()
{
    return MoveTo(0, true, FView.empty());
}

bool TSqlDataSet::Last()
{
    return MoveTo(int(FView.size()) - 1, FView.empty(), true);
}

// On the last row the cursor stays put and FEof is set: with three rows and FCurrent at 2, Next
// returns false and FCurrent remains 2. A loop that runs until FEof therefore still handles the
// last row. The pending row is posted here too, as for a real move.
bool TSqlDataSet::Next()
{
    if (FView.empty() || FCurrent >= int(FView.size()) - 1) {
        if (!LeaveEditing())
            return false;
        FEof = true;
        return false;
    }
    return MoveTo(FCurrent + 1, false, false);
}

bool TSqlDataSet::Prior()
{
    if (FView.empty() || FCurrent <= 0) {
        if (!LeaveEditing())
            return false;
        FBof = true;
        return false;
    }
    return MoveTo(FCurrent - 1, false, false);
}

// 0 stands for no row, and also for a row being inserted, which gets its Id only when posted. The
// Id stays with the row when the filter changes, unlike a record number.
qint64 TSqlDataSet::Bookmark() const
{
    if (FCurrent < 0 || FState == TDataSetState::Insert)
        return 0;
    return FView[FCurrent]->Id;
}

// Searches the view, so a row hidden by the filter is not found.
bool TSqlDataSet::GotoBookmark(qint64 bookmark)
{
    for (size_t i = 0; i < FView.size(); ++i) {
        if (FView[i]->Id == bookmark)
            return MoveTo(int(i), false, false);
    }
    return false;
}

// Finds the first visible row whose stored value matches, ignoring an unposted edit, and then
// moves there, which posts that edit. The value is converted first, so with the default converter
// the text "2,50" finds 2.5 in a Currency field. A null cannot be located.
bool TSqlDataSet::Locate(const QString &fieldName, const QVariant &value)
{
    const int field = FieldIndex(fieldName);
    if (field < 0)
        return false;
    const TFieldKind kind = FFields.at(field).Kind;
    bool ok = false;
    const QVariant wanted = FieldValueFromVariant(FFields.at(field), value, *FConverter, &ok);
    if (!ok || !wanted.isValid())
        return false;
    for (size_t i = 0; i < FView.size(); ++i) {
        int comparison = 0;
        const QVariant &held = FView[i]->Values.at(field);
        // Text is located exactly, numbers by value whatever their type.
        if (held == wanted || (!IsTextKind(kind) && CompareValues(kind, held, wanted, &comparison) && comparison == 0))
            return MoveTo(int(i), false, false);
    }
    return false;
}

bool TSqlDataSet::Edit()
{
    if (FState == TDataSetState::Edit || FState == TDataSetState::Insert)
        return true;
    if (!IsOpen())
        return Fail(QStringLiteral("the data set is closed"));
    if (FReadOnly)
        return Fail(QStringLiteral("the data set is read-only"));
    // With no row to edit, an insert is started instead, so the state may be Insert after a
    // successful Edit.
    if (FView.empty())
        return Insert();
    // Works on a copy: the row itself stays as stored, so Cancel has nothing to restore.
    FBuffer = FView[FCurrent]->Values;
    FChanged = QVector<bool>(FFields.size(), false);
    SetState(TDataSetState::Edit);
    return true;
}

bool TSqlDataSet::Insert()
{
    return StartInsert(false);
}

bool TSqlDataSet::Append()
{
    return StartInsert(true);
}

bool TSqlDataSet::StartInsert(bool atEnd)
{
    if (!IsOpen())
        return Fail(QStringLiteral("the data set is closed"));
    if (FReadOnly)
        return Fail(QStringLiteral("the data set is read-only"));
    if (!LeaveEditing())
        return false;
    // Known before the state changes, so that a view shows the new row in its place.
    FInsertAt = atEnd ? int(FView.size()) : std::max(FCurrent, 0);
    // Fields start as null and unmarked. Those left unset are not named in the INSERT, which lets
    // the table's defaults apply.
    FBuffer = QVector<QVariant>(FFields.size());
    FChanged = QVector<bool>(FFields.size(), false);
    SetState(TDataSetState::Insert);
    return true;
}

void TSqlDataSet::Cancel()
{
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert)
        return;
    FBuffer.clear();
    FChanged.clear();
    SetState(TDataSetState::Browse);
}

// Undoes one field: back to the stored value in an edit, to null in an insert. With its mark gone
// it is not written, and once no mark is left LeaveEditing treats an insert as untouched.
void TSqlDataSet::RevertValue(int field)
{
    if ((FState != TDataSetState::Edit && FState != TDataSetState::Insert) || field < 0 || field >= FBuffer.size())
        return;
    FBuffer[field] = FState == TDataSetState::Edit ? FView[FCurrent]->Values.at(field) : QVariant();
    FChanged[field] = false;
}

int TSqlDataSet::InsertIndex() const
{
    return std::clamp(FInsertAt, 0, int(FView.size()));
}

bool TSqlDataSet::Modified() const
{
    return FChanged.contains(true);
}

// Currency is kept to four decimals: 2.34567 becomes 23456.7, rounds to 23457 and is stored as
// 2.3457. The row in memory gets the same rounded value as the table, so the two agree.
QVariant TSqlDataSet::StorageValue(int field, const QVariant &value) const
{
    if (FFields.at(field).Kind == TFieldKind::Currency && value.isValid())
        return QVariant(std::round(value.toDouble() * 10000.0) / 10000.0);
    return value;
}

// Succeeds at once when nothing is being edited. When the checks or the write fail, state and
// buffer are kept, so the values can be corrected and posted again.
bool TSqlDataSet::Post()
{
    if (FState != TDataSetState::Edit && FState != TDataSetState::Insert)
        return true;
    const TDataSetState posting = FState;
    // The hook runs before the checks, so values it sets are checked and written too. If it
    // cancels or posts the row itself, the state has changed and this post stops.
    if (BeforePost)
        BeforePost(*this);
    if (FState != posting)
        return Fail(QStringLiteral("the post was abandoned"));
    for (int i = 0; i < FFields.size(); ++i) {
        const TSqlField &field = FFields.at(i);
        // Only changed fields are measured, so an overlong value already in the table does not
        // block an edit elsewhere in the row. A Size of 0 sets no limit. QString counts UTF-16
        // units, so an emoji usually takes two.
        if (FChanged.at(i) && IsTextKind(field.Kind) && field.Size > 0 && FBuffer.at(i).toString().size() > field.Size)
            return Fail(
                QStringLiteral("the value of %1 is longer than %2 characters").arg(field.FieldName).arg(field.Size));
    }
    if (FUpdateTable.isEmpty() || FKeyField < 0 || !FConnection || !FConnection->IsOpen())
        return Fail(QStringLiteral("the data set cannot be changed"));
    return posting == TDataSetState::Edit ? PostEdited() : PostInserted();
}

// The names and the values are parallel lists, which lets the callers number the placeholders by
// position. A changed field without a column in the table is skipped; after the post it lives on
// in the memory row alone.
QVariantList TSqlDataSet::ChangedColumns(QStringList *columns) const
{
    QVariantList values;
    for (int i = 0; i < FFields.size(); ++i) {
        if (!FChanged.at(i) || FPostColumns.at(i).isEmpty())
            continue;
        values.append(StorageValue(i, FBuffer.at(i)));
        columns->append(TSqlConnection::QuoteIdentifier(FPostColumns.at(i)));
    }
    return values;
}

bool TSqlDataSet::RunWrite(const QString &sql, const QVariantList &values)
{
    TSqlStatement *statement = FConnection->Cached(sql);
    if (!statement) {
        Fail(FConnection->LastError());
        FLastErrorCode = FConnection->LastErrorCode();
        return false;
    }
    statement->BindAll(values);
    // Taken before the statement runs, because handlers it sets off may close or reopen this data
    // set, and both advance FGeneration.
    const quint64 generation = FGeneration;
    const bool ok = statement->Exec();
    // A failure may have ended the transaction, and the owner may have read the rows
    // again meanwhile: then nothing of this write is valid any more.
    if (!ok || generation != FGeneration) {
        // FConnection is tested again because those same handlers may have taken it away.
        Fail(FConnection ? FConnection->LastError() : QString());
        if (!ok && FConnection)
            FLastErrorCode = FConnection->LastErrorCode();
        return false;
    }
    return true;
}

// The number must be the position of the key in the bound values, counted from 1. FKeyField must
// be valid, which Post and Delete check beforehand.
QString TSqlDataSet::KeyCondition(int placeholder) const
{
    return QStringLiteral(" WHERE ") + TSqlConnection::QuoteIdentifier(FPostColumns.at(FKeyField)) +
        QStringLiteral("=?") + QString::number(placeholder);
}

// With name and price changed, the statement has the form UPDATE table SET name=?1,price=?2 WHERE
// id=?3. When no changed field has a column, nothing is sent to the database and the row is just
// updated in memory.
bool TSqlDataSet::PostEdited()
{
    TRow *row = FView[FCurrent];
    QStringList columns;
    QVariantList values = ChangedColumns(&columns);
    if (!columns.isEmpty()) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            columns[i] += QStringLiteral("=?") + QString::number(i + 1);
        // The key as it was read, not as edited, so the row is still found when the key itself was
        // changed.
        values.append(row->Values.at(FKeyField));
        const QString sql = QStringLiteral("UPDATE ") + TSqlConnection::QuoteIdentifier(FUpdateTable) +
            QStringLiteral(" SET ") + columns.join(u',') + KeyCondition(int(values.size()));
        if (!RunWrite(sql, values))
            return false;
        // No row had that key, for instance because it was deleted elsewhere. The data set stays
        // in editing and the row in memory is left alone.
        if (FConnection->Changes() == 0)
            return Fail(QStringLiteral("the row is no longer in the table"));
    }
    // Done only after the write has succeeded. It has to precede the change of state, since in
    // Browse the values are read from the row and no longer from the buffer.
    for (int i = 0; i < FFields.size(); ++i)
        row->Values[i] = FChanged.at(i) ? StorageValue(i, FBuffer.at(i)) : row->Values.at(i);
    FBuffer.clear();
    FChanged.clear();
    SetState(TDataSetState::Browse);
    if (AfterPost)
        AfterPost(*this);
    emit RowChanged(RecNo());
    return true;
}

bool TSqlDataSet::PostInserted()
{
    QStringList columns;
    const QVariantList values = ChangedColumns(&columns);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks.append(u'?' + QString::number(i + 1));
    const QString table = TSqlConnection::QuoteIdentifier(FUpdateTable);
    // SQL allows no empty column list, so a row without any value set needs the DEFAULT VALUES
    // form.
    const QString sql = columns.isEmpty() ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
                                          : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
            columns.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')';
    if (!RunWrite(sql, values))
        return false;

    // Read the row back for what the table filled in itself (the key, defaults).
    auto row = std::make_unique<TRow>();
    row->Id = FNextId++;
    row->Values.resize(FFields.size());
    // Starts from the entered values, so that fields without a table column keep them, and so do
    // all fields if the row cannot be read back.
    for (int i = 0; i < FFields.size(); ++i)
        row->Values[i] = FChanged.at(i) ? StorageValue(i, FBuffer.at(i)) : QVariant();
    QStringList readBack;
    QVector<int> readFields;
    for (int i = 0; i < FFields.size(); ++i) {
        if (!FPostColumns.at(i).isEmpty()) {
            readBack.append(TSqlConnection::QuoteIdentifier(FPostColumns.at(i)));
            readFields.append(i);
        }
    }
    // Looks the row up by rowid, which is what LastInsertId gives, so the key field may be of
    // another type. The columns come in the order of readFields, which leads each one back to its
    // field.
    TSqlStatement *reader = FConnection->Cached(QStringLiteral("SELECT ") + readBack.join(u',') +
                                                QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE rowid=?1"));
    if (reader) {
        reader->Bind(1, FConnection->LastInsertId());
        if (reader->Step() == TSqlStep::Row) {
            for (int j = 0; j < readFields.size(); ++j)
                row->Values[readFields.at(j)] = ReadColumn(*reader, j, FFields.at(readFields.at(j)).Kind);
        }
        // A cached statement is reset by its user; a SELECT left standing on a row would keep its
        // read open on the connection.
        reader->Reset();
    }

    // Taken before ownership moves into FRows, because FView needs the plain pointer afterwards.
    TRow *inserted = row.get();
    const int at = std::clamp(FInsertAt, 0, int(FView.size()));
    // Keep the row's place among all rows too, so that it stays there when the filter
    // is switched off.
    auto place = FRows.end();
    if (at < int(FView.size())) {
        TRow *before = FView[at];
        // The new row goes in front of the same neighbour in both lists. With rows A B C D, of
        // which the filter shows B and D, an insert at view index 1 gives A B C new D in FRows and
        // B new D in FView.
        place = std::find_if(FRows.begin(), FRows.end(), [before](const auto &r) { return r.get() == before; });
    }
    FRows.insert(place, std::move(row));
    // The filter is not applied to the new row: it stays visible until the view is next rebuilt.
    FView.insert(FView.begin() + at, inserted);
    FCurrent = at;
    FBof = FEof = false;
    FBuffer.clear();
    FChanged.clear();
    SetState(TDataSetState::Browse);
    if (AfterPost)
        AfterPost(*this);
    emit RowInserted(RecNo());
    emit CurrentChanged(RecNo());
    return true;
}

// Deleting a row still being inserted just drops it, while an edit is discarded before its row is
// deleted. A row already gone from the table is removed here all the same, since the number of
// deleted rows is not checked.
bool TSqlDataSet::Delete()
{
    if (!IsOpen())
        return Fail(QStringLiteral("the data set is closed"));
    if (FReadOnly)
        return Fail(QStringLiteral("the data set is read-only"));
    if (FState == TDataSetState::Insert) {
        Cancel();
        return true;
    }
    Cancel();
    if (FCurrent < 0)
        return Fail(QStringLiteral("there is no row to delete"));
    if (FUpdateTable.isEmpty() || FKeyField < 0 || !FConnection || !FConnection->IsOpen())
        return Fail(QStringLiteral("the data set cannot be changed"));
    TRow *row = FView[FCurrent];
    if (!RunWrite(QStringLiteral("DELETE FROM ") + TSqlConnection::QuoteIdentifier(FUpdateTable) + KeyCondition(1),
                  { row->Values.at(FKeyField) }))
        return false;
    // Kept for RowRemoved, because FCurrent may change below.
    const int removedRecNo = RecNo();
    // The pointer leaves the view before FRows destroys the row it leads to.
    FView.erase(FView.begin() + FCurrent);
    FRows.erase(std::find_if(FRows.begin(), FRows.end(), [row](const auto &r) { return r.get() == row; }));
    // The cursor keeps its index, so the following row becomes current. Deleting the last of three
    // rows moves it from 2 to 1, and deleting the only row leaves -1.
    if (FCurrent >= int(FView.size()))
        FCurrent = int(FView.size()) - 1;
    FBof = FCurrent <= 0;
    FEof = FView.empty();
    emit RowRemoved(removedRecNo);
    emit CurrentChanged(RecNo());
    return true;
}

bool TSqlDataSet::RowPasses(const TRow &row) const
{
    // Needed for JoinOr, where a loop over no conditions would end in false and hide every row.
    if (FFilter.Conditions.isEmpty())
        return true;
    for (const TSqlFilterCondition &condition : FFilter.Conditions) {
        const int field = FieldIndex(condition.FieldName);
        int comparison = 0;
        // An unknown field or a null value makes the condition fail. The test of field comes first
        // because at() must not be given -1.
        const bool holds = field >= 0 &&
            CompareValues(FFields.at(field).Kind, row.Values.at(field), condition.Value, &comparison) &&
            Holds(condition.Operator, comparison);
        if (holds && FFilter.JoinOr)
            return true;
        if (!holds && !FFilter.JoinOr)
            return false;
    }
    // Reached when no condition settled the matter early: with AND all of them held, with OR none
    // did.
    return !FFilter.JoinOr;
}

// Keeps the order of FRows and does not touch FCurrent, which may no longer fit; each caller sets
// it right afterwards.
void TSqlDataSet::RebuildView()
{
    FView.clear();
    FView.reserve(FRows.size());
    for (const auto &row : FRows) {
        if (!FFiltered || RowPasses(*row))
            FView.push_back(row.get());
    }
}

// While filtering is off the filter is merely stored; while it is on, SetFiltered applies it at
// once.
void TSqlDataSet::SetFilter(const TSqlFilter &filter)
{
    FFilter = filter;
    if (FFiltered)
        SetFiltered(true);
}

void TSqlDataSet::SetFiltered(bool filtered)
{
    // Stored even when the data set is closed, so that the next Open builds its view with it.
    FFiltered = filtered;
    if (!IsOpen())
        return;
    // The buffer belongs to a place in the old view, so an edit that cannot be posted is given up
    // instead of being carried over.
    if (!LeaveEditing())
        Cancel();
    // Read after editing has ended, since it is 0 during an insert, and before the rebuild, while
    // FCurrent still fits the view.
    const qint64 current = Bookmark();
    RebuildView();
    // The first row is the fallback when the former one is now filtered out; otherwise the loop
    // finds it again by its Id.
    FCurrent = FView.empty() ? -1 : 0;
    for (size_t i = 0; i < FView.size(); ++i) {
        if (FView[i]->Id == current) {
            FCurrent = int(i);
            break;
        }
    }
    FBof = FCurrent <= 0;
    FEof = FView.empty();
    emit RowsReset();
    emit CurrentChanged(RecNo());
}
