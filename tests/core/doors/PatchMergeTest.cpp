// "Patch to Game" writes only the doors the user changed from the patch's
// base, keeps what other programs wrote into the others, asks before
// writing over a door both changed, and every save of the patch and its base
// goes through the file guard.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "core/doors/DoorTableImage.h"
#include "core/doors/PatchBase.h"
#include "core/doors/PointerSession.h"
#include "core/image/FileGuard.h"
#include "core/image/RawFile.h"
#include "core/image/RestorePoints.h"
#include "support/TempDir.h"

namespace {

using namespace dorvane;
using namespace doorstest;
using namespace testsupport;
using romimage::Conflicts;
using romimage::ErrorCode;

// Cells of the ranch view (origin 0, 0) and what a click there stores.
constexpr int kCell_168_216 = 13 * 16 + 10;  // x 168, y 216
// A cell is row * 16 + column of the view, and a click stores the centre of that tile, column * 16
// + 8 and row * 16 + 8: column 12, row 13 gives x 200, y 216.
constexpr int kCell_200_216 = 13 * 16 + 12;  // x 200, y 216
constexpr int kCell_56_88 = 5 * 16 + 3;      // x 56, y 88

// One temporary folder, one session holding a new patch of a freshly written image with the ranch
// in view, the image bytes as first written, and every Change the session reports after setup.
class PatchMerge : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }

    // The image as made, a new patch of it and the ranch in view.
    void fresh() {
        // Resetting the session and the change list first lets a table-driven test call fresh()
        // once per case. The image must be written before NewPatch, which reads its door table to
        // make the patch and its base.
        session_ = PointerSession();
        changes_.clear();
        // Table byte k is k * 7 + 1; original_ keeps the whole image as written, for building
        // expected images later.
        original_ = WriteDistinctDoorTable(image(), 7, 1);
        ASSERT_TRUE(session_.NewPatch(image().string()));
        ASSERT_TRUE(session_.ChooseMap(MapKind::Ranch));
        // Registered after the patch and map are set, so changes_ holds only what the test's own
        // steps report.
        session_.onChanged([this](const Change& change) { changes_.push_back(change); });
    }

    std::filesystem::path image() const { return dir_ / "farm.SMC"; }
    std::filesystem::path patch() const { return dir_ / "farm.DVP"; }
    // The base sits beside the patch and holds the door records PatchToGame compares against to
    // tell which doors the user changed and which another program changed.
    std::filesystem::path baseFile() const { return dir_ / "farm.DVP.base"; }

    // The user places door `door` of list `list` on a ranch cell.
    void place(int list, int position, int cell) {
        ASSERT_TRUE(session_.SelectDoor(list, position));
        ASSERT_TRUE(session_.PlaceDoor(cell));
    }

    // Turns any result type into a plain Status and keeps its failure, so operations returning
    // different types fit one table of std::function in the refusal test.
    template <class R>
    static romimage::Status StatusOf(const R& result) {
        return result ? romimage::Status() : romimage::Status(result.failure());
    }

    // The image's 58 door records, in door order, as a base file holds them.
    static Bytes TableOf(const Bytes& image) {
        Bytes table;
        for (int door = 0; door < kDoorCount; ++door) {
            const DoorRecord record = RecordIn(image, door);
            table.insert(table.end(), record.bytes.begin(), record.bytes.end());
        }
        return table;
    }

    // Door `door` placed at (x, y) of the ranch: bytes 1-3 as the image had them.
    DoorRecord placed(int door, std::uint16_t x, std::uint16_t y) const {
        DoorRecord record = RecordIn(original_, door);
        record.setDestination(0x00, x, y);
        return record;
    }

    TempDir dir_;
    Bytes original_;
    PointerSession session_;
    std::vector<Change> changes_;
};

// A new patch and its base both equal the image's table, and the session reports the base's path.
TEST_F(PatchMerge, ANewPatchSavesItsBaseBesideIt) {
    EXPECT_EQ(ReadBytes(baseFile()), TableOf(original_));
    EXPECT_EQ(ReadBytes(patch()), TableOf(original_));
    EXPECT_EQ(session_.baseFilePath(), baseFile().string());
}

