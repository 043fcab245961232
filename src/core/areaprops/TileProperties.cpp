#include "core/areaprops/TileProperties.h"

#include "core/image/HexText.h"

namespace areawindow {

std::array<std::string, kTilePropertyBytes> TilePropertyTexts(std::span<const std::uint8_t> block,
                                                              int tile) {
    std::array<std::string, kTilePropertyBytes> texts;
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        const auto at = static_cast<std::size_t>(kTilePropertyBytes * tile + k);
        texts[static_cast<std::size_t>(k)] = romimage::PadHex(at < block.size() ? block[at] : 0, 2);
    }
    return texts;
}

bool RememberTileProperties(std::span<std::uint8_t> block, int tile,
                            const std::array<std::string, kTilePropertyBytes>& texts) {
    std::array<std::uint8_t, kTilePropertyBytes> bytes{};
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        const auto value =
            romimage::ParseHex(texts[static_cast<std::size_t>(k)], romimage::HexField::Byte);
        if (!value) {
            return false;
        }
        bytes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(*value);
    }
    const auto first = static_cast<std::size_t>(kTilePropertyBytes * tile);
    if (tile < 0 || first + kTilePropertyBytes > block.size()) {
        return false;
    }
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        block[first + static_cast<std::size_t>(k)] = bytes[static_cast<std::size_t>(k)];
    }
    return true;
}

}  // namespace areawindow
