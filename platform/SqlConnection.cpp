#include "platform/SqlConnection.h"

#include "platform/TextCollation.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsBusyError(int code)
{
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

QString CollateText()
{
    return QStringLiteral(" COLLATE ") + QLatin1String(SqlTextCollation);
}

namespace {

int CompareCollated(void *, int length1, const void *text1, int length2, const void *text2)
{
    const QStringView a(static_cast<const char16_t *>(text1), length1 / 2);
    const QStringView b(static_cast<const char16_t *>(text2), length2 / 2);
    return CompareTextIgnoringCase(a, b);
}

} // namespace

void RegisterTextCollation(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, SqlTextCollation, SQLITE_UTF16_ALIGNED, nullptr, CompareCollated, nullptr);
}

namespace {

constexpr char kPartialSuffix[] = ".partial";
// Where a database file's header holds its write and read format versions (2 and 2 for
// the write-ahead log, 1 and 1 for the rollback journal).
constexpr off_t kHeaderFormatVersions = 18;

QString ErrnoText(const char *step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

bool SyncFolderOf(const QByteArray &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Copies source into the empty file copy with the backup API; SQLite's message on failure.
QString BackupInto(const QByteArray &source, const QByteArray &copy)
{
    sqlite3 *from = nullptr;
    sqlite3 *to = nullptr;
    // Read-write (never create), so that closing it tidies the write-ahead log away as usual.
    int rc = sqlite3_open_v2(source.constData(), &from, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(copy.constData(), &to, SQLITE_OPEN_READWRITE, nullptr);
    // The copy is thrown away when anything fails, so it needs no journal, and it is
    // flushed to disk once, whole, before it takes its name.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(to, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(from, TSqlConnection::BusyTimeoutMs);
        sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
        if (backup) {
            rc = sqlite3_backup_step(backup, -1);
            const int finish = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE)
                rc = finish;
        } else {
            rc = sqlite3_errcode(to);
        }
    }
    QString message;
    if (rc != SQLITE_OK) {
        message = QString::fromUtf8(sqlite3_errstr(rc));
        if (from && sqlite3_errcode(from) != SQLITE_OK)
            message = QString::fromUtf8(sqlite3_errmsg(from));
    }
    sqlite3_close_v2(to);
    sqlite3_close_v2(from);
    return message;
}

// SQLite's own check of the finished copy; its first complaint, or empty when sound.
QString CheckCopy(const QByteArray &copy)
{
    sqlite3 *db = nullptr;
    QString problem = QStringLiteral("the copy cannot be checked");
    if (sqlite3_open_v2(copy.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK) {
            if (sqlite3_step(check) == SQLITE_ROW) {
                const QString answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)));
                problem = answer == QLatin1String("ok") ? QString() : answer;
            } else {
                problem = QString::fromUtf8(sqlite3_errmsg(db));
            }
        }
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
    return problem;
}

// Gives the finished copy the target's name, never replacing a file already there.
bool RenameNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that kind of rename: a hard link refuses an existing name too.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

} // namespace

bool CopyDatabaseFile(const QString &sourceFile, const QString &targetFile, QString *error)
{
    auto failed = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    const QFileInfo target(targetFile);
    const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
    if (QFileInfo::exists(targetFile) || target.isSymLink())
        return failed(QStringLiteral("the file exists"));
    QByteArray partial = QFile::encodeName(target.absolutePath()) + "/." + QFile::encodeName(target.fileName()) +
        ".XXXXXX" + kPartialSuffix;
    const int fd = ::mkostemps(partial.data(), int(std::strlen(kPartialSuffix)), O_CLOEXEC);
    if (fd < 0)
        return failed(ErrnoText("create the copy"));
    // Held while the copy is made, so that a clean-up elsewhere leaves it alone.
    ::flock(fd, LOCK_EX);
    auto abandon = [&](const QString &message) {
        ::unlink(partial.constData());
        ::close(fd);
        return failed(message);
    };
    if (::fchmod(fd, 0600) != 0)
        return abandon(ErrnoText("set the copy's mode"));
    const QString copyError = BackupInto(QFile::encodeName(sourceFile), partial);
    if (!copyError.isEmpty())
        return abandon(copyError);
    // The copy took the source's header, write-ahead log mode included; in the plain
    // rollback mode reading it makes no side files, which a kill would leave behind.
    // The next program to open it switches it back.
    if (::pwrite(fd, "\1\1", 2, kHeaderFormatVersions) != 2)
        return abandon(ErrnoText("write the copy's header"));
    const QString problem = CheckCopy(partial);
    if (!problem.isEmpty())
        return abandon(QStringLiteral("the copy is not sound: ") + problem);
    if (::fsync(fd) != 0)
        return abandon(ErrnoText("flush the copy to disk"));
    if (!RenameNoReplace(partial, finalName))
        return abandon(ErrnoText("name the copy"));
    ::close(fd);
    if (!SyncFolderOf(finalName))
        return failed(ErrnoText("flush the folder to disk"));
    return true;
}

