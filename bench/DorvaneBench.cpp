// The door editor's hot paths: scrolling the view (reading the working file
// and matching its 224 cells against every loaded menu) and placing a door
// (which saves the whole patch at once). Run: build/bin/dorvane_bench

#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "core/doors/PointerSession.h"
#include "core/menus/MenuFiles.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

constexpr int kMenus = 100;

// An image, a ranch working file of tile-table-like bytes and 100 compiled
// menus: 8800 entries, the ranch's cells among the last ones.
struct Setup {
    testsupport::TempDir dir;
    dorvane::PointerSession session;

    Setup() {
        testsupport::TestRom().write(dir / "farm.SMC");
        std::vector<std::uint8_t> file(37000, 0);
        const auto table = testsupport::TileTableLike(32000, 5);
        std::copy(table.begin(), table.end(), file.begin() + 5000);
        testsupport::WriteBytes(dir / "farm.QVR", file);

        std::filesystem::create_directories(dir / "menus");
        std::mt19937 random(11);
        for (int m = 0; m < kMenus; ++m) {
            std::string text;
            for (int k = 0; k < 88; ++k) {
                menufile::CellValues values{};
                for (auto& value : values) {
                    value = static_cast<std::uint8_t>(random());
                }
                // The last ten menus hold the keys of the map's top rows.
                if (m >= kMenus - 10) {
                    const int tile = (m - (kMenus - 10)) * 88 + k;
                    const auto upper =
                        static_cast<std::size_t>(512 * (tile / 64) + 4 * (tile % 64));
                    for (std::size_t b = 0; b < 4; ++b) {
                        values[b] = table[upper + b];
                        values[b + 4] = table[upper + 256 + b];
                    }
                }
                text += menufile::CellText(values);
            }
            text += "XXX";
            std::vector<std::uint8_t> compiled(text.begin(), text.end());
            const auto picture = testsupport::BitmapBytes(128, 176, static_cast<std::uint32_t>(m));
            compiled.insert(compiled.end(), picture.begin(), picture.end());
            testsupport::WriteBytes(dir / "menus" / ("Menu " + std::to_string(m)), compiled);
        }
        session.LoadMenus(dir / "menus");
        session.NewPatch((dir / "farm.SMC").string());
        session.ChooseMap(dorvane::MapKind::Ranch);
    }
};

void BM_ScrollAndMatch224Cells(benchmark::State& state) {
    Setup setup;
    int step = 0;
    std::size_t matched = 0;
    for (auto _ : state) {
        setup.session.ScrollTo(8 * (step % 7), step % 9);
        for (int cell = 0; cell < 224; ++cell) {
            matched += setup.session.MatchCell(cell).has_value();
        }
        ++step;
    }
    benchmark::DoNotOptimize(matched);
}

void BM_LoadHundredMenus(benchmark::State& state) {
    Setup setup;
    for (auto _ : state) {
        setup.session.LoadMenus(setup.dir / "menus");
    }
}

void BM_PlaceDoorAndSavePatch(benchmark::State& state) {
    Setup setup;
    int cell = 0;
    for (auto _ : state) {
        setup.session.PlaceDoor(cell++ % 224);
    }
}

BENCHMARK(BM_ScrollAndMatch224Cells);
BENCHMARK(BM_LoadHundredMenus);
BENCHMARK(BM_PlaceDoorAndSavePatch);

}  // namespace

BENCHMARK_MAIN();
