/*
 * Checks the SQLite connection layer on real files in the test home: opening, nested transaction
 * levels, text collation, and the copying and sweeping of database files. A typical case makes its
 * file with plain sqlite3 calls, opens it through TSqlConnection, changes it, and reads it back
 * through Values or single-value queries. Where transactions matter, TLevelLog turns the
 * connection's callbacks into a list of short lines, so the order of reports is compared as well
 * as the data. The cases share one home folder, so each removes or rebuilds the files it depends
 * on.
 */
#include "platform/SqlConnection.h"
#include "platform/TextCollation.h"
#include "tests/support/FileRightsAsUser.h"
#include "tests/support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A database file made outside the layer, which itself never creates one.
QString MakeDatabase(const QString &name, const char *script)
{
    const QString path = TestHomePath(name);
    // A leftover file would make CREATE TABLE fail. The same name can also come round twice within
    // one test, as lost.mdb does.
    QFile::remove(path);
    sqlite3 *db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, script, nullptr, nullptr, nullptr), SQLITE_OK);
    // The checks above record a failure without leaving the function, so the handle is still
    // released. SQLite usually hands one out even when opening fails, and closing a null one does
    // nothing.
    sqlite3_close(db);
    return path;
}

QString GoodsDatabase(const QString &name)
{
    // The growing key gives rows the order they were inserted in, which Values relies on when it
    // sorts by i1.
    return MakeDatabase(name, "CREATE TABLE t (i1 INTEGER PRIMARY KEY AUTOINCREMENT, v VARCHAR(20));");
}

// Records every level report as text.
struct TLevelLog
{
    QStringList Lines;

    // The message passed to each callback is dropped, so expected lists do not depend on error
    // wording. Attach after Open if only the levels of the test itself should appear.
    void Attach(TSqlConnection &connection)
    {
        connection.OnBeginLevel = [this](int level, bool ok, const QString &) {
            Lines << QStringLiteral("begin %1 %2").arg(level).arg(ok ? "ok" : "failed");
        };
        connection.OnCommitLevel = [this](bool ok, const QString &) { Lines << (ok ? "commit ok" : "commit failed"); };
        connection.OnRollbackLevel = [this](bool ok, const QString &) {
            Lines << (ok ? "rollback ok" : "rollback failed");
        };
        connection.OnLevelsLost = [this](int levels, const QString &) {
            Lines << QStringLiteral("lost %1").arg(levels);
        };
    }
};

QStringList Values(TSqlConnection &connection)
{
    QStringList values;
    TSqlStatement query = connection.Prepare("SELECT v FROM t ORDER BY i1");
    // Any result other than a row ends the loop, so a failed query looks like a short or empty
    // list, not like an error.
    while (query.Step() == TSqlStep::Row)
        values << query.Text(0);
    return values;
}

} // namespace

TEST(TextCollation, IgnoresLetterCaseAndFollowsTheAlphabet)
{
    EXPECT_TRUE(SameTextIgnoringCase(u"Цена", u"цена"));
    EXPECT_TRUE(SameTextIgnoringCase(u"Tab1", u"tab1"));
    EXPECT_FALSE(SameTextIgnoringCase(u"цена", u"цены"));
    // By code point а (U+0430) comes after Б (U+0411), and Я (U+042F) before б (U+0431). A plain
    // comparison of code units would therefore get the first and the last of these three wrong.
    EXPECT_LT(CompareTextIgnoringCase(u"арбуз", u"Банан"), 0);
    EXPECT_LT(CompareTextIgnoringCase(u"Ель", u"яблоко"), 0);
    EXPECT_GT(CompareTextIgnoringCase(u"Яблоко", u"банан"), 0);
}

