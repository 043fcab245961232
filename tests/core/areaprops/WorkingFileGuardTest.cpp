/*
 * Checks that a RoomSession refuses to patch the game image from a working file (game.CMP) that
 * holds another area, came from another image, was changed by another program, or has a record it
 * cannot trust, and that edits not yet patched outlast a run. Each test writes the sample image as
 * game.smc in a temporary directory, and run() makes a fresh session on an image path, so separate
 * sessions meet only through the files on disk. SelectArea loads an area into the working file and
 * writes its record, while SelectAreaKeepingWorkingFile opens the area on the working file as it
 * stands. PatchToGame checks the record before it writes to the image, and the tests compare the
 * raw bytes of the image, the working file and the record before and after each refused step.
 */
#include <gtest/gtest.h>

#include "core/areaprops/RoomSession.h"
#include "core/image/ImageFile.h"
#include "core/image/RawFile.h"
#include "core/rooms/WorkingFile.h"
#include "core/rooms/WorkingFileRecord.h"
#include "core/sample/SampleImage.h"
#include "support/RecordWithoutBase.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace rooms;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Two buildings of the sample image: both kept in the one ".CMP" working file.
constexpr int kSmallHouse = 21;
constexpr int kMediumHouse = 22;
// The tests expect this area not to share the houses' working file: UnpatchedEditsFor gives
// nothing for it even while the houses have edits.
constexpr int kRanch = 0;
// Size of the copier header at the front of game.smc; dropping these bytes gives the headerless
// game.sfc that two tests write beside it.
constexpr std::size_t kHeader = 512;

// Built once and shared by every test, so each SetUp writes identical bytes.
const Bytes& sampleImage() {
    static const Bytes image = cli::BuildSampleImage();
    return image;
}

// The sample image as game.smc, and the sessions of the runs that open it.
class WorkingFileGuardTest : public ::testing::Test {
  protected:
    // Each test starts from an unmodified sample image in its own TempDir.
    void SetUp() override { WriteBytes(image(), sampleImage()); }

    std::string image() const { return (dir_ / "game.smc").string(); }
    // The working file has the image's base name, so game.smc and game.sfc in one directory both
    // lead to game.CMP.
    std::string cmp() const { return (dir_ / "game.CMP").string(); }
    // A run of the editor (or of the command line) on `imagePath`.
    std::unique_ptr<RoomSession> run(const std::string& imagePath) {
        // Every session shares messages_ and the test directory; a new session stands for a new
        // run, which knows only what the files on disk say.
        auto session = std::make_unique<RoomSession>(messages_, dir_.path());
        session->SetImage(imagePath);
        return session;
    }
    RecordReading cmpRecord() const { return ReadRecord(cmp()); }

    TempDir dir_;
    RecordingMessages messages_;
};

TEST_F(WorkingFileGuardTest, AnAreaIsNotPatchedFromAnotherAreasWorkingFile) {
    ASSERT_TRUE(run(image())->SelectArea(kSmallHouse));
    // After a full load the record names the canonical image path, the area and the Clean state;
    // RecordName renders both sides in the same way so they can be compared.
    EXPECT_EQ(RecordName(cmpRecord().record),
              RecordName(CanonicalImagePath(image()), kSmallHouse, RecordState::Clean));
    const Bytes before = ReadBytes(image());
    const Bytes working = ReadBytes(cmp());

    auto patching = run(image());
    // Keeping the working file opens area 22 on area 21's bytes; the selection succeeds, and it is
    // the patch that must catch the mismatch.
    ASSERT_TRUE(patching->SelectAreaKeepingWorkingFile(kMediumHouse));
    const auto patched = patching->PatchToGame();
    ASSERT_FALSE(patched);
    EXPECT_EQ(patched.error(),
              "The working file game.CMP holds area 21 (Sm. House), not area 22 (Med. House). "
              "Load area 22 first.");
    // A refused patch writes to neither the image nor the working file.
    EXPECT_EQ(ReadBytes(image()), before);
    EXPECT_EQ(ReadBytes(cmp()), working);
    // The area it does hold still goes back.
    auto right = run(image());
    // A run that asks for the area the record names passes the same check, so the refusal above
    // came from the area alone.
    ASSERT_TRUE(right->SelectAreaKeepingWorkingFile(kSmallHouse));
    EXPECT_TRUE(right->PatchToGame());
}

