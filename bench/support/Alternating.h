#pragma once
// Honest side-by-side timing: the paths being compared run in turn, round after round
// (the first side of each round rotating), so that they share whatever the machine is
// doing; each side's figure is the median over the rounds, in wall time and in CPU
// time. CPU time is the whole process's (every thread, kernel time included) plus that
// of child processes waited for during the run, so a multi-threaded path and a
// pipeline of other programs are counted whole.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval& v) { return double(v.tv_sec) + double(v.tv_usec) * 1e-6; };
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9 + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Side {
    std::string name;
    std::function<void()> run;
    std::function<void()> prepare = {}; // untimed, before every run (e.g. removing old output)
};

struct SideTimes {
    std::string name;
    std::vector<double> wall, cpu; // seconds, one per round
    double WallMs() const { return Median(wall) * 1000; }
    double CpuMs() const { return Median(cpu) * 1000; }
};

constexpr int kRounds = 15;

inline std::vector<SideTimes> Alternate(const std::vector<Side>& sides, int rounds = kRounds)
{
    std::vector<SideTimes> times(sides.size());
    for (std::size_t i = 0; i < sides.size(); ++i)
        times[i].name = sides[i].name;
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < sides.size(); ++k) {
            const std::size_t i = (k + std::size_t(round)) % sides.size();
            if (sides[i].prepare)
                sides[i].prepare();
            const double cpu = ProcessCpuSeconds();
            const auto wall = std::chrono::steady_clock::now();
            sides[i].run();
            times[i].wall.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
            times[i].cpu.push_back(ProcessCpuSeconds() - cpu);
        }
    }
    return times;
}

// Each side's medians as counters (<name>_wall_ms, <name>_cpu_ms) of a benchmark that
// runs one iteration, and the ratios of the first side over each other side.
inline void Report(benchmark::State& state, const std::vector<SideTimes>& times)
{
    for (const SideTimes& t : times) {
        state.counters[t.name + "_wall_ms"] = t.WallMs();
        state.counters[t.name + "_cpu_ms"] = t.CpuMs();
    }
    for (std::size_t i = 1; i < times.size(); ++i) {
        state.counters[times[0].name + "/" + times[i].name + "_wall"] =
            times[0].WallMs() / times[i].WallMs();
        state.counters[times[0].name + "/" + times[i].name + "_cpu"] =
            times[0].CpuMs() / times[i].CpuMs();
    }
}

// One line a comparison, for the summary after the tables.
inline void PrintRatio(const char* what, const SideTimes& ours, const SideTimes& reference,
                       const char* goal)
{
    std::printf("%s: %s %.1f ms wall / %.1f ms CPU, %s %.1f ms wall / %.1f ms CPU; ratio %.2f "
                "wall, %.2f CPU (goal %s; medians of %zu alternating runs)\n",
                what, ours.name.c_str(), ours.WallMs(), ours.CpuMs(), reference.name.c_str(),
                reference.WallMs(), reference.CpuMs(), ours.WallMs() / reference.WallMs(),
                ours.CpuMs() / reference.CpuMs(), goal, ours.wall.size());
}

} // namespace bench
