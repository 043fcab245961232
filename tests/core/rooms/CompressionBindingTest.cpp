/*
 * Checks the binding between image files and the LZSS codec. DecompressFromImage and
 * DecompressToFile read a stream at a ROM offset. RecompressIntoImage writes new data back over an
 * existing stream, only if it fits the old stream's place. The fixture builds an image whose ROM
 * holds two encoded blocks back to back, so a tool can be seen to keep its neighbour, the checksum
 * and every other byte. Refusals are checked for their status and for leaving the image file byte
 * for byte as it was. The Packer's open, decompress, recompress and close calls are checked last,
 * with their error states.
 */
#include <gtest/gtest.h>

#include "core/image/Checksum.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/CompressionBinding.h"
#include "core/rooms/Packer.h"
#include "support/LzssReference.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using rooms::DecompressStatus;
using rooms::RecompressStatus;
using namespace testsupport;

// Three 32 KiB banks.
constexpr std::uint32_t kRomSize = 0x18000;
constexpr std::uint32_t kFirstBlock = 0x4000;  // two streams back to back from here

// A small image whose ROM holds two compressed blocks back to back, the way
// real images pack rooms and graphics, with a marker after them.
class BindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The ROM is random apart from the two streams, so a stray write shows up in a
        // byte-by-byte comparison.
        rom_ = RandomBytes(kRomSize, 42);
        firstData_ = TileTableLike(8192, 1);
        secondData_ = GraphicsLike(2048, 2);
        const Bytes first = lzss::encode(firstData_);
        const Bytes second = lzss::encode(secondData_);
        std::copy(first.begin(), first.end(), rom_.begin() + kFirstBlock);
        // The second stream starts right after the first, so a new first stream must not grow past
        // firstLength_.
        secondBlock_ = kFirstBlock + static_cast<std::uint32_t>(first.size());
        std::copy(second.begin(), second.end(), rom_.begin() + secondBlock_);
        firstLength_ = first.size();
        WriteImage(image_, rom_);
        // original_ keeps the whole file, header included, so refusals can be checked against
        // every byte.
        original_ = ReadBytes(image_);
    }

    Bytes romNow() const {
        const Bytes file = ReadBytes(image_);
        // WriteImage writes a 512-byte header before the ROM, which is dropped here so indexes are
        // ROM offsets.
        return {file.begin() + 512, file.end()};
    }

    TempDir dir_;
    // dir_ is declared first, so it exists before this path is built from it.
    std::filesystem::path image_ = dir_ / "game.smc";
    Bytes rom_;
    Bytes original_;
    Bytes firstData_;
    Bytes secondData_;
    std::uint32_t secondBlock_ = 0;
    std::size_t firstLength_ = 0;
};

TEST_F(BindingTest, DecompressesFromTheImage) {
    const auto result = rooms::DecompressFromImage(image_, kFirstBlock);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.data, firstData_);
    EXPECT_EQ(result.streamLength, firstLength_);
    EXPECT_EQ(rooms::DecompressFromImage(image_, secondBlock_).data, secondData_);
}

TEST_F(BindingTest, AnOpenImageDecompressesAsItsPathDoes) {
    const auto image = romimage::ImageFile::open(image_);
    ASSERT_TRUE(image.ok());
    // A stream, one the image cuts short, random bytes, and past the end.
    const Bytes stream = lzss::encode(RandomBytes(600, 9));
    const std::uint32_t cut = kRomSize - static_cast<std::uint32_t>(stream.size()) + 5;
    // The offsets cover both streams, random data at 0x100, a place near the end of the ROM, and
    // one past it. The path and open-image overloads must agree on status, data and stream length
    // at each one.
    for (const std::uint32_t at : {kFirstBlock, secondBlock_, cut, 0x100u, kRomSize + 16}) {
        const auto byPath = rooms::DecompressFromImage(image_.string(), at);
        const auto byImage = rooms::DecompressFromImage(image.value(), at);
        EXPECT_EQ(byImage.status, byPath.status) << at;
        EXPECT_EQ(byImage.data, byPath.data) << at;
        EXPECT_EQ(byImage.streamLength, byPath.streamLength) << at;
    }
}

