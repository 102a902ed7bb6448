// The goods grid over 1,000 and over 100,000 rows: making the grid with its model and
// columns over the open goods data set and showing its first screen, offscreen. The
// grid reads only the rows it paints, so the large table should take at most 3 times
// as long as the small one; the ratio is printed last.
#include "goods/OvTuneDBGrid.h"
#include "goods/TTabs.h"
#include "platform/SqlConnection.h"

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// Times the building and painting of a grid over tables of two sizes. Each TTable copies the
// database into its own folder, adds its rows in one transaction and leaves the data set open;
// Tables keeps one per size, filled by main before anything is timed. A round of ShowFirstScreen
// makes a new grid and its helper on that open data set, sets the columns and draws the grid into
// a pixmap. The reporter keeps the times by name for the ratio that main prints.
struct TTable
{
    QTemporaryDir Folder;
    TSqlConnection Connection;
    TMyTab Tab;

    explicit TTable(int rows)
    {
        const QString path = Folder.filePath("ov.mdb");
        QFile::copy(QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb"), path);
        // The copy inherits the source file's permissions, which may not allow the inserts below.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Connection.Open(path);
        // One transaction spares a commit per row, and it is closed before the table is opened.
        Connection.ExecScript("BEGIN");
        TSqlStatement insert = Connection.Prepare("INSERT INTO tab1 (name, FIELD1, FIELD2, FIELD3, FIELD4) "
                                                  "VALUES (?1, ?2, ?3, ?4, ?5)");
        // Rows 0, 7, 14 and so on carry the "+" mark and the others a null, which makes 143 marked
        // rows in 1,000. Row 14 gets code "0000014" and price 14.5.
        for (int i = 0; i < rows; ++i) {
            insert.BindAll({ i % 7 ? QVariant() : QVariant("+"), QStringLiteral("Чай чёрный байховый № %1").arg(i),
                             QStringLiteral("%1").arg(i, 7, 10, QChar('0')), (i % 1000) + 0.5,
                             QStringLiteral("Россия") });
            insert.Exec();
        }
        Connection.ExecScript("COMMIT");
        Tab.SetConnection(&Connection);
        Tab.SetTableName("tab1");
        Tab.Open();
    }
};

std::map<int, std::unique_ptr<TTable>> &Tables()
{
    static std::map<int, std::unique_ptr<TTable>> tables;
    return tables;
}

QList<TGridColumn> Layout()
{
    QList<TGridColumn> columns;
    // The widths add up to 600, well inside the 1000 that the grid is resized to.
    for (const auto &[field, width] :
         { std::pair { "name", 40 }, std::pair { "FIELD1", 260 }, std::pair { "FIELD2", 90 },
           std::pair { "FIELD3", 90 }, std::pair { "FIELD4", 120 } }) {
        TGridColumn column;
        column.FieldName = field;
        column.Width = width;
        columns.append(column);
    }
    return columns;
}

void ShowFirstScreen(benchmark::State &state)
{
    // Throws if no table was built for this size, so each argument registered in main needs an
    // entry in Tables.
    TMyTab &tab = Tables().at(int(state.range(0)))->Tab;
    for (auto _ : state) {
        TOvDBGrid grid;
        // Declared after the grid it is given, so it is destroyed first and never outlives it.
        TOvTuneDBGrid keeper;
        grid.resize(1000, 700);
        grid.SetDataSet(&tab);
        keeper.SetDBGrid(&grid);
        grid.SetColumns(Layout());
        keeper.AdjustRowHeight();
        grid.show();
        // Grabbing draws the widget at once, so the painting falls inside the round instead of
        // waiting for an event loop that is not running.
        const QPixmap screen = grid.grab();
        benchmark::DoNotOptimize(screen.cacheKey());
    }
    state.counters["rows"] = double(tab.RecordCount());
}

class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            Times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> Times;
};

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when the platform is chosen.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    constexpr int small = 1000;
    constexpr int large = 100000;
    for (const int rows : { small, large })
        Tables()[rows] = std::make_unique<TTable>(rows);
    benchmark::RegisterBenchmark("grid first screen", ShowFirstScreen)
        ->Arg(small)
        ->Arg(large)
        ->Unit(benchmark::kMillisecond);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto one = reporter.Times.find("grid first screen/" + std::to_string(small));
    const auto hundred = reporter.Times.find("grid first screen/" + std::to_string(large));
    if (one != reporter.Times.end() && hundred != reporter.Times.end() && one->second > 0) {
        std::printf("\nGoods grid, first screen: %d rows %.2f ms, %d rows %.2f ms, ratio %.2f (limit 3.00)\n", small,
                    one->second, large, hundred->second, hundred->second / one->second);
    }
    // The map is static and would otherwise outlive the application object, so the tables are
    // closed here.
    Tables().clear();
    benchmark::Shutdown();
    return 0;
}
