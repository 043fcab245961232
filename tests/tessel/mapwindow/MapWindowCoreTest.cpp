/*
 * Tests of the map window's non-window logic: the settings file, read as 14-byte records and
 * written back as three of them; the message window's glow and geometry; the map layout for 16-
 * and 32-pixel cells; picker page arithmetic and menu filtering; the caption text; and the custom
 * value parser. Each file test works in its own TempDir, so it starts with no settings file.
 */
#include <gtest/gtest.h>

#include <string>

#include "menufile/MenuFiles.h"
#include "support/TempDir.h"
#include "tessel/mapwindow/CellCaption.h"
#include "tessel/mapwindow/MapLayout.h"
#include "tessel/mapwindow/MessageGlow.h"
#include "tessel/mapwindow/PickerMenus.h"
#include "tessel/mapwindow/SettingsFile.h"

namespace {

using namespace mapwindow;
using Bytes = std::vector<std::uint8_t>;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

Bytes bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// Three 14-byte records, 42 bytes in all, each made of a ten-letter key, '=', one digit and CR LF.
const std::string kDefaults = "SPRITESIZE=0\r\nPAINTBRUSH=0\r\nPOINTERPOP=0\r\n";

// ---- settings file -------------------------------------------------------

TEST(SettingsFile, RecordsAreReadAtFourteenByteSteps) {
    // "unknown keys skipped" uses a 14-byte unknown record so the rest stays aligned, and expects
    // a digit of 7 to turn the paintbrush on. "misaligned records" shifts every record by one
    // byte, so nothing is recognised and the result is cell size 16 with both options off.
    const struct {
        const char* what;
        std::string file;
        int cellSize;
        bool paintbrush;
        bool pointerPop;
    } cases[] = {
        {"canonical", "SPRITESIZE=1\r\nPAINTBRUSH=1\r\nPOINTERPOP=0\r\n", 32, true, false},
        {"other order", "POINTERPOP=1\r\nSPRITESIZE=1\r\nPAINTBRUSH=0\r\n", 32, false, true},
        {"later record wins", kDefaults + "SPRITESIZE=1\r\n", 32, false, false},
        {"unknown keys skipped", "COLOURMODE=1\r\n" + kDefaults + "PAINTBRUSH=7\r\n", 16, true,
         false},
        {"misaligned records ignored", "X" + kDefaults, 16, false, false},
        {"key at the very end without digit", kDefaults + "SPRITESIZE=", 16, false, false},
        {"digit other than 1 gives 16", "SPRITESIZE=2\r\n" + kDefaults.substr(14), 16, false,
         false},
    };
    // "digit other than 1" drops the defaults' own SPRITESIZE record with substr(14), so only
    // SPRITESIZE=2 sets the cell size.
    for (const auto& c : cases) {
        // Parsing yields a digit per recognised key, and SettingsFromDigits turns those digits
        // into the values checked here.
        const Settings s = SettingsFromDigits(ParseSettingsRecords(bytesOf(c.file)));
        EXPECT_EQ(s.cellSize, c.cellSize) << c.what;
        EXPECT_EQ(s.paintbrushOn, c.paintbrush) << c.what;
        EXPECT_EQ(s.pointerPopUpOn, c.pointerPop) << c.what;
    }
}

TEST(SettingsFile, AMissingFileIsCreatedWithTheDefaults) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    // Reading a missing file writes the defaults into it and reports them as read.
    const auto digits = ReadSettingsFile(path);
    ASSERT_TRUE(digits.ok());
    EXPECT_EQ(ReadBytes(path), bytesOf(kDefaults));
    EXPECT_EQ(SettingsFromDigits(digits.value()).cellSize, 16);
}

TEST(SettingsFile, AShortFileGetsTheDefaultsAppendedAndTheyDoNotLineUp) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    WriteBytes(path, bytesOf("SPRITESIZE=1\r"));  // 13 bytes: one short of a record
    const auto digits = ReadSettingsFile(path);
    ASSERT_TRUE(digits.ok());
    // The defaults are appended after byte 13, so the file grows to 55 bytes.
    EXPECT_EQ(ReadBytes(path), bytesOf("SPRITESIZE=1\r" + kDefaults));
    // The first record is recognised; the appended ones start at byte 13.
    EXPECT_EQ(SettingsFromDigits(digits.value()).cellSize, 32);
}

TEST(SettingsFile, ALongFileIsReadWithoutChange) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    // 70 bytes in five aligned records: one has an unknown key, and PAINTBRUSH appears twice.
    const std::string content = "PAINTBRUSH=1\r\nJUNKJUNKJUN=5\r\n" + kDefaults.substr(0, 14) +
                                kDefaults.substr(28) + "PAINTBRUSH=1\r\n";
    WriteBytes(path, bytesOf(content));
    const auto digits = ReadSettingsFile(path);
    ASSERT_TRUE(digits.ok());
    EXPECT_EQ(ReadBytes(path), bytesOf(content));
    EXPECT_TRUE(SettingsFromDigits(digits.value()).paintbrushOn);
}

