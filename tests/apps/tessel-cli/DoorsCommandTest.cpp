// tessel-cli doors: the door list in words, and the door editor's "Patch to
// Game" from the command line, with the same merge as the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/tessel-cli/CliRun.h"
#include "core/doors/DoorMarkers.h"
#include "core/doors/DoorTableImage.h"
#include "core/doors/PatchBase.h"
#include "core/doors/PointerSession.h"
#include "support/TempDir.h"

namespace {

using namespace dorvane;
using namespace doorstest;
using namespace testsupport;
// Each test hands run an argument list and checks the status, out and err it returns.
constexpr auto run = &clitest::Run;

class DoorsCommand : public ::testing::Test {
  protected:
    // The door table is written before NewPatch is called. That way the patch and its .base start
    // from the same table that original_ keeps, and every merge below compares against it.
    void SetUp() override {
        original_ = WriteDistinctDoorTable(image(), 7, 1);
        PointerSession made;
        ASSERT_TRUE(made.NewPatch(image()));
    }

    std::string image() const { return (dir_ / "farm.SMC").string(); }
    std::string patch() const { return (dir_ / "farm.DVP").string(); }

    // The patch file with door `door` led to (x, y) of the ranch, as the
    // door editor would save it.
    void placeInPatch(int door, std::uint16_t x, std::uint16_t y) const {
        Bytes bytes = ReadBytes(patch());
        // The patch is grown to 472 bytes before a record is copied in, so the offset 8 * door
        // lies inside it for every door the tests use.
        bytes.resize(472);
        // The record is taken from original_, not from the current image, so only its destination
        // differs from what the base holds for that door.
        DoorRecord record = RecordIn(original_, door);
        record.setDestination(0x00, x, y);
        // Door n's record starts at byte 8 * n of the patch. For door 3 that is byte 24, and one
        // whole record.bytes is copied there.
        std::copy(record.bytes.begin(), record.bytes.end(), bytes.begin() + 8 * door);
        WriteBytes(patch(), bytes);
    }

    TempDir dir_;
    // original_ holds the image bytes exactly as SetUp's door table left them.
    Bytes original_;
};

// The expected text is built from DoorListText for every door of the image after the other
// program's write. This ties the command's list to the editor's wording line for line, and the
// find call pins one line for the (88, 136) destination.
TEST_F(DoorsCommand, ListsTheDoorsAsTheDoorEditorDoes) {
    WriteDoorsAsAnotherProgram(image(), {{14, Record(0x00, 88, 136)}});
    const auto listed = run({"doors", image()});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::string expected;
    for (int door = 0; door < kDoorCount; ++door) {
        expected += DoorListText(door, RecordIn(ReadBytes(image()), door)) + "\n";
    }
    EXPECT_EQ(listed.out, expected);
    EXPECT_NE(listed.out.find("\nOUT OF the TOWN's Bar: to RANCH, x 88, y 136\n"),
              std::string::npos);
}

// Door 1 is changed only in the image and door 3 only in the patch. The merge must write door 3,
// leave door 1 as the other program wrote it, and fix the checksum.
TEST_F(DoorsCommand, PatchKeepsWhatAnotherProgramWrote) {
    const DoorRecord theirs = Record(0x00, 88, 104, 0x11);
    WriteDoorsAsAnotherProgram(image(), {{1, theirs}});
    placeInPatch(3, 168, 216);
    const Bytes before = ReadBytes(image());
    const auto patched = run({"doors", "patch", patch(), image()});
    ASSERT_EQ(patched.status, 0) << patched.err;
    // The two counts always add to 58 in these messages: 1 + 57 here, 0 + 58 and 2 + 56 below.
    EXPECT_EQ(patched.out,
              "Patched 1 door into " + image() + "; 57 kept as the image holds them.\n");
    DoorRecord ours = RecordIn(original_, 3);
    ours.setDestination(0x00, 168, 216);
    EXPECT_EQ(ReadBytes(image()), WithRightChecksum(WithDoor(before, 3, ours)));
    EXPECT_EQ(RecordIn(ReadBytes(image()), 1), theirs);

    // Nothing changed since: the image stays byte for byte.
    const Bytes patchedImage = ReadBytes(image());
    // On the second run the image already holds the patch's doors, so no door counts as patched.
    const auto again = run({"doors", "patch", patch(), image()});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out,
              "Patched 0 doors into " + image() + "; 58 kept as the image holds them.\n");
    EXPECT_EQ(ReadBytes(image()), patchedImage);
}

