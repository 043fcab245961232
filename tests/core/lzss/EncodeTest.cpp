#include <gtest/gtest.h>

#include "core/lzss/Lzss.h"
#include "support/LzssReference.h"
#include "support/SampleData.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace testsupport;

// consumed must equal the stream size: the encoder writes nothing after the end of the stream.
void expectRoundTrip(const Bytes& data, const std::string& what) {
    const Bytes stream = lzss::encode(data);
    ASSERT_FALSE(stream.empty()) << what;
    const auto decoded = lzss::decode(stream);
    ASSERT_TRUE(decoded.ok()) << what;
    EXPECT_EQ(decoded.consumed, stream.size()) << what;
    ASSERT_EQ(decoded.data, data) << what;
}

TEST(Encode, RoundTripsRandomAndStructuredData) {
    // Sizes around 8 (one flag byte per eight items), 34 (the reference length counted in
    // DecodeTest), 2048 (the farthest reference), and the 65535-byte limit.
    const std::size_t sizes[] = {1,  2,   3,    4,    7,    8,    9,     33,    34,
                                 35, 255, 2047, 2048, 2049, 4096, 20000, 65534, 65535};
    std::uint32_t seed = 1;
    for (std::size_t size : sizes) {
        expectRoundTrip(RandomBytes(size, seed++), "random " + std::to_string(size));
        expectRoundTrip(RandomAlphabet(size, 3, seed++), "alphabet " + std::to_string(size));
        expectRoundTrip(TileTableLike(size, seed++), "tile table " + std::to_string(size));
        expectRoundTrip(GraphicsLike(size, seed++), "graphics " + std::to_string(size));
        expectRoundTrip(Bytes(size, 0), "zeros " + std::to_string(size));
        expectRoundTrip(Bytes(size, 0xA5), "run " + std::to_string(size));
    }
}

TEST(Encode, MatchesReachIntoTheZeroHistoryAndAcrossTheRing) {
    // Zeros at the start come from the ring that was never written.
    Bytes data(100, 0);
    data.push_back(1);
    const Bytes stream = lzss::encode(data);
    EXPECT_EQ(lzss::decode(stream).data, data);
    // The 100 zeros fit in three references (3 * 34 = 102 >= 100), so the stream is at most the
    // 4-byte header, 1 flag byte, 6 reference bytes and 1 literal: 12 bytes.
    EXPECT_LE(stream.size(), 4u + 1 + 6u + 1);  // three references and a literal at most

    // A block repeated exactly 2048 bytes later: the farthest reference there is.
    Bytes far = RandomBytes(2048, 7);
    const Bytes again(far.begin(), far.begin() + 200);
    far.insert(far.end(), again.begin(), again.end());
    expectRoundTrip(far, "distance 2048");
    // If the repeated 200 bytes were stored as literals they would add well over 40 bytes, so this
    // bound shows they were coded as one far reference.
    EXPECT_LT(lzss::encode(far).size(), lzss::encode(RandomBytes(2048, 7)).size() + 40);
}

TEST(Encode, RefusesDataThatCannotBeStored) {
    EXPECT_TRUE(lzss::encode(Bytes{}).empty());
    // 65536 bytes cannot be named in the size field, so encode returns an empty stream, as it does
    // for no data.
    EXPECT_TRUE(lzss::encode(Bytes(65536, 0)).empty());
    EXPECT_FALSE(lzss::encode(Bytes(65535, 0)).empty());
}

// ShortestStreamSize searches every parse, so these sizes stay small. Alphabets of 2 to 5 values
// give many matches; 256 gives few.
TEST(Encode, IsAsShortAsTheBruteForceOptimum) {
    std::uint32_t seed = 100;
    for (std::size_t size : {1, 2, 3, 5, 16, 40, 97, 160, 230}) {
        for (unsigned alphabet : {2u, 3u, 5u, 256u}) {
            const Bytes data = RandomAlphabet(size, alphabet, seed++);
            EXPECT_EQ(lzss::encode(data).size(), ShortestStreamSize(data))
                << size << " bytes over " << alphabet << " values";
        }
        const Bytes tiles = TileTableLike(size, seed++);
        EXPECT_EQ(lzss::encode(tiles).size(), ShortestStreamSize(tiles)) << size << " tile bytes";
    }
}

TEST(Encode, ReferenceCoveringTheLastTwoBytesBeatsTwoLiterals) {
    // Nine literals take 81 bits, eleven bytes; seven literals and a
    // reference to "ab" (cut at n) take 80 bits, ten bytes.
    const Bytes data = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'a', 'b'};
    expectRoundTrip(data, "tail reference");
    // 4 header bytes plus 10: 63 bits of literals and 17 for the reference make 80 bits.
    EXPECT_EQ(lzss::encode(data).size(), 4u + 10);
    EXPECT_EQ(ShortestStreamSize(data), 4u + 10);
}

