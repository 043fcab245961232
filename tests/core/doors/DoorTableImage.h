#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/doors/DoorTable.h"
#include "core/doors/PointerPatch.h"
#include "core/image/Addressing.h"
#include "core/image/ImageFile.h"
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

// The file position of door `door`'s record in an image with a copier header.
inline std::size_t DoorPosition(int door) {
    return static_cast<std::size_t>(
        romimage::FilePosition(dorvane::DoorAt(door)->romOffset, romimage::kCopierHeaderSize));
}

// A record leading to `area` at (x, y), bytes 1-3 as given.
inline dorvane::DoorRecord Record(std::uint8_t area, std::uint16_t x, std::uint16_t y,
                                  std::uint8_t filler = 0) {
    dorvane::DoorRecord record;
    record.bytes = {area, filler, filler, filler, 0, 0, 0, 0};
    record.setDestination(area, x, y);
    return record;
}

inline dorvane::DoorRecord RecordIn(const testsupport::Bytes& image, int door) {
    dorvane::DoorRecord record;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(DoorPosition(door)), 8,
                record.bytes.begin());
    return record;
}

// `image` with door `door`'s record replaced, as a write leaves it.
inline testsupport::Bytes WithDoor(testsupport::Bytes image, int door,
                                   const dorvane::DoorRecord& record) {
    std::copy(record.bytes.begin(), record.bytes.end(),
              image.begin() + static_cast<std::ptrdiff_t>(DoorPosition(door)));
    return image;
}

// Another program (the map editor's "Patch to Game") writes door records
// straight into the image.
inline void WriteDoorsAsAnotherProgram(
    const std::filesystem::path& image,
    const std::vector<std::pair<int, dorvane::DoorRecord>>& records) {
    auto file = romimage::ImageFile::open(image);
    ASSERT_TRUE(file.ok()) << file.error();
    std::vector<romimage::ImageWrite> batch;
    for (const auto& [door, record] : records) {
        batch.push_back({DoorPosition(door), {record.bytes.begin(), record.bytes.end()}});
    }
    ASSERT_TRUE(file->write(batch, "Patch to Game, area 0").ok());
}

}  // namespace doorstest
