// The one connection to the goods database: a thin layer over SQLite's C API. Values
// always go in as bound parameters; unsaved changes are nested transaction levels,
// and every change of level is reported at once to the one handler that keeps count.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

class TSqlConnection;

// The collation that compares text as a person reads it, letter case ignored
// (TextCollation.h). Statements name it with COLLATE; the schema never does, so that
// any SQLite tool still reads the file.
inline constexpr char SqlTextCollation[] = "LOCALE_NOCASE";

// " COLLATE LOCALE_NOCASE", to append to a compared or sorted text expression.
QString CollateText();
// Registers that collation on a connection of SQLite's own.
void RegisterTextCollation(sqlite3 *db);

enum class TSqlStep { Row, Done, Error };

// Whether an SQLite result code says that another connection holds the lock the
// statement needed (past the busy timeout).
bool IsBusyError(int code);

// One prepared statement. Bind indexes and column indexes count as SQLite counts
// them: bind from 1, columns from 0.
class TSqlStatement
{
public:
    TSqlStatement() = default;
    TSqlStatement(TSqlStatement &&other) noexcept;
    TSqlStatement &operator=(TSqlStatement &&other) noexcept;
    TSqlStatement(const TSqlStatement &) = delete;
    TSqlStatement &operator=(const TSqlStatement &) = delete;
    ~TSqlStatement();

    bool IsValid() const { return FStatement != nullptr; }

    // A QDate or QDateTime binds as ISO-8601 text, a bool as 0/1, a null QVariant as NULL.
    void Bind(int index, const QVariant &value);
    void BindAll(const QVariantList &values);
    TSqlStep Step();
    // Steps to the end and resets; false on an error.
    bool Exec();
    // Ready to run again with new values; keeps the statement.
    void Reset();

    int ColumnCount() const;
    QString ColumnName(int column) const;
    QString ColumnDeclaredType(int column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int ColumnType(int column) const;
    bool IsNull(int column) const;
    qint64 Int(int column) const;
    double Double(int column) const;
    QString Text(int column) const;
    QByteArray Blob(int column) const;
    // The value as stored: qlonglong, double, QString, QByteArray or null.
    QVariant Value(int column) const;

    sqlite3_stmt *Handle() const { return FStatement; }

private:
    friend class TSqlConnection;
    TSqlStatement(TSqlConnection *connection, sqlite3_stmt *statement);

    TSqlConnection *FConnection = nullptr;
    sqlite3_stmt *FStatement = nullptr;
};

struct TSqlColumnInfo
{
    QString Name;
    QString DeclaredType;
};

// Copies a database file with SQLite's backup API, so that a copy is whole even when
// the file is in use. The copy is made under a hidden temporary name beside the target,
// checked by SQLite, flushed to disk and only then given the target's name, which must
// be free: a failed or interrupted copy never leaves a file under that name. The copy
// is readable by its owner only.
bool CopyDatabaseFile(const QString &sourceFile, const QString &targetFile, QString *error = nullptr);
// Removes the temporary files that interrupted copies left in folder; a copy still
// being made is left alone.
void RemoveAbandonedDatabaseCopies(const QString &folder);

class TSqlConnection : public QObject
{
    Q_OBJECT

public:
    // At most five nested levels of unsaved changes: a sixth begin is refused, which
    // leads the user to save first.
    static constexpr int MaxLevels = 5;
    static constexpr int BusyTimeoutMs = 5000;

    explicit TSqlConnection(QObject *parent = nullptr);
    ~TSqlConnection() override;

    // Why the last Open failed, as the user is told it.
    enum class TOpenFailure { None, Missing, NotADatabase, Damaged, NoRights, Other };

    // Opens an existing database file; never creates one. The password is what the
    // settings hold for the database; SQLite has none, so it is not used. The file is
    // read and checked by SQLite before anything may be written to it, so that a file
    // that fails is left as it was; then it is switched to WAL with synchronous=FULL.
    // A file that reads but cannot be written (its own mode, its folder's, or a
    // journal that cannot be made) opens read-only.
    bool Open(const QString &fileName, const QString &password = {});
    // Open levels are rolled back by SQLite (and reported so) when the file closes.
    void Close();
    bool IsOpen() const { return FDb != nullptr; }
    QString FileName() const { return FFileName; }
    // How long a statement waits for a lock another connection holds (BusyTimeoutMs
    // unless set); kept for the next open too.
    void SetBusyTimeout(int milliseconds);

