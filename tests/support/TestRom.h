#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/TempDir.h"

namespace testsupport {

// What one area of a test image holds: where its data lie and its header.
struct AreaLayout {
    std::uint32_t objectMap = 0;
    std::uint32_t propertyBlock = 0;
    std::uint32_t tileTable = 0;
    std::uint16_t headerPointer = 0;  // bank $80 word: the header lies at pointer - 0x8000
    std::uint8_t screensWide = 1;
    std::uint8_t screensHigh = 1;
    std::uint8_t flags = 0;
    std::uint16_t scrollX = 0;
    std::uint8_t scrollYLow = 0;
    // Tags of the links before the tile table link (graphics links).
    std::vector<std::uint16_t> linksBefore = {0x2000, 0x3000, 0x4000};
};

// A blank 2 MiB ROM to which a test adds just the tables it needs.
class TestRom {
  public:
    static constexpr std::size_t kSize = 0x200000;

    TestRom() : bytes(kSize, 0) {}

    void put(std::uint32_t romOffset, const std::vector<std::uint8_t>& data);
    void putWord(std::uint32_t romOffset, std::uint16_t value);
    void putLongPointer(std::uint32_t romOffset, std::uint32_t target);
    // The area's table entries, its header and its links (tile table link last).
    void setArea(int area, const AreaLayout& layout);

    // Writes the image (copier header + ROM, or the ROM alone) and returns its path.
    std::filesystem::path write(const std::filesystem::path& path,
                                CopierHeader header = CopierHeader::With) const;
    // The ROM part of an image file, with or without a copier header.
    static std::vector<std::uint8_t> romOf(const std::filesystem::path& image);

    std::vector<std::uint8_t> bytes;
};

}  // namespace testsupport
