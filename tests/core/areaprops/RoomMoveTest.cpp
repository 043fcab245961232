// "Patch to Game" on the sample image: what it tells of the map it wrote,
// and moving a compressed map that outgrew its place into the expansion area.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/areaprops/RoomSession.h"
#include "core/image/Checksum.h"
#include "core/image/HexText.h"
#include "core/image/RawFile.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/CompressionBinding.h"
#include "core/rooms/ExpansionArea.h"
#include "core/rooms/WorkingFile.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace rooms;
using namespace testsupport;

// The copier header at the front of the sample image; ROM offsets are taken past it.
constexpr std::uint32_t kHeader = 512;
constexpr int kSmallHouse = 21;
constexpr int kMediumHouse = 22;
constexpr std::uint32_t kSmallHouseTable = 0x12145C;
// 16 bytes past the expansion start, then a block tag, is where the first block's data begins, as
// the expected image below lays out.
constexpr std::uint32_t kFirstBlockData = kExpansionStart + 16 + kBlockTagSize;

const Bytes& sampleImage() {
    static const Bytes image = cli::BuildSampleImage();
    return image;
}

std::span<const std::uint8_t> romOf(const Bytes& image) {
    // The ROM without its copier header, the view the checksum and layout readers take.
    return std::span(image).subspan(kHeader);
}

void put(Bytes& image, std::uint32_t romOffset, const Bytes& bytes) {
    // Writes at a ROM offset, shifted past the header; the image must already be large enough.
    std::copy(bytes.begin(), bytes.end(), image.begin() + kHeader + romOffset);
}

// Builds a block tag: the four signature bytes, then the length and its bitwise complement, each
// as two little-endian bytes. For example, length 0x0123 gives 23 01 DC FE after the signature.
Bytes tagOf(const std::array<std::uint8_t, 4>& signature, std::uint16_t length) {
    Bytes tag(signature.begin(), signature.end());
    const auto complement = static_cast<std::uint16_t>(~length);
    for (std::uint16_t word : {length, complement}) {
        tag.push_back(static_cast<std::uint8_t>(word & 0xFF));
        tag.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return tag;
}

// Half the map kept, half random: a stream between the place and a full bank.
Bytes partlyRandom(std::uint32_t seed) {
    // Random bytes compress poorly, so the 1024 random ones make a stream too long for the place,
    // while the zeroed half keeps it well under a bank.
    Bytes table = RandomBytes(2048, seed);
    std::fill(table.begin(), table.begin() + 1024, 0);
    return table;
}

class RoomMoveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(image_, sampleImage());
        session_.SetImage(image_.string());
    }

    // The area's map replaced by `table` in its working file, as edits would.
    void editMap(int area, const Bytes& table) {
        ASSERT_TRUE(session_.SelectArea(area));
        ASSERT_TRUE(romimage::WriteFileAt(dir_ / "game.CMP", kTileTablePosition, table));
        ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(area));
    }

    // Edits `area`'s map and moves it; where it went.
    std::uint32_t move(int area, const Bytes& table) {
        editMap(area, table);
        const auto patched = session_.PatchToGame(MoveRoom::Allowed);
        EXPECT_TRUE(patched) << patched.error();
        return session_.descriptor()->tileTableOffset;
    }

    // Reopens the image, so it measures the stream currently at `offset` rather than the sample's.
    std::size_t placeOf(std::uint32_t offset) {
        auto image = romimage::ImageFile::open(image_);
        const auto stream = DecompressFromImage(*image, offset);
        return StreamPlace(offset, stream.streamLength);
    }

    // Each reader opens the file anew so it sees what the last patch wrote.
    AreaReading read(int area) {
        auto image = romimage::ImageFile::open(image_);
        return ReadArea(*image, area);
    }

    Bytes tableAt(std::uint32_t offset) {
        auto image = romimage::ImageFile::open(image_);
        return DecompressFromImage(*image, offset).data;
    }

    TempDir dir_;
    std::filesystem::path image_ = dir_ / "game.smc";
    RecordingMessages recorded_;
    RoomSession session_{recorded_, dir_.path()};
};