    QString LastError() const { return FLastError; }
    // SQLite's primary result code of the last failure (SQLITE_NOTADB, SQLITE_CANTOPEN, ...).
    int LastErrorCode() const { return FLastErrorCode; }
    // The last Open failed because the file is not an SQLite database.
    bool LastOpenNotADatabase() const { return FOpenFailure == TOpenFailure::NotADatabase; }
    TOpenFailure LastOpenFailure() const { return FOpenFailure; }
    // The last failure of any statement, in the same terms: a query that found the file
    // damaged after it opened.
    TOpenFailure LastErrorFailure() const
    {
        return FLastErrorCode == 0 ? TOpenFailure::None : FailureOfCode(FLastErrorCode);
    }
    // Open, but no change can be kept: every level is refused.
    bool IsReadOnly() const { return FReadOnly; }

    TSqlStatement Prepare(const QString &sql);
    // A statement kept by the connection for repeated use (the data set's posts);
    // the caller resets it after use. Null when the text does not prepare.
    TSqlStatement *Cached(const QString &sql);
    // Runs one statement with bound values.
    bool Exec(const QString &sql, const QVariantList &values = {});
    // Runs several statements without values (schema scripts).
    bool ExecScript(const QString &sql);
    // The first column of the first row; null when there is none or on an error.
    QVariant QueryValue(const QString &sql, const QVariantList &values = {}, bool *ok = nullptr);
    qint64 LastInsertId() const;
    int Changes() const;

    // The schema's own spelling of a table or of a column of it (names compared
    // without regard to case); empty when there is none. Identifiers that go into
    // statements come from here, never from what was typed.
    QString TableName(const QString &name);
    QString ColumnName(const QString &table, const QString &column);
    QList<TSqlColumnInfo> TableColumns(const QString &table);
    static QString QuoteIdentifier(const QString &name);

    // Transaction levels: level 1 is BEGIN IMMEDIATE, deeper ones are savepoints.
    int Level() const { return FLevel; }
    bool InTransaction() const { return FLevel > 0; }
    // Opens the next level and returns it; 0 when refused (already MaxLevels open,
    // the database busy, not open).
    int BeginLevel();
    // Commit or roll back the innermost level.
    bool CommitLevel();
    bool RollbackLevel();

    // The handlers told of every change of level, as it happens. A begin reports the
    // new level (or the refused one with an error); when SQLite ends a transaction by
    // itself (disk full, I/O error, interrupt) each lost level is reported rolled back.
    std::function<void(int level, bool ok, const QString &error)> OnBeginLevel;
    std::function<void(bool ok, const QString &error)> OnCommitLevel;
    std::function<void(bool ok, const QString &error)> OnRollbackLevel;
    // Told once, after those reports, when SQLite has ended the transaction by itself:
    // the unsaved changes of the lost levels are gone. Closing the file is no loss.
    std::function<void(int levels, const QString &error)> OnLevelsLost;

    // Asks the data sets on the connection to post the row they are editing when a
    // value in it was changed, so that a save or a close keeps what was typed.
    void PostPendingEdits();

    sqlite3 *Handle() const { return FDb; }

signals:
    // Before the file closes: data sets drop their rows.
    void AboutToClose();
    // Post the changed row being edited (PostPendingEdits).
    void PendingEditsWanted();
    // After a level was rolled back (by RollbackLevel, or lost when SQLite ended the
    // transaction itself), once its report has run: views of data outside the data sets
    // read it again.
    void LevelRolledBack();

private:
    friend class TSqlStatement;
    void SetError(int code, const QString &message);
    void SetErrorFromDb();
    bool ExecLevelStatement(const QString &sql);
    // Reports the end of the innermost level; a failure that left no transaction
    // reports the lost levels too.
    bool EndLevel(bool ok, const std::function<void(bool, const QString &)> &report);
    // After a statement: when SQLite has left the transaction on its own, the open
    // levels are gone and are reported rolled back.
    void CheckTransactionKept();
    void ReportLevelsLost();
    void ReportLevelsRolledBack(const QString &reason);
    void FinalizeCached();

    // The failure of an open that got as far as SQLite's first read of the file.
    static TOpenFailure FailureOfCode(int code);
    // A read-only connection leaves no write-ahead files that it made itself.
    void RemoveSideFilesMadeReadOnly();

    sqlite3 *FDb = nullptr;
    QString FFileName;
    TOpenFailure FOpenFailure = TOpenFailure::None;
    bool FReadOnly = false;
    bool FSideFilesMade = false;
    QString FLastError;
    int FLastErrorCode = 0;
    int FLevel = 0;
    int FBusyTimeoutMs = BusyTimeoutMs;
    bool FChangingLevel = false;
    bool FClosing = false;
    QHash<QString, TSqlStatement *> FCache;
};
