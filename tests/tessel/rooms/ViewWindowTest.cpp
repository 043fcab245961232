/*
 * GoogleTest checks of the rooms view helpers. It covers cell keys written as three decimal digits
 * per byte and the menu index that finds the first entry starting with a cell's key. It also
 * covers how ViewBuffers lays out a cell's bytes, how FillView shifts its numbers when scrolled
 * and reads zero past the file's end, the solidity picture codes, and the first scroll position
 * read from a text field.
 */
#include <gtest/gtest.h>

#include "menufile/MenuIndex.h"
#include "tessel/rooms/AreaFields.h"
#include "tessel/rooms/ViewWindow.h"

namespace {

using namespace rooms;

TEST(CellKey, ThreeDigitsAByte) {
    // Eight bytes give 24 digits; each is zero-padded, so 5 becomes "005" and 255 stays "255".
    EXPECT_EQ(menufile::CellKey({0, 5, 12, 200, 0, 0, 255, 1}), "000005012200000000255001");
}

TEST(MenuIndex, TheFirstEntryWithAKeyWins) {
    const std::string key = menufile::CellKey({1, 2, 3, 4, 5, 6, 7, 8});
    // Entry 3 repeats the key of entry 1, yet find returns 1. "short" is too short to hold a key
    // but still counts toward the five entries.
    const std::vector<std::string> entries = {
        "999000000000000000000000000",  // not a key any cell has
        key + "017", menufile::CellKey({0, 0, 0, 0, 0, 0, 0, 0}) + "000", key + "018", "short"};
    const menufile::MenuIndex index(entries);
    EXPECT_EQ(index.find({1, 2, 3, 4, 5, 6, 7, 8}), 1u);
    EXPECT_EQ(index.find({0, 0, 0, 0, 0, 0, 0, 0}), 2u);
    EXPECT_EQ(index.find({9, 9, 9, 9, 9, 9, 9, 9}), std::nullopt);
    EXPECT_EQ(index.entryCount(), 5u);
}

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
    // One cell to the right adds 1 to every cell number and 4 to every tile position.
    FillView(right, file, 2, {1, 0});
    for (int i = 0; i < kViewCells; ++i) {
        EXPECT_EQ(right.cellNumbers[i], left.cellNumbers[i] + 1);
    }
    for (int j = 0; j < kViewTileBytes; ++j) {
        EXPECT_EQ(right.tilePositions[j], left.tilePositions[j] + 4);
    }
}

TEST(FillView, BytesPastTheFileReadAsZero) {
    // Ten bytes cover cell value 0; cell value 20 and tile byte 0 fall past the end and read 0.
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
    // "0120" has 1 as its second digit, giving 16. "0300" gives 48, equal to the maximum. "0400"
    // would be 64, above 48, and gives 0. "0F00" gives 15 × 16 = 240. A short field, an empty
    // field or a maximum of 0 gives 0.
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
