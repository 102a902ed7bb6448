// Opening a dBASE table for the database import, at 10,000 and 100,000 records: reading
// the file, loading it into the private SQLite database, "select *" and the grid model,
// against loading the same values into SQLite with raw calls and selecting them back in
// the same run. Ours should stay within 3 times the raw figure, and the large table
// within 12 times the small one; both are printed last.
#include "bench/OursAgainstRaw.h"
#include "platform/DbfTable.h"
#include "platform/TableQuery.h"
#include "plugins/import/DbGridModel.h"
#include "tests/support/DbfFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace {

// Writes one dBASE file per size, then times two ways of turning its records into rows in memory.
// Ours starts from the file on disk in each round, while Raw starts from values that were read
// once beforehand, so its rounds hold nothing but SQLite work. main writes each file and fills the
// value cache before it registers the benchmarks, which keeps both costs out of the timed rounds.
// The ratios are then worked out from the reporter's times, found by benchmark name and record
// count.
constexpr int Small = 10000;
constexpr int Large = 100000;

QTemporaryDir &Folder()
{
    // Made on first use and removed with its contents when the program exits.
    static QTemporaryDir folder;
    return folder;
}

QString TablePath(int records)
{
    // Each size gets a directory of its own, such as t10000, because the query names the table by
    // its file name and that is the same for both.
    return QDir(Folder().path() + QStringLiteral("/t%1").arg(records)).filePath("goods.dbf");
}

// A CP866 table of goods: name, code, price, quantity, country.
void WriteTable(int records)
{
    // The directory has to exist before the file can be written into it.
    QDir().mkpath(QFileInfo(TablePath(records)).path());
    TDbfFixture file(0x03, 0x65);
    file.AddField("NAME", 'C', 40);
    file.AddField("CODE", 'C', 10);
    file.AddField("PRICE", 'N', 10, 2);
    file.AddField("QTY", 'N', 6);
    file.AddField("COUNTRY", 'C', 20);
    for (int i = 0; i < records; ++i) {
        const QByteArray number = QByteArray::number(i);
        // Values follow the order of the AddField calls, and the texts are given as CP866 bytes
        // rather than UTF-8. Record 1234 gets code "0001234", price 234.50 and quantity 70, the
        // remainder of 1234 by 97.
        file.AddRecord({ "\x97\xA0\xA9 \xE7\xF1\xE0\xAD\xEB\xA9 " + number, number.rightJustified(7, '0'),
                         QByteArray::number(i % 1000) + ".50", QByteArray::number(i % 97),
                         "\x90\xAE\xE1\xE1\xA8\xEF" });
    }
    file.Write(TablePath(records));
}

using TRawValue = std::variant<std::monostate, qint64, double, std::string>;

