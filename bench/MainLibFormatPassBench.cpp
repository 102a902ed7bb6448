// The main library's format pass over a print table held in memory, with the real
// Calcform.so: one "GetFieldOfFormat" per cell. The cost must grow linearly with the
// cells (run at 10,000 and 100,000 rows of six columns).
#include "bench/GrowthRatio.h"
#include "foundation/LibPathsFiles.h"
#include "mainlib/LibFormatFields.h"
#include "mainlib/LibPlugins.h"
#include "platform/Cp1251Codec.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const QString kFormats = QStringLiteral("<Цена> := [### ### ### ### руб.][ ][00 коп.];\r\n\r\n"
                                        "<Вес> := [############ кг.][ ][000 гр.];\r\n\r\n"
                                        "<Штрихкод> := EAN13(12+1)[000000000000];\r\n\r\n");

QString PrintTable(int rows)
{
    QString text = QString::fromUtf8("NAME\tFIELD1\tFIELD2\tFIELD3\tFIELD4\tFIELD5\r\n"
                                     "+\tТовар\tЦена\tВес\tШтрихкод\tСтрана\r\n");
    text.reserve(text.size() + qsizetype(rows) * 64);
    for (int i = 0; i < rows; ++i) {
        text += QString::fromUtf8("+\tЧай чёрный № %1\t%2,50\t%3,125\t4006381%4\tИндия\r\n")
                    .arg(i)
                    .arg(i * 37 % 100000)
                    .arg(i % 50)
                    .arg(i % 100000, 5, 10, QLatin1Char('0'));
    }
    return text;
}

void BM_FormatPassMemory(benchmark::State &state)
{
    const QString table = PrintTable(int(state.range(0)));
    for (auto _ : state) {
        const std::optional<QString> formatted = FormatTableFieldsMem(table, 2);
        if (!formatted) {
            state.SkipWithError("the table did not load");
            return;
        }
        benchmark::DoNotOptimize(formatted->size());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 6);
}

} // namespace

BENCHMARK(BM_FormatPassMemory)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char **argv)
{
    // The formats file lives in the data folder: keep it away from the real home.
    QTemporaryDir home;
    const QByteArray root = QFile::encodeName(home.path());
    setenv("HOME", root.constData(), 1);
    setenv("XDG_DATA_HOME", (root + "/.local/share").constData(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/.config").constData(), 1);
    QCoreApplication app(argc, argv);

    QFile formats(FormatsFile());
    if (!formats.open(QIODevice::WriteOnly) || formats.write(EncodeCp1251(kFormats)) < 0)
        return 2;
    formats.close();
    SetPluginFolder(QStringLiteral(ORNAVIK_BIN_DIR));
    if (!LoadPluginLibrary(TPlugin::Calcform))
        return 2;

    return RunWithGrowthRatios(argc, argv, "Format pass over a print table", 10000, 100000, 3.00);
}
