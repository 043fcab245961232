// Arbitrary bytes as a pointer patch file: they are taken whole, entry after
// entry, or refused with the slots left as they were.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/doors/PointerPatch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dorvane::PatchSlots slots{};
    slots[0].bytes.fill(0xA5);
    const auto before = slots;
    const auto refused =
        dorvane::SlotsFromPatchBytes(std::span<const std::uint8_t>(data, size), slots);
    if (refused) {
        if (slots != before ||
            (size >= dorvane::kNewPatchSize && size <= dorvane::kSavedPatchSize)) {
            std::abort();
        }
        return 0;
    }
    for (std::size_t at = 0; at < dorvane::kSavedPatchSize; ++at) {
        const std::uint8_t expected = at < size ? data[at] : 0;
        if (slots[at / dorvane::kDoorRecordSize].bytes[at % dorvane::kDoorRecordSize] != expected) {
            std::abort();
        }
    }
    return 0;
}
