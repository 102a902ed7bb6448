// The grid export and the spreadsheet price list at a small and a large size: the
// export of 10,000 and of 100,000 rows of 6 columns into its workbook file (nothing
// shown), and the workbook price list of 200 and of 2,000 marked rows in an office
// started beforehand. Both grow with the rows only, so the large size should take at
// most 12 times as long as the small one; the ratios are printed last.
#include "bench/OursAgainstRaw.h"
#include "goods/OvDBGrid.h"
#include "goods/TTabs.h"
#include "mainwin/ExportGridToExcel.h"
#include "platform/SqlConnection.h"
#include "plugins/office/ME042008.h"
#include "plugins/office/PriceListFill.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// Times two office jobs at a small and a large row count and prints how much longer the large one
// takes. main seeds one TTable for each export size and starts the office before anything is
// timed, then registers both work functions under names that hold the size. ExportToFile looks up
// its table by that size, while SpreadsheetPriceList needs no database and draws its rows from
// TCountedRows. The reporter gathers the times by run name, and main finds them there again for
// the ratios. The tables have to go before the application does, because they hold widgets.
struct TTable
{
    // Members are destroyed in reverse order, so the grid, the table and the connection are gone
    // before the folder with the database file is removed.
    QTemporaryDir Folder;
    TSqlConnection Connection;
    TMyTab Tab;
    TOvDBGrid Grid;

    explicit TTable(int rows)
    {
        const QString path = Folder.filePath("ov.mdb");
        QFile::copy(QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb"), path);
        // QFile::copy takes over the source's permissions, so a read-only shipped file would
        // otherwise give a copy that cannot be changed.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Connection.Open(path);
        Connection.ExecScript("BEGIN");
        Connection.ExecScript("ALTER TABLE tab1 ADD COLUMN FIELD5 DATETIME;"
                              "INSERT INTO MyPropField (tabname, fieldname, caption) VALUES "
                              "('tab1', 'FIELD5', 'Дата');");
        // The statement names FIELD5, so it can be prepared only after the ALTER TABLE above.
        TSqlStatement insert = Connection.Prepare("INSERT INTO tab1 (name, FIELD1, FIELD2, FIELD3, FIELD4, FIELD5) "
                                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        for (int i = 0; i < rows; ++i) {
            // Row 30 has no mark (30 % 7 is 2), article "0000030", price 30.5 and day 30 % 28 + 1
            // = 03; the day stays within 1 to 28, so it is valid in any month. Rows 0, 7, 14 and
            // so on carry "+".
            insert.BindAll({ i % 7 ? QVariant() : QVariant("+"), QStringLiteral("Чай чёрный байховый № %1").arg(i),
                             QStringLiteral("%1").arg(i, 7, 10, QChar('0')), (i % 1000) + 0.5, QStringLiteral("Россия"),
                             QStringLiteral("2026-12-%1T00:00:00").arg(i % 28 + 1, 2, 10, QChar('0')) });
            insert.Exec();
        }
        Connection.ExecScript("COMMIT");
        Tab.SetConnection(&Connection);
        Tab.SetTableName("tab1");
        Tab.Open();
        Grid.SetDataSet(&Tab);
    }
};

// The pointers keep each TTable at a fixed address, which matters because its Tab is given the
// address of its Connection and its Grid that of its Tab.
std::map<int, std::unique_ptr<TTable>> &Tables()
{
    static std::map<int, std::unique_ptr<TTable>> tables;
    return tables;
}

void ExportToFile(benchmark::State &state)
{
    // at() throws for a size that main did not build, so the export sizes registered there must
    // match the tables made there. The lookup stays outside the timed loop.
    TTable &table = *Tables().at(int(state.range(0)));
    for (auto _ : state) {
        QString error;
        const QString file = WriteGridExportFile(&table.Grid, TGridExport(), &error);
        if (file.isEmpty())
            state.SkipWithError(error.toStdString().c_str());
    }
}

class TCountedRows : public TPriceListRows
{
public:
    explicit TCountedRows(int rows)
        : FRows(rows)
    {
    }
    int MarkedCount() override { return FRows; }
    // Steps first and then compares: with FRows = 2 it answers true for rows 1 and 2, then false.
    // Value is meant for use after a true answer, as FRow is 0 before the first call.
    bool NextMarked() override { return ++FRow <= FRows; }
    QString Value(int caption) override { return QStringLiteral("Чай %1, %2").arg(FRow).arg(caption); }

private:
    int FRows;
    int FRow = 0;
};

void SpreadsheetPriceList(benchmark::State &state)
{
    const QString folder = QDir::home().filePath("price lists");
    QDir().mkpath(folder);
    for (auto _ : state) {
        // The counter cannot be rewound, so each iteration needs new rows. They are declared
        // before the job, which holds their address.
        TCountedRows rows(int(state.range(0)));
        TPriceListJob job;
        job.Captions = { "Товар", "Артикул", "Цена", "Страна" };
        job.TemplateFile = PriceListTemplateFile(folder, TPriceListEditor::Excel);
        job.ResultFile = PriceListFile(folder, TPriceListEditor::Excel);
        job.Rows = &rows;
        job.ProgressMaximum = int(state.range(0));
        job.Font = QFont("Arial", 12, QFont::Bold);
        job.Widths = QList<double> { 40, 15, 10, 20 };
        if (!FillExcelPriceListFile(job))
            state.SkipWithError("the price list was not made");
    }
}

} // namespace

int main(int argc, char **argv)
{
    // A home of its own, so that nothing of the user's is touched.
    QTemporaryDir home;
    // Set before the application and the office start, so that both see the temporary home;
    // QDir::home() in SpreadsheetPriceList follows it too.
    setenv("HOME", home.path().toUtf8().constData(), 1);
    setenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8().constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    const struct
    {
        const char *Name;
        void (*Work)(benchmark::State &);
        int Small;
        int Large;
    } works[] = { { "export to file", ExportToFile, 10000, 100000 },
                  { "workbook price list", SpreadsheetPriceList, 200, 2000 } };
    for (const int rows : { 10000, 100000 })
        Tables()[rows] = std::make_unique<TTable>(rows);
    if (!ExcelStart()) {
        std::fprintf(stderr, "The office cannot be started.\n");
        return 1;
    }
    // Iterations(3) also adds "/iterations:3" to the run's name, as in "export to
    // file/10000/iterations:3". The lookups below spell out that suffix, so the two must change
    // together.
    for (const auto &work : works)
        benchmark::RegisterBenchmark(work.Name, work.Work)
            ->Arg(work.Small)
            ->Arg(work.Large)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nPrice list and export, large against small (limit 12.00):\n");
    for (const auto &work : works) {
        const auto small =
            reporter.Times.find(std::string(work.Name) + "/" + std::to_string(work.Small) + "/iterations:3");
        const auto large =
            reporter.Times.find(std::string(work.Name) + "/" + std::to_string(work.Large) + "/iterations:3");
        // A run left out by a command-line filter has no entry and its line is skipped. Times of
        // 200 ms and 2,100 ms would print a ratio of 10.50.
        if (small != reporter.Times.end() && large != reporter.Times.end() && small->second > 0)
            std::printf("  %-20s %8.2f ms %8.2f ms  ratio %5.2f\n", work.Name, small->second, large->second,
                        large->second / small->second);
    }
    benchmark::Shutdown();
    ExcelQuit();
    // Done by hand while the application still exists; left to the static's own destruction, the
    // grids would outlive it.
    Tables().clear();
    return 0;
}
