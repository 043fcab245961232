/*
 * Builds the longer texts of the area properties window: a fixed warning and one help text per
 * page, chosen by the page constants. Line breaks inside the texts are carriage return plus line
 * feed through kCrLf, and only the palette page's text depends on the image, naming the palette
 * table's file position for the given copier header size.
 */
#include "core/areaprops/AreaPanelTexts.h"

#include "core/graphics/SnesGraphics.h"
#include "core/image/Addressing.h"
#include "core/image/HexText.h"

namespace areawindow {

namespace {
// Joins the lines of every multi-line text here.
constexpr const char* kCrLf = "\r\n";
}  // namespace

std::string WarningText() {
    return std::string("Warning:") + kCrLf +
           "Editing compressed data can make it too large for its place (basically buildings, "
           "festivals, and the summit)." +
           kCrLf +
           "A room's map that grows too large is moved to the image's expansion area when you "
           "patch it, after asking you. Graphics are never moved: simplify them if they no "
           "longer fit.";
}

// headerSize only changes the file position shown on the palette page; the other pages ignore it.
std::string PageHelpText(int page, std::uint32_t headerSize) {
    switch (page) {
        case kPropertiesPage:
            return "All values are hex values and fairly self explanatory. Scroll X/Y not only "
                   "tell "
                   "how far to scroll, but often tell where to load to.";
        case kTilePage:
            return "Properties for the various tile types available to the room. This isn't "
                   "understood yet, so I'd recommend you steer clear of it.";
        case kGraphicsPage:
            // Started as std::string so the kCrLf pieces and later literals can be appended to it.
            return std::string(
                       "Here's a list of compressed graphics with their locations in the "
                       "ROM.  Choose the graphics you need, then choose the appropriate "
                       "action.") +
                   kCrLf + kCrLf +
                   "Decompress = Take the graphics from the game and put them in a format your "
                   "tile editor can use. You must tell your tile editor to use 4bpp format to edit "
                   "them correctly." +
                   kCrLf + kCrLf +
                   "Recompress = Take your edited GFX file and put it back into the game.  It's up "
                   "to you to make sure you don't overwrite data by making the file too complex, "
                   "sorry.";
        case kPalettePage: {
            // The table's file position, without leading zeros.
            std::string position =
                romimage::PadHex(static_cast<std::uint32_t>(
                                     romimage::FilePosition(snesgfx::kPaletteTable, headerSize)),
                                 8);
            // PadHex gives eight digits, e.g. 00012345, which becomes 12345; a position of 0 would
            // leave an empty string after the $.
            position.erase(0, position.find_first_not_of('0'));
            return "Palettes of the game are all nicely pointed to in a table ($" + position +
                   ")." + kCrLf + kCrLf +
                   "The palette scrollbar adjusts the amount of Red a color has. Slide the "
                   "scrollbar to see all available colors. Click in the color gradient to choose "
                   "the color you want.";
        }
        case kStatisticsPage:
            return "All values are in hex, except in the date.";
        // Any page number outside the five page constants gives an empty text.
        default:
            return {};
    }
}

}  // namespace areawindow