void RemoveAbandonedDatabaseCopies(const QString &folder)
{
    const QDir dir(folder);
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\..+\.[A-Za-z0-9]{6}\.partial)(-journal|-wal|-shm)?$)"));
    for (const QString &name : dir.entryList({ QStringLiteral(".*.partial*") }, QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        // A copy still being made is locked by its maker; its side files go with it.
        const QByteArray copy = QFile::encodeName(dir.absoluteFilePath(match.captured(1)));
        const int fd = ::open(copy.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        const bool abandoned = fd < 0 ? errno == ENOENT : ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (abandoned)
            ::unlink(QFile::encodeName(dir.absoluteFilePath(name)).constData());
        if (fd >= 0)
            ::close(fd);
    }
}

// --- TSqlStatement ---

TSqlStatement::TSqlStatement(TSqlConnection *connection, sqlite3_stmt *statement)
    : FConnection(connection)
    , FStatement(statement)
{
}

TSqlStatement::TSqlStatement(TSqlStatement &&other) noexcept
    : FConnection(other.FConnection)
    , FStatement(other.FStatement)
{
    other.FStatement = nullptr;
}

TSqlStatement &TSqlStatement::operator=(TSqlStatement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(FStatement);
        FConnection = other.FConnection;
        FStatement = other.FStatement;
        other.FStatement = nullptr;
    }
    return *this;
}

TSqlStatement::~TSqlStatement()
{
    sqlite3_finalize(FStatement);
}

void TSqlStatement::Bind(int index, const QVariant &value)
{
    if (!FStatement)
        return;
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr) {
        sqlite3_bind_null(FStatement, index);
        return;
    }
    auto bindText = [&](const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(FStatement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(FStatement, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        sqlite3_bind_int64(FStatement, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(FStatement, index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(FStatement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
        bindText(value.toDate().toString(Qt::ISODate));
        break;
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        bindText(moment.toString(moment.time().msec() ? Qt::ISODateWithMs : Qt::ISODate));
        break;
    }
    case QMetaType::QTime:
        bindText(value.toTime().toString(QStringLiteral("HH:mm:ss")));
        break;
    default:
        bindText(value.toString());
        break;
    }
}

void TSqlStatement::BindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        Bind(i + 1, values.at(i));
}

TSqlStep TSqlStatement::Step()
{
    if (!FStatement)
        return TSqlStep::Error;
    const int rc = sqlite3_step(FStatement);
    if (rc == SQLITE_ROW)
        return TSqlStep::Row;
    if (rc == SQLITE_DONE)
        return TSqlStep::Done;
    if (FConnection) {
        FConnection->SetErrorFromDb();
        FConnection->CheckTransactionKept();
    }
    return TSqlStep::Error;
}

bool TSqlStatement::Exec()
{
    TSqlStep step;
    do {
        step = Step();
    } while (step == TSqlStep::Row);
    Reset();
    return step == TSqlStep::Done;
}

void TSqlStatement::Reset()
{
    if (!FStatement)
        return;
    sqlite3_reset(FStatement);
    sqlite3_clear_bindings(FStatement);
}

int TSqlStatement::ColumnCount() const
{
    return FStatement ? sqlite3_column_count(FStatement) : 0;
}

QString TSqlStatement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(FStatement, column));
}

QString TSqlStatement::ColumnDeclaredType(int column) const
{
    return QString::fromUtf8(sqlite3_column_decltype(FStatement, column));
}

int TSqlStatement::ColumnType(int column) const
{
    return sqlite3_column_type(FStatement, column);
}