TEST(SettingsFile, WritingLeavesTheCanonicalFortyTwoBytes) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    // The write must drop the extra and duplicate records beyond the first 42 bytes.
    WriteBytes(path, bytesOf(kDefaults + "PAINTBRUSH=1\r\nJUNKJUNKJUN=5\r\n"));
    // Cell size 32, paintbrush on and pop-up off become the digits 1, 1 and 0.
    ASSERT_TRUE(WriteSettingsFile(path, {32, true, false}).ok());
    EXPECT_EQ(ReadBytes(path), bytesOf("SPRITESIZE=1\r\nPAINTBRUSH=1\r\nPOINTERPOP=0\r\n"));
}

TEST(SettingsFile, AnUnwritableFolderIsAFailure) {
    TempDir dir;
    // A folder that does not exist makes both the read, which would create the file, and the write
    // fail.
    EXPECT_FALSE(ReadSettingsFile(dir / "missing" / "Tessel.ini").ok());
    EXPECT_FALSE(WriteSettingsFile(dir / "missing" / "Tessel.ini", {}).ok());
}

// ---- message window ------------------------------------------------------

TEST(MessageGlow, RisesByTwoTurnsAtTheTopAndFallsThroughOddLevels) {
    MessageGlow glow;
    std::vector<int> levels;
    // 260 ticks cover a full rise, a full fall and the start of the next rise.
    for (int k = 0; k < 260; ++k) {
        glow.tick();
        levels.push_back(glow.level());
        ASSERT_GE(glow.level(), 0);
        ASSERT_LE(glow.level(), 255);
    }
    // Levels climb by two per tick from 0, so index 126 is 2·127 = 254. From 255 they fall by two
    // through odd values, so index 254 is 255 - 2·127 = 1.
    EXPECT_EQ(levels[0], 2);
    EXPECT_EQ(levels[126], 254);
    EXPECT_EQ(levels[127], 255);  // 256 is cut to 255
    EXPECT_EQ(levels[128], 253);
    EXPECT_EQ(levels[254], 1);
    EXPECT_EQ(levels[255], 0);  // -1 is cut to 0, and the glow rises again
    EXPECT_EQ(levels[256], 2);
    glow = MessageGlow();
    for (int k = 0; k < 128; ++k) {
        glow.tick();
    }
    // After 128 ticks the level is at its top, 255, and these are the colours expected there.
    EXPECT_EQ(glow.red(), 127);
    EXPECT_EQ(glow.green(), 255);
    EXPECT_EQ(glow.blue(), 127);
}

TEST(ArrangeMessage, TheWindowFollowsItsText) {
    const MessageGeometry small = ArrangeMessage({100, 13});
    // The frame is the text width plus 16, and the client area is the frame plus 16 more.
    EXPECT_EQ(small.frame.width, 116);
    EXPECT_EQ(small.client.width, 132);
    EXPECT_EQ(small.frame.height, 13 + 16 + 25 + 13);
    // The button is centred under the text.
    EXPECT_EQ(small.buttonAt.x, 58 - 48);
    EXPECT_EQ(small.buttonAt.y, small.frame.height - 25 - 7);
    const MessageGeometry tall = ArrangeMessage({100, 26});
    // One more line of text, 13 pixels, adds exactly 13 to the client height.
    EXPECT_EQ(tall.client.height - small.client.height, 13);
}

// ---- layout --------------------------------------------------------------