TEST_F(RoomMoveTest, NoWritesNothingAndAsksWithTheSizes) {
    const Bytes table = RandomBytes(2048, 7);
    editMap(kSmallHouse, table);
    const std::size_t place = placeOf(kSmallHouseTable);
    // Without MoveRoom::Allowed the patch stops with NeedsMove. The message and moveNeed both
    // carry the stream's size and the place.
    const auto patched = session_.PatchToGame();
    ASSERT_FALSE(patched);
    EXPECT_EQ(patched.code(), romimage::ErrorCode::NeedsMove);
    EXPECT_EQ(patched.error(), "The map of Sm. House needs " +
                                   std::to_string(lzss::encode(table).size()) +
                                   " bytes, but only " + std::to_string(place) +
                                   " fit in its place. Move it to the image's expansion area?");
    ASSERT_TRUE(session_.moveNeed());
    EXPECT_EQ(session_.moveNeed()->needed, lzss::encode(table).size());
    EXPECT_EQ(session_.moveNeed()->place, place);
    // Asking writes nothing: the file still equals the sample byte for byte.
    EXPECT_EQ(ReadBytes(image_), sampleImage());
}

TEST_F(RoomMoveTest, AMoveChangesOnlyTheSizesTheAreaTheLinkAndTheChecksum) {
    const Bytes before = sampleImage();
    const Bytes table = RandomBytes(2048, 7);
    // Exactly one pointer to the old table must exist, since the expected image rewrites only that
    // one.
    const auto links = TileTableLinksTo(romOf(before), kSmallHouseTable);
    ASSERT_EQ(links.size(), 1u);

    EXPECT_EQ(move(kSmallHouse, table), kFirstBlockData);

    Bytes expected = before;
    // The expected image is built by hand. It is grown to the expanded size with zeros, then gets
    // the new ROM size byte, the expansion mark, one used-block tag and the stream right after it.
    expected.resize(kHeader + kExpandedRomSize, 0);
    // Little-endian in the copier header, 0x0100 units of 8 KiB is 2 MiB; 0x0200 makes 4 MiB.
    ASSERT_EQ(expected[0] | expected[1] << 8, 0x0100);  // the copier header's 2 MiB
    expected[1] = 0x02;                                 // 4 MiB, in 8 KiB units
    put(expected, kRomSizeByteOffset, {0x0C});
    put(expected, kExpansionStart, Bytes(kExpansionMark.begin(), kExpansionMark.end()));
    const Bytes stream = lzss::encode(table);
    put(expected, kFirstBlockData - kBlockTagSize,
        tagOf(kUsedBlockSignature, static_cast<std::uint16_t>(stream.size())));
    put(expected, kFirstBlockData, stream);
    // Pointers are stored low byte, high byte, then bank.
    put(expected, links[0], {0x18, 0x80, 0xC0});  // C0:8018
    // The checksum is fixed last, after every other byte is in place.
    romimage::FixChecksum(std::span(expected).subspan(kHeader));

    const Bytes after = ReadBytes(image_);
    EXPECT_EQ(after.size(), kHeader + 0x400000u);
    EXPECT_TRUE(romimage::ChecksumIsRight(romOf(after)));
    EXPECT_EQ(after, expected);
    // A successful move counts as patched, so no edits are left pending.
    EXPECT_FALSE(session_.hasUnpatchedEdits());
}

