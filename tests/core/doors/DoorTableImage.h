#pragma once

#include <cstdint>
#include <filesystem>

#include "core/doors/DoorTable.h"
#include "core/doors/PointerPatch.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace doorstest {

// Writes a test image whose door table holds a different byte everywhere
// (table byte k is k * step + first) and returns the file's bytes.
inline testsupport::Bytes WriteDistinctDoorTable(const std::filesystem::path& image, unsigned step,
                                                 unsigned first) {
    testsupport::TestRom rom;
    for (std::uint32_t k = 0; k < dorvane::kNewPatchSize; ++k) {
        rom.bytes[dorvane::kDoorTableStart + k] = static_cast<std::uint8_t>(k * step + first);
    }
    rom.write(image);
    return testsupport::ReadBytes(image);
}

}  // namespace doorstest
