#pragma once
// Keeps each benchmark's time per iteration (the median when runs are repeated), so that a
// program can print the ratio of a measured run to its reference after the runs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> perIteration, median, cpuPerIteration, cpuMedian;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name =
                r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                perIteration[name] = r.GetAdjustedRealTime();
                cpuPerIteration[name] = r.GetAdjustedCPUTime();
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                median[name] = r.GetAdjustedRealTime();
                cpuMedian[name] = r.GetAdjustedCPUTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Real time per iteration: the median when runs were repeated.
    double time(const std::string& name) const { return pick(median, perIteration, name); }
    // CPU time of this thread per iteration, likewise.
    double cpu(const std::string& name) const { return pick(cpuMedian, cpuPerIteration, name); }
    // "ours / reference: real 1.23x, CPU 1.10x" with the target, when both ran.
    void PrintRatio(const std::string& ours, const std::string& reference, const char* target = "") const
    {
        const double t = time(ours), r = time(reference), c = cpu(ours), rc = cpu(reference);
        if (t > 0 && r > 0)
            std::printf("%s / %s: real %.2fx, CPU %.2fx%s%s\n", ours.c_str(), reference.c_str(), t / r,
                        rc > 0 ? c / rc : 0.0, *target ? " " : "", target);
    }

private:
    static double pick(const std::map<std::string, double>& medians,
                       const std::map<std::string, double>& once, const std::string& name)
    {
        if (const auto m = medians.find(name); m != medians.end())
            return m->second;
        const auto it = once.find(name);
        return it == once.end() ? 0 : it->second;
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
