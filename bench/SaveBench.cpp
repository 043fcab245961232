// A save of the map editor into a 4 MiB image: a few hundred bytes written
// through the image class, which keeps a restore point, puts the checksum in
// and replaces the file, with an empty history, one of 50 restore points and
// a full one (every save then drops the oldest); and bringing back a 4 MiB
// image from its restore point; and a save that keeps what another program
// wrote since it read the image. The aim: a save within 100 ms.
// Run: build/bin/save_bench

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "core/image/ImageFile.h"
#include "core/image/RestorePoints.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kRomSize = 4U << 20;
constexpr std::size_t kWriteSize = 300;

// A 4 MiB image with a copier header, no two of its blocks alike.
fs::path makeImage(const testsupport::TempDir& dir) {
    std::mt19937 random(11);
    Bytes rom(kRomSize);
    for (auto& b : rom) {
        b = static_cast<std::uint8_t>(random());
    }
    return testsupport::WriteImage(dir / "game.smc", rom);
}

// Save number `k`: its bytes and place differ from every other save's.
// Why it failed, or nothing.
std::string save(const fs::path& image, std::uint64_t k) {
    auto file = romimage::ImageFile::open(image);
    if (!file) {
        return file.error();
    }
    const Bytes bytes(kWriteSize, static_cast<std::uint8_t>(k * 7 + 1));
    const std::uint64_t position = 0x200 + (k * 0x2345) % (kRomSize - 0x10000);
    const auto written = file->write(position, bytes, "Patch to Game, save " + std::to_string(k));
    return written ? std::string() : written.error();
}

// Drops the newest restore points beyond `kept`.
void trimHistory(const fs::path& image, std::size_t kept) {
    if (kept == 0) {
        fs::remove_all(romimage::HistoryFolder(image));
        return;
    }
    const auto history = romimage::ListRestorePoints(image);
    for (std::size_t i = 0; history && i + kept < history->points.size(); ++i) {
        const auto& point = history->points[i];
        fs::remove(romimage::HistoryFolder(image) / (point.time + " " + point.action));
    }
}

void BM_SaveWithRestorePoint(benchmark::State& state) {
    const auto kept = static_cast<std::size_t>(state.range(0));
    testsupport::TempDir dir;
    const fs::path image = makeImage(dir);
    std::uint64_t k = 0;
    std::string failed;
    for (; k < kept && failed.empty(); ++k) {
        failed = save(image, k);
    }
    for (auto _ : state) {
        state.PauseTiming();
        trimHistory(image, kept);
        state.ResumeTiming();
        if (failed.empty()) {
            failed = save(image, k++);
        }
        if (!failed.empty()) {
            state.SkipWithError(failed.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveWithRestorePoint)
    ->Arg(0)
    ->Arg(50)
    ->Arg(romimage::kRestorePointsKept)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RestoreImage(benchmark::State& state) {
    testsupport::TempDir dir;
    const fs::path image = makeImage(dir);
    for (std::uint64_t k = 0; k < 20; ++k) {
        if (const std::string failed = save(image, k); !failed.empty()) {
            state.SkipWithError(failed.c_str());
            return;
        }
    }
    for (auto _ : state) {
        // Each restore takes the one before back: the image swaps between two.
        auto restored = romimage::RestoreImage(romimage::KnownImage(image), 1);
        if (!restored) {
            state.SkipWithError(restored.error().c_str());
            break;
        }
    }
}
BENCHMARK(BM_RestoreImage)->Unit(benchmark::kMillisecond)->UseRealTime();

// A save planned on the image as it was before another program wrote
// elsewhere: the save reads the image again under its lock and puts its
// bytes into it, keeping the other program's.
void BM_SaveKeepingAnotherProgramsWrite(benchmark::State& state) {
    testsupport::TempDir dir;
    const fs::path image = makeImage(dir);
    std::uint64_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        trimHistory(image, 0);
        auto stale = romimage::ImageFile::open(image);
        const std::string other = save(image, k++);
        state.ResumeTiming();
        const std::uint64_t position = 0x200 + kRomSize / 2 + (k * 0x111) % 0x10000;
        const auto written =
            stale ? stale->write(position, Bytes(kWriteSize, static_cast<std::uint8_t>(k)),
                                 "Save Dialogue")
                  : romimage::Status(romimage::Error{stale.error()});
        if (!other.empty() || !written) {
            state.SkipWithError(other.empty() ? written.error().c_str() : other.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveKeepingAnotherProgramsWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
