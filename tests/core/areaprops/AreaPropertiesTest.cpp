/*
 * Tests the area-window helpers against small synthetic images: help texts and lists, palette
 * reading and writing, TPL export, gradient picking, LZSS graphics blocks, starting statistics,
 * tile property entries, copier-header handling and the planning of a graphics import. Most tests
 * build an image with TestRom, write it into a TempDir, call the function under test, then read
 * the file back. They compare it byte for byte with an expected copy whose checksum is made right.
 * The GraphicsBlocksTest fixture shares one setup: an encoded block at kBlock, followed directly
 * by two marker bytes.
 */
#include <gtest/gtest.h>

#include "core/areaprops/AreaPanelTexts.h"
#include "core/areaprops/GraphicsBlocks.h"
#include "core/areaprops/GraphicsTransfer.h"
#include "core/areaprops/PaletteEditor.h"
#include "core/areaprops/StartingStatistics.h"
#include "core/areaprops/TileProperties.h"
#include "core/image/Addressing.h"
#include "core/image/ColourWord.h"
#include "core/image/ImagePaths.h"
#include "core/lzss/Lzss.h"
#include "support/LzssReference.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using namespace areawindow;
using Bytes = std::vector<std::uint8_t>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::TestRom;
using testsupport::WriteBytes;

// Returns the image's bytes indexed by ROM offset: callers index the result directly with
// kPaletteAt, kBlock or 0x1AB0E.
Bytes romOf(const std::filesystem::path& image) {
    return TestRom::romOf(image);
}

// ---- texts -------------------------------------------------------------------

TEST(PageHelpText, ThePalettePageNamesTheTablesFilePosition) {
    // With no header size given, the text names $3BFD: the table at $39FD plus a 512-byte copier
    // header (0x39FD + 0x200 = 0x3BFD), as the header test further down confirms.
    const std::string help = PageHelpText(kPalettePage);
    EXPECT_NE(help.find("($3BFD)."), std::string::npos);
    EXPECT_EQ(PageHelpText(kStatisticsPage), "All values are in hex, except in the date.");
    // rfind with position 0 returns 0 only when the text starts with the given prefix, so this is
    // a starts-with check.
    EXPECT_EQ(WarningText().rfind("Warning:\r\nEditing compressed data", 0), 0u);
    EXPECT_EQ(PaletteNames().size(), 117u);
    EXPECT_EQ(PaletteNames()[0], "Ranch Spring Dawn");
    EXPECT_EQ(PaletteNames()[116], "74");
    EXPECT_EQ(GraphicsList().size(), 55u);
    // GraphicsOffset reads the hex number that begins an entry ("0D86AD = Golden Hen" gives
    // 0x0D86AD); entry 13 is the block the fixture below uses as kBlock.
    EXPECT_EQ(GraphicsOffset(GraphicsList()[13]), 0x0B2D11u);
}

// ---- palettes ------------------------------------------------------------------

constexpr std::uint32_t kPaletteAt = 0x150000;

// An image whose palette 2 lies at kPaletteAt and holds words k | 0x8000 for
// odd k (bit 15 set, which the editor ignores).
std::filesystem::path paletteImage(const TempDir& dir) {
    // The palette table holds 3-byte long pointers from 0x39FD, so palette 2's pointer sits at
    // 0x39FD + 3 * 2 = 0x3A03.
    TestRom rom;
    rom.putLongPointer(0x39FD + 3 * 2, kPaletteAt);
    for (std::uint16_t k = 0; k < 128; ++k) {
        // k * 200 is reduced below 0x8000 so bit 15 is free for the odd-k flag; for k = 1 the word
        // is 200 | 0x8000 = 0x80C8.
        rom.putWord(kPaletteAt + 2u * k,
                    static_cast<std::uint16_t>(k * 200 % 0x8000 | (k % 2 ? 0x8000 : 0)));
    }
    return rom.write(dir / "game.smc");
}