// The table's values as the raw work starts from them: read already.
const std::vector<std::vector<TRawValue>> &Values(int records)
{
    static std::map<int, std::vector<std::vector<TRawValue>>> values;
    // The first request for a size adds an empty entry, and empty means not read yet. References
    // to map entries stay valid when other sizes are added, so callers may hold on to the result.
    auto &rows = values[records];
    if (!rows.empty())
        return rows;
    TDbfTable table;
    table.Open(TablePath(records));
    QVariantList record;
    while (table.NextRecord(record)) {
        std::vector<TRawValue> row;
        for (const QVariant &value : record) {
            // Null is tested before the type because a null QVariant can still report one. The
            // empty emplace_back stores std::monostate, the variant's first alternative.
            if (value.isNull())
                row.emplace_back();
            else if (value.typeId() == QMetaType::LongLong)
                row.emplace_back(qint64(value.toLongLong()));
            else if (value.typeId() == QMetaType::Double)
                row.emplace_back(value.toDouble());
            else
                row.emplace_back(value.toString().toStdString());
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void Ours(benchmark::State &state)
{
    const QString path = TablePath(int(state.range(0)));
    for (auto _ : state) {
        // The query, the result and the model are made anew in each round, so no round gains from
        // rows loaded by the one before.
        TTableQuery query(TTableSourceKind::DbaseFolder, path, std::nullopt);
        query.Open();
        TQueryResult result;
        // The name needs its quotes: bare, goods.dbf would mean a table dbf in a schema called
        // goods.
        query.Run(QStringLiteral("select * from \"goods.dbf\""), result);
        TDbGridModel model;
        model.SetResult(std::move(result));
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void Raw(benchmark::State &state)
{
    // Fetched before the loop, and already filled by main, so reading the file is not timed here.
    const auto &rows = Values(int(state.range(0)));
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        // A new in-memory database each round means the table never holds rows from an earlier
        // one.
        sqlite3_open(":memory:", &db);
        sqlite3_exec(db, "CREATE TABLE goods(NAME TEXT, CODE TEXT, PRICE REAL, QTY INTEGER, COUNTRY TEXT)", nullptr,
                     nullptr, nullptr);
        // One transaction covers all the inserts; otherwise each would be committed separately.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO goods VALUES(?,?,?,?,?)", -1, &insert, nullptr);
        for (const auto &row : rows) {
            for (int i = 0; i < int(row.size()); ++i) {
                // Held by reference, since the text is bound with SQLITE_STATIC: SQLite reads it
                // in place, and the cached row outlives the step. Parameters count from 1 and row
                // values from 0, hence i + 1.
                const TRawValue &value = row[std::size_t(i)];
                if (const auto *number = std::get_if<qint64>(&value))
                    sqlite3_bind_int64(insert, i + 1, *number);
                else if (const auto *real = std::get_if<double>(&value))
                    sqlite3_bind_double(insert, i + 1, *real);
                else if (const auto *text = std::get_if<std::string>(&value))
                    sqlite3_bind_text(insert, i + 1, text->data(), int(text->size()), SQLITE_STATIC);
                else
                    sqlite3_bind_null(insert, i + 1);
            }
            sqlite3_step(insert);
            // A stepped statement must be reset before it can be bound again. The old bindings
            // remain, but the next row overwrites all of them.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        std::vector<std::vector<TRawValue>> read;
        sqlite3_stmt *select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM goods", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            std::vector<TRawValue> row;
            for (int i = 0; i < 5; ++i) {
                // The type is asked for before the value is fetched, because a conversion during
                // the fetch could make the reported type meaningless. Text is copied out, as
                // SQLite's pointer does not survive the next step.
                switch (sqlite3_column_type(select, i)) {
                case SQLITE_INTEGER:
                    row.emplace_back(qint64(sqlite3_column_int64(select, i)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(select, i));
                    break;
                case SQLITE_TEXT:
                    row.emplace_back(std::string(reinterpret_cast<const char *>(sqlite3_column_text(select, i)),
                                                 std::size_t(sqlite3_column_bytes(select, i))));
                    break;
                default:
                    row.emplace_back();
                }
            }
            read.push_back(std::move(row));
        }
        // sqlite3_close refuses to close a connection that still has unfinalized statements, so
        // this comes first.
        sqlite3_finalize(select);
        sqlite3_close(db);
        benchmark::DoNotOptimize(read.size());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    for (int records : { Small, Large }) {
        WriteTable(records);
        Values(records);
        benchmark::RegisterBenchmark("open/ours", Ours)->Arg(records)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("open/raw", Raw)->Arg(records)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Gives 0 for a benchmark that did not run, so the callers' tests above zero also guard their
    // divisions.
    const auto time = [&](const char *work, int records) {
        const auto found = reporter.Times.find(std::string(work) + "/" + std::to_string(records));
        return found == reporter.Times.end() ? 0.0 : found->second;
    };
    std::printf("\nOpening a dBASE table, ours against raw (limit 3.00):\n");
    for (int records : { Small, Large })
        if (time("open/raw", records) > 0)
            std::printf("  %6d records %6.2f\n", records, time("open/ours", records) / time("open/raw", records));
    // Ten times the records with a limit of 12 leaves a fifth over linear growth.
    if (time("open/ours", Small) > 0)
        std::printf("Ours, %d records against %d (limit 12.00): %6.2f\n", Large, Small,
                    time("open/ours", Large) / time("open/ours", Small));
    benchmark::Shutdown();
    return 0;
}
