// The map editor's window on the sample image, offscreen: from the chooser's
// "OPEN" to the first fully drawn view, one scroll step's redraw, a mapshot
// and a paintbrush stroke.
// Run: build/bin/tessel_window_bench

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QScrollBar>

#include <memory>
#include <sstream>

#include "apps/Tessel/mapwindow/MapWindow.h"
#include "apps/tessel-cli/MenusCommand.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

#include "OffscreenMain.h"

namespace {

struct SampleFolder {
    testsupport::TempDir dir;
    QString image;
    mapwindow::ProgramPlaces places;

    SampleFolder() {
        testsupport::WriteBytes(dir / "sample.smc", cli::BuildSampleImage());
        image = QString::fromStdString((dir / "sample.smc").string());
        std::ostringstream quiet;
        cli::WriteAutoMenusInto(image.toStdString(), (dir / "menus").string(), std::nullopt, quiet,
                                quiet);
        places = {dir.path(), dir / "Tessel.ini", dir / "menus"};
    }
};

SampleFolder& sample() {
    static SampleFolder folder;
    return folder;
}

// Area 0 is the ranch (4 x 4 screens, stored plain); area 21 a house stored
// compressed, so that opening it decompresses its map.
void BM_OpenToFirstView(benchmark::State& state) {
    testsupport::RecordingMessages messages;
    mapwindow::MapWindow window(sample().places, messages);
    window.show();
    const int area = static_cast<int>(state.range(0));
    for (auto _ : state) {
        window.setImage(sample().image, QString());
        if (!window.SelectArea(area)) {
            state.SkipWithError("the area did not open");
            break;
        }
        window.repaint();
    }
}

void BM_ScrollOneStep(benchmark::State& state) {
    testsupport::RecordingMessages messages;
    mapwindow::MapWindow window(sample().places, messages);
    window.show();
    window.setImage(sample().image, QString());
    window.SelectArea(0);
    QScrollBar* bar = window.verticalScroll();
    int step = 1;
    for (auto _ : state) {
        bar->setValue(bar->value() + step);
        window.repaint();
        if (bar->value() == bar->maximum() || bar->value() == 0) {
            step = -step;
        }
    }
}

// A mapshot of the ranch (4 x 4 screens) at 32-pixel cells: 20 view blocks
// drawn off screen into one 512 x 512 picture, saved as a bitmap.
void BM_Mapshot32(benchmark::State& state) {
    testsupport::TempDir program;
    testsupport::WriteBytes(program / "Tessel.ini",
                            std::vector<std::uint8_t>{'S', 'P', 'R', 'I', 'T', 'E', 'S', 'I', 'Z',
                                                      'E', '=', '1', '\r', '\n'});
    mapwindow::ProgramPlaces places = sample().places;
    places.programFolder = program.path();
    places.settingsFile = program / "Tessel.ini";
    testsupport::RecordingMessages messages;
    mapwindow::MapWindow window(places, messages);
    window.show();
    window.setImage(sample().image, QString());
    window.SelectArea(0);
    for (auto _ : state) {
        window.Mapshot();
        state.PauseTiming();
        std::filesystem::remove(program / "Image1.bmp");
        state.ResumeTiming();
    }
}

// A stroke of 100 cells with the paintbrush: each cell entered with Shift
// held is painted, stored in the working file and drawn.
void BM_PaintbrushStroke100(benchmark::State& state) {
    testsupport::RecordingMessages messages;
    mapwindow::MapWindow window(sample().places, messages);
    window.show();
    window.setImage(sample().image, QString());
    window.SelectArea(0);
    window.specialAction(QStringLiteral("&Paintbrush"))->trigger();
    const int c = window.settings().cellSize;
    for (auto _ : state) {
        for (int k = 0; k < 100; ++k) {
            const int cell = k % 224;
            window.viewHovered(QPoint(cell % 16 * c + 1, cell / 16 * c + 1), Qt::ShiftModifier);
        }
        window.repaint();
    }
}

// Undo, then redo, of a paste of 1,000 cells (40 x 25) made through the
// session, as the Edit menu runs them: the working file written back and the
// view drawn again.
void BM_UndoRedoPaste1000(benchmark::State& state) {
    testsupport::RecordingMessages messages;
    mapwindow::MapWindow window(sample().places, messages);
    window.show();
    window.setImage(sample().image, QString());
    window.SelectArea(0);
    rooms::RoomSession& session = window.session();
    const int objectRow = session.descriptor()->header.screensWide() * rooms::kCellsPerScreen;
    std::vector<rooms::AreaCellEdit> edits;
    for (int k = 0; k < 1000; ++k) {
        const auto byte = static_cast<std::uint8_t>(k);
        edits.push_back({static_cast<std::uint32_t>(k / 40 * objectRow + k % 40 + 1),
                         {byte, byte, byte, byte, byte, byte, byte, byte},
                         byte});
    }
    session.beginStep("Paste");
    session.paintAreaCells(edits);
    session.endStep();
    bool undo = true;
    for (auto _ : state) {
        if (undo) {
            window.undoStep();
        } else {
            window.redoStep();
        }
        window.repaint();
        undo = !undo;
    }
    if (!messages.texts().empty()) {
        state.SkipWithError("a step was refused");
    }
}

BENCHMARK(BM_UndoRedoPaste1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mapshot32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintbrushStroke100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenToFirstView)->Arg(0)->Arg(21)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollOneStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
