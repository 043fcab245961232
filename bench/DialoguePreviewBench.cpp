// The dialogue editor's box preview drawn with the game's own font, as after
// a keystroke: the longest entry of the sample image laid out (its edges
// judged against the image's text) and painted (goal: 5 ms together).
// Run: build/bin/dialogue_preview_bench

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "apps/Tessel_Dialogue/BoxPreview.h"
#include "core/dialogue/DialogueStore.h"
#include "core/sample/SampleImage.h"
#include "support/TempDir.h"

#include "OffscreenMain.h"

namespace {

void BM_PaintLongestEntryInTheGamesFont(benchmark::State& state) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "sample.smc";
    testsupport::WriteBytes(path, cli::BuildSampleImage());
    dialogue::DialogueStore store;
    // Loading stops at the first step that fails and skips the benchmark before any timing starts.
    if (!store.OpenImage(path.string()) || !store.ScanPointerTable() || !store.LoadPieces()) {
        state.SkipWithError("the sample's dialogue did not load");
        return;
    }
    auto font = store.ReadFont();
    if (!font) {
        state.SkipWithError("the sample's font did not read");
        return;
    }
    // The index of the entry with the most characters. Only a strictly longer entry replaces it,
    // so among entries of equal length the lowest index wins.
    std::size_t longest = 0;
    for (std::size_t k = 1; k < store.EntryOffsets().size(); ++k) {
        if (store.Pieces()[k].Text.size() > store.Pieces()[longest].Text.size()) {
            longest = k;
        }
    }
    const std::u16string text = store.Pieces()[longest].Text;
    // An entry with no saved text is laid out against an empty string.
    const std::u16string saved = store.SavedText(longest).value_or(u"");
    dialoguewindow::BoxPreview preview;
    preview.setGameFont(std::move(font.value()), &store.Characters());
    // One layout is shown before the canvas is sized, so sizeHint is taken from a box that has
    // been laid out.
    preview.showBox(dialogue::LayOutBox(text, {}, saved));
    QImage canvas(preview.sizeHint(), QImage::Format_ARGB32);
    std::size_t typed = 0;
    for (auto _ : state) {
        // Appending "a" and "b" in turn makes each iteration's text differ from the one before, as
        // a keystroke would. Layout, clearing and painting all fall inside the timing.
        preview.showBox(dialogue::LayOutBox(text + (typed++ % 2 ? u"a" : u"b"), {}, saved));
        // Cleared each pass, so every render starts from the same pixels.
        canvas.fill(Qt::black);
        preview.render(&canvas);
        benchmark::DoNotOptimize(canvas.bits());
    }
    // For example "entry 12, 340 characters", giving the entry's index and its length in UTF-16
    // units.
    state.SetLabel("entry " + std::to_string(longest) + ", " + std::to_string(text.size()) +
                   " characters");
}

}  // namespace

BENCHMARK(BM_PaintLongestEntryInTheGamesFont)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RunOffscreenBenchmarks(argc, argv);
}
