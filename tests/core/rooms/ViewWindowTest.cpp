#include <gtest/gtest.h>

#include "core/menus/MenuIndex.h"
#include "core/rooms/AreaFields.h"
#include "core/rooms/ViewWindow.h"

namespace {

using namespace rooms;

TEST(ViewBuffers, CellBytesAreTheUpperThenLowerTiles) {
    ViewBuffers view;
    for (int j = 0; j < kViewTileBytes; ++j) {
        view.tileBytes[j] = static_cast<std::uint8_t>(j);
    }
    // Cell 17: row 1, column 1, so b = 128 + 4.
    EXPECT_EQ(view.cellBytes(17), (menufile::CellBytes{132, 133, 134, 135, 196, 197, 198, 199}));
}

TEST(FillView, ScrollingOneCellRightMovesPositionsByOneAndFour) {
    const std::vector<std::uint8_t> file(40000, 0);
    ViewBuffers left;
    ViewBuffers right;
    FillView(left, file, 2, {0, 0});
    FillView(right, file, 2, {1, 0});
    for (int i = 0; i < kViewCells; ++i) {
        EXPECT_EQ(right.cellNumbers[i], left.cellNumbers[i] + 1);
    }
    for (int j = 0; j < kViewTileBytes; ++j) {
        EXPECT_EQ(right.tilePositions[j], left.tilePositions[j] + 4);
    }
}

TEST(FillView, BytesPastTheFileReadAsZero) {
    const std::vector<std::uint8_t> file(10, 0xAB);
    ViewBuffers view;
    FillView(view, file, 1, {0, 0});
    EXPECT_EQ(view.cellValues[0], 0xAB);
    EXPECT_EQ(view.cellValues[20], 0);
    EXPECT_EQ(view.tileBytes[0], 0);
}

TEST(SolidityPicture, ThreeColours) {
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