TEST_F(WorkingFileGuardTest, AnotherImageWithTheSameBasePathIsRefused) {
    // g.smc and g.sfc beside each other share the working files "g.*".
    const std::string headerless = (dir_ / "game.sfc").string();
    // game.sfc gets the ROM without the header; loading from it writes game.CMP with a record that
    // names game.sfc's canonical path.
    WriteBytes(headerless, Bytes(sampleImage().begin() + kHeader, sampleImage().end()));
    ASSERT_TRUE(run(headerless)->SelectArea(kSmallHouse));
    const Bytes smc = ReadBytes(image());
    const Bytes sfc = ReadBytes(headerless);

    auto patching = run(image());
    ASSERT_TRUE(patching->SelectAreaKeepingWorkingFile(kSmallHouse));
    const auto patched = patching->PatchToGame();
    ASSERT_FALSE(patched);
    // The record's image path, not the working file's name, tells the two images apart; both paths
    // in the message go through CanonicalImagePath.
    EXPECT_EQ(patched.error(), "The working file game.CMP was loaded from " +
                                   CanonicalImagePath(headerless) + ", not from " +
                                   CanonicalImagePath(image()) + ".");
    EXPECT_EQ(ReadBytes(image()), smc);
    EXPECT_EQ(ReadBytes(headerless), sfc);

    // The same image named another way is the same image, and its own
    // patches do not make it another one.
    auto same = run((dir_ / "." / "game.sfc").string());
    // A path through "." reaches the same file as game.sfc, so the record matches; patching twice
    // shows that the first patch's change to the image does not make the second patch see another
    // image.
    ASSERT_TRUE(same->SelectAreaKeepingWorkingFile(kSmallHouse));
    ASSERT_TRUE(same->setCellValue(0, 0x31));
    ASSERT_TRUE(same->PatchToGame());
    ASSERT_TRUE(same->setCellValue(1, 0x32));
    EXPECT_TRUE(same->PatchToGame());
}

TEST_F(WorkingFileGuardTest, AWorkingFileChangedByAnotherProgramIsNotWrittenOver) {
    auto session = run(image());
    // The area is loaded and edited once before the outside write, so the session has already
    // taken in the working file's contents.
    ASSERT_TRUE(session->SelectArea(kSmallHouse));
    ASSERT_TRUE(session->setCellValue(0, 0x21));
    const Bytes before = ReadBytes(image());
    // Another program writes the working file while the area is open.
    romimage::WriteFileAt(cmp(), 5000, Bytes(16, 0xEE));
    const Bytes outside = ReadBytes(cmp());
    const Bytes record = ReadBytes(RecordPath(cmp()));
    const std::string changed = romimage::ChangedOnDiskMessage(cmp());

    // Both the edit and the patch fail with the message romimage builds for this file, and none of
    // the working file, its record or the image is written.
    const auto painted = session->paintCell(1, {1, 2, 3, 4, 5, 6, 7, 8}, 0x22);
    ASSERT_FALSE(painted);
    EXPECT_EQ(painted.error(), changed);
    const auto patched = session->PatchToGame();
    ASSERT_FALSE(patched);
    EXPECT_EQ(patched.error(), changed);
    EXPECT_EQ(ReadBytes(cmp()), outside);
    EXPECT_EQ(ReadBytes(RecordPath(cmp())), record);
    EXPECT_EQ(ReadBytes(image()), before);

    // Loading the area again takes the file afresh.
    ASSERT_TRUE(session->SelectArea(kSmallHouse));
    EXPECT_TRUE(session->setCellValue(1, 0x22));
    EXPECT_TRUE(session->PatchToGame());
}

TEST_F(WorkingFileGuardTest, AWorkingFileOnlyTouchedIsStillTheSame) {
    auto session = run(image());
    ASSERT_TRUE(session->SelectArea(kSmallHouse));
    // Rewriting game.CMP with the very bytes it held must not count as a change: the edit and the
    // patch that follow both succeed.
    WriteBytes(cmp(), ReadBytes(cmp()));
    EXPECT_TRUE(session->setCellValue(0, 0x21));
    EXPECT_TRUE(session->PatchToGame());
}

