/*
 * Tests lzss::decode against hand-made streams, each with the bytes it must produce and the number
 * of stream bytes it must consume. Further checks cover bytes after a stream's end, every stream
 * cut short, headers that do not describe a stream, the limit on output size and the text for each
 * failure. A failed decode returns its status with no data, so callers never receive partial
 * output.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/lzss/Lzss.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using lzss::DecodeStatus;

struct WorkedExample {
    const char* name;
    Bytes stream;
    Bytes output;
    // The number of stream bytes the decoder must use: the whole stream, but nothing after it.
    std::size_t consumed;
};

std::vector<WorkedExample> workedExamples() {
    return {
        {"five literals",
         {0x05, 0, 0, 0, 0x1F, 'A', 'B', 'C', 'D', 'E'},
         testsupport::BytesOf("ABCDE"),
         10},
        {"run through an overlapping reference",
         {0x0A, 0, 0, 0, 0x01, 'A', 0xDE, 0xE6},
         testsupport::BytesOf("AAAAAAAAAA"),
         8},
        {"references into the untouched ring",
         {0x28, 0, 0, 0, 0x00, 0x00, 0x1F, 0x00, 0x03},
         Bytes(40, 0),
         9},
        {"reference cut at n",
         {0x04, 0, 0, 0, 0x01, 'x', 0xDE, 0xE2},
         testsupport::BytesOf("xxxx"),
         8},
        {"two flag bytes",
         {0x09, 0, 0, 0, 0xFF, '1', '2', '3', '4', '5', '6', '7', '8', 0x01, '9'},
         testsupport::BytesOf("123456789"),
         15},
        {"reference three back",
         {0x08, 0, 0, 0, 0x07, 'a', 'b', 'c', 0xDE, 0xE2},
         testsupport::BytesOf("abcabcab"),
         10},
    };
}

TEST(Decode, WorkedExamples) {
    for (const auto& example : workedExamples()) {
        const auto result = lzss::decode(example.stream);
        ASSERT_TRUE(result.ok()) << example.name;
        EXPECT_EQ(result.data, example.output) << example.name;
        EXPECT_EQ(result.consumed, example.consumed) << example.name;
    }
}

TEST(Decode, StopsAtTheStreamsEndAndIgnoresWhatFollows) {
    auto stream = workedExamples()[0].stream;
    // Bytes after the end of the stream are never read, so consumed stays 10.
    stream.insert(stream.end(), {0xFF, 0xEE, 0xDD});
    const auto result = lzss::decode(stream);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.consumed, 10u);
}

TEST(Decode, EveryCutShortStreamIsTruncated) {
    for (const auto& example : workedExamples()) {
        // Every prefix shorter than consumed fails, including an empty one and a header cut short.
        for (std::size_t cut = 0; cut < example.consumed; ++cut) {
            const Bytes prefix(example.stream.begin(), example.stream.begin() + cut);
            const auto result = lzss::decode(prefix);
            EXPECT_FALSE(result.ok()) << example.name << " cut at " << cut;
            // A failure gives back no data at all, not the bytes decoded before the cut.
            EXPECT_TRUE(result.data.empty());
        }
    }
    EXPECT_EQ(lzss::decode(Bytes{0x05, 0, 0, 0, 0x1F, 'A'}).status, DecodeStatus::Truncated);
    // A reference whose second byte is missing.
    EXPECT_EQ(lzss::decode(Bytes{0x0A, 0, 0, 0, 0x01, 'A', 0xDE}).status, DecodeStatus::Truncated);
}

TEST(Decode, RefusesWhatIsNotAStream) {
    // A size of zero is refused as ZeroSize, even if bytes follow.
    EXPECT_EQ(lzss::decode(Bytes{0, 0, 0, 0, 0xFF, 1}).status, DecodeStatus::ZeroSize);
    // A plain tile table: the word after the size is not zero.
    EXPECT_EQ(lzss::decode(Bytes{0x10, 0x08, 0x11, 0x08, 0xFF}).status, DecodeStatus::NotAStream);
    // The fourth byte alone is non-zero here, enough to make a stream that would otherwise decode
    // "ABCDE" count as NotAStream.
    EXPECT_EQ(lzss::decode(Bytes{0x05, 0, 0, 1, 0x1F, 'A', 'B', 'C', 'D', 'E'}).status,
              DecodeStatus::NotAStream);
}

TEST(Decode, NeverProducesMoreThanTheMaximum) {
    const Bytes tenA = workedExamples()[1].stream;
    // The maximum is checked against the size the stream names, so 9 refuses a 10-byte result
    // while 10 accepts it.
    EXPECT_EQ(lzss::decode(tenA, 9).status, DecodeStatus::TooLarge);
    EXPECT_TRUE(lzss::decode(tenA, 10).ok());
    // The largest size a stream can name: 65535 zero bytes from the ring.
    Bytes huge = {0xFF, 0xFF, 0, 0};
    // Each pass adds a zero flag byte and eight two-byte references, counted as 8 * 34 = 272
    // bytes. 241 passes count 65552, so the decoder must stop at the 65535 the header names,
    // partway through the last reference.
    for (std::size_t produced = 0; produced < 65535; produced += 8 * 34) {
        huge.push_back(0x00);
        for (int k = 0; k < 8; ++k) {
            huge.insert(huge.end(), {0x00, 0x1F});
        }
    }
    const auto result = lzss::decode(huge);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.data, Bytes(65535, 0));
}

TEST(Decode, DescribesEveryFailure) {
    for (auto status : {DecodeStatus::Truncated, DecodeStatus::ZeroSize, DecodeStatus::NotAStream,
                        DecodeStatus::TooLarge}) {
        EXPECT_FALSE(lzss::describe(status).empty());
    }
}

}  // namespace