bool TSqlStatement::IsNull(int column) const
{
    return sqlite3_column_type(FStatement, column) == SQLITE_NULL;
}

qint64 TSqlStatement::Int(int column) const
{
    return sqlite3_column_int64(FStatement, column);
}

double TSqlStatement::Double(int column) const
{
    return sqlite3_column_double(FStatement, column);
}

QString TSqlStatement::Text(int column) const
{
    const char *text = reinterpret_cast<const char *>(sqlite3_column_text(FStatement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(FStatement, column));
}

QByteArray TSqlStatement::Blob(int column) const
{
    const char *data = static_cast<const char *>(sqlite3_column_blob(FStatement, column));
    return QByteArray(data, sqlite3_column_bytes(FStatement, column));
}

QVariant TSqlStatement::Value(int column) const
{
    switch (ColumnType(column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(Int(column)));
    case SQLITE_FLOAT:
        return QVariant(Double(column));
    case SQLITE_TEXT:
        return QVariant(Text(column));
    case SQLITE_BLOB:
        return QVariant(Blob(column));
    default:
        return QVariant();
    }
}

// --- TSqlConnection ---

TSqlConnection::TSqlConnection(QObject *parent)
    : QObject(parent)
{
}

TSqlConnection::~TSqlConnection()
{
    OnBeginLevel = nullptr;
    OnCommitLevel = nullptr;
    OnRollbackLevel = nullptr;
    OnLevelsLost = nullptr;
    Close();
}

TSqlConnection::TOpenFailure TSqlConnection::FailureOfCode(int code)
{
    switch (code & 0xff) {
    case SQLITE_NOTADB:
        return TOpenFailure::NotADatabase;
    case SQLITE_CORRUPT:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
        return TOpenFailure::Damaged;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return TOpenFailure::NoRights;
    default:
        return TOpenFailure::Other;
    }
}

bool TSqlConnection::Open(const QString &fileName, const QString &password)
{
    Q_UNUSED(password);
    Close();
    FLastError.clear();
    FLastErrorCode = SQLITE_OK;
    FOpenFailure = TOpenFailure::None;
    FReadOnly = false;

    auto fail = [this](TOpenFailure failure, int code, const QString &message) {
        Close();
        SetError(code, message);
        FOpenFailure = failure;
        return false;
    };
    const QFileInfo info(fileName);
    if (!info.exists())
        return fail(TOpenFailure::Missing, SQLITE_CANTOPEN, QStringLiteral("the file does not exist"));
    if (!info.isFile())
        return fail(TOpenFailure::NotADatabase, SQLITE_NOTADB, QStringLiteral("not a file"));
    const QString wal = fileName + QStringLiteral("-wal");
    const bool sideFilesBefore = QFileInfo::exists(wal) || QFileInfo::exists(fileName + QStringLiteral("-shm"));

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(fileName).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        // The file is there: what keeps it closed is its mode or its folder's.
        return fail(::access(QFile::encodeName(fileName).constData(), R_OK) != 0 ? TOpenFailure::NoRights
                                                                                 : FailureOfCode(rc),
                    rc, message);
    }
    FDb = db;
    FFileName = fileName;
    sqlite3_busy_timeout(FDb, FBusyTimeoutMs);
    RegisterTextCollation(FDb);

    // Read first, and wholly: a file that is no database, or a damaged one, is refused
    // before anything could be written to it.
    bool ok = false;
    QueryValue(QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, &ok);
    if (!ok)
        return fail(FailureOfCode(FLastErrorCode), FLastErrorCode, FLastError);
    const QString check = QueryValue(QStringLiteral("PRAGMA quick_check"), {}, &ok).toString();
    if (!ok)
        return fail(FailureOfCode(FLastErrorCode), FLastErrorCode, FLastError);
    if (check != QLatin1String("ok"))
        return fail(TOpenFailure::Damaged, SQLITE_CORRUPT, check);
    FSideFilesMade = !sideFilesBefore && QFileInfo::exists(wal);

    FReadOnly = sqlite3_db_readonly(FDb, "main") == 1;
    if (!FReadOnly) {
        // A folder that takes no write-ahead log (nor any journal) keeps no change.
        const QString mode = QueryValue(QStringLiteral("PRAGMA journal_mode=WAL"), {}, &ok).toString();
        if (!ok && (FLastErrorCode & 0xff) != SQLITE_READONLY)
            return fail(FailureOfCode(FLastErrorCode), FLastErrorCode, FLastError);
        FReadOnly = !ok;
        if (ok && mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0 &&
            !Exec(QStringLiteral("PRAGMA synchronous=FULL")))
            return fail(FailureOfCode(FLastErrorCode), FLastErrorCode, FLastError);
    }
    if (FReadOnly) {
        FSideFilesMade = !sideFilesBefore && QFileInfo::exists(wal);
        SetError(SQLITE_READONLY, QStringLiteral("the file cannot be written"));
    } else {
        FLastError.clear();
        FLastErrorCode = SQLITE_OK;
    }
    return true;
}

