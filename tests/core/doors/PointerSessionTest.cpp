// The door session's operations: what each returns, that each tells its
// listeners once, and that a refused one changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/doors/DoorTableImage.h"
#include "core/doors/PointerSession.h"
#include "core/image/Addressing.h"
#include "core/image/RawFile.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using namespace dorvane;
using namespace testsupport;

// Each test gets a fresh directory holding farm.SMC and a session with no patch open, whose every
// change lands in changes_ in the order told, so a test can count it to check that an operation
// told exactly once or not at all.
class Operations : public ::testing::Test {
  protected:
    void SetUp() override {
        // The image's bytes are kept in original_ so that tests can prove the image was left
        // untouched, or compare the table in it with what the session holds.
        original_ = doorstest::WriteDistinctDoorTable(image(), 3, 2);
        // The listener is registered before any operation runs, so changes_ misses none; tests
        // call changes_.clear() after their setup steps so that only the operation under test is
        // counted.
        session_.onChanged([this](const Change& change) { changes_.push_back(change); });
    }

    // The image and its patch share the base name farm: opening a patch for farm.SMC gives
    // farm.DVP beside it, and farm is the base path.
    std::filesystem::path image() const { return dir_ / "farm.SMC"; }
    std::filesystem::path patch() const { return dir_ / "farm.DVP"; }
    // Reads one door's 8-byte record straight from image bytes, at the door's ROM offset moved
    // past the copier header, so it is independent of the session's own reading.
    DoorRecord recordInImage(const Bytes& image, int door) const {
        const auto at = static_cast<std::ptrdiff_t>(
            romimage::FilePosition(DoorAt(door)->romOffset, romimage::kCopierHeaderSize));
        DoorRecord record;
        std::copy(image.begin() + at, image.begin() + at + 8, record.bytes.begin());
        return record;
    }
    // The last change told, as the kind expected.
    template <class T>
    const T& last() const {
        // Callers assert the count first, because back() needs a non-empty vector and std::get
        // throws if the last change is of another kind.
        return std::get<T>(changes_.back());
    }

    TempDir dir_;
    Bytes original_;
    PointerSession session_;
    std::vector<Change> changes_;
};

TEST_F(Operations, OpeningAPatchTellsWhatWasOpenBeforeAndAfter) {
    const auto opened = session_.NewPatch(image().string());
    ASSERT_TRUE(opened);
    ASSERT_EQ(changes_.size(), 1u);
    const PatchOpened told = last<PatchOpened>();
    EXPECT_EQ(told.before, PatchState{});
    EXPECT_EQ(told.after.basePath, (dir_ / "farm").string());
    EXPECT_EQ(told.after.patchPath, patch().string());
    EXPECT_EQ(told.after.image, image().string());
    for (int door = 0; door < kDoorCount; ++door) {
        EXPECT_EQ(told.after.records[static_cast<std::size_t>(door)],
                  recordInImage(original_, door))
            << door;
    }
    // The returned result and the told change must carry the same state.
    EXPECT_EQ(told.after, opened->after);
    EXPECT_EQ(session_.patchSlots(), told.after.records);

    // Opening it again by itself: the state before is the one just opened.
    const auto reopened = session_.OpenPatch((dir_ / "farm").string());
    ASSERT_TRUE(reopened);
    ASSERT_EQ(changes_.size(), 2u);
    EXPECT_EQ(reopened->before, told.after);
    EXPECT_EQ(reopened->after.image, "");
}

TEST_F(Operations, ARefusedPatchChangesNothingAndTellsNobody) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    const PatchSlots slots = session_.patchSlots();
    const Bytes patchBytes = ReadBytes(patch());
    changes_.clear();
    // A second image with a patch too long to be read back.
    TestRom other;
    other.write(dir_ / "barn.SMC");
    const Bytes barnImage = ReadBytes(dir_ / "barn.SMC");
    // A saved patch is 472 bytes, so 480 is one 8-byte record too many.
    WriteBytes(dir_ / "barn.DVP", Bytes(480, 0xAB));
    EXPECT_FALSE(session_.NewPatch((dir_ / "barn.SMC").string()).ok());
    EXPECT_FALSE(session_.OpenPatch((dir_ / "barn").string()).ok());
    EXPECT_FALSE(session_.OpenAtStart((dir_ / "barn.txt").string()).ok());
    // Each of the three refusals leaves the listener silent, the first patch open and every file
    // byte-for-byte as before, including barn's own files.
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(session_.patchPath(), patch().string());
    EXPECT_EQ(session_.patchSlots(), slots);
    EXPECT_EQ(ReadBytes(patch()), patchBytes);
    EXPECT_EQ(ReadBytes(dir_ / "barn.DVP"), Bytes(480, 0xAB));
    EXPECT_EQ(ReadBytes(dir_ / "barn.SMC"), barnImage);
    EXPECT_EQ(ReadBytes(image()), original_);
}

