#pragma once

// What one operation of the map session changed: enough of the state before
// and after it to undo or redo it, and what the windows must draw again.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/areaprops/PaletteEditor.h"
#include "core/areaprops/TileProperties.h"
#include "core/menus/MenuIndex.h"
#include "core/rooms/AreaFields.h"
#include "core/rooms/RoomDescriptor.h"

namespace rooms {

enum class ChangeKind {
    Cell,            // a view cell painted: its tile and value, in the working file
    CellValue,       // only a view cell's value, in the working file: its picture stays
    Exit,            // an exit record slot, in memory and the working file
    TileProperties,  // one entry of the tile property block held in memory
    AreaFields,      // the area property fields held in memory
    MenuSet,         // the menu set the next area opens with
    PaletteColour,   // one colour of the palette being edited
    Palette,         // the edited palette written into the image
    Statistics,      // the starting statistics written into the image
    Password,        // the password and its flag written into the image
    GraphicsBlock,   // a graphics file packed into the image
};

// Area cell `cellNumber` (its value's working file position + 1), shown by
// view cell `cell` (0-223) when the change was made or undone; -1 when it
// lay outside the view (a paste reaching past it, an undo after scrolling).
struct CellChange {
    int cell = 0;
    std::uint32_t cellNumber = 0;
    menufile::CellBytes tileBefore{};
    menufile::CellBytes tileAfter{};
    std::uint8_t valueBefore = 0;
    std::uint8_t valueAfter = 0;
};

struct ExitChange {
    int slot = 0;
    ExitRecord before{};
    ExitRecord after{};
};

struct TilePropertiesChange {
    int tile = 0;
    std::array<std::uint8_t, areawindow::kTilePropertyBytes> before{};
    std::array<std::uint8_t, areawindow::kTilePropertyBytes> after{};
};

struct AreaFieldsChange {
    AreaFields before;
    AreaFields after;
};

struct MenuSetChange {
    std::string before;
    std::string after;
};

struct PaletteColourChange {
    int palette = 0;
    int cell = 0;
    romimage::Channels before{};
    romimage::Channels after{};
};

// A run of image bytes a write replaced, at a file position of the image.
struct ImageEdit {
    std::uint64_t position = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

// Every byte of the image a write changed, in runs; empty when the image
// already held what was written.
struct ImageChange {
    std::vector<ImageEdit> edits;
};

struct SessionChange {
    ChangeKind kind;
    std::variant<CellChange, ExitChange, TilePropertiesChange, AreaFieldsChange, MenuSetChange,
                 PaletteColourChange, ImageChange>
        detail;
};

using ChangeListener = std::function<void(const SessionChange&)>;

// An edit that "Patch to Game" would write (cells, values, exits, tile
// properties, area fields); one that left things as they were is none.
bool ChangesArea(const SessionChange& change);

// The runs of bytes in which `after` differs from `before` (two images of
// the same size; a longer `after` adds its tail as a run of its own).
std::vector<ImageEdit> ImageDifferences(const std::vector<std::uint8_t>& before,
                                        const std::vector<std::uint8_t>& after);

}  // namespace rooms