// Edits made in one run sit in game.CMP with a record saying Edited; a later run finds them and
// either keeps and patches them or drops them by loading the area afresh.
TEST_F(WorkingFileGuardTest, UnpatchedEditsOutlastTheRun) {
    Bytes loaded;
    {
        // The block ends this session before the next run starts.
        auto first = run(image());
        ASSERT_TRUE(first->SelectArea(kSmallHouse));
        loaded = ReadBytes(cmp());
        EXPECT_FALSE(first->hasUnpatchedEdits());
        ASSERT_TRUE(first->setCellValue(5, 0x77));
        EXPECT_TRUE(first->hasUnpatchedEdits());
        // The first edit marks the record Edited at once, while the session is still open.
        EXPECT_EQ(cmpRecord().record.state, RecordState::Edited);
    }
    const Bytes edited = ReadBytes(cmp());
    ASSERT_NE(edited, loaded);

    auto next = run(image());
    // UnpatchedEditsFor names the area the edits belong to; asking for area 22 also gives 21
    // because both houses use the one working file, while area 0 gives nothing.
    EXPECT_EQ(next->UnpatchedEditsFor(kSmallHouse), kSmallHouse);
    EXPECT_EQ(next->UnpatchedEditsFor(kMediumHouse), kSmallHouse);  // the same working file
    EXPECT_EQ(next->UnpatchedEditsFor(kRanch), std::nullopt);
    // Another image with the same base path has no edits of its own there.
    const std::string headerless = (dir_ / "game.sfc").string();
    WriteBytes(headerless, Bytes(sampleImage().begin() + kHeader, sampleImage().end()));
    // The record names game.smc's canonical path, so a session on game.sfc sees no edits of its
    // own although it shares game.CMP.
    EXPECT_EQ(run(headerless)->UnpatchedEditsFor(kSmallHouse), std::nullopt);

    // Keep: the edits are opened and can be patched.
    ASSERT_TRUE(next->SelectAreaKeepingWorkingFile(kSmallHouse));
    EXPECT_TRUE(next->hasUnpatchedEdits());
    EXPECT_EQ(next->view().cellValues[5], 0x77);
    // Opening the kept edits leaves the working file's bytes as they were.
    EXPECT_EQ(ReadBytes(cmp()), edited);
    ASSERT_TRUE(next->PatchToGame());
    EXPECT_FALSE(next->hasUnpatchedEdits());
    // Patching sets the record back to Clean, so a new run no longer reports edits.
    EXPECT_EQ(cmpRecord().record.state, RecordState::Clean);
    EXPECT_EQ(run(image())->UnpatchedEditsFor(kSmallHouse), std::nullopt);
    const Bytes patchedImage = ReadBytes(image());
    EXPECT_NE(patchedImage, sampleImage());

    // Do not keep: the area comes from the image again.
    ASSERT_TRUE(next->setCellValue(6, 0x78));
    auto later = run(image());
    ASSERT_TRUE(later->SelectArea(kSmallHouse));
    EXPECT_FALSE(later->hasUnpatchedEdits());
    EXPECT_EQ(later->view().cellValues[5], 0x77);
    EXPECT_NE(later->view().cellValues[6], 0x78);
    EXPECT_EQ(cmpRecord().record.state, RecordState::Clean);
    EXPECT_EQ(ReadBytes(image()), patchedImage);
}

TEST_F(WorkingFileGuardTest, AWorkingFileWithoutARecordIsTakenAsItIs) {
    // The load leaves a working file and its record; removing the record leaves the working file
    // alone.
    ASSERT_TRUE(run(image())->SelectArea(kSmallHouse));
    std::filesystem::remove(RecordPath(cmp()));
    auto session = run(image());
    // Without a record the working file is taken as holding the area asked for, with no unpatched
    // edits, and the patch writes a new Clean record for image and area.
    EXPECT_EQ(session->UnpatchedEditsFor(kSmallHouse), std::nullopt);
    ASSERT_TRUE(session->SelectAreaKeepingWorkingFile(kSmallHouse));
    EXPECT_FALSE(session->hasUnpatchedEdits());
    EXPECT_TRUE(session->PatchToGame());
    EXPECT_EQ(RecordName(cmpRecord().record),
              RecordName(CanonicalImagePath(image()), kSmallHouse, RecordState::Clean));
}

TEST_F(WorkingFileGuardTest, AnUnfinishedOrUnknownRecordIsNotPatched) {
    // Two hand-written records that cannot vouch for the working file: one still in state loading,
    // one with no area line. Each refusal says what to do next.
    ASSERT_TRUE(run(image())->SelectArea(kSmallHouse));
    const Bytes before = ReadBytes(image());
    const struct {
        std::string record;
        std::string refusal;
    } cases[] = {
        {"image " + CanonicalImagePath(image()) + "\narea 21\nstate loading\n",
         "The working file game.CMP was not wholly loaded with area 21 (Sm. House): it may still "
         "hold parts of another area. Load the area again."},
        {"image " + CanonicalImagePath(image()) + "\nstate clean\n",
         "It is not known which area the working file game.CMP holds: " + RecordPath(cmp()) +
             " does not say which image and area the working file holds. Load area 21 (Sm. "
             "House) again, or delete game.CMP.area to patch the working file as it is."},
    };
    for (const auto& c : cases) {
        // The record text, in lines of image, area and state, is written over the one the load
        // left.
        WriteBytes(RecordPath(cmp()), Bytes(c.record.begin(), c.record.end()));
        auto session = run(image());
        ASSERT_TRUE(session->SelectAreaKeepingWorkingFile(kSmallHouse));
        const auto patched = session->PatchToGame();
        ASSERT_FALSE(patched) << c.record;
        EXPECT_EQ(patched.error(), c.refusal);
        EXPECT_EQ(ReadBytes(image()), before);
        // An edit keeps the record as it is, so the patch still refuses.
        ASSERT_TRUE(session->setCellValue(0, 0x44));
        // An edit made afterwards keeps the record's bytes as they were, so the next patch is
        // refused as well.
        EXPECT_EQ(ReadBytes(RecordPath(cmp())), Bytes(c.record.begin(), c.record.end()));
        EXPECT_FALSE(session->PatchToGame());
    }
}