TEST(Palette, AnUnchangedPaletteComesBackWithOnlyBit15Cleared) {
    TempDir dir;
    const auto image = paletteImage(dir);
    const Bytes before = romOf(image);
    const auto cells = ReadPalette(image.string(), 2);
    ASSERT_TRUE(cells.ok());
    // Cell 1 holds 0x80C8 in the image but reads as plain 200, which shows bit 15 is dropped on
    // reading.
    EXPECT_EQ(cells.value()[1], romimage::SnesToChannels(200));
    ASSERT_TRUE(WritePalette(romimage::KnownImage(image), 2, cells.value()).ok());
    Bytes expected = before;
    // Only odd k had bit 15 set; the words are little-endian, so bit 15 is bit 7 of the byte at
    // +1, and & 0x7F clears it.
    for (std::size_t k = 1; k < 128; k += 2) {
        expected[kPaletteAt + 2 * k + 1] &= 0x7F;
    }
    // The write also makes the image checksum right, so the expected bytes are passed through
    // WithRightChecksum before comparing.
    EXPECT_EQ(romOf(image), testsupport::WithRightChecksum(expected));
}

TEST(Palette, APointerPastTheImageIsReportedAndNothingWritten) {
    TempDir dir;
    TestRom rom;
    // Palette 0's pointer aims far past the end of the test image, so both the read and the write
    // must fail.
    rom.putLongPointer(0x39FD, 0x3FFFFF);
    const auto image = rom.write(dir / "game.smc");
    const Bytes before = ReadBytes(image);
    EXPECT_FALSE(ReadPalette(image.string(), 0).ok());
    EXPECT_FALSE(WritePalette(romimage::KnownImage(image), 0, PaletteCells{}).ok());
    // Index 117 is one past the last of the 117 palette names (0 to 116) and is refused as well.
    EXPECT_FALSE(ReadPalette(image.string(), 117).ok());
    // The failed write must leave every byte of the file as it was.
    EXPECT_EQ(ReadBytes(image), before);
}

// 388 bytes is a 4-byte tag plus 128 cells of 3 bytes; the 1000-byte file already there must be
// cut to that length, not overwritten in part.
TEST(Palette, TheTplFileIs388BytesAndCutsALongerOne) {
    TempDir dir;
    PaletteCells cells{};
    cells[0] = {1, 2, 3};
    cells[127] = {31, 0, 16};
    const auto path = dir / "game.tpl";
    WriteBytes(path, Bytes(1000, 0xEE));
    ASSERT_TRUE(WriteTplFile(path, dir / "game.smc", cells).ok());
    const Bytes file = ReadBytes(path);
    ASSERT_EQ(file.size(), 388u);
    // Each 5-bit channel is stored times 8: {1, 2, 3} becomes 8, 16, 24, and below {31, 0, 16}
    // becomes 248, 0, 128.
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 7), (Bytes{0x54, 0x50, 0x4C, 0x00, 8, 16, 24}));
    EXPECT_EQ(Bytes(file.end() - 3, file.end()), (Bytes{248, 0, 128}));
}

// The table expects value = coordinate / 3, clamped to 0..31 only while dragging, and a marker at
// coordinate − 8. Once clamped, the marker is value * 3 − 8 instead: x 200 gives green 31 and
// marker 31 * 3 − 8 = 85, while x 94 stays unclamped with marker 86.
TEST(PickFromGradient, PressesAndClampedDrags) {
    const struct {
        int x, y;
        bool dragging;
        int green, blue, markerX, markerY;
    } cases[] = {
        {30, 45, false, 10, 15, 22, 37}, {95, 95, false, 31, 31, 87, 87},
        {200, 50, true, 31, 16, 85, 42},  // past the right edge
        {50, 300, true, 16, 31, 42, 85},  // past the bottom
        {-5, -9, true, 0, 0, -8, -8},     // past the left and top
        {94, 0, true, 31, 0, 86, -8},     // 94 \ 3 is 31: not clamped
    };
    for (const auto& c : cases) {
        const GradientPick pick = PickFromGradient(c.x, c.y, c.dragging);
        EXPECT_EQ(pick.green, c.green) << c.x << "," << c.y;
        EXPECT_EQ(pick.blue, c.blue) << c.x << "," << c.y;
        EXPECT_EQ(pick.markerX, c.markerX) << c.x << "," << c.y;
        EXPECT_EQ(pick.markerY, c.markerY) << c.x << "," << c.y;
    }
}

