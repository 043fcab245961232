/*
 * Checks the door-pointer patch files and the editor session built on them, using a generated
 * image whose door table bytes vary so that a record read from the wrong place shows. The free
 * functions come first: WriteNewPatch copies the image's door records into a patch, ReadPatch and
 * SavePatch move the slot array to and from disk, and PatchToGame writes the door slots back into
 * the image. The PointerSession tests then follow the order an editor needs: a patch is opened or
 * created, then a map is chosen, then the user scrolls, selects doors and places them. Each
 * placement saves the patch straight away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "dorvane/PointerPatch.h"
#include "dorvane/PointerSession.h"
#include "romimage/Addressing.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using namespace dorvane;
using Bytes = std::vector<std::uint8_t>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::TestRom;
using testsupport::WriteBytes;

// An image whose door table holds a different byte everywhere: table byte k
// is k * 7 + 1.
class PatchFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        TestRom rom;
        for (std::uint32_t k = 0; k < kNewPatchSize; ++k) {
            // Multiplying by 7 makes neighbouring bytes differ (0x01, 0x08, 0x0F, ...), wrapping
            // past 255 through the uint8_t cast, so a record copied from a shifted position does
            // not compare equal.
            rom.bytes[kDoorTableStart + k] = static_cast<std::uint8_t>(k * 7 + 1);
        }
        rom.write(image());
        // Read back from the file so that later comparisons use the image bytes as stored.
        original_ = ReadBytes(image());
    }

    std::filesystem::path image() const { return dir_ / "farm.SMC"; }
    std::filesystem::path patch() const { return dir_ / "farm.DVP"; }
    std::string base() const { return (dir_ / "farm").string(); }
    // Turns the door's ROM offset into a file position that allows for the copier header in front
    // of the ROM, then takes the record's 8 bytes from the whole file.
    Bytes recordInImage(const Bytes& image, int door) const {
        const auto at =
            romimage::FilePosition(DoorAt(door)->romOffset, romimage::kCopierHeaderSize);
        return {image.begin() + static_cast<std::ptrdiff_t>(at),
                image.begin() + static_cast<std::ptrdiff_t>(at + 8)};
    }

    TempDir dir_;
    Bytes original_;
};

TEST_F(PatchFiles, ANewPatchIsTheImagesRecordsInDoorOrder) {
    // An empty optional means success: these functions return a fault only on failure, as the
    // ASSERT_TRUE checks in the refusal test show.
    ASSERT_FALSE(WriteNewPatch(image(), patch()));
    const Bytes written = ReadBytes(patch());
    // 464 bytes is one 8-byte record for each of the 58 doors, with no slot beyond them.
    ASSERT_EQ(written.size(), 464u);
    for (int door = 0; door < kDoorCount; ++door) {
        EXPECT_EQ(Bytes(written.begin() + 8 * door, written.begin() + 8 * door + 8),
                  recordInImage(original_, door))
            << door;
    }
    // The first entry comes from file position 0x3965.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8),
              Bytes(original_.begin() + 0x3965, original_.begin() + 0x396D));
    PatchSlots slots{};
    // Slot 58 is filled first to show that reading a 464-byte patch resets a slot past the file's
    // end to an empty record instead of leaving its old contents.
    slots[58].bytes = {9, 9, 9, 9, 9, 9, 9, 9};
    ASSERT_FALSE(ReadPatch(patch(), slots));
    EXPECT_EQ(slots[58], DoorRecord{});  // the file does not reach it
    // Slot 3 starts at byte 3 * 8 = 24 of the file.
    EXPECT_EQ(slots[3].bytes[0], written[24]);
}

TEST_F(PatchFiles, ANewPatchOverASavedOneKeepsItsLastSlot) {
    // 472 bytes is 59 slots. The last one, at bytes 464 to 471, belongs to no door, so a new patch
    // keeps it from the file it replaces while the first 464 bytes are rewritten from the image.
    const Bytes saved(472, 0xEE);
    WriteBytes(patch(), saved);
    ASSERT_FALSE(WriteNewPatch(image(), patch()));
    const Bytes written = ReadBytes(patch());
    ASSERT_EQ(written.size(), 472u);
    EXPECT_EQ(Bytes(written.begin() + 464, written.end()), Bytes(8, 0xEE));
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 8), recordInImage(original_, 0));
}

TEST_F(PatchFiles, RefusalsChangeNothing) {
    // A patch file too long to be read back, before and after "New".
    const Bytes tooLong(480, 0xAB);
    // 480 bytes is one record past the 472 that a patch holds.
    WriteBytes(patch(), tooLong);
    auto refused = WriteNewPatch(image(), patch());
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, FaultKind::PatchTooLong);
    // The refused write leaves the long file byte for byte as it was.
    EXPECT_EQ(ReadBytes(patch()), tooLong);
    PatchSlots slots{};
    slots[0].bytes[0] = 0x42;
    refused = ReadPatch(patch(), slots);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, FaultKind::PatchTooLong);
    EXPECT_EQ(refused->step, Step::ReadPatch);
    // A refused read leaves the slots untouched, so the marker byte 0x42 survives.
    EXPECT_EQ(slots[0].bytes[0], 0x42);

    // A patch too short to cover every door would patch zeros into the image.
    WriteBytes(patch(), Bytes(456, 1));
    // 456 bytes covers only 57 doors, one record short of 464, so the read is refused and the
    // slots keep their contents.
    refused = ReadPatch(patch(), slots);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, FaultKind::PatchTooShort);
    EXPECT_EQ(slots[0].bytes[0], 0x42);
    std::filesystem::remove(patch());
    // Once the file is gone, the read reports FileNotFound.
    EXPECT_EQ(ReadPatch(patch(), slots)->kind, FaultKind::FileNotFound);

    // An image too short for the door table (a copier header and no ROM),
    // and a missing one: no patch made.
    WriteBytes(dir_ / "short.SMC", Bytes(512, 0));
    EXPECT_EQ(WriteNewPatch(dir_ / "short.SMC", patch())->kind, FaultKind::ImageTooShort);
    EXPECT_EQ(WriteNewPatch(dir_ / "none.SMC", patch())->kind, FaultKind::FileNotFound);
    // Neither refused WriteNewPatch left a patch behind, since the file was removed above.
    EXPECT_FALSE(std::filesystem::exists(patch()));
    // PatchToGame checks the image length before writing, so the 512 bytes stay as they were.
    EXPECT_EQ(PatchToGame(dir_ / "short.SMC", slots)->kind, FaultKind::ImageTooShort);
    EXPECT_EQ(ReadBytes(dir_ / "short.SMC"), Bytes(512, 0));
}

TEST_F(PatchFiles, SavingWritesAllFiftyNineSlots) {
    PatchSlots slots{};
    for (int k = 0; k < kPatchSlots; ++k) {
        // Each slot is filled with its own index, so byte 8 * k + j of the saved file must equal
        // k.
        slots[static_cast<std::size_t>(k)].bytes.fill(static_cast<std::uint8_t>(k));
    }
    WriteBytes(patch(), Bytes(2000, 0xFF));  // replaced, not overwritten in place
    ASSERT_FALSE(SavePatch(patch(), slots));
    const Bytes saved = ReadBytes(patch());
    ASSERT_EQ(saved.size(), 472u);
    // Byte 464 is the first byte of slot 58, the slot no door uses; byte 8 * 13 + 7 is the last
    // byte of slot 13.
    EXPECT_EQ(saved[8 * 58], 58);
    EXPECT_EQ(saved[8 * 13 + 7], 13);
    // Saving writes through a sibling file ending in .new, which must be gone after a successful
    // save.
    EXPECT_FALSE(std::filesystem::exists(patch().string() + ".new"));
}

TEST_F(PatchFiles, AFailedSaveKeepsTheOldFile) {
    const Bytes old(464, 5);
    WriteBytes(patch(), old);
    // Where the new file would be written stands a folder that is not empty.
    std::filesystem::create_directories(patch().string() + ".new/in");
    // The new file cannot be created, so SavePatch reports WriteFailed and the old patch is kept.
    EXPECT_EQ(SavePatch(patch(), PatchSlots{})->kind, FaultKind::WriteFailed);
    EXPECT_EQ(ReadBytes(patch()), old);
}

TEST_F(PatchFiles, PatchingAnUnchangedPatchLeavesTheImageAsItWas) {
    ASSERT_FALSE(WriteNewPatch(image(), patch()));
    PatchSlots slots{};
    ASSERT_FALSE(ReadPatch(patch(), slots));
    // Writing back the records just read must reproduce the image exactly, which shows that
    // ReadPatch and PatchToGame use the same file positions as WriteNewPatch.
    ASSERT_FALSE(PatchToGame(image(), slots));
    EXPECT_EQ(ReadBytes(image()), original_);
}

TEST_F(PatchFiles, PatchingWritesTheFiftyEightDoorsOnly) {
    ASSERT_FALSE(WriteNewPatch(image(), patch()));
    PatchSlots slots{};
    ASSERT_FALSE(ReadPatch(patch(), slots));
    // Sets area 0x00, x 0x0058 and y 0x0088, the same destination the door-fourteen session test
    // reaches by clicking.
    slots[14].setDestination(0x00, 0x0058, 0x0088);
    slots[58].bytes.fill(0x77);  // belongs to no door
    ASSERT_FALSE(PatchToGame(image(), slots));
    const Bytes patched = ReadBytes(image());
    ASSERT_EQ(patched.size(), original_.size());
    // The expected image is the original with only door 14's eight bytes replaced at its file
    // position; the 0x77 bytes of slot 58 must appear nowhere.
    const auto at = static_cast<std::ptrdiff_t>(
        romimage::FilePosition(DoorAt(14)->romOffset, romimage::kCopierHeaderSize));
    Bytes expected = original_;
    std::copy(slots[14].bytes.begin(), slots[14].bytes.end(), expected.begin() + at);
    EXPECT_EQ(patched, expected);
}

// ---- the editor's state ---------------------------------------------------

class Session : public PatchFiles {
  protected:
    // A ranch working file whose tile at (tx, ty) has upper bytes
    // (tx, ty, 1, 2) and lower bytes (tx, ty, 3, 4).
    void writeRanchWorkingFile() const {
        // Upper tile bytes sit at 5000 + 512 * row + 4 * column and lower ones 256 bytes after
        // them, and byte 64 * row + column holds the row as the cell value. The largest upper
        // offset, 5000 + 512 * 61 + 4 * 63 = 36484, plus 256 and 4 still fits in 37000 bytes, and
        // the value bytes end at 3967, before 5000.
        Bytes file(37000, 0);
        for (int ty = 0; ty < 62; ++ty) {
            for (int tx = 0; tx < 64; ++tx) {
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
        // The ranch's working file takes the QVR extension next to the patch, where
        // ChooseMap(MapKind::Ranch) and later scrolls read it.
        WriteBytes(dir_ / "farm.QVR", file);
    }

    PointerSession session_;
};

TEST_F(Session, PlacingDoorZeroOnTheRanch) {
    // NewPatch takes the base path without an extension and creates farm.DVP from farm.SMC.
    ASSERT_FALSE(session_.NewPatch(base()));
    EXPECT_EQ(session_.patchPath(), patch().string());
    writeRanchWorkingFile();
    ASSERT_FALSE(session_.ChooseMap(MapKind::Ranch));
    const Bytes before = recordInImage(original_, 0);
    // Column 3, row 5 of the map, seen from the top-left corner.
    const int cell = 5 * 16 + 3;
    // With the origin at 0, the test expects byte 0 to become 0x00 and bytes 1 to 3 to keep the
    // image's values. Bytes 4 to 7 hold x = 3 * 16 + 8 = 0x38 and y = 5 * 16 + 8 = 0x58, low byte
    // first.
    ASSERT_FALSE(session_.PlaceDoor(cell));
    EXPECT_EQ(session_.patchSlots()[0],
              (DoorRecord{{0x00, before[1], before[2], before[3], 0x38, 0x00, 0x58, 0x00}}));
    // Placing the door saved the whole patch, so the file now holds all 59 slots.
    EXPECT_EQ(ReadBytes(patch()).size(), 472u);
    session_.ToggleRightHalfTile();
    session_.ToggleDownHalfTile();
    // Both half-tile toggles add 8 to each coordinate: 0x38 becomes 0x40 and 0x58 becomes 0x60.
    ASSERT_FALSE(session_.PlaceDoor(cell));
    EXPECT_EQ(session_.patchSlots()[0],
              (DoorRecord{{0x00, before[1], before[2], before[3], 0x40, 0x00, 0x60, 0x00}}));
    // The saved patch reads back as placed, and the image takes only the doors.
    PointerSession reopened;
    ASSERT_FALSE(reopened.OpenPatch(base()));
    EXPECT_EQ(reopened.patchSlots(), session_.patchSlots());
    // Only door 0's record in the image changes; every other door keeps its original bytes.
    ASSERT_FALSE(session_.PatchToGame());
    const Bytes patched = ReadBytes(image());
    EXPECT_EQ(recordInImage(patched, 0),
              Bytes(session_.patchSlots()[0].bytes.begin(), session_.patchSlots()[0].bytes.end()));
    for (int door = 1; door < kDoorCount; ++door) {
        EXPECT_EQ(recordInImage(patched, door), recordInImage(original_, door)) << door;
    }
}

TEST_F(Session, TheViewReadsTheMapFourScreensWide) {
    ASSERT_FALSE(session_.NewPatch(base()));
    writeRanchWorkingFile();
    ASSERT_FALSE(session_.ChooseMap(MapKind::Ranch));
    // Column origin 40 is used as given, while row step 8 puts the top row at 8 * 6 = 48. So cell
    // 223 (row 13, column 15) shows tile column 55, row 61, the last row the 62-row file holds.
    ASSERT_FALSE(session_.ScrollTo(40, 8));
    EXPECT_EQ(session_.viewState(), ViewState::Drawn);
    for (int cell : {0, 17, 223}) {
        const MapTile tile = session_.TileOf(cell);
        EXPECT_EQ(tile.column, 40 + cell % 16);
        EXPECT_EQ(tile.row, 48 + cell / 16);
        const auto tx = static_cast<std::uint8_t>(tile.column);
        const auto ty = static_cast<std::uint8_t>(tile.row);
        // Each cell's eight bytes are the upper tile's four followed by the lower tile's four,
        // matching the layout written above.
        EXPECT_EQ(session_.view().cellBytes(cell),
                  (menufile::CellBytes{tx, ty, 1, 2, tx, ty, 3, 4}));
        EXPECT_EQ(session_.view().cellValues[static_cast<std::size_t>(cell)], ty);
    }
    // Beyond the map kind's maxima nothing moves.
    EXPECT_EQ(session_.ScrollTo(49, 0)->kind, FaultKind::OutOfRange);
    EXPECT_EQ(session_.originColumn(), 40);
    // The mountain is a smaller map: the origin comes back inside it.
    WriteBytes(dir_ / "farm.QVM", Bytes(37000, 0));
    ASSERT_FALSE(session_.ChooseMap(MapKind::Mountain));
    // Column 40 does not fit the mountain, so the session pulls the origin back to column 32 and
    // the row step from 8 to 6.
    EXPECT_EQ(session_.originColumn(), 32);
    EXPECT_EQ(session_.originRowStep(), 6);
}

TEST_F(Session, TheDoorFourteenExample) {
    ASSERT_FALSE(session_.NewPatch(base()));
    writeRanchWorkingFile();
    // SelectDoor(2, 4) selects door 14; SelectDoor(2, 10) below is out of range and leaves the
    // selection as it was.
    ASSERT_FALSE(session_.SelectDoor(2, 4));
    EXPECT_EQ(session_.selectedDoor(), 14);
    ASSERT_FALSE(session_.ChooseMap(MapKind::Ranch));
    ASSERT_FALSE(session_.ScrollTo(0, 1));
    const int cell = 2 * 16 + 5;
    // Row step 1 puts the top row at 6, so cell 37 (row 2, column 5) is tile column 5, row 8. That
    // gives x = 5 * 16 + 8 = 0x58 and y = 8 * 16 + 8 = 0x88, shown low byte first as 5800 and
    // 8800.
    EXPECT_EQ(session_.HoverCaption(cell), "RANCH . . . 5800 8800");
    ASSERT_FALSE(session_.PlaceDoor(cell));
    const DoorRecord& record = session_.patchSlots()[14];
    EXPECT_EQ(record.areaCode(), 0x00);
    EXPECT_EQ(record.x(), 0x0058);
    EXPECT_EQ(record.y(), 0x0088);
    EXPECT_EQ(session_.SelectDoor(2, 10)->kind, FaultKind::OutOfRange);
    EXPECT_EQ(session_.selectedDoor(), 14);
}

TEST_F(Session, AnotherAreaIsTheDestinationWhileTheMapStays) {
    ASSERT_FALSE(session_.NewPatch(base()));
    writeRanchWorkingFile();
    // With no map chosen yet, ChooseOtherArea refuses.
    EXPECT_EQ(session_.ChooseOtherArea(11)->kind, FaultKind::OutOfRange);  // no map yet
    ASSERT_FALSE(session_.ChooseMap(MapKind::Ranch));
    const auto view = session_.view().tileBytes;
    ASSERT_FALSE(session_.ChooseOtherArea(11));  // "1C = Flower Shop"
    EXPECT_EQ(session_.areaCode(), 0x1C);
    EXPECT_EQ(session_.areaName(), "FLOWER SHOP");
    EXPECT_EQ(session_.mapKind(), MapKind::Ranch);
    EXPECT_TRUE(session_.otherArea());
    // The other area changes only the destination written into doors; the view keeps the ranch's
    // tiles.
    EXPECT_EQ(session_.view().tileBytes, view);
    ASSERT_FALSE(session_.PlaceDoor(0));
    EXPECT_EQ(session_.patchSlots()[0].areaCode(), 0x1C);
    EXPECT_EQ(session_.ChooseOtherArea(28)->kind, FaultKind::OutOfRange);
}

TEST_F(Session, AMapWithoutAWorkingFileShowsUnknownTilesAndMakesNoFile) {
    ASSERT_FALSE(session_.NewPatch(base()));
    ASSERT_FALSE(session_.ChooseMap(MapKind::Town));
    EXPECT_EQ(session_.viewState(), ViewState::NoWorkingFile);
    // Choosing a map without its working file does not create one.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "farm.QVT"));
    EXPECT_EQ(session_.NoWorkingFileCaption(),
              "TOWN . . . no map to show: open the town in Tessel first");
    for (int cell = 0; cell < 224; ++cell) {
        // With no tiles loaded, MatchCell finds nothing in any of the 224 cells (16 across, 14
        // down).
        EXPECT_FALSE(session_.MatchCell(cell));
    }
    // Doors can still be placed: the position does not depend on the picture.
    ASSERT_FALSE(session_.PlaceDoor(17));
    // The door gets the town's area code 0x04 even though no tiles are shown.
    EXPECT_EQ(session_.patchSlots()[0].areaCode(), 0x04);
}

TEST_F(Session, AnUnreadableWorkingFileAbandonsTheChoice) {
    ASSERT_FALSE(session_.NewPatch(base()));
    writeRanchWorkingFile();
    ASSERT_FALSE(session_.ChooseMap(MapKind::Ranch));
    ASSERT_FALSE(session_.ScrollTo(16, 2));
    const auto view = session_.view().tileBytes;
    // Where the mountain's working file should be stands a folder.
    std::filesystem::create_directories(dir_ / "farm.QVM");
    // The folder makes the read fail, and the session keeps the ranch's kind, name, origin and
    // view from before the attempt.
    const auto failed = session_.ChooseMap(MapKind::Mountain);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->kind, FaultKind::ReadFailed);
    EXPECT_EQ(failed->step, Step::ReadWorkingFile);
    EXPECT_EQ(session_.mapKind(), MapKind::Ranch);
    EXPECT_EQ(session_.areaName(), "RANCH");
    EXPECT_EQ(session_.originColumn(), 16);
    EXPECT_EQ(session_.view().tileBytes, view);
    // The same when the ranch's own file goes bad under a scroll.
    std::filesystem::remove(dir_ / "farm.QVR");
    std::filesystem::create_directories(dir_ / "farm.QVR");
    // A scroll rereads the working file; when that fails, the origin stays at column 16 and the
    // view is unchanged.
    EXPECT_EQ(session_.ScrollTo(24, 2)->kind, FaultKind::ReadFailed);
    EXPECT_EQ(session_.originColumn(), 16);
    EXPECT_EQ(session_.view().tileBytes, view);
}

TEST_F(Session, NothingHappensBeforeAPatchAndAnAreaAreChosen) {
    // Before any patch exists, ScrollTo returns no fault but moves nothing.
    EXPECT_FALSE(session_.ScrollTo(8, 1));
    EXPECT_EQ(session_.originColumn(), 0);
    EXPECT_EQ(session_.ChooseMap(MapKind::Ranch)->kind, FaultKind::OutOfRange);
    EXPECT_EQ(session_.PlaceDoor(0)->kind, FaultKind::OutOfRange);
    // PatchToGame without a patch also returns no fault, and the image stays unchanged, as the
    // last check shows.
    EXPECT_FALSE(session_.PatchToGame());
    ASSERT_FALSE(session_.NewPatch(base()));
    EXPECT_FALSE(session_.ScrollTo(8, 1));  // no area yet
    EXPECT_EQ(session_.originColumn(), 0);
    EXPECT_EQ(session_.viewState(), ViewState::NotLoaded);
    EXPECT_EQ(ReadBytes(image()), original_);
}

TEST_F(Session, CompanionsAreFoundWhateverTheirCase) {
    // Only the image's extension is lower case here, and NewPatch still finds it.
    std::filesystem::rename(image(), dir_ / "farm.smc");
    ASSERT_FALSE(session_.NewPatch(base()));
    // A new patch gets the upper-case extension; the image keeps its own name.
    EXPECT_TRUE(std::filesystem::exists(patch()));
    EXPECT_EQ(session_.imagePath(), (dir_ / "farm.smc").string());
    std::filesystem::rename(patch(), dir_ / "farm.dvp");
    PointerSession other;
    ASSERT_FALSE(other.OpenPatch(base()));
    EXPECT_EQ(other.patchPath(), (dir_ / "farm.dvp").string());
    ASSERT_FALSE(other.ChooseMap(MapKind::Ranch));
    ASSERT_FALSE(other.PlaceDoor(0));
    // The save after PlaceDoor goes to the lower-case farm.dvp the session opened, not to a new
    // upper-case file.
    EXPECT_FALSE(std::filesystem::exists(patch()));
    EXPECT_EQ(ReadBytes(dir_ / "farm.dvp").size(), 472u);
}

TEST_F(Session, AFailedSaveLeavesTheDoorAsItWas) {
    ASSERT_FALSE(session_.NewPatch(base()));
    ASSERT_FALSE(session_.ChooseMap(MapKind::Ranch));
    const DoorRecord before = session_.patchSlots()[0];
    // Blocking the .new path makes the save that follows the placement fail.
    std::filesystem::create_directories(patch().string() + ".new/in");
    const auto failed = session_.PlaceDoor(40);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->step, Step::SavePatch);
    // The slot in memory still matches the record from before the failed placement.
    EXPECT_EQ(session_.patchSlots()[0], before);
}

}  // namespace
