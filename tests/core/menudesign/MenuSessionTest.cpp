// The designer session's operations: what each returns, that each tells its
// listeners once, and that a refused one changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/menudesign/MenuDesign.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using namespace zarnick;
using Bytes = std::vector<std::uint8_t>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

const std::string kCell = "001032002032017032018032007";

// Every file of the folder with its bytes.
std::vector<std::pair<std::string, Bytes>> folderBytes(const std::filesystem::path& folder) {
    // Entries that are not regular files are recorded with empty bytes instead of being read. This
    // lets a folder, such as the Hay.bmp one made below, appear in a snapshot.
    std::vector<std::pair<std::string, Bytes>> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.emplace_back(entry.path().filename().string(),
                           entry.is_regular_file() ? ReadBytes(entry.path()) : Bytes{});
    }
    std::sort(files.begin(), files.end());
    return files;
}

// No menu is open at the start, so each test calls StartNew itself or uses a closed design. The
// listener records every change in order.
class MenuSession : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(design_.MakeFolder());
        design_.onChanged([this](const Change& change) { changes_.push_back(change); });
    }
    std::filesystem::path menus() const { return dir_.path() / "menus"; }
    // Takes the newest recorded change as kind T. std::get throws if it holds another kind, which
    // the test reports as a failure.
    template <class T>
    T last() const {
        return std::get<T>(changes_.back());
    }

    TempDir dir_;
    MenuDesign design_{dir_.path() / "menus"};
    const Bytes picture_ = testsupport::BitmapBytes(128, 176, 9);
    std::vector<Change> changes_;
};

// StartNew tells listeners once and writes nothing. Its before state has an empty name and empty
// cell texts, and its after state has 88 cells of 27 '0' characters. Open then reports Barn's
// cells including the unsaved edit to cell 3, making three changes in all.
TEST_F(MenuSession, OpeningTellsTheMenuBeforeAndAfter) {
    const auto started = design_.StartNew("Barn");
    ASSERT_TRUE(started);
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(started->nameBefore, "");
    EXPECT_EQ(started->nameAfter, "Barn");
    EXPECT_EQ(started->cellsBefore.cells[0], "");
    EXPECT_EQ(started->cellsAfter.cells[87], std::string(27, '0'));
    EXPECT_TRUE(std::filesystem::is_empty(menus()));  // nothing written yet

    // The text of cell 5 starts at offset 27 × 5 = 135, so the opened menu's cell 5 reads as
    // kCell.
    std::string text(2376, '0');
    text.replace(27 * 5, 27, kCell);
    WriteBytes(menus() / "Hay.zkm", testsupport::BytesOf(text));
    ASSERT_TRUE(design_.SetCell(3, kCell));
    const auto opened = design_.Open("Hay");
    ASSERT_TRUE(opened);
    ASSERT_EQ(changes_.size(), 3u);
    EXPECT_EQ(opened->nameBefore, "Barn");
    EXPECT_EQ(opened->cellsBefore.cells[3], kCell);
    EXPECT_EQ(opened->nameAfter, "Hay");
    EXPECT_EQ(opened->cellsAfter.cells[5], kCell);
    EXPECT_EQ(last<MenuOpened>().nameAfter, "Hay");
}

TEST_F(MenuSession, ARefusedOpenChangesNothing) {
    ASSERT_TRUE(design_.StartNew("Barn"));
    ASSERT_TRUE(design_.SetCell(2, kCell));
    changes_.clear();
    const auto before = folderBytes(menus());
    // A missing file is Unreadable, and a name that climbs out of the folder is InvalidInput.
    EXPECT_EQ(design_.Open("Nothing").code(), romimage::ErrorCode::Unreadable);
    EXPECT_EQ(design_.Open("../Barn").code(), romimage::ErrorCode::InvalidInput);
    // An empty name, "..", and a name containing a slash are all refused by StartNew.
    EXPECT_FALSE(design_.StartNew("").ok());
    EXPECT_FALSE(design_.StartNew("..").ok());
    EXPECT_FALSE(design_.StartNew("a/b").ok());
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(design_.name(), "Barn");
    EXPECT_EQ(design_.cell(2), kCell);
    EXPECT_EQ(folderBytes(menus()), before);
}

// ChosenMenuName strips the folder and an extension matched without regard to case, so
// "menus/Barn.ZKM" gives "Barn".
TEST_F(MenuSession, ChosenNamesAreCheckedWithoutAWindow) {
    EXPECT_EQ(ChosenMenuName("menus/Barn.ZKM").value(), "Barn");
    for (const char* chosen : {"", ".zkm", "..", "menus/.", "x/..zkm"}) {
        const auto refused = ChosenMenuName(chosen);
        ASSERT_FALSE(refused.ok()) << chosen;
        // A refusal reads as the BadMenuName lead plus the chosen text in parentheses; for example
        // ".." gives " (..)". An empty choice adds nothing.
        const std::string subject = *chosen ? " (" + std::string(chosen) + ")" : "";
        EXPECT_EQ(refused.error(), ErrorLead(ErrorCode::BadMenuName) + subject);
    }
}