TEST_F(PatchMerge, BothEditsReachTheImage) {
    // Tessel patches the ranch's House exit; Dorvane places its Chicken Coop.
    const DoorRecord theirs = Record(0x00, 88, 104, 0x11);
    // The other program writes door 1 and the user places door 3, so each door is changed by one
    // side only and nothing conflicts.
    WriteDoorsAsAnotherProgram(image(), {{1, theirs}});
    place(0, 3, kCell_168_216);
    // The image must be read after the other program's write so the session knows its door 1.
    ASSERT_TRUE(session_.ReadImage().after);
    const auto written = session_.PatchToGame();
    ASSERT_TRUE(written) << written.error();

    // Door 1 as the other program left it, door 3 as placed, then the checksum set right for the
    // changed bytes.
    const Bytes expected =
        WithRightChecksum(WithDoor(WithDoor(original_, 1, theirs), 3, placed(3, 168, 216)));
    EXPECT_EQ(ReadBytes(image()), expected);
    // Only door 3 is counted as written; door 1 already matched what the image holds.
    EXPECT_EQ(written->table.written, (std::vector<int>{3}));
    EXPECT_EQ(PatchSummary(written->image, written->table),
              "Patched 1 door into " + image().string() + "; 57 kept as the image holds them.");
    // The patch and its base now hold what the image holds, door 1 included.
    EXPECT_EQ(ReadBytes(baseFile()), TableOf(expected));
    const Bytes patchFile = ReadBytes(patch());
    // The patch is 472 bytes after a save, so only its first 464, the table part, are compared.
    EXPECT_EQ(Bytes(patchFile.begin(), patchFile.begin() + 464), TableOf(expected));
    // The patch now takes the other program's door 1 as well, so the session holds no differing
    // image record for that door.
    EXPECT_EQ(session_.patchSlots()[1], theirs);
    EXPECT_FALSE(session_.ImageRecordOf(1));

    // Patching again writes nothing.
    ASSERT_TRUE(session_.PatchToGame());
    EXPECT_EQ(ReadBytes(image()), expected);
}

TEST_F(PatchMerge, NothingChangedInDorvaneWritesNothing) {
    // Two doors changed only by the other program: the list shows the image's value in brackets
    // beside the patch's, and the patch writes neither.
    WriteDoorsAsAnotherProgram(image(), {{1, Record(0x00, 88, 104)}, {40, Record(0x15, 8, 24)}});
    const Bytes theirs = ReadBytes(image());
    session_.ReadImage();
    EXPECT_EQ(session_.DoorListTexts()[1],
              "OUT OF the RANCH's House: " + DestinationText(RecordIn(original_, 1)) +
                  " (image: to RANCH, x 88, y 104)");
    const auto written = session_.PatchToGame();
    ASSERT_TRUE(written) << written.error();
    EXPECT_TRUE(written->table.written.empty());
    EXPECT_EQ(ReadBytes(image()), theirs);
    EXPECT_EQ(PatchSummary(written->image, written->table),
              "Patched 0 doors into " + image().string() + "; 58 kept as the image holds them.");
    // No write at all: the other program's is the one restore point.
    const auto history = romimage::ListRestorePoints(image());
    ASSERT_TRUE(history);
    EXPECT_EQ(history->points.size(), 1u);
}

