// Value strings carrying a whole print table, and the row filters of the office
// plug-ins: the cost must grow linearly with the rows (run at 10,000 and 100,000).
#include "bench/GrowthRatio.h"
#include "foundation/LibValuesInString.h"
#include "foundation/StrsText.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

QString PrintTable(int rows)
{
    // Two tags in three rows: 100,000 rows stay within the tags one print makes.
    static const char *const marks[] = { "+", "", "2", "+", "", "" };
    QString text = QString::fromUtf8("NAME\tFIELD1\tFIELD2\tFIELD3\r\n+\tТовар\tЦена\tШтрихкод\r\n");
    text.reserve(text.size() + qsizetype(rows) * 48);
    for (int i = 0; i < rows; ++i) {
        text += QString::fromUtf8(marks[i % 6]);
        text += QString::fromUtf8("\tЧай чёрный № %1\t%2,50\t46%3\r\n").arg(i).arg(i % 1000).arg(i, 11, 10, QChar('0'));
    }
    return text;
}

QByteArray ValueString(const QString &table)
{
    TStringSet set;
    set.FindOrAdd("LabelTemplate")->SetValue(QString::fromUtf8("Ценник.docx"));
    set.FindOrAdd("FilePriceLabels")->SetValue(QString::fromUtf8("/home/u/Documents/ценники Ornavik/x.docx"));
    set.FindOrAdd("tableTxt")->SetValue(table);
    set.FindOrAdd("enf")->SetValueBool(false);
    set.FindOrAdd("shtrih")->SetValueInt(2);
    return set.GetTextUtf8();
}

void BM_BuildValueString(benchmark::State &state)
{
    const QString table = PrintTable(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ValueString(table));
}

void BM_ParseValueString(benchmark::State &state)
{
    const QByteArray text = ValueString(PrintTable(int(state.range(0))));
    for (auto _ : state) {
        TStringSet set;
        set.SetTextUtf8(text);
        benchmark::DoNotOptimize(set.Find(u"tableTxt")->GetValue().size());
    }
}

void BM_DeleteUnmarkedThenExpand(benchmark::State &state)
{
    // Every run starts from a copy of one table loaded once, so that it works on rows
    // laid out as a load lays them out, not on a heap churned by the runs before it.
    // Copying the list and dropping the last run's table are left out of the time.
    TTableText source;
    source.LoadTableFromText(PrintTable(int(state.range(0))));
    TTableText table;
    for (auto _ : state) {
        state.PauseTiming();
        table = source;
        table.detach();
        state.ResumeTiming();
        table.DeleteUnmarkedRows();
        if (!table.ExpandMarkedRows(u"name")) {
            state.SkipWithError("the rows ask for more tags than one print makes");
            return;
        }
        benchmark::DoNotOptimize(table.size());
    }
}

} // namespace

// Both sizes, each the median of interleaved repetitions: on a busy machine single
// runs of the small size vary by more than the linearity margin.
void Sizes(benchmark::internal::Benchmark *b)
{
    b->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_BuildValueString)->Apply(Sizes);
BENCHMARK(BM_ParseValueString)->Apply(Sizes);
BENCHMARK(BM_DeleteUnmarkedThenExpand)->Apply(Sizes);

int main(int argc, char **argv)
{
    std::vector<char *> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    return RunWithGrowthRatios(int(args.size()), args.data(), "Value strings and row filters", 10000, 100000, 3.00);
}
