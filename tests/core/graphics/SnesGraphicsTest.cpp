#include <gtest/gtest.h>

#include "core/graphics/RoomRenderer.h"
#include "core/graphics/SnesGraphics.h"
#include "core/lzss/Lzss.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace snesgfx;
using testsupport::TestRom;

// Tile 1: pixel (x, y) has colour value x + 8 * (y % 2): rows alternate
// between values 0-7 and 8-15, so that every flip shows.
Bytes handMadeTile() {
    Bytes tile(32, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const unsigned value = static_cast<unsigned>(x + 8 * (y % 2));
            for (unsigned plane = 0; plane < 4; ++plane) {
                if (value >> plane & 1u) {
                    const std::size_t at = (plane < 2 ? 0 : 16) + 2 * y + plane % 2;
                    tile[at] = static_cast<std::uint8_t>(tile[at] | 0x80 >> x);
                }
            }
        }
    }
    return tile;
}

// Palette with colour i = (i, 0, 0) in 5-bit red for the first 32.
Palette rampPalette() {
    Bytes words;
    for (unsigned i = 0; i < kPaletteColours; ++i) {
        const unsigned word = i < 32 ? i : i << 5 & 0x7FFF;
        words.push_back(static_cast<std::uint8_t>(word & 0xFF));
        words.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return PaletteFromWords(words);
}

TEST(TileEntry, Fields) {
    const TileEntry entry = DecodeTileEntry(0xE7FF);
    EXPECT_EQ(entry.tile, 0x3FFu);
    EXPECT_EQ(entry.palette, 1u);
    EXPECT_TRUE(entry.priority);
    EXPECT_TRUE(entry.flipX);
    EXPECT_TRUE(entry.flipY);
    const TileEntry plain = DecodeTileEntry(0x1C05);
    EXPECT_EQ(plain.tile, 5u);
    EXPECT_EQ(plain.palette, 7u);
    EXPECT_FALSE(plain.priority || plain.flipX || plain.flipY);
}

TEST(DrawTile, PlanarPixelsWithBothFlips) {
    VideoMemory vram;
    ASSERT_TRUE(vram.load(kTileBase + 32, handMadeTile()));
    const Palette palette = rampPalette();
    const struct {
        std::uint16_t entry;
        int x, y;        // a pixel of the drawn tile
        unsigned value;  // the colour value it must show
    } cases[] = {
        {0x0001, 3, 0, 3}, {0x0001, 3, 1, 11},
        {0x4001, 0, 0, 7}, {0x4001, 7, 1, 8},   // flipped left to right
        {0x8001, 2, 7, 2}, {0x8001, 2, 6, 10},  // flipped top to bottom
        {0xC001, 0, 7, 7}, {0xC001, 7, 0, 8},   // both
    };
    for (const auto& c : cases) {
        std::vector<Pixel> image(64, 0);
        DrawTile(vram, palette, c.entry, image, 8, 0, 0);
        EXPECT_EQ(image[static_cast<std::size_t>(8 * c.y + c.x)], palette.colours[c.value])
            << std::hex << c.entry << " at " << c.x << "," << c.y;
    }
    // Palette bits choose the sub-palette: value 3 of palette 1 is colour 19.
    std::vector<Pixel> image(64, 0);
    DrawTile(vram, palette, 0x0401, image, 8, 0, 0);
    EXPECT_EQ(image[3], palette.colours[19]);
}

TEST(VideoMemory, LoadsOnlyWhatFits) {
    VideoMemory vram;
    EXPECT_FALSE(vram.load(0xFFF0, Bytes(32, 0xFF)));
    EXPECT_FALSE(vram.load(0x10000, Bytes(1, 0)));
    // What fits was loaded: the last tile's planes 2 and 3 start at 0xFFF0.
    EXPECT_EQ(vram.pixel(0x5FF, 0, 0), 12u);
    EXPECT_EQ(vram.pixel(0x600, 0, 0), 0u);  // past video memory
}

TEST(PaletteFromWords, ColourWordsAsDisplayColours) {
    const Palette palette = PaletteFromWords(Bytes{0xFF, 0xFF, 0x1F, 0x00, 0xE0, 0x03});
    EXPECT_EQ(palette.colours[0], 0xFFF8F8F8u);  // bit 15 ignored
    EXPECT_EQ(palette.colours[1], 0xFFF80000u);
    EXPECT_EQ(palette.colours[2], 0xFF00F800u);
    EXPECT_EQ(palette.colours[3], 0xFF000000u);  // missing words are black
}

TEST(DefaultPalette, PerArea) {
    EXPECT_EQ(DefaultPalette(0), 1);
    EXPECT_EQ(DefaultPalette(11), 18);
    EXPECT_EQ(DefaultPalette(20), 94);
    EXPECT_EQ(DefaultPalette(45), 18);
    EXPECT_EQ(DefaultPalette(46), 0);
}

class RoomRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::AreaLayout house{0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1};
        house.linksBefore = {0x2000};  // one graphics block, unpacked to byte 0x4000
        rom_.setArea(21, house);
        // Graphics link target (the layout points every graphics link at 0x090000).
        Bytes tiles(64, 0);
        const Bytes tile = handMadeTile();
        std::copy(tile.begin(), tile.end(), tiles.begin() + 32);
        rom_.put(0x090000, lzss::encode(tiles));
        // Tile table: every cell uses tile 1 in its four quarters, the
        // upper-right quarter flipped left to right.
        Bytes table;
        for (int row = 0; row < 32; ++row) {
            for (int entry = 0; entry < 32; ++entry) {
                const std::uint16_t value = entry % 2 ? 0x4001 : 0x0001;
                table.push_back(static_cast<std::uint8_t>(value & 0xFF));
                table.push_back(static_cast<std::uint8_t>(value >> 8));
            }
        }
        rom_.put(0x12145C, lzss::encode(table));
        // Palette 75 at 0x0A8000.
        rom_.putLongPointer(kPaletteTable + 3 * 75, 0x0A8000);
        Bytes words;
        for (unsigned i = 0; i < 128; ++i) {
            words.push_back(static_cast<std::uint8_t>(i));
            words.push_back(0);
        }
        rom_.put(0x0A8000, words);
        rom_.putLongPointer(kPaletteTable + 3 * 76, 0x3FFF80);  // past the end
        rom_.write(image_);
    }

    testsupport::TempDir dir_;
    TestRom rom_;
    std::filesystem::path image_ = dir_ / "game.smc";
};

