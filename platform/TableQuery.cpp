// SQL over database files through a private in-memory SQLite database.
#include "platform/TableQuery.h"

#include "platform/DbfTable.h"
#include "platform/JetTable.h"
#include "platform/ParadoxTable.h"
#include "platform/SqlConnection.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <sqlite3.h>

namespace {

// The start of SQLite's own message for a missing table. Run cuts it off to learn which table to
// read: "no such table: goods" leaves "goods". It must match the library's wording exactly, or
// tables would no longer be loaded on demand.
const QString NoSuchTable = QStringLiteral("no such table: ");
// A statement names at most this many tables that are not loaded yet.
constexpr int kMaxLoads = 64;

// What a statement of the dialog may do: read tables and call functions, nothing else.
int AuthorizeReading(void *, int action, const char *name, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        return name && sqlite3_stricmp(name, "load_extension") == 0 ? SQLITE_DENY : SQLITE_OK;
    default:
        return SQLITE_DENY;
    }
}

// LIKE with "%" and "_" that ignores letter case in every alphabet, as Jet did.
bool MatchLike(const QList<uint> &pattern, qsizetype p, const QList<uint> &text, qsizetype t, uint escape)
{
    // Keeps one point of return, the last "%" seen, instead of recursing. With pattern "a%c" and
    // text "abcc", "%" first takes nothing, then "b", then "bc", and the final "c" matches.
    // Earlier "%" need no second try: their shortest match leaves the most text for the rest.
    qsizetype starPattern = -1;
    qsizetype starText = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            uint c = pattern[p];
            if (c == '%') {
                starPattern = ++p;
                starText = t;
                continue;
            }
            bool literal = false;
            // An escape character counts only when another character follows it; at the pattern's
            // end it is compared as itself. Stepping p onto the escaped character and setting
            // literal keeps "_" from acting as a wildcard there.
            if (escape && c == escape && p + 1 < pattern.size()) {
                c = pattern[++p];
                literal = true;
            }
            if ((!literal && c == '_') || c == text[t]) {
                ++p;
                ++t;
                continue;
            }
            if (literal)
                --p;
        }
        // Without an earlier "%" nothing can be stretched, so the first mismatch is final.
        // Otherwise the last "%" takes one more character of the text and matching resumes right
        // behind it.
        if (starPattern < 0)
            return false;
        p = starPattern;
        t = ++starText;
    }
    // The text is used up, so what remains of the pattern must match nothing, and "%" alone can do
    // that: "a%" matches "a", "a_" does not.
    while (p < pattern.size() && pattern[p] == '%')
        ++p;
    return p == pattern.size();
}

QString Text16(sqlite3_value *value)
{
    // The text is fetched before its length, because the length asked for is that of the UTF-16
    // form this call produces. SQLite counts bytes, QString counts 16-bit units, hence the
    // division by 2.
    const void *text = sqlite3_value_text16(value);
    return text ? QString::fromUtf16(static_cast<const char16_t *>(text), sqlite3_value_bytes16(value) / 2) : QString();
}

