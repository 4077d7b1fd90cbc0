#pragma once

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Peak resident memory of this process so far.
inline double PeakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB on Linux
}

// The usual console table, keeping each benchmark's real time per iteration (ms; the
// median when the runs are repeated) so
// that a program can print ratios of benchmarks measured in the same run.
class TTimingReporter : public benchmark::ConsoleReporter {
public:
    TTimingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Iteration)
                FTimes.try_emplace(run.run_name.function_name, run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median") // repeated runs: their median counts
                FTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> RealTime(const std::string& name) const
    {
        const auto found = FTimes.find(name);
        if (found == FTimes.end() || found->second <= 0)
            return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, double> FTimes;
};
