/*
 * Converts between a tile's four property bytes in a flat block and the hex texts the window
 * edits; entry t occupies bytes 4t to 4t+3, so tile 3 is bytes 12 to 15.
 */
#include "core/areaprops/TileProperties.h"

#include "core/image/HexText.h"

namespace areawindow {

std::array<std::string, kTilePropertyBytes> TilePropertyTexts(std::span<const std::uint8_t> block,
                                                              int tile) {
    std::array<std::string, kTilePropertyBytes> texts;
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        const auto at =
            static_cast<std::size_t>(kTilePropertyBytes) * static_cast<std::size_t>(tile) +
            static_cast<std::size_t>(k);
        // Positions past the block's end show as "00" rather than failing.
        texts[static_cast<std::size_t>(k)] = romimage::PadHex(at < block.size() ? block[at] : 0, 2);
    }
    return texts;
}

romimage::Status RememberTileProperties(std::span<std::uint8_t> block, int tile,
                                        const std::array<std::string, kTilePropertyBytes>& texts) {
    std::array<std::uint8_t, kTilePropertyBytes> bytes{};
    // All four texts are parsed before any byte is stored, so a bad text leaves the block as it
    // was.
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        const auto value =
            romimage::ParseHex(texts[static_cast<std::size_t>(k)], romimage::HexField::Byte);
        if (!value) {
            return romimage::Error{"Byte " + std::to_string(k) + " holds \"" +
                                       texts[static_cast<std::size_t>(k)] +
                                       "\", which is not a hexadecimal number.",
                                   romimage::ErrorCode::InvalidInput};
        }
        bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(*value);
    }
    const auto first =
        static_cast<std::size_t>(kTilePropertyBytes) * static_cast<std::size_t>(tile);
    // The tile < 0 test is needed because a negative tile wraps in the unsigned product: tile -1
    // makes first + 4 wrap to 0, which would pass the size test.
    if (tile < 0 || first + kTilePropertyBytes > block.size()) {
        return romimage::Error{
            "There is no tile " + std::to_string(tile) + " in the property block.",
            romimage::ErrorCode::OutOfRange};
    }
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        block[first + static_cast<std::size_t>(k)] = bytes[static_cast<std::size_t>(k)];
    }
    return {};
}

}  // namespace areawindow
