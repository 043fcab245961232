// What "Patch to Game" tells of the map it wrote: the new stream's size in
// its place, a map left as it was, a move into the expansion area.

#include <gtest/gtest.h>

#include "core/areaprops/RoomSession.h"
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

// The area these tests edit; the outcome texts print it as "area 21".
constexpr int kSmallHouse = 21;
// Where the small house's compressed tile table starts, in the form DecompressFromImage and
// StreamPlace take.
constexpr std::uint32_t kSmallHouseTable = 0x12145C;
// The data of the first block in an empty expansion area: 16 bytes past its start, then one block
// tag. A first move lands here.
constexpr std::uint32_t kFirstBlockData = kExpansionStart + 16 + kBlockTagSize;

const Bytes& sampleImage() {
    // Built once for the whole test program. SetUp copies it to a fresh file, so every test starts
    // from the untouched sample.
    static const Bytes image = cli::BuildSampleImage();
    return image;
}

class PatchOutcomeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteBytes(image_, sampleImage());
        session_.SetImage(image_.string());
    }

    // Selecting the area creates game.CMP in the temp directory. Its tile table bytes are then
    // overwritten, and the area is selected again keeping that file, so the session treats the
    // written bytes as the area's edited map.
    void editMap(int area, const Bytes& table) {
        ASSERT_TRUE(session_.SelectArea(area));
        ASSERT_TRUE(romimage::WriteFileAt(dir_ / "game.CMP", kTileTablePosition, table));
        ASSERT_TRUE(session_.SelectAreaKeepingWorkingFile(area));
    }

    // Reopens the image each time, so the place is measured from whatever stream sits at the table
    // offset when called.
    std::size_t placeOfSmallHouse() {
        auto image = romimage::ImageFile::open(image_);
        const auto stream = DecompressFromImage(*image, kSmallHouseTable);
        return StreamPlace(kSmallHouseTable, stream.streamLength);
    }

    // Declared first because members are initialized in declaration order, and image_ and session_
    // are built from the directory.
    TempDir dir_;
    std::filesystem::path image_ = dir_ / "game.smc";
    RecordingMessages recorded_;
    RoomSession session_{recorded_, dir_.path()};
};

TEST_F(PatchOutcomeTest, NothingBeforeTheFirstPatch) {
    ASSERT_TRUE(session_.SelectArea(kSmallHouse));
    EXPECT_FALSE(session_.lastPatch());
}

TEST_F(PatchOutcomeTest, AnUnchangedMapKeepsItsStream) {
    ASSERT_TRUE(session_.SelectArea(kSmallHouse));
    ASSERT_TRUE(session_.PatchToGame());
    const std::size_t place = placeOfSmallHouse();
    ASSERT_TRUE(session_.lastPatch());
    // streamLength is taken from the outcome itself, so this pins only the area, the kind of
    // outcome and the place.
    EXPECT_EQ(*session_.lastPatch(), (PatchOutcome{kSmallHouse, PatchOutcome::Map::Unchanged,
                                                   session_.lastPatch()->streamLength, place, 0}));
    EXPECT_EQ(PatchOutcomeText(*session_.lastPatch()),
              "Patched area 21: map unchanged, " + std::to_string(place) + " bytes");
}

TEST_F(PatchOutcomeTest, AnEditedMapTellsItsShortestStreamOfThePlace) {
    ASSERT_TRUE(session_.SelectArea(kSmallHouse));
    const std::size_t place = placeOfSmallHouse();
    // All zeros but one byte, sized to the session's tile table, so its stream is far shorter than
    // any place.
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

TEST_F(PatchOutcomeTest, AMovedMapTellsWhereItWent) {
    // 2048 random bytes with seed 7 barely compress, so the stream outgrows the small house's
    // place.
    const Bytes table = RandomBytes(2048, 7);
    editMap(kSmallHouse, table);
    // Measured before patching, from the original stream.
    const std::size_t place = placeOfSmallHouse();
    // Refused until the move is allowed: nothing to tell then.
    ASSERT_FALSE(session_.PatchToGame());
    EXPECT_FALSE(session_.lastPatch());
    ASSERT_TRUE(session_.PatchToGame(MoveRoom::Allowed));
    ASSERT_TRUE(session_.lastPatch());
    EXPECT_EQ(*session_.lastPatch(),
              (PatchOutcome{kSmallHouse, PatchOutcome::Map::Moved, lzss::encode(table).size(),
                            place, kFirstBlockData}));
    EXPECT_EQ(PatchOutcomeText(*session_.lastPatch()),
              "Patched area 21: moved to " + romimage::PadHex(kFirstBlockData, 6));
}

TEST_F(PatchOutcomeTest, ARefusedPatchForgetsTheEarlierOutcome) {
    ASSERT_TRUE(session_.SelectArea(kSmallHouse));
    ASSERT_TRUE(session_.PatchToGame());
    ASSERT_TRUE(session_.lastPatch());
    AreaFields fields = session_.fields();
    // setAreaFields takes this value, but the next PatchToGame refuses; the refusal clears the
    // outcome left by the earlier successful patch.
    fields.scrollX = "XYZ";
    ASSERT_TRUE(session_.setAreaFields(fields));
    ASSERT_FALSE(session_.PatchToGame());
    EXPECT_FALSE(session_.lastPatch());
}

TEST_F(PatchOutcomeTest, APlainMapIsWrittenAsItIs) {
    // Find an area of the sample stored plain.
    for (int area = 0; area < kAreaCount; ++area) {
        // Areas that fail to select or that are compressed are passed over.
        if (!session_.SelectArea(area) || session_.descriptor()->compressed) {
            continue;
        }
        ASSERT_TRUE(session_.PatchToGame()) << area;
        ASSERT_TRUE(session_.lastPatch());
        // A plain map has no stream, so its sizes and target are all zero.
        EXPECT_EQ(*session_.lastPatch(), (PatchOutcome{area, PatchOutcome::Map::Plain, 0, 0, 0}));
        return;
    }
    // Reached only when every area is compressed or fails to select.
    GTEST_SKIP() << "the sample has no plain area";
}

}  // namespace
