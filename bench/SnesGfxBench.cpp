// Drawing a whole 4 x 4-screen room (1024 x 1024 pixels) from the image's own
// graphics. Run: build/bin/snesgfx_bench

#include <benchmark/benchmark.h>

#include "core/graphics/RoomRenderer.h"
#include "core/lzss/Lzss.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

// Builds the image and loads area 0's graphics with the third argument 1 before the loop, so only
// RenderRoom is timed, once per iteration.
void BM_RenderRoom_4x4Screens(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::TestRom rom;
    testsupport::AreaLayout ranch{0x138000, 0x130000, 0x108000, 0xA000, 4, 4};
    rom.setArea(0, ranch);  // three graphics links, all at 0x090000
    rom.put(0x090000, lzss::encode(testsupport::GraphicsLike(0x4000, 1)));
    rom.put(0x108000, testsupport::TileTableLike(32768, 2));
    rom.putWord(0x108002, 0x0811);
    // Each palette table entry is a three-byte long pointer, so kPaletteTable + 3 is the entry for
    // the 1 passed to LoadRoomGraphics below, and 3 * 18 later is the entry for 18.
    rom.putLongPointer(snesgfx::kPaletteTable + 3, 0x0A8000);
    rom.put(0x0A8000, testsupport::RandomBytes(256, 3));
    const auto image = rom.write(dir / "game.smc");
    const auto graphics = snesgfx::LoadRoomGraphics(image.string(), 0, 1);
    // A failed load skips the benchmark with its error text instead of timing nothing.
    if (!graphics) {
        state.SkipWithError(graphics.error().c_str());
        return;
    }
    for (auto _ : state) {
        const snesgfx::RenderedRoom room = snesgfx::RenderRoom(graphics.value());
        // Keeps the pixel buffer in use, so the render cannot be dropped as dead work.
        benchmark::DoNotOptimize(room.pixels.data());
    }
}

// Here the tile table is stored LZSS-encoded, and loading runs inside the loop, so each iteration
// times reading and decoding as well as drawing.
void BM_LoadAndRenderRoom_4x4Screens(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::TestRom rom;
    rom.setArea(11, {0x13C000, 0x130400, 0x125C7E, 0xA400, 4, 4});
    rom.put(0x090000, lzss::encode(testsupport::GraphicsLike(0x4000, 1)));
    rom.put(0x125C7E, lzss::encode(testsupport::TileTableLike(32768, 4)));
    rom.putLongPointer(snesgfx::kPaletteTable + 3 * 18, 0x0A8000);
    rom.put(0x0A8000, testsupport::RandomBytes(256, 3));
    const auto image = rom.write(dir / "game.smc");
    for (auto _ : state) {
        const auto graphics = snesgfx::LoadRoomGraphics(image.string(), 11, 18);
        const snesgfx::RenderedRoom room = snesgfx::RenderRoom(graphics.value());
        benchmark::DoNotOptimize(room.pixels.data());
    }
}

BENCHMARK(BM_RenderRoom_4x4Screens)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndRenderRoom_4x4Screens)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
