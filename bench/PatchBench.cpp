// How fast patches are made and applied between two 4 MiB images that differ
// in scattered places and by a moved 64 KiB block, and how large they are.
// Run: build/bin/patch_bench

#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/patches/Bps.h"
#include "core/patches/Ips.h"
#include "core/patches/PatchFiles.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
// 4 × 1024 × 1024 = 4,194,304 bytes. The original and the edited image always have this same
// length.
constexpr std::size_t kSize = 4 * 1024 * 1024;

struct Pair {
    Bytes original;
    Bytes edited;
};

const Pair& images() {
    // The lambda runs once, on first use, and every benchmark shares the resulting pair.
    static const Pair pair = [] {
        Pair p;
        p.original = testsupport::GraphicsLike(kSize, 2026);
        p.edited = p.original;
        // A few hundred small edits: bytes, words, short texts.
        const Bytes noise = testsupport::RandomBytes(4096, 7);
        // Four hundred edits, each 1 + k % 12 bytes long (1 to 12) and copied from noise starting
        // at index k. The start is taken modulo kSize − 16, so even a 12-byte edit stays inside
        // the image. For k = 1 with noise[1] = 2, the start is 10487 + 26 = 10513 and 2 bytes are
        // written.
        for (std::size_t k = 0; k < 400; ++k) {
            const std::size_t at = (k * 10487 + noise[k] * 13) % (kSize - 16);
            std::copy_n(noise.begin() + static_cast<std::ptrdiff_t>(k), 1 + k % 12,
                        p.edited.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // Runs after the small edits, so it overwrites any that landed in its range. The edited
        // image then holds the same 64 KiB twice: once at 0x100000, where it was, and once at
        // 0x2F0003.
        std::copy_n(p.original.begin() + 0x100000, 0x10000, p.edited.begin() + 0x2F0003);
        return p;
    }();
    return pair;
}

using Maker = romimage::Result<Bytes> (*)(std::span<const std::uint8_t>,
                                          std::span<const std::uint8_t>);

// Times one patch maker; patch_bytes reports the size of the last patch made.
void make(benchmark::State& state, Maker maker) {
    const Pair& p = images();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto patch = maker(p.original, p.edited);
        size = patch->size();
        benchmark::DoNotOptimize(patch->data());
    }
    state.counters["patch_bytes"] = static_cast<double>(size);
    // Throughput is measured against the image size, not the patch size, so the BPS and IPS runs
    // compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void apply(benchmark::State& state, Maker maker, decltype(&patches::ApplyBps) applier) {
    const Pair& p = images();
    // The patch is made once, outside the timing. Each iteration applies it to the original and
    // compares the whole 4 MiB result with the edited image, so that comparison is part of the
    // timed work.
    const Bytes patch = maker(p.original, p.edited).value();
    for (auto _ : state) {
        const auto made = applier(patch, p.original);
        if (!made.ok() || made.value() != p.edited) {
            state.SkipWithError("the patch did not make the edited image");
            return;
        }
        benchmark::DoNotOptimize(made->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_MakeBps(benchmark::State& state) {
    make(state, &patches::MakeBps);
}
void BM_MakeIps(benchmark::State& state) {
    make(state, &patches::MakeIps);
}
void BM_ApplyBps(benchmark::State& state) {
    // Each applier is paired with the maker of its own format.
    apply(state, &patches::MakeBps, &patches::ApplyBps);
}
void BM_ApplyIps(benchmark::State& state) {
    apply(state, &patches::MakeIps, &patches::ApplyIps);
}

// What the command does: both images read, the patch made and written.
void BM_MakePatchFiles(benchmark::State& state) {
    // Both images are written once. Each iteration then times reading them, making the patch and
    // writing hack.bps over the previous one.
    const Pair& p = images();
    const testsupport::TempDir dir;
    testsupport::WriteImage(dir / "original.smc", p.original);
    testsupport::WriteImage(dir / "edited.smc", p.edited);
    for (auto _ : state) {
        const auto made =
            patches::MakePatchFiles(dir / "original.smc", dir / "edited.smc", dir / "hack.bps");
        if (!made) {
            // The returned error text becomes the reason shown for the skipped benchmark.
            state.SkipWithError(made.error().c_str());
            return;
        }
    }
}

BENCHMARK(BM_MakeBps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeIps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyBps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyIps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakePatchFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
