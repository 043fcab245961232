/*
 * Builds a test ROM image with two areas whose cell grids share one cell, then checks that
 * automatic menu building collects each distinct cell once, in first-seen order, and tags it with
 * its most frequent object value. It also checks that each cell is drawn with the palette. SetUp
 * writes compressed tiles, a 128-colour palette reached through a pointer table, each area's
 * compressed tile table and its per-cell object bytes, then saves the image. The first test
 * inspects the menu set directly; the second runs the menus command twice and compares the written
 * files.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <sstream>

#include "apps/tessel-cli/AutoMenus.h"
#include "apps/tessel-cli/CliApp.h"
#include "core/lzss/Lzss.h"
#include "core/menus/MenuFiles.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace testsupport;

constexpr int kDistinct = 100;  // cells 0-99 of area 21 differ; the rest are blank

// Cell idx of area 21 uses tile idx + 1 in all four quarters (blank: entry 0).
menufile::CellBytes cellOf(int idx) {
    // Tile numbers are shifted by one so that tile 0 stays the blank entry: idx 99 gives tile 100,
    // and idx 100 or more gives 0.
    const int tile = idx < kDistinct ? idx + 1 : 0;
    // Each 16-bit entry is stored low byte first, and the same entry fills all four quarters of
    // the cell.
    const auto lo = static_cast<std::uint8_t>(tile & 0xFF);
    const auto hi = static_cast<std::uint8_t>(tile >> 8);
    return {lo, hi, lo, hi, lo, hi, lo, hi};
}

// A 1 x 1-screen tile table whose cell i shows cellOf(pick(i)).
template <class Pick>
Bytes tileTable(Pick pick) {
    // The table holds 32 x 32 two-byte entries, 64 bytes per tile row, laid out as 16 x 16 cells
    // of 2 x 2 tiles.
    Bytes table(2048, 0);
    for (int idx = 0; idx < 256; ++idx) {
        const menufile::CellBytes bytes = cellOf(pick(idx));
        // Cell idx sits at cell row idx / 16 and column idx % 16; a cell row spans two tile rows
        // (128 bytes) and a cell spans two entries (4 bytes). For idx 17, top is 128 + 4 = 132 and
        // the lower half starts at 196.
        const std::size_t top =
            2 * static_cast<std::size_t>(idx / 16) * 64 + 4 * static_cast<std::size_t>(idx % 16);
        // The first two entries form the upper tile row of the cell, and the last two form the row
        // 64 bytes below.
        std::copy(bytes.begin(), bytes.begin() + 4,
                  table.begin() + static_cast<std::ptrdiff_t>(top));
        std::copy(bytes.begin() + 4, bytes.end(),
                  table.begin() + static_cast<std::ptrdiff_t>(top + 64));
    }
    return table;
}

class AutoMenusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The first and third addresses are where SetUp later puts each area's object bytes and
        // its compressed tile table.
        AreaLayout first{0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1};
        first.linksBefore = {0x2000};
        AreaLayout second{0x13B100, 0x130400, 0x121745, 0xA400, 1, 1};
        second.linksBefore = {0x2000};
        rom_.setArea(21, first);
        rom_.setArea(22, second);
        // Tiles 0-101, tile t solid in colour value t % 15 + 1 (tile 0 empty).
        Bytes tiles(32 * 102, 0);
        // Tiles use the SNES 4bpp layout, with planes 0 and 1 interleaved per row in bytes 0-15
        // and planes 2 and 3 in bytes 16-31. Tile 2 has value 3, so bytes 0-15 are all 0xFF and
        // bytes 16-31 stay 0.
        for (unsigned t = 1; t < 102; ++t) {
            const unsigned value = t % 15 + 1;
            for (unsigned plane = 0; plane < 4; ++plane) {
                if (value >> plane & 1u) {
                    for (unsigned row = 0; row < 8; ++row) {
                        tiles[32 * t + (plane < 2 ? 0 : 16) + 2 * row + plane % 2] = 0xFF;
                    }
                }
            }
        }
        rom_.put(0x090000, lzss::encode(tiles));
        // Entry 75 of a table of 3-byte pointers at 0x39FD leads to the palette. Colour i is the
        // word i * 33 + 1, which stays distinct for all 128 entries.
        rom_.putLongPointer(0x39FD + 3 * 75, 0x0A8000);
        for (std::uint32_t i = 0; i < 128; ++i) {
            rom_.putWord(0x0A8000 + 2 * i, static_cast<std::uint16_t>(i * 33 + 1));
        }
        // Area 21 shows every cell idx, so cells 0-99 differ and cells 100-255 are blank; area 22
        // repeats cell 0 in all 256 places.
        rom_.put(0x12145C, lzss::encode(tileTable([](int idx) { return idx; })));
        rom_.put(0x121745, lzss::encode(tileTable([](int) { return 0; })));
        // Object values: area 21 cell idx holds idx % 7 (cell 0: 5), blank cells 9;
        // area 22 (all cell 0) holds 3 and 2, 128 times each.
        Bytes first_objects(256, 9);
        for (int idx = 0; idx < kDistinct; ++idx) {
            first_objects[idx] = static_cast<std::uint8_t>(idx == 0 ? 5 : idx % 7);
        }
        rom_.put(0x13B000, first_objects);
        Bytes second_objects(256, 3);
        // The first 128 objects become 2 and the other 128 stay 3, which gives the tie checked on
        // cell 0.
        std::fill(second_objects.begin(), second_objects.begin() + 128, 2);
        rom_.put(0x13B100, second_objects);
        rom_.write(image_);
    }

    TempDir dir_;
    TestRom rom_;
    std::filesystem::path image_ = dir_ / "game.smc";
};

TEST_F(AutoMenusTest, DistinctCellsInOrderWithTheirCommonestValue) {
    const cli::AutoMenuSet set = cli::BuildAutoMenus(image_.string(), std::nullopt);
    // The two areas yield 101 distinct cells: cells 0-99 plus the blank, because area 22's only
    // cell equals cell 0. These split into menus of 88 and 13 cells.
    ASSERT_EQ(set.menus.size(), 2u);
    EXPECT_EQ(set.menus[0].name, "House_Auto 01");
    EXPECT_EQ(set.menus[1].name, "House_Auto 02");
    // 44 faulty areas are reported and left out.
    EXPECT_EQ(set.problems.size(), 44u);

    // Builds the expected text for a cell from its eight tile-table bytes, followed by the object
    // value in slot 8.
    auto text = [](int idx, std::uint8_t value) {
        const menufile::CellBytes bytes = cellOf(idx);
        menufile::CellValues values{};
        std::copy(bytes.begin(), bytes.end(), values.begin());
        values[8] = value;
        return menufile::CellText(values);
    };
    const auto& first = set.menus[0].values.cells;
    EXPECT_EQ(first[0], text(0, 2));  // 2 and 3 tie at 128: the smaller wins
    EXPECT_EQ(first[5], text(5, 5));
    EXPECT_EQ(first[87], text(87, 87 % 7));
    const auto& second = set.menus[1].values.cells;
    EXPECT_EQ(second[11], text(99, 99 % 7));
    EXPECT_EQ(second[12], text(kDistinct, 9));  // the blank cell, first seen at cell 100
    EXPECT_TRUE(second[13].empty());

    // Cell 1 of the first menu shows tile 2, solid in colour value 3.
    const auto& picture = set.menus[0].picture;
    // Palette word 100 has red bits 4, green 3 and blue 0; scaled by 8 and packed as 0xFFRRGGBB,
    // this gives 0xFF201800.
    const std::uint16_t word = 3 * 33 + 1;
    const snesgfx::Pixel expected = 0xFF000000u |
                                    static_cast<snesgfx::Pixel>((word & 31) * 8) << 16 |
                                    static_cast<snesgfx::Pixel>((word >> 5 & 31) * 8) << 8 |
                                    static_cast<snesgfx::Pixel>((word >> 10 & 31) * 8);
    // Cells are 16 pixels wide, eight to a 128-pixel row, so cell 1 starts at x 16, and row 5,
    // column 21 lies inside it.
    EXPECT_EQ(picture[5 * 128 + 16 + 5], expected);
    // The second menu's 13 cells fill less than two rows, so its bottom-right pixel stays opaque
    // black.
    EXPECT_EQ(set.menus[1].picture[175 * 128 + 127], 0xFF000000u);  // past the last cell
}

TEST_F(AutoMenusTest, TheCommandWritesCompiledMenusAndTheirWorkingFiles) {
    const auto menus = dir_ / "menus";
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> args = {"menus", image_.string(), menus.string()};
    ASSERT_EQ(cli::RunCli(args, out, err, dir_.path()), cli::kExitOk) << err.str();
    // The second menu holds cells 88-100 of the 101 found.
    EXPECT_NE(out.str().find("Wrote menu House_Auto 02: 13 cells."), std::string::npos)
        << out.str();
    const menufile::MenuFolder folder(menus);
    const auto compiled = folder.readCompiled("House_Auto 01");
    ASSERT_TRUE(compiled.ok()) << compiled.error();
    EXPECT_EQ(compiled->valueText.size(), 2376u);
    const QImage picture = QImage::fromData(compiled->picture.data(),
                                            static_cast<int>(compiled->picture.size()), "BMP");
    // 128 x 176 pixels is 8 x 11 cells of 16 pixels, one for each cell of the 88-cell menu.
    EXPECT_EQ(picture.width(), 128);
    EXPECT_EQ(picture.height(), 176);
    EXPECT_TRUE(std::filesystem::exists(menus / "House_Auto 01.zkm"));
    EXPECT_TRUE(std::filesystem::exists(menus / "House_Auto 01.bmp"));

    // The same image gives the same menus.
    const auto before = ReadBytes(menus / "House_Auto 01");
    // A second run into the same folder must reproduce the compiled file byte for byte, so the
    // result depends only on the image.
    ASSERT_EQ(cli::RunCli(args, out, err, dir_.path()), cli::kExitOk);
    EXPECT_EQ(ReadBytes(menus / "House_Auto 01"), before);
}

}  // namespace
