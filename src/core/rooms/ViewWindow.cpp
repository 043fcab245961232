/*
 * Maps between the 16 x 14 view and the working file. FillView copies each view cell's object byte
 * and its eight tile bytes into ViewBuffers, and records the positions it read. AreaCellPlace and
 * ViewCellOf compute the same positions from a cell number, so an edit can be written to the file
 * and redrawn in the view. Tile positions are relative to the tile table and are turned into file
 * positions by TileTableFilePosition.
 */
#include "core/rooms/ViewWindow.h"

#include "core/rooms/WorkingFile.h"

namespace rooms {

namespace {

// A cell's lower tile entries sit one view tile row, 64 bytes, after its upper ones.
constexpr int kLowerTiles = kViewTileRowBytes;
constexpr int kBytesPerCellRowOfTiles = 4;  // two tile entries of 2 bytes

// Positions past the end of `file` read as 0, so a short working file gives zero bytes instead of
// reads out of range.
std::uint8_t byteAt(std::span<const std::uint8_t> file, std::uint64_t position) {
    return position < file.size() ? file[position] : 0;
}

}  // namespace

// Example: cell 17 (row 1, column 1) has tileBase 132. Bytes 132..135 become CellBytes 0..3, and
// bytes 196..199 become CellBytes 4..7.
menufile::CellBytes ViewBuffers::cellBytes(int cell) const {
    const int b = tileBase(cell);
    menufile::CellBytes bytes{};
    for (int j = 0; j < kBytesPerCellRowOfTiles; ++j) {
        bytes[j] = tileBytes[b + j];
        bytes[j + 4] = tileBytes[b + j + kLowerTiles];
    }
    return bytes;
}

void ViewBuffers::setCellBytes(int cell, const menufile::CellBytes& bytes) {
    const int b = tileBase(cell);
    for (int j = 0; j < kBytesPerCellRowOfTiles; ++j) {
        tileBytes[b + j] = bytes[j];
        tileBytes[b + j + kLowerTiles] = bytes[j + 4];
    }
}

void FillView(ViewBuffers& view, std::span<const std::uint8_t> file, unsigned screensWide,
              WindowOrigin origin) {
    const std::uint32_t objectRow = screensWide * kCellsPerScreen;
    const std::uint32_t tileRow = screensWide * kViewTileRowBytes;
    for (int r = 0; r < kViewRows; ++r) {
        for (int c = 0; c < kViewColumns; ++c) {
            const int i = kViewColumns * r + c;
            const std::uint32_t position = origin.v + origin.h +
                                           static_cast<std::uint32_t>(r) * objectRow +
                                           static_cast<std::uint32_t>(c);
            view.cellNumbers[i] = position + 1;
            view.cellValues[i] = byteAt(file, position);
        }
    }
    for (int t = 0; t < kViewTileRows; ++t) {
        for (int x = 0; x < kViewTileRowBytes; ++x) {
            const int j = kViewTileRowBytes * t + x;
            // Each cell row of the object map spans two tile rows of 4 bytes per cell, so each
            // unit of v is worth 8 tile bytes and each cell of h is worth 4. Example: with two
            // screens, h 3 and v 64, the first cell is file position 67 and its first tile byte is
            // relative position 524.
            const std::uint32_t relative = 8 * origin.v + 4 * origin.h +
                                           static_cast<std::uint32_t>(t) * tileRow +
                                           static_cast<std::uint32_t>(x);
            view.tilePositions[j] = relative;
            view.tileBytes[j] = byteAt(file, TileTableFilePosition(relative));
        }
    }
}

CellPlace AreaCellPlace(std::uint32_t cellNumber, unsigned screensWide) {
    const std::uint32_t objectRow = screensWide * kCellsPerScreen;
    const std::uint32_t position = cellNumber - 1;
    // A zero width would divide by zero, so in that case the whole position is taken as a column
    // of row 0.
    const std::uint32_t row = objectRow == 0 ? 0 : position / objectRow;
    const std::uint32_t column = objectRow == 0 ? position : position % objectRow;
    // Each cell row holds two rows of tile entries, each 4 bytes per cell.
    const std::uint32_t top = 8 * row * objectRow + 4 * column;
    const std::uint32_t bottom = top + 4 * objectRow;
    CellPlace place;
    place.value = position;
    for (std::uint32_t j = 0; j < 4; ++j) {
        place.tiles[j] = top + j;
        place.tiles[j + 4] = bottom + j;
    }
    return place;
}

int ViewCellOf(std::uint32_t cellNumber, unsigned screensWide, WindowOrigin origin) {
    const std::uint32_t objectRow = screensWide * kCellsPerScreen;
    const std::uint32_t first = origin.v + origin.h;
    // cellNumber 0 is rejected here, before cellNumber - 1 could wrap around.
    if (objectRow == 0 || cellNumber == 0 || cellNumber - 1 < first) {
        return -1;
    }
    const std::uint32_t offset = cellNumber - 1 - first;
    const std::uint32_t row = offset / objectRow;
    // Example: with two screens, first 67 and cellNumber 100, the offset is 32, giving row 1,
    // column 0 and view cell 16.
    const std::uint32_t column = offset % objectRow;
    if (row >= static_cast<std::uint32_t>(kViewRows) ||
        column >= static_cast<std::uint32_t>(kViewColumns)) {
        return -1;
    }
    return static_cast<int>(row) * kViewColumns + static_cast<int>(column);
}

int SolidityPicture(std::uint8_t value) {
    if (value == 0xA0 || value == 0xA8) {
        return 0;
    }
    return value == 0xA1 ? 1 : 9;
}

}  // namespace rooms