// Each case writes the other program's doors, then places the user's. A door in both lists whose
// records differ goes into the question, one paragraph per door; a door changed by one side only
// does not.
TEST_F(PatchMerge, ADoorBothChangedIsAskedAbout) {
    const struct {
        const char* name;
        std::vector<std::pair<int, DoorRecord>> theirs;
        std::vector<std::pair<int, int>> ours;  // door, cell
        std::string question;
    } cases[] = {
        {"one door",
         {{1, Record(0x00, 88, 104)}},
         {{1, kCell_168_216}},
         "Door 1 (OUT OF the RANCH's House) was changed in the image by another program (to area "
         "0, x 88, y 104); yours is area 0, x 168, y 216. Write yours?"},
        {"two doors, and one only Dorvane changed",
         {{1, Record(0x00, 88, 104)}, {2, Record(0x00, 24, 24)}, {40, Record(0x1A, 8, 8)}},
         {{1, kCell_168_216}, {3, kCell_56_88}, {40, kCell_200_216}},
         "Door 1 (OUT OF the RANCH's House) was changed in the image by another program (to area "
         "0, x 88, y 104); yours is area 0, x 168, y 216.\n\n"
         "Door 40 (ENTERING the MOUNTAIN's Hole) was changed in the image by another program (to "
         "area 26, x 8, y 8); yours is area 0, x 200, y 216.\n\n"
         "Write yours?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // fresh() per case, so the second case starts from the untouched image and a new patch.
        fresh();
        WriteDoorsAsAnotherProgram(image(), c.theirs);
        for (const auto& [door, cell] : c.ours) {
            // ListEntryOfDoor gives the list and position that select the door, read as a pair.
            const auto entry = ListEntryOfDoor(door);
            place(entry->first, entry->second, cell);
        }
        const Bytes theirs = ReadBytes(image());
        const Bytes patchFile = ReadBytes(patch());
        const Bytes base = ReadBytes(baseFile());
        // Snapshots are taken after the placements, so the checks below see only what the refused
        // PatchToGame might change.
        changes_.clear();

        const auto asked = session_.PatchToGame();
        // With no choice given, PatchToGame stops with Conflict; image, patch and base stay byte
        // for byte and no change is reported.
        ASSERT_FALSE(asked);
        EXPECT_EQ(asked.code(), ErrorCode::Conflict);
        EXPECT_EQ(asked.error(), c.question);
        EXPECT_EQ(ReadBytes(image()), theirs);
        EXPECT_EQ(ReadBytes(patch()), patchFile);
        EXPECT_EQ(ReadBytes(baseFile()), base);
        EXPECT_TRUE(changes_.empty());

        // Yes: every door of the user's is written; the others stay theirs.
        const auto yes = session_.PatchToGame(Conflicts::WriteOurs);
        ASSERT_TRUE(yes) << yes.error();
        Bytes expected = theirs;
        for (const auto& [door, cell] : c.ours) {
            expected = WithDoor(expected, door, session_.patchSlots()[std::size_t(door)]);
        }
        EXPECT_EQ(ReadBytes(image()), WithRightChecksum(expected));
        EXPECT_EQ(yes->table.written.size(), c.ours.size());
        // After the write the base is brought level with the image as it now is.
        EXPECT_EQ(ReadBytes(baseFile()), TableOf(ReadBytes(image())));
    }
}

// The other program writes exactly the record the user placed for door 1: both changed it alike,
// so there is nothing to ask and nothing to write.
TEST_F(PatchMerge, BothChangedAlikeIsNoConflict) {
    place(0, 1, kCell_168_216);
    WriteDoorsAsAnotherProgram(image(), {{1, session_.patchSlots()[1]}});
    const Bytes theirs = ReadBytes(image());
    const auto written = session_.PatchToGame();
    ASSERT_TRUE(written) << written.error();
    EXPECT_TRUE(written->table.written.empty());
    EXPECT_EQ(ReadBytes(image()), theirs);
}

TEST_F(PatchMerge, APatchWithoutABaseTakesItFromTheImageOnce) {
    place(0, 3, kCell_56_88);
    // The base is removed after the placement, so the patch still holds door 3 as placed and door
    // 1 as the image first had it.
    std::filesystem::remove(baseFile());
    const Bytes patchFile = ReadBytes(patch());
    // Another program changes door 1 before the old patch is opened again.
    WriteDoorsAsAnotherProgram(image(), {{1, Record(0x00, 88, 104)}});
    const Bytes theirs = ReadBytes(image());

    PointerSession reopened;
    // The path without extension; the session finds farm.DVP beside it.
    const auto opened = reopened.OpenPatch((dir_ / "farm").string());
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(opened->notice, patch().string() +
                                  " has no record of the image it was made from; its base was "
                                  "taken from the image as it is now.");
    // The new base is the image as it stands now, with the other program's door 1.
    EXPECT_EQ(ReadBytes(baseFile()), TableOf(theirs));
    EXPECT_EQ(ReadBytes(patch()), patchFile);
    // Told once: the base is there now.
    PointerSession again;
    const auto second = again.OpenPatch((dir_ / "farm").string());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->notice, "");
    // Both sessions hold the same base, the one the first opening wrote.
    EXPECT_EQ(again.patchBase(), reopened.patchBase());

    // Every door that differs from the image as it was at opening is the
    // user's: door 1 too, door 3 as placed.
    const auto written = reopened.PatchToGame();
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(written->table.written, (std::vector<int>{1, 3}));
    EXPECT_EQ(ReadBytes(image()),
              WithRightChecksum(
                  WithDoor(WithDoor(theirs, 1, RecordIn(original_, 1)), 3, placed(3, 56, 88))));
}

