// Undo and redo of door placements: the door's record, the patch file byte
// for byte and the placed square come back; a patch file changed by another
// program is never written over.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/doors/DoorTableImage.h"
#include "core/doors/PointerSession.h"
#include "core/image/FileGuard.h"
#include "core/image/RawFile.h"
#include "support/TempDir.h"

namespace {

using namespace dorvane;
using namespace testsupport;

// Each test starts from a freshly written image, a new patch of it and the ranch in view; changes_
// collects what the session reports after that.
class PlacementUndo : public ::testing::Test {
  protected:
    void SetUp() override {
        original_ = doorstest::WriteDistinctDoorTable(image(), 5, 1);
        ASSERT_TRUE(session_.NewPatch(image().string()));
        ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
        session_.onChanged([this](const Change& change) { changes_.push_back(change); });
    }

    std::filesystem::path image() const { return dir_ / "farm.SMC"; }
    std::filesystem::path patch() const { return dir_ / "farm.DVP"; }

    // What a placement may change, as it stands now.
    struct Snapshot {
        Bytes file;
        PatchSlots slots;
        std::optional<int> placedCell;
        // The defaulted comparison checks the file bytes, all slots and the placed cell together,
        // so one EXPECT_EQ covers all that a placement may touch.
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot now() const {
        return {ReadBytes(patch()), session_.patchSlots(), session_.PlacedCell()};
    }

    void place(int list, int position, int cell) {
        ASSERT_TRUE(session_.SelectDoor(list, position));
        ASSERT_TRUE(session_.PlaceDoor(cell));
    }