TEST_F(RoomMoveTest, EveryAreaStillOpensAndTheMovedOneReadsBackItsEdit) {
    std::vector<AreaReading> before;
    // Every area is read before the move, so each field can be compared after it.
    for (int area = 0; area < kAreaCount; ++area) {
        before.push_back(read(area));
    }
    const Bytes table = RandomBytes(2048, 8);
    const std::uint32_t target = move(kSmallHouse, table);
    for (int area = 0; area < kAreaCount; ++area) {
        const AreaReading now = read(area);
        const RoomDescriptor& was = before[static_cast<std::size_t>(area)].descriptor;
        EXPECT_EQ(now.faulty, before[static_cast<std::size_t>(area)].faulty) << area;
        EXPECT_EQ(now.descriptor.kind, was.kind) << area;
        EXPECT_EQ(now.descriptor.menuSetPrefix, was.menuSetPrefix) << area;
        EXPECT_EQ(now.descriptor.kindListed, was.kindListed) << area;
        EXPECT_EQ(now.descriptor.compressed, was.compressed) << area;
        // Only the moved area's table offset may change.
        EXPECT_EQ(now.descriptor.tileTableOffset,
                  area == kSmallHouse ? target : was.tileTableOffset)
            << area;
        if (!now.faulty && now.descriptor.compressed && area != kSmallHouse) {
            // Other compressed, readable areas must still decompress to the same map, wherever
            // their offset points.
            EXPECT_EQ(tableAt(now.descriptor.tileTableOffset), tableAt(was.tileTableOffset));
        }
    }
    EXPECT_EQ(tableAt(target), table);
    // The old stream stays for whatever else may still read it.
    const std::size_t place = placeOf(kSmallHouseTable);
    auto image = romimage::ImageFile::open(image_);
    const auto old = sampleImage().begin() + kHeader + kSmallHouseTable;
    EXPECT_EQ(image->read(kHeader + kSmallHouseTable, place),
              Bytes(old, old + static_cast<std::ptrdiff_t>(place)));

    // Opened again, the moved map is the one edited.
    RoomSession again(recorded_, dir_.path());
    again.SetImage(image_.string());
    ASSERT_TRUE(again.SelectArea(kSmallHouse));
    EXPECT_EQ(again.descriptor()->tileTableOffset, target);
    EXPECT_EQ(again.menuSetPrefix(), "House_");
    const Bytes file = ReadBytes(dir_ / "game.CMP");
    EXPECT_EQ(Bytes(file.begin() + kTileTablePosition, file.begin() + kTileTablePosition + 2048),
              table);
}

TEST_F(RoomMoveTest, TwoMovedRoomsNeverOverlap) {
    const Bytes small = RandomBytes(2048, 9);
    const Bytes medium = RandomBytes(2048, 10);
    const std::uint32_t first = move(kSmallHouse, small);
    const std::uint32_t second = move(kMediumHouse, medium);
    // The second move's data starts no earlier than the first block's stream plus one more tag, so
    // the blocks are laid out one after another.
    EXPECT_GE(second, first + lzss::encode(small).size() + kBlockTagSize);

    const Bytes after = ReadBytes(image_);
    const auto layout = ReadExpansionArea(romOf(after));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->blocks.size(), 2u);
    // Blocks are read in order; each ends at or before the next one's tag.
    EXPECT_LE(layout->blocks[0].end(), layout->blocks[1].tag);
    EXPECT_EQ(tableAt(read(kSmallHouse).descriptor.tileTableOffset), small);
    EXPECT_EQ(tableAt(read(kMediumHouse).descriptor.tileTableOffset), medium);
}

TEST_F(RoomMoveTest, ARoomMovedTwiceFreesItsFirstBlockAndAShrunkRoomStays) {
    // The half-random map outgrows its place but leaves a block whose length matches its stream.
    const std::uint32_t first = move(kSmallHouse, partlyRandom(11));
    const Bytes grown = RandomBytes(2048, 12);
    // A fully random map needs more than that block holds.
    editMap(kSmallHouse, grown);
    // Its block is too small now: asked again, then moved again.
    EXPECT_EQ(session_.PatchToGame().code(), romimage::ErrorCode::NeedsMove);
    ASSERT_TRUE(session_.PatchToGame(MoveRoom::Allowed));
    const std::uint32_t second = session_.descriptor()->tileTableOffset;
    EXPECT_NE(second, first);

    auto layout = ReadExpansionArea(romOf(ReadBytes(image_)));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->blocks.size(), 2u);
    // The first block is now marked free, and its data still starts where the first move put it.
    EXPECT_FALSE(layout->blocks[0].used);
    EXPECT_EQ(layout->blocks[0].data(), first);
    EXPECT_EQ(layout->usedBlockAt(second)->length, lzss::encode(grown).size());

    // The freed block takes the next room that fits it.
    const Bytes medium = partlyRandom(13);
    // The medium map is checked to fit the freed block before it is moved, so the move must reuse
    // it rather than append a new one.
    ASSERT_LE(lzss::encode(medium).size(), layout->blocks[0].length);
    EXPECT_EQ(move(kMediumHouse, medium), first);

    // Smaller again, the small house keeps its block, filled to its length.
    const Bytes shrunk = partlyRandom(14);
    // Taken before the shrink, to show that the block length is not reduced to the smaller stream.
    const std::uint32_t length = layout->usedBlockAt(second)->length;
    editMap(kSmallHouse, shrunk);
    // No move is allowed here: the shrunk stream fits its current block, so it is rewritten in
    // place.
    ASSERT_TRUE(session_.PatchToGame());
    EXPECT_EQ(session_.descriptor()->tileTableOffset, second);
    EXPECT_EQ(tableAt(second), shrunk);
    layout = ReadExpansionArea(romOf(ReadBytes(image_)));
    EXPECT_EQ(layout->usedBlockAt(second)->length, length);
}