void TSqlConnection::SetBusyTimeout(int milliseconds)
{
    FBusyTimeoutMs = std::max(milliseconds, 0);
    if (FDb)
        sqlite3_busy_timeout(FDb, FBusyTimeoutMs);
}

void TSqlConnection::Close()
{
    if (!FDb)
        return;
    // Closing discards what is still open; SQLite rolls back whatever a failed
    // rollback left.
    FClosing = true;
    while (FLevel > 0) {
        if (!RollbackLevel())
            ReportLevelsRolledBack(FLastError);
    }
    FClosing = false;
    emit AboutToClose();
    FinalizeCached();
    sqlite3_close_v2(FDb);
    FDb = nullptr;
    RemoveSideFilesMadeReadOnly();
    FFileName.clear();
    FReadOnly = false;
}

void TSqlConnection::RemoveSideFilesMadeReadOnly()
{
    // A connection that cannot write cannot take its write-ahead files away on
    // closing; the empty ones it made itself go, so that the folder is as it was.
    if (!FReadOnly || !FSideFilesMade)
        return;
    FSideFilesMade = false;
    const QString wal = FFileName + QStringLiteral("-wal");
    if (QFileInfo(wal).size() != 0)
        return;
    QFile::remove(wal);
    QFile::remove(FFileName + QStringLiteral("-shm"));
}

void TSqlConnection::SetError(int code, const QString &message)
{
    FLastErrorCode = code;
    FLastError = message;
}

void TSqlConnection::SetErrorFromDb()
{
    if (FDb)
        SetError(sqlite3_errcode(FDb), QString::fromUtf8(sqlite3_errmsg(FDb)));
}

TSqlStatement TSqlConnection::Prepare(const QString &sql)
{
    if (!FDb) {
        SetError(SQLITE_MISUSE, QStringLiteral("the database is not open"));
        return {};
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(FDb, utf8.constData(), int(utf8.size()), &statement, nullptr) != SQLITE_OK) {
        SetErrorFromDb();
        sqlite3_finalize(statement);
        return {};
    }
    return TSqlStatement(this, statement);
}

TSqlStatement *TSqlConnection::Cached(const QString &sql)
{
    if (TSqlStatement *statement = FCache.value(sql))
        return statement;
    TSqlStatement prepared = Prepare(sql);
    if (!prepared.IsValid())
        return nullptr;
    auto *statement = new TSqlStatement(std::move(prepared));
    FCache.insert(sql, statement);
    return statement;
}

void TSqlConnection::FinalizeCached()
{
    qDeleteAll(FCache);
    FCache.clear();
}

bool TSqlConnection::Exec(const QString &sql, const QVariantList &values)
{
    TSqlStatement statement = Prepare(sql);
    if (!statement.IsValid())
        return false;
    statement.BindAll(values);
    return statement.Exec();
}

bool TSqlConnection::ExecScript(const QString &sql)
{
    if (!FDb) {
        SetError(SQLITE_MISUSE, QStringLiteral("the database is not open"));
        return false;
    }
    char *message = nullptr;
    const int rc = sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        SetError(rc, QString::fromUtf8(message));
        sqlite3_free(message);
        CheckTransactionKept();
        return false;
    }
    return true;
}

QVariant TSqlConnection::QueryValue(const QString &sql, const QVariantList &values, bool *ok)
{
    if (ok)
        *ok = false;
    TSqlStatement statement = Prepare(sql);
    if (!statement.IsValid())
        return {};
    statement.BindAll(values);
    const TSqlStep step = statement.Step();
    if (step == TSqlStep::Error)
        return {};
    if (ok)
        *ok = true;
    return step == TSqlStep::Row ? statement.Value(0) : QVariant();
}

