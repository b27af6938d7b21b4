#include "platform/foundation/NSNotificationCenter.h"
#include "platform/foundation/NSUserDefaults.h"
#include "platform/foundation/PropertyListCodec.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// A scratch folder for the whole program, removed at exit.
const std::filesystem::path& scratch() {
    static std::filesystem::path folder = [] {
        std::string pattern = "/tmp/vored-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) {
            std::abort();
        }
        std::atexit([] { std::filesystem::remove_all(scratch()); });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// The progress a learner has after answering every sign: 186 streaks and 186 favourites.
void fill(NSUserDefaults& defaults) {
    std::map<std::string, std::int64_t> answers;
    std::vector<std::string> favorites;
    for (int i = 0; i < 186; ++i) {
        std::string id = std::to_string(i / 30 + 1) + "." + std::to_string(i % 30 + 1) + ".1";
        answers[id] = i % 4;
        favorites.push_back(id);
    }
    defaults.setObject(PropertyList::integerDictionary(answers), "lastAnswers");
    defaults.setObject(PropertyList::stringArray(favorites), "favorites");
    defaults.setInteger(1234, "totalCorrectCount");
    defaults.setDouble(17, "fontSize");
}

// Encoding on the main thread: the part of a coalesced save that the main thread pays.
void BM_EncodeDefaults(benchmark::State& state) {
    auto defaults = NSUserDefaults::defaultsWithFile(scratch() / "encode.plist");
    fill(*defaults);
    auto values = defaults->dictionaryRepresentation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(PropertyListCodec::encode(values));
    }
}
BENCHMARK(BM_EncodeDefaults)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole synchronous save: encode, write a temporary file, fsync, rename, fsync the folder.
void BM_SaveDefaults(benchmark::State& state) {
    auto defaults = NSUserDefaults::defaultsWithFile(scratch() / "save.plist");
    fill(*defaults);
    std::int64_t n = 0;
    for (auto _ : state) {
        defaults->setInteger(++n, "marathonScore");
        if (!defaults->synchronize()) {
            state.SkipWithError("save failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveDefaults)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void BM_LoadDefaults(benchmark::State& state) {
    auto path = scratch() / "load.plist";
    {
        auto defaults = NSUserDefaults::defaultsWithFile(path);
        fill(*defaults);
    }
    for (auto _ : state) {
        auto defaults = NSUserDefaults::defaultsWithFile(path);
        benchmark::DoNotOptimize(defaults->objectForKey("lastAnswers"));
    }
}
BENCHMARK(BM_LoadDefaults)->Repetitions(5)->ReportAggregatesOnly(true);

struct Receiver {
    int count = 0;
    void fontSizeDidChange() { ++count; }
};

void BM_PostToTenObservers(benchmark::State& state) {
    NSNotificationCenter center;
    std::vector<std::shared_ptr<Receiver>> receivers;
    for (int i = 0; i < 10; ++i) {
        receivers.push_back(std::make_shared<Receiver>());
        center.addObserver(receivers.back(), &Receiver::fontSizeDidChange, "fontSizeDidChange");
    }
    for (auto _ : state) {
        center.postNotificationName("fontSizeDidChange");
    }
    benchmark::DoNotOptimize(receivers.front()->count);
}
BENCHMARK(BM_PostToTenObservers)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