TEST_F(Operations, SelectingADoorAndTheHalfTiles) {
    // The pair (2, 4) names door 14; selection starts at door 0.
    const auto selected = session_.SelectDoor(2, 4);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->before, 0);
    EXPECT_EQ(selected->after, 14);
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(last<DoorSelected>().after, 14);

    // Each refused selection keeps both the count of changes told and the selected door.
    EXPECT_FALSE(session_.SelectDoor(2, 10).ok());
    EXPECT_FALSE(session_.SelectDoor(8, 0).ok());
    EXPECT_EQ(session_.SelectDoor(-1, 0).code(), romimage::ErrorCode::OutOfRange);
    EXPECT_EQ(changes_.size(), 1u);
    EXPECT_EQ(session_.selectedDoor(), 14);

    // The toggles cannot fail, so they return the change itself; each flips one flag and tells
    // once.
    const HalfTilesSet right = session_.ToggleRightHalfTile();
    EXPECT_EQ(right.before, HalfTileOffsets{});
    EXPECT_EQ(right.after, (HalfTileOffsets{true, false}));
    const HalfTilesSet down = session_.ToggleDownHalfTile();
    EXPECT_EQ(down.before, (HalfTileOffsets{true, false}));
    EXPECT_EQ(down.after, (HalfTileOffsets{true, true}));
    ASSERT_EQ(changes_.size(), 3u);
    EXPECT_EQ(last<HalfTilesSet>().after, session_.halfTiles());
}

TEST_F(Operations, ChoosingAndScrollingTheView) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    changes_.clear();
    const auto ranch = session_.ChooseMap(MapKind::Ranch);
    ASSERT_TRUE(ranch);
    EXPECT_EQ(ranch->how, ViewMoved::How::AreaChosen);
    EXPECT_EQ(ranch->before, ViewPlace{});
    EXPECT_EQ(ranch->after.mapKind, MapKind::Ranch);
    EXPECT_EQ(ranch->after.areaName, "RANCH");
    ASSERT_EQ(changes_.size(), 1u);

    // Scrolling keeps the map and area and changes only the origin column and row step.
    const auto scrolled = session_.ScrollTo(16, 3);
    ASSERT_TRUE(scrolled);
    EXPECT_EQ(scrolled->how, ViewMoved::How::Scrolled);
    EXPECT_EQ(scrolled->before, ranch->after);
    ViewPlace expected = ranch->after;
    expected.originColumn = 16;
    expected.originRowStep = 3;
    EXPECT_EQ(scrolled->after, expected);

    // Entry 11 of the other areas is area code 0x1C; choosing it keeps the scroll origin.
    const auto flowers = session_.ChooseOtherArea(11);
    ASSERT_TRUE(flowers);
    EXPECT_EQ(flowers->before, expected);
    expected.otherArea = true;
    expected.areaCode = 0x1C;
    expected.areaName = "FLOWER SHOP";
    EXPECT_EQ(flowers->after, expected);
    ASSERT_EQ(changes_.size(), 3u);
    EXPECT_EQ(last<ViewMoved>().after, expected);

    // Refused: past the map's maxima, an entry that is no area.
    EXPECT_FALSE(session_.ScrollTo(49, 0).ok());
    EXPECT_FALSE(session_.ScrollTo(0, 9).ok());
    EXPECT_FALSE(session_.ChooseOtherArea(28).ok());
    EXPECT_EQ(changes_.size(), 3u);
    EXPECT_EQ(session_.originColumn(), 16);
    EXPECT_EQ(session_.areaCode(), 0x1C);
}

// Scrolling to (8, 1) from a fresh session succeeds with equal before and after, which shows the
// start place and that an unchanged view is not told.
TEST_F(Operations, NothingToDoTellsNobody) {
    const auto scrolled = session_.ScrollTo(8, 1);
    ASSERT_TRUE(scrolled);
    EXPECT_EQ(scrolled->before, scrolled->after);
    // With no patch open there is no image to write, so the result names none and the image file
    // stays as written.
    const auto written = session_.PatchToGame();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->image, "");
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(ReadBytes(image()), original_);
}

TEST_F(Operations, PlacingADoorTellsItsRecordBeforeAndAfter) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    ASSERT_TRUE(session_.SelectDoor(2, 4));
    ASSERT_TRUE(session_.ChooseMap(MapKind::Town));
    session_.ToggleDownHalfTile();
    changes_.clear();
    const DoorRecord before = session_.patchSlots()[14];
    // Cell 2 * 16 + 5 is column 5, row 2; with the down half set, the test expects destination x
    // 0x58 and y 0x30 on map code 0x04.
    const auto placed = session_.PlaceDoor(2 * 16 + 5);
    ASSERT_TRUE(placed);
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(placed->door, 14);
    EXPECT_EQ(placed->before, before);
    DoorRecord after = before;
    after.setDestination(0x04, 0x0058, 0x0030);
    EXPECT_EQ(placed->after, after);
    EXPECT_EQ(session_.patchSlots()[14], after);
    EXPECT_EQ(placed->placedBefore, std::nullopt);
    EXPECT_EQ(placed->placedAfter, (PlacedDoor{{5, 2}, {false, true}}));
    EXPECT_EQ(last<DoorPlaced>().after, after);
    // A placement saves the patch at once: door 14's record fills bytes 112 to 119 of the 472-byte
    // file.
    const Bytes saved = ReadBytes(patch());
    ASSERT_EQ(saved.size(), 472u);
    EXPECT_EQ(Bytes(saved.begin() + 8 * 14, saved.begin() + 8 * 15),
              Bytes(after.bytes.begin(), after.bytes.end()));
}