qint64 TSqlConnection::LastInsertId() const
{
    return FDb ? sqlite3_last_insert_rowid(FDb) : 0;
}

int TSqlConnection::Changes() const
{
    return FDb ? sqlite3_changes(FDb) : 0;
}

QString TSqlConnection::TableName(const QString &name)
{
    return QueryValue(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                     "AND name = ?1 COLLATE NOCASE"),
                      { name })
        .toString();
}

QString TSqlConnection::ColumnName(const QString &table, const QString &column)
{
    for (const TSqlColumnInfo &info : TableColumns(table)) {
        if (info.Name.compare(column, Qt::CaseInsensitive) == 0)
            return info.Name;
    }
    return {};
}

QList<TSqlColumnInfo> TSqlConnection::TableColumns(const QString &table)
{
    QList<TSqlColumnInfo> columns;
    TSqlStatement statement = Prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
    if (!statement.IsValid())
        return columns;
    statement.Bind(1, table);
    while (statement.Step() == TSqlStep::Row)
        columns.append({ statement.Text(0), statement.Text(1) });
    return columns;
}

QString TSqlConnection::QuoteIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

bool TSqlConnection::ExecLevelStatement(const QString &sql)
{
    FChangingLevel = true;
    const bool ok = Exec(sql);
    FChangingLevel = false;
    return ok;
}

int TSqlConnection::BeginLevel()
{
    const int next = FLevel + 1;
    bool ok = false;
    if (!FDb)
        SetError(SQLITE_MISUSE, QStringLiteral("the database is not open"));
    else if (FReadOnly)
        SetError(SQLITE_READONLY, QStringLiteral("the database is open read-only"));
    else if (FLevel >= MaxLevels)
        SetError(SQLITE_ERROR, QStringLiteral("at most %1 transaction levels may be open").arg(MaxLevels));
    else
        ok = ExecLevelStatement(next == 1 ? QStringLiteral("BEGIN IMMEDIATE")
                                          : QStringLiteral("SAVEPOINT level%1").arg(next));
    if (ok)
        FLevel = next;
    if (OnBeginLevel)
        OnBeginLevel(next, ok, ok ? QString() : FLastError);
    return ok ? next : 0;
}

bool TSqlConnection::CommitLevel()
{
    if (!FDb || FLevel == 0)
        return false;
    return EndLevel(
        ExecLevelStatement(FLevel == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE level%1").arg(FLevel)),
        OnCommitLevel);
}

bool TSqlConnection::RollbackLevel()
{
    if (!FDb || FLevel == 0)
        return false;
    bool ok;
    if (FLevel == 1) {
        ok = ExecLevelStatement(QStringLiteral("ROLLBACK"));
    } else {
        ok = ExecLevelStatement(QStringLiteral("ROLLBACK TO level%1").arg(FLevel)) &&
            ExecLevelStatement(QStringLiteral("RELEASE level%1").arg(FLevel));
    }
    if (!EndLevel(ok, OnRollbackLevel))
        return false;
    emit LevelRolledBack();
    return true;
}

bool TSqlConnection::EndLevel(bool ok, const std::function<void(bool, const QString &)> &report)
{
    if (ok) {
        --FLevel;
        if (report)
            report(true, {});
        return true;
    }
    if (report)
        report(false, FLastError);
    if (sqlite3_get_autocommit(FDb))
        ReportLevelsLost();
    return false;
}

void TSqlConnection::CheckTransactionKept()
{
    if (!FChangingLevel && FLevel > 0 && FDb && sqlite3_get_autocommit(FDb))
        ReportLevelsLost();
}

void TSqlConnection::ReportLevelsLost()
{
    const QString reason = FLastError;
    const int lost = FLevel;
    ReportLevelsRolledBack(reason);
    if (lost > 0 && OnLevelsLost && !FClosing)
        OnLevelsLost(lost, reason);
}

void TSqlConnection::ReportLevelsRolledBack(const QString &reason)
{
    const bool lost = FLevel > 0;
    while (FLevel > 0) {
        --FLevel;
        if (OnRollbackLevel)
            OnRollbackLevel(true, reason);
    }
    if (lost)
        emit LevelRolledBack();
}

void TSqlConnection::PostPendingEdits()
{
    emit PendingEditsWanted();
}
