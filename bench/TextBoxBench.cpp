// The dialogue editor's per-keystroke work on the sample image: laying out
// the longest entry in the text box (its edges judged against the image's
// text), its pages checked and the lengths worked out (goal: 5 ms together),
// also for a translation twice its length; Replace All over all of its 1,176
// entries (goal: 100 ms); checking the pages of the whole script (goal:
// 50 ms); Wrap Text of every entry (goal: 200 ms).
// Run: build/bin/text_box_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/PageCheck.h"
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

// As after a keystroke: the shown entry's text has just changed to `text`.
void layOutAfterKeystroke(benchmark::State& state, const std::u16string& text) {
    Loaded& sample = loaded();
    const std::u16string saved = sample.store.SavedText(sample.longest).value_or(u"");
    std::size_t typed = 0;
    for (auto _ : state) {
        (void)sample.store.EditText(sample.longest, text + (typed++ % 2 ? u"a" : u"b"));
        const std::u16string& shown = sample.store.Pieces()[sample.longest].Text;
        const auto layout = dialogue::LayOutBox(shown, {}, saved);
        const auto faults = dialogue::PagesNotShown(sample.longest, shown);
        const auto lengths = sample.store.lengths();
        benchmark::DoNotOptimize(layout.pages.data());
        benchmark::DoNotOptimize(faults.data());
        benchmark::DoNotOptimize(lengths.blockUsed);
    }
    (void)sample.store.EditText(sample.longest, saved);
    state.SetLabel("entry " + std::to_string(sample.longest) + ", " + std::to_string(text.size()) +
                   " characters");
}

void BM_LayOutLongestEntryAndLengths(benchmark::State& state) {
    const Loaded& sample = loaded();
    const std::u16string text = sample.store.Pieces()[sample.longest].Text;
    layOutAfterKeystroke(state, text);
}

// A translation of the longest entry, every word changed and the whole
// written out four times: a text of over a thousand characters that has
// little left of the image's.
void BM_LayOutTranslatedLongestEntry(benchmark::State& state) {
    const Loaded& sample = loaded();
    std::u16string translated;
    for (int copy = 0; copy < 4; ++copy) {
        for (const char16_t c : sample.store.Pieces()[sample.longest].Text) {
            translated += c;
            if (c >= u'a' && c <= u'z') {
                translated += u'e';
            }
        }
    }
    layOutAfterKeystroke(state, translated);
}

void BM_CheckAllPages(benchmark::State& state) {
    const Loaded& sample = loaded();
    std::size_t found = 0;
    for (auto _ : state) {
        const auto faults =
            dialogue::PagesNotShown(sample.store.Pieces(), sample.store.EntryOffsets().size());
        found = faults.size();
        benchmark::DoNotOptimize(faults.data());
    }
    state.SetLabel(std::to_string(sample.store.EntryOffsets().size()) + " entries, " +
                   std::to_string(found) + " pages not shown");
}

// Every entry wrapped as the command line does with the image: its text
// judged against the image's.
void BM_WrapAllEntries(benchmark::State& state) {
    const Loaded& sample = loaded();
    const std::size_t listed = sample.store.EntryOffsets().size();
    std::size_t changed = 0;
    for (auto _ : state) {
        changed = 0;
        for (std::size_t k = 0; k < listed; ++k) {
            const std::u16string& text = sample.store.Pieces()[k].Text;
            const std::u16string wrapped =
                dialogue::WrapText(text, sample.store.SavedText(k).value_or(u""));
            changed += wrapped != text ? 1 : 0;
        }
        benchmark::DoNotOptimize(changed);
    }
    state.SetLabel(std::to_string(listed) + " entries, " + std::to_string(changed) + " changed");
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
BENCHMARK(BM_LayOutTranslatedLongestEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAllPages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapAllEntries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplaceAllEntries)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
