#pragma once

// Where a map cell lies in the game's pixels, the exit record that placing a
// door tile there writes, and the pointer pop-up's text.

#include <cstdint>
#include <optional>
#include <string>

#include "core/rooms/AreaCatalogue.h"
#include "core/rooms/RoomDescriptor.h"

namespace mapwindow {

inline constexpr int kCellPixels = 16;     // game pixels a cell, whatever the view size
inline constexpr int kScreenPixels = 256;  // game pixels a screen across

struct GamePixel {
    int x = 0;
    int y = 0;
};

// The top-left game pixel of area cell n (1-based) in a room `roomWidth`
// game pixels wide.
GamePixel CellOrigin(std::uint32_t cellNumber, int roomWidth);

// The exit an object value places in an area of a kind: the record's first
// four bytes, the slot it fills and the shift from the cell's reference
// point (8, 24) into the cell.
struct ExitTemplate {
    std::uint32_t head = 0;  // bytes 0-3, big-endian as written: 0x00020001 gives 00 02 00 01
    int slot = 0;
    int dx = 0;
    int dy = 0;
};

// Nothing for a value that places no exit in that kind of area.
std::optional<ExitTemplate> ExitTemplateFor(rooms::AreaKind kind, std::uint8_t value);

struct PlacedExit {
    int slot = 0;
    rooms::ExitRecord record{};
};

// The exit that value `value` placed on area cell n writes over `current`,
// the slot's record as it stands; nothing when the value has no template (or
// the room has no width). Only the position (bytes 4-7) is new: the first
// four bytes stay as the image holds them, and the template fills them only
// when all four are zero (a slot never used) or the slot lies in no image
// (the other areas' one slot).
std::optional<PlacedExit> PlaceExit(rooms::AreaKind kind, std::uint8_t value,
                                    std::uint32_t cellNumber, int roomWidth,
                                    const rooms::ExitRecord& current);

// "HOR = " + X + CR LF + "VER = " + Y: the cell's centre in the byte order of
// the game's pointers.
std::string PointerPopUpText(std::uint32_t cellNumber, int roomWidth);

}  // namespace mapwindow
