/*
 * Builds test images in memory. put and its helpers write little-endian values at ROM offsets, and
 * setArea fills an area's entries in three tables and lays out its header and links. write and
 * romOf move between the in-memory ROM and an image file. Every romOffset plus the data's size
 * must stay within the 0x200000-byte buffer.
 */
#include "support/TestRom.h"

#include "support/TempDir.h"

namespace testsupport {

void TestRom::put(std::uint32_t romOffset, const std::vector<std::uint8_t>& data) {
    std::copy(data.begin(), data.end(), bytes.begin() + romOffset);
}

void TestRom::putWord(std::uint32_t romOffset, std::uint16_t value) {
    put(romOffset,
        {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
}

void TestRom::putLongPointer(std::uint32_t romOffset, std::uint32_t target) {
    // Turns a ROM offset into a bank-and-address pointer with 0x8000 bytes per bank: 0x090000
    // gives the bytes 0x00, 0x80, 0x92.
    const std::uint32_t address = (target & 0x7FFF) | 0x8000;
    put(romOffset,
        {static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8),
         static_cast<std::uint8_t>(0x80 + (target >> 15))});
}

void TestRom::setArea(int area, const AreaLayout& layout) {
    const auto i = static_cast<std::uint32_t>(area);
    // Each area has a three-byte entry in the two pointer tables, then a two-byte header pointer.
    putLongPointer(0x13174 + 3 * i, layout.objectMap);
    putLongPointer(0x13294 + 3 * i, layout.propertyBlock);
    putWord(0x2A7C + 2 * i, layout.headerPointer);
    // The header pointer is an address; its ROM offset is 0x8000 lower.
    const std::uint32_t header = layout.headerPointer - 0x8000u;
    std::vector<std::uint8_t> head(16, 0);
    head[1] = layout.flags;
    head[3] = layout.screensWide;
    head[4] = layout.screensHigh;
    head[10] = static_cast<std::uint8_t>(layout.scrollX & 0xFF);
    head[11] = static_cast<std::uint8_t>(layout.scrollX >> 8);
    head[14] = layout.scrollYLow;
    put(header, head);
    // Links from header byte 15 on; byte 15 is the first tag's low byte.
    std::uint32_t at = header + 15;
    // Each link takes five bytes, a tag word then a long pointer.
    auto link = [&](std::uint16_t tag, std::uint32_t target) {
        putWord(at, tag);
        putLongPointer(at + 2, target);
        at += 5;
    };
    for (std::uint16_t tag : layout.linksBefore) {
        // The links before the tile table all point at ROM offset 0x090000.
        link(tag, 0x090000);
    }
    // The tile table link always comes last, tagged 0x6000.
    link(0x6000, layout.tileTable);
}

std::filesystem::path TestRom::write(const std::filesystem::path& path, CopierHeader header) const {
    return WriteImage(path, bytes, header);
}

std::vector<std::uint8_t> TestRom::romOf(const std::filesystem::path& image) {
    const auto file = ReadBytes(image);
    // Whatever lies past a multiple of 0x8000 is dropped as header: a 0x200200-byte file yields
    // its last 0x200000 bytes.
    const std::size_t header = file.size() % 0x8000;
    return {file.begin() + static_cast<std::ptrdiff_t>(header), file.end()};
}

}  // namespace testsupport