// Doors 1 and 40 are changed both in the image and in the patch. Without --ours the command exits
// 1 with nothing on out, names each clash with both destinations, and leaves the image, the patch
// and .base untouched.
TEST_F(DoorsCommand, ADoorBothChangedIsRefusedUnlessOurs) {
    WriteDoorsAsAnotherProgram(image(), {{1, Record(0x00, 88, 104)}, {40, Record(0x1A, 8, 8)}});
    placeInPatch(1, 168, 216);
    placeInPatch(40, 200, 216);
    const Bytes theirs = ReadBytes(image());
    const Bytes patchFile = ReadBytes(patch());
    const Bytes base = ReadBytes(patch() + ".base");
    const auto refused = run({"doors", "patch", patch(), image()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "tessel-cli: Door 1 (OUT OF the RANCH's House) was changed in the image by another "
              "program (to area 0, x 88, y 104); yours is area 0, x 168, y 216.\n"
              "Door 40 (ENTERING the MOUNTAIN's Hole) was changed in the image by another program "
              "(to area 26, x 8, y 8); yours is area 0, x 200, y 216.\n"
              "Nothing was written. Give --ours to write yours over them.\n");
    EXPECT_EQ(ReadBytes(image()), theirs);
    EXPECT_EQ(ReadBytes(patch()), patchFile);
    EXPECT_EQ(ReadBytes(patch() + ".base"), base);

    // With --ours both doors take the patch's records over the other program's, and the other 56
    // keep the image's bytes.
    const auto ours = run({"doors", "patch", patch(), image(), "--ours"});
    ASSERT_EQ(ours.status, 0) << ours.err;
    EXPECT_EQ(ours.out, "Patched 2 doors into " + image() + "; 56 kept as the image holds them.\n");
    // ReadPatch yields the patch's records by door number, and value() is taken only after the
    // check that it holds one.
    const auto slots = ReadPatch(patch());
    ASSERT_TRUE(slots);
    EXPECT_EQ(ReadBytes(image()), WithRightChecksum(WithDoor(WithDoor(theirs, 1, slots.value()[1]),
                                                             40, slots.value()[40])));
}

// With .base deleted the patch still applies. It prints NoBaseNotice first and writes a new
// 464-byte .base.
TEST_F(DoorsCommand, APatchWithoutABaseTakesTheImagesAndSaysSo) {
    std::filesystem::remove(patch() + ".base");
    placeInPatch(3, 56, 88);
    const auto patched = run({"doors", "patch", patch(), image()});
    ASSERT_EQ(patched.status, 0) << patched.err;
    EXPECT_EQ(patched.out, NoBaseNotice(patch()) + "\nPatched 1 door into " + image() +
                               "; 57 kept as the image holds them.\n");
    EXPECT_EQ(ReadBytes(patch() + ".base").size(), 464u);
}

// Wrong argument counts exit 2; missing files, or a patch that is the image itself, exit 1. An
// empty err in a case means only the status is checked, and every case must print nothing on out
// and change neither file.
TEST_F(DoorsCommand, WrongUseAndBadFilesChangeNothing) {
    const Bytes before = ReadBytes(image());
    const Bytes patchFile = ReadBytes(patch());
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;
    } cases[] = {
        {{"doors"}, 2, "tessel-cli: doors takes IMAGE, or patch DVP IMAGE [--ours]\n"},
        {{"doors", image(), "extra"}, 2, ""},
        {{"doors", "patch", patch()}, 2, ""},
        {{"doors", "patch", patch(), image(), "more"}, 2, ""},
        {{"doors", (dir_ / "none.SMC").string()},
         1,
         "tessel-cli: File not found: " + (dir_ / "none.SMC").string() + ".\n"},
        {{"doors", "patch", (dir_ / "none.DVP").string(), image()},
         1,
         "tessel-cli: File not found: " + (dir_ / "none.DVP").string() + ".\n"},
        {{"doors", "patch", patch(), (dir_ / "none.SMC").string()},
         1,
         "tessel-cli: File not found: " + (dir_ / "none.SMC").string() + ".\n"},
        {{"doors", "patch", image(), image()}, 1, ""},  // the patch is the image itself
    };
    for (const auto& c : cases) {
        const auto outcome = run(c.args);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        if (!c.err.empty()) {
            EXPECT_EQ(outcome.err, c.err);
        }
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(ReadBytes(image()), before);
        EXPECT_EQ(ReadBytes(patch()), patchFile);
    }
    // The help text has to name the patch form of the command.
    EXPECT_NE(run({"--help"}).out.find("doors patch DVP IMAGE [--ours]"), std::string::npos);
}

}  // namespace
