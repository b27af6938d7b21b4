// The cost of an analytics report to the main thread, with the real file outbox behind it.
#include "platform/analytics/Analytics.h"
#include "services/AppMetrics.h"
#include "support/FakeURLOpener.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Keeps the benchmark's settings and outbox out of the real home folder.
struct ScratchHome {
    std::string root;

    ScratchHome() {
        const char* base = std::getenv("TMPDIR");
        root = std::string(base && *base ? base : "/tmp") + "/vored-bench-XXXXXX";
        if (!mkdtemp(root.data())) {
            std::abort();
        }
        setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    }
    ~ScratchHome() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void activate() {
    static ScratchHome home;
    static bool activated = [] {
        URLOpener::setShared(std::make_shared<FakeURLOpener>());
        AppMetrics::shared().activateAnalytics();
        return true;
    }();
    benchmark::DoNotOptimize(activated);
}

void BM_ReportEventWithParameter(benchmark::State& state) {
    activate();
    for (auto _ : state) {
        AppMetrics::shared().reportMistake("3.24");
    }
    Analytics::shared().flush();
}
BENCHMARK(BM_ReportEventWithParameter)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ReportEventByNameAlone(benchmark::State& state) {
    activate();
    for (auto _ : state) {
        AppMetrics::shared().reportShowSettings();
    }
    Analytics::shared().flush();
}
BENCHMARK(BM_ReportEventByNameAlone)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace
