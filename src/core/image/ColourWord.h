#pragma once

#include <cstdint>

namespace romimage {

// The three 5-bit channels of a 15-bit SNES colour word (0-31 each).
struct Channels {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Channels&, const Channels&) = default;
};

// A display colour, 8 bits a channel.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour word together with the channels it was made from.
struct SnesColour {
    std::uint16_t word = 0;
    Channels channels;
};

// Red in bits 0-4, green 5-9, blue 10-14; bit 15 is ignored.
Channels SnesToChannels(std::uint16_t word);

// Each channel times 8 (channels are taken modulo 32).
Rgb ChannelsToRgb(Channels channels);

// Each display channel divided by 8, remainder dropped; bit 15 is always 0.
SnesColour RgbToSnes(Rgb colour);

}  // namespace romimage