TEST_F(MenuSession, CellsAndSlotsTellTheirTextsBeforeAndAfter) {
    ASSERT_TRUE(design_.StartNew("Barn"));
    changes_.clear();
    // Each operation returns the texts before and after it. A slot that was never filled reads as
    // "", and the four operations give four changes, the last being the clear of cell 10.
    const auto set = design_.SetCell(10, kCell);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->cell, 10);
    EXPECT_EQ(set->before, std::string(27, '0'));
    EXPECT_EQ(set->after, kCell);
    const auto copied = design_.CopyToSlot(3, 10);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->slot, 3);
    EXPECT_EQ(copied->before, "");
    EXPECT_EQ(copied->after, kCell);
    EXPECT_EQ(design_.slot(3), kCell);
    const auto pasted = design_.PasteSlot(3, 20);
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->cell, 20);
    EXPECT_EQ(pasted->after, kCell);
    const auto cleared = design_.ClearCell(10);
    ASSERT_TRUE(cleared);
    EXPECT_EQ(cleared->before, kCell);
    EXPECT_EQ(cleared->after, std::string(27, '0'));
    ASSERT_EQ(changes_.size(), 4u);
    EXPECT_EQ(last<CellChanged>().cell, 10);
}

TEST_F(MenuSession, RefusedCellChangesChangeNothing) {
    // A design with no open menu refuses cell changes.
    MenuDesign closed(menus());
    EXPECT_FALSE(closed.SetCell(0, kCell).ok());
    EXPECT_FALSE(closed.ClearCell(0).ok());
    ASSERT_TRUE(design_.StartNew("Barn"));
    ASSERT_TRUE(design_.SetCell(4, kCell));
    ASSERT_TRUE(design_.CopyToSlot(1, 4));
    changes_.clear();
    // Texts of 26 and 28 characters, one ending in 'x', and the empty text are all InvalidInput.
    for (const std::string& text : {std::string(26, '0'), std::string(28, '0'),
                                    std::string("00103200203201703201803200x"), std::string()}) {
        EXPECT_EQ(design_.SetCell(4, text).code(), romimage::ErrorCode::InvalidInput) << text;
    }
    EXPECT_EQ(design_.SetCell(88, kCell).code(), romimage::ErrorCode::OutOfRange);
    EXPECT_FALSE(design_.SetCell(-1, kCell).ok());
    EXPECT_FALSE(design_.ClearCell(88).ok());
    // Slot 1 is accepted while 0 and 9 are refused, and cell 88 is refused everywhere. Reading
    // cell 88 returns "" rather than failing.
    EXPECT_FALSE(design_.CopyToSlot(0, 4).ok());
    EXPECT_FALSE(design_.CopyToSlot(9, 4).ok());
    EXPECT_FALSE(design_.CopyToSlot(1, 88).ok());
    EXPECT_FALSE(design_.PasteSlot(9, 4).ok());
    EXPECT_FALSE(design_.PasteSlot(1, 88).ok());
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(design_.cell(4), kCell);
    EXPECT_EQ(design_.cell(88), "");
    EXPECT_EQ(design_.slot(1), kCell);
    EXPECT_TRUE(std::filesystem::is_empty(menus()));
}

TEST_F(MenuSession, TheSelectedCell) {
    // The selection starts at cell 0. Selecting the cell already selected succeeds but tells
    // nobody.
    EXPECT_EQ(design_.selectedCell(), 0);
    const auto selected = design_.SelectCell(27);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->before, 0);
    EXPECT_EQ(selected->after, 27);
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_TRUE(design_.SelectCell(27));  // already there: nobody is told
    EXPECT_EQ(changes_.size(), 1u);
    EXPECT_EQ(design_.SelectCell(88).code(), romimage::ErrorCode::OutOfRange);
    EXPECT_FALSE(design_.SelectCell(-1).ok());
    EXPECT_EQ(changes_.size(), 1u);
    EXPECT_EQ(design_.selectedCell(), 27);
}

