#include "catalogue/AppData.h"
#include "catalogue/AppStats.h"
#include "platform/foundation/NSRunLoop.h"
#include "platform/foundation/NSUserDefaults.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct Scratch {
    std::filesystem::path folder;
    Scratch() {
        std::string pattern = "/tmp/vored-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        folder = pattern;
    }
    ~Scratch() { std::filesystem::remove_all(folder); }
};

// Progress on every catalogue sign, some right, some wrong.
AppStats::AnswerMap everySignAnswered() {
    AppStats::AnswerMap answers;
    std::int64_t n = 0;
    for (const Sign& sign : AppData::shared().signs) {
        answers.emplace(std::string(sign.id), n++ % 4);
    }
    return answers;
}

void BM_UpdateCounts(benchmark::State& state) {
    Scratch scratch;
    AppStats stats(NSUserDefaults::defaultsWithFile(scratch.folder / "Preferences.plist"));
    stats.setLastCorrectCount(everySignAnswered());
    for (auto _ : state) {
        stats.updateCounts();
        benchmark::DoNotOptimize(stats.correctCount());
    }
}
BENCHMARK(BM_UpdateCounts)->Repetitions(5)->ReportAggregatesOnly(true);

// One recorded answer as the quiz screen makes it: the total and the streak updated and written
// through, the recount, then the end of the run-loop turn, where the defaults are encoded and
// handed to the background writer. All of it is main-thread time.
void BM_AnswerStoreWork(benchmark::State& state) {
    Scratch scratch;
    auto defaults = NSUserDefaults::defaultsWithFile(scratch.folder / "Preferences.plist");
    AppStats stats(defaults);
    stats.setLastCorrectCount(everySignAnswered());
    stats.setFavorites({"1.1", "2.4", "3.24"});
    NSRunLoop::main().runOnce();
    const auto& signs = AppData::shared().signs;
    std::size_t next = 0;
    for (auto _ : state) {
        const Sign& sign = signs[next++ % signs.size()];
        auto answers = stats.lastCorrectCount();
        auto entry = answers.find(sign.id);
        stats.setTotalCorrectCount(stats.totalCorrectCount() + 1);
        entry->second += 1;
        stats.setLastCorrectCount(std::move(answers));
        NSRunLoop::main().runOnce();
    }
    defaults->waitForPendingSaves();
}
BENCHMARK(BM_AnswerStoreWork)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

} // namespace
