// What the map window works out on every pointer move over the view (the
// status lines of the cell under the pointer) and after every change of the
// view (the exit and door marks): both must stay far below a millisecond.
// Run: build/bin/map_status_bench

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/rooms/MapStatus.h"
#include "core/rooms/ViewWindow.h"

namespace {

constexpr unsigned kScreensWide = 4;
constexpr int kSlots = 10;  // as many exits as a town has

rooms::ViewBuffers busyView() {
    std::mt19937 random(11);
    std::vector<std::uint8_t> file(40000);
    for (auto& b : file) {
        b = static_cast<std::uint8_t>(random());
    }
    rooms::ViewBuffers view;
    rooms::FillView(view, file, kScreensWide, {5, 3 * kScreensWide * 16});
    return view;
}

// Exits spread over the view's part of the area.
std::vector<rooms::ExitRecord> exits() {
    std::vector<rooms::ExitRecord> slots(kSlots);
    for (int k = 0; k < kSlots; ++k) {
        const int x = (5 + k) * 16 + 8;
        const int y = (3 + k) * 16 + 8;
        slots[static_cast<std::size_t>(k)] = {0x04,
                                              0x00,
                                              0x00,
                                              0x01,
                                              static_cast<std::uint8_t>(x & 0xFF),
                                              static_cast<std::uint8_t>(x >> 8),
                                              static_cast<std::uint8_t>(y & 0xFF),
                                              static_cast<std::uint8_t>(y >> 8)};
    }
    return slots;
}

void BM_CellStatus_EveryCellOfTheView(benchmark::State& state) {
    const rooms::ViewBuffers view = busyView();
    const auto slots = exits();
    for (auto _ : state) {
        std::size_t length = 0;
        for (int cell = 0; cell < rooms::kViewCells; ++cell) {
            const auto status = mapwindow::CellStatusText(view, cell, kScreensWide, slots);
            length += status.position.size() + status.contents.size();
        }
        benchmark::DoNotOptimize(length);
    }
}

void BM_ViewMarkers_WholeView(benchmark::State& state) {
    const rooms::ViewBuffers view = busyView();
    const auto slots = exits();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mapwindow::ViewMarkers(view, kScreensWide, slots).size());
    }
}

void BM_AreaAndPatchTexts(benchmark::State& state) {
    const rooms::PatchOutcome outcome{21, rooms::PatchOutcome::Map::Rewritten, 677, 682, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(mapwindow::AreaStatusText(5).size() +
                                 rooms::PatchOutcomeText(outcome).size());
    }
}

}  // namespace

BENCHMARK(BM_CellStatus_EveryCellOfTheView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ViewMarkers_WholeView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AreaAndPatchTexts);

BENCHMARK_MAIN();
