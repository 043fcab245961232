/*
 * Copies, pastes and fills rectangles of view cells. ViewRect turns two corner indices in the
 * kViewColumns-wide view grid into a left, top and size. CopyCells reads each cell's tile bytes
 * and value row by row. PasteCells and FillCells write nothing themselves: they return
 * AreaCellEdit lists addressed by area cell number, for the caller to apply.
 */
#include "core/rooms/CellBlock.h"

#include <algorithm>
#include <cstdlib>

namespace rooms {

int ViewRect::left() const {
    // Corners may come in any order. Corners at column 5, row 2 and column 1, row 4 give left 1,
    // top 2, 5 columns and 3 rows.
    return std::min(firstCell % kViewColumns, lastCell % kViewColumns);
}

int ViewRect::top() const {
    return std::min(firstCell / kViewColumns, lastCell / kViewColumns);
}

int ViewRect::columns() const {
    return std::abs(firstCell % kViewColumns - lastCell % kViewColumns) + 1;
}

int ViewRect::rows() const {
    return std::abs(firstCell / kViewColumns - lastCell / kViewColumns) + 1;
}

bool ViewRect::contains(int cell) const {
    const int column = cell % kViewColumns;
    const int row = cell / kViewColumns;
    return column >= left() && column < left() + columns() && row >= top() && row < top() + rows();
}

CellBlock CopyCells(const ViewBuffers& view, const ViewRect& rect) {
    CellBlock block;
    block.columns = rect.columns();
    block.rows = rect.rows();
    for (int r = 0; r < block.rows; ++r) {
        for (int c = 0; c < block.columns; ++c) {
            const int cell = (rect.top() + r) * kViewColumns + rect.left() + c;
            // Tiles and values are stored at index r * columns + c, the order PasteCells reads
            // them back in.
            block.tiles.push_back(view.cellBytes(cell));
            block.values.push_back(view.cellValues[static_cast<std::size_t>(cell)]);
        }
    }
    return block;
}

std::vector<AreaCellEdit> PasteCells(const CellBlock& block, const ViewBuffers& view, int at,
                                     unsigned screensWide, AreaSize area) {
    std::vector<AreaCellEdit> edits;
    // An anchor outside the view, or zero screens across, yields no edits; a zero row length would
    // divide by zero below.
    if (at < 0 || at >= kViewCells || screensWide == 0) {
        return edits;
    }
    const auto objectRow = static_cast<int>(screensWide) * kCellsPerScreen;
    // cellNumbers are 1-based, so subtracting 1 gives a 0-based position, which is then split into
    // a column and a row by the area's row length.
    const auto position = static_cast<int>(view.cellNumbers[static_cast<std::size_t>(at)]) - 1;
    const int column = position % objectRow;
    const int row = position / objectRow;
    for (int r = 0; r < block.rows && row + r < area.rows; ++r) {
        // Columns are clipped at the smaller of the area's width and its row length, so a paste
        // never wraps into the next row. Rows are clipped at area.rows.
        for (int c = 0; c < block.columns && column + c < std::min(area.columns, objectRow); ++c) {
            const auto i = static_cast<std::size_t>(r) * static_cast<std::size_t>(block.columns) +
                           static_cast<std::size_t>(c);
            // Rebuilds the 1-based number. With a row length of 32 and an anchor at position 33
            // (row 1, column 1), the block cell at r=1, c=2 becomes (2 * 32) + 3 + 1 = 68.
            const auto number = static_cast<std::uint32_t>((row + r) * objectRow + column + c + 1);
            edits.push_back({number, block.tiles[i], block.values[i]});
        }
    }
    return edits;
}

std::vector<AreaCellEdit> FillCells(const ViewBuffers& view, const ViewRect& rect,
                                    const menufile::CellBytes& tile, std::uint8_t value) {
    std::vector<AreaCellEdit> edits;
    for (int r = 0; r < rect.rows(); ++r) {
        for (int c = 0; c < rect.columns(); ++c) {
            const int cell = (rect.top() + r) * kViewColumns + rect.left() + c;
            // Fill takes each number straight from the view's cellNumbers, with no clipping to the
            // area.
            edits.push_back({view.cellNumbers[static_cast<std::size_t>(cell)], tile, value});
        }
    }
    return edits;
}

}  // namespace rooms
