// Reading the view window from the working file and matching its 224 cells
// against the loaded menu entries. Run: build/bin/rooms_bench

#include <benchmark/benchmark.h>

#include <random>

#include "core/areaprops/RoomSession.h"
#include "core/menus/MenuIndex.h"
#include "support/RecordingMessages.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

// With kEntriesPerMenu this gives 100 × 88 = 8800 menu entries in all.
constexpr int kMenus = 100;
constexpr int kEntriesPerMenu = 88;

// 8800 entries whose keys are mostly not in the view, with the view's cells
// among the last ones, so that a search in order would walk nearly all.
std::vector<std::string> menuEntries(const rooms::ViewBuffers& view) {
    // A fixed seed, so every run builds the same entries.
    std::mt19937 random(7);
    std::vector<std::string> entries;
    // 8800 minus the view's cells are random keys, so the list still holds exactly 8800 entries
    // once the view's cells are appended; with 224 cells that is 8576 random ones.
    for (int k = 0; k < kMenus * kEntriesPerMenu - rooms::kViewCells; ++k) {
        menufile::CellBytes bytes{};
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        entries.push_back(menufile::CellKey(bytes) + "000");
    }
    // The view's keys go at the very end, the worst place for a search that walks the list from
    // the front.
    for (int i = 0; i < rooms::kViewCells; ++i) {
        entries.push_back(menufile::CellKey(view.cellBytes(i)) + "001");
    }
    return entries;
}

// Only tileBytes is filled, from tile-table-like data with seed 3; the other buffers keep their
// default contents.
rooms::ViewBuffers randomView() {
    rooms::ViewBuffers view;
    const auto bytes = testsupport::TileTableLike(rooms::kViewTileBytes, 3);
    std::copy(bytes.begin(), bytes.end(), view.tileBytes.begin());
    return view;
}

// The list is built before the loop, so only the index construction is timed.
void BM_BuildIndex_8800Entries(benchmark::State& state) {
    const auto entries = menuEntries(randomView());
    for (auto _ : state) {
        menufile::MenuIndex index(entries);
        benchmark::DoNotOptimize(index.entryCount());
    }
}

void BM_MatchView_224CellsAgainst8800Entries(benchmark::State& state) {
    const rooms::ViewBuffers view = randomView();
    // The index is built once, outside the timing; each iteration looks up every cell of the view
    // against it.
    const menufile::MenuIndex index(menuEntries(view));
    for (auto _ : state) {
        std::size_t found = 0;
        for (int i = 0; i < rooms::kViewCells; ++i) {
            found += index.find(view.cellBytes(i)).has_value();
        }
        benchmark::DoNotOptimize(found);
    }
}

void BM_ReadWindowAndMatch(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::TestRom rom;
    // Area 0 is given a tile table at 0x108000, and the word written at 0x108002 replaces two of
    // its bytes.
    rom.setArea(0, {0x138000, 0x130000, 0x108000, 0xA000, 4, 4});
    rom.put(0x108000, testsupport::TileTableLike(32768, 1));
    rom.putWord(0x108002, 0x0811);
    const auto image = rom.write(dir / "game.smc");
    testsupport::RecordingMessages messages;
    rooms::RoomSession session(messages, dir.path());
    session.SetImage(image.string());
    session.SelectArea(0);
    // The entries are made from the window as read right after SelectArea. Once the origin moves,
    // the cells being matched may no longer be among them.
    session.SetMenuEntries(menuEntries(session.view()));
    int step = 0;
    for (auto _ : state) {
        // x runs from 0 to 47, y advances every 48 steps, and both wrap after 2304 steps. For
        // example, step 50 gives the origin (2, 1).
        session.SetOrigin(step % 48, (step / 48) % 48);
        // Read before matching, so MatchCell looks at the window at the new origin.
        session.ReadWindow();
        std::size_t found = 0;
        for (int i = 0; i < rooms::kViewCells; ++i) {
            found += session.MatchCell(i).has_value();
        }
        benchmark::DoNotOptimize(found);
        ++step;
    }
}

BENCHMARK(BM_BuildIndex_8800Entries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchView_224CellsAgainst8800Entries)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadWindowAndMatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