    TempDir dir_;
    Bytes original_;
    PointerSession session_;
    std::vector<Change> changes_;
};

TEST_F(PlacementUndo, UndoPutsBackTheFileTheRecordAndTheSquare) {
    const Snapshot fresh = now();
    ASSERT_EQ(fresh.file.size(), kNewPatchSize);
    place(0, 2, 3 * 16 + 5);  // the ranch's Cow Barn
    const Snapshot placed = now();
    // Undo must bring the file back to the new-patch size as well as its records.
    ASSERT_EQ(placed.file.size(), kSavedPatchSize);
    EXPECT_EQ(session_.undoName(), "Place Cow Barn");
    EXPECT_EQ(session_.redoName(), "");
    changes_.clear();

    const auto undone = session_.Undo();
    ASSERT_TRUE(undone) << undone.error();
    EXPECT_EQ(now(), fresh);
    EXPECT_EQ(undone->way, HistoryStepped::Way::Undo);
    EXPECT_EQ(undone->name, "Place Cow Barn");
    ASSERT_EQ(changes_.size(), 1u);
    // The one reported change is a HistoryStepped.
    EXPECT_TRUE(std::holds_alternative<HistoryStepped>(changes_.back()));
    EXPECT_FALSE(session_.CanUndo());
    EXPECT_EQ(session_.redoName(), "Place Cow Barn");

    const auto redone = session_.Redo();
    ASSERT_TRUE(redone) << redone.error();
    EXPECT_EQ(now(), placed);
    EXPECT_EQ(session_.PlacedCell(), 3 * 16 + 5);
    // Placing and redoing touch only the patch; the image stays as written.
    EXPECT_EQ(ReadBytes(image()), original_);
}

TEST_F(PlacementUndo, SeveralPlacementsComeBackOneByOne) {
    struct Placement {
        int list;
        int position;
        int cell;
        bool rightHalf;
    };
    // The steps use both half-tile settings and place the same door twice; each undo must land on
    // the state before its step and each redo on the state after.
    const std::vector<Placement> placements = {
        {0, 0, 17, false}, {2, 4, 40, true}, {0, 0, 200, false}, {7, 6, 223, true}};
    std::vector<Snapshot> states = {now()};
    for (const Placement& p : placements) {
        // ToggleRightHalfTile flips the setting, so it is called only when the wanted setting
        // differs from the current one.
        if (p.rightHalf != session_.halfTiles().right) {
            session_.ToggleRightHalfTile();
        }
        place(p.list, p.position, p.cell);
        states.push_back(now());
    }
    // Counting down while k > 0 keeps the unsigned index from wrapping; states[0] is the fresh
    // patch.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(session_.Undo()) << k;
        EXPECT_EQ(now(), states[k - 1]) << k;
    }
    EXPECT_FALSE(session_.CanUndo());
    for (std::size_t k = 1; k < states.size(); ++k) {
        ASSERT_TRUE(session_.Redo()) << k;
        EXPECT_EQ(now(), states[k]) << k;
    }
    EXPECT_FALSE(session_.CanRedo());
}

// PatchToGame is no step of the history: undo and redo pass over it to the placements and leave
// the patched image as it is.
TEST_F(PlacementUndo, PatchToGameEndsNothingAndIsNotTakenBack) {
    const Snapshot fresh = now();
    place(0, 1, 20);
    const Snapshot first = now();
    place(1, 2, 21);
    ASSERT_TRUE(session_.PatchToGame());
    const Bytes patched = ReadBytes(image());
    ASSERT_NE(patched, original_);

    ASSERT_TRUE(session_.Undo());
    EXPECT_EQ(now(), first);
    ASSERT_TRUE(session_.Undo());
    EXPECT_EQ(now(), fresh);
    EXPECT_EQ(ReadBytes(image()), patched);
    ASSERT_TRUE(session_.Redo());
    EXPECT_EQ(now(), first);
    EXPECT_EQ(ReadBytes(image()), patched);
}

TEST_F(PlacementUndo, AFileChangedByAnotherProgramIsNeverWrittenOver) {
    place(0, 1, 20);
    const PatchSlots slots = session_.patchSlots();
    // The other program writes 472 bytes of 0x5A over the patch; undo is refused, and the file,
    // the slots, the undo name and the change list stay as they were.
    const Bytes theirs(kSavedPatchSize, 0x5A);
    WriteBytes(patch(), theirs);
    changes_.clear();
    const auto undone = session_.Undo();
    ASSERT_FALSE(undone);
    EXPECT_EQ(undone.code(), romimage::ErrorCode::Refused);
    EXPECT_EQ(undone.error(), romimage::ChangedByAnotherProgramMessage(patch().string()));
    EXPECT_EQ(ReadBytes(patch()), theirs);
    EXPECT_EQ(session_.patchSlots(), slots);
    EXPECT_EQ(session_.undoName(), "Place House");
    EXPECT_TRUE(changes_.empty());

    // Once undone, a redo is refused the same way.
    const Bytes placedFile = PatchBytes(slots);
    // Writing back the bytes the session last saved lets the guard pass again.
    WriteBytes(patch(), placedFile);
    ASSERT_TRUE(session_.Undo());
    const Bytes undoneFile = ReadBytes(patch());
    WriteBytes(patch(), theirs);
    EXPECT_EQ(session_.Redo().code(), romimage::ErrorCode::Refused);
    EXPECT_EQ(ReadBytes(patch()), theirs);
    EXPECT_EQ(session_.redoName(), "Place House");
    WriteBytes(patch(), undoneFile);
    EXPECT_TRUE(session_.Redo());
    EXPECT_EQ(ReadBytes(patch()), placedFile);
}

TEST_F(PlacementUndo, AFailedWriteKeepsTheHistoryWhereItWas) {
    const Snapshot fresh = now();
    place(0, 1, 20);
    const Snapshot placed = now();
    // With one file step made to fail, Undo reports Unwritable and keeps both the files and the
    // history; the next Undo, with no failure set, succeeds.
    romimage::FailFileStepForTesting(1);
    EXPECT_EQ(session_.Undo().code(), romimage::ErrorCode::Unwritable);
    EXPECT_EQ(now(), placed);
    EXPECT_TRUE(session_.CanUndo());
    ASSERT_TRUE(session_.Undo());
    EXPECT_EQ(now(), fresh);
}

TEST_F(PlacementUndo, OpeningAPatchForgetsTheSteps) {
    place(0, 1, 20);
    ASSERT_TRUE(session_.Undo());
    EXPECT_TRUE(session_.CanRedo());
    place(0, 2, 21);
    // Opening a patch, even the same one, drops both undo and redo; an Undo with nothing to undo
    // succeeds with no steps.
    ASSERT_TRUE(session_.OpenPatch((dir_ / "farm").string()));
    EXPECT_FALSE(session_.CanUndo());
    EXPECT_FALSE(session_.CanRedo());
    const auto nothing = session_.Undo();
    ASSERT_TRUE(nothing);
    EXPECT_TRUE(nothing->steps.empty());
}

// The placed square shows only while its map is in view: in the town it stays hidden through undo
// and redo, and back on the ranch it is at cell 20 again.
TEST_F(PlacementUndo, ASquareOfAnotherAreaStaysHidden) {
    place(0, 1, 20);
    ASSERT_TRUE(session_.ChooseMap(MapKind::Town));
    ASSERT_TRUE(session_.Undo());
    EXPECT_EQ(session_.PlacedCell(), std::nullopt);
    ASSERT_TRUE(session_.Redo());
    EXPECT_EQ(session_.PlacedCell(), std::nullopt);
    ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
    ASSERT_TRUE(session_.Undo());
    ASSERT_TRUE(session_.Redo());
    EXPECT_EQ(session_.PlacedCell(), 20);
}

}  // namespace
