/*
 * Tests which file names LoadCompiledMenus accepts and how it lays out their cell texts as
 * entries, using compiled menus written here as value text, the XXX marker and a picture. Each
 * loaded menu takes a block of 88 entries, filled from its cells and padded with empty strings,
 * and one empty entry follows the last block.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menufile/LoadedMenus.h"
#include "menufile/MenuFiles.h"
#include "support/TempDir.h"

namespace {

using menufile::LoadCompiledMenus;
using menufile::LoadedMenus;
using menufile::LoadsMenuFile;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

std::string cellTextOf(int n) {
    // Nine values, the first n and the last 7, give a 27-character text. An n above 255 wraps
    // through the uint8_t cast, the same way in the files and in the expectations.
    return menufile::CellText({static_cast<std::uint8_t>(n), 0, 0, 0, 0, 0, 0, 0, 7});
}

void writeCompiled(const std::filesystem::path& path, int firstCell, int cells) {
    std::string text;
    for (int k = 0; k < cells; ++k) {
        text += cellTextOf(firstCell + k);
    }
    // The picture follows the marker and starts with BM.
    WriteBytes(path, bytesOf(text + "XXX" + "BMpicture"));
}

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
    // RANCH_A comes before Ranch_B because upper-case letters have lower character codes than
    // lower-case ones.
    writeCompiled(dir / "RANCH_A", 1, 3);  // upper case sorts first and still matches
    writeCompiled(dir / "Ranch_B.zkm", 200, 88);
    writeCompiled(dir / "Town_A", 50, 88);
    const LoadedMenus menus = LoadCompiledMenus(dir.path(), "ranch_");
    ASSERT_EQ(menus.menus.size(), 2u);
    EXPECT_EQ(menus.menus[0].name, "RANCH_A");
    EXPECT_EQ(menus.menus[1].name, "Ranch_B");
    ASSERT_EQ(menus.entries.size(), 2u * 88 + 1);
    EXPECT_EQ(menus.entries[0], cellTextOf(1));
    EXPECT_EQ(menus.entries[2], cellTextOf(3));
    EXPECT_EQ(menus.entries[3], "");  // a short menu leaves its block's rest empty
    EXPECT_EQ(menus.entries[88], cellTextOf(100));
    // Ranch_B's block starts at 88, so entry 175 is its cell 87, whose text is made from 100 + 87
    // = 187.
    EXPECT_EQ(menus.entries[175], cellTextOf(187));
    EXPECT_EQ(menus.entries[176], "");
    EXPECT_EQ(menus.menus[1].picture, bytesOf("BMpicture"));
    // Without a filter every compiled menu loads, whatever its name.
    EXPECT_EQ(LoadCompiledMenus(dir.path(), "").menus.size(), 3u);
}

TEST(LoadCompiledMenus, BrokenFilesGiveAnEmptyMenuAndSayWhy) {
    TempDir dir;
    WriteBytes(dir / "Ranch_A", bytesOf(cellTextOf(1)));  // no marker
    writeCompiled(dir / "Ranch_B", 300, 100);             // too many cells: the rest dropped
    const LoadedMenus menus = LoadCompiledMenus(dir.path(), "ranch_");
    ASSERT_EQ(menus.menus.size(), 2u);
    EXPECT_NE(menus.menus[0].problem.find("Ranch_A"), std::string::npos);
    EXPECT_TRUE(menus.menus[0].cellTexts.empty());
    // 100 cells were written, but only 88 are kept.
    EXPECT_EQ(menus.menus[1].cellTexts.size(), 88u);
    // The broken menu still takes its 88-entry block, so the second menu starts at entry 88.
    EXPECT_EQ(menus.entries.size(), 177u);
    EXPECT_EQ(menus.entries[88], cellTextOf(300));
}

TEST(LoadCompiledMenus, NoFolderOrNoMatchLeavesTheOneEmptyPlace) {
    TempDir dir;
    EXPECT_EQ(LoadCompiledMenus(dir / "missing", "ranch_").entries, std::vector<std::string>{""});
    writeCompiled(dir / "Town_A", 1, 1);
    EXPECT_EQ(LoadCompiledMenus(dir.path(), "ranch_").entries, std::vector<std::string>{""});
}

}  // namespace
