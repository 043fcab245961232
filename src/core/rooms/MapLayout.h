#pragma once

// Where every part of the main window lies for a cell size of 16 or 32
// pixels: the 16 x 14-cell view, its scroll bars, and right of them the
// picker pages (8 x 11 cells) with the tool panel below.

#include "core/rooms/MessageGlow.h"

namespace mapwindow {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const Rect&) const = default;
};

inline constexpr int kScrollBarThickness = 17;

struct MapLayout {
    int cellSize = 16;
    // In the window's client area.
    Rect view;
    Rect vScroll;
    Rect hScroll;
    Rect rightFrame;
    // In the right frame.
    Rect pickerPage;
    Rect toolFrame;
    // In the tool frame.
    Rect iScroll;
    Rect preview;
    Rect openButton;  // hidden: opens the area again
    Rect patchButton;
    Rect customText;
    Rect customButton;
    Rect specialButton;
    Size previewCrop;  // the hidden crop picture, one cell and a border
    Size client;       // the client area that holds all of the above

    Rect cell(int index) const;  // view cell 0-223
};

MapLayout LayOut(int cellSize);

}  // namespace mapwindow
