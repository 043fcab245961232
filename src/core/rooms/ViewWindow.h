#pragma once

// The 16 x 14-cell window onto the open area: its origin, the buffers that
// hold the window's bytes as read from the working file, and the arithmetic
// that ties each buffer byte to its working file position.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/menus/MenuIndex.h"

namespace rooms {

inline constexpr int kViewColumns = 16;
inline constexpr int kViewRows = 14;
inline constexpr int kViewCells = kViewColumns * kViewRows;
inline constexpr int kViewTileRows = 2 * kViewRows;
inline constexpr int kViewTileRowBytes = 64;  // 32 tile entries of 2 bytes
inline constexpr int kViewTileBytes = kViewTileRows * kViewTileRowBytes;
inline constexpr int kCellsPerScreen = 16;

// h: horizontal offset in cells; v: vertical offset as a count of object map
// bytes (cell rows x screens wide x 16).
struct WindowOrigin {
    std::uint32_t h = 0;
    std::uint32_t v = 0;
};

struct ViewBuffers {
    std::array<std::uint8_t, kViewCells> cellValues{};
    std::array<std::uint32_t, kViewCells> cellNumbers{};  // working file position + 1
    std::array<std::uint8_t, kViewTileBytes> tileBytes{};
    std::array<std::uint32_t, kViewTileBytes> tilePositions{};  // relative to the tile table

    // Where cell i's upper tiles start in tileBytes; its lower tiles are 64 on.
    static int tileBase(int cell) {
        return 128 * (cell / kViewColumns) + 4 * (cell % kViewColumns);
    }
    menufile::CellBytes cellBytes(int cell) const;
    void setCellBytes(int cell, const menufile::CellBytes& bytes);
};

// Fills the buffers from the working file's bytes (`file` from position 0;
// what lies past its end reads as zero) for a room `screensWide` screens wide.
void FillView(ViewBuffers& view, std::span<const std::uint8_t> file, unsigned screensWide,
              WindowOrigin origin);

// Where the bytes of area cell `cellNumber` (its value's working file
// position + 1, as in ViewBuffers::cellNumbers) lie in a room `screensWide`
// screens wide: the value's position and, in CellBytes order, the tile table
// positions of its eight tile bytes. The view reads the same places.
struct CellPlace {
    std::uint32_t value = 0;
    std::array<std::uint32_t, 8> tiles{};
};
CellPlace AreaCellPlace(std::uint32_t cellNumber, unsigned screensWide);
// The view cell that shows area cell `cellNumber` from `origin`; -1 when it
// lies outside the view.
int ViewCellOf(std::uint32_t cellNumber, unsigned screensWide, WindowOrigin origin);

// The solidity picture for an object value: 0 white (0xA0, 0xA8), 1 black
// (0xA1), 9 orange (anything else).
int SolidityPicture(std::uint8_t value);

}  // namespace rooms
