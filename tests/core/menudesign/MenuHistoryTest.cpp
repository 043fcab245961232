// Undo and redo of the designer's steps: the menu files back byte for byte,
// the cells in memory with them, and a file changed by another program never
// overwritten.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/image/RawFile.h"
#include "core/menudesign/MenuDesign.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using namespace zarnick;
using Bytes = std::vector<std::uint8_t>;
using Folder = std::vector<std::pair<std::string, Bytes>>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

const std::string kCell = "001032002032017032018032007";

// Snapshots a folder as name and bytes pairs sorted by name, so two snapshots compare equal
// exactly when the same names hold the same bytes, whatever order the directory is listed in.
Folder folderBytes(const std::filesystem::path& folder) {
    Folder files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Each test starts from a fresh temporary folder holding a menu named Barn whose value and picture
// files are already saved. Every change the design reports is recorded in changes_, so tests can
// count how often listeners were told.
class MenuHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(design_.MakeFolder());
        design_.onChanged([this](const Change& change) { changes_.push_back(change); });
        ASSERT_TRUE(design_.StartNew("Barn"));
        ASSERT_TRUE(design_.Save(picture(1)));  // a new menu's files: no step
        // With the history empty, each Undo in a test can only reach steps that test made itself.
        ASSERT_EQ(design_.history().size(), 0u);
    }
    std::filesystem::path menus() const { return dir_.path() / "menus"; }
    static Bytes picture(std::uint32_t seed) { return testsupport::BitmapBytes(128, 176, seed); }
    // Reads all 88 cell texts in index order, so one comparison checks the whole menu in memory
    // against an earlier snapshot.
    std::vector<std::string> cells() const {
        std::vector<std::string> texts;
        for (int k = 0; k < 88; ++k) {
            texts.push_back(design_.cell(k));
        }
        return texts;
    }
    // A step as the window makes one.
    void step(const std::string& name, const std::function<void()>& work) {
        // Everything work sets or saves between BeginStep and EndStep becomes one history entry
        // under name, and undoName and redoName report that name later.
        design_.BeginStep(name);
        work();
        design_.EndStep();
    }

    // dir_ is declared before design_ because members are built in declaration order, and
    // design_'s initializer uses dir_.path().
    TempDir dir_;
    MenuDesign design_{dir_.path() / "menus"};
    std::vector<Change> changes_;
};

// A step's name paired with the work it does on the design; the test wraps the work in step()
// under that name.
struct StepCase {
    const char* name;
    std::function<void(MenuDesign&)> work;
};

// The cases run in this order against one design, each starting from the files the one before
// left. Delete Cell 5 changes something only because cell 5 holds values by then. The first case
// only saves a new picture (seed 2) and leaves every cell as it was.
const StepCase kSteps[] = {
    {"Copy to Cell 3",
     [](MenuDesign& d) { ASSERT_TRUE(d.Save(testsupport::BitmapBytes(128, 176, 2))); }},
    {"Set Values of Cell 5",
     [](MenuDesign& d) {
         ASSERT_TRUE(d.SetCell(5, kCell));
         ASSERT_TRUE(d.Save(testsupport::BitmapBytes(128, 176, 1)));
     }},
    {"Set Values of Cell 6 (flipped)",
     [](MenuDesign& d) {
         ASSERT_TRUE(d.SetCell(6, kCell));
         ASSERT_TRUE(d.Save(testsupport::BitmapBytes(128, 176, 3)));
     }},
    {"Delete Cell 5",
     [](MenuDesign& d) {
         ASSERT_TRUE(d.ClearCell(5));
         ASSERT_TRUE(d.Save(testsupport::BitmapBytes(128, 176, 4)));
     }},
};

// For each case: snapshot the files and cells, run the step, undo it back to the first snapshot
// with listeners told exactly once, then redo it forward to the second.
TEST_F(MenuHistoryTest, EachKindOfStepIsUndoneAndRedoneByteForByte) {
    // A cell with values first, so that deleting it changes something.
    step("Set Values of Cell 5", [&] {
        ASSERT_TRUE(design_.SetCell(5, "009009009009009009009009009"));
        ASSERT_TRUE(design_.Save(picture(1)));
    });
    for (const StepCase& c : kSteps) {
        const Folder before = folderBytes(menus());
        const auto cellsBefore = cells();
        step(c.name, [&] { c.work(design_); });
        const Folder after = folderBytes(menus());
        const auto cellsAfter = cells();
        // If a step left the files unchanged, a folder equal to before after Undo would prove
        // nothing.
        ASSERT_NE(before, after) << c.name;
        EXPECT_EQ(design_.history().undoName(), c.name);

        // Cleared here so the count checked below covers the Undo alone.
        changes_.clear();
        const auto undone = design_.Undo();
        ASSERT_TRUE(undone) << c.name;
        EXPECT_EQ(folderBytes(menus()), before) << c.name;
        EXPECT_EQ(cells(), cellsBefore) << c.name;
        EXPECT_TRUE(undone->undone);
        EXPECT_EQ(undone->name, c.name);
        ASSERT_EQ(changes_.size(), 1u);  // told once
        EXPECT_EQ(design_.history().redoName(), c.name);

        // Redoing the only undone step leaves nothing to redo, so redoName becomes empty.
        ASSERT_TRUE(design_.Redo()) << c.name;
        EXPECT_EQ(folderBytes(menus()), after) << c.name;
        EXPECT_EQ(cells(), cellsAfter) << c.name;
        EXPECT_EQ(design_.history().redoName(), "");
    }
}

