// The text import over a 10,000-line and a 100,000-line file: reading and cutting the
// file into the grid model, and loading every row into a host whose procedures do
// nothing (progress window included, offscreen). Both grow with the lines only, so the
// large file should take at most 12 times as long as the small one; the ratios are
// printed last.
#include "bench/OursAgainstRaw.h"
#include "plugins/import/ImportLoader.h"
#include "plugins/import/TextGridModel.h"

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

// Measures how the text import grows with the number of lines, once for parsing alone and once for
// the loader alone. SourceFile writes a goods file for each size on first use, and both work
// functions read it through TTextGridModel. LoadAllRows then passes the parsed rows to a
// TImportLoader whose host table holds procedures that store nothing, so the loader's own work is
// what counts. main registers both works at both sizes and afterwards looks up their times by name
// and size for the ratios.
const QStringList Captions { "Товар", "Артикул", "Цена", "Страна" };

// Lists the captions one call at a time: the index counts from 1 and is moved on by each call.
// Index 4 gives the last caption, and index 5 gives an empty name. qstrncpy cuts a long caption to
// the buffer and ends it with a zero.
void GetFieldName(int32_t *index, char *name, int32_t size)
{
    const QByteArray caption = *index >= 1 && *index <= Captions.size() ? Captions[*index - 1].toUtf8() : QByteArray();
    qstrncpy(name, caption.constData(), size_t(size));
    ++*index;
}
void SetFieldValue(const char *caption, const char *value)
{
    // Keeps the compiler from treating the two arguments as unused.
    benchmark::DoNotOptimize(caption);
    benchmark::DoNotOptimize(value);
}
void Nothing()
{
}

// The entries go by position, so a procedure put in another place would be called for another
// purpose.
const TMassProc Host { &GetFieldName, &Nothing, &SetFieldValue, &Nothing, &Nothing, &Nothing,
                       &Nothing,      &Nothing, &Nothing,       0,        0,        0 };

QTemporaryDir &Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// A Windows-1251 file of goods, one in ten names quoted around a ";".
QString SourceFile(int lines)
{
    const QString path = Folder().filePath(QStringLiteral("goods%1.txt").arg(lines));
    // The benchmark library may call a work function several times while it settles the iteration
    // count, so the file is written once for each size and then reused.
    if (QFile::exists(path))
        return path;
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) {
        const QByteArray number = QByteArray::number(i);
        const QByteArray name = "\xD7\xE0\xE9 \xF7\xB8\xF0\xED\xFB\xE9 \xE1\xE0\xE9\xF5\xEE\xE2\xFB\xE9 " + number;
        bytes += (i % 10 ? name : '"' + name + "; 100 \xE3\"") + ';' + number.rightJustified(7, '0') + ';' +
            QByteArray::number(i % 1000) + ",50;\xD0\xEE\xF1\xF1\xE8\xFF\r\n";
    }
    // The local file object closes on return, which flushes the bytes before a caller opens the
    // path.
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

void ReadIntoGrid(benchmark::State &state)
{
    // Made ahead of the loop, so writing the file is not timed. The model is new in each
    // iteration, so parsing starts from an empty one.
    const QString path = SourceFile(int(state.range(0)));
    for (auto _ : state) {
        TTextGridModel model;
        model.LoadFile(path, ";");
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void LoadAllRows(benchmark::State &state)
{
    TTextGridModel model;
    model.LoadFile(SourceFile(int(state.range(0))), ";");
    TImportLoader loader(
        &Host, { TTuneFolder::Text, QString(), QStringLiteral("Импорт данных из текстового файла"), true, false });
    // The mapping rows must exist before their choices can be set; each then gets its own index,
    // so no two rows share a choice.
    loader.BuildMappingRows();
    for (int i = 0; i < loader.MappingRows.size(); ++i)
        loader.MappingRows[i].Choice = i;
    for (auto _ : state)
        loader.Load(model, TImportLoader::GridPlan(1, model.LineCount(), {}), nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    constexpr int small = 10000;
    constexpr int large = 100000;
    const std::pair<const char *, void (*)(benchmark::State &)> works[] = { { "read into grid", ReadIntoGrid },
                                                                            { "load all rows", LoadAllRows } };
    for (const auto &[name, work] : works)
        benchmark::RegisterBenchmark(name, work)->Arg(small)->Arg(large)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nText import, %d lines against %d lines (limit 12.00):\n", large, small);
    for (const auto &[name, work] : works) {
        // No fixed iteration count is registered here, so the run's name is just the work and its
        // size, as in "read into grid/10000".
        const auto one = reporter.Times.find(std::string(name) + "/" + std::to_string(small));
        const auto ten = reporter.Times.find(std::string(name) + "/" + std::to_string(large));
        if (one != reporter.Times.end() && ten != reporter.Times.end() && one->second > 0)
            std::printf("  %-15s %8.2f ms %8.2f ms  ratio %5.2f\n", name, one->second, ten->second,
                        ten->second / one->second);
    }
    benchmark::Shutdown();
    return 0;
}
