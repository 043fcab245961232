/*
 * Checks the map window's arithmetic and small file helpers without opening a window. It covers
 * the settings file read in 14-byte records, the glowing message window and its geometry, the
 * pixel layout for 16- and 32-pixel cells, picker menus and cell texts, exit templates and the
 * pointer pop-up, and numbering of capture files. File tests work in a TempDir and compare the
 * bytes left on disk, so what is written, and what stays untouched, is part of each check.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/image/Addressing.h"
#include "core/menus/MenuFiles.h"
#include "core/rooms/Captures.h"
#include "core/rooms/CellCaption.h"
#include "core/rooms/ExitPlacement.h"
#include "core/rooms/MapLayout.h"
#include "core/rooms/MessageGlow.h"
#include "core/rooms/PickerMenus.h"
#include "core/rooms/SettingsFile.h"
#include "support/TempDir.h"

namespace {

using namespace mapwindow;
using namespace testsupport;

// Three 14-byte records, each a ten-letter key, '=', one digit and CR LF: 42 bytes, all settings
// off and cell size 16.
const std::string kDefaults = "SPRITESIZE=0\r\nPAINTBRUSH=0\r\nPOINTERPOP=0\r\n";

// ---- settings file -------------------------------------------------------

TEST(SettingsFile, RecordsAreReadAtFourteenByteSteps) {
    // Only a record starting at a multiple of 14 is read, and only its key and digit; a later
    // record for a key replaces an earlier one.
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
    // A leading 'X' moves every record one byte off the steps, so all values stay default.
    // SPRITESIZE=2 gives 16, as only the digit 1 selects 32, while PAINTBRUSH=7 turns the brush
    // on.
    for (const auto& c : cases) {
        const Settings s = SettingsFromDigits(ParseSettingsRecords(testsupport::BytesOf(c.file)));
        EXPECT_EQ(s.cellSize, c.cellSize) << c.what;
        EXPECT_EQ(s.paintbrushOn, c.paintbrush) << c.what;
        EXPECT_EQ(s.pointerPopUpOn, c.pointerPop) << c.what;
    }
}

TEST(SettingsFile, AMissingFileIsCreatedWithTheDefaults) {
    // Reading creates a missing file holding the defaults and reports their digits.
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    const auto digits = ReadSettingsFile(path);
    ASSERT_TRUE(digits.ok());
    EXPECT_EQ(ReadBytes(path), testsupport::BytesOf(kDefaults));
    EXPECT_EQ(SettingsFromDigits(digits.value()).cellSize, 16);
}

TEST(SettingsFile, AShortFileGetsTheDefaultsAppendedAndTheyDoNotLineUp) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    WriteBytes(path, testsupport::BytesOf("SPRITESIZE=1\r"));  // 13 bytes: one short of a record
    const auto digits = ReadSettingsFile(path);
    ASSERT_TRUE(digits.ok());
    // The defaults are appended after byte 13, so they start at bytes 13, 27 and 41 and miss the
    // 14-byte steps.
    EXPECT_EQ(ReadBytes(path), testsupport::BytesOf("SPRITESIZE=1\r" + kDefaults));
    // The first record is recognised; the appended ones start at byte 13.
    EXPECT_EQ(SettingsFromDigits(digits.value()).cellSize, 32);
}

TEST(SettingsFile, ALongFileIsReadWithoutChange) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    // 70 bytes with a junk record; this file is neither padded nor trimmed, and its PAINTBRUSH
    // records at bytes 0 and 56 both turn the brush on.
    const std::string content = "PAINTBRUSH=1\r\nJUNKJUNKJUN=5\r\n" + kDefaults.substr(0, 14) +
                                kDefaults.substr(28) + "PAINTBRUSH=1\r\n";
    WriteBytes(path, testsupport::BytesOf(content));
    const auto digits = ReadSettingsFile(path);
    ASSERT_TRUE(digits.ok());
    EXPECT_EQ(ReadBytes(path), testsupport::BytesOf(content));
    EXPECT_TRUE(SettingsFromDigits(digits.value()).paintbrushOn);
}

TEST(SettingsFile, WritingLeavesTheCanonicalFortyTwoBytes) {
    TempDir dir;
    const auto path = dir / "Tessel.ini";
    // Writing replaces the whole file, so the two trailing records are dropped and cell size 32
    // becomes SPRITESIZE=1.
    WriteBytes(path, testsupport::BytesOf(kDefaults + "PAINTBRUSH=1\r\nJUNKJUNKJUN=5\r\n"));
    ASSERT_TRUE(WriteSettingsFile(path, {32, true, false}).ok());
    EXPECT_EQ(ReadBytes(path),
              testsupport::BytesOf("SPRITESIZE=1\r\nPAINTBRUSH=1\r\nPOINTERPOP=0\r\n"));
}

TEST(SettingsFile, TheOpenImageIsNeverWrittenOver) {
    TempDir dir;
    const auto image = dir / "game.smc";
    const Bytes imageBytes(0x8000 + 512, 0x5A);
    WriteBytes(image, imageBytes);
    // Both the image's own path and a link to it must be refused, and the image's bytes must stay
    // as written.
    std::filesystem::create_symlink(image, dir / "Tessel.ini");
    for (const auto& path : {image, dir / "Tessel.ini"}) {
        const auto status = WriteSettingsFile(path, {32, true, true}, image);
        ASSERT_FALSE(status.ok()) << path;
        EXPECT_NE(status.error().find("is the image itself"), std::string::npos) << status.error();
        EXPECT_EQ(ReadBytes(image), imageBytes) << path;
    }
    // Another file is written as ever.
    ASSERT_TRUE(WriteSettingsFile(dir / "other.ini", {}, image).ok());
    EXPECT_EQ(ReadBytes(dir / "other.ini"), testsupport::BytesOf(kDefaults));
}

TEST(SettingsFile, AnUnwritableFolderIsAFailure) {
    TempDir dir;
    // Reading fails too, as the defaults cannot be created there.
    EXPECT_FALSE(ReadSettingsFile(dir / "missing" / "Tessel.ini").ok());
    EXPECT_FALSE(WriteSettingsFile(dir / "missing" / "Tessel.ini", {}).ok());
}

// ---- message window ------------------------------------------------------

TEST(MessageGlow, RisesByTwoTurnsAtTheTopAndFallsThroughOddLevels) {
    // Each tick moves the level by 2, clamped to 0 and 255. After clamping at 255 it falls through
    // odd values, and after clamping at 0 it rises through even ones again.
    MessageGlow glow;
    std::vector<int> levels;
    for (int k = 0; k < 260; ++k) {
        glow.tick();
        levels.push_back(glow.level());
        ASSERT_GE(glow.level(), 0);
        ASSERT_LE(glow.level(), 255);
    }
    EXPECT_EQ(levels[0], 2);
    // Index 126 is the 127th tick: 127 * 2 = 254.
    EXPECT_EQ(levels[126], 254);
    EXPECT_EQ(levels[127], 255);  // 256 is cut to 255
    EXPECT_EQ(levels[128], 253);
    // Index 254 is 127 ticks after the 255 at index 127: 255 - 2 * 127 = 1.
    EXPECT_EQ(levels[254], 1);
    EXPECT_EQ(levels[255], 0);  // -1 is cut to 0, and the glow rises again
    EXPECT_EQ(levels[256], 2);
    glow = MessageGlow();
    for (int k = 0; k < 128; ++k) {
        glow.tick();
    }
    // After 128 ticks the level is 255: green follows it, and red and blue are 127.
    EXPECT_EQ(glow.red(), 127);
    EXPECT_EQ(glow.green(), 255);
    EXPECT_EQ(glow.blue(), 127);
}

TEST(ArrangeMessage, TheWindowFollowsItsText) {
    // For text 100 by 13 pixels, the frame height is the text's 13 + 16 + a 25-pixel button + 13 =
    // 67.
    const MessageGeometry small = ArrangeMessage({100, 13});
    EXPECT_EQ(small.frame.width, 116);
    EXPECT_EQ(small.client.width, 132);
    EXPECT_EQ(small.frame.height, 13 + 16 + 25 + 13);
    // The button is centred under the text.
    EXPECT_EQ(small.buttonAt.x, 58 - 48);
    EXPECT_EQ(small.buttonAt.y, small.frame.height - 25 - 7);
    const MessageGeometry tall = ArrangeMessage({100, 26});
    EXPECT_EQ(tall.client.height - small.client.height, 13);
}

// ---- layout --------------------------------------------------------------

TEST(MapLayout, BothCellSizes) {
    // With cell size c, the view is 16 by 14 cells, with 17-pixel scroll bars to its right and
    // below. The right frame starts after the vertical bar: 256 + 17 = 273 at c = 16.
    const struct {
        int c;
        Rect view, vScroll, hScroll, rightFrame, cell223;
        int specialWidth, patchLeft;
    } cases[] = {
        // clang-format off
        {16, {0, 0, 256, 224}, {256, 0, 17, 224}, {0, 224, 256, 17}, {273, 0, 128, 240}, {240, 208, 16, 16}, 77, 96},
        {32, {0, 0, 512, 448}, {512, 0, 17, 448}, {0, 448, 512, 17}, {529, 0, 256, 416}, {480, 416, 32, 32}, 205, 138},
        // clang-format on
    };
    for (const auto& c : cases) {
        const MapLayout l = LayOut(c.c);
        EXPECT_EQ(l.view, c.view) << c.c;
        EXPECT_EQ(l.vScroll, c.vScroll) << c.c;
        EXPECT_EQ(l.hScroll, c.hScroll) << c.c;
        EXPECT_EQ(l.rightFrame, c.rightFrame) << c.c;
        // cell(n) counts from 0 in rows of 16: 223 = 13 * 16 + 15 is the last view cell at (15c,
        // 13c), and 17 is row 1, column 1.
        EXPECT_EQ(l.cell(223), c.cell223) << c.c;
        EXPECT_EQ(l.cell(17), (Rect{c.c, c.c, c.c, c.c})) << c.c;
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
    // With an area open the prefix is lower-cased once, and LoadsMenuFile matches names to it
    // without regard to their case.
    const std::string filter = MenuPrefixFilter("Ranch_", true);
    EXPECT_EQ(filter, "ranch_");
    EXPECT_TRUE(menufile::LoadsMenuFile("RANCH_FIELDS", filter));
    EXPECT_FALSE(menufile::LoadsMenuFile("Town_Fields", filter));
    // No area open yet: nothing is loaded.
    EXPECT_FALSE(menufile::LoadsMenuFile("Nxuxuxlxlx_menu", MenuPrefixFilter("Ranch_", false)));
}

// A page holds 8 columns by 11 rows, 88 entries. Page 1 at (70, 40) with c = 32 is column 2, row
// 1, so 88 + 8 + 2 = 98. A point past the page is held to the last column and row, entry 87.
TEST(PickerEntry, PageRowAndColumn) {
    const struct {
        int page, x, y, c;
        std::size_t entry;
    } cases[] = {
        {1, 70, 40, 32, 98},  {0, 1, 1, 16, 0},      {0, 127, 175, 16, 87},
        {2, 16, 16, 16, 185}, {0, 300, 400, 32, 87},  // a pixel past the page: its last cell
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PickerEntry(c.page, c.x, c.y, c.c), c.entry) << c.x << "," << c.y;
    }
}

TEST(SplitCellText, NineNumbersAndZerosForWhatIsMissing) {
    // Three digits per number, nine numbers. A short text leaves the rest zero, and the incomplete
    // group "00" reads as 0 too.
    EXPECT_EQ(SplitCellText("001002003004005006007008200"),
              (menufile::CellValues{1, 2, 3, 4, 5, 6, 7, 8, 200}));
    EXPECT_EQ(SplitCellText(""), menufile::CellValues{});
    EXPECT_EQ(SplitCellText("00100"), (menufile::CellValues{1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// ---- caption and custom value ---------------------------------------------

TEST(CellCaption, BytesThenValue) {
    EXPECT_EQ(CellCaption({1, 2, 3, 4, 5, 6, 7, 8}, 200),
              "Tessel - 1, 2, 3, 4, 5, 6, 7, 8   {200}");
    EXPECT_EQ(CellCaption({0, 0, 0, 0, 255, 0, 0, 0}, 0),
              "Tessel - 0, 0, 0, 0, 255, 0, 0, 0   {0}");
}

// Empty text counts as 0, and leading zeros are allowed; over 255 or a non-digit is refused.
TEST(ParseCustomValue, ZeroTo255) {
    const struct {
        const char* text;
        std::optional<std::uint8_t> value;
    } cases[] = {{"", 0},
                 {"0", 0},
                 {"255", 255},
                 {"256", std::nullopt},
                 {"999", std::nullopt},
                 {"007", 7},
                 {"1a", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCustomValue(c.text), c.value) << c.text;
    }
}

// ---- exits and the pointer pop-up ----------------------------------------

using rooms::AreaKind;
using enum rooms::AreaKind;
using R = rooms::ExitRecord;

// Width is in pixels, 256 per screen of 16 columns. The position is the cell's centre one row
// lower, (8, 24) for cell 1, with further shifts for some values. Town 192 lies one cell left at x
// = 0xFFF8 = -8, and ranch 200 two cells higher.
TEST(PlaceExit, TemplatesByKindAndValue) {
    const struct {
        const char* what;
        AreaKind kind;
        int value;
        std::uint32_t cell;
        int width;
        std::optional<int> slot;
        R record;
    } cases[] = {
        // One screen wide: cell 17 is the first of the second row.
        {"ranch door", Ranch, 196, 17, 256, 2, {0, 0, 0, 1, 0x08, 0, 0x28, 0}},
        {"town entrance top-left", Town, 192, 1, 256, 0, {4, 0, 0, 1, 0xF8, 0xFF, 0x08, 0}},
        {"ranch entrance", Ranch, 192, 1, 256, 0, {0, 2, 0, 1, 0x18, 0, 0x08, 0}},
        {"ranch 193-195 share slot 1", Ranch, 195, 2, 256, 1, {0, 0, 0, 0x81, 0x18, 0, 0x18, 0}},
        {"ranch 200 is raised", Ranch, 200, 33, 256, 5, {0, 0, 0, 1, 0x08, 0, 0x18, 0}},
        {"mountain 192", Mountain, 192, 1, 1024, 0, {0x10, 1, 0, 1, 0x08, 0, 0xF8, 0xFF}},
        {"mountain 196 to slot 3", Mountain, 196, 1, 1024, 3, {0x10, 0, 0, 1, 8, 0, 24, 0}},
        {"town 197 to slot 5", Town, 197, 1, 1024, 5, {4, 0, 0, 1, 8, 0, 24, 0}},
        {"town 200", Town, 200, 1, 1024, 8, {4, 1, 0x1F, 1, 8, 0, 0xF8, 0xFF}},
        {"town 201", Town, 201, 1, 1024, 9, {4, 0, 0, 1, 8, 0, 24, 0}},
        {"other 192 is not moved", Other, 192, 1, 256, 0, {0, 2, 0, 1, 8, 0, 24, 0}},
        {"other 200", Other, 200, 1, 256, 0, {0, 0, 0, 1, 8, 0, 24, 0}},
        // Four screens wide: cell 1025 starts the 17th row.
        {"wide room", Ranch, 197, 1025, 1024, 3, {0, 0, 0, 1, 8, 0, 0x18, 1}},
        {"ranch 199", Ranch, 199, 1, 256, std::nullopt, {}},
        {"ranch 201", Ranch, 201, 1, 256, std::nullopt, {}},
        {"mountain 195", Mountain, 195, 1, 256, std::nullopt, {}},
        {"mountain 197", Mountain, 197, 1, 256, std::nullopt, {}},
        {"other 199", Other, 199, 1, 256, std::nullopt, {}},
        {"other 201", Other, 201, 1, 256, std::nullopt, {}},
        {"below 192", Town, 191, 1, 256, std::nullopt, {}},
        {"above 201", Town, 202, 1, 256, std::nullopt, {}},
        {"a room without width", Town, 193, 1, 0, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // In the wide room, cell 1025 is row 16, column 0 of 64, so y = 16 * 16 + 8 + 16 = 280 =
        // 0x118, stored as 18 01.
        const auto placed = PlaceExit(c.kind, static_cast<std::uint8_t>(c.value), c.cell, c.width,
                                      rooms::ExitRecord{});
        // Values without a template for their kind, 191, 202 and a zero-width room yield no
        // placement.
        ASSERT_EQ(placed.has_value(), c.slot.has_value()) << c.what;
        if (placed) {
            EXPECT_EQ(placed->slot, *c.slot) << c.what;
            EXPECT_EQ(placed->record, c.record) << c.what;
        }
    }
}

// A record the image holds keeps its first four bytes, and only the position is replaced. If those
// four bytes are all zero the slot counts as unused and takes the whole template. Kind Other
// always takes the template.
TEST(PlaceExit, OnlyThePositionChangesInARecordTheImageHolds) {
    const struct {
        const char* what;
        AreaKind kind;
        int value;
        R current;
        R placed;
    } cases[] = {
        // clang-format off
        // Cell 1 of a room one screen wide: (8, 24) before the shifts.
        {"a real town door", Town, 193, {4, 3, 0, 1, 0x50, 0, 0x60, 0}, {4, 3, 0, 1, 8, 0, 24, 0}},
        {"town 200 keeps its own head", Town, 200, {4, 9, 0x20, 2, 1, 2, 3, 4}, {4, 9, 0x20, 2, 8, 0, 0xF8, 0xFF}},
        {"a ranch entrance", Ranch, 192, {0, 0x12, 0, 1, 0, 0, 0, 0}, {0, 0x12, 0, 1, 0x18, 0, 8, 0}},
        {"one non-zero byte is enough", Mountain, 194, {0, 0, 0, 7, 0, 0, 0, 0}, {0, 0, 0, 7, 8, 0, 24, 0}},
        {"an unused slot takes the template", Town, 193, {0, 0, 0, 0, 9, 9, 9, 9}, {4, 0, 0, 1, 8, 0, 24, 0}},
        // The other areas' one slot lies in no image: what the editor put
        // there before does not stay.
        {"other areas: always the template", Other, 196, {0, 2, 0, 1, 8, 0, 24, 0}, {0, 0, 0, 1, 8, 0, 24, 0}},
        // clang-format on
    };
    for (const auto& c : cases) {
        const auto placed =
            PlaceExit(c.kind, static_cast<std::uint8_t>(c.value), 1, 256, c.current);
        ASSERT_TRUE(placed.has_value()) << c.what;
        EXPECT_EQ(placed->record, c.placed) << c.what;
    }
}

TEST(PointerPopUpText, CentreOfTheCellLowByteFirst) {
    // Cell 1's centre is (8, 8), without the row shift a placed door gets; 0x0008 is written low
    // byte first as 0800.
    EXPECT_EQ(PointerPopUpText(1, 256), "HOR = 0800\r\nVER = 0800");
    // Four screens wide, row 18, column 17: (17 * 16 + 8, 18 * 16 + 8) = (0x118, 0x128).
    EXPECT_EQ(PointerPopUpText(18 * 64 + 17 + 1, 1024), "HOR = 1801\r\nVER = 2801");
}

// ---- captures ---------------------------------------------------------------

TEST(NextCaptureNumber, LowestFreeNumberAndEmptyFilesCountAsFree) {
    // Numbers run from 1 to 255, and the lowest free one is returned. A zero-length file counts as
    // free and is removed when found.
    TempDir dir;
    EXPECT_EQ(NextCaptureNumber(dir.path()), 1);
    for (int n : {1, 2, 3}) {
        WriteBytes(CapturePath(dir.path(), n), testsupport::BytesOf("BM"));
    }
    std::filesystem::remove(CapturePath(dir.path(), 2));
    EXPECT_EQ(NextCaptureNumber(dir.path()), 2);
    WriteBytes(CapturePath(dir.path(), 2), testsupport::BytesOf("BM"));
    WriteBytes(CapturePath(dir.path(), 4), {});
    EXPECT_EQ(NextCaptureNumber(dir.path()), 4);
    EXPECT_FALSE(std::filesystem::exists(CapturePath(dir.path(), 4)));
    for (int n = 1; n <= 255; ++n) {
        WriteBytes(CapturePath(dir.path(), n), testsupport::BytesOf("BM"));
    }
    // With all 255 names holding data, no number is left.
    EXPECT_EQ(NextCaptureNumber(dir.path()), std::nullopt);
    EXPECT_EQ(CapturePath(dir.path(), 17).filename(), "Image17.bmp");
}

TEST(MapshotWalk, BandsFourteenRowsApartEndingAtTheMaximum) {
    using W = std::vector<ViewPosition>;
    // Positions step 16 columns across and 14 rows down, band by band, adding a last step to the
    // maximum when steps miss it: y runs 0, 14, 16.
    EXPECT_EQ(MapshotWalk(16, 16), (W{{0, 0}, {16, 0}, {0, 14}, {16, 14}, {0, 16}, {16, 16}}));
    EXPECT_EQ(MapshotWalk(0, 0), (W{{0, 0}}));
    EXPECT_EQ(MapshotWalk(16, 0), (W{{0, 0}, {16, 0}}));
    EXPECT_EQ(MapshotWalk(0, 16), (W{{0, 0}, {0, 14}, {0, 16}}));
    const W big = MapshotWalk(48, 48);
    EXPECT_EQ(big.size(), 4u * 5u);  // rows 0, 14, 28, 42, 48
    EXPECT_EQ(big.back(), (ViewPosition{48, 48}));
    // Index 4 starts the second band, after x positions 0, 16, 32 and 48.
    EXPECT_EQ(big[4], (ViewPosition{0, 14}));
}

}  // namespace
