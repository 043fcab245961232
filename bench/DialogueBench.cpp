// The dialogue codec on the sample image's whole block (327,680 bytes from
// its first message to the end of the image): reading it into pieces and
// writing every piece, each in one pass and as the straightforward
// replace-all reference does it, then the time ratio of the two.
// Run: build/bin/dialogue_bench

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/TextCodec.h"
#include "core/sample/SampleImage.h"
#include "support/DialogueReference.h"
#include "support/TempDir.h"

namespace {

// Offset into the sample image where the measured block starts. The span below takes every byte
// from here to the image's end, so the block's length comes from the image's size, not from a
// constant in this file.
constexpr std::size_t kBlockStart = 512 + 0x1B0000;

// Built on the first call and kept in a function-local static, so no benchmark pays for making the
// image inside its timed loop.
const std::vector<std::uint8_t>& sampleImage() {
    static const auto image = cli::BuildSampleImage();
    return image;
}

// A view over the shared image with no copy, cheap enough to rebuild on every iteration.
std::span<const std::uint8_t> block() {
    return std::span(sampleImage()).subspan(kBlockStart);
}

// Decoded and split once with the one-pass decoder. Both encode benchmarks share this list, so the
// fast encoder and the reference encoder get identical input.
const std::vector<std::u16string>& pieces() {
    static const auto all = dialogue::SplitPieces(dialogue::DecodeTextBlock(block()));
    return all;
}

// Decoding and splitting are timed together. The result's data pointer goes to DoNotOptimize so
// the work cannot be dropped as unused.
void BM_DecodeAndSplit(benchmark::State& state) {
    for (auto _ : state) {
        const auto split = dialogue::SplitPieces(dialogue::DecodeTextBlock(block()));
        benchmark::DoNotOptimize(split.data());
    }
    // Throughput counts the raw block's bytes, so this run and its reference are reported on the
    // same scale.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block().size()));
}

// The split step is the same as in BM_DecodeAndSplit and only the decoder differs, so any gap in
// time belongs to decoding.
void BM_DecodeAndSplitReference(benchmark::State& state) {
    for (auto _ : state) {
        const auto split = dialogue::SplitPieces(testsupport::ReferenceDecodeTextBlock(block()));
        benchmark::DoNotOptimize(split.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block().size()));
}

void BM_EncodeAllPieces(benchmark::State& state) {
    for (auto _ : state) {
        // The encoded sizes are summed so that each EncodeText result is used and cannot be
        // optimised away.
        std::size_t bytes = 0;
        for (const auto& piece : pieces()) {
            bytes += dialogue::EncodeText(piece).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    // Shows how many pieces each iteration encodes.
    state.counters["pieces"] = static_cast<double>(pieces().size());
}

// The name must stay the fast benchmark's name plus "Reference", or RatioReporter will not pair
// the two.
void BM_EncodeAllPiecesReference(benchmark::State& state) {
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const auto& piece : pieces()) {
            bytes += testsupport::ReferenceEncodeText(piece).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["pieces"] = static_cast<double>(pieces().size());
}

// What the editor does when its window opens: the table and every piece
// from the image file.
void BM_LoadSampleDialogue(benchmark::State& state) {
    // The image file is written once, before the loop, so only opening, scanning and loading are
    // timed.
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir / "sample.smc", sampleImage());
    for (auto _ : state) {
        // A fresh store each iteration, so nothing loaded by the previous pass is reused.
        dialogue::DialogueStore store;
        // The three steps run in this order and stop at the first one that fails.
        if (!store.OpenImage((dir / "sample.smc").string()).ok() ||
            !store.ScanPointerTable().ok() || !store.LoadPieces().ok()) {
            state.SkipWithError("the sample image does not load");
            // Leaving the loop keeps a failing load from being repeated for every remaining
            // iteration.
            break;
        }
        benchmark::DoNotOptimize(store.Pieces().data());
    }
}

BENCHMARK(BM_DecodeAndSplit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAndSplitReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAllPieces)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeAllPiecesReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSampleDialogue)->Unit(benchmark::kMillisecond);

// Prints the usual table, then how many times faster each one-pass run is
// than its reference.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // The console table is printed first. Then the adjusted real time of each plain iteration run
    // is stored by name. Aggregate rows and failed runs are skipped so they cannot overwrite a
    // measured time.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                times_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    // Runs once after every benchmark has reported. A line is printed only when both the fast and
    // the reference time exist and the fast one is above zero. For example, 2.00 ms against a 9.00
    // ms reference prints "4.5 times faster". The times are in the registered unit, so the "ms"
    // label holds only while both runs use kMillisecond.
    void Finalize() override {
        ConsoleReporter::Finalize();
        // The names are written out here, so renaming either benchmark silently drops its ratio
        // line.
        for (const char* name : {"BM_DecodeAndSplit", "BM_EncodeAllPieces"}) {
            const auto fast = times_.find(name);
            const auto reference = times_.find(std::string(name) + "Reference");
            if (fast != times_.end() && reference != times_.end() && fast->second > 0) {
                std::printf("%s: %.2f ms, reference %.2f ms: %.1f times faster\n", name,
                            fast->second, reference->second, reference->second / fast->second);
            }
        }
    }

  private:
    // Keyed by benchmark name; a later run with the same name replaces the earlier time.
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Unknown arguments left after the library has taken its own flags end the program with 1
    // before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    // The custom reporter replaces the default console output; the library calls ReportRuns and
    // Finalize on it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
