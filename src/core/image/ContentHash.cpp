/*
 * Hashes a byte block in 32-byte rounds over four lanes, then folds the lanes together with the
 * block's length. It mixes in the remaining 0-31 bytes eight at a time and ends with a
 * bit-spreading mix.
 */
#include "core/image/ContentHash.h"

namespace romimage {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ULL;
constexpr std::uint64_t kSecondMultiplier = 0xC2B2AE3D27D4EB4FULL;

std::uint64_t rotate(std::uint64_t value, int bits) {
    // bits is 27 or 31 here, never 0, so neither shift reaches 64.
    return value << bits | value >> (64 - bits);
}

// The final mix spreads every input bit over the whole result.
std::uint64_t finish(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBULL;
    return h ^ h >> 31;
}

// Reads `count` bytes as a little-endian number; the missing high bytes are zero.
std::uint64_t word(const std::uint8_t* at, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value |= static_cast<std::uint64_t>(at[i]) << (8 * i);
    }
    return value;
}

}  // namespace

std::uint64_t ContentHash(std::span<const std::uint8_t> bytes) {
    // Four lanes, so that the multiplications of one step do not wait on
    // each other.
    std::uint64_t lanes[4] = {kMultiplier, kSecondMultiplier, ~kMultiplier, ~kSecondMultiplier};
    const std::uint8_t* at = bytes.data();
    std::size_t left = bytes.size();
    while (left >= 32) {
        for (auto& lane : lanes) {
            lane = rotate(lane ^ word(at, 8) * kSecondMultiplier, 31) * kMultiplier;
            at += 8;
        }
        left -= 32;
    }
    // Starting from the length keeps apart blocks that differ only by trailing zero bytes, which
    // read the same through word.
    std::uint64_t h = bytes.size() * kMultiplier;
    for (const std::uint64_t lane : lanes) {
        h = rotate(h ^ finish(lane), 27) * kMultiplier + kSecondMultiplier;
    }
    while (left > 0) {
        const std::size_t count = left < 8 ? left : 8;
        h = rotate(h ^ word(at, count) * kSecondMultiplier, 31) * kMultiplier;
        at += count;
        left -= count;
    }
    return finish(h);
}

}  // namespace romimage
