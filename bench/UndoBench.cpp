// Undo and redo of a 1,000-cell paste in the map session (the goal: 50 ms
// at most, drawing included; the window's figure is in tessel_window_bench):
// the working file written back once, the view's cells set again.
// Run: build/bin/undo_bench

#include <benchmark/benchmark.h>

#include "core/areaprops/RoomSession.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace {

constexpr int kRanch = 0;  // 4 x 4 screens

// 40 x 25 cells from the top-left corner of the area.
std::vector<rooms::AreaCellEdit> pasteOf1000(const rooms::RoomSession& session) {
    const int objectRow = session.descriptor()->header.screensWide() * rooms::kCellsPerScreen;
    std::vector<rooms::AreaCellEdit> edits;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 40; ++column) {
            const auto k = static_cast<std::uint8_t>(row + column);
            edits.push_back({static_cast<std::uint32_t>(row * objectRow + column + 1),
                             {k, k, k, k, k, k, k, k},
                             k});
        }
    }
    return edits;
}

void BM_UndoRedoPaste1000(benchmark::State& state) {
    testsupport::TempDir dir;
    testsupport::RecordingMessages messages;
    testsupport::WriteBytes(dir / "game.smc", cli::BuildSampleImage());
    rooms::RoomSession session(messages, dir.path());
    session.SetImage((dir / "game.smc").string());
    if (!session.SelectArea(kRanch)) {
        state.SkipWithError("the ranch did not open");
        return;
    }
    session.beginStep("Paste");
    const auto pasted = session.paintAreaCells(pasteOf1000(session));
    session.endStep();
    if (!pasted || pasted->size() != 1000) {
        state.SkipWithError("the paste was refused");
        return;
    }
    bool undo = true;
    for (auto _ : state) {
        if (!(undo ? session.undo() : session.redo())) {
            state.SkipWithError("the step was refused");
            break;
        }
        undo = !undo;
    }
}

BENCHMARK(BM_UndoRedoPaste1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