TEST_F(BindingTest, DecompressToFileReplacesOnlyTheFirstNBytes) {
    const auto output = dir_ / "tempfile.bin";
    const Bytes longer(10000, 0xEE);
    WriteBytes(output, longer);
    const auto result = rooms::DecompressToFile(image_, secondBlock_, output);
    ASSERT_TRUE(result.ok());
    // size() is the count of decoded bytes written.
    EXPECT_EQ(result.size(), 2048u);
    Bytes expected = secondData_;
    // Only the first 2048 bytes are written; the rest of the longer file stays, because the file
    // is not truncated.
    expected.insert(expected.end(), longer.begin() + 2048, longer.end());
    EXPECT_EQ(ReadBytes(output), expected);

    const auto fresh = dir_ / "fresh.bin";
    ASSERT_TRUE(rooms::DecompressToFile(image_, kFirstBlock, fresh).ok());
    EXPECT_EQ(ReadBytes(fresh), firstData_);
}

TEST_F(BindingTest, AFailedDecompressionLeavesTheOutputAlone) {
    const auto output = dir_ / "tempfile.bin";
    const Bytes before(300, 0x5A);
    WriteBytes(output, before);
    const struct {
        const char* what;
        std::filesystem::path image;
        std::uint32_t offset;
        DecompressStatus status;
    } cases[] = {
        {"plain data", image_, 0x100, DecompressStatus::Undecodable},
        {"past the end", image_, kRomSize, DecompressStatus::PastEnd},
        {"far past the end", image_, 0x3FFFFF, DecompressStatus::PastEnd},
        {"no image", dir_ / "missing.smc", kFirstBlock, DecompressStatus::ImageUnavailable},
    };
    for (const auto& c : cases) {
        const auto result = rooms::DecompressToFile(c.image, c.offset, output);
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.size(), 0u) << c.what;
        // Each failure reports size 0 and leaves the file's old 300 bytes.
        EXPECT_EQ(ReadBytes(output), before) << c.what;
    }
    // A failure does not create the output either.
    const auto never = dir_ / "never.bin";
    EXPECT_FALSE(rooms::DecompressToFile(image_, 0x100, never).ok());
    EXPECT_FALSE(std::filesystem::exists(never));
}

TEST_F(BindingTest, AStreamCutOffByTheEndOfTheImageIsUnreadable) {
    const Bytes stream = lzss::encode(RandomBytes(600, 9));
    // at is chosen so that the stream minus its last five bytes ends exactly at the ROM's end.
    const std::uint32_t at = kRomSize - static_cast<std::uint32_t>(stream.size()) + 5;
    std::copy(stream.begin(), stream.end() - 5, rom_.begin() + at);
    WriteImage(image_, rom_);
    EXPECT_EQ(rooms::DecompressFromImage(image_, at).status, DecompressStatus::Undecodable);
    const auto result =
        rooms::RecompressIntoImage(romimage::KnownImage(image_), at, Bytes(10, 1), "Test");
    // With the old stream unreadable its length is unknown, so nothing can be written over it.
    EXPECT_EQ(result.status, RecompressStatus::OldStreamUnreadable);
}

TEST_F(BindingTest, RecompressWritesAStreamThatFitsAndKeepsTheNextBlock) {
    Bytes edited = firstData_;
    // Zeroing 500 bytes makes the data encode shorter than the old stream.
    std::fill(edited.begin() + 100, edited.begin() + 600, 0);  // simpler: compresses smaller
    const auto result =
        rooms::RecompressIntoImage(romimage::KnownImage(image_), kFirstBlock, edited, "Test");
    ASSERT_TRUE(result.written()) << static_cast<int>(result.status);
    EXPECT_EQ(result.oldLength, firstLength_);
    // Made as long as its place, which so keeps its size for the next change.
    EXPECT_LT(lzss::encode(edited).size(), firstLength_);
    // The new stream is made exactly as long as the old one, not as short as it could be.
    EXPECT_EQ(result.newLength, firstLength_);
    EXPECT_EQ(rooms::DecompressFromImage(image_, kFirstBlock).streamLength, firstLength_);

    const Bytes rom = romNow();
    ASSERT_EQ(rom.size(), kRomSize);
    EXPECT_EQ(rooms::DecompressFromImage(image_, kFirstBlock).data, edited);
    EXPECT_EQ(rooms::DecompressFromImage(image_, secondBlock_).data, secondData_);
    // Only the bytes of the new stream changed, and the checksum with them.
    EXPECT_TRUE(romimage::ChecksumIsRight(rom));
    for (std::size_t i = 0; i < kRomSize; ++i) {
        // The checksum bytes, from kChecksumComplementOffset up to 0x7FE0, may change with the
        // write, so they are skipped along with the new stream.
        const bool checksum = i >= romimage::kChecksumComplementOffset && i < 0x7FE0;
        if (!checksum && (i < kFirstBlock || i >= kFirstBlock + result.newLength)) {
            ASSERT_EQ(rom[i], rom_[i]) << "ROM offset " << i;
        }
    }
}