// SQLite turns "X LIKE Y" into like(Y, X), so the pattern is the first argument and the text the
// second; ESCAPE adds a third. A NULL among them gives NULL, as in the built-in function, so a
// WHERE clause drops the row.
void LikeFunction(sqlite3_context *context, int count, sqlite3_value **values)
{
    for (int i = 0; i < count; ++i) {
        if (sqlite3_value_type(values[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    // Zero tells MatchLike that there is no escape character.
    uint escape = 0;
    if (count == 3) {
        // The escape character is folded like the pattern, or an upper-case escape letter would no
        // longer be found in it.
        const QList<uint> escapeText = Text16(values[2]).toCaseFolded().toUcs4();
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = escapeText.first();
    }
    // Folding both sides makes the comparison ignore case. UCS-4 gives one element for a code
    // point, so "_" matches one character even where UTF-16 needs two units for it.
    const QList<uint> pattern = Text16(values[0]).toCaseFolded().toUcs4();
    const QList<uint> text = Text16(values[1]).toCaseFolded().toUcs4();
    sqlite3_result_int(context, MatchLike(pattern, 0, text, 0, escape) ? 1 : 0);
}

QString DeclaredType(TSourceFieldKind kind)
{
    // The type written here is read back by KindOfDeclared from a result column, so the two lists
    // must stay in step. The date and time types get numeric affinity in SQLite, but ISO text such
    // as "2024-01-05" is no number and is stored unchanged.
    switch (kind) {
    case TSourceFieldKind::Text:
        return QStringLiteral("TEXT COLLATE ") + QLatin1String(SqlTextCollation);
    case TSourceFieldKind::Integer:
        return QStringLiteral("INTEGER");
    case TSourceFieldKind::Real:
        return QStringLiteral("REAL");
    case TSourceFieldKind::Date:
        return QStringLiteral("DATE");
    case TSourceFieldKind::DateTime:
        return QStringLiteral("DATETIME");
    case TSourceFieldKind::Time:
        return QStringLiteral("TIME");
    case TSourceFieldKind::Boolean:
        return QStringLiteral("BOOLEAN");
    case TSourceFieldKind::Empty:
        break;
    }
    return QStringLiteral("EMPTY");
}

TSourceFieldKind KindOfDeclared(const char *declared, int storage)
{
    // SQLite reports a declared type only for a result column taken straight from a table column.
    // For an expression such as COUNT(*) it is null, and the storage class of a value decides;
    // whatever is neither integer nor float counts as text.
    if (declared) {
        const QByteArray type = QByteArray(declared).toUpper();
        if (type == "TEXT")
            return TSourceFieldKind::Text;
        if (type == "INTEGER")
            return TSourceFieldKind::Integer;
        if (type == "REAL")
            return TSourceFieldKind::Real;
        if (type == "DATE")
            return TSourceFieldKind::Date;
        if (type == "DATETIME")
            return TSourceFieldKind::DateTime;
        if (type == "TIME")
            return TSourceFieldKind::Time;
        if (type == "BOOLEAN")
            return TSourceFieldKind::Boolean;
        if (type == "EMPTY")
            return TSourceFieldKind::Empty;
    }
    switch (storage) {
    case SQLITE_INTEGER:
        return TSourceFieldKind::Integer;
    case SQLITE_FLOAT:
        return TSourceFieldKind::Real;
    default:
        return TSourceFieldKind::Text;
    }
}

QString Quoted(const QString &identifier)
{
    // A quote inside the name is doubled, so a"b becomes "a""b" and a name from a file cannot end
    // the identifier early.
    return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// SQLite compares identifiers without regard to the case of A-Z only.
QString IdentifierKey(const QString &name)
{
    // Adding 32 turns "A" (65) into "a" (97) and leaves Cyrillic letters alone. Folding them too
    // would make LoadFrom number columns that SQLite keeps apart.
    QString key = name;
    for (QChar &c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + 32);
    return key;
}

// Unlike IdentifierKey this folds letters of other alphabets too, since it matches file names and
// not SQLite identifiers.
bool SameName(const QString &a, const QString &b)
{
    return a.toCaseFolded() == b.toCaseFolded();
}

QString ExtensionOf(TTableSourceKind kind)
{
    return kind == TTableSourceKind::ParadoxFolder ? QStringLiteral("db") : QStringLiteral("dbf");
}

// The tables' files of a folder, sorted by name.
QFileInfoList TableFiles(const QString &folder, const QString &extension)
{
    QFileInfoList files;
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
        if (file.suffix().compare(extension, Qt::CaseInsensitive) == 0)
            files.append(file);
    return files;
}

bool OnlyBlanksAndSemicolons(const char16_t *tail, const char16_t *end)
{
    // Stops at the end of the text or at a NUL. A tail such as " ; ;" passes, while a second
    // statement fails at its first letter. A null tail counts as blank.
    for (; tail && tail < end && *tail; ++tail)
        if (*tail != u';' && !QChar::isSpace(*tail))
            return false;
    return true;
}

// Owns a prepared statement, so the early returns of LoadFrom and Run release it too. Finalizing a
// null handle does nothing.
class TStatement
{
public:
    ~TStatement() { sqlite3_finalize(Handle); }
    sqlite3_stmt *Handle = nullptr;
};

} // namespace

TTableQuery::TTableQuery(TTableSourceKind kind, const QString &file, std::optional<TSourceCodePage> codePage)
    : FKind(kind)
    , FFile(file)
    , FCodePage(codePage)
{
}

TTableQuery::~TTableQuery()
{
    sqlite3_close_v2(FDb);
}

bool TTableQuery::Open()
{
    // Cleared first, so that a failure further down leaves Run refusing to work. A Jet database
    // stays open in FJet, while a folder's table is opened here just to test that it can be read;
    // SourceTable opens it again when a statement names it.
    FOpen = false;
    if (FKind == TTableSourceKind::JetFile) {
        FJet = std::make_unique<TJetDatabase>();
        if (!FJet->Open(FFile, FCodePage)) {
            FJet.reset();
            return false;
        }
    } else if (FKind == TTableSourceKind::DbaseFolder) {
        TDbfTable table;
        if (!table.Open(FFile, FCodePage))
            return false;
    } else {
        TParadoxTable table;
        if (!table.Open(FFile, FCodePage))
            return false;
    }
    FOpen = OpenDatabase();
    return FOpen;
}

bool TTableQuery::OpenDatabase()
{
    // The connection is opened without SQLite's own mutex, so one object must not be used by two
    // threads at once.
    if (sqlite3_open_v2(":memory:", &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK)
        return false;
    // Text stays UTF-16 end to end: the readers, the collation and the grid all hold it so.
    if (!Exec("PRAGMA encoding='UTF-16le'") || !Exec("PRAGMA journal_mode=OFF"))
        return false;
    // Receives the resulting state of the settings below, which the code does not need.
    int unused = 0;
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DEFENSIVE, 1, &unused);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, &unused);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &unused);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &unused);
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_ENABLE_VIEW, 0, &unused);
    // Jet writes strings in double quotes.
    sqlite3_db_config(FDb, SQLITE_DBCONFIG_DQS_DML, 1, &unused);
    // With a limit of zero no further database can be attached to this connection, whichever path
    // the statement takes.
    sqlite3_limit(FDb, SQLITE_LIMIT_ATTACHED, 0);
    // Done before a table is created: DeclaredType names a collation for text columns, and SQLite
    // refuses one it does not know.
    RegisterTextCollation(FDb);
    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    // Replaces the built-in function behind the LIKE operator. Both argument counts are needed,
    // because LIKE with ESCAPE calls the one with three.
    sqlite3_create_function_v2(FDb, "like", 2, flags, nullptr, LikeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(FDb, "like", 3, flags, nullptr, LikeFunction, nullptr, nullptr, nullptr);
    return true;
}

bool TTableQuery::Exec(const char *sql)
{
    // SQLite allocates this message, so it is copied into FLastError first and then released with
    // sqlite3_free, which accepts null.
    char *error = nullptr;
    const bool ok = sqlite3_exec(FDb, sql, nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok)
        FLastError = QString::fromUtf8(error ? error : sqlite3_errmsg(FDb));
    sqlite3_free(error);
    return ok;
}

QStringList TTableQuery::TableNames() const
{
    if (FKind == TTableSourceKind::JetFile)
        return FJet ? FJet->TableNames() : QStringList();
    QStringList names;
    // Only the last extension is dropped, so "price.old.dbf" is listed as "price.old".
    for (const QFileInfo &file : TableFiles(QFileInfo(FFile).absolutePath(), ExtensionOf(FKind)))
        names.append(file.completeBaseName());
    return names;
}

std::unique_ptr<TSourceTable> TTableQuery::SourceTable(const QString &name)
{
    if (FKind == TTableSourceKind::JetFile)
        return FJet ? FJet->OpenTable(name) : nullptr;
    for (const QFileInfo &file : TableFiles(QFileInfo(FFile).absolutePath(), ExtensionOf(FKind))) {
        // Either form of the name will do, "goods" or "goods.dbf". The first match in name order
        // decides: if that file cannot be opened, the answer is null and the search does not go
        // on.
        if (!SameName(file.fileName(), name) && !SameName(file.completeBaseName(), name))
            continue;
        if (FKind == TTableSourceKind::DbaseFolder) {
            auto table = std::make_unique<TDbfTable>();
            if (table->Open(file.filePath(), FCodePage))
                return table;
        } else {
            auto table = std::make_unique<TParadoxTable>();
            if (table->Open(file.filePath(), FCodePage))
                return table;
        }
        return nullptr;
    }
    return nullptr;
}

bool TTableQuery::LoadTable(const QString &name)
{
    if (FLoaded.contains(name))
        return false;
    // Noted before the reading starts, so a name is fetched from the source at most once. A second
    // request for it returns false, which ends the retry loop in Run.
    FLoaded.insert(name);
    const std::unique_ptr<TSourceTable> table = SourceTable(name);
    if (!table)
        return false;
    return LoadFrom(*table, name);
}

bool TTableQuery::LoadFrom(TSourceTable &table, const QString &name)
{
    const QList<TSourceField> &fields = table.Fields();
    // SQLite cannot create a table without columns.
    if (fields.isEmpty())
        return false;
    QStringList columns;
    QSet<QString> taken;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // A field without a name is called by its position from 1, so the third becomes F3. A
        // repeated name counts up from 2: "PRICE" and "price" become "PRICE" and "price_2", as the
        // key ignores the case of A-Z.
        QString column = fields[i].Name.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : fields[i].Name;
        // Names a file repeats (a dBASE name cut to ten letters) get a number.
        for (int n = 2; taken.contains(IdentifierKey(column)); ++n)
            column = (fields[i].Name.isEmpty() ? QStringLiteral("F%1").arg(i + 1) : fields[i].Name) +
                QStringLiteral("_%1").arg(n);
        taken.insert(IdentifierKey(column));
        columns.append(Quoted(column) + u' ' + DeclaredType(fields[i].Kind));
    }
    // The table gets the name as the statement spelled it, so that the next attempt to prepare the
    // statement finds it.
    const QString create = QStringLiteral("CREATE TABLE ") + Quoted(name) + u'(' + columns.join(u',') + u')';
    TStatement statement;
    if (sqlite3_prepare16_v2(FDb, create.utf16(), -1, &statement.Handle, nullptr) != SQLITE_OK ||
        sqlite3_step(statement.Handle) != SQLITE_DONE)
        return false;
    QStringList marks;
    for (qsizetype i = 0; i < fields.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString insert =
        QStringLiteral("INSERT INTO ") + Quoted(name) + QStringLiteral(" VALUES(") + marks.join(u',') + u')';
    TStatement rows;
    if (sqlite3_prepare16_v2(FDb, insert.utf16(), -1, &rows.Handle, nullptr) != SQLITE_OK)
        return false;
    // One transaction around the rows spares SQLite a commit for each insert.
    Exec("BEGIN");
    QVariantList values;
    QString text;
    bool ok = true;
    while (ok && table.NextRecord(values)) {
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const int bind = int(i) + 1;
            const QVariant &value = values[i];
            // NULL must be bound explicitly: resetting a statement keeps its bindings, and the
            // previous row's value would be stored again. Parameters are numbered from 1, fields
            // from 0.
            if (value.isNull()) {
                sqlite3_bind_null(rows.Handle, bind);
                continue;
            }
            // In this switch "continue" moves on to the next field, its value being bound already,
            // while "break" leads to the text binding below the switch.
            switch (value.typeId()) {
            case QMetaType::LongLong:
                sqlite3_bind_int64(rows.Handle, bind, value.toLongLong());
                continue;
            case QMetaType::Double:
                sqlite3_bind_double(rows.Handle, bind, value.toDouble());
                continue;
            case QMetaType::Bool:
                sqlite3_bind_int(rows.Handle, bind, value.toBool() ? 1 : 0);
                continue;
            case QMetaType::QDate:
                text = value.toDate().toString(Qt::ISODate);
                break;
            case QMetaType::QDateTime: {
                // Milliseconds are written only when there are some, so half past twelve sharp
                // ends in "12:30:00" and not in "12:30:00.000".
                const QDateTime moment = value.toDateTime();
                text = moment.toString(moment.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                            : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                break;
            }
            case QMetaType::QTime: {
                const QTime time = value.toTime();
                text = time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
                break;
            }
            default:
                text = value.toString();
                break;
            }
            // The length is in bytes, two for a UTF-16 unit. SQLITE_TRANSIENT makes SQLite take
            // its own copy, which is needed because text is overwritten by the next field.
            sqlite3_bind_text16(rows.Handle, bind, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
        }
        ok = sqlite3_step(rows.Handle) == SQLITE_DONE;
        // A statement that has been stepped must be reset before new values can be bound to it.
        sqlite3_reset(rows.Handle);
    }
    Exec(ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

bool TTableQuery::Run(const QString &sql, TQueryResult &result)
{
    result.Clear();
    FLastError.clear();
    if (!FOpen)
        return false;
    TStatement statement;
    const char16_t *tail = nullptr;
    const char16_t *text = reinterpret_cast<const char16_t *>(sql.utf16());
    const char16_t *end = text + sql.size();
    // Each round can bring in one table. For "SELECT * FROM a, b" the first attempt fails on a,
    // the second on b and the third succeeds. A failed preparation leaves a null handle, so
    // reusing it leaks nothing.
    for (int attempt = 0;; ++attempt) {
        // The authorizer is in force only while the caller's text is compiled. LoadTable creates
        // and fills tables on the same connection, which it would deny.
        sqlite3_set_authorizer(FDb, AuthorizeReading, nullptr);
        const int rc = sqlite3_prepare16_v3(FDb, text, int(sql.size() * 2), 0, &statement.Handle,
                                            reinterpret_cast<const void **>(&tail));
        sqlite3_set_authorizer(FDb, nullptr, nullptr);
        if (rc == SQLITE_OK)
            break;
        // Copied at once, because LoadTable runs further calls on this connection and they replace
        // its message.
        FLastError = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(FDb)));
        // A table not read yet is read from the source, and the statement prepared again.
        if (attempt >= kMaxLoads || !FLastError.startsWith(NoSuchTable) ||
            !LoadTable(FLastError.mid(NoSuchTable.size())))
            return false;
    }
    // Text with nothing but blanks or comments prepares without an error and yields no statement.
    if (!statement.Handle) {
        FLastError = QStringLiteral("no statement");
        return false;
    }
    // SQLite compiles just the first statement and points tail behind it, so the rest has to be
    // checked here.
    if (!OnlyBlanksAndSemicolons(tail, end) || !sqlite3_stmt_readonly(statement.Handle)) {
        FLastError = QStringLiteral("not authorized");
        return false;
    }
    const int count = sqlite3_column_count(statement.Handle);
    for (int column = 0; column < count; ++column) {
        const void *name = sqlite3_column_name16(statement.Handle, column);
        result.Columns.append(
            { name ? QString::fromUtf16(static_cast<const char16_t *>(name)) : QString(), TSourceFieldKind::Text });
    }
    // A column's kind is settled by its first value that is not NULL. If SUM(x) gives NULL in one
    // row and 2.5 in the next, the column becomes Real.
    QList<bool> kindKnown(count, false);
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement.Handle)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(count);
        for (int column = 0; column < count; ++column) {
            // Asked before the value is read, because reading it as text may convert it, and the
            // type is undefined after that.
            const int storage = sqlite3_column_type(statement.Handle, column);
            if (!kindKnown[column] && storage != SQLITE_NULL) {
                result.Columns[column].Kind =
                    KindOfDeclared(sqlite3_column_decltype(statement.Handle, column), storage);
                kindKnown[column] = true;
            }
            switch (storage) {
            case SQLITE_INTEGER:
                row.append(qlonglong(sqlite3_column_int64(statement.Handle, column)));
                break;
            case SQLITE_FLOAT:
                row.append(sqlite3_column_double(statement.Handle, column));
                break;
            case SQLITE_TEXT: {
                const void *value = sqlite3_column_text16(statement.Handle, column);
                row.append(QString::fromUtf16(static_cast<const char16_t *>(value),
                                              sqlite3_column_bytes16(statement.Handle, column) / 2));
                break;
            }
            // NULL arrives here, and so does a blob; both become a null value.
            default:
                row.append(QVariant());
                break;
            }
        }
        result.Rows.append(std::move(row));
    }
    // Columns without a single value, or a result without rows, still get their declared kind. The
    // 0 is no storage class, so an expression ends up as Text.
    for (int column = 0; column < count; ++column)
        if (!kindKnown[column])
            result.Columns[column].Kind = KindOfDeclared(sqlite3_column_decltype(statement.Handle, column), 0);
    // The loop also ends on an error halfway through. The rows read so far are dropped, so a
    // caller never takes a part for the whole.
    if (rc != SQLITE_DONE) {
        FLastError = QString::fromUtf16(static_cast<const char16_t *>(sqlite3_errmsg16(FDb)));
        result.Clear();
        return false;
    }
    return true;
}
