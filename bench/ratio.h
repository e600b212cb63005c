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
