/*
 * Checks which compiled menus LoadCompiledMenus takes from a folder and where their cells land.
 * Each test writes files into a fresh temporary folder: the cell texts of consecutive cells, an
 * "XXX" marker, then all or part of one shared sample bitmap. In these tests each loaded menu,
 * whole or broken, owns a block of 88 places in the shared entries list, and one empty place
 * follows the last block. A broken menu leaves its block empty and reports a problem naming its
 * file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/menus/LoadedMenus.h"
#include "core/menus/MenuFiles.h"
#include "core/menus/MenuIndex.h"
#include "support/SampleData.h"
#include "support/TempDir.h"

namespace {

using menufile::LoadCompiledMenus;
using menufile::LoadedMenus;
using menufile::LoadsMenuFile;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// Builds a 27-character cell text whose first value is n and whose last is 7. n is cast to a byte,
// so 300 becomes 44; the tests compare against this same helper, so the wrap never shows in a
// result.
std::string cellTextOf(int n) {
    return menufile::CellText({static_cast<std::uint8_t>(n), 0, 0, 0, 0, 0, 0, 0, 7});
}

const Bytes& picture() {
    // Built once on first use, so every file a test writes carries the same picture bytes.
    static const Bytes bmp = testsupport::BitmapBytes(128, 176, 5);
    return bmp;
}

// A compiled menu whose picture part holds the first `pictureBytes` bytes of
// a complete bitmap (all of it by default).
void writeCompiled(const std::filesystem::path& path, int firstCell, int cells,
                   std::size_t pictureBytes = picture().size()) {
    std::string text;
    for (int k = 0; k < cells; ++k) {
        text += cellTextOf(firstCell + k);
    }
    // Each cell text is 27 characters long, so the marker starts at a multiple of three, the only
    // place ReadCompiled looks for one.
    Bytes bytes = testsupport::BytesOf(text + "XXX");
    bytes.insert(bytes.end(), picture().begin(),
                 picture().begin() + static_cast<std::ptrdiff_t>(pictureBytes));
    WriteBytes(path, bytes);
}

// A name loads when it starts with the filter in any letter case and does not end in a dot and
// three characters: ".menu" has four, so it loads, and "Ranch" is shorter than the filter.
TEST(LoadsMenuFile, PrefixInAnyCaseAndNoThreeLetterExtension) {
    const struct {
        const char* name;
        const char* filter;
        bool loaded;
    } cases[] = {
        {"Ranch_Fields", "ranch_", true},
        {"RANCH_FIELDS", "ranch_", true},
        {"ranch_auto 01", "ranch_", true},
        {"Ranch_Fields.zkm", "ranch_", false},
        {"Ranch_Fields.bmp", "ranch_", false},
        {"Ranch_Fields.menu", "ranch_", true},
        {"Ranch", "ranch_", false},
        {"Town_Fields", "ranch_", false},
        {"Null_Menu.zkm", "ranch_", false},
        // The empty filter takes every name but those with three-letter extensions.
        {"Town_Fields", "", true},
        {"Ranch_Auto 01.tmp", "", false},
        {"abc", "", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadsMenuFile(c.name, c.filter), c.loaded) << c.name << " / " << c.filter;
    }
}

TEST(LoadCompiledMenus, MenusInNameOrderWithEightyEightPlacesEach) {
    TempDir dir;
    writeCompiled(dir / "Ranch_B", 100, 88);
    writeCompiled(dir / "RANCH_A", 1, 3);  // upper case sorts first and still matches
    writeCompiled(dir / "Ranch_B.zkm", 200, 88);
    writeCompiled(dir / "Town_A", 50, 88);
    // Ranch_B.zkm is left out for its extension and Town_A for its name. RANCH_A sorts first
    // because 'A' (0x41) precedes 'a' (0x61). Its three cells fill places 0 to 2, Ranch_B's cells
    // 100 to 187 fill places 88 to 175, and place 176 is the trailing empty one.
    const LoadedMenus menus = LoadCompiledMenus(dir.path(), "ranch_");
    ASSERT_EQ(menus.menus.size(), 2u);
    EXPECT_EQ(menus.menus[0].name, "RANCH_A");
    EXPECT_EQ(menus.menus[1].name, "Ranch_B");
    ASSERT_EQ(menus.entries.size(), 2u * 88 + 1);
    EXPECT_EQ(menus.entries[0], cellTextOf(1));
    EXPECT_EQ(menus.entries[2], cellTextOf(3));
    EXPECT_EQ(menus.entries[3], "");  // a short menu leaves its block's rest empty
    EXPECT_EQ(menus.entries[88], cellTextOf(100));
    EXPECT_EQ(menus.entries[175], cellTextOf(187));
    EXPECT_EQ(menus.entries[176], "");
    EXPECT_EQ(menus.menus[1].picture, picture());
    // Without a filter every compiled menu loads, whatever its name.
    EXPECT_EQ(LoadCompiledMenus(dir.path(), "").menus.size(), 3u);
}

TEST(LoadCompiledMenus, BrokenFilesGiveAnEmptyMenuAndSayWhy) {
    TempDir dir;
    WriteBytes(dir / "Ranch_A", testsupport::BytesOf(cellTextOf(1)));  // no marker
    writeCompiled(dir / "Ranch_B", 300, 100);  // too many cells: the rest dropped
    // Ranch_A keeps its 88 places though it loaded nothing, so Ranch_B starts at place 88; its 100
    // cells are cut to 88, giving 2 × 88 + 1 = 177 entries.
    const LoadedMenus menus = LoadCompiledMenus(dir.path(), "ranch_");
    ASSERT_EQ(menus.menus.size(), 2u);
    EXPECT_NE(menus.menus[0].problem.find("Ranch_A"), std::string::npos);
    EXPECT_TRUE(menus.menus[0].cellTexts.empty());
    EXPECT_EQ(menus.menus[1].cellTexts.size(), 88u);
    EXPECT_EQ(menus.entries.size(), 177u);
    EXPECT_EQ(menus.entries[88], cellTextOf(300));
}

TEST(LoadCompiledMenus, AMenuWhosePictureIsCutShortIsEmptyAndHidesNoLaterMenu) {
    // Cut at the marker, inside the bitmap's headers, and inside its pixels.
    for (const std::size_t kept : {std::size_t{0}, std::size_t{1}, std::size_t{20},
                                   std::size_t{621}, picture().size() - 1}) {
        TempDir dir;
        // A kept length of 0 leaves only the marker, 1 and 20 stop inside the bitmap headers, and
        // 621 and one short stop inside the pixels.
        writeCompiled(dir / "Ranch_A", 1, 88, kept);
        writeCompiled(dir / "Ranch_B", 1, 88);
        const LoadedMenus menus = LoadCompiledMenus(dir.path(), "ranch_");
        ASSERT_EQ(menus.menus.size(), 2u);
        const auto& cut = menus.menus[0];
        EXPECT_NE(cut.problem.find("Ranch_A"), std::string::npos) << kept;
        EXPECT_TRUE(cut.cellTexts.empty()) << kept;
        EXPECT_TRUE(cut.picture.empty()) << kept;
        EXPECT_TRUE(menus.menus[1].problem.empty()) << kept;
        EXPECT_EQ(menus.entries[0], "") << kept;
        // The cells both menus name are drawn from the complete one.
        const menufile::MenuIndex index(menus.entries);
        // Both menus begin with cell 1, but the cut one contributes no entries, so the key is
        // found at place 88, Ranch_B's first.
        EXPECT_EQ(index.find({1, 0, 0, 0, 0, 0, 0, 0}), std::optional<std::size_t>(88)) << kept;
    }
}

TEST(LoadCompiledMenus, AFileFarTooLargeIsNotRead) {
    TempDir dir;
    writeCompiled(dir / "Ranch_A", 1, 88);
    // (16u << 20) + 1 is 16,777,217 bytes, enough to be refused without its cells being read.
    std::filesystem::resize_file(dir / "Ranch_A", (16u << 20) + 1);
    const LoadedMenus menus = LoadCompiledMenus(dir.path(), "ranch_");
    ASSERT_EQ(menus.menus.size(), 1u);
    EXPECT_NE(menus.menus[0].problem.find("too large"), std::string::npos);
    EXPECT_TRUE(menus.menus[0].cellTexts.empty());
}

TEST(LoadCompiledMenus, NoFolderOrNoMatchLeavesTheOneEmptyPlace) {
    TempDir dir;
    // A missing folder is not an error here; it loads like a folder with no matching file.
    EXPECT_EQ(LoadCompiledMenus(dir / "missing", "ranch_").entries, std::vector<std::string>{""});
    writeCompiled(dir / "Town_A", 1, 1);
    EXPECT_EQ(LoadCompiledMenus(dir.path(), "ranch_").entries, std::vector<std::string>{""});
}

}  // namespace
