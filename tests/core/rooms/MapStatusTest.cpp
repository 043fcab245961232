// The map window's status texts and view markers.

#include <gtest/gtest.h>

#include <vector>

#include "core/rooms/AreaCatalogue.h"
#include "core/rooms/ExitPlacement.h"
#include "core/rooms/MapLayout.h"
#include "core/rooms/MapStatus.h"
#include "core/rooms/ViewWindow.h"

namespace {

using namespace mapwindow;
using rooms::ExitRecord;
using rooms::PatchOutcome;
using rooms::ViewBuffers;

// Separator between the parts of a status line: a middle dot with a space on each side.
const std::string kDot = " \u00B7 ";

// A room `screensWide` screens wide seen from `origin`, values from `file`.
ViewBuffers viewOf(const std::vector<std::uint8_t>& file, unsigned screensWide,
                   rooms::WindowOrigin origin = {}) {
    ViewBuffers view;
    rooms::FillView(view, file, screensWide, origin);
    return view;
}

// Builds an 8-byte exit record with a non-zero fourth byte and the position as two little-endian
// 16-bit values. exitAt(600, 200) gives 58 02 C8 00, since x = 0x258 and y = 0xC8.
ExitRecord exitAt(int x, int y) {
    return {0x00,
            0x00,
            0x00,
            0x01,
            static_cast<std::uint8_t>(x & 0xFF),
            static_cast<std::uint8_t>((x >> 8) & 0xFF),
            static_cast<std::uint8_t>(y & 0xFF),
            static_cast<std::uint8_t>((y >> 8) & 0xFF)};
}

// Seasonal areas come in runs of four ordered spring, summer, fall, winter, so the season follows
// area % 4: area 5 gives 1, summer, and area 14 gives 2, fall. Areas such as 8, 11, 20 and 21 have
// no season and no brackets.
TEST(SeasonName, FourRunsOfFourAreasInSeasonOrder) {
    struct Case {
        int area;
        const char* season;
        const char* text;
    } cases[] = {
        {0, "spring", "Area 0: Ranch (spring)"},
        {3, "winter", "Area 3: Ranch (winter)"},
        {5, "summer", "Area 5: Town (summer)"},
        {7, "winter", "Area 7: Town (winter)"},
        {8, "", "Area 8: Flower Festival"},
        {11, "", "Area 11: Egg Festival"},
        {14, "fall", "Area 14: Road (fall)"},
        {16, "spring", "Area 16: Mountain (spring)"},
        {19, "winter", "Area 19: Mountain (winter)"},
        {20, "", "Area 20: Star Night (Spa)"},
        {21, "", "Area 21: Sm. House"},
        {45, "", "Area 45: 2D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeasonName(c.area), c.season) << c.area;
        EXPECT_EQ(AreaStatusText(c.area), c.text) << c.area;
    }
    // Every seasonal area is one of four of the same name.
    for (int area = 0; area < rooms::kAreaCount; ++area) {
        if (!SeasonName(area).empty()) {
            // first is the run's first area; for 19 it is 19 - 3 = 16.
            const int first = area - area % 4;
            EXPECT_EQ(rooms::AreaName(area), rooms::AreaName(first)) << area;
        }
    }
}

// Fields are area, what became of the map, new size, old size and the offset it moved to. A
// rewrite shows new of old size, and a move shows only the offset in hex without a prefix.
TEST(PatchOutcomeText, SaysWhatBecameOfTheMap) {
    using Map = PatchOutcome::Map;
    struct Case {
        PatchOutcome outcome;
        const char* text;
    } cases[] = {
        {{21, Map::Rewritten, 677, 682, 0}, "Patched area 21: 677 of 682 bytes"},
        {{21, Map::Moved, 900, 682, 0x208000}, "Patched area 21: moved to 208000"},
        {{22, Map::Unchanged, 682, 682, 0}, "Patched area 22: map unchanged, 682 bytes"},
        {{0, Map::Plain, 0, 0, 0}, "Patched area 0: map stored uncompressed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PatchOutcomeText(c.outcome), c.text);
    }
}

// Cell numbers start at 1, and each screen is 16 columns wide. Number 17 on one screen is
// zero-based 16, column 0 of row 1. On three screens (48 columns), 614 - 1 = 613 = 12 * 48 + 37. A
// number of 0 or a width of 0 gives no cell.
TEST(AreaCellOf, ColumnsWrapAtTheRoomsWidth) {
    EXPECT_EQ(AreaCellOf(1, 1), (AreaCell{0, 0}));
    EXPECT_EQ(AreaCellOf(17, 1), (AreaCell{0, 1}));
    EXPECT_EQ(AreaCellOf(12 * 48 + 37 + 1, 3), (AreaCell{37, 12}));
    EXPECT_FALSE(AreaCellOf(5, 0));
    EXPECT_FALSE(AreaCellOf(0, 2));
}

TEST(ExitCell, ThePositionsCellOrNothingForAnUnusedSlot) {
    // An exit's pixel position divided by 16 gives its cell: (600, 200) falls on column 37, row
    // 12, and (15, 15) still lies on cell 0,0.
    EXPECT_EQ(ExitCell(exitAt(8, 24)), (AreaCell{0, 1}));
    EXPECT_EQ(ExitCell(exitAt(15, 15)), (AreaCell{0, 0}));
    EXPECT_EQ(ExitCell(exitAt(600, 200)), (AreaCell{37, 12}));
    EXPECT_FALSE(ExitCell(ExitRecord{}));
    EXPECT_FALSE(ExitCell(exitAt(-8, 8)));  // a town door in the top-left corner
    // What placing a door writes lies on the cell below the one placed.
    const auto placed = PlaceExit(rooms::AreaKind::Ranch, 196, 17, 256, ExitRecord{});
    ASSERT_TRUE(placed);
    // The placed ranch door's y is 0x28 = 40, and 40 / 16 = 2.
    EXPECT_EQ(ExitCell(placed->record), (AreaCell{0, 2}));
}

TEST(CellStatusText, PositionScreenValueTilesAndTheExitOnTheCell) {
    // Three screens wide; the view's top-left at column 32, row 10.
    std::vector<std::uint8_t> file(40000, 0);
    const std::uint32_t at = 12 * 48 + 37;  // column 37, row 12
    file[at] = 200;
    // The origin's second value counts bytes of the file: row 10 of a 48-column room starts at
    // byte 480.
    const rooms::WindowOrigin origin{32, 10 * 48};
    ViewBuffers view = viewOf(file, 3, origin);
    // View cell 37 is view row 2, column 5, so room column 32 + 5 = 37 and row 10 + 2 = 12, where
    // at lies; cellNumbers are one-based.
    const int cell = 2 * 16 + 5;
    ASSERT_EQ(view.cellNumbers[cell], at + 1);
    view.setCellBytes(cell, {0x01, 0x02, 0x03, 0xA4, 0x05, 0x06, 0x07, 0xFF});
    const std::vector<ExitRecord> exits = {exitAt(8, 8), ExitRecord{}, exitAt(600, 200)};

    // Exit 2 at (600, 200) lies on this cell, so its slot number and all eight bytes follow the
    // tiles. Columns 32 and 37 both fall in screen 2, as each divided by 16 is 2.
    const CellStatus status = CellStatusText(view, cell, 3, exits);
    EXPECT_EQ(status.position, "Column 37, row 12" + kDot + "screen 2,0" + kDot + "value 200 (C8)");
    EXPECT_EQ(status.contents,
              "Tiles 01 02 03 A4 | 05 06 07 FF" + kDot + "exit 2: 00 00 00 01 58 02 C8 00");
    // A cell without an exit tells only its tiles.
    EXPECT_EQ(CellStatusText(view, 0, 3, exits).contents, "Tiles 00 00 00 00 | 00 00 00 00");
    EXPECT_EQ(CellStatusText(view, 0, 3, exits).position,
              "Column 32, row 10" + kDot + "screen 2,0" + kDot + "value 0 (00)");
}

TEST(ViewMarkers, DoorValuesAndExitsOnTheirCells) {
    // Each value goes to byte value - 190, so 191, 192, 201 and 202 sit at bytes 1, 2, 11 and 12;
    // only 192 and 201 become door markers.
    std::vector<std::uint8_t> file(40000, 0);
    for (const int value : {191, 192, 201, 202}) {
        file[static_cast<std::size_t>(value - 190)] = static_cast<std::uint8_t>(value);
    }
    // Exit 4 at x = 1000 is column 62, outside the 16 columns shown, so it gets no marker; exit 1
    // is unused.
    const std::vector<ExitRecord> exits = {exitAt(40, 40), ExitRecord{}, exitAt(40, 40),
                                           exitAt(24, 8), exitAt(1000, 8)};
    const ViewBuffers view = viewOf(file, 1);
    using Kind = ViewMarker::Kind;
    const std::vector<ViewMarker> expected = {
        {1, Kind::Exit, 3},  // (24, 8) lies on column 1, row 0
        {2, Kind::Door, -1}, {11, Kind::Door, -1},
        {34, Kind::Exit, 0}, {34, Kind::Exit, 2},  // two slots on column 2, row 2
    };
    // Markers come in cell order, and within a cell by slot; doors carry slot -1.
    EXPECT_EQ(ViewMarkers(view, 1, exits), expected);
    // Scrolled one row down, everything moves up a row and out of sight.
    const ViewBuffers lower = viewOf(file, 1, {0, 16});
    EXPECT_EQ(ViewMarkers(lower, 1, exits),
              (std::vector<ViewMarker>{{18, Kind::Exit, 0}, {18, Kind::Exit, 2}}));
}

TEST(MapLayout, TheStatusBarLiesUnderEverythingAndAddsToTheWindowOnly) {
    // The client is 24 cells wide and 14 high, plus 17 pixels for each scroll bar: 24 * 16 + 17 =
    // 401 at c = 16, matching view, bar and right frame.
    for (const int c : {16, 32}) {
        const MapLayout l = LayOut(c);
        EXPECT_EQ(l.client.width, 24 * c + 17) << c;
        EXPECT_EQ(l.client.height, 14 * c + 17) << c;
        EXPECT_EQ(l.statusBar, (Rect{0, l.client.height, l.client.width, kStatusBarHeight})) << c;
        EXPECT_EQ(l.window.width, l.client.width) << c;
        EXPECT_EQ(l.window.height, l.client.height + kStatusBarHeight) << c;
        EXPECT_GE(kStatusBarHeight, kStatusLines * kStatusLineHeight) << c;
    }
}

}  // namespace
