// Arbitrary bytes as a pointer patch file: they are taken whole, entry after
// entry, or refused.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/doors/PointerPatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Exactly the lengths from kNewPatchSize through kSavedPatchSize must be accepted, and every
    // other length refused with a non-empty error.
    const bool fits = size >= dorvane::kNewPatchSize && size <= dorvane::kSavedPatchSize;
    const auto read = dorvane::SlotsFromPatchBytes(std::span<const std::uint8_t>(data, size));
    if (!read) {
        if (fits || read.error().empty()) {
            std::abort();
        }
        return 0;
    }
    if (!fits) {
        std::abort();
    }
    // Each byte of a full saved patch is checked in record at / kDoorRecordSize, so bytes past a
    // shorter input must read as zero.
    for (std::size_t at = 0; at < dorvane::kSavedPatchSize; ++at) {
        const std::uint8_t expected = at < size ? data[at] : 0;
        if (read.value()[at / dorvane::kDoorRecordSize].bytes[at % dorvane::kDoorRecordSize] !=
            expected) {
            std::abort();
        }
    }
    return 0;
}