// Each case changes one byte of the patch or of the base behind the session's back. Every
// operation that would write that file is refused with Refused and the same message, and the
// files, slots and change list stay as they were.
TEST_F(PatchMerge, FilesChangedByAnotherProgramAreNeverWrittenOver) {
    place(0, 1, kCell_56_88);
    WriteDoorsAsAnotherProgram(image(), {{4, Record(0x00, 88, 104)}});
    session_.ReadImage();
    const Bytes theirs = ReadBytes(image());
    const PatchSlots slots = session_.patchSlots();
    using Operation = std::function<romimage::Status()>;
    const Operation placeDoor = [this] { return StatusOf(session_.PlaceDoor(kCell_200_216)); };
    const Operation take = [this] { return StatusOf(session_.TakeFromImage(4)); };
    const Operation patchToGame = [this] { return StatusOf(session_.PatchToGame()); };
    const Operation undo = [this] { return StatusOf(session_.Undo()); };
    const struct {
        std::filesystem::path changed;
        std::vector<Operation> refused;  // each writes that file
    } cases[] = {
        {patch(), {placeDoor, take, patchToGame, undo}},
        {baseFile(), {take, patchToGame}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.changed.string());
        const Bytes before = ReadBytes(c.changed);
        Bytes other = before;
        // Byte 9 lies in door 1's record; XOR with 0xFF changes it whatever it held.
        other[9] ^= 0xFF;
        WriteBytes(c.changed, other);
        const Bytes patchFile = ReadBytes(patch());
        const Bytes base = ReadBytes(baseFile());
        changes_.clear();
        for (const Operation& operation : c.refused) {
            const romimage::Status refused = operation();
            ASSERT_FALSE(refused.ok());
            EXPECT_EQ(refused.code(), ErrorCode::Refused);
            EXPECT_EQ(refused.error(),
                      romimage::ChangedByAnotherProgramMessage(c.changed.string()));
        }
        EXPECT_TRUE(changes_.empty());
        EXPECT_EQ(ReadBytes(patch()), patchFile);
        EXPECT_EQ(ReadBytes(baseFile()), base);
        EXPECT_EQ(ReadBytes(image()), theirs);
        EXPECT_EQ(session_.patchSlots(), slots);
        // Putting the file back as it was lets the next case, and the final take, pass the guard.
        WriteBytes(c.changed, before);
    }
    // As Dorvane left them, they are written again.
    EXPECT_TRUE(session_.TakeFromImage(4));
}

