// Pasting a block of 6 columns from the clipboard through the preview (confirmed by
// the script) into the goods grid, with row formulas on: 1,000 lines and 10,000 lines.
// Each posted row is written by key and read back alone, so the large block should
// take at most 12 times as long as the small one; the ratio is printed last.
#include "bench/OursAgainstRaw.h"
#include "goods/OvDBGrid.h"
#include "goods/TTabs.h"
#include "mainwin/CRCLIPBD.h"
#include "platform/SqlConnection.h"
#include "tests/support/ScriptedClipboard.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

// Times PasteTableFromClipboard on a grid bound to a private copy of the database. The store holds
// the copy, its connection, the table, the grid and a clipboard whose text is set by the
// benchmark. Each round loads the block with the clock stopped, pastes with it running, then rolls
// back and reopens the table with it stopped again, so the rounds start alike. main builds the
// store once the application object exists, and destroys it before that object goes.
const QString Formulas = QStringLiteral("<Сумма> := <Цена>*2;\r\n<Наценка> := <Цена>*0,25;\r\n");

struct TStore
{
    // Members are destroyed in reverse order, so the grid goes before the table, the table before
    // the connection, and the folder is deleted last, once nothing uses the file.
    QTemporaryDir Folder;
    TSqlConnection Connection;
    TMyTab Tab;
    TOvDBGrid Grid;
    TScriptedClipboard Clipboard;
    std::map<int, QString> Blocks;

    TStore()
    {
        const QString path = Folder.filePath("ov.mdb");
        QFile::copy(QStringLiteral(ORNAVIK_DATA_DIR "/db/ov.mdb"), path);
        // QFile::copy carries the permissions over, so a copy of a read-only file has to be made
        // writable before it can be altered.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Connection.Open(path);
        // The two new columns get the captions that the formulas assign to, and are added before
        // the table is opened.
        Connection.ExecScript("ALTER TABLE tab1 ADD COLUMN FIELD5 CURRENCY;"
                              "ALTER TABLE tab1 ADD COLUMN FIELD6 CURRENCY;"
                              "INSERT INTO MyPropField (tabname, fieldname, caption) VALUES "
                              "('tab1', 'FIELD5', 'Сумма'), ('tab1', 'FIELD6', 'Наценка');");
        Tab.SetConnection(&Connection);
        Tab.SetTableName("tab1");
        Tab.SetFolderWhere("where (i2 is null)");
        Tab.Open();
        Grid.SetTableName("tab1");
        Grid.SetDataSet(&Tab);
        QList<TGridColumn> columns;
        for (const char *field : { "name", "FIELD1", "FIELD2", "FIELD3", "FIELD4", "FIELD5", "FIELD6" }) {
            TGridColumn column;
            column.FieldName = field;
            column.Width = 90;
            columns.append(column);
        }
        Grid.SetColumns(columns);
        Grid.SetMyFormuli(Formulas);
    }

    const QString &Block(int lines)
    {
        QString &block = Blocks[lines];
        if (block.isEmpty()) {
            QStringList text;
            for (int i = 0; i < lines; ++i)
                text << QStringLiteral("Кофе молотый № %1\t%2\t%3,25\tБразилия\t0\t0")
                            .arg(i)
                            .arg(i, 7, 10, QChar('0'))
                            .arg(i % 500);
            block = text.join("\r\n");
        }
        return block;
    }
};

// Returns the pointer itself by reference, so main can both fill it and reset it.
std::unique_ptr<TStore> &Store()
{
    static std::unique_ptr<TStore> store;
    return store;
}

void PasteBlock(benchmark::State &state)
{
    TStore &store = *Store();
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        store.Clipboard.Held = store.Block(lines);
        state.ResumeTiming();
        PasteTableFromClipboard(&store.Grid, [](TCRCLIPBD_ &) { return true; });
        state.PauseTiming();
        benchmark::DoNotOptimize(store.Tab.RecordCount());
        // The next round starts from the empty table again.
        while (store.Connection.InTransaction())
            store.Connection.RollbackLevel();
        // Reopening makes the table read its rows afresh after the rollback loop has unwound every
        // open level.
        store.Tab.Close();
        store.Tab.Open();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so this must come first; a value
    // already set by the user is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Store() = std::make_unique<TStore>();
    constexpr int small = 1000;
    constexpr int large = 10000;
    benchmark::RegisterBenchmark("clipboard block paste", PasteBlock)
        ->Arg(small)
        ->Arg(large)
        ->Unit(benchmark::kMillisecond);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The library appends the argument to the name, giving "clipboard block paste/1000". A size
    // that was filtered out is not found, and no ratio is printed.
    const auto one = reporter.Times.find("clipboard block paste/" + std::to_string(small));
    const auto ten = reporter.Times.find("clipboard block paste/" + std::to_string(large));
    if (one != reporter.Times.end() && ten != reporter.Times.end() && one->second > 0) {
        std::printf("\nClipboard block paste: %d lines %.2f ms, %d lines %.2f ms, ratio %.2f (limit 12.00)\n", small,
                    one->second, large, ten->second, ten->second / one->second);
    }
    Store().reset();
    benchmark::Shutdown();
    return 0;
}