TEST(MapLayout, BothCellSizes) {
    // The view is 16 cells by 14, and the scroll bars are 17 pixels thick. Cell 223 is the last of
    // 16 columns and 14 rows: 223 = 13·16 + 15 puts it at column 15, row 13.
    const struct {
        int c;
        Rect view, vScroll, hScroll, rightFrame, cell223;
        int specialWidth, patchLeft;
    } cases[] = {
        {16, {0, 0, 256, 224}, {256, 0, 17, 224}, {0, 224, 256, 17}, {273, 0, 128, 240},
         {240, 208, 16, 16}, 77, 96},
        {32, {0, 0, 512, 448}, {512, 0, 17, 448}, {0, 448, 512, 17}, {529, 0, 256, 416},
         {480, 416, 32, 32}, 205, 138},
    };
    for (const auto& c : cases) {
        const MapLayout l = LayOut(c.c);
        EXPECT_EQ(l.view, c.view) << c.c;
        EXPECT_EQ(l.vScroll, c.vScroll) << c.c;
        EXPECT_EQ(l.hScroll, c.hScroll) << c.c;
        EXPECT_EQ(l.rightFrame, c.rightFrame) << c.c;
        EXPECT_EQ(l.cell(223), c.cell223) << c.c;
        // Cell 17 is row 1, column 1.
        EXPECT_EQ(l.cell(17), (Rect{c.c, c.c, c.c, c.c})) << c.c;
        // A picker page is 8 cells wide and 11 high, with the tool frame directly below it.
        EXPECT_EQ(l.pickerPage, (Rect{0, 0, 8 * c.c, 11 * c.c})) << c.c;
        EXPECT_EQ(l.toolFrame.y, 11 * c.c) << c.c;
        EXPECT_EQ(l.specialButton.width, c.specialWidth) << c.c;
        EXPECT_EQ(l.specialButton.right(), l.toolFrame.width) << c.c;
        EXPECT_EQ(l.patchButton.x, c.patchLeft) << c.c;
        EXPECT_EQ(l.patchButton.x, l.openButton.right()) << c.c;
        EXPECT_EQ(l.previewCrop.width, c.c + 2) << c.c;
        // Everything lies inside the client area, nothing of the tool panel cut.
        EXPECT_EQ(l.client.width, l.rightFrame.right()) << c.c;
        EXPECT_EQ(l.client.height, l.hScroll.bottom()) << c.c;
        EXPECT_LE(l.toolFrame.bottom(), l.rightFrame.height) << c.c;
        EXPECT_LE(l.specialButton.bottom(), l.toolFrame.height) << c.c;
    }
}

// ---- picker menus --------------------------------------------------------

TEST(MenuPrefixFilter, ThePrefixLowerCasedOnceAnAreaIsOpen) {
    // With an area open, the filter is the lower-cased prefix. The test expects an upper-case name
    // with that prefix to load and a name with another prefix not to.
    const std::string filter = MenuPrefixFilter("Ranch_", true);
    EXPECT_EQ(filter, "ranch_");
    EXPECT_TRUE(menufile::LoadsMenuFile("RANCH_FIELDS", filter));
    EXPECT_FALSE(menufile::LoadsMenuFile("Town_Fields", filter));
    // No area open yet: nothing is loaded.
    EXPECT_FALSE(menufile::LoadsMenuFile("Nxuxuxlxlx_menu", MenuPrefixFilter("Ranch_", false)));
}

TEST(PickerEntry, PageRowAndColumn) {
    // Entries run 88 to a page (8 columns by 11 rows), row by row. Page 1 at (70, 40) with
    // 32-pixel cells is column 2, row 1, so 88 + 8 + 2 = 98. Page 2 at (16, 16) with 16-pixel
    // cells gives 176 + 9 = 185.
    const struct {
        int page, x, y, c;
        std::size_t entry;
    } cases[] = {
        {1, 70, 40, 32, 98},  {0, 1, 1, 16, 0},    {0, 127, 175, 16, 87},
        {2, 16, 16, 16, 185}, {0, 300, 400, 32, 87},  // a pixel past the page: its last cell
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickerEntry(c.page, c.x, c.y, c.c), c.entry) << c.x << "," << c.y;
    }
}

TEST(SplitCellText, NineNumbersAndZerosForWhatIsMissing) {
    // Three digits per number and nine numbers; missing digits or numbers count as zero, so
    // "00100" reads 001 and then the partial "00" as 0.
    EXPECT_EQ(SplitCellText("001002003004005006007008200"),
              (menufile::CellValues{1, 2, 3, 4, 5, 6, 7, 8, 200}));
    EXPECT_EQ(SplitCellText(""), menufile::CellValues{});
    EXPECT_EQ(SplitCellText("00100"), (menufile::CellValues{1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// ---- caption and custom value ---------------------------------------------

TEST(CellCaption, BytesThenValue) {
    // The eight bytes follow the title, separated by commas, then three spaces and the value in
    // braces.
    EXPECT_EQ(CellCaption({1, 2, 3, 4, 5, 6, 7, 8}, 200), "Tessel - 1, 2, 3, 4, 5, 6, 7, 8   {200}");
    EXPECT_EQ(CellCaption({0, 0, 0, 0, 255, 0, 0, 0}, 0), "Tessel - 0, 0, 0, 0, 255, 0, 0, 0   {0}");
}

TEST(ParseCustomValue, ZeroTo255) {
    // Empty text counts as 0 and leading zeros are allowed. Anything above 255, or anything that
    // is not all digits, gives no value.
    const struct {
        const char* text;
        std::optional<std::uint8_t> value;
    } cases[] = {{"", 0}, {"0", 0}, {"255", 255}, {"256", std::nullopt}, {"999", std::nullopt},
                 {"007", 7}, {"1a", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCustomValue(c.text), c.value) << c.text;
    }
}

}  // namespace
