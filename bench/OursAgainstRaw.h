// Benchmarks in pairs, each work done our way and with raw calls in the same run; after
// the usual table the ratio of every pair is printed against its limit.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TOursAgainstRaw
{
    const char *Work;
    void (*Ours)(benchmark::State &);
    void (*Raw)(benchmark::State &);
};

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

// Registers "<work>/ours" and "<work>/raw" for every pair, runs setUp once after the
// command line is read, runs the benchmarks and prints the ratios under the title.
inline int RunOursAgainstRaw(int argc, char **argv, const std::vector<TOursAgainstRaw> &works, const char *title,
                             double limit, const std::function<void()> &setUp)
{
    for (const TOursAgainstRaw &work : works) {
        benchmark::RegisterBenchmark((std::string(work.Work) + "/ours").c_str(), work.Ours)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(work.Work) + "/raw").c_str(), work.Raw)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    setUp();
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%s, ours against raw (limit %.2f):\n", title, limit);
    for (const TOursAgainstRaw &work : works) {
        const auto ours = reporter.Times.find(std::string(work.Work) + "/ours");
        const auto raw = reporter.Times.find(std::string(work.Work) + "/raw");
        if (ours != reporter.Times.end() && raw != reporter.Times.end() && raw->second > 0)
            std::printf("  %-9s %6.2f\n", work.Work, ours->second / raw->second);
    }
    benchmark::Shutdown();
    return 0;
}
