#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/image/Result.h"

namespace patches {

// IPS patches: "PATCH", records of new bytes (or one byte repeated) at 3-byte
// offsets, "EOF", and after it the 3-byte size of a target shorter than its
// source. They carry no checksum: the wrong source is not noticed.

// Offsets have three bytes: no target may be larger than 16 MiB.
inline constexpr std::uint64_t kMaxIpsTargetSize = 0x1000000;

// A patch that turns `source` into `target`; Refused for a target over 16 MiB.
romimage::Result<std::vector<std::uint8_t>> MakeIps(std::span<const std::uint8_t> source,
                                                    std::span<const std::uint8_t> target);

// `source` with the patch's records written over it, grown where they reach
// past its end and cut to the size after "EOF" when there is one. Damaged for
// a patch that is not one or is cut short.
romimage::Result<std::vector<std::uint8_t>> ApplyIps(std::span<const std::uint8_t> patch,
                                                     std::span<const std::uint8_t> source);

}  // namespace patches