TEST(Encode, NeverLongerThanGreedy) {
    std::uint32_t seed = 500;
    for (std::size_t size : {64, 1000, 8192, 32768}) {
        for (const Bytes& data : {TileTableLike(size, seed++), GraphicsLike(size, seed++),
                                  RandomAlphabet(size, 4, seed++), RandomBytes(size, seed++)}) {
            const Bytes greedy = GreedyEncode(data);
            // The baseline must decode correctly itself, or the size comparison below means
            // nothing.
            ASSERT_EQ(lzss::decode(greedy).data, data) << "the greedy baseline itself";
            EXPECT_LE(lzss::encode(data).size(), greedy.size()) << size;
        }
    }
}

// ---- a stream of a given length ----------------------------------------------------

// The longest stream of data: every byte a literal.
std::size_t literalsOnlySize(std::size_t n) {
    // 4 header bytes, n literal bytes and one flag byte per eight. For 9 bytes: 4 + 9 + 2 = 15.
    return 4 + n + (n + 7) / 8;
}

void expectExactly(const Bytes& data, std::size_t length, const std::string& what) {
    const Bytes stream = lzss::encodeToLength(data, length);
    ASSERT_EQ(stream.size(), length) << what;
    const auto decoded = lzss::decode(stream);
    ASSERT_TRUE(decoded.ok()) << what << ", " << length << " bytes";
    EXPECT_EQ(decoded.consumed, length) << what;
    ASSERT_EQ(decoded.data, data) << what << ", " << length << " bytes";
}

TEST(EncodeToLength, MeetsEveryLengthFromTheShortestToLiteralsOnly) {
    std::uint32_t seed = 900;
    const struct {
        const char* what;
        Bytes data;
    } cases[] = {
        {"tile table", TileTableLike(1024, seed++)},
        {"graphics", GraphicsLike(1024, seed++)},
        {"four values", RandomAlphabet(300, 4, seed++)},
        {"zeros", Bytes(700, 0)},
        {"a run", Bytes(200, 0x5A)},
        {"tail reference", {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'a', 'b'}},
        {"one byte", {0x42}},
    };
    for (const auto& c : cases) {
        const std::size_t shortest = lzss::encode(c.data).size();
        // Every length from the shortest stream to the all-literal one must be reachable, one byte
        // at a time.
        for (std::size_t length = shortest; length <= literalsOnlySize(c.data.size()); ++length) {
            expectExactly(c.data, length, c.what);
        }
    }
}

TEST(EncodeToLength, KeepsTheLengthOfAnotherEncodersStream) {
    // What rewriting a block in place needs: the new data, as long as the
    // stream the game's own compressor left there.
    std::uint32_t seed = 950;
    for (std::size_t size : {2048, 8192, 32768, 65535}) {
        const Bytes original = TileTableLike(size, seed++);
        // The room the greedy stream takes, standing for what an earlier compressor left in the
        // file.
        const std::size_t place = GreedyEncode(original).size();
        Bytes edited = original;
        // 300 zero bytes compress better, so the edited data must be padded out to place.
        std::fill(edited.begin() + 100, edited.begin() + 400, 0);  // simpler: shorter
        ASSERT_LT(lzss::encode(edited).size(), place);
        expectExactly(edited, place, "edited tile table of " + std::to_string(size));
        expectExactly(original, place, "tile table of " + std::to_string(size));
    }
    const Bytes graphics = GraphicsLike(8192, seed++);
    // One byte past the greedy size, to show that padding also works for data less regular than a
    // tile table.
    expectExactly(graphics, GreedyEncode(graphics).size() + 1, "graphics");
}

TEST(EncodeToLength, RefusesLengthsNoParseHas) {
    const Bytes tiles = TileTableLike(2048, 77);
    const std::size_t shortest = lzss::encode(tiles).size();
    // Distinct bytes, none zero: no reference anywhere, so one length only.
    Bytes distinct(200);
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        distinct[i] = static_cast<std::uint8_t>(i + 1);
    }
    const std::size_t only = literalsOnlySize(distinct.size());
    ASSERT_EQ(lzss::encode(distinct).size(), only);
    expectExactly(distinct, only, "distinct bytes");

    const struct {
        const char* what;
        Bytes data;
        std::size_t length;
    } cases[] = {
        {"shorter than the shortest stream", tiles, shortest - 1},
        {"far shorter", tiles, 5},
        {"only the head", tiles, 4},
        {"longer than literals only", tiles, literalsOnlySize(2048) + 2},
        {"incompressible, one byte longer", distinct, only + 1},
        {"incompressible, one byte shorter", distinct, only - 1},
        {"no data", Bytes{}, 10},
        {"data too large", Bytes(65536, 0), 20000},
        {"length beyond any stream", Bytes(100, 0), lzss::kMaxStreamSize + 100},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(lzss::encodeToLength(c.data, c.length).empty()) << c.what;
    }
}

}  // namespace