// A load or an edit cut short at any step of its writes: a record that says
// "clean" always describes the working file beside it, and edits that reached
// the working file are always marked.
TEST_F(WorkingFileGuardTest, EveryStepCutShortLeavesATruthfulRecord) {
    ASSERT_TRUE(run(image())->SelectArea(kSmallHouse));
    // The bytes a full load of area 21 leaves in game.CMP.
    const Bytes smallHouse = ReadBytes(cmp());
    // A separate directory gives the bytes a full load of area 22 leaves, without disturbing
    // game.CMP here.
    TempDir fresh;
    WriteBytes(fresh / "game.smc", sampleImage());
    {
        // A separate RecordingMessages keeps this setup's messages out of messages_.
        RecordingMessages quiet;
        RoomSession clean(quiet, fresh.path());
        clean.SetImage((fresh / "game.smc").string());
        ASSERT_TRUE(clean.SelectArea(kMediumHouse));
    }
    const Bytes mediumHouse = ReadBytes(fresh / "game.CMP");
    const Bytes before = ReadBytes(image());

    // Enough steps for the scratch file, the record, the working file and the
    // record again.
    constexpr int kSteps = 24;
    bool someLoadFailed = false;
    bool someRecordSaidLoading = false;
    for (int step = 1; step <= kSteps; ++step) {
        // Each pass restores a full load of area 21, then fails file step number step during a
        // load of area 22; FailFileStepForTesting(0) turns the failure off before anything is read
        // back.
        ASSERT_TRUE(run(image())->SelectArea(kSmallHouse));
        auto session = run(image());
        romimage::FailFileStepForTesting(step);
        someLoadFailed |= !session->SelectArea(kMediumHouse);
        romimage::FailFileStepForTesting(0);
        const RecordReading record = cmpRecord();
        // Whatever step failed, the record must still be readable.
        ASSERT_EQ(record.status, RecordStatus::Read) << step;
        // A Clean record must match the working file byte for byte, for whichever of the two areas
        // it names.
        if (record.record.state == RecordState::Clean) {
            EXPECT_EQ(ReadBytes(cmp()),
                      record.record.area == kSmallHouse ? smallHouse : mediumHouse)
                << step;
            continue;
        }
        // Any other state must be Loading, and a run that keeps this working file for area 22 is
        // refused without touching the image.
        ASSERT_EQ(record.record.state, RecordState::Loading) << step;
        someRecordSaidLoading = true;
        auto patching = run(image());
        ASSERT_TRUE(patching->SelectAreaKeepingWorkingFile(kMediumHouse));
        EXPECT_FALSE(patching->PatchToGame()) << step;
        EXPECT_EQ(ReadBytes(image()), before) << step;
    }
    // Both flags show that kSteps reached far enough for some step to fail and for some failure to
    // leave a Loading record; without them the sweep could pass without testing anything.
    EXPECT_TRUE(someLoadFailed);
    EXPECT_TRUE(someRecordSaidLoading);

    bool someEditFailed = false;
    // The same sweep over an edit: if the failed edit got as far as changing game.CMP, the record
    // must already say Edited.
    for (int step = 1; step <= kSteps; ++step) {
        auto session = run(image());
        ASSERT_TRUE(session->SelectArea(kSmallHouse));
        romimage::FailFileStepForTesting(step);
        someEditFailed |= !session->setCellValue(3, 0x99);
        romimage::FailFileStepForTesting(0);
        if (ReadBytes(cmp()) != smallHouse) {
            EXPECT_EQ(cmpRecord().record.state, RecordState::Edited) << step;
        }
    }
    EXPECT_TRUE(someEditFailed);
}

}  // namespace
