#pragma once

// The token sequence both encoders choose, and its writing as a stream.
// Internal to lzss.

#include <cstdint>
#include <span>
#include <vector>

#include "core/lzss/MatchFinder.h"

namespace lzss {

// A token's cost in bits: its bytes plus its bit in a flag byte. A stream is
// 4 + ceil(bits / 8) bytes long, so the bits of its tokens fix its length.
inline constexpr std::uint32_t kLiteralBits = 9;
inline constexpr std::uint32_t kReferenceBits = 17;

// One token: a literal (distance 0, length 1) or a reference copying
// `length` bytes from `distance` bytes back. A reference at the very end may
// cover fewer than three bytes: decoding stops at n.
struct Token {
    std::uint16_t length = 1;
    std::uint16_t distance = 0;
};

// The fewest bits that encode data[i..n) for every i (n + 1 entries), and
// the bytes the first token of such an encoding covers (1: a literal).
struct OptimalParse {
    std::vector<std::uint32_t> bits;
    std::vector<std::uint16_t> step;
};
OptimalParse FindOptimalParse(std::span<const std::uint8_t> data, std::span<const Match> matches);

// The stream of `tokens`, which together cover `data`.
std::vector<std::uint8_t> WriteStream(std::span<const std::uint8_t> data,
                                      std::span<const Token> tokens);

}  // namespace lzss
