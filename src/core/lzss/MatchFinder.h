#pragma once

// Longest-match search for the encoder. Internal to lzss.

#include <cstdint>
#include <span>
#include <vector>

namespace lzss {

struct Match {
    std::uint16_t length = 0;    // 0 when no earlier position shares two bytes
    std::uint16_t distance = 0;  // 1 to 2048 bytes back
};

// For every position of `data`, the longest match (at most kMaxMatch bytes,
// and never past the end of the data) that starts 1 to 2048 bytes earlier in
// the 2048 zero bytes that precede the data followed by the data itself,
// overlap allowed. Empty for data longer than kMaxDataSize.
//
// Positions are kept in one binary search tree per two-byte prefix, ordered
// by the strings they start, newest at the root: the longest match is the
// predecessor or successor of a new string, so it lies on the path that
// inserts it.
std::vector<Match> FindLongestMatches(std::span<const std::uint8_t> data);

}  // namespace lzss