TEST_F(PatchMerge, TakeFromImageIsAStepOfItsOwn) {
    const DoorRecord theirs = Record(0x1A, 200, 216, 0x22);
    WriteDoorsAsAnotherProgram(image(), {{21, theirs}});
    // Door 21 is changed by the other program and placed by the user, each differently.
    place(3, 1, kCell_168_216);                // Maria's Room, placed first
    // TakeFromImage needs an image read after the other program's write; before that the session
    // has no image record to take.
    EXPECT_FALSE(session_.TakeFromImage(21));  // the image was not read again yet
    const ImageRead read = session_.ReadImage();
    ASSERT_TRUE(read.after);
    EXPECT_EQ(session_.ImageRecordOf(21), theirs);
    EXPECT_EQ(session_.DoorListTexts()[21],
              "OUT OF (BUILDINGS) Maria's Room: to RANCH, x 168, y 216 (image: to Maria's Room, x "
              "200, y 216)");
    const Bytes patchBefore = ReadBytes(patch());
    const Bytes baseBefore = ReadBytes(baseFile());
    const DoorRecord recordBefore = session_.patchSlots()[21];
    changes_.clear();

    // Taking copies the image's record into both the patch slot and the base slot, so the door
    // counts as changed by no one, and it is one undoable step with one notification.
    const auto taken = session_.TakeFromImage(21);
    ASSERT_TRUE(taken) << taken.error();
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(session_.patchSlots()[21], theirs);
    EXPECT_EQ((*session_.patchBase())[21], theirs);
    EXPECT_FALSE(session_.ImageRecordOf(21));
    const Bytes patchAfter = ReadBytes(patch());
    const Bytes baseAfter = ReadBytes(baseFile());
    EXPECT_EQ(patchAfter, PatchBytes(session_.patchSlots()));
    Bytes expectedBase = baseBefore;
    // The base holds door k's record at byte k * 8, so door 21 starts at 168.
    std::copy(theirs.bytes.begin(), theirs.bytes.end(), expectedBase.begin() + 21 * 8);
    EXPECT_EQ(baseAfter, expectedBase);
    EXPECT_EQ(session_.undoName(), "Take Maria's Room from Image");

    // Undoing the take restores both files byte for byte, and the differing image record is shown
    // again.
    ASSERT_TRUE(session_.Undo());
    EXPECT_EQ(ReadBytes(patch()), patchBefore);
    EXPECT_EQ(ReadBytes(baseFile()), baseBefore);
    EXPECT_EQ(session_.patchSlots()[21], recordBefore);
    EXPECT_EQ(session_.ImageRecordOf(21), theirs);
    ASSERT_TRUE(session_.Undo());  // the placement
    // Undoing the placement too returns the patch to the 464-byte table it was made as.
    EXPECT_EQ(ReadBytes(patch()), TableOf(original_));
    ASSERT_TRUE(session_.Redo());
    ASSERT_TRUE(session_.Redo());
    EXPECT_EQ(ReadBytes(patch()), patchAfter);
    EXPECT_EQ(ReadBytes(baseFile()), baseAfter);
    // Taken, the door is no change of the user's: a patch keeps the image.
    const auto written = session_.PatchToGame();
    ASSERT_TRUE(written) << written.error();
    EXPECT_TRUE(written->table.written.empty());
}

TEST_F(PatchMerge, ReadingTheImageTellsOnlyWhatChanged) {
    changes_.clear();
    // The first read finds the image as the base has it and reports nothing; after the other
    // program's write, one change carries the records before and after.
    session_.ReadImage();
    EXPECT_TRUE(changes_.empty());
    WriteDoorsAsAnotherProgram(image(), {{30, Record(0x17, 40, 40)}});
    const ImageRead read = session_.ReadImage();
    ASSERT_EQ(changes_.size(), 1u);
    ASSERT_TRUE(read.before && read.after);
    EXPECT_EQ((*read.after)[30], Record(0x17, 40, 40));
    EXPECT_EQ((*read.before)[30], RecordIn(original_, 30));
    // An image gone is nothing to show, and no failure.
    std::filesystem::rename(image(), dir_ / "away.bin");
    // A vanished image clears the shown records and still counts as one change.
    EXPECT_FALSE(session_.ReadImage().after);
    EXPECT_FALSE(session_.ImageRecordOf(30));
    EXPECT_EQ(changes_.size(), 2u);
}

}  // namespace
