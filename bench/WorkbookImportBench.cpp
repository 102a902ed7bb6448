// The workbook import of a 1,000-row and a 10,000-row selection of five columns, through
// the main library and the real Sheetbridge.so into the program's host record over a
// seeded goods database, the workbook open in a window of the module's office (run it
// under xvfb-run). Only the import itself is timed, from "Продолжить" to its end. It
// reads each cell once and posts each value once, so the cost per row should stay as
// it is: at most 1.2 at 10,000 rows against 1,000 rows.
#include "bench/GrowthRatio.h"
#include "bench/SeededGoods.h"
#include "foundation/LibImportKivo.h"
#include "mainwin/HostMassProc.h"
#include "plugins/import/LibTuneFileImport.h"
#include "tests/office/OfficePluginDriver.h"
#include "tests/support/ImportHost.h"
#include "tests/support/OfficeUser.h"
#include "tests/support/OoxmlFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QTemporaryDir &Home()
{
    static QTemporaryDir home;
    return home;
}

// Goods rows from B2 on: name, article, price, country and tag count.
QString Workbook(int rows)
{
    const QString path = Home().filePath(QStringLiteral("goods%1.xlsx").arg(rows));
    if (QFile::exists(path))
        return path;
    OoxmlFixture::TXlsx book;
    QString data;
    const auto text = [](const QString &cell, const QString &value) {
        return "<c r=\"" + cell + "\" t=\"inlineStr\"><is><t>" + value + "</t></is></c>";
    };
    for (int row = 2; row < rows + 2; ++row) {
        const QString r = QString::number(row);
        data += "<row r=\"" + r + "\">" + text("B" + r, QStringLiteral("Чай зелёный № %1").arg(row)) +
            text("C" + r, QStringLiteral("%1").arg(row, 7, 10, QChar('0'))) + "<c r=\"D" + r + "\"><v>" +
            QString::number(row % 1000) + ".5</v></c>" + text("E" + r, QStringLiteral("Китай")) + "<c r=\"F" + r +
            "\"><v>1</v></c></row>";
    }
    book.SheetData = data;
    OoxmlFixture::WriteXlsx(path, book);
    return path;
}

void ImportSelection(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QString workbook = Workbook(rows);
    const QStringList captions = { "Товар", "Артикул", "Цена", "Страна", "name" };
    TuneFileOpenWrite(workbook);
    for (int i = 0; i < captions.size(); ++i)
        TuneFileWriteLine(MappingKey(captions[i]), QString(QChar('B' + i)));
    TuneFileClose();
    for (auto _ : state) {
        QTemporaryDir folder;
        TSqlConnection connection;
        SeedGoodsDatabase(folder, connection, 100);
        TGoodsHost host(connection);

        double seconds = 0;
        TModalScript script;
        script.Dialogs["ImpXLS_"] =
            WhenReady([](QDialog *dialog) { return dialog->findChild<QPushButton *>("BitBtn2")->isEnabled(); },
                      [&](QDialog *dialog) {
                          auto *next = dialog->findChild<QPushButton *>("BitBtn2");
                          TOfficeUser user(workbook);
                          if (!user.Workbook.is())
                              return;
                          user.Select(QStringLiteral("B2:F%1").arg(rows + 1).toLatin1().constData());
                          next->click();
                          QElapsedTimer timer;
                          timer.start();
                          next->click();
                          seconds = timer.nsecsElapsed() / 1e9;
                      });
        ImportFromExcel(workbook, HostMassProc());
        const int imported = connection.QueryValue("SELECT count(*) FROM tab1").toInt() - 100;
        if (imported != rows)
            state.SkipWithError("not every row was imported");
        state.SetIterationTime(seconds);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "The workbook import needs a display for the office's window: run it under xvfb-run.\n");
        return 1;
    }
    QApplication application(argc, argv);
    qputenv("HOME", Home().path().toUtf8());
    qputenv("XDG_DATA_HOME", Home().filePath(".local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", Home().filePath(".config").toUtf8());
    BindMainLibrary();
    SetMainLibraryFolder(ORNAVIK_BIN_DIR);
    constexpr int small = 1000;
    constexpr int large = 10000;
    benchmark::RegisterBenchmark("import selection", ImportSelection)
        ->Arg(small)
        ->Arg(large)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return RunWithGrowthRatios(argc, argv, "Workbook import", small, large, 1.2);
}
