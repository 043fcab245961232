#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace testsupport {

// A greedy encoder: at every position the longest match of three or more
// bytes (the nearest among equals), else a literal. It behaves like the
// game's own compressor and is the baseline the optimal encoder must beat.
std::vector<std::uint8_t> GreedyEncode(std::span<const std::uint8_t> data);

// The length of the shortest stream for `data`, found by brute force: every
// distance is tried at every position, and a dynamic program over (position,
// tokens in the current flag group) counts whole bytes. Slow; for small data.
std::size_t ShortestStreamSize(std::span<const std::uint8_t> data);

}  // namespace testsupport
