/*
 * Checks how the map window's view buffers line up with the area file: how a view cell's eight
 * tile bytes are gathered, and which cell numbers and tile positions FillView computes for a
 * scroll origin. It also checks that AreaCellPlace and ViewCellOf find the same cells the view
 * reads. Further tests cover reads past the file's end, the solidity picture mapping and the
 * parsing of the initial scroll. The last tests cover the text of the null menu and the guard that
 * keeps WriteNullMenu from writing over the image.
 */
#include <gtest/gtest.h>

#include "core/menus/MenuFiles.h"
#include "core/menus/MenuIndex.h"
#include "core/rooms/AreaFields.h"
#include "core/rooms/NullMenu.h"
#include "core/rooms/ViewWindow.h"
#include "support/TempDir.h"

namespace {

using namespace rooms;

TEST(ViewBuffers, CellBytesAreTheUpperThenLowerTiles) {
    ViewBuffers view;
    // Every tile byte equals its own index, so the expected bytes show where they came from:
    // 132..135 are the upper four at the cell's base and 196..199 are the lower four, 64 bytes
    // further on.
    for (int j = 0; j < kViewTileBytes; ++j) {
        view.tileBytes[j] = static_cast<std::uint8_t>(j);
    }
    // Cell 17: row 1, column 1, so b = 128 + 4.
    EXPECT_EQ(view.cellBytes(17), (menufile::CellBytes{132, 133, 134, 135, 196, 197, 198, 199}));
}

TEST(FillView, ScrollingOneCellRightMovesPositionsByOneAndFour) {
    // An all-zero file makes only the computed numbers and positions matter, not the bytes read.
    const std::vector<std::uint8_t> file(40000, 0);
    ViewBuffers left;
    ViewBuffers right;
    FillView(left, file, 2, {0, 0});
    // The two origins differ by one column. Each cell number therefore rises by 1, and each tile
    // position rises by 4, the tile bytes one cell covers in each half.
    FillView(right, file, 2, {1, 0});
    for (int i = 0; i < kViewCells; ++i) {
        EXPECT_EQ(right.cellNumbers[i], left.cellNumbers[i] + 1);
    }
    for (int j = 0; j < kViewTileBytes; ++j) {
        EXPECT_EQ(right.tilePositions[j], left.tilePositions[j] + 4);
    }
}

// A cell written by its area position must land where the view reads it,
// at any origin and room width: undo and paste write cells out of view.
TEST(AreaCellPlace, AgreesWithTheViewForEveryCellAtSeveralOrigins) {
    const std::vector<std::uint8_t> file(40000, 0);
    struct Case {
        unsigned screensWide;
        int column;
        int row;
    };
    // The origin's second field is the row already multiplied by the room's cells per row
    // (screensWide * 16). For example, Case{2, 16, 3} gives {16, 96}.
    for (const Case c : {Case{1, 0, 0}, Case{2, 16, 3}, Case{4, 48, 40}, Case{3, 7, 17}}) {
        ViewBuffers view;
        const WindowOrigin origin{static_cast<std::uint32_t>(c.column),
                                  static_cast<std::uint32_t>(c.row) * c.screensWide * 16};
        FillView(view, file, c.screensWide, origin);
        for (int i = 0; i < kViewCells; ++i) {
            const CellPlace place = AreaCellPlace(view.cellNumbers[i], c.screensWide);
            // AreaCellPlace counts from zero, while the view's cell numbers run one higher.
            EXPECT_EQ(place.value + 1, view.cellNumbers[i]);
            const int b = ViewBuffers::tileBase(i);
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(place.tiles[j], view.tilePositions[b + j]) << c.screensWide << " " << i;
                // The view keeps a cell's lower four tile positions 64 after its upper four, and
                // the area place keeps them as tiles 4..7.
                EXPECT_EQ(place.tiles[j + 4], view.tilePositions[b + j + 64]);
            }
            EXPECT_EQ(ViewCellOf(view.cellNumbers[i], c.screensWide, origin), i);
        }
        // The cells just left of and below the view are not in it.
        if (c.column > 0) {
            // One less than the top-left cell number is the cell just left of the view. It exists
            // only when the origin column is above 0.
            EXPECT_EQ(ViewCellOf(view.cellNumbers[0] - 1, c.screensWide, origin), -1);
        }
        // kViewCells - 16 is the first cell of the view's last row. Adding one area row
        // (screensWide * 16) steps below the view.
        EXPECT_EQ(ViewCellOf(view.cellNumbers[kViewCells - 16] + c.screensWide * 16, c.screensWide,
                             origin),
                  -1);
    }
}

