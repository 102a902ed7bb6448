// The cost of formatting print-table cells through the Calcform string command, as
// the format pass does it, against calling the formatting directly.
#include <benchmark/benchmark.h>

#include "foundation/LibValuesInString.h"
#include "foundation/ModuleExports.h"
#include "plugins/calcform/LibFormFormt.h"
#include "plugins/calcform/uovffs.h"

#include <QCoreApplication>
#include <QStringList>

#include <dlfcn.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Times the same cell formatting over two generated lists of values by two routes. The command
// route packs each value, its field caption and the format text into one parameter string, passes
// it to a function looked up in a shared library and parses the string that comes back; the direct
// route calls FormatFieldValue in this process. Both routes set up the barcode encoder before the
// timed loop and release it after. The reporter gathers seconds per round under each benchmark's
// name, so the names registered in main must match those it puts together at the end.
constexpr int kCells = 100000;

const QString kFormats = QStringLiteral("<Товар> := [0];\r\n\r\n<Цена> := [### ### ### ### руб.][ ][00 коп.];\r\n\r\n"
                                        "<Вес> := [############ кг.][ ][000 гр.];\r\n\r\n"
                                        "<Штрихкод> := EAN13(12+1)[000000000000];\r\n\r\n");

struct TCellSet
{
    QString Field;
    QStringList Values;
};

TCellSet PriceCells()
{
    TCellSet cells { QStringLiteral("Цена"), {} };
    // The price wraps at a million and the fraction is not padded: i = 27028 gives 1000036, so the
    // cell reads "36,28", while i = 5 gives "185,5".
    for (int i = 0; i < kCells; ++i)
        cells.Values.append(QStringLiteral("%1,%2").arg(i * 37 % 1000000).arg(i % 1000));
    return cells;
}

TCellSet BarcodeCells()
{
    TCellSet cells { QStringLiteral("Штрихкод"), {} };
    // Seven fixed digits and five padded ones make the twelve that the barcode format has places
    // for; i = 42 gives "400638100042".
    for (int i = 0; i < kCells; ++i)
        cells.Values.append(QStringLiteral("4006381%1").arg(i % 100000, 5, 10, QLatin1Char('0')));
    return cells;
}

class TCalcform
{
public:
    TCalcform()
    {
        FHandle = dlopen(ORNAVIK_BIN_DIR "/Calcform.so", RTLD_NOW | RTLD_LOCAL);
        // A failed load or a missing symbol both leave the function pointer null, which is what
        // Loaded tests.
        if (FHandle)
            FInputOutputStr = reinterpret_cast<TInputOutputStrProc>(dlsym(FHandle, "InputOutputStr"));
    }
    ~TCalcform()
    {
        if (FHandle)
            dlclose(FHandle);
    }

    // Command calls through the pointer without testing it, so callers must check this first.
    bool Loaded() const { return FInputOutputStr != nullptr; }

    // One command the way the main library sends it: parameters built, result parsed.
    QString Command(const char *name, std::initializer_list<std::pair<const char *, QString>> params,
                    const char *key = nullptr)
    {
        TStringSet set;
        for (const auto &[param, value] : params)
            set.FindOrAdd(QString::fromLatin1(param))->SetValue(value);
        // Starts as an empty string so that there is valid text to parse even if the call sets
        // nothing.
        const char *result = "";
        // The UTF-8 parameter text is a temporary that lives only until this call returns.
        FInputOutputStr(name, set.GetTextUtf8().constData(), &result);
        // Without a key the answer is not parsed, which suits the set-up and tear-down commands.
        if (!key)
            return {};
        set.SetTextUtf8(result);
        const TFieldStr *field = set.Find(QString::fromLatin1(key));
        return field ? field->GetValue() : QString();
    }

private:
    void *FHandle = nullptr;
    TInputOutputStrProc FInputOutputStr = nullptr;
};

TCalcform &Module()
{
    static TCalcform module;
    return module;
}

void ThroughCommand(benchmark::State &state, const TCellSet &cells)
{
    TCalcform &module = Module();
    if (!module.Loaded()) {
        state.SkipWithError("Calcform.so not loaded");
        return;
    }
    // The encoder is created and variant 2 loaded before the clock starts, the same variant that
    // Directly loads.
    module.Command("CreateEAN13", {});
    module.Command("LoadDefaultEAN13", { { "value", QStringLiteral("2") } });
    for (auto _ : state)
        for (const QString &value : cells.Values)
            benchmark::DoNotOptimize(
                module.Command("GetFieldOfFormat",
                               { { "value", value }, { "field", cells.Field }, { "formats", kFormats } }, "result"));
    module.Command("DestroyEAN13", {});
    // One round formats the whole list, so the rate shown is per cell while the time shown is per
    // round.
    state.SetItemsProcessed(state.iterations() * kCells);
}

void Directly(benchmark::State &state, const TCellSet &cells)
{
    CreateEncoder();
    LoadEncoderVariant(2);
    for (auto _ : state)
        for (const QString &value : cells.Values)
            benchmark::DoNotOptimize(FormatFieldValue(kFormats, cells.Field, value));
    DestroyEncoder();
    state.SetItemsProcessed(state.iterations() * kCells);
}

// Prints, after the usual table, how many times dearer the command path is.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Aggregate rows such as means are passed over, and the iteration test keeps the division
        // from zero. A total of 1.2 s over 4 iterations is stored as 0.3 s.
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                FSeconds[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const char *format : { "Price", "EAN13" }) {
            // Indexing the map adds 0 for a benchmark that did not run, and the test below then
            // leaves its line out.
            const double command = FSeconds[std::string("GetFieldOfFormat/Command/") + format];
            const double direct = FSeconds[std::string("GetFieldOfFormat/Direct/") + format];
            if (command > 0 && direct > 0)
                std::printf("%s, %d cells: command %.1f ms, direct %.1f ms, ratio %.2f\n", format, kCells,
                            command * 1e3, direct * 1e3, command / direct);
        }
    }

private:
    std::map<std::string, double> FSeconds;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const TCellSet prices = PriceCells();
    const TCellSet barcodes = BarcodeCells();
    benchmark::RegisterBenchmark("GetFieldOfFormat/Command/Price", ThroughCommand, prices)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GetFieldOfFormat/Direct/Price", Directly, prices)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GetFieldOfFormat/Command/EAN13", ThroughCommand, barcodes)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GetFieldOfFormat/Direct/EAN13", Directly, barcodes)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
