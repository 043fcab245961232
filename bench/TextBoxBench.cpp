// The dialogue editor's per-keystroke work on the sample image: laying out
// the longest entry in the text box and working out the lengths (goal: 5 ms
// together), and Replace All over all of its 1,176 entries (goal: 100 ms).
// Run: build/bin/text_box_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/TextBox.h"
#include "core/sample/SampleImage.h"
#include "support/TempDir.h"

namespace {

// The sample's dialogue, loaded once.
struct Loaded {
    testsupport::TempDir dir;
    dialogue::DialogueStore store;
    std::size_t longest = 0;

    Loaded() {
        const auto path = dir.path() / "sample.smc";
        testsupport::WriteBytes(path, cli::BuildSampleImage());
        if (!store.OpenImage(path.string()) || !store.ScanPointerTable() || !store.LoadPieces()) {
            std::abort();
        }
        const auto& pieces = store.Pieces();
        const std::size_t listed = store.EntryOffsets().size();
        for (std::size_t k = 1; k < listed; ++k) {
            if (pieces[k].Text.size() > pieces[longest].Text.size()) {
                longest = k;
            }
        }
        (void)store.SelectPiece(longest);
    }
};

Loaded& loaded() {
    static Loaded sample;
    return sample;
}

void BM_LayOutLongestEntryAndLengths(benchmark::State& state) {
    Loaded& sample = loaded();
    const std::u16string text = sample.store.Pieces()[sample.longest].Text;
    std::size_t typed = 0;
    for (auto _ : state) {
        // As after a keystroke: the shown entry's text has just changed.
        (void)sample.store.EditText(sample.longest, text + (typed++ % 2 ? u"a" : u"b"));
        const auto layout = dialogue::LayOutBox(sample.store.Pieces()[sample.longest].Text);
        const auto lengths = sample.store.lengths();
        benchmark::DoNotOptimize(layout.pages.data());
        benchmark::DoNotOptimize(lengths.blockUsed);
    }
    (void)sample.store.EditText(sample.longest, text);
    state.SetLabel("entry " + std::to_string(sample.longest) + ", " + std::to_string(text.size()) +
                   " characters");
}

void BM_ReplaceAllEntries(benchmark::State& state) {
    Loaded& sample = loaded();
    bool forth = true;
    std::size_t count = 0;
    for (auto _ : state) {
        const auto replaced =
            forth ? sample.store.replaceAll(u"e~", u"E~") : sample.store.replaceAll(u"E~", u"e~");
        count = replaced.ok() ? replaced.value() : 0;
        forth = !forth;
    }
    state.SetLabel(std::to_string(count) + " replaced");
}

}  // namespace

BENCHMARK(BM_LayOutLongestEntryAndLengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllEntries)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
