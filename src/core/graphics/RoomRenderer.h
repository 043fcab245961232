#pragma once

#include <string>
#include <vector>

#include "core/graphics/SnesGraphics.h"
#include "core/image/Result.h"
#include "core/rooms/RoomDescriptor.h"

namespace snesgfx {

// The most screens a room may have to be drawn (real rooms have up to 16).
inline constexpr int kMaxScreens = 64;

// What drawing an area needs, read from the image: video memory filled from
// the room's graphics links, the palette, and the whole tile table.
struct RoomGraphics {
    rooms::RoomDescriptor room;
    VideoMemory vram;
    Palette palette;
    bool paletteRead = false;  // false: the palette lay outside the image
    std::vector<std::uint8_t> tileTable;
    std::vector<std::string> problems;  // what could not be read, for the user

    // The eight tile bytes of cell (row, column); zeros past the table's end.
    menufile::CellBytes cellBytes(int row, int column) const;
};

// Fails for a faulty room, an unreadable image, a palette index out of range
// or a room of more than kMaxScreens screens; a graphics block or palette that cannot be read is a
// problem, not a failure: what depends on it is drawn black.
romimage::Result<RoomGraphics> LoadRoomGraphics(const std::string& imagePath, int area,
                                                int paletteIndex);

// The ROM offset that palette k's entry of the palette table points at
// (k from 0 to kPaletteCount - 1).
std::uint32_t PaletteOffset(const romimage::ImageFile& image, int k);

struct RenderedRoom {
    int width = 0;   // screens wide x 256
    int height = 0;  // screens high x 256
    std::vector<Pixel> pixels;
};

// Draws every cell of the area, screens wide x 256 by screens high x 256 pixels.
RenderedRoom RenderRoom(const RoomGraphics& graphics);

}  // namespace snesgfx
