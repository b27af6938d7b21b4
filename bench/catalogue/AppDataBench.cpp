#include "catalogue/CatalogueData.h"

#include <benchmark/benchmark.h>

namespace {

// One full build of the catalogue, as the shared instance does on first use.
void BM_BuildCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        auto signs = buildCatalogue();
        benchmark::DoNotOptimize(signs.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMicrosecond);

} // namespace