// ---- graphics blocks -------------------------------------------------------------

constexpr std::uint32_t kBlock = 0x0B2D11;

// Each test starts from a fresh image whose block at kBlock decodes to data_. The bytes AB CD
// right after the stream show any write that runs past the block's old end.
class GraphicsBlocksTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data_ = testsupport::GraphicsLike(4096, 7);
        const Bytes stream = lzss::encode(data_);
        rom_.put(kBlock, stream);
        // streamEnd_ is the first offset after the encoded stream, which is where the marker bytes
        // go.
        streamEnd_ = kBlock + static_cast<std::uint32_t>(stream.size());
        rom_.put(streamEnd_, {0xAB, 0xCD});  // the next block starts right behind
        image_ = rom_.write(dir_ / "farm.smc");
        // Output files are named from base_ plus an underscore, the six-digit hex offset and
        // ".GFX", as the expected paths farm_0B2D11.GFX and farm_0A0000.GFX show.
        base_ = (dir_ / "farm").string();
        gfx_ = dir_ / "farm_0B2D11.GFX";
    }

    TempDir dir_;
    TestRom rom_;
    Bytes data_;
    std::uint32_t streamEnd_ = 0;
    std::filesystem::path image_;
    std::string base_;
    std::filesystem::path gfx_;
};

TEST_F(GraphicsBlocksTest, DecompressWritesExactlyTheBlockEvenOverALongerFile) {
    // A longer file of 9000 bytes is already there; the decompressed file must come out exactly
    // data_ long, not keep that file's tail.
    WriteBytes(gfx_, Bytes(9000, 0x11));
    const auto saved = DecompressGraphics(image_.string(), base_, kBlock);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved.value(), "Decompressed graphics saved to:\r\n" + gfx_.string());
    EXPECT_EQ(ReadBytes(gfx_), data_);
}

TEST_F(GraphicsBlocksTest, AFailedDecompressionLeavesNoFile) {
    // No stream starts at 0x0A0000, so decoding fails with ErrorCode::Damaged and no partial .GFX
    // file may be left behind.
    const auto failed = DecompressGraphics(image_.string(), base_, 0x0A0000);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(
        failed.error(),
        "Decompression failed.  Likely reason:  Start of the data may have been overwritten.");
    EXPECT_EQ(failed.code(), romimage::ErrorCode::Damaged);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "farm_0A0000.GFX"));
}

// Decompress, then recompress the unedited file: the image, checksum included, must stay
// byte-identical.
TEST_F(GraphicsBlocksTest, RecompressingAnUnchangedBlockKeepsTheImage) {
    const Bytes before = ReadBytes(image_);
    DecompressGraphics(image_.string(), base_, kBlock);
    EXPECT_TRUE(RecompressGraphics(romimage::KnownImage(image_), base_, kBlock).ok());
    EXPECT_EQ(ReadBytes(image_), before);
}

TEST_F(GraphicsBlocksTest, AnUneditedBlockFromAnotherEncoderIsNotRewritten) {
    // The game's own compressor leaves other bytes than ours for the same tiles.
    const Bytes greedy = testsupport::GreedyEncode(data_);
    // The greedy stream decodes to the same tiles but differs in bytes, so re-encoding an unedited
    // file would change the image unless the recompress sees the data is unchanged.
    ASSERT_NE(greedy, lzss::encode(data_));
    rom_.put(kBlock, greedy);
    rom_.put(kBlock + static_cast<std::uint32_t>(greedy.size()), {0xAB, 0xCD});
    // Rewrites the same image path with the greedy stream in place of the fixture's.
    rom_.write(image_);
    const Bytes before = ReadBytes(image_);
    DecompressGraphics(image_.string(), base_, kBlock);
    EXPECT_TRUE(RecompressGraphics(romimage::KnownImage(image_), base_, kBlock).ok());
    EXPECT_EQ(ReadBytes(image_), before);
}

