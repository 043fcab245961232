/*
 * Computes CRC-32 eight bytes at a time with tables built at compile time, and falls back to one
 * byte at a time for the last 0-7 bytes.
 */
#include "core/image/Crc32.h"

#include <array>

namespace romimage {

namespace {

// Eight tables, so that eight bytes are taken per step ("slicing by 8"): a
// 4 MiB image is summed in a few milliseconds.
using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
    Tables tables{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        tables[0][n] = c;
    }
    for (std::uint32_t n = 0; n < 256; ++n) {
        // Table k gives the effect of byte n followed by k zero bytes, so each byte of an 8-byte
        // group is looked up by its distance from the group's end.
        for (std::size_t k = 1; k < 8; ++k) {
            const std::uint32_t previous = tables[k - 1][n];
            tables[k][n] = (previous >> 8) ^ tables[0][previous & 0xFFU];
        }
    }
    return tables;
}

constexpr Tables kTables = MakeTables();

}  // namespace

std::uint32_t Crc32Continue(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    // Inverting on entry undoes the inversion of the previous result, so Crc32Continue(Crc32(a),
    // b) equals the CRC-32 of a then b. A crc of 0 starts from 0xFFFFFFFF.
    std::uint32_t c = ~crc;
    std::size_t at = 0;
    const std::size_t size = bytes.size();
    for (; at + 8 <= size; at += 8) {
        const std::uint32_t low =
            c ^ (std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8 |
                 std::uint32_t{bytes[at + 2]} << 16 | std::uint32_t{bytes[at + 3]} << 24);
        c = kTables[7][low & 0xFFU] ^ kTables[6][(low >> 8) & 0xFFU] ^
            kTables[5][(low >> 16) & 0xFFU] ^ kTables[4][low >> 24] ^ kTables[3][bytes[at + 4]] ^
            kTables[2][bytes[at + 5]] ^ kTables[1][bytes[at + 6]] ^ kTables[0][bytes[at + 7]];
    }
    for (; at < size; ++at) {
        c = (c >> 8) ^ kTables[0][(c ^ bytes[at]) & 0xFFU];
    }
    return ~c;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    return Crc32Continue(0, bytes);
}

}  // namespace romimage
