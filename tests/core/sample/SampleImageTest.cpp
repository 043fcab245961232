/*
 * Builds the sample image once for the suite, a 512-byte header followed by 0x200000 bytes, and
 * checks it against the layout the rest of the code reads. Around the image's fixed bytes,
 * checksum, compressed graphics blocks, tile tables, the Workman's Cabin block and the dialogue
 * pointer table, the tests decode and compare exact offsets. The last two tests write the image to
 * a temporary folder. There they read every area's map and kind, then open and patch every area
 * through RoomSession and require the image bytes to be unchanged at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/areaprops/RoomSession.h"
#include "core/image/Addressing.h"
#include "core/image/Checksum.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/AreaCatalogue.h"
#include "core/rooms/WorkingFile.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

std::uint32_t longPointer(const Bytes& rom, std::uint32_t at) {
    // Three bytes at `at` form a long address, which LoRomToOffset turns into an offset in the
    // unheadered ROM.
    return romimage::LoRomToOffset(rom[at], rom[at + 1], rom[at + 2]);
}

class SampleImageTest : public ::testing::Test {
  protected:
    // The image is shared read-only by all tests in the suite and freed after the last one.
    static void SetUpTestSuite() { image_ = new Bytes(cli::BuildSampleImage()); }
    static void TearDownTestSuite() { delete image_; }

    // Returns a copy without the 512-byte header, so that offsets match the ROM.
    static Bytes rom() { return Bytes(image_->begin() + 512, image_->end()); }

    static Bytes* image_;
};

Bytes* SampleImageTest::image_ = nullptr;

TEST_F(SampleImageTest, HasTheLayoutOfARealImage) {
    ASSERT_EQ(image_->size(), 512u + 0x200000);
    // The first two header bytes, read little-endian, must equal 0x0100.
    EXPECT_EQ((*image_)[0] | (*image_)[1] << 8, 0x0100);
    EXPECT_EQ(cli::BuildSampleImage(), *image_);  // the same bytes every run
    const Bytes r = rom();
    EXPECT_EQ(r[0x1AB8E], 0xE2);
    EXPECT_EQ(r[0x1AB8F], 0x20);
    EXPECT_EQ(r[0x1AB0D], 0xA9);  // the money is the operand of an immediate load
    EXPECT_EQ(r[0x1AB0E] | r[0x1AB0F] << 8, 0x001E);
    // Each of the 117 long pointers at 0x39FD, 3 bytes apart, must leave at least 256 bytes before
    // the ROM's end.
    for (std::uint32_t k = 0; k < 117; ++k) {
        EXPECT_LT(longPointer(r, 0x39FD + 3 * k) + 256, r.size());
    }
    // The password fields stay free.
    EXPECT_TRUE(
        std::all_of(r.begin() + 0x1EECEE, r.begin() + 0x1EED00, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(r.begin() + 0x1FFE00, r.end(), [](auto b) { return b == 0; }));
}

TEST_F(SampleImageTest, CarriesTheRightChecksum) {
    const Bytes r = rom();
    EXPECT_TRUE(romimage::ChecksumIsRight(r));
    // The sum is stored at 0x7FDE and its complement at 0x7FDC, both little-endian. Together they
    // XOR to 0xFFFF.
    const std::uint16_t sum = r[0x7FDE] | r[0x7FDF] << 8;
    const std::uint16_t complement = r[0x7FDC] | r[0x7FDD] << 8;
    EXPECT_EQ(sum, romimage::RomChecksum(r));
    EXPECT_EQ(sum ^ complement, 0xFFFF);
}

TEST_F(SampleImageTest, CompressedBlocksFitBeforeTheNextOne) {
    const Bytes r = rom();
    std::vector<std::uint32_t> starts(cli::kGraphicsBlockOffsets.begin(),
                                      cli::kGraphicsBlockOffsets.end());
    // 0x108000 bounds the last graphics block, so that every block is checked against a following
    // start.
    starts.push_back(0x108000);
    for (std::size_t k = 0; k + 1 < starts.size(); ++k) {
        const auto decoded = lzss::decode(std::span(r).subspan(starts[k]));
        ASSERT_TRUE(decoded.ok()) << std::hex << starts[k];
        EXPECT_LE(starts[k] + decoded.consumed, starts[k + 1]) << std::hex << starts[k];
    }
    std::vector<std::uint32_t> tables;
    for (int area = 0; area < rooms::kAreaCount; ++area) {
        // The per-area 16-bit header address at 0x2A7C is taken minus 0x8000 as an offset. The
        // tile-table pointer lies 32 bytes into the header. Areas can share a table, hence the
        // sort and unique.
        const std::uint32_t header = (r[0x2A7C + 2 * area] | r[0x2A7D + 2 * area] << 8) - 0x8000u;
        tables.push_back(longPointer(r, header + 15 + 5 * 3 + 2));
    }
    std::sort(tables.begin(), tables.end());
    tables.erase(std::unique(tables.begin(), tables.end()), tables.end());
    tables.push_back(0x130000);
    bool sawLongTable = false;
    for (std::size_t k = 0; k + 1 < tables.size(); ++k) {
        // Tables below 0x120000 are stored plain and must have non-zero bytes at +2..+3. Only
        // those above are decoded.
        if (tables[k] < 0x120000) {
            EXPECT_NE(r[tables[k] + 2] | r[tables[k] + 3] << 8, 0)
                << "plain tables are marked plain";
            continue;
        }
        const auto decoded = lzss::decode(std::span(r).subspan(tables[k]));
        ASSERT_TRUE(decoded.ok()) << std::hex << tables[k];
        // Back to back as in the real image, so that each room's place is
        // all of its gap; or as long as its map's stream can be.
        const std::size_t literalsOnly = 4 + decoded.data.size() + (decoded.data.size() + 7) / 8;
        EXPECT_EQ(decoded.consumed, std::min<std::size_t>(tables[k + 1] - tables[k], literalsOnly))
            << std::hex << tables[k];
        sawLongTable = sawLongTable || decoded.data.size() == 32768;
    }
    EXPECT_TRUE(sawLongTable);
}

TEST_F(SampleImageTest, WorkmansCabinLiesBetweenGoldenHenAndSummit) {
    // As in the real image: "Golden Hen" ends where "Workman's Cabin" begins,
    // which unpacks to 8 KiB and ends where "Summit 1" begins.
    const Bytes r = rom();
    EXPECT_EQ(cli::kGraphicsBlockOffsets[42], 0x0D86ADu);
    EXPECT_EQ(cli::kGraphicsBlockOffsets[43], 0x0D9F53u);
    EXPECT_EQ(cli::kGraphicsBlockOffsets[44], 0x0DB76Du);
    const auto hen = lzss::decode(std::span(r).subspan(0x0D86AD));
    ASSERT_TRUE(hen.ok());
    EXPECT_EQ(0x0D86AD + hen.consumed, 0x0D9F53u);
    const auto cabin = lzss::decode(std::span(r).subspan(0x0D9F53));
    ASSERT_TRUE(cabin.ok());
    EXPECT_EQ(cabin.data.size(), 8192u);
    EXPECT_EQ(0x0D9F53 + cabin.consumed, 0x0DB76Du);

    // "Workman's House" (area 43) and the houses link it.
    for (int area : {21, 22, 23, 43}) {
        // For each of these areas, the pointer 17 bytes into the header must point at the cabin
        // block.
        const std::uint32_t header = (r[0x2A7C + 2 * area] | r[0x2A7D + 2 * area] << 8) - 0x8000u;
        EXPECT_EQ(longPointer(r, header + 15 + 2), 0x0D9F53u) << area;
    }
}

TEST_F(SampleImageTest, DialoguePointerTableCoversTheBlock) {
    const Bytes r = rom();
    // The long pointers at 0x19399 and 0x193A3 both lead to the table at 0x19BF6.
    EXPECT_EQ(longPointer(r, 0x19399), 0x19BF6u);
    EXPECT_EQ(longPointer(r, 0x193A3), 0x19BF6u);
    std::uint32_t previous = 0;
    for (std::uint32_t k = 0; k < 1176; ++k) {
        // All 1176 entries rise strictly, start at 0x1B0000 or later, and stay below 0x1EECEE,
        // where the free password range begins.
        const std::uint32_t entry = longPointer(r, 0x19BF6 + 3 * k);
        EXPECT_GE(entry, 0x1B0000u);
        EXPECT_LT(entry, 0x1EECEEu);
        EXPECT_GT(entry, previous) << k;
        previous = entry;
    }
}

// A map moved into the expansion area keeps the kind its unmoved place gives.
TEST_F(SampleImageTest, EveryAreasMapLiesAtItsUnmovedPlace) {
    TempDir dir;
    WriteBytes(dir / "sample.smc", *image_);
    auto image = romimage::ImageFile::open(dir / "sample.smc");
    ASSERT_TRUE(image);
    for (int area = 0; area < rooms::kAreaCount; ++area) {
        // The map read for each area must lie where UnmovedTileTable puts it. LookUpKind at
        // 0x200018, an offset past the 0x200000-byte ROM, must give the same kind and menu-set
        // prefix.
        const auto reading = rooms::ReadArea(*image, area);
        EXPECT_EQ(reading.descriptor.tileTableOffset, rooms::UnmovedTileTable(area)) << area;
        EXPECT_TRUE(reading.descriptor.kindListed) << area;
        const auto moved = rooms::LookUpKind(area, 0x200018);
        ASSERT_TRUE(moved) << area;
        EXPECT_EQ(moved->kind, reading.descriptor.kind) << area;
        EXPECT_EQ(moved->menuSetPrefix, reading.descriptor.menuSetPrefix) << area;
    }
}

TEST_F(SampleImageTest, EveryAreaOpensAndPatchesBackUnchanged) {
    TempDir dir;
    WriteBytes(dir / "sample.smc", *image_);
    testsupport::RecordingMessages recorded;
    // The session reports through the recorder, so each area's messages can be compared as a whole
    // list.
    rooms::RoomSession session(recorded, dir.path());
    session.SetImage((dir / "sample.smc").string());
    bool sawDoor = false;
    for (int area = 0; area < rooms::kAreaCount; ++area) {
        ASSERT_TRUE(session.SelectArea(area)) << area;
        for (std::uint8_t value : session.view().cellValues) {
            // Some area must hold a cell value from 192 to 201.
            sawDoor = sawDoor || (value >= 192 && value <= 201);
        }
        // The last area can be viewed but not patched, so it is checked only for its one message
        // and not patched.
        if (area == rooms::kAreaCount - 1) {
            // "2D": its object and property pointers lie past the end, as in the game.
            EXPECT_EQ(recorded.texts(),
                      std::vector<std::string>{
                          "Area 45 (2D) lies past the end of the image: it can be viewed but "
                          "not patched. Past the end: object map at 3FFFFF, tile properties at "
                          "3FFFFF."});
            continue;
        }
        EXPECT_EQ(recorded.texts(), std::vector<std::string>{}) << area;
        const auto patched = session.PatchToGame();
        ASSERT_TRUE(patched) << area << ": " << patched.error();
        // Clearing after each area keeps one area's messages from showing up in the next area's
        // check.
        recorded.shown.clear();
    }
    // Opening and patching every area without edits must write back exactly the bytes that were
    // built.
    EXPECT_EQ(ReadBytes(dir / "sample.smc"), *image_);
    EXPECT_TRUE(sawDoor);
}

}  // namespace