TEST_F(RoomMoveTest, EveryRefusalWritesNothing) {
    Bytes otherSize = sampleImage();
    // 0x300000 bytes of ROM: not the 2 MiB size a move extends.
    otherSize.resize(kHeader + 0x300000, 0);
    Bytes foreign = sampleImage();
    // Already 4 MiB but filled with 0xFF, with no expansion mark.
    foreign.resize(kHeader + kExpandedRomSize, 0xFF);
    // The suite's mark, then data no tag of the suite covers.
    Bytes untagged = sampleImage();
    untagged.resize(kHeader + kExpandedRomSize, 0);
    put(untagged, kExpansionStart, Bytes(kExpansionMark.begin(), kExpansionMark.end()));
    // A stray non-zero pair inside the area that no tag covers.
    put(untagged, kExpansionStart + 0x100, {0x12, 0x34});
    // Every bank wholly taken by a block.
    Bytes full = untagged;
    // The stray pair is cleared, then every 32 KiB bank is filled by one used block. The first
    // bank's tag sits after the 16-byte mark and the others at the bank start. Each length runs
    // the data to the bank's end, leaving no free space.
    put(full, kExpansionStart + 0x100, {0, 0});
    for (std::uint32_t bank = kExpansionStart; bank < kExpandedRomSize; bank += 0x8000) {
        const std::uint32_t tag = bank == kExpansionStart ? bank + 16 : bank;
        put(full, tag,
            tagOf(kUsedBlockSignature, static_cast<std::uint16_t>(bank + 0x8000 - tag - 8)));
    }
    const struct {
        const char* what;
        const Bytes& image;
        std::string says;
    } cases[] = {
        {"another size", otherSize, "only a 2 MiB ROM (2097152 bytes) is extended"},
        {"extended by something else", foreign, "extended past 2 MiB by something else"},
        {"untagged data", untagged, "free space within one bank of the expansion area holds 0."},
        {"no space", full, "free space within one bank of the expansion area holds 0."},
    };
    for (const auto& c : cases) {
        WriteBytes(image_, c.image);
        // A new session per case, since each case writes a different image.
        RoomSession session(recorded_, dir_.path());
        session.SetImage(image_.string());
        ASSERT_TRUE(session.SelectArea(kSmallHouse)) << c.what;
        ASSERT_TRUE(
            romimage::WriteFileAt(dir_ / "game.CMP", kTileTablePosition, RandomBytes(2048, 15)));
        ASSERT_TRUE(session.SelectAreaKeepingWorkingFile(kSmallHouse));
        // Both choices must give Refused rather than NeedsMove. The message must start with the
        // size sentence and name the reason, and the file must stay as written.
        for (MoveRoom move : {MoveRoom::Refused, MoveRoom::Allowed}) {
            const auto patched = session.PatchToGame(move);
            ASSERT_FALSE(patched) << c.what;
            EXPECT_EQ(patched.code(), romimage::ErrorCode::Refused) << c.what;
            EXPECT_EQ(patched.error().rfind("Patch refused: the compressed map needs ", 0), 0u);
            EXPECT_NE(patched.error().find("Cannot move the map of Sm. House: "),
                      std::string::npos);
            EXPECT_NE(patched.error().find(c.says), std::string::npos) << patched.error();
            EXPECT_EQ(ReadBytes(image_), c.image) << c.what;
        }
    }
}

// What "Patch to Game" tells of the map it wrote: the new stream's size in
// its place, a map left as it was, a move into the expansion area.
TEST_F(RoomMoveTest, NothingBeforeTheFirstPatch) {
    ASSERT_TRUE(session_.SelectArea(kSmallHouse));
    EXPECT_FALSE(session_.lastPatch());
}

