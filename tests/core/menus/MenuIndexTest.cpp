/*
 * Tests CellKey, which writes eight values as three digits each, and MenuIndex. MenuIndex returns
 * the first entry whose leading 24 characters equal a key, and counts every entry, even "short".
 */
#include <gtest/gtest.h>

#include "core/menus/MenuIndex.h"

namespace {

TEST(CellKey, ThreeDigitsAByte) {
    EXPECT_EQ(menufile::CellKey({0, 5, 12, 200, 0, 0, 255, 1}), "000005012200000000255001");
}

TEST(MenuIndex, TheFirstEntryWithAKeyWins) {
    const std::string key = menufile::CellKey({1, 2, 3, 4, 5, 6, 7, 8});
    const std::vector<std::string> entries = {
        "999000000000000000000000000",  // not a key any cell has
        key + "017", menufile::CellKey({0, 0, 0, 0, 0, 0, 0, 0}) + "000", key + "018", "short"};
    const menufile::MenuIndex index(entries);
    // Entry 3 repeats entry 1's key and is never returned.
    EXPECT_EQ(index.find({1, 2, 3, 4, 5, 6, 7, 8}), 1u);
    EXPECT_EQ(index.find({0, 0, 0, 0, 0, 0, 0, 0}), 2u);
    EXPECT_EQ(index.find({9, 9, 9, 9, 9, 9, 9, 9}), std::nullopt);
    EXPECT_EQ(index.entryCount(), 5u);
}

}  // namespace