TEST_F(MenuSession, SavingTellsBothFilesBeforeAndAfter) {
    ASSERT_TRUE(design_.StartNew("Barn"));
    // A first save lists the value file and then the picture, both with no bytes before. The value
    // file holds 2376 '0' characters, 27 for each of the 88 cells.
    const auto first = design_.Save(picture_);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->files.size(), 2u);
    EXPECT_EQ(first->files[0].file, menus() / "Barn.zkm");
    EXPECT_EQ(first->files[0].before, std::nullopt);
    EXPECT_EQ(first->files[0].after, testsupport::BytesOf(std::string(2376, '0')));
    EXPECT_EQ(first->files[1].file, menus() / "Barn.bmp");
    EXPECT_EQ(first->files[1].before, std::nullopt);
    EXPECT_EQ(first->files[1].after, picture_);
    ASSERT_TRUE(design_.SetCell(0, kCell));
    changes_.clear();
    const Bytes other = testsupport::BitmapBytes(128, 176, 4);
    const auto second = design_.Save(other);
    ASSERT_TRUE(second);
    ASSERT_EQ(changes_.size(), 1u);
    EXPECT_EQ(second->files[0].before, testsupport::BytesOf(std::string(2376, '0')));
    EXPECT_EQ(second->files[0].after, ReadBytes(menus() / "Barn.zkm"));
    // The first 27 bytes are cell 0's text, so cell k starts at byte 27 × k.
    EXPECT_EQ(std::string(second->files[0].after.begin(), second->files[0].after.begin() + 27),
              kCell);
    EXPECT_EQ(second->files[1].before, picture_);
    EXPECT_EQ(second->files[1].after, other);
}

TEST_F(MenuSession, ARefusedSaveLeavesBothFilesAsTheyWere) {
    MenuDesign closed(menus());
    // A design with no open menu refuses to save.
    EXPECT_EQ(closed.Save(picture_).code(), romimage::ErrorCode::Refused);
    ASSERT_TRUE(design_.StartNew("Barn"));
    ASSERT_TRUE(design_.Save(picture_));
    ASSERT_TRUE(design_.SetCell(0, kCell));
    changes_.clear();
    const auto before = folderBytes(menus());
    // Not a bitmap, or one cut short.
    EXPECT_FALSE(design_.Save(testsupport::BytesOf("GIF89a")).ok());
    // A picture one byte short is refused like a file that is not a bitmap. The value file stays
    // as saved, although cell 0 has an unsaved edit.
    EXPECT_FALSE(design_.Save(Bytes(picture_.begin(), picture_.end() - 1)).ok());
    EXPECT_EQ(folderBytes(menus()), before);

    // The picture cannot be written: the value file is put back.
    MenuDesign hay(menus());
    // A non-empty folder sits where Hay.bmp would go, so writing the picture fails. The value file
    // written before it must not be left behind. hay has no listener, so changes_ still covers
    // only design_'s refused saves.
    std::filesystem::create_directories(menus() / "Hay.bmp" / "in");
    ASSERT_TRUE(hay.StartNew("Hay"));
    const auto withFolder = folderBytes(menus());
    const auto refused = hay.Save(picture_);
    EXPECT_EQ(refused.code(), romimage::ErrorCode::Unwritable);
    EXPECT_EQ(folderBytes(menus()), withFolder);
    EXPECT_FALSE(std::filesystem::exists(menus() / "Hay.zkm"));
    EXPECT_TRUE(changes_.empty());
}

TEST_F(MenuSession, CompileAndDecompileTellTheFilesTheyWrote) {
    ASSERT_TRUE(design_.StartNew("Barn"));
    ASSERT_TRUE(design_.Save(picture_));
    changes_.clear();
    // Compile writes one file, named after the menu with no extension, which did not exist before.
    const auto compiled = design_.Compile();
    ASSERT_TRUE(compiled);
    ASSERT_EQ(compiled->files.size(), 1u);
    EXPECT_EQ(compiled->files[0].file, menus() / "Barn");
    EXPECT_EQ(compiled->files[0].before, std::nullopt);
    EXPECT_EQ(compiled->files[0].after, ReadBytes(menus() / "Barn"));

    std::filesystem::copy_file(menus() / "Barn", menus() / "Hay");
    const auto decompiled = design_.Decompile("Hay");
    ASSERT_TRUE(decompiled);
    ASSERT_EQ(decompiled->files.size(), 2u);
    EXPECT_EQ(decompiled->files[0].before, std::nullopt);
    EXPECT_EQ(decompiled->files[0].after, ReadBytes(menus() / "Barn.zkm"));
    EXPECT_EQ(decompiled->files[1].after, ReadBytes(menus() / "Hay.bmp"));
    EXPECT_EQ(design_.name(), "Barn");  // the open menu is not touched
    ASSERT_EQ(changes_.size(), 2u);

    const auto before = folderBytes(menus());
    // A missing compiled file, a name that climbs out of the folder, and Compile on a closed
    // design are all refused. None of them tells listeners or changes the folder.
    EXPECT_FALSE(design_.Decompile("Missing").ok());
    EXPECT_FALSE(design_.Decompile("../Hay").ok());
    MenuDesign closed(menus());
    EXPECT_EQ(closed.Compile().code(), romimage::ErrorCode::Refused);
    EXPECT_EQ(changes_.size(), 2u);
    EXPECT_EQ(folderBytes(menus()), before);
}

}  // namespace