TEST_F(Operations, ARefusedPlacementChangesNeitherTheSessionNorTheFiles) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    changes_.clear();
    const PatchSlots slots = session_.patchSlots();
    const Bytes patchBytes = ReadBytes(patch());
    // Cell 224 lies past the ranch's cells; -1 is refused too.
    EXPECT_EQ(session_.PlaceDoor(224).code(), romimage::ErrorCode::OutOfRange);
    EXPECT_FALSE(session_.PlaceDoor(-1).ok());
    // The save fails: the system refuses the new file.
    romimage::FailFileStepForTesting(1);
    EXPECT_EQ(session_.PlaceDoor(40).code(), romimage::ErrorCode::Unwritable);
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(session_.patchSlots(), slots);
    EXPECT_EQ(session_.PlacedCell(), std::nullopt);
    EXPECT_EQ(ReadBytes(patch()), patchBytes);
    EXPECT_EQ(ReadBytes(image()), original_);
}

TEST_F(Operations, PatchingTheGameTellsTheTableBeforeAndAfter) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    // No door was selected, so placing changes door 0, whose record must then differ in the
    // table's before and after.
    ASSERT_TRUE(session_.PlaceDoor(17));
    changes_.clear();
    const auto written = session_.PatchToGame();
    ASSERT_TRUE(written);
    ASSERT_EQ(changes_.size(), 1u);
    // The image written is the one the patch was made for; afterwards, every record in the image
    // equals the session's slot.
    EXPECT_EQ(written->image, image().string());
    for (int door = 0; door < kDoorCount; ++door) {
        const auto d = static_cast<std::size_t>(door);
        EXPECT_EQ(written->table.before[d], recordInImage(original_, door)) << door;
        EXPECT_EQ(written->table.after[d], session_.patchSlots()[d]) << door;
        EXPECT_EQ(recordInImage(ReadBytes(image()), door), session_.patchSlots()[d]) << door;
    }
    EXPECT_NE(written->table.before[0], written->table.after[0]);
}

TEST_F(Operations, ARefusedPatchToGameWritesNoImage) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    ASSERT_TRUE(session_.PlaceDoor(17));
    // Opened by itself beside two images: which one it belongs to is unknown.
    TestRom rom;
    // A second, headerless image with the same base name gives a patch opened by base path two
    // candidates.
    rom.write(dir_ / "farm.sfc", testsupport::CopierHeader::Without);
    const Bytes second = ReadBytes(dir_ / "farm.sfc");
    PointerSession opened;
    int told = 0;
    opened.onChanged([&told](const Change&) { ++told; });
    ASSERT_TRUE(opened.OpenPatch((dir_ / "farm").string()));
    const auto refused = opened.PatchToGame();
    // Only the opening was told, and neither image was written.
    EXPECT_EQ(refused.code(), romimage::ErrorCode::Refused);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(ReadBytes(image()), original_);
    EXPECT_EQ(ReadBytes(dir_ / "farm.sfc"), second);
}

TEST_F(Operations, AnUnreadableWorkingFileChangesNothing) {
    ASSERT_TRUE(session_.NewPatch(image().string()));
    ASSERT_TRUE(session_.ChooseMap(MapKind::Town));
    ASSERT_TRUE(session_.PlaceDoor(3));
    changes_.clear();
    // A directory where the working file farm.QVR is expected makes the next map choice fail as
    // Unreadable.
    std::filesystem::create_directories(dir_ / "farm.QVR");
    const auto refused = session_.ChooseMap(MapKind::Ranch);
    // The map and the placed cell stay as they were, but the view reports that it has no working
    // file.
    EXPECT_EQ(refused.code(), romimage::ErrorCode::Unreadable);
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(session_.mapKind(), MapKind::Town);
    EXPECT_EQ(session_.PlacedCell(), 3);
    EXPECT_EQ(session_.viewState(), ViewState::NoWorkingFile);
}

TEST_F(Operations, LoadingMenusTellsTheirCount) {
    // The menus directory was never created, yet loading reports zero menus, no problems, and
    // still tells once.
    const MenusLoaded loaded = session_.LoadMenus(dir_ / "menus");
    EXPECT_EQ(loaded.menuCount, 0u);
    EXPECT_EQ(loaded.problems, "");
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(last<MenusLoaded>().menuCount, 0u);
}

}  // namespace
