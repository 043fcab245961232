/*
 * Converts between 15-bit SNES colour words, their 5-bit channels and 8-bit display colours; the
 * two directions are not exact inverses.
 */
#include "core/image/ColourWord.h"

namespace romimage {

namespace {
constexpr unsigned kChannelMask = 0x1F;
constexpr unsigned kGreenShift = 5;
constexpr unsigned kBlueShift = 10;
constexpr unsigned kDisplayScale = 8;

std::uint8_t channel(unsigned value) {
    return static_cast<std::uint8_t>(value & kChannelMask);
}
}  // namespace

Channels SnesToChannels(std::uint16_t word) {
    return {channel(word), channel(word >> kGreenShift), channel(word >> kBlueShift)};
}

Rgb ChannelsToRgb(Channels channels) {
    auto scale = [](std::uint8_t c) {
        // A channel of 31 shows as 248, so the brightest display value is 248, not 255.
        return static_cast<std::uint8_t>((c & kChannelMask) * kDisplayScale);
    };
    return {scale(channels.red), scale(channels.green), scale(channels.blue)};
}

SnesColour RgbToSnes(Rgb colour) {
    // Dropping the remainder turns 255 into 31 and 0-7 into 0. A display colour survives the round
    // trip only when each channel is a multiple of 8.
    const Channels channels{static_cast<std::uint8_t>(colour.red / kDisplayScale),
                            static_cast<std::uint8_t>(colour.green / kDisplayScale),
                            static_cast<std::uint8_t>(colour.blue / kDisplayScale)};
    const auto word = static_cast<std::uint16_t>(channels.blue << kBlueShift |
                                                 channels.green << kGreenShift | channels.red);
    return {word, channels};
}

}  // namespace romimage
