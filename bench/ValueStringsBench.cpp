// Value strings carrying a whole print table, and the row filters of the office
// plug-ins: the cost must grow linearly with the rows (run at 10,000 and 100,000).
#include "foundation/LibValuesInString.h"
#include "foundation/StrsText.h"

#include <benchmark/benchmark.h>

namespace {

QString PrintTable(int rows)
{
    static const char *const marks[] = { "+", "", "2", "+", "3", "" };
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
    state.SetComplexityN(state.range(0));
}

void BM_ParseValueString(benchmark::State &state)
{
    const QByteArray text = ValueString(PrintTable(int(state.range(0))));
    for (auto _ : state) {
        TStringSet set;
        set.SetTextUtf8(text);
        benchmark::DoNotOptimize(set.Find(u"tableTxt")->GetValue().size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_DeleteUnmarkedThenExpand(benchmark::State &state)
{
    TTableText source;
    source.LoadTableFromText(PrintTable(int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        TTableText table = source;
        state.ResumeTiming();
        table.DeleteUnmarkedRows();
        table.ExpandMarkedRows(u"name");
        benchmark::DoNotOptimize(table.size());
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(BM_BuildValueString)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_ParseValueString)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_DeleteUnmarkedThenExpand)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