// Steps A and B, undo B, then step C. Two undos return to the starting files, a third has nothing
// left, and two redos end at C's files rather than B's. B saved picture seed 3, while C cleared
// cell 1 and saved seed 4.
TEST_F(MenuHistoryTest, AStepAfterAnotherThatWasUndoneTakesTheHistoryOn) {
    const Folder start = folderBytes(menus());
    step("A", [&] {
        ASSERT_TRUE(design_.SetCell(1, kCell));
        ASSERT_TRUE(design_.Save(picture(2)));
    });
    const Folder afterA = folderBytes(menus());
    step("B", [&] { ASSERT_TRUE(design_.Save(picture(3))); });
    const Folder afterB = folderBytes(menus());
    ASSERT_TRUE(design_.Undo());
    EXPECT_EQ(folderBytes(menus()), afterA);
    step("C", [&] {
        ASSERT_TRUE(design_.ClearCell(1));
        ASSERT_TRUE(design_.Save(picture(4)));
    });
    const Folder afterC = folderBytes(menus());
    EXPECT_EQ(design_.history().redoName(), "");  // B is gone
    ASSERT_TRUE(design_.Undo());
    EXPECT_EQ(folderBytes(menus()), afterA);
    EXPECT_EQ(design_.cell(1), kCell);
    ASSERT_TRUE(design_.Undo());
    EXPECT_EQ(folderBytes(menus()), start);
    // Twenty-seven '0' characters is the text an empty cell reads as.
    EXPECT_EQ(design_.cell(1), std::string(27, '0'));
    // Undo with nothing left to undo reports failure rather than succeeding with no effect.
    EXPECT_FALSE(design_.Undo().ok());
    ASSERT_TRUE(design_.Redo());
    ASSERT_TRUE(design_.Redo());
    EXPECT_EQ(folderBytes(menus()), afterC);
    EXPECT_NE(afterB, afterC);
}

TEST_F(MenuHistoryTest, UndoRemovesAFileTheStepMadeAndRedoMakesItAgain) {
    // 2376 characters is 88 cells of 27 characters each. No Null_Menu.bmp exists yet, so the save
    // inside the step creates the picture file, and undoing the step has to remove it.
    WriteBytes(menus() / "Null_Menu.zkm", testsupport::BytesOf(std::string(2376, '1')));
    ASSERT_TRUE(design_.Open("Null_Menu"));
    const Folder before = folderBytes(menus());
    step("Delete Cell 0", [&] {
        ASSERT_TRUE(design_.ClearCell(0));
        ASSERT_TRUE(design_.Save(picture(5)));
    });
    const Folder after = folderBytes(menus());
    ASSERT_TRUE(std::filesystem::exists(menus() / "Null_Menu.bmp"));
    const auto undone = design_.Undo();
    ASSERT_TRUE(undone);
    EXPECT_EQ(folderBytes(menus()), before);
    EXPECT_FALSE(std::filesystem::exists(menus() / "Null_Menu.bmp"));
    const auto picture =
        std::find_if(undone->files.begin(), undone->files.end(),
                     [](const FileState& f) { return f.file.filename() == "Null_Menu.bmp"; });
    ASSERT_NE(picture, undone->files.end());
    // After the undo the picture file no longer exists, and its entry in the reported change
    // carries std::nullopt for its bytes.
    EXPECT_EQ(picture->bytes, std::nullopt);
    ASSERT_TRUE(design_.Redo());
    EXPECT_EQ(folderBytes(menus()), after);
}

