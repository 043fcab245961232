#pragma once

#include <cstdint>
#include <span>

namespace romimage {

// A 64-bit hash of a byte block, to tell whether a file changed and to name
// the blocks restore points share. Not for defending against an attacker.
std::uint64_t ContentHash(std::span<const std::uint8_t> bytes);

}  // namespace romimage
