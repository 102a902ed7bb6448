// The goods store over 100,000 rows: opening the goods data set, marking every row
// through it and saving, each against the same work done with raw SQLite calls in the
// same run. Ours should stay within 3 times the raw figure; the ratios are printed last.
#include "bench/OursAgainstRaw.h"
#include "bench/SeededGoods.h"
#include "goods/OvTuneConnection.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <variant>
#include <vector>

namespace {

// Times three jobs in two forms over one SQLite file, the data set with its own connection against
// a plain sqlite3 handle. Both forms share the single TStore that Store() builds on first use;
// main passes that call as the set-up step, so seeding stays out of the timings. Each job leaves
// the store ready for its next round: marking is rolled back, and saving alternates between two
// values. A transaction begun in an iteration also ends in it, so the other connection can write
// afterwards.
constexpr int Rows = 100000;

// The order of the members matters: after the destructor has closed Raw they go in reverse, so
// Keeper and Tab go before the Connection they were given, and Folder with the database file goes
// last.
struct TStore
{
    QTemporaryDir Folder;
    QString Path;
    TSqlConnection Connection;
    TMyTab Tab;
    TOvTuneConnection Keeper;
    sqlite3 *Raw = nullptr;
    // Gathered once here, so that MarkAllRaw times the updates without a SELECT.
    std::vector<qint64> Keys;

    TStore()
    {
        Path = SeedGoodsDatabase(Folder, Connection, Rows);
        TSqlStatement keys = Connection.Prepare("SELECT i1 FROM tab1 ORDER BY i1");
        while (keys.Step() == TSqlStep::Row)
            Keys.push_back(keys.Int(0));

        Keeper.SetConnection(&Connection);
        // As the main window does: a commit re-reads the goods.
        Keeper.OnCommitTransComplete = [this](TSqlConnection *, const QString &, TEventStatus &) { Tab.Requery(); };
        Tab.SetConnection(&Connection);
        Tab.SetTableName("tab1");
        Tab.Open();

        sqlite3_open_v2(QFile::encodeName(Path).constData(), &Raw, SQLITE_OPEN_READWRITE, nullptr);
        // Two connections write to the same file; this one waits up to 5000 ms for a lock before
        // it gives up with SQLITE_BUSY.
        sqlite3_busy_timeout(Raw, 5000);
        // The synchronous setting belongs to a connection, so it is made on this handle; in WAL
        // mode FULL syncs the log at every commit, a cost that SaveRaw then includes.
        sqlite3_exec(Raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    ~TStore() { sqlite3_close_v2(Raw); }

    // Marks or unmarks every row in one statement, inside an open level, for a save to commit.
    void ChangeEverything(int round)
    {
        Connection.BeginLevel();
        // Round 1 writes "+", round 2 an empty value, round 3 "+" again, so no save finds the
        // value of the round before.
        Connection.Exec("UPDATE tab1 SET name=?1", { round % 2 ? QVariant("+") : QVariant() });
    }
};

TStore &Store()
{
    static TStore store;
    return store;
}

// The raw form of the data set's snapshot: every visible column of every row.
using TRawValue = std::variant<std::monostate, qint64, double, std::string>;

void RawRead(sqlite3 *db)
{
    std::vector<std::vector<TRawValue>> rows;
    rows.reserve(Rows);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT i1, i2, name, FIELD1, FIELD2, FIELD3, FIELD4, ALFAV1, ALFAV2 FROM tab1 ORDER BY i1",
                       -1, &statement, nullptr);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // The nine values start as monostate, and a NULL column simply stays that way.
        std::vector<TRawValue> row(9);
        for (int column = 0; column < 9; ++column) {
            switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                row[column] = qint64(sqlite3_column_int64(statement, column));
                break;
            case SQLITE_FLOAT:
                row[column] = sqlite3_column_double(statement, column);
                break;
            case SQLITE_TEXT:
                // SQLite's text pointer holds only until the next step, so the bytes are copied
                // into the row.
                row[column] = std::string(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                          size_t(sqlite3_column_bytes(statement, column)));
                break;
            default:
                break;
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    benchmark::DoNotOptimize(rows.data());
}

void OpenOurs(benchmark::State &state)
{
    TStore &store = Store();
    for (auto _ : state) {
        store.Tab.Requery();
        benchmark::DoNotOptimize(store.Tab.RecordCount());
    }
}

void OpenRaw(benchmark::State &state)
{
    TStore &store = Store();
    for (auto _ : state)
        RawRead(store.Raw);
}

void MarkAllOurs(benchmark::State &state)
{
    TStore &store = Store();
    TMyTab &tab = store.Tab;
    // The field is looked up once, outside the timed loop.
    const int mark = tab.FieldIndex("name");
    for (auto _ : state) {
        state.PauseTiming();
        store.Connection.BeginLevel();
        state.ResumeTiming();
        for (tab.First(); !tab.Eof(); tab.Next()) {
            tab.EditRow();
            tab.SetValue(mark, QStringLiteral("+"));
            tab.PostRow();
        }
        state.PauseTiming();
        // The rollback must come before the requery: the same connection would still see its
        // uncommitted marks, and the next iteration would start from marked rows.
        store.Connection.RollbackLevel();
        tab.Requery();
        state.ResumeTiming();
    }
}

void MarkAllRaw(benchmark::State &state)
{
    TStore &store = Store();
    sqlite3_stmt *update = nullptr;
    sqlite3_prepare_v2(store.Raw, "UPDATE tab1 SET name=?1 WHERE i1=?2", -1, &update, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        // IMMEDIATE takes the write lock here, while the clock is paused, and the one transaction
        // spares a commit per row.
        sqlite3_exec(store.Raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        for (qint64 key : store.Keys) {
            // The literal outlives the statement, so SQLITE_STATIC lets SQLite use it without a
            // copy.
            sqlite3_bind_text(update, 1, "+", 1, SQLITE_STATIC);
            sqlite3_bind_int64(update, 2, key);
            sqlite3_step(update);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(update);
        }
        state.PauseTiming();
        sqlite3_exec(store.Raw, "ROLLBACK", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_finalize(update);
}

void SaveOurs(benchmark::State &state)
{
    TStore &store = Store();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        store.ChangeEverything(++round);
        state.ResumeTiming();
        // The timed part covers the commit and the re-read that OnCommitTransComplete starts.
        store.Keeper.SaveChanges();
    }
}

void SaveRaw(benchmark::State &state)
{
    TStore &store = Store();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(store.Raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_exec(store.Raw, ++round % 2 ? "UPDATE tab1 SET name='+'" : "UPDATE tab1 SET name=NULL", nullptr,
                     nullptr, nullptr);
        state.ResumeTiming();
        sqlite3_exec(store.Raw, "COMMIT", nullptr, nullptr, nullptr);
        // Stands against the requery that follows a commit on our side; without it the pair would
        // compare unequal work.
        RawRead(store.Raw);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const std::string title = QStringLiteral("Goods store over %1 rows").arg(Rows).toStdString();
    return RunOursAgainstRaw(argc, argv,
                             {
                                 { "open", OpenOurs, OpenRaw },
                                 { "mark all", MarkAllOurs, MarkAllRaw },
                                 { "save", SaveOurs, SaveRaw },
                             },
                             title.c_str(), 3.0, [] { Store(); });
}