TEST(FillView, BytesPastTheFileReadAsZero) {
    // The file has ten bytes, all 0xAB. Cell value 0 lies inside them, but cell 20 and the first
    // tile byte lie past the end and must come back as zero rather than fail.
    const std::vector<std::uint8_t> file(10, 0xAB);
    ViewBuffers view;
    FillView(view, file, 1, {0, 0});
    EXPECT_EQ(view.cellValues[0], 0xAB);
    EXPECT_EQ(view.cellValues[20], 0);
    EXPECT_EQ(view.tileBytes[0], 0);
}

TEST(SolidityPicture, ThreeColours) {
    // 0xA0 and 0xA8 both map to picture 0 and 0xA1 maps to 1. Both 0x00 and 0xC0 fall to 9.
    EXPECT_EQ(SolidityPicture(0xA0), 0);
    EXPECT_EQ(SolidityPicture(0xA8), 0);
    EXPECT_EQ(SolidityPicture(0xA1), 1);
    EXPECT_EQ(SolidityPicture(0x00), 9);
    EXPECT_EQ(SolidityPicture(0xC0), 9);
}

TEST(InitialScroll, SecondDigitTimesSixteen) {
    const struct {
        const char* field;
        int maximum;
        int position;
    } cases[] = {{"0120", 48, 16}, {"0300", 48, 48},   {"0400", 48, 0}, {"0", 48, 0},
                 {"", 48, 0},      {"0F00", 300, 240}, {"0200", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(InitialScroll(c.field, c.maximum), c.position) << c.field;
    }
}

}  // namespace

namespace {

// Cell (row, column) of the view holds tile bytes row, column, 1..6 and the
// value row * 16 + column, so that every cell of the corner is told apart.
rooms::ViewBuffers numberedView() {
    rooms::ViewBuffers view;
    for (int cell = 0; cell < rooms::kViewCells; ++cell) {
        const int row = cell / rooms::kViewColumns;
        const int column = cell % rooms::kViewColumns;
        menufile::CellBytes bytes{};
        for (std::size_t k = 0; k < bytes.size(); ++k) {
            // Byte 0 holds the row, byte 1 the column, and bytes 2..7 their own index k. This way,
            // the row and column of a cell can be read back from its text.
            bytes[k] = static_cast<std::uint8_t>(k < 2 ? (k == 0 ? row : column) : k);
        }
        view.setCellBytes(cell, bytes);
        // With 16 columns, the value row * 16 + column is simply the cell number.
        view.cellValues[static_cast<std::size_t>(cell)] = static_cast<std::uint8_t>(cell);
    }
    return view;
}

TEST(NullMenu, TheViewsTopLeftCornerRowByRow) {
    const rooms::ViewBuffers view = numberedView();
    const std::string text = mapwindow::NullMenuText(view);
    // Each menu cell is 27 characters: nine three-digit decimals, the eight tile bytes followed by
    // the cell value.
    ASSERT_EQ(text.size(), menufile::kValueTextLength);
    // Menu cell 8 is the view's cell 16: the second row's first.
    EXPECT_EQ(text.substr(0, 27), "000000002003004005006007000");
    // The menu is 8 cells wide. Menu cell m is view cell (m / 8) * 16 + m % 8, so menu cell 8
    // gives view cell 16 with row 1, column 0 and value 16.
    EXPECT_EQ(text.substr(8 * 27, 27), "001000002003004005006007016");
    // Menu cell 87 is row 10, column 7, that is view cell 167. The text shows 010, 007 and the
    // value 167.
    EXPECT_EQ(text.substr(87 * 27, 27), "010007002003004005006007167");
}

TEST(NullMenu, WrittenAnewInAFolderMadeForItButNeverOverTheImage) {
    testsupport::TempDir dir;
    const rooms::ViewBuffers view = numberedView();
    const auto path = dir / "menus" / mapwindow::kNullMenuName;
    // The test never creates the menus folder, so the write has to succeed in a folder that does
    // not yet exist.
    ASSERT_TRUE(mapwindow::WriteNullMenu(path, (dir / "game.smc").string(), view).ok());
    const std::string text = mapwindow::NullMenuText(view);
    EXPECT_EQ(testsupport::ReadBytes(path), testsupport::BytesOf(text));

    const auto image = dir / "game.smc";
    const testsupport::Bytes original(0x8000, 0x5A);
    testsupport::WriteBytes(image, original);
    // The target path is the image path itself. The write is refused with the Refused code, and
    // the image keeps its 0x8000 bytes unchanged.
    const auto refused = mapwindow::WriteNullMenu(image, image.string(), view);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.code(), romimage::ErrorCode::Refused);
    EXPECT_EQ(testsupport::ReadBytes(image), original);
}

}  // namespace
