#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

// The wall time of each frame, and the CPU time this thread spent in it: on a busy machine the
// wall time includes waiting for a core, the CPU time does not.
class FrameTimes {
public:
    template <class Frame> void measure(Frame&& frame) {
        auto start = std::chrono::steady_clock::now();
        double cpuStart = threadCpuMs();
        frame();
        cpu_.push_back(threadCpuMs() - cpuStart);
        wall_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }

    // median_ms, p95_ms (wall) and cpu_median_ms, cpu_p95_ms.
    void report(benchmark::State& state) const {
        put(state, "", wall_);
        put(state, "cpu_", cpu_);
        state.counters["frames"] = double(wall_.size());
    }

private:
    static double threadCpuMs() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }
    static void put(benchmark::State& state, const std::string& prefix, std::vector<double> times) {
        std::sort(times.begin(), times.end());
        auto percentile = [&](double p) {
            return times.empty() ? 0
                                 : times[std::min(times.size() - 1, std::size_t(p * times.size()))];
        };
        state.counters[prefix + "median_ms"] = percentile(0.5);
        state.counters[prefix + "p95_ms"] = percentile(0.95);
    }

    std::vector<double> wall_;
    std::vector<double> cpu_;
};