TEST_F(GraphicsBlocksTest, AnEditedBlockKeepsItsPlace) {
    const Bytes before = romOf(image_);
    DecompressGraphics(image_.string(), base_, kBlock);
    Bytes edited = data_;
    // Zeroing the first 1024 bytes makes the data pack shorter; the assertion checks it really
    // fits inside the old stream's space.
    std::fill(edited.begin(), edited.begin() + 1024, 0);  // simpler: a shorter stream
    ASSERT_LT(lzss::encode(edited).size(), streamEnd_ - kBlock);
    WriteBytes(gfx_, edited);
    EXPECT_TRUE(RecompressGraphics(romimage::KnownImage(image_), base_, kBlock).ok());
    const Bytes after = romOf(image_);
    const auto decoded = lzss::decode(std::span(after).subspan(kBlock));
    EXPECT_EQ(decoded.data, edited);
    // The decoder consumes exactly the old stream's length, so the rewritten block fills its old
    // place and nothing moves.
    EXPECT_EQ(kBlock + decoded.consumed, streamEnd_);  // as long as before
    // Everything before the block may differ only in the checksum; everything from streamEnd_ on,
    // the marker bytes included, must be untouched.
    EXPECT_TRUE(testsupport::SameButTheChecksum(std::span(after).first(kBlock),
                                                std::span(before).first(kBlock), 0));
    EXPECT_TRUE(std::equal(after.begin() + streamEnd_, after.end(), before.begin() + streamEnd_));

    // So the original tiles go back, although their shortest stream is longer
    // than the edited one's.
    WriteBytes(gfx_, data_);
    // The original tiles fit the original space even though their stream is longer than the edited
    // one's; the edited write must not have shrunk the space the block may use.
    EXPECT_TRUE(RecompressGraphics(romimage::KnownImage(image_), base_, kBlock).ok());
    const Bytes restored = romOf(image_);
    EXPECT_EQ(lzss::decode(std::span(restored).subspan(kBlock)).data, data_);
}

TEST(GraphicsList, WorkmansCabinIsTheBlockAfterGoldenHen) {
    EXPECT_EQ(GraphicsList()[42], "0D86AD = Golden Hen");
    EXPECT_EQ(GraphicsList()[43], "0D9F53 = Workman's Cabin");
    EXPECT_EQ(GraphicsOffset(GraphicsList()[43]), 0x0D9F53u);
    EXPECT_EQ(GraphicsList()[44], "0DB76D = Summit 1");
}

// Random bytes pack worse than the original tiles, so the new stream would not fit: the result is
// ErrorCode::Refused, the message names the needed and free sizes and the block offset in six hex
// digits, and the image stays as it was.
TEST_F(GraphicsBlocksTest, ABlockThatGrewIsRefusedAndTheImageKept) {
    const Bytes before = ReadBytes(image_);
    WriteBytes(gfx_, testsupport::RandomBytes(4096, 3));  // noise packs badly
    const auto refused = RecompressGraphics(romimage::KnownImage(image_), base_, kBlock);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.code(), romimage::ErrorCode::Refused);
    const std::string& message = refused.error();
    EXPECT_EQ(message.rfind("Recompress refused: the graphics need ", 0), 0u) << message;
    EXPECT_NE(message.find(" are free at 0B2D11. Simplify the graphics and try again."),
              std::string::npos);
    EXPECT_EQ(ReadBytes(image_), before);
}

TEST_F(GraphicsBlocksTest, AMissingOrEmptyFileIsReportedAndRemoved) {
    const std::string missing =
        "NO FILE TO RECOMPRESS!\r\n\r\nYou apparently haven't decompressed/edited this entry "
        "yet.\r\nEither that or you have deleted the file.";
    // With no .GFX file the same message comes back; 238 then shows that an empty file gets that
    // message too and is deleted.
    EXPECT_EQ(RecompressGraphics(romimage::KnownImage(image_), base_, kBlock).error(), missing);
    EXPECT_FALSE(std::filesystem::exists(gfx_));
    WriteBytes(gfx_, {});
    EXPECT_EQ(RecompressGraphics(romimage::KnownImage(image_), base_, kBlock).error(), missing);
    EXPECT_FALSE(std::filesystem::exists(gfx_));
}