TEST_F(MenuHistoryTest, AFileChangedByAnotherProgramRefusesUndoAndRedo) {
    step("A", [&] {
        ASSERT_TRUE(design_.SetCell(2, kCell));
        ASSERT_TRUE(design_.Save(picture(2)));
    });
    // Each file in turn is overwritten with foreign bytes. Undo must be refused with Refused, the
    // message must name the file, and nothing may change on disk or in memory: no listener told,
    // step A still undoable.
    for (const char* file : {"Barn.zkm", "Barn.bmp"}) {
        const Bytes mine = ReadBytes(menus() / file);
        WriteBytes(menus() / file, testsupport::BytesOf("changed elsewhere"));
        const Folder changed = folderBytes(menus());
        changes_.clear();
        const auto refused = design_.Undo();
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.code(), romimage::ErrorCode::Refused);
        EXPECT_NE(refused.error().find(" was changed on disk by another program after it was "
                                       "opened. Open it again and redo the change."),
                  std::string::npos);
        EXPECT_TRUE(refused.error().starts_with("70 = ")) << refused.error();
        EXPECT_NE(refused.error().find(file), std::string::npos);
        EXPECT_EQ(folderBytes(menus()), changed);
        EXPECT_EQ(design_.cell(2), kCell);
        EXPECT_TRUE(changes_.empty());
        EXPECT_EQ(design_.history().undoName(), "A");
        // The design's own bytes go back, so the next file and the final Undo see the folder as
        // the design left it.
        WriteBytes(menus() / file, mine);
    }
    // After a real undo, the picture is changed behind the design's back, so Redo must be refused
    // and A must stay redoable.
    ASSERT_TRUE(design_.Undo());
    WriteBytes(menus() / "Barn.bmp", picture(9));
    const Folder changed = folderBytes(menus());
    EXPECT_FALSE(design_.Redo().ok());
    EXPECT_EQ(folderBytes(menus()), changed);
    EXPECT_EQ(design_.history().redoName(), "A");
}

TEST_F(MenuHistoryTest, AFailedWriteLeavesEveryFileAndTheHistory) {
    const Folder before = folderBytes(menus());
    step("A", [&] {
        ASSERT_TRUE(design_.SetCell(2, kCell));
        ASSERT_TRUE(design_.Save(picture(2)));
    });
    const Folder after = folderBytes(menus());
    bool undone = false;
    // Tries 1 to 39 arm a failure through FailFileStepForTesting before Undo and call it with 0
    // straight after. Every failed Undo must leave the files, cell 2 and the history as step A
    // left them. The loop stops at the first Undo that succeeds, and that one must restore the
    // starting folder.
    for (int failing = 1; failing < 40 && !undone; ++failing) {
        romimage::FailFileStepForTesting(failing);
        undone = design_.Undo().ok();
        romimage::FailFileStepForTesting(0);
        if (!undone) {
            EXPECT_EQ(folderBytes(menus()), after) << failing;
            EXPECT_EQ(design_.cell(2), kCell);
            EXPECT_EQ(design_.history().undoName(), "A");
        }
    }
    ASSERT_TRUE(undone);
    EXPECT_EQ(folderBytes(menus()), before);
}

TEST_F(MenuHistoryTest, APasteIsAStepOfItsOwnInMemory) {
    // No Save happens in this test, so the folder snapshot stays valid throughout, and the paste's
    // undo and redo must touch memory only.
    ASSERT_TRUE(design_.SetCell(4, kCell));  // outside a step: a step of its own
    ASSERT_TRUE(design_.CopyToSlot(1, 4));
    const Folder files = folderBytes(menus());
    design_.BeginStep("Paste Slot 1 into Cell 9");
    ASSERT_TRUE(design_.PasteSlot(1, 9));
    design_.EndStep();
    EXPECT_EQ(design_.history().undoName(), "Paste Slot 1 into Cell 9");
    ASSERT_TRUE(design_.Undo());
    EXPECT_EQ(design_.cell(9), std::string(27, '0'));
    EXPECT_EQ(folderBytes(menus()), files);
    ASSERT_TRUE(design_.Redo());
    EXPECT_EQ(design_.cell(9), kCell);
}

// Reopening the same menu with its files as the design left them keeps the history. Reopening
// after Barn.bmp was rewritten empties it, and so does starting another menu.
TEST_F(MenuHistoryTest, OpeningKeepsTheHistoryOnlyWhileItStillApplies) {
    step("A", [&] { ASSERT_TRUE(design_.Save(picture(2))); });
    ASSERT_TRUE(design_.Open("Barn"));  // the same menu, its files as left
    EXPECT_EQ(design_.history().undoName(), "A");
    WriteBytes(menus() / "Barn.bmp", picture(7));
    ASSERT_TRUE(design_.Open("Barn"));  // changed meanwhile
    EXPECT_EQ(design_.history().size(), 0u);

    // Step B gives the history an entry again, so the emptiness checked after StartNew comes from
    // starting Hay.
    step("B", [&] { ASSERT_TRUE(design_.Save(picture(2))); });
    ASSERT_TRUE(design_.StartNew("Hay"));
    EXPECT_EQ(design_.history().size(), 0u);
}

}  // namespace