// One connection object goes through two failed opens and then a good one, so a failure must leave
// it closed and fit to be opened again.
TEST(SqlConnection, OpensOnlyAnExistingDatabaseInWalWithFullSync)
{
    TSqlConnection connection;
    const QString missing = TestHomePath("missing.mdb");
    EXPECT_FALSE(connection.Open(missing));
    // SQLite's default open creates a missing file, so the absence of one is checked as well as
    // the refusal.
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(connection.LastOpenNotADatabase());
    EXPECT_EQ(connection.LastOpenFailure(), TSqlConnection::TOpenFailure::Missing);

    const QString text = TestHomePath("notes.mdb");
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and can be read but has no SQLite header. This must be told apart from a
    // missing file, and SQLite itself notices it at the first read, not at opening.
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_FALSE(connection.Open(text));
    EXPECT_TRUE(connection.LastOpenNotADatabase());
    EXPECT_FALSE(connection.IsOpen());

    // The file is not encrypted, and a password passed along must not keep it from opening.
    ASSERT_TRUE(connection.Open(GoodsDatabase("wal.mdb"), "password of the settings"));
    EXPECT_EQ(connection.QueryValue("PRAGMA journal_mode").toString(), "wal");
    // 2 is SQLite's number for FULL. The journal mode is kept in the file, but this setting and
    // the busy timeout belong to a connection and have to be set at every open.
    EXPECT_EQ(connection.QueryValue("PRAGMA synchronous").toInt(), 2);
    EXPECT_EQ(connection.QueryValue("PRAGMA busy_timeout").toInt(), TSqlConnection::BusyTimeoutMs);
}

// A file that reads but cannot be written opens read-only: no level opens, and the
// write-ahead files that reading it made go again when it closes.
TEST(SqlConnection, ReadOnlyFileOpensReadOnlyAndLeavesNoSideFiles)
{
    const QString folder = TestHomePath("read-only");
    // The folder holds this one database and nothing else, so its listing shows exactly which side
    // files come and go.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/goods.mdb";
    QFile::copy(GoodsDatabase("source-ro.mdb"), path);
    {
        // Opening for writing puts the file into write-ahead mode, the harder case for a later
        // reader without write rights. The block ends the writer before the mode is changed and
        // the folder is listed.
        TSqlConnection writer;
        ASSERT_TRUE(writer.Open(path));
        ASSERT_TRUE(writer.Exec("INSERT INTO t (v) VALUES ('kept')"));
    }
    // Mode 0444 does not stop a process with root rights from writing, so the bits alone do not
    // make the file read-only for every user that runs the tests.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    {
        TFileRightsAsUser asUser;
        TSqlConnection connection;
        ASSERT_TRUE(connection.Open(path));
        EXPECT_TRUE(connection.IsReadOnly());
        EXPECT_EQ(Values(connection), QStringList({ "kept" }));
        // Levels count from 1, so 0 means that none was opened.
        EXPECT_EQ(connection.BeginLevel(), 0);
        EXPECT_FALSE(connection.InTransaction());
        // Closed by hand because the listing must be taken after the side files go, while the
        // restricted rights still apply.
        connection.Close();
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), entries);
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);
}

TEST(SqlConnection, ValuesAreBoundAndTextCollatesWithoutCase)
{
    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(GoodsDatabase("bound.mdb")));
    // Pasted into the statement, this value would close the string and drop the table. Bound as a
    // parameter it is stored and read back letter for letter.
    const QString hostile = "x'); DROP TABLE t; --";
    ASSERT_TRUE(connection.Exec("INSERT INTO t (v) VALUES (?1), (?2), (?3)", { hostile, "Цена", "арбуз" }));
    EXPECT_EQ(Values(connection), QStringList({ hostile, "Цена", "арбуз" }));

    // The collation is added to the single expression in the query. Without it, as in the next
    // check, SQLite compares bytes, and "цена" does not equal "Цена".
    EXPECT_EQ(connection.QueryValue("SELECT count(*) FROM t WHERE v = ?1" + CollateText(), { "цена" }).toInt(), 1);
    EXPECT_EQ(connection.QueryValue("SELECT count(*) FROM t WHERE v = ?1", { "цена" }).toInt(), 0);
    EXPECT_EQ(connection.QueryValue("SELECT v FROM t ORDER BY v" + CollateText() + " LIMIT 1 OFFSET 1").toString(),
              "Цена");
    // The schema names no collation, so any SQLite tool reads the file.
    EXPECT_FALSE(connection.QueryValue("SELECT group_concat(sql) FROM sqlite_master").toString().contains("COLLATE"));

    // A name is found in any letter case and returned as the schema spells it; an unknown one
    // gives an empty string.
    EXPECT_EQ(connection.TableName("T"), "t");
    EXPECT_EQ(connection.ColumnName("t", "V"), "v");
    EXPECT_EQ(connection.ColumnName("t", "w"), "");
}