TEST_F(BindingTest, DataTheStreamAlreadyHoldsAreNotWritten) {
    // Streams of other encoders: the same data, other bytes than ours.
    const struct {
        const char* what;
        Bytes stream;
    } cases[] = {
        {"ours", lzss::encode(firstData_)},
        {"greedy", GreedyEncode(firstData_)},
        {"literals only", lzss::encodeToLength(firstData_, 4 + 8192 + 1024)},
    };
    for (const auto& c : cases) {
        std::copy(c.stream.begin(), c.stream.end(), rom_.begin() + kFirstBlock);
        WriteImage(image_, rom_);
        const Bytes before = ReadBytes(image_);
        const auto result = rooms::RecompressIntoImage(romimage::KnownImage(image_), kFirstBlock,
                                                       firstData_, "Test");
        // Data the old stream already decodes to count as unchanged, whatever bytes encode them,
        // and nothing is written.
        EXPECT_EQ(result.status, RecompressStatus::Unchanged) << c.what;
        EXPECT_FALSE(result.written()) << c.what;
        EXPECT_EQ(ReadBytes(image_), before) << c.what;
    }
}

TEST_F(BindingTest, AStreamStaysInsideItsBank) {
    // A stream whose bytes run over the end of its 32 KiB bank (the second:
    // the first ends in the cartridge header): the game
    // would read its tail from the bank's start, so the new one stops there.
    const Bytes data = TileTableLike(8192, 21);
    const Bytes stream = GreedyEncode(data);
    // The stream is placed so that it runs 100 bytes past 0x10000, the end of the second bank.
    const std::uint32_t at = 0x10000 - static_cast<std::uint32_t>(stream.size()) + 100;
    std::copy(stream.begin(), stream.end(), rom_.begin() + at);
    WriteImage(image_, rom_);
    const Bytes before = ReadBytes(image_);
    // StreamPlace counts the room only up to the bank's end: the stream's size less the 100 bytes
    // past it.
    EXPECT_EQ(rooms::StreamPlace(at, stream.size()), stream.size() - 100);

    Bytes simpler = data;
    std::fill(simpler.begin(), simpler.begin() + 1000, 0);
    ASSERT_LT(lzss::encode(simpler).size(), stream.size() - 100);
    const auto result =
        rooms::RecompressIntoImage(romimage::KnownImage(image_), at, simpler, "Test");
    ASSERT_TRUE(result.written());
    EXPECT_EQ(result.oldLength, stream.size() - 100);
    // The new stream fills the place exactly, so it ends at 0x10000, as the read length then
    // confirms.
    EXPECT_EQ(result.newLength, stream.size() - 100);
    const auto read = rooms::DecompressFromImage(image_, at);
    EXPECT_EQ(read.data, simpler);
    EXPECT_EQ(at + read.streamLength, 0x10000u);
    const Bytes after = ReadBytes(image_);
    EXPECT_TRUE(
        std::equal(after.begin() + 512 + 0x10000, after.end(), before.begin() + 512 + 0x10000));

    // Data whose shortest stream would cross the bank's end are refused.
    WriteImage(image_, rom_);
    // Fresh tile data with another seed need more room than the bank leaves, so they are refused
    // and the image stays as it was.
    const auto refused = rooms::RecompressIntoImage(romimage::KnownImage(image_), at,
                                                    TileTableLike(8192, 22), "Test");
    EXPECT_EQ(refused.status, RecompressStatus::DoesNotFit);
    EXPECT_EQ(refused.oldLength, stream.size() - 100);
    EXPECT_EQ(ReadBytes(image_), before);
}

TEST_F(BindingTest, ShortDataFillTheirPlaceAsFarAsTheyCan) {
    // 100 bytes cannot make a stream of the first block's length: the
    // longest stream they have is written.
    const Bytes data = RandomAlphabet(100, 3, 8);
    const auto result =
        rooms::RecompressIntoImage(romimage::KnownImage(image_), kFirstBlock, data, "Test");
    ASSERT_TRUE(result.written());
    // The bounds follow the same count as the literals-only stream: 4, plus 100 data bytes, plus
    // 100 / 8 rounded up = 13, with one byte of slack. These are still far shorter than the first
    // block's place.
    EXPECT_GE(result.newLength, 4u + 100 + 13);
    EXPECT_LE(result.newLength, 4u + 100 + 13 + 1);
    const auto read = rooms::DecompressFromImage(image_, kFirstBlock);
    EXPECT_EQ(read.data, data);
    EXPECT_EQ(read.streamLength, result.newLength);
    EXPECT_EQ(rooms::DecompressFromImage(image_, secondBlock_).data, secondData_);
}

