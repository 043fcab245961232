/*
 * Computes every rectangle of the map window from the cell size alone, left to right: the view,
 * its two scroll bars, then the right frame with the picker page above the tool frame. Tool
 * controls are placed in tool-frame coordinates, and the client and window sizes come last because
 * they depend on the frames. At cell size 16 the client is 401 x 241 pixels; at 32 it is 785 x
 * 465.
 */
#include "core/rooms/MapLayout.h"

#include <algorithm>

namespace mapwindow {

namespace {
constexpr int kViewColumns = 16;
constexpr int kViewRows = 14;
constexpr int kPickerColumns = 8;
constexpr int kPickerRows = 11;
constexpr int kRightFrameExtra = 64;
constexpr int kToolButtonTop = 16;  // level with the preview, clear of the row below
// The bottom row of the tool panel ends where the right frame does, so that
// no control is cut off.
constexpr int kToolRowTop = 48;
constexpr int kToolRowHeight = 16;
}  // namespace

// Cells run row by row, 16 to a row, so index 37 at cell size 16 is column 5, row 2, which is x
// 80, y 32 from the view's corner.
Rect MapLayout::cell(int index) const {
    return {view.x + index % kViewColumns * cellSize, view.y + index / kViewColumns * cellSize,
            cellSize, cellSize};
}

MapLayout LayOut(int c) {
    MapLayout l;
    l.cellSize = c;
    l.view = {0, 0, kViewColumns * c, kViewRows * c};
    l.vScroll = {l.view.right(), 0, kScrollBarThickness, l.view.height};
    l.hScroll = {0, l.view.bottom(), l.view.width, kScrollBarThickness};
    // The right frame starts after the vertical scroll bar, so at cell size 16 it lies at x 273
    // and is 128 wide and 240 high (176 for the page plus 64 for the tools).
    l.rightFrame = {l.vScroll.right(), 0, kPickerColumns * c, kPickerRows * c + kRightFrameExtra};

    l.pickerPage = {0, 0, kPickerColumns * c, kPickerRows * c};
    l.toolFrame = {0, l.pickerPage.bottom(), l.rightFrame.width, kRightFrameExtra};

    l.iScroll = {0, 0, l.toolFrame.width, kScrollBarThickness};
    l.preview = {0, 16, 32, 32};
    // At cell size 16 both buttons shrink to 32 pixels so that they fit the 128-wide tool frame
    // beside the preview.
    l.openButton = {64, kToolButtonTop, c == 16 ? 32 : 74, 32};
    l.patchButton = {l.openButton.right(), kToolButtonTop, c == 16 ? 32 : 76, 32};
    l.customText = {0, kToolRowTop, 25, kToolRowHeight};
    l.customButton = {24, kToolRowTop, 27, kToolRowHeight};
    l.specialButton = {51, kToolRowTop, l.toolFrame.width - 51, kToolRowHeight};
    l.previewCrop = {c + 2, c + 2};

    // The client height is whichever is taller: the view with its bottom scroll bar (241 at size
    // 16) or the right frame (240).
    l.client = {l.rightFrame.right(), std::max(l.hScroll.bottom(), l.rightFrame.bottom())};
    l.statusBar = {0, l.client.height, l.client.width, kStatusBarHeight};
    l.window = {l.client.width, l.statusBar.bottom()};
    return l;
}

}  // namespace mapwindow
