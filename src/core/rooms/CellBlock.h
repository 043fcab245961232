#pragma once

// Copy, paste and fill of a rectangle of map cells: the cells' values and
// tile bytes, and where a paste or a fill writes them in the area.

#include <cstdint>
#include <vector>

#include "core/menus/MenuIndex.h"
#include "core/rooms/ViewWindow.h"

namespace rooms {

// A rectangle of view cells, corners included, in any order.
struct ViewRect {
    int firstCell = 0;
    int lastCell = 0;

    int left() const;
    int top() const;
    int columns() const;
    int rows() const;
    bool contains(int cell) const;
};

// One area cell to write: its number (ViewBuffers::cellNumbers), tile and value.
struct AreaCellEdit {
    std::uint32_t cellNumber = 0;
    menufile::CellBytes tile{};
    std::uint8_t value = 0;
};

// Copied cells, row by row.
struct CellBlock {
    int columns = 0;
    int rows = 0;
    std::vector<menufile::CellBytes> tiles;
    std::vector<std::uint8_t> values;
    bool empty() const { return columns == 0 || rows == 0; }
};

// The area's size in cells: as far as the view can be scrolled.
struct AreaSize {
    int columns = 0;
    int rows = 0;
};

CellBlock CopyCells(const ViewBuffers& view, const ViewRect& rect);

// The block with its top-left corner on view cell `at`: the cells that lie
// inside the area, the rest cut off at its edges.
std::vector<AreaCellEdit> PasteCells(const CellBlock& block, const ViewBuffers& view, int at,
                                     unsigned screensWide, AreaSize area);

// Every cell of the rectangle takes the tile and the value.
std::vector<AreaCellEdit> FillCells(const ViewBuffers& view, const ViewRect& rect,
                                    const menufile::CellBytes& tile, std::uint8_t value);

}  // namespace rooms
