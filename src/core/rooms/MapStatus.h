#pragma once

// What the map window's status bar says and which view cells it marks: the
// cell under the pointer (where it lies in the area, its bytes, the exit
// standing on it), the open area with its season, the outcome of the last
// "Patch to Game", and the exits and door cells of the view.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/rooms/RoomDescriptor.h"
#include "core/rooms/ViewWindow.h"

namespace rooms {

// What the last "Patch to Game" that went through did with the area's map.
struct PatchOutcome {
    enum class Map {
        Plain,      // stored uncompressed: written as it is
        Unchanged,  // compressed, and the stream there already held it
        Rewritten,  // compressed anew into its place
        Moved,      // compressed into a block of the expansion area
    };
    int area = 0;
    Map map = Map::Plain;
    std::size_t streamLength = 0;  // bytes of the new stream (the shortest the map allows)
    std::size_t place = 0;         // bytes its place in the image holds
    std::uint32_t movedTo = 0;     // ROM offset of the new stream, when moved
    bool operator==(const PatchOutcome&) const = default;
};

// "Patched area 21: 677 of 682 bytes", "Patched area 21: moved to 208000".
std::string PatchOutcomeText(const PatchOutcome& outcome);

}  // namespace rooms

namespace mapwindow {

inline constexpr std::uint8_t kFirstDoorValue = 192;
inline constexpr std::uint8_t kLastDoorValue = 201;

// A cell of the area: column and row counted from its top-left cell.
struct AreaCell {
    int column = 0;
    int row = 0;
    bool operator==(const AreaCell&) const = default;
};

// Where area cell n (1-based, as the view's cell numbers) lies in a room
// `screensWide` screens wide; nothing for a room without width.
std::optional<AreaCell> AreaCellOf(std::uint32_t cellNumber, unsigned screensWide);

// The cell the exit record's position (bytes 4-7, X and Y in game pixels)
// lies on; nothing for a slot never used (all zero) or a position left or
// above the area.
std::optional<AreaCell> ExitCell(const rooms::ExitRecord& record);

// The season of the areas that have four of them (ranch, town, road,
// mountain: spring, summer, fall, winter in list order); empty otherwise.
std::string_view SeasonName(int area);
// "Area 5: Town (summer)", or "Area 21: Sm. House".
std::string AreaStatusText(int area);

// The status bar's two lines about view cell `cell`:
//   "Column 37, row 12 · screen 2,0 · value 200 (C8)"
//   "Tiles 01 02 03 04 | 05 06 07 08 · exit 3: 00 00 00 01 08 00 28 00"
struct CellStatus {
    std::string position;
    std::string contents;
    bool operator==(const CellStatus&) const = default;
};
CellStatus CellStatusText(const rooms::ViewBuffers& view, int cell, unsigned screensWide,
                          std::span<const rooms::ExitRecord> exits);

// A mark over a view cell: an exit (its slot) or a door cell (object value
// 192-201). A cell may carry both.
struct ViewMarker {
    enum class Kind { Exit, Door };
    int cell = 0;
    Kind kind = Kind::Door;
    int slot = -1;  // exits only
    bool operator==(const ViewMarker&) const = default;
};

// The marks of the view as its buffers hold it, cell by cell (doors before
// exits on one cell, exits by slot).
std::vector<ViewMarker> ViewMarkers(const rooms::ViewBuffers& view, unsigned screensWide,
                                    std::span<const rooms::ExitRecord> exits);

}  // namespace mapwindow