TEST_F(GraphicsBlocksTest, DataTheCodecCannotHoldIsRefused) {
    const Bytes before = ReadBytes(image_);
    // 65536 bytes is one more than a compressed block can unpack to (65,535, as the import plan
    // text states), so the recompress fails and the image is unchanged.
    WriteBytes(gfx_, Bytes(65536, 0));
    const auto failed = RecompressGraphics(romimage::KnownImage(image_), base_, kBlock);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), "Recompression failed; the image is unchanged.");
    EXPECT_EQ(ReadBytes(image_), before);
}

// ---- starting statistics -----------------------------------------------------------

TEST(StartingStatistics, ReadsMasksAndWritesBack) {
    // Each case gives the raw season, weekday and day bytes, what the reader shows for them, and
    // the bytes written back. Season 0x06 shows and saves as 2, day 0x1F shows 1, and weekday 0x0F
    // shows no day but is written back unchanged.
    const struct {
        const char* what;
        std::uint8_t season, weekday, day;
        int shownSeason;
        std::optional<int> shownWeekday;
        int shownDay;
        std::uint8_t savedSeason, savedWeekday, savedDay;
    } cases[] = {
        {"plain", 1, 3, 12, 1, 3, 12, 1, 3, 12},
        {"season 0x06 is Fall", 0x06, 0, 0, 2, 0, 0, 2, 0, 0},
        {"day 0x1F shows 01", 0, 0, 0x1F, 0, 0, 1, 0, 0, 1},
        {"day 0x25 shows 05", 0, 0, 0x25, 0, 0, 5, 0, 0, 5},
        {"weekday 7 names no day and is kept", 0, 0x0F, 0, 0, std::nullopt, 0, 0, 0x0F, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        TestRom rom;
        // Fields read as uppercase hex text: the word at 0x1AB0E as texts[0] ("01F4"), the byte at
        // 0x1AA01 as texts[4] ("64"), and the words at 0x1AA5D and 0x1AA79 as texts[5] and
        // texts[9].
        rom.putWord(0x1AB0E, 0x01F4);
        rom.putWord(0x1AA5D, 0x1111);
        rom.putWord(0x1AA79, 0x5555);
        rom.put(0x1AA01, {0x64});
        rom.put(kSeasonOffset, {c.season});
        rom.put(kWeekdayOffset, {c.weekday});
        rom.put(kDayOffset, {c.day});
        const auto image = rom.write(dir / "game.smc");
        const auto stats = ReadStartingStatistics(image.string());
        ASSERT_TRUE(stats.ok()) << c.what;
        EXPECT_EQ(stats->texts[0], "01F4") << c.what;
        EXPECT_EQ(stats->texts[4], "64") << c.what;
        EXPECT_EQ(stats->texts[5], "1111") << c.what;
        EXPECT_EQ(stats->texts[9], "5555") << c.what;
        EXPECT_EQ(stats->season, c.shownSeason) << c.what;
        EXPECT_EQ(stats->weekday, c.shownWeekday) << c.what;
        EXPECT_EQ(stats->day, c.shownDay) << c.what;

        ASSERT_TRUE(WriteStartingStatistics(romimage::KnownImage(image), stats.value()).ok())
            << c.what;
        const Bytes after = romOf(image);
        // 0x01F4 is stored little-endian, low byte F4 first.
        EXPECT_EQ(after[0x1AB0E], 0xF4) << c.what;
        EXPECT_EQ(after[0x1AB0F], 0x01) << c.what;
        EXPECT_EQ(after[kSeasonOffset], c.savedSeason) << c.what;
        EXPECT_EQ(after[kWeekdayOffset], c.savedWeekday) << c.what;
        EXPECT_EQ(after[kDayOffset], c.savedDay) << c.what;
    }
}

// An empty text writes 0 into the word at 0x1AA45. "FFFF" writes the full word FF FF at 0x1AA56,
// with no masking.
TEST(StartingStatistics, AnEmptiedFieldWritesZeroAndAHighWordItsPattern) {
    TempDir dir;
    TestRom rom;
    rom.putWord(0x1AA45, 0x1234);
    const auto image = rom.write(dir / "game.smc");
    auto stats = ReadStartingStatistics(image.string());
    ASSERT_TRUE(stats.ok());
    stats->texts[1] = "";      // Wood
    stats->texts[2] = "FFFF";  // Grass
    ASSERT_TRUE(WriteStartingStatistics(romimage::KnownImage(image), stats.value()).ok());
    const Bytes after = romOf(image);
    EXPECT_EQ(after[0x1AA45], 0);
    EXPECT_EQ(after[0x1AA46], 0);
    EXPECT_EQ(after[0x1AA56], 0xFF);
    EXPECT_EQ(after[0x1AA57], 0xFF);
}

TEST(StartingStatistics, AShortImageIsRefusedWhole) {
    TempDir dir;
    const auto image = dir / "short.smc";
    // Three banks without a copier header: the fields lie past its end.
    WriteBytes(image, Bytes(0x18000, 0));
    auto stats = ReadStartingStatistics(image.string());
    ASSERT_TRUE(stats.ok());  // reads past the end give zeros
    // Reading past the end gives zeros, but the write is refused as a whole and the file keeps all
    // its zero bytes.
    EXPECT_FALSE(WriteStartingStatistics(romimage::KnownImage(image), stats.value()).ok());
    EXPECT_EQ(ReadBytes(image), Bytes(0x18000, 0));
}

// ---- tile properties ---------------------------------------------------------------

TEST(TileProperties, EntryTextsAndRemembering) {
    // Each byte holds its own index, so entry n's four bytes read as 4n..4n+3: entry 0x1A starts
    // at 0x68.
    Bytes block(1024);
    for (std::size_t k = 0; k < block.size(); ++k) {
        block[k] = static_cast<std::uint8_t>(k);
    }
    EXPECT_EQ(TilePropertyTexts(block, 0x1A), (std::array<std::string, 4>{"68", "69", "6A", "6B"}));
    // "7" is taken as hex 07 and an empty text as 0; the call returns true when all four texts
    // parse.
    EXPECT_TRUE(RememberTileProperties(block, 0x1A, {"68", "69", "7", ""}));
    EXPECT_EQ(block[0x6A], 0x07);
    EXPECT_EQ(block[0x6B], 0x00);
    // "XY" is not hex, so the call returns false, and the entry's first byte still holds its old
    // 0x68.
    EXPECT_FALSE(RememberTileProperties(block, 0x1A, {"XY", "0", "0", "0"}));
    EXPECT_EQ(block[0x68], 0x68);
    // Entry 256 would start at 4 * 256 = 1024, one past the end of the block, and is refused.
    EXPECT_FALSE(RememberTileProperties(block, 256, {"1", "1", "1", "1"}));
}

// ---- the area window on images without a header, and its files beside them -------

TEST(PageHelpText, ThePaletteTablesPositionInAnImageWithoutAHeader) {
    // The second argument is the copier header size: 0 names $39FD, 512 names $3BFD.
    EXPECT_NE(PageHelpText(kPalettePage, 0).find("($39FD)."), std::string::npos);
    EXPECT_NE(PageHelpText(kPalettePage, 512).find("($3BFD)."), std::string::npos);
}

// Palette k = 2 and the statistics read and written at their ROM offsets,
// whatever the copier header.
TEST(AreaWindowWrites, PaletteAndStatisticsGoWhereTheRomOffsetsSayWithOrWithoutAHeader) {
    for (const auto header :
         {testsupport::CopierHeader::With, testsupport::CopierHeader::Without}) {
        const bool with = header == testsupport::CopierHeader::With;
        TempDir dir;
        TestRom rom;
        rom.putLongPointer(0x39FD + 3 * 2, kPaletteAt);
        rom.putWord(kPaletteAt, 0x1234);
        rom.putWord(0x1AB0E, 300);
        const auto image = rom.write(dir / (with ? "game.smc" : "game.sfc"), header);
        const Bytes before = ReadBytes(image);
        // With a copier header the file is 512 bytes longer than the ROM; the functions must still
        // write at ROM offsets in both layouts.
        ASSERT_EQ(before.size(), TestRom::kSize + (with ? 512u : 0u));

        auto cells = ReadPalette(image.string(), 2);
        ASSERT_TRUE(cells.ok());
        EXPECT_EQ(cells.value()[0], romimage::SnesToChannels(0x1234));
        // Red 31, green 0, blue 1 packs as 31 | 0 << 5 | 1 << 10 = 0x041F, stored in cell 1 as 1F
        // 04 at kPaletteAt + 2.
        cells.value()[1] = {31, 0, 1};  // 0x041F
        ASSERT_TRUE(WritePalette(romimage::KnownImage(image), 2, cells.value()).ok());

        auto stats = ReadStartingStatistics(image.string());
        ASSERT_TRUE(stats.ok());
        // The word 300 at 0x1AB0E reads as "012C" (300 = 0x12C).
        EXPECT_EQ(stats.value().texts[0], "012C");
        stats.value().texts[0] = "01F4";
        ASSERT_TRUE(WriteStartingStatistics(romimage::KnownImage(image), stats.value()).ok());

        // rom.bytes has no header; the expected ROM gets the two writes, and the 512 header bytes
        // are put in front only in the header case.
        Bytes expected = rom.bytes;
        expected[kPaletteAt + 2] = 0x1F;
        expected[kPaletteAt + 3] = 0x04;
        expected[0x1AB0E] = 0xF4;
        expected[0x1AB0F] = 0x01;
        Bytes file = with ? Bytes(512, 0) : Bytes{};
        file.insert(file.end(), expected.begin(), expected.end());
        EXPECT_EQ(ReadBytes(image), testsupport::WithRightChecksum(file))
            << (with ? "with" : "without");
    }
}

TEST(AreaWindowWrites, FilesThatAreTheImageAreRefusedAndNothingWritten) {
    TempDir dir;
    TestRom rom;
    const Bytes data = testsupport::GraphicsLike(4096, 7);
    rom.put(kBlock, lzss::encode(data));
    const auto image = rom.write(dir / "farm.smc");
    const Bytes before = ReadBytes(image);
    const std::string base = (dir / "farm").string();
    const std::string problemStart = "Refused: ";

    // The TPL file and the graphics file as links to the image.
    std::filesystem::create_symlink(image, dir / "farm.tpl");
    // farm.tpl is a link to the image itself; writing it would overwrite the image, so the write
    // is refused with OutputIsImageProblem and nothing changes.
    const auto tpl = WriteTplFile(dir / "farm.tpl", image, PaletteCells{});
    ASSERT_FALSE(tpl.ok());
    EXPECT_EQ(tpl.error(), romimage::OutputIsImageProblem(dir / "farm.tpl", image));
    EXPECT_EQ(ReadBytes(image), before);

    std::filesystem::create_symlink(image, dir / "farm_0B2D11.GFX");
    // The same holds for the graphics file: the export must not write through a link that resolves
    // to the image.
    const auto refused = ExportGraphics(image.string(), base, kBlock);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), romimage::OutputIsImageProblem(dir / "farm_0B2D11.GFX", image));
    EXPECT_EQ(ReadBytes(image), before);

    // Another block's file is written as ever.
    std::filesystem::remove(dir / "farm_0B2D11.GFX");
    // Once the link is removed, the same export writes the decoded block normally and still leaves
    // the image unchanged.
    const auto saved = ExportGraphics(image.string(), base, kBlock);
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(saved.value(),
              "Decompressed graphics saved to:\r\n" + (dir / "farm_0B2D11.GFX").string());
    EXPECT_EQ(ReadBytes(dir / "farm_0B2D11.GFX"), data);
    EXPECT_EQ(ReadBytes(image), before);
}

