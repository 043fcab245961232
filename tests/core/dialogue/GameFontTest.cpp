// The game's dialogue font read from an image: its place, its glyphs' left
// halves and their 2-bit tiles, on the sample image with and without a
// copier header, and images whose font pointers are damaged.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/GameFont.h"
#include "core/sample/SampleFont.h"
#include "core/sample/SampleImage.h"
#include "support/TempDir.h"

namespace {

using dialogue::FontPlace;
using dialogue::GlyphPixels;

constexpr std::uint32_t kHeader = 512;

class GameFontTest : public ::testing::Test {
  protected:
    void SetUp() override { image_ = cli::BuildSampleImage(); }
    std::vector<std::uint8_t> image_;
};

TEST_F(GameFontTest, EveryGlyphReadsAsTheSampleDrewIt) {
    const std::vector<std::uint8_t> headerless(image_.begin() + kHeader, image_.end());
    using Form = std::pair<const std::vector<std::uint8_t>*, std::uint32_t>;
    for (const auto& [file, header] : {Form{&image_, kHeader}, Form{&headerless, 0}}) {
        const auto place = dialogue::ReadFontPlace(*file, header);
        ASSERT_TRUE(place.ok()) << place.error();
        EXPECT_EQ(place.value().groups, sample::kFontGroupsAt);
        for (int code = 0; code < dialogue::kFontCodes; ++code) {
            ASSERT_EQ(dialogue::ReadGlyph(*file, header, place.value(), code),
                      sample::SampleGlyph(code))
                << "code " << code;
        }
    }
}

TEST_F(GameFontTest, ACodesCellLiesWhereTheGameLooksForIt) {
    const FontPlace place{sample::kFontGroupsAt};
    struct Case {
        int code;
        std::uint32_t top;
    };
    for (const Case& c : {Case{0x000, 0x0A1843}, Case{0x001, 0x0A1863}, Case{0x008, 0x0A1A43},
                          Case{0x021, 0x0A2063}, Case{0x03F, 0x0A2723}, Case{0x040, 0x0A2843},
                          Case{0x17F, 0x0A7723}, Case{0x180, 0x0A8000}, Case{0x27F, 0x0ABEE0}}) {
        EXPECT_EQ(dialogue::GlyphTop(place, c.code), c.top) << c.code;
    }
    // The space is the checker alone: plane 0 alternates 0xAA and 0x55 by
    // row, plane 1 is empty.
    const auto tiles = dialogue::EncodeGlyph(sample::SampleGlyph(dialogue::kSpaceCode));
    for (std::size_t row = 0; row < 16; ++row) {
        const std::size_t at = (row / 8) * dialogue::kTileBytes + 2 * (row % 8);
        EXPECT_EQ(tiles[at], row % 2 == 0 ? 0xAA : 0x55) << row;
        EXPECT_EQ(tiles[at + 1], 0x00) << row;
    }
    // "H" (code 0x21) has ink where the space has none.
    const GlyphPixels h = sample::SampleGlyph(0x21);
    EXPECT_NE(std::count(h.begin(), h.end(), 3), 0);
}

TEST(GameFontTiles, EncodingAndDecodingAreInverse) {
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        GlyphPixels pixels{};
        for (auto& pixel : pixels) {
            pixel = static_cast<std::uint8_t>(random() % 4);
        }
        const auto tiles = dialogue::EncodeGlyph(pixels);
        EXPECT_EQ(dialogue::DecodeGlyph(tiles), pixels);
    }
}

TEST_F(GameFontTest, APointerOutsideTheImageIsRefusedNamingIt) {
    struct Case {
        const char* what;
        std::size_t group;
        std::array<std::uint8_t, 3> pointer;
        const char* told;
    };
    const Case cases[] = {
        {"a bank past the image", 0, {0x00, 0x80, 0xFF}, "group 0 (codes 000 on)"},
        {"a group that runs past the end", 9, {0xF0, 0xFF, 0xBF}, "group 9 (codes 240 on)"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = image_;
        const std::size_t at = kHeader + dialogue::kFontTableAt + 3 * c.group;
        std::copy(c.pointer.begin(), c.pointer.end(),
                  file.begin() + static_cast<std::ptrdiff_t>(at));
        const auto place = dialogue::ReadFontPlace(file, kHeader);
        ASSERT_FALSE(place.ok()) << c.what;
        EXPECT_NE(place.error().find(c.told), std::string::npos) << place.error();
        EXPECT_NE(place.error().find("outside the image"), std::string::npos) << place.error();
    }
    // An image too short to hold the table at all.
    const std::vector<std::uint8_t> shortFile(image_.begin(), image_.begin() + 0x10000);
    EXPECT_FALSE(dialogue::ReadFontPlace(shortFile, kHeader).ok());
}

}  // namespace

namespace {

// A font table that points inside the image but not at a font: the store
// says so rather than giving glyphs that draw nothing.
TEST(GameFontStore, ATableThatPointsAtNoFontIsRefused) {
    testsupport::TempDir dir;
    const auto path = dir.path() / "game.smc";
    std::vector<std::uint8_t> image = cli::BuildSampleImage();
    testsupport::WriteBytes(path, image);
    {
        dialogue::DialogueStore store;
        ASSERT_TRUE(store.OpenImage(path.string()).ok());
        ASSERT_TRUE(store.ReadFont().ok());
    }
    std::fill_n(image.begin() + 512 + dialogue::kFontTableAt, 3 * dialogue::kFontGroups, 0);
    testsupport::WriteBytes(path, image);
    dialogue::DialogueStore store;
    ASSERT_TRUE(store.OpenImage(path.string()).ok());
    const auto font = store.ReadFont();
    ASSERT_FALSE(font.ok());
    EXPECT_NE(font.error().find("does not point at the game's font"), std::string::npos)
        << font.error();
}

}  // namespace
