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
// The status bar under everything: three lines of small text.
inline constexpr int kStatusLines = 3;
inline constexpr int kStatusLineHeight = 14;
inline constexpr int kStatusBarHeight = kStatusLines * kStatusLineHeight + 4;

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
    Rect statusBar;    // under the client area, as wide
    Size window;       // the client area and the status bar

    Rect cell(int index) const;  // view cell 0-223
};

MapLayout LayOut(int cellSize);

}  // namespace mapwindow
