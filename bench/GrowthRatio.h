// Benchmarks run at a small and a large size: after the usual table the cost per row
// at the large size is printed against the cost per row at the small one, so that a
// cost that grows faster than the rows shows as a ratio above 1.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class TGrowthReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // With repetitions only the median stands for a size.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            Times[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Per benchmark, its time by the size argument.
    std::map<std::string, std::map<std::string, double>> Times;
};

// Runs the registered benchmarks and prints, under the title, every benchmark's cost
// per row at large rows against small rows.
inline int RunWithGrowthRatios(int argc, char **argv, const char *title, int small, int large, double limit)
{
    benchmark::Initialize(&argc, argv);
    TGrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%s, cost per row at %d rows against %d rows (limit %.2f):\n", title, large, small, limit);
    for (const auto &[name, times] : reporter.Times) {
        const auto smallTime = times.find(std::to_string(small));
        const auto largeTime = times.find(std::to_string(large));
        if (smallTime != times.end() && largeTime != times.end() && smallTime->second > 0)
            std::printf("  %-28s %6.2f\n", name.c_str(),
                        (largeTime->second / large) / (smallTime->second / small));
    }
    benchmark::Shutdown();
    return 0;
}
