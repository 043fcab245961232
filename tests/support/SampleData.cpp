/*
 * Deterministic test inputs. Each generator seeds its own std::mt19937 with `seed`, so the same
 * seed gives the same bytes on a given standard library. The tile and table generators build whole
 * units and then cut the result to exactly `size` bytes.
 */
#include "support/SampleData.h"

#include <random>

namespace testsupport {

std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed) {
    return RandomAlphabet(size, 256, seed);
}

std::vector<std::uint8_t> RandomAlphabet(std::size_t size, unsigned alphabet, std::uint32_t seed) {
    std::mt19937 random(seed);
    // Values run from 0 to alphabet - 1; RandomBytes passes 256 for the full byte range.
    std::uniform_int_distribution<unsigned> value(0, alphabet - 1);
    std::vector<std::uint8_t> data(size);
    for (auto& byte : data) {
        byte = static_cast<std::uint8_t>(value(random));
    }
    return data;
}

std::vector<std::uint8_t> TileTableLike(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::uint16_t common[] = {0x0810, 0x0811, 0x0812, 0x0813, 0x0440, 0x1060};
    std::vector<std::uint8_t> data;
    // The extra room covers the last run's overshoot: at most 24 entries of two bytes each.
    data.reserve(size + 64);
    while (data.size() < size) {
        // Kinds 0 to 5 (six in ten) repeat one common tile, kinds 6 to 8 cycle through the first
        // four common tiles, and kind 9 gives random tiles below 0x2000.
        const unsigned kind = random() % 10;
        const unsigned run = 1 + random() % 24;
        for (unsigned k = 0; k < run; ++k) {
            std::uint16_t tile;
            if (kind < 6) {
                tile = common[kind];
            } else if (kind < 9) {
                // For example, kind 7 gives 0x0813, 0x0810, 0x0811, 0x0812 and then repeats.
                tile = common[(k + kind) % 4];  // a patterned area
            } else {
                tile = static_cast<std::uint16_t>(random() & 0x1FFF);
            }
            // Low byte first, as the table stores its entries.
            data.push_back(static_cast<std::uint8_t>(tile & 0xFF));
            data.push_back(static_cast<std::uint8_t>(tile >> 8));
        }
    }
    // When size is odd, cutting may leave half of the last entry.
    data.resize(size);
    return data;
}

std::vector<std::uint8_t> GraphicsLike(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> data;
    data.reserve(size + 32);
    while (data.size() < size) {
        // Kind 0 leaves the tile all zeros, an empty tile.
        const unsigned kind = random() % 4;
        std::uint8_t tile[32] = {};
        for (int row = 0; row < 8; ++row) {
            std::uint8_t plane0 = 0;
            std::uint8_t plane1 = 0;
            std::uint8_t plane2 = 0;
            if (kind == 1) {  // stripes
                plane0 = row % 2 ? 0xFF : 0x00;
                plane1 = 0xAA;
            } else if (kind == 2) {  // a round shape
                const int half = row < 4 ? row : 7 - row;
                // Rows widen toward the middle: row 0 gives 0x18, row 1 gives 0x3C, row 2 gives
                // 0x7E, and rows 3 and 4 give 0xFF.
                plane0 = static_cast<std::uint8_t>((0xFF >> (3 - half)) & (0xFF << (3 - half)));
                plane2 = static_cast<std::uint8_t>(plane0 & 0x3C);
            } else if (kind == 3) {  // speckled ground
                plane0 = static_cast<std::uint8_t>(random());
                plane1 = static_cast<std::uint8_t>(plane0 & random());
            }
            // Planes 0 and 1 alternate in the first 16 bytes, one pair per row. Plane 2 takes the
            // even bytes of the second half, and the odd bytes there stay zero.
            tile[2 * row] = plane0;
            tile[2 * row + 1] = plane1;
            tile[16 + 2 * row] = plane2;
        }
        data.insert(data.end(), tile, tile + 32);
    }
    data.resize(size);
    return data;
}

std::vector<std::uint8_t> BitmapBytes(int width, int height, std::uint32_t seed) {
    // Each row is padded to a multiple of four bytes: width 5 gives 15 bytes, rounded up to 16.
    const auto rowBytes = static_cast<std::uint32_t>((width * 3 + 3) / 4 * 4);
    const std::uint32_t pixelBytes = rowBytes * static_cast<std::uint32_t>(height);
    // A 14-byte file header and a 40-byte info header, so the pixels start at byte 54.
    const std::uint32_t headers = 14 + 40;
    std::vector<std::uint8_t> bmp(headers, 0);
    // Writes `value` little-endian over `bytes` bytes starting at `at`.
    const auto put = [&bmp](std::size_t at, std::uint32_t value, int bytes) {
        for (int k = 0; k < bytes; ++k) {
            bmp[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
        }
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, headers + pixelBytes, 4);
    put(10, headers, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // A positive height, which BMP readers take to mean rows stored bottom-up. The compression
    // field at byte 30 stays zero, meaning uncompressed.
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, pixelBytes, 4);
    // The row padding bytes are random too, not zero.
    const std::vector<std::uint8_t> pixels = RandomBytes(pixelBytes, seed);
    bmp.insert(bmp.end(), pixels.begin(), pixels.end());
    return bmp;
}

}  // namespace testsupport
