#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Uniformly random bytes.
std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed);

// Random bytes drawn from the first `alphabet` values: small alphabets make
// many short matches, the hard case for choosing a parse.
std::vector<std::uint8_t> RandomAlphabet(std::size_t size, unsigned alphabet, std::uint32_t seed);

// Little-endian 16-bit tile entries as a room's tile table holds them: runs of
// a few common tiles, patterned areas and rarer single tiles.
std::vector<std::uint8_t> TileTableLike(std::size_t size, std::uint32_t seed);

// 4-bit planar tiles (32 bytes each) with shapes, stripes and empty tiles, as
// a compressed graphics block holds them.
std::vector<std::uint8_t> GraphicsLike(std::size_t size, std::uint32_t seed);

// A Windows bitmap file (BMP, 24 bits a pixel, rows bottom-up) of random
// pixels, as a menu picture file holds one.
std::vector<std::uint8_t> BitmapBytes(int width, int height, std::uint32_t seed);

}  // namespace testsupport