TEST_F(RoomRendererTest, DrawsTheRoomFromItsOwnGraphics) {
    const auto graphics = LoadRoomGraphics(image_.string(), 21, 75);
    ASSERT_TRUE(graphics.ok()) << graphics.error();
    EXPECT_TRUE(graphics->problems.empty());
    const RenderedRoom room = RenderRoom(graphics.value());
    ASSERT_EQ(room.width, 256);
    ASSERT_EQ(room.height, 256);
    const Palette& palette = graphics->palette;
    auto at = [&](int x, int y) { return room.pixels[static_cast<std::size_t>(y * 256 + x)]; };
    EXPECT_EQ(at(3, 0), palette.colours[3]);
    EXPECT_EQ(at(8 + 0, 0), palette.colours[7]);     // the flipped quarter
    EXPECT_EQ(at(96 + 3, 17), palette.colours[11]);  // tile column 12, row 2
}

TEST_F(RoomRendererTest, WhatLiesOutsideTheImageIsReportedAndDrawnBlack) {
    const auto graphics = LoadRoomGraphics(image_.string(), 21, 76);
    ASSERT_TRUE(graphics.ok());
    ASSERT_EQ(graphics->problems.size(), 1u);
    EXPECT_EQ(graphics->problems[0], "palette 76 at 3FFF80 lies past the end of the image.");
    const RenderedRoom room = RenderRoom(graphics.value());
    EXPECT_TRUE(std::all_of(room.pixels.begin(), room.pixels.end(),
                            [](Pixel p) { return p == 0xFF000000u; }));

    testsupport::AreaLayout far{0x13B000, 0x130400, 0x12145C, 0xA300, 1, 1};
    rom_.setArea(21, far);
    rom_.putLongPointer(0xA300 - 0x8000 + 15 + 2, 0x3FFFF0);  // first graphics link
    rom_.write(image_);
    const auto linked = LoadRoomGraphics(image_.string(), 21, 75);
    ASSERT_TRUE(linked.ok());
    ASSERT_FALSE(linked->problems.empty());
    EXPECT_EQ(linked->problems[0], "graphics block 3FFFF0 (tag 2000) cannot be decompressed.");
}

TEST_F(RoomRendererTest, RefusesWhatCannotBeDrawn) {
    EXPECT_FALSE(LoadRoomGraphics(image_.string(), 0, 75).ok());    // faulty room
    EXPECT_FALSE(LoadRoomGraphics(image_.string(), 21, 117).ok());  // no such palette
    EXPECT_FALSE(LoadRoomGraphics((dir_ / "none.smc").string(), 21, 75).ok());
}

TEST_F(RoomRendererTest, AHeaderClaimingTooManyScreensIsRefused) {
    Bytes image = testsupport::ReadBytes(image_);
    const std::uint32_t header = 0xA300 - 0x8000;  // area 21's header
    image[512 + header + 3] = 0xFF;
    image[512 + header + 4] = 0xFF;
    testsupport::WriteBytes(image_, image);
    // The compressed map's size word now disagrees with the header.
    auto loaded = LoadRoomGraphics(image_.string(), 21, 75);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(),
              "Faulty room data. The compressed map at 12145C holds 2048 bytes, but 255 x 255 "
              "screens need 133171200.");
    // A plain map has no size word to disagree.
    image[512 + 0x12145C + 2] = 0x01;
    testsupport::WriteBytes(image_, image);
    loaded = LoadRoomGraphics(image_.string(), 21, 75);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error(), "Room too large to draw: 255 x 255 screens, at most 64.");
}

TEST_F(RoomRendererTest, AnImageWithoutAHeaderIsDrawnTheSame) {
    const auto withHeader = LoadRoomGraphics(image_.string(), 21, 75);
    const auto headerless = rom_.write(dir_ / "game.sfc", testsupport::CopierHeader::Without);
    const auto without = LoadRoomGraphics(headerless.string(), 21, 75);
    ASSERT_TRUE(withHeader.ok() && without.ok());
    EXPECT_TRUE(without->problems.empty());
    EXPECT_EQ(without->tileTable, withHeader->tileTable);
    const RenderedRoom a = RenderRoom(withHeader.value());
    const RenderedRoom b = RenderRoom(without.value());
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_EQ(b.pixels[3], without->palette.colours[3]);
}

}  // namespace