TEST_F(BindingTest, EveryRefusalLeavesTheImageUntouched) {
    const struct {
        const char* what;
        std::uint32_t offset;
        Bytes data;
        RecompressStatus status;
    } cases[] = {
        {"longer stream", kFirstBlock, RandomBytes(8192, 3), RecompressStatus::DoesNotFit},
        {"plain data at the offset", 0x100, Bytes(16, 0), RecompressStatus::OldStreamUnreadable},
        {"offset past the end", kRomSize + 10, Bytes(16, 0), RecompressStatus::PastEnd},
        {"data too large", kFirstBlock, Bytes(65536, 0), RecompressStatus::CodecFailure},
        {"no data", kFirstBlock, Bytes{}, RecompressStatus::CodecFailure},
    };
    for (const auto& c : cases) {
        const auto result =
            rooms::RecompressIntoImage(romimage::KnownImage(image_), c.offset, c.data, "Test");
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(ReadBytes(image_), original_) << c.what;
    }
}

TEST_F(BindingTest, ARefusalForSizeNamesBothSizes) {
    const auto result = rooms::RecompressIntoImage(romimage::KnownImage(image_), secondBlock_,
                                                   RandomBytes(4000, 4), "Test");
    ASSERT_EQ(result.status, RecompressStatus::DoesNotFit);
    // newLength reports the encoded size of the data that would not fit, and oldLength the room of
    // the stream already there.
    EXPECT_EQ(result.newLength, lzss::encode(RandomBytes(4000, 4)).size());
    EXPECT_EQ(result.oldLength, lzss::encode(secondData_).size());
}

TEST_F(BindingTest, AMissingImageIsReported) {
    const auto result = rooms::RecompressIntoImage(romimage::KnownImage(dir_ / "missing.smc"),
                                                   kFirstBlock, Bytes(4, 0), "Test");
    EXPECT_EQ(result.status, RecompressStatus::ImageUnavailable);
    // The detail names the missing file.
    EXPECT_NE(result.detail.find("missing.smc"), std::string::npos);
}

TEST_F(BindingTest, ThePackerKnowsOnlyFormatTen) {
    rooms::Packer packer;
    Bytes buffer(rooms::kPackerBufferSize);
    std::uint32_t last = 0;
    // Before PackerOpenFile, every call returns 0 and the error is NotOpen.
    EXPECT_EQ(packer.PackerDecompress(buffer, 512 + kFirstBlock, buffer.size(), 10, 0, last), 0u);
    EXPECT_EQ(packer.lastError(), rooms::Packer::Error::NotOpen);

    ASSERT_EQ(packer.PackerOpenFile(image_, 1), 1);
    EXPECT_EQ(packer.PackerDecompress(buffer, 512 + kFirstBlock, buffer.size(), 9, 0, last), 0u);
    EXPECT_EQ(packer.lastError(), rooms::Packer::Error::BadFormat);
    EXPECT_EQ(packer.PackerDecompress(buffer, 512 + kFirstBlock, buffer.size(), 10, 0, last),
              firstData_.size());
    // last is given as a ROM offset without the header: that of the stream's final byte.
    EXPECT_EQ(last, kFirstBlock + firstLength_ - 1);
    // A maximum below n fails rather than writing past it.
    EXPECT_EQ(packer.PackerDecompress(buffer, 512 + kFirstBlock, 100, 10, 0, last), 0u);

    const Bytes data(500, 7);
    Bytes small(8);
    // 500 bytes of 7 cannot be packed into an 8-byte buffer, so the call fails with NoRoom.
    EXPECT_EQ(packer.PackerRecompress(data, small, data.size(), small.size(), 10, 0), 0u);
    EXPECT_EQ(packer.lastError(), rooms::Packer::Error::NoRoom);
    // Format 3 is refused for recompression too.
    EXPECT_EQ(packer.PackerRecompress(data, buffer, data.size(), buffer.size(), 3, 0), 0u);
    packer.PackerCloseFile();
    // After PackerCloseFile, decompression fails again as before the file was opened.
    EXPECT_EQ(packer.PackerDecompress(buffer, 512 + kFirstBlock, buffer.size(), 10, 0, last), 0u);
}

}  // namespace
