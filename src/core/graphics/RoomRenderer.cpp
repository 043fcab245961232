/*
 * Loads one area's room from an image file and turns it into a picture. LoadRoomGraphics refuses a
 * bad area or palette number, an unreadable image, faulty room data or a room wider times higher
 * than kMaxScreens screens. Past those checks, a graphics block, palette or tile table that cannot
 * be read becomes a line in `problems` and loading goes on. RenderRoom then draws every cell from
 * the loaded video memory and palette, using cellBytes to pick each cell's eight bytes from the
 * tile table.
 */
#include "core/graphics/RoomRenderer.h"

#include "core/image/Addressing.h"
#include "core/image/HexText.h"
#include "core/image/ImageFile.h"
#include "core/rooms/CompressionBinding.h"

namespace snesgfx {

namespace {

using romimage::Error;
using romimage::PadHex;

// One screen is 16 x 16 cells of 8 bytes each: 16 * 16 * 8 = 2048.
constexpr std::size_t kTableBytesPerScreen = 2048;
constexpr int kScreenPixels = 256;
constexpr int kCellsPerScreen = 16;

std::string hex6(std::uint32_t offset) {
    return PadHex(offset, 6);
}

}  // namespace

// A cell's bytes are 4 from its row of the table and 4 from the row after, each row holding
// screensWide * 64 bytes; cell rows are two table rows apart. With 4 screens wide, rowBytes is
// 256, so row 1, column 2 starts at 2 * 256 + 8 = 520: bytes 520 to 523, then 776 to 779.
menufile::CellBytes RoomGraphics::cellBytes(int row, int column) const {
    const std::size_t rowBytes = static_cast<std::size_t>(room.header.screensWide()) * 64;
    const std::size_t top =
        2 * static_cast<std::size_t>(row) * rowBytes + 4 * static_cast<std::size_t>(column);
    menufile::CellBytes bytes{};
    for (std::size_t j = 0; j < 4; ++j) {
        const std::size_t upper = top + j;
        const std::size_t lower = top + rowBytes + j;
        // A byte past the table's end reads as 0, so a short or decompressed-too-small table still
        // draws instead of reading out of bounds.
        bytes[j] = upper < tileTable.size() ? tileTable[upper] : 0;
        bytes[j + 4] = lower < tileTable.size() ? tileTable[lower] : 0;
    }
    return bytes;
}

// Only the checks up to the size limit fail the call; the rest of what cannot be read is left out
// and named in `problems`, so the caller always gets what could be loaded.
romimage::Result<RoomGraphics> LoadRoomGraphics(const std::string& imagePath, int area,
                                                int paletteIndex) {
    if (area < 0 || area >= rooms::kAreaCount) {
        return Error{"There is no area " + std::to_string(area) + "."};
    }
    if (paletteIndex < 0 || paletteIndex >= kPaletteCount) {
        return Error{"There is no palette " + std::to_string(paletteIndex) +
                     ": palettes are 0 to " + std::to_string(kPaletteCount - 1) + "."};
    }
    auto image = romimage::ImageFile::open(imagePath);
    if (!image) {
        return Error{image.error()};
    }
    const rooms::AreaReading reading = rooms::ReadArea(image.value(), area);
    if (reading.faulty) {
        return Error{reading.sizeProblem.empty() ? "Faulty room data."
                                                 : "Faulty room data. " + reading.sizeProblem};
    }
    // A damaged header can claim 255 x 255 screens: far more pixels than
    // any room has, and more memory than a picture should take.
    const rooms::RoomHeader& header = reading.descriptor.header;
    if (header.screensWide() * header.screensHigh() > kMaxScreens) {
        return Error{"Room too large to draw: " + std::to_string(header.screensWide()) + " x " +
                     std::to_string(header.screensHigh()) + " screens, at most " +
                     std::to_string(kMaxScreens) + "."};
    }
    RoomGraphics graphics;
    graphics.room = reading.descriptor;
    const rooms::RoomDescriptor& room = graphics.room;
    const std::uint64_t romSize = image->romSize();

    // Blocks load in the order the room lists them, so a later block overwrites video memory an
    // earlier one filled where they overlap; one that fails is skipped.
    for (const rooms::RoomLink& link : room.linksBefore) {
        const auto block = rooms::DecompressFromImage(image.value(), link.target);
        const std::string where =
            "graphics block " + hex6(link.target) + " (tag " + PadHex(link.tag, 4) + ")";
        if (!block.ok()) {
            graphics.problems.push_back(where + " cannot be decompressed.");
        } else if (!graphics.vram.load(2u * link.tag, block.data)) {
            graphics.problems.push_back(where + " runs past the end of video memory.");
        }
    }

    const std::uint32_t paletteOffset = PaletteOffset(image.value(), paletteIndex);
    // Without the palette, paletteRead stays false and RenderRoom draws nothing.
    if (paletteOffset + kPaletteBytes > romSize) {
        graphics.problems.push_back("palette " + std::to_string(paletteIndex) + " at " +
                                    hex6(paletteOffset) + " lies past the end of the image.");
    } else {
        graphics.palette =
            PaletteFromWords(image->read(image->filePosition(paletteOffset), kPaletteBytes));
        graphics.paletteRead = true;
    }

    // This length is checked against the image size only for an uncompressed table; a compressed
    // one is as long as it decompresses.
    const std::size_t tableLength = static_cast<std::size_t>(room.header.screensWide()) *
                                    room.header.screensHigh() * kTableBytesPerScreen;
    if (room.compressed) {
        auto table = rooms::DecompressFromImage(image.value(), room.tileTableOffset);
        if (table.ok()) {
            graphics.tileTable = std::move(table.data);
        } else {
            graphics.problems.push_back("tile table " + hex6(room.tileTableOffset) +
                                        " cannot be decompressed.");
        }
    } else if (room.tileTableOffset + tableLength > romSize) {
        graphics.problems.push_back("tile table " + hex6(room.tileTableOffset) +
                                    " lies past the end of the image.");
    } else {
        graphics.tileTable = image->read(image->filePosition(room.tileTableOffset), tableLength);
    }
    return graphics;
}

// The palette table holds one 3-byte entry per palette, turned from its LoRom form into a file
// offset; entry k starts 3 * k bytes in.
std::uint32_t PaletteOffset(const romimage::ImageFile& image, int k) {
    const auto entry =
        image.read(image.filePosition(kPaletteTable + 3 * static_cast<std::uint32_t>(k)), 3);
    return romimage::LoRomToOffset(entry[0], entry[1], entry[2]);
}

RenderedRoom RenderRoom(const RoomGraphics& graphics) {
    RenderedRoom rendered;
    const int screensWide = graphics.room.header.screensWide();
    const int screensHigh = graphics.room.header.screensHigh();
    rendered.width = screensWide * kScreenPixels;
    rendered.height = screensHigh * kScreenPixels;
    // Every pixel starts as 0xFF000000, which is what remains wherever nothing is drawn.
    rendered.pixels.assign(
        static_cast<std::size_t>(rendered.width) * static_cast<std::size_t>(rendered.height),
        0xFF000000u);
    if (!graphics.paletteRead || graphics.tileTable.empty()) {
        return rendered;  // nothing can be drawn; the problems say why
    }
    // Each screen adds 16 cell rows and 16 cell columns, drawn at cell-sized steps from the top
    // left.
    for (int row = 0; row < screensHigh * kCellsPerScreen; ++row) {
        for (int column = 0; column < screensWide * kCellsPerScreen; ++column) {
            DrawCell(graphics.vram, graphics.palette, graphics.cellBytes(row, column),
                     rendered.pixels, rendered.width, column * kCellPixels, row * kCellPixels);
        }
    }
    return rendered;
}

}  // namespace snesgfx
