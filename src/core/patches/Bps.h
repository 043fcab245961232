#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/image/Result.h"

namespace patches {

// BPS patches ("BPS1"): the target told as reads from the source at the same
// place, new bytes, and copies from elsewhere in the source or from the
// target made so far, closed by the CRC32s of source, target and patch.

// A patch that turns `source` into `target`. Unchanged runs cost a byte or
// two, moved blocks a copy; two 4 MiB images take a few tens of milliseconds.
romimage::Result<std::vector<std::uint8_t>> MakeBps(std::span<const std::uint8_t> source,
                                                    std::span<const std::uint8_t> target);

// The target the patch makes of `source`. A patch that is cut short or
// damaged is Damaged; a source other than the one the patch was made for is
// Refused, the message naming both CRC32s.
romimage::Result<std::vector<std::uint8_t>> ApplyBps(std::span<const std::uint8_t> patch,
                                                     std::span<const std::uint8_t> source);

}  // namespace patches
