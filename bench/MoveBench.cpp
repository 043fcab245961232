// How long "Patch to Game" takes when it moves a map into the expansion area
// (the goal: 200 ms at most): the first move, which grows the sample image
// to 4 MiB, and a later one, which frees the room's earlier block.
// Run: build/bin/move_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "core/areaprops/RoomSession.h"
#include "core/image/Messages.h"
#include "core/image/RawFile.h"
#include "core/rooms/WorkingFile.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kSmallHouse = 21;

const Bytes& sampleImage() {
    static const Bytes image = cli::BuildSampleImage();
    return image;
}

// The small house opened with `table` as its map.
void openWith(rooms::RoomSession& session, const std::filesystem::path& dir, const Bytes& table) {
    session.SelectArea(kSmallHouse);
    romimage::WriteFileAt(dir / "game.CMP", rooms::kTileTablePosition, table);
    session.SelectAreaKeepingWorkingFile(kSmallHouse);
}

// Half random: too large for its place, smaller than a wholly random map.
Bytes halfRandom(std::uint32_t seed) {
    Bytes table = testsupport::RandomBytes(2048, seed);
    std::fill(table.begin(), table.begin() + 1024, 0);
    return table;
}

void moveRoom(benchmark::State& state, bool alreadyMoved) {
    testsupport::TempDir dir;
    testsupport::RecordingMessages messages;
    const auto image = dir / "game.smc";
    std::uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        testsupport::WriteBytes(image, sampleImage());
        rooms::RoomSession session(messages, dir.path());
        session.SetImage(image.string());
        openWith(session, dir.path(), halfRandom(++seed));
        if (alreadyMoved) {
            session.PatchToGame(rooms::MoveRoom::Allowed);
            // Grown again: it moves on and frees its block.
            openWith(session, dir.path(), testsupport::RandomBytes(2048, ++seed));
        }
        const std::uint32_t before = session.descriptor()->tileTableOffset;
        state.ResumeTiming();
        const auto patched = session.PatchToGame(rooms::MoveRoom::Allowed);
        if (!patched || session.descriptor()->tileTableOffset == before) {
            state.SkipWithError("the room did not move");
            return;
        }
    }
}

void BM_FirstMoveGrowsTheImage(benchmark::State& state) {
    moveRoom(state, false);
}
void BM_MoveOfAMovedRoom(benchmark::State& state) {
    moveRoom(state, true);
}

BENCHMARK(BM_FirstMoveGrowsTheImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MoveOfAMovedRoom)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
