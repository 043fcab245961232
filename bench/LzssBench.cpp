// Encoding and decoding speed of the codec, and how much shorter the optimal
// parse is than the greedy baseline. Run: build/bin/lzss_bench

#include <benchmark/benchmark.h>

#include "core/lzss/Lzss.h"
#include "support/LzssReference.h"
#include "support/SampleData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The largest block the format holds, shaped like a room's tile table, and a
// graphics block of 256 tiles.
const Bytes& tileTable() {
    // Sized to lzss::kMaxDataSize, the largest block the codec accepts. It is built once and
    // shared by the encode and decode benchmarks, and the fixed seed gives the same bytes on every
    // run.
    static const Bytes data = testsupport::TileTableLike(lzss::kMaxDataSize, 2026);
    return data;
}
// 8192 bytes, which is 32 bytes for each of the 256 tiles the comment names.
const Bytes& graphics() {
    static const Bytes data = testsupport::GraphicsLike(8192, 2026);
    return data;
}

// Runs the greedy encoder once more, outside any timing, to set the two sizes side by side. A
// ratio below 1 means the measured stream is shorter: 30,000 against 32,000 gives 0.9375.
// Throughput counts input bytes, not stream bytes.
void reportSizes(benchmark::State& state, const Bytes& data, std::size_t streamSize) {
    const double greedy = static_cast<double>(testsupport::GreedyEncode(data).size());
    state.counters["stream_bytes"] = static_cast<double>(streamSize);
    state.counters["greedy_bytes"] = greedy;
    state.counters["optimum_over_greedy"] = static_cast<double>(streamSize) / greedy;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

using Encoder = Bytes (*)(std::span<const std::uint8_t>);

// Shared by both encoders. Only the last stream's size is kept, which is enough because the input
// never changes between iterations.
void encodeWith(benchmark::State& state, const Bytes& data, Encoder encoder) {
    std::size_t size = 0;
    for (auto _ : state) {
        const Bytes stream = encoder(data);
        size = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    reportSizes(state, data, size);
}

void encodeOptimal(benchmark::State& state, const Bytes& data) {
    // The timed part ends inside encodeWith; the counter below is added afterwards.
    encodeWith(state, data, lzss::encode);
    // The brute-force optimum (slow, so outside the timing): equal when the
    // encoder is optimal.
    state.counters["brute_force_optimum_bytes"] =
        static_cast<double>(testsupport::ShortestStreamSize(data));
}

void encodeGreedy(benchmark::State& state, const Bytes& data) {
    encodeWith(state, data, testsupport::GreedyEncode);
}

void decode(benchmark::State& state, const Bytes& data) {
    // Encoded once before the loop, so only decoding is timed.
    const Bytes stream = lzss::encode(data);
    for (auto _ : state) {
        const auto result = lzss::decode(stream);
        benchmark::DoNotOptimize(result.data.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_EncodeOptimal_TileTable65535(benchmark::State& s) {
    encodeOptimal(s, tileTable());
}
void BM_EncodeGreedy_TileTable65535(benchmark::State& s) {
    encodeGreedy(s, tileTable());
}
void BM_EncodeOptimal_Graphics8K(benchmark::State& s) {
    encodeOptimal(s, graphics());
}
void BM_EncodeGreedy_Graphics8K(benchmark::State& s) {
    encodeGreedy(s, graphics());
}
void BM_Decode_TileTable65535(benchmark::State& s) {
    decode(s, tileTable());
}
void BM_Decode_Graphics8K(benchmark::State& s) {
    decode(s, graphics());
}

// A block written back in place: the data made exactly as long as the
// greedy stream it replaces.
void encodeToGreedyLength(benchmark::State& state, const Bytes& data) {
    // The target is the greedy stream's length, worked out once before timing. When encodeToLength
    // meets it exactly, stream_bytes equals greedy_bytes and optimum_over_greedy reads 1.
    const std::size_t length = testsupport::GreedyEncode(data).size();
    std::size_t size = 0;
    for (auto _ : state) {
        const Bytes stream = lzss::encodeToLength(data, length);
        size = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    reportSizes(state, data, size);
}

void BM_EncodeToLength_TileTable65535(benchmark::State& s) {
    encodeToGreedyLength(s, tileTable());
}
void BM_EncodeToLength_Graphics8K(benchmark::State& s) {
    encodeToGreedyLength(s, graphics());
}

BENCHMARK(BM_EncodeOptimal_TileTable65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGreedy_TileTable65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeOptimal_Graphics8K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeGreedy_Graphics8K)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeToLength_TileTable65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeToLength_Graphics8K)->Unit(benchmark::kMillisecond);
// Decoding is fast enough to be reported in microseconds, while encoding is reported in
// milliseconds.
BENCHMARK(BM_Decode_TileTable65535)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Decode_Graphics8K)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