TEST_F(RoomMoveTest, AnUnchangedMapKeepsItsStream) {
    ASSERT_TRUE(session_.SelectArea(kSmallHouse));
    ASSERT_TRUE(session_.PatchToGame());
    const std::size_t place = placeOf(kSmallHouseTable);
    ASSERT_TRUE(session_.lastPatch());
    // streamLength is taken from the outcome itself, so this pins only the kind of outcome and the
    // place.
    EXPECT_EQ(*session_.lastPatch(), (PatchOutcome{kSmallHouse, PatchOutcome::Map::Unchanged,
                                                   session_.lastPatch()->streamLength, place, 0}));
    EXPECT_EQ(PatchOutcomeText(*session_.lastPatch()),
              "Patched area 21: map unchanged, " + std::to_string(place) + " bytes");
}

TEST_F(RoomMoveTest, AnEditedMapTellsItsShortestStreamOfThePlace) {
    ASSERT_TRUE(session_.SelectArea(kSmallHouse));
    const std::size_t place = placeOf(kSmallHouseTable);
    // All zeros but one byte, so its stream is far shorter than the place.
    Bytes table(session_.tileTableLength(), 0);
    table[5] = 0x42;  // a map of almost nothing fits anywhere
    editMap(kSmallHouse, table);
    ASSERT_TRUE(session_.PatchToGame());
    const std::size_t shortest = lzss::encode(table).size();
    ASSERT_LT(shortest, place);
    ASSERT_TRUE(session_.lastPatch());
    EXPECT_EQ(*session_.lastPatch(),
              (PatchOutcome{kSmallHouse, PatchOutcome::Map::Rewritten, shortest, place, 0}));
    EXPECT_EQ(
        PatchOutcomeText(*session_.lastPatch()),
        "Patched area 21: " + std::to_string(shortest) + " of " + std::to_string(place) + " bytes");
}

TEST_F(RoomMoveTest, AMovedMapTellsWhereItWent) {
    const Bytes table = RandomBytes(2048, 7);
    editMap(kSmallHouse, table);
    // Measured before patching, from the original stream.
    const std::size_t place = placeOf(kSmallHouseTable);
    // Refused until the move is allowed: nothing to tell then.
    ASSERT_FALSE(session_.PatchToGame());
    EXPECT_FALSE(session_.lastPatch());
    // The expansion area is still empty, so the map lands at the first block's data, printed as
    // six hex digits.
    ASSERT_TRUE(session_.PatchToGame(MoveRoom::Allowed));
    ASSERT_TRUE(session_.lastPatch());
    EXPECT_EQ(*session_.lastPatch(),
              (PatchOutcome{kSmallHouse, PatchOutcome::Map::Moved, lzss::encode(table).size(),
                            place, kFirstBlockData}));
    EXPECT_EQ(PatchOutcomeText(*session_.lastPatch()),
              "Patched area 21: moved to " + romimage::PadHex(kFirstBlockData, 6));
}

TEST_F(RoomMoveTest, ARefusedPatchForgetsTheEarlierOutcome) {
    ASSERT_TRUE(session_.SelectArea(kSmallHouse));
    ASSERT_TRUE(session_.PatchToGame());
    ASSERT_TRUE(session_.lastPatch());
    AreaFields fields = session_.fields();
    // setAreaFields takes this value, but the next PatchToGame refuses; the refusal clears the
    // outcome from the earlier successful patch.
    fields.scrollX = "XYZ";
    ASSERT_TRUE(session_.setAreaFields(fields));
    ASSERT_FALSE(session_.PatchToGame());
    EXPECT_FALSE(session_.lastPatch());
}

TEST_F(RoomMoveTest, APlainMapIsWrittenAsItIs) {
    // Find an area of the sample stored plain.
    for (int area = 0; area < kAreaCount; ++area) {
        // Areas that fail to select or are compressed are passed over.
        if (!session_.SelectArea(area) || session_.descriptor()->compressed) {
            continue;
        }
        ASSERT_TRUE(session_.PatchToGame()) << area;
        ASSERT_TRUE(session_.lastPatch());
        // A plain map has no stream, so its sizes and target are zero.
        EXPECT_EQ(*session_.lastPatch(), (PatchOutcome{area, PatchOutcome::Map::Plain, 0, 0, 0}));
        return;
    }
    // Reached only when no area of the sample is stored plain.
    GTEST_SKIP() << "the sample has no plain area";
}

}  // namespace
