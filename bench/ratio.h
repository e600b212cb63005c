#pragma once
// Keeps each benchmark's time per iteration (the median when runs are repeated), so that a
// program can print the ratio of a measured run to its reference after the runs.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> perIteration, median;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                perIteration[r.run_name.function_name] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median[r.run_name.function_name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const
    {
        if (const auto m = median.find(name); m != median.end())
            return m->second;
        const auto it = perIteration.find(name);
        return it == perIteration.end() ? 0 : it->second;
    }
};

// Runs the registered benchmarks repeated and interleaved, so that load on the machine falls on
// every side alike; flags given on the command line come later and win.
inline void RunRepeatedInterleaved(int argc, char** argv, RatioReporter& reporter, int repetitions = 5)
{
    std::string reps = "--benchmark_repetitions=" + std::to_string(repetitions);
    std::vector<char*> args{argv[0], reps.data(),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_report_aggregates_only=true")};
    args.insert(args.end(), argv + 1, argv + argc);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
