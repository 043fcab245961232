// Making the sample image and its automatic menus, as `tessel-cli sample`
// does (without writing the files). Run: build/bin/sample_bench

#include <benchmark/benchmark.h>

#include "apps/tessel-cli/AutoMenus.h"
#include "core/sample/SampleImage.h"
#include "support/TempDir.h"

namespace {

void BM_BuildSampleImage(benchmark::State& state) {
    for (auto _ : state) {
        const auto image = cli::BuildSampleImage();
        benchmark::DoNotOptimize(image.data());
    }
}

void BM_SampleImageAndMenus(benchmark::State& state) {
    testsupport::TempDir dir;
    for (auto _ : state) {
        testsupport::WriteBytes(dir / "sample.smc", cli::BuildSampleImage());
        const auto menus = cli::BuildAutoMenus((dir / "sample.smc").string(), std::nullopt);
        benchmark::DoNotOptimize(menus.menus.data());
    }
}

BENCHMARK(BM_BuildSampleImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SampleImageAndMenus)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