// ---- putting a graphics file back -----------------------------------------------------

TEST(PlanImport, AsksWhenTheSizesDifferAndRefusesWhatNoBlockHolds) {
    using Step = ImportPlan::Step;
    // Equal sizes store without a question. Differing sizes up to 65,535 ask, with comma-grouped
    // numbers. Anything over 65,535 is refused, even when the block cannot be read. An empty file
    // or an unreadable block still plans Store, leaving the store to report the problem.
    const struct {
        const char* what;
        std::uint64_t fileSize;
        std::optional<std::uint64_t> unpacked;
        Step step;
        std::string text;
    } cases[] = {
        {"same size", 4096, 4096, Step::Store, ""},
        {"larger", 5000, 4096, Step::Ask,
         "g_0B2D11.GFX holds 5,000 bytes; the block unpacks to 4,096. Store 5,000 bytes?"},
        {"smaller", 100, 8192, Step::Ask,
         "g_0B2D11.GFX holds 100 bytes; the block unpacks to 8,192. Store 100 bytes?"},
        {"the largest a block holds", 65535, 4096, Step::Ask,
         "g_0B2D11.GFX holds 65,535 bytes; the block unpacks to 4,096. Store 65,535 bytes?"},
        {"one byte more", 65536, 4096, Step::Refuse,
         "g_0B2D11.GFX holds 65,536 bytes; a compressed block unpacks to at most 65,535.\r\n"
         "Nothing was stored: make the file smaller and try again."},
        {"too large, block unreadable", 70000, std::nullopt, Step::Refuse,
         "g_0B2D11.GFX holds 70,000 bytes; a compressed block unpacks to at most 65,535.\r\n"
         "Nothing was stored: make the file smaller and try again."},
        // The store says what is wrong with these.
        {"empty or missing", 0, 4096, Step::Store, ""},
        {"the block cannot be read", 5000, std::nullopt, Step::Store, ""},
    };
    for (const auto& c : cases) {
        // The file name is used only in the message text; unpacked is the block's decoded size, or
        // none when it cannot be decoded.
        const ImportPlan plan = PlanImport("g_0B2D11.GFX", c.fileSize, c.unpacked);
        EXPECT_EQ(plan.step, c.step) << c.what;
        EXPECT_EQ(plan.text, c.text) << c.what;
    }
}

