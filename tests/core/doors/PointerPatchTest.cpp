/*
 * Checks how door patches are made from an image, read back, saved and refused, and how a session
 * edits them. A new patch is the image's 58 door records of 8 bytes, 464 bytes; a saved one has 59
 * slots, 472 bytes; a patch too long or too short, or an image too short, is refused without
 * writing anything. The Session fixture drives PointerSession through NewPatch or OpenPatch,
 * ChooseMap, ScrollTo, SelectDoor and PlaceDoor, and checks the stored records, the map view read
 * from a working file and the placed square. The last tests repeat these steps over images with
 * and without a 512-byte copier header and in any letter case, and refuse to write through a patch
 * name that leads to the image.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/doors/DoorTableImage.h"
#include "core/doors/PatchBase.h"
#include "core/doors/PointerPatch.h"
#include "core/doors/PointerSession.h"
#include "core/image/Addressing.h"
#include "core/image/RawFile.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using namespace dorvane;
using namespace testsupport;

// Whether `result` failed with an error of the kind, whatever the step.
template <class R>
bool FailedWith(const R& result, FaultKind kind) {
    // Error texts begin with a lead holding the kind's code number; only that number is matched,
    // so the step may be any.
    return !result.ok() && result.error().starts_with("Tessel Error 0." +
                                                      std::to_string(CodeOf(kind).number) + ".");
}

// Whether `result` failed with an error of the kind at the step.
template <class R>
bool FailedAt(const R& result, FaultKind kind, Step step) {
    // Matches the whole lead of kind and step, which ends its first line with CRLF.
    return !result.ok() && result.error().starts_with(FaultLead(kind, step) + "\r\n");
}

// An image whose door table holds a different byte everywhere: table byte k
// is k * 7 + 1.
class PatchFiles : public ::testing::Test {
  protected:
    void SetUp() override { original_ = doorstest::WriteDistinctDoorTable(image(), 7, 1); }

    std::filesystem::path image() const { return dir_ / "farm.SMC"; }
    std::filesystem::path patch() const { return dir_ / "farm.DVP"; }
    // The path without extension, from which the session finds the patch and image beside it.
    std::string base() const { return (dir_ / "farm").string(); }
    Bytes recordInImage(const Bytes& image, int door) const {
        // The record's file position is its ROM offset mapped through the copier header; the 8
        // bytes there are the door's record.
        const auto at =
            romimage::FilePosition(DoorAt(door)->romOffset, romimage::kCopierHeaderSize);
        return {image.begin() + static_cast<std::ptrdiff_t>(at),
                image.begin() + static_cast<std::ptrdiff_t>(at + 8)};
    }

    TempDir dir_;
    Bytes original_;
};

TEST_F(PatchFiles, ANewPatchIsTheImagesRecordsInDoorOrder) {
    // MakeNewPatch returns the patch and its base without writing a file; the test writes it
    // itself to read it back.
    const auto made = MakeNewPatch(image(), patch());
    ASSERT_TRUE(made) << made.error();
    const Bytes written = made->patch;
    ASSERT_EQ(written.size(), 464u);
    EXPECT_EQ(BaseBytes(made->base), written);
    EXPECT_FALSE(std::filesystem::exists(patch()));  // made, not written
    WriteBytes(patch(), written);
    for (int door = 0; door < kDoorCount; ++door) {
        EXPECT_EQ(Bytes(written.begin() + 8 * door, written.begin() + 8 * door + 8),
                  recordInImage(original_, door))
            << door;
    }
    // The first entry comes from file position 0x3965.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8),
              Bytes(original_.begin() + 0x3965, original_.begin() + 0x396D));
    const auto read = ReadPatch(patch());
    ASSERT_TRUE(read);
    const PatchSlots& slots = read.value();
    // A 464-byte file ends before slot 58, which reads back as an empty record.
    EXPECT_EQ(slots[58], DoorRecord{});  // the file does not reach it
    // Slot 3 starts at byte 3 * 8 = 24.
    EXPECT_EQ(slots[3].bytes[0], written[24]);
}

TEST_F(PatchFiles, ANewPatchOverASavedOneKeepsItsLastSlot) {
    // An existing 472-byte patch keeps its slot 58: the made patch is the image's 464 bytes plus
    // the old file's last 8, and the file on disk is not touched.
    const Bytes saved(472, 0xEE);
    WriteBytes(patch(), saved);
    const auto made = MakeNewPatch(image(), patch());
    ASSERT_TRUE(made) << made.error();
    const Bytes written = made->patch;
    ASSERT_EQ(written.size(), 472u);
    EXPECT_EQ(ReadBytes(patch()), saved);
    EXPECT_EQ(Bytes(written.begin() + 464, written.end()), Bytes(8, 0xEE));
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), recordInImage(original_, 0));
}

TEST_F(PatchFiles, RefusalsChangeNothing) {
    // A patch file too long to be read back, before and after "New".
    const Bytes tooLong(480, 0xAB);
    // 480 bytes is one record beyond a saved patch; MakeNewPatch refuses, and ReadPatch reports
    // Damaged with the file's name and size.
    WriteBytes(patch(), tooLong);
    const auto refused = MakeNewPatch(image(), patch());
    EXPECT_TRUE(FailedWith(refused, FaultKind::PatchTooLong));
    EXPECT_EQ(ReadBytes(patch()), tooLong);
    auto unread = ReadPatch(patch());
    EXPECT_TRUE(FailedAt(unread, FaultKind::PatchTooLong, Step::ReadPatch));
    EXPECT_EQ(unread.code(), romimage::ErrorCode::Damaged);
    EXPECT_NE(unread.error().find("farm.DVP (480 bytes)]"), std::string::npos) << unread.error();

    // A patch too short to cover every door would patch zeros into the image.
    WriteBytes(patch(), Bytes(456, 1));
    unread = ReadPatch(patch());
    EXPECT_TRUE(FailedWith(unread, FaultKind::PatchTooShort));
    std::filesystem::remove(patch());
    EXPECT_TRUE(FailedWith(ReadPatch(patch()), FaultKind::FileNotFound));

    // An image too short for the door table (a copier header and no ROM),
    // and a missing one: no patch made, no table read.
    WriteBytes(dir_ / "short.SMC", Bytes(512, 0));
    EXPECT_TRUE(FailedWith(MakeNewPatch(dir_ / "short.SMC", patch()), FaultKind::ImageTooShort));
    EXPECT_TRUE(FailedWith(MakeNewPatch(dir_ / "none.SMC", patch()), FaultKind::FileNotFound));
    EXPECT_TRUE(FailedWith(ReadDoorTable(dir_ / "short.SMC"), FaultKind::ImageTooShort));
    EXPECT_FALSE(std::filesystem::exists(patch()));
    EXPECT_EQ(ReadBytes(dir_ / "short.SMC"), Bytes(512, 0));
}

TEST_F(PatchFiles, ASaveHoldsAllFiftyNineSlots) {
    PatchSlots slots{};
    // Slot k is filled with byte k: slot 58 starts at 8 * 58 = 464, slot 13 ends at 8 * 13 + 7 =
    // 111, and the bytes turn back into the same slots.
    for (int k = 0; k < kPatchSlots; ++k) {
        slots[static_cast<std::size_t>(k)].bytes.fill(static_cast<std::uint8_t>(k));
    }
    const Bytes saved = PatchBytes(slots);
    ASSERT_EQ(saved.size(), 472u);
    EXPECT_EQ(saved[8 * 58], 58);
    EXPECT_EQ(saved[8 * 13 + 7], 13);
    EXPECT_EQ(SlotsFromPatchBytes(saved).value(), slots);
}

// ---- the editor's state ---------------------------------------------------

class Session : public PatchFiles {
  protected:
    // A ranch working file whose tile at (tx, ty) has upper bytes
    // (tx, ty, 1, 2) and lower bytes (tx, ty, 3, 4).
    void writeRanchWorkingFile() const {
        // 64 tiles wide and 62 rows: byte 64 * ty + tx holds ty as the cell value, ending at 3967,
        // before the tile bytes that start at 5000.
        Bytes file(37000, 0);
        for (int ty = 0; ty < 62; ++ty) {
            for (int tx = 0; tx < 64; ++tx) {
                // Each row takes 512 bytes, 256 of upper bytes then 256 of lower; tile (40, 48)
                // has its upper bytes at 5000 + 24576 + 160 = 29736 and its lower bytes at 29992.
                const auto upper = static_cast<std::size_t>(5000 + 512 * ty + 4 * tx);
                const Bytes top = {static_cast<std::uint8_t>(tx), static_cast<std::uint8_t>(ty), 1,
                                   2};
                const Bytes bottom = {static_cast<std::uint8_t>(tx), static_cast<std::uint8_t>(ty),
                                      3, 4};
                std::copy(top.begin(), top.end(), file.begin() + upper);
                std::copy(bottom.begin(), bottom.end(), file.begin() + upper + 256);
                file[static_cast<std::size_t>(64 * ty + tx)] = static_cast<std::uint8_t>(ty);
            }
        }
        WriteBytes(dir_ / "farm.QVR", file);
    }

    PointerSession session_;
};

TEST_F(Session, PlacingDoorZeroOnTheRanch) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    EXPECT_EQ(session_.patchPath(), patch().string());
    writeRanchWorkingFile();
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    const Bytes before = recordInImage(original_, 0);
    // Column 3, row 5 of the map, seen from the top-left corner.
    const int cell = 5 * 16 + 3;
    // With no door selected, door 0 is placed. Column 3, row 5 gives x 3 * 16 + 8 = 56 (0x38) and
    // y 5 * 16 + 8 = 88 (0x58), stored low byte first in bytes 4-7; byte 0 becomes the ranch's
    // area 0x00 and bytes 1-3 keep the image's.
    ASSERT_TRUE(session_.PlaceDoor(cell));
    EXPECT_EQ(session_.patchSlots()[0],
              (DoorRecord{{0x00, before[1], before[2], before[3], 0x38, 0x00, 0x58, 0x00}}));
    // The first save writes all 59 slots.
    EXPECT_EQ(ReadBytes(patch()).size(), 472u);
    session_.ToggleRightHalfTile();
    session_.ToggleDownHalfTile();
    // Both half-tile offsets add 8 to the coordinates: 0x40 and 0x60.
    ASSERT_TRUE(session_.PlaceDoor(cell));
    EXPECT_EQ(session_.patchSlots()[0],
              (DoorRecord{{0x00, before[1], before[2], before[3], 0x40, 0x00, 0x60, 0x00}}));
    // The saved patch reads back as placed, and the image takes only the doors.
    PointerSession reopened;
    // The reopened session reads the saved file and gets the same 59 slots.
    ASSERT_TRUE(reopened.OpenPatch(base()));
    EXPECT_EQ(reopened.patchSlots(), session_.patchSlots());
    ASSERT_TRUE(session_.PatchToGame());
    const Bytes patched = ReadBytes(image());
    EXPECT_EQ(recordInImage(patched, 0),
              Bytes(session_.patchSlots()[0].bytes.begin(), session_.patchSlots()[0].bytes.end()));
    // Every other door keeps the image's record.
    for (int door = 1; door < kDoorCount; ++door) {
        EXPECT_EQ(recordInImage(patched, door), recordInImage(original_, door)) << door;
    }
}

TEST_F(Session, TheViewReadsTheMapFourScreensWide) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    writeRanchWorkingFile();
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    // ScrollTo(40, 8) puts the origin at column 40 and row 8 * 6 = 48; cell c shows tile (40 + c %
    // 16, 48 + c / 16), so cell 17 is tile (41, 49).
    ASSERT_TRUE(session_.ScrollTo(40, 8));
    EXPECT_EQ(session_.viewState(), ViewState::Drawn);
    for (int cell : {0, 17, 223}) {
        const MapTile tile = session_.TileOf(cell);
        EXPECT_EQ(tile.column, 40 + cell % 16);
        EXPECT_EQ(tile.row, 48 + cell / 16);
        const auto tx = static_cast<std::uint8_t>(tile.column);
        const auto ty = static_cast<std::uint8_t>(tile.row);
        EXPECT_EQ(session_.view().cellBytes(cell),
                  (menufile::CellBytes{tx, ty, 1, 2, tx, ty, 3, 4}));
        EXPECT_EQ(session_.view().cellValues[static_cast<std::size_t>(cell)], ty);
    }
    // Beyond the map kind's maxima nothing moves.
    EXPECT_TRUE(FailedWith(session_.ScrollTo(49, 0), FaultKind::OutOfRange));
    EXPECT_EQ(session_.originColumn(), 40);
    // The mountain is a smaller map: the origin comes back inside it.
    WriteBytes(dir_ / "farm.QVM", Bytes(37000, 0));
    // After the switch, the origin of column 40 and step 8 is pulled back to column 32 and step 6.
    ASSERT_TRUE(session_.ChooseMap(MapKind::Mountain));
    EXPECT_EQ(session_.originColumn(), 32);
    EXPECT_EQ(session_.originRowStep(), 6);
}

TEST_F(Session, TheDoorFourteenExample) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    writeRanchWorkingFile();
    // List 2, position 4 selects door 14, before any map is chosen.
    ASSERT_TRUE(session_.SelectDoor(2, 4));
    EXPECT_EQ(session_.selectedDoor(), 14);
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    // Row step 1 puts the origin at row 6; cell 2 * 16 + 5 is column 5, row 8, so x is 5 * 16 + 8
    // = 0x58 and y is 8 * 16 + 8 = 0x88.
    ASSERT_TRUE(session_.ScrollTo(0, 1));
    const int cell = 2 * 16 + 5;
    // The caption shows each coordinate's two stored bytes, low byte first.
    EXPECT_EQ(session_.HoverCaption(cell), "RANCH . . . 5800 8800");
    ASSERT_TRUE(session_.PlaceDoor(cell));
    const DoorRecord& record = session_.patchSlots()[14];
    EXPECT_EQ(record.areaCode(), 0x00);
    EXPECT_EQ(record.x(), 0x0058);
    EXPECT_EQ(record.y(), 0x0088);
    // Position 10 of list 2 is out of range and leaves door 14 selected.
    EXPECT_TRUE(FailedWith(session_.SelectDoor(2, 10), FaultKind::OutOfRange));
    EXPECT_EQ(session_.selectedDoor(), 14);
}

TEST_F(Session, AnotherAreaIsTheDestinationWhileTheMapStays) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    writeRanchWorkingFile();
    // Choosing another area needs a map in view first.
    EXPECT_TRUE(FailedWith(session_.ChooseOtherArea(11), FaultKind::OutOfRange));  // no map yet
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    const auto view = session_.view().tileBytes;
    // The destination area changes while the ranch's map and view stay; placements then store area
    // 0x1C.
    ASSERT_TRUE(session_.ChooseOtherArea(11));  // "1C = Flower Shop"
    EXPECT_EQ(session_.areaCode(), 0x1C);
    EXPECT_EQ(session_.areaName(), "FLOWER SHOP");
    EXPECT_EQ(session_.mapKind(), MapKind::Ranch);
    EXPECT_TRUE(session_.otherArea());
    EXPECT_EQ(session_.view().tileBytes, view);
    ASSERT_TRUE(session_.PlaceDoor(0));
    EXPECT_EQ(session_.patchSlots()[0].areaCode(), 0x1C);
    EXPECT_TRUE(FailedWith(session_.ChooseOtherArea(28), FaultKind::OutOfRange));
}

TEST_F(Session, AMapWithoutAWorkingFileShowsUnknownTilesAndMakesNoFile) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    // The town has no working file beside the image: the view shows no tiles and no file is
    // created.
    ASSERT_TRUE(session_.ChooseMap(MapKind::Town));
    EXPECT_EQ(session_.viewState(), ViewState::NoWorkingFile);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "farm.QVT"));
    EXPECT_EQ(session_.NoWorkingFileCaption(),
              "TOWN . . . no map to show: open the town in Tessel first");
    for (int cell = 0; cell < 224; ++cell) {
        EXPECT_FALSE(session_.MatchCell(cell));
    }
    // Doors can still be placed: the position does not depend on the picture.
    ASSERT_TRUE(session_.PlaceDoor(17));
    // The town's area code 0x04 is stored all the same.
    EXPECT_EQ(session_.patchSlots()[0].areaCode(), 0x04);
}

TEST_F(Session, AnUnreadableWorkingFileAbandonsTheChoice) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    writeRanchWorkingFile();
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    ASSERT_TRUE(session_.ScrollTo(16, 2));
    const auto view = session_.view().tileBytes;
    // Where the mountain's working file should be stands a folder.
    std::filesystem::create_directories(dir_ / "farm.QVM");
    const auto failed = session_.ChooseMap(MapKind::Mountain);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(FailedAt(failed, FaultKind::ReadFailed, Step::ReadWorkingFile));
    EXPECT_EQ(session_.mapKind(), MapKind::Ranch);
    EXPECT_EQ(session_.areaName(), "RANCH");
    EXPECT_EQ(session_.originColumn(), 16);
    EXPECT_EQ(session_.view().tileBytes, view);
    // The same when the ranch's own file goes bad under a scroll.
    std::filesystem::remove(dir_ / "farm.QVR");
    std::filesystem::create_directories(dir_ / "farm.QVR");
    // The failed scroll keeps origin column 16 and the old view.
    EXPECT_TRUE(FailedWith(session_.ScrollTo(24, 2), FaultKind::ReadFailed));
    EXPECT_EQ(session_.originColumn(), 16);
    EXPECT_EQ(session_.view().tileBytes, view);
}

TEST_F(Session, NothingHappensBeforeAPatchAndAnAreaAreChosen) {
    // Before a patch, a scroll succeeds and does nothing, choosing a map and placing are out of
    // range, and PatchToGame has nothing to do; after NewPatch but before a map, a scroll still
    // does nothing and the view is NotLoaded.
    EXPECT_TRUE(session_.ScrollTo(8, 1));
    EXPECT_EQ(session_.originColumn(), 0);
    EXPECT_TRUE(FailedWith(session_.ChooseMap(MapKind::Ranch), FaultKind::OutOfRange));
    EXPECT_TRUE(FailedWith(session_.PlaceDoor(0), FaultKind::OutOfRange));
    EXPECT_TRUE(session_.PatchToGame());
    ASSERT_TRUE(session_.NewPatch(image().string()));
    EXPECT_TRUE(session_.ScrollTo(8, 1));  // no area yet
    EXPECT_EQ(session_.originColumn(), 0);
    EXPECT_EQ(session_.viewState(), ViewState::NotLoaded);
    EXPECT_EQ(ReadBytes(image()), original_);
}

TEST_F(Session, CompanionsAreFoundWhateverTheirCase) {
    // The image is found as "farm.smc"; the new patch is named "farm.DVP", and once renamed to
    // "farm.dvp" it is opened and saved under that name with no upper-case file made.
    std::filesystem::rename(image(), dir_ / "farm.smc");
    ASSERT_TRUE(session_.NewPatch((dir_ / "farm.smc").string()));
    // A new patch gets the upper-case extension; the image keeps its own name.
    EXPECT_TRUE(std::filesystem::exists(patch()));
    EXPECT_EQ(session_.imagePath(), (dir_ / "farm.smc").string());
    std::filesystem::rename(patch(), dir_ / "farm.dvp");
    PointerSession other;
    ASSERT_TRUE(other.OpenPatch(base()));
    EXPECT_EQ(other.patchPath(), (dir_ / "farm.dvp").string());
    ASSERT_TRUE(other.ChooseMap(MapKind::Ranch));
    ASSERT_TRUE(other.PlaceDoor(0));
    EXPECT_FALSE(std::filesystem::exists(patch()));
    EXPECT_EQ(ReadBytes(dir_ / "farm.dvp").size(), 472u);
}

TEST_F(Session, AFailedSaveLeavesTheDoorAsItWas) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    const DoorRecord before = session_.patchSlots()[0];
    // A save made to fail on its first file step reports WriteFailed at SavePatch and leaves slot
    // 0 as it was.
    romimage::FailFileStepForTesting(1);
    const auto failed = session_.PlaceDoor(40);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(FailedAt(failed, FaultKind::WriteFailed, Step::SavePatch));
    EXPECT_EQ(session_.patchSlots()[0], before);
}

// ---- images with or without a copier header, .SMC or .SFC -----------------

// The door table's record of door `door` in an image file whose copier
// header is `header` bytes.
Bytes recordAt(const Bytes& image, int door, std::uint32_t header) {
    // As recordInImage, with the header size given, so images without a header (0 bytes) can be
    // read.
    const auto at =
        static_cast<std::ptrdiff_t>(romimage::FilePosition(DoorAt(door)->romOffset, header));
    return {image.begin() + at, image.begin() + at + 8};
}

TEST(ImagesOfEveryKind, NewPatchPlaceAndPatchToGame) {
    TestRom rom;
    // Table bytes are k * 5 + 3 over the new-patch size. Each case writes the same ROM under
    // another name, with or without a 512-byte header, and the extension and its case differ
    // between cases with the same header.
    for (std::uint32_t k = 0; k < kNewPatchSize; ++k) {
        rom.bytes[kDoorTableStart + k] = static_cast<std::uint8_t>(k * 5 + 3);
    }
    const struct {
        const char* name;
        testsupport::CopierHeader header;
        std::uint32_t headerBytes;
    } cases[] = {
        {"farm.SMC", testsupport::CopierHeader::With, 512},
        {"farm.sfc", testsupport::CopierHeader::Without, 0},
        {"farm.SFC", testsupport::CopierHeader::With, 512},
        {"farm.smc", testsupport::CopierHeader::Without, 0},
        {"farm.Sfc", testsupport::CopierHeader::Without, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto image = rom.write(dir / c.name, c.header);
        const Bytes original = ReadBytes(image);
        PointerSession session;
        ASSERT_TRUE(session.NewPatch(image.string())) << c.name;
        EXPECT_EQ(session.imagePath(), image.string());
        const Bytes patch = ReadBytes(dir / "farm.DVP");
        ASSERT_EQ(patch.size(), 464u) << c.name;
        for (int door = 0; door < kDoorCount; ++door) {
            EXPECT_EQ(Bytes(patch.begin() + 8 * door, patch.begin() + 8 * door + 8),
                      recordAt(original, door, c.headerBytes))
                << c.name << " door " << door;
        }
        // An unchanged patch leaves the image as it was.
        ASSERT_TRUE(session.PatchToGame()) << c.name;
        // An unchanged patch leaves the image byte for byte, checksum included.
        EXPECT_EQ(ReadBytes(image), original) << c.name;

        // One door placed: the image changes in that record only. The patch
        // opened by itself finds its image beside it.
        ASSERT_TRUE(session.SelectDoor(2, 4));
        ASSERT_TRUE(session.ChooseMap(MapKind::Town));
        // Door 14 placed on the town: only its record and the checksum change, and the record
        // stores area 0x04.
        ASSERT_TRUE(session.PlaceDoor(2 * 16 + 5));
        PointerSession reopened;
        // The reopened session finds the image beside the patch by its stem, whatever the
        // extension's case.
        ASSERT_TRUE(reopened.OpenPatch((dir / "farm").string()));
        EXPECT_EQ(reopened.imagePath(), image.string()) << c.name;
        ASSERT_TRUE(reopened.PatchToGame()) << c.name;
        Bytes expected = original;
        const DoorRecord& placed = session.patchSlots()[14];
        const auto at = static_cast<std::ptrdiff_t>(
            romimage::FilePosition(DoorAt(14)->romOffset, c.headerBytes));
        std::copy(placed.bytes.begin(), placed.bytes.end(), expected.begin() + at);
        EXPECT_EQ(ReadBytes(image), testsupport::WithRightChecksum(expected)) << c.name;
        EXPECT_EQ(placed.areaCode(), 0x04);
    }
}

// The session that made the patch knows its image and patches only that one; a session that only
// opened the patch refuses with TwoImages, names both files and writes neither.
TEST(ImagesOfEveryKind, TwoImagesBesideAPatchAreNotGuessedBetween) {
    TempDir dir;
    TestRom rom;
    rom.bytes[kDoorTableStart] = 0x11;
    const auto withHeader = rom.write(dir / "farm.smc", testsupport::CopierHeader::With);
    const auto without = rom.write(dir / "farm.SFC", testsupport::CopierHeader::Without);
    const Bytes headerBytes = ReadBytes(withHeader);
    const Bytes plainBytes = ReadBytes(without);
    PointerSession made;
    ASSERT_TRUE(made.NewPatch(without.string()));
    ASSERT_TRUE(made.ChooseMap(MapKind::Ranch));
    ASSERT_TRUE(made.PlaceDoor(0));
    // Made from the image without a header: that one takes the doors.
    ASSERT_TRUE(made.PatchToGame());
    EXPECT_EQ(ReadBytes(withHeader), headerBytes);
    const Bytes patched = ReadBytes(without);
    EXPECT_NE(patched, plainBytes);

    // Opened by itself: which image it belongs to cannot be told.
    PointerSession opened;
    ASSERT_TRUE(opened.OpenPatch((dir / "farm").string()));
    const auto refused = opened.PatchToGame();
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(FailedWith(refused, FaultKind::TwoImages));
    EXPECT_NE(refused.error().find("farm.smc"), std::string::npos);
    EXPECT_NE(refused.error().find("farm.SFC"), std::string::npos);
    EXPECT_EQ(ReadBytes(withHeader), headerBytes);
    EXPECT_EQ(ReadBytes(without), patched);
}

// A patch name that is a link to the image is refused at every write: NewPatch at WriteNewPatch,
// OpenAtStart, and a PlaceDoor after the link was swapped in; the image, slot 0 and the link stay
// as they were.
TEST(ImagesOfEveryKind, APatchThatIsTheImageItselfIsNeverWritten) {
    TempDir dir;
    TestRom rom;
    const auto image = rom.write(dir / "farm.SMC");
    const Bytes original = ReadBytes(image);
    // The patch's name is a link to the image.
    std::filesystem::create_symlink(image, dir / "farm.DVP");
    PointerSession session;
    const auto refused = session.NewPatch(image.string());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(FailedAt(refused, FaultKind::OutputIsImage, Step::WriteNewPatch));
    EXPECT_NE(refused.error().find("is the image itself"), std::string::npos);
    EXPECT_FALSE(session.HasPatch());
    const auto atStart = session.OpenAtStart(image.string());
    ASSERT_FALSE(atStart.ok());
    EXPECT_TRUE(FailedWith(atStart, FaultKind::OutputIsImage));
    EXPECT_EQ(ReadBytes(image), original);

    // A patch swapped for such a link after it was read: placing a door
    // refuses to save over it.
    std::filesystem::remove(dir / "farm.DVP");
    ASSERT_TRUE(session.NewPatch(image.string()));
    ASSERT_TRUE(session.ChooseMap(MapKind::Ranch));
    std::filesystem::remove(dir / "farm.DVP");
    std::filesystem::create_symlink(image, dir / "farm.DVP");
    const DoorRecord before = session.patchSlots()[0];
    const auto placed = session.PlaceDoor(17);
    ASSERT_FALSE(placed.ok());
    EXPECT_TRUE(FailedWith(placed, FaultKind::OutputIsImage));
    EXPECT_EQ(session.patchSlots()[0], before);
    EXPECT_EQ(ReadBytes(image), original);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "farm.DVP"));
}

// With no patch yet, starting with the image makes a new 464-byte farm.DVP. With a saved patch in
// place, the image path and the patch path in either case open the same patch and image and write
// nothing; a .bin path is refused as not an image.
TEST(ImagesOfEveryKind, AnImageNamedAtStartKeepsThePatchBesideIt) {
    TempDir dir;
    TestRom rom;
    rom.bytes[kDoorTableStart] = 0x22;
    const auto image = rom.write(dir / "farm.sfc", testsupport::CopierHeader::Without);
    const Bytes original = ReadBytes(image);
    {
        // No patch yet: a new one.
        PointerSession session;
        ASSERT_TRUE(session.OpenAtStart(image.string()));
        EXPECT_EQ(session.patchPath(), (dir / "farm.DVP").string());
        EXPECT_EQ(ReadBytes(dir / "farm.DVP").size(), 464u);
    }
    const Bytes placed(472, 0x5A);
    WriteBytes(dir / "farm.DVP", placed);
    const struct {
        std::string path;
        std::optional<FaultKind> refused;
    } cases[] = {
        {image.string(), std::nullopt},
        {(dir / "farm.DVP").string(), std::nullopt},
        {(dir / "farm.dvp").string(), std::nullopt},  // found in any letter case
        {(dir / "farm.bin").string(), FaultKind::NotAnImage},
    };
    for (const auto& c : cases) {
        PointerSession session;
        const auto outcome = session.OpenAtStart(c.path);
        EXPECT_EQ(outcome.ok(), !c.refused) << c.path;
        EXPECT_TRUE(outcome.ok() || FailedWith(outcome, *c.refused)) << c.path;
        EXPECT_EQ(ReadBytes(dir / "farm.DVP"), placed) << c.path;
        EXPECT_EQ(ReadBytes(image), original) << c.path;
        if (!c.refused) {
            // Slot 3 reads 0x5A from the saved patch, not the image's table.
            EXPECT_EQ(session.patchSlots()[3].bytes[0], 0x5A);
            EXPECT_EQ(session.imagePath(), image.string());
        }
    }
}

TEST_F(Session, ThePlacedDoorsCellFollowsTheView) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    writeRanchWorkingFile();
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    EXPECT_EQ(session_.PlacedCell(), std::nullopt);
    session_.ToggleRightHalfTile();
    ASSERT_TRUE(session_.PlaceDoor(7 * 16 + 12));  // column 12, row 7
    EXPECT_EQ(session_.PlacedCell(), 7 * 16 + 12);
    EXPECT_TRUE(session_.placedHalfTiles().right);
    session_.ToggleRightHalfTile();  // the square keeps the offsets it was placed with
    EXPECT_TRUE(session_.placedHalfTiles().right);
    // The door was placed at column 12, row 7 with the origin at (0, 0). ScrollTo(8, 1) moves the
    // origin to column 8, row 6, so the square shows at (7 - 6) * 16 + (12 - 8) = 20; at column 16
    // the tile lies left of the view and is hidden; back at (0, 0) it returns.
    ASSERT_TRUE(session_.ScrollTo(8, 1));
    EXPECT_EQ(session_.PlacedCell(), 1 * 16 + 4);
    ASSERT_TRUE(session_.ScrollTo(16, 1));
    EXPECT_EQ(session_.PlacedCell(), std::nullopt);
    ASSERT_TRUE(session_.ScrollTo(0, 0));
    EXPECT_EQ(session_.PlacedCell(), 7 * 16 + 12);
    // Another map forgets it.
    ASSERT_TRUE(session_.ChooseMap(MapKind::Town));
    EXPECT_EQ(session_.PlacedCell(), std::nullopt);
}

}  // namespace