TEST(SqlConnection, LevelsNestUpToFiveAndActOnTheInnermost)
{
    TSqlConnection connection;
    ASSERT_TRUE(connection.Open(GoodsDatabase("levels.mdb")));
    TLevelLog log;
    log.Attach(connection);

    for (int level = 1; level <= 5; ++level) {
        ASSERT_EQ(connection.BeginLevel(), level);
        ASSERT_TRUE(connection.Exec("INSERT INTO t (v) VALUES (?1)", { QString::number(level) }));
    }
    // The sixth level is refused with 0 and the depth stays 5, yet the attempt is reported under
    // the number it would have had.
    EXPECT_EQ(connection.BeginLevel(), 0);
    EXPECT_EQ(connection.Level(), 5);
    EXPECT_EQ(log.Lines.last(), "begin 6 failed");

    EXPECT_TRUE(connection.RollbackLevel()); // the fifth level's row goes
    EXPECT_TRUE(connection.CommitLevel()); // the fourth joins the third
    EXPECT_TRUE(connection.RollbackLevel()); // the third (with the fourth) goes
    EXPECT_EQ(connection.Level(), 2);
    EXPECT_EQ(Values(connection), QStringList({ "1", "2" }));
    EXPECT_TRUE(connection.CommitLevel());
    EXPECT_TRUE(connection.CommitLevel());
    EXPECT_FALSE(connection.InTransaction());
    // With no level left, the commit fails and makes no report: the list below ends with the two
    // successful commits.
    EXPECT_FALSE(connection.CommitLevel());

    EXPECT_EQ(log.Lines,
              QStringList({ "begin 1 ok", "begin 2 ok", "begin 3 ok", "begin 4 ok", "begin 5 ok", "begin 6 failed",
                            "rollback ok", "commit ok", "rollback ok", "commit ok", "commit ok" }));

    // What was committed is in the file for the next connection.
    connection.Close();
    ASSERT_TRUE(connection.Open(TestHomePath("levels.mdb")));
    EXPECT_EQ(Values(connection), QStringList({ "1", "2" }));
}

TEST(SqlConnection, TransactionEndedBySqliteIsReportedRolledBack)
{
    // An interrupted change, or one that finds the disk full, inside a transaction makes
    // SQLite roll the whole of it back.
    for (const bool diskFull : { false, true }) {
        TSqlConnection connection;
        ASSERT_TRUE(connection.Open(GoodsDatabase("lost.mdb")));
        TLevelLog log;
        log.Attach(connection);
        ASSERT_EQ(connection.BeginLevel(), 1);
        // Two levels are opened so that the loss has to be reported for both, not just for the
        // innermost.
        ASSERT_EQ(connection.BeginLevel(), 2);
        ASSERT_TRUE(connection.Exec("INSERT INTO t (v) VALUES ('kept?')"));

        if (diskFull) {
            // Capping the file at its present page count leaves it no room to grow. The text of
            // 100000 two-byte letters needs about 200000 bytes in UTF-8, so the insert finds the
            // database full.
            connection.QueryValue("PRAGMA max_page_count=" + connection.QueryValue("PRAGMA page_count").toString());
            EXPECT_FALSE(connection.Exec("INSERT INTO t (v) VALUES (?1)", { QString(100000, u'ж') }));
        } else {
            // The handler runs after every single virtual machine instruction, and its nonzero
            // result interrupts the statement at once.
            sqlite3_progress_handler(
                connection.Handle(), 1, [](void *) { return 1; }, nullptr);
            EXPECT_FALSE(connection.Exec("INSERT INTO t (v) SELECT v FROM t"));
            // Left in place, the handler would interrupt the queries that follow as well.
            sqlite3_progress_handler(connection.Handle(), 0, nullptr, nullptr);
        }

        EXPECT_FALSE(connection.InTransaction()) << diskFull;
        // Each open level gets its own rollback line, and then one line gives the number lost.
        EXPECT_EQ(log.Lines, QStringList({ "begin 1 ok", "begin 2 ok", "rollback ok", "rollback ok", "lost 2" }))
            << diskFull;
        EXPECT_TRUE(Values(connection).isEmpty());
        // The count starts again from 1, which shows that the connection dropped its two levels
        // along with SQLite's transaction.
        EXPECT_EQ(connection.BeginLevel(), 1);
    }
}

