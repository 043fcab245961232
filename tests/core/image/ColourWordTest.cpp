/*
 * Tests the conversion between 8-bit display colours and 15-bit colour words. Red lies in bits
 * 0–4, green in 5–9 and blue in 10–14, and each channel is the display value divided by eight.
 */
#include <gtest/gtest.h>

#include "core/image/ColourWord.h"

namespace {

using romimage::Channels;
using romimage::Rgb;

// The division truncates: {7, 8, 9} becomes channels {0, 1, 1}, which is the word 0x20 + 0x400 =
// 0x0420.
TEST(ColourWord, DisplayColourToWord) {
    const struct {
        Rgb rgb;
        std::uint16_t word;
        Channels channels;
    } cases[] = {
        {{255, 255, 255}, 0x7FFF, {31, 31, 31}}, {{7, 8, 9}, 0x0420, {0, 1, 1}},
        {{0, 0, 0}, 0x0000, {0, 0, 0}},          {{248, 0, 0}, 0x001F, {31, 0, 0}},
        {{0, 248, 0}, 0x03E0, {0, 31, 0}},       {{0, 0, 248}, 0x7C00, {0, 0, 31}},
    };
    for (const auto& c : cases) {
        const auto colour = romimage::RgbToSnes(c.rgb);
        EXPECT_EQ(colour.word, c.word);
        EXPECT_EQ(colour.channels, c.channels);
    }
}

// Bit 15 is dropped on reading, so 0xFFFF and 0x7FFF give the same channels.
TEST(ColourWord, TheUnusedBitIsIgnoredAndWrittenAsZero) {
    const Channels channels = romimage::SnesToChannels(0xFFFF);
    EXPECT_EQ(channels, (Channels{31, 31, 31}));
    EXPECT_EQ(romimage::RgbToSnes(romimage::ChannelsToRgb(channels)).word, 0x7FFF);
}

TEST(ColourWord, EveryWordSurvivesTheDisplayColour) {
    // ASSERT stops at the first word that fails, instead of reporting up to 32,768 failures.
    for (unsigned word = 0; word < 0x8000; ++word) {
        const auto rgb = romimage::ChannelsToRgb(romimage::SnesToChannels(word));
        ASSERT_EQ(romimage::RgbToSnes(rgb).word, word);
    }
}

TEST(ColourWord, ChannelsScaleByEight) {
    EXPECT_EQ(romimage::ChannelsToRgb({31, 16, 1}), (Rgb{248, 128, 8}));
    EXPECT_EQ(romimage::SnesToChannels(0x0420), (Channels{0, 1, 1}));
}

}  // namespace