TEST(PlanGraphicsImport, TheSizesOfTheFileAndOfTheBlockInTheImage) {
    for (const auto header :
         {testsupport::CopierHeader::With, testsupport::CopierHeader::Without}) {
        TempDir dir;
        TestRom rom;
        rom.put(kBlock, lzss::encode(testsupport::GraphicsLike(4096, 7)));
        const auto image = rom.write(dir / "farm.smc", header);
        const std::string base = (dir / "farm").string();
        const auto gfx = dir / "farm_0B2D11.GFX";

        // With no .GFX file yet the size counts as 0, which plans Store, like the empty case in
        // the table above.
        EXPECT_EQ(PlanGraphicsImport(image.string(), base, kBlock).step, ImportPlan::Step::Store);
        WriteBytes(gfx, Bytes(4096, 1));
        EXPECT_EQ(PlanGraphicsImport(image.string(), base, kBlock).step, ImportPlan::Step::Store);
        WriteBytes(gfx, Bytes(4097, 1));
        const ImportPlan larger = PlanGraphicsImport(image.string(), base, kBlock);
        EXPECT_EQ(larger.step, ImportPlan::Step::Ask);
        EXPECT_EQ(larger.text,
                  "farm_0B2D11.GFX holds 4,097 bytes; the block unpacks to 4,096. Store 4,097 "
                  "bytes?");
        WriteBytes(gfx, Bytes(65536, 1));
        // 65536 bytes passes the 65,535 limit and is refused, in both header layouts.
        EXPECT_EQ(PlanGraphicsImport(image.string(), base, kBlock).step, ImportPlan::Step::Refuse);
    }
}

}  // namespace