TEST(SqlConnection, ClosingRollsBackAndReportsOpenLevels)
{
    TSqlConnection connection;
    const QString path = GoodsDatabase("close.mdb");
    ASSERT_TRUE(connection.Open(path));
    TLevelLog log;
    log.Attach(connection);
    connection.BeginLevel();
    connection.Exec("INSERT INTO t (v) VALUES ('gone')");
    // Closing with a level open gives an ordinary rollback line and no "lost" line, unlike a
    // transaction that SQLite ended itself.
    connection.Close();
    EXPECT_EQ(log.Lines, QStringList({ "begin 1 ok", "rollback ok" }));
    ASSERT_TRUE(connection.Open(path));
    EXPECT_TRUE(Values(connection).isEmpty());
}

TEST(SqlConnection, CopyOfADatabaseIsWholeAndNeverOverwrites)
{
    const QString source = GoodsDatabase("source.mdb");
    {
        TSqlConnection connection;
        ASSERT_TRUE(connection.Open(source));
        ASSERT_TRUE(connection.Exec("INSERT INTO t (v) VALUES ('007')"));
        // Copied while in use, with the change still in the write-ahead log.
        const QString target = TestHomePath("COPY.MDB");
        // The copy refuses an existing target, so one left by an earlier run has to go first.
        QFile::remove(target);
        QString error;
        ASSERT_TRUE(CopyDatabaseFile(source, target, &error)) << error.toStdString();
        struct stat status
        {
        };
        ASSERT_EQ(stat(QFile::encodeName(target).constData(), &status), 0);
        // The mask keeps the permission bits alone: the copy is readable and writable by its owner
        // and closed to everyone else.
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        // The target now exists, so the same call must fail and say why.
        EXPECT_FALSE(CopyDatabaseFile(source, target, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    TSqlConnection copy;
    ASSERT_TRUE(copy.Open(TestHomePath("COPY.MDB")));
    // A byte copy of the main file alone could miss this row, which may still have been in the log
    // when the copy was made.
    EXPECT_EQ(Values(copy), QStringList({ "007" }));
    EXPECT_EQ(copy.QueryValue("PRAGMA integrity_check").toString(), "ok");

    const QString failed = TestHomePath("FAILED.MDB");
    // The error argument may be left out. A copy that fails must not leave a target behind, not
    // even an empty one.
    EXPECT_FALSE(CopyDatabaseFile(TestHomePath("missing.mdb"), failed));
    EXPECT_FALSE(QFileInfo::exists(failed));
}

TEST(SqlConnection, AbandonedCopiesGoButOneBeingMadeStays)
{
    const QString folder = TestHomePath("abandoned");
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder));
    // The names to be swept start with a dot and carry a six-character part before ".partial",
    // with or without a SQLite side-file suffix. The journal goes although its main file is
    // absent. The last three names each miss part of that pattern and must stay.
    const QStringList files = {
        ".OV_01-12-2026.MDB.a1B2c3.partial",
        ".OV_01-12-2026.MDB.a1B2c3.partial-wal",
        ".OV_01-12-2026.MDB.a1B2c3.partial-shm",
        ".OV_02-12-2026.MDB.Zz9Zz9.partial-journal",
        ".OV_03-12-2026.MDB.busy00.partial",
        "OV_01-12-2026.MDB",
        "notes.partial",
        ".short.partial",
    };
    for (const QString &name : files) {
        QFile file(folder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const int busy = ::open(QFile::encodeName(folder + "/.OV_03-12-2026.MDB.busy00.partial").constData(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // A flock belongs to the open file, not to the process, so it also holds against a second open
    // of the same file made by the sweep here.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    RemoveAbandonedDatabaseCopies(folder);
    ::close(busy);
    EXPECT_EQ(
        QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        QStringList({ ".OV_03-12-2026.MDB.busy00.partial", ".short.partial", "OV_01-12-2026.MDB", "notes.partial" }));
    // Closing the descriptor released the lock, so the copy spared by the first sweep now counts
    // as abandoned.
    RemoveAbandonedDatabaseCopies(folder);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({ ".short.partial", "OV_01-12-2026.MDB", "notes.partial" }));
}
