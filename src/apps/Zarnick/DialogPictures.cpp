/*
 * Draws the value dialog's palette picture and the blank tile in code, and takes the priority and
 * flip icons from the shared kit. tonesFor picks a table of row tones from the first four letters
 * of the menu name. PalettePicture then paints each palette as one row of swatches, graded from
 * dark to light at that row's hue and saturation.
 */
#include "apps/Zarnick/DialogPictures.h"

#include <array>
#include <cctype>
#include <string>

#include <QPainter>

#include "apps/Zarnick/DesignerColours.h"
#include "core/menudesign/TileValues.h"
#include "core/menus/MenuFiles.h"
#include "widgets/Icons.h"

namespace zarnick {

namespace {

constexpr int kColoursPerRow = 8;
constexpr int kSwatch = 14;

// Hue, saturation and value of each palette's middle colour. The rows only
// have to tell the palettes apart and suggest the area; they are not the
// game's colours.
struct PaletteTone {
    int hue;
    int saturation;
};

using AreaTones = std::array<PaletteTone, kPaletteCount>;

constexpr AreaTones kRanchTones = {
    {{95, 170}, {35, 160}, {50, 190}, {200, 150}, {20, 170}, {120, 120}, {0, 160}, {280, 90}}};
constexpr AreaTones kMountainTones = {
    {{110, 110}, {30, 90}, {210, 60}, {0, 0}, {140, 150}, {25, 170}, {190, 170}, {60, 140}}};
constexpr AreaTones kTownTones = {
    {{10, 180}, {220, 150}, {40, 120}, {0, 0}, {300, 120}, {170, 140}, {30, 200}, {90, 130}}};

// The prefix is at most four characters, and a name shorter than four letters keeps its whole
// length, so it matches no table.
const AreaTones* tonesFor(std::string_view menuName) {
    std::string prefix(menuName.substr(0, 4));
    for (char& c : prefix) {
        // Going through unsigned char keeps bytes above 127 defined for std::tolower; lowering is
        // what lets "RANCH" and "Ranch" both pick the ranch tones.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (prefix == "ranc") {
        return &kRanchTones;
    }
    if (prefix == "moun") {
        return &kMountainTones;
    }
    if (prefix == "town") {
        return &kTownTones;
    }
    return nullptr;
}

}  // namespace

QImage PalettePicture(std::string_view menuName) {
    const AreaTones* tones = tonesFor(menuName);
    if (!tones) {
        return {};
    }
    // The width is eight swatches of 14 pixels, so 112; the height is kPaletteRowHeight, 20
    // pixels, for each palette.
    QImage picture(kColoursPerRow * kSwatch, kPaletteCount * kPaletteRowHeight,
                   QImage::Format_RGB32);
    // The dark grey fill shows through as the gaps between the swatches.
    picture.fill(QColor(64, 64, 64));
    QPainter painter(&picture);
    for (int row = 0; row < kPaletteCount; ++row) {
        const PaletteTone tone = (*tones)[static_cast<std::size_t>(row)];
        for (int k = 0; k < kColoursPerRow; ++k) {
            // Dark to light along the row.
            const int value = 50 + k * 205 / (kColoursPerRow - 1);
            const QColor colour = QColor::fromHsv(tone.hue, tone.saturation, value);
            // Each swatch is inset by 1 pixel left and right and by 2 pixels top and bottom, so it
            // covers 12 by 16 of its 14 by 20 slot.
            painter.fillRect(k * kSwatch + 1, row * kPaletteRowHeight + 2, kSwatch - 2,
                             kPaletteRowHeight - 4, colour);
        }
    }
    return picture;
}

QIcon PriorityPicture(bool on) {
    return widgets::KitIcon(on ? QStringLiteral("priority-on") : QStringLiteral("priority-off"));
}

QIcon FlipPicture(bool horizontal) {
    return widgets::KitIcon(horizontal ? QStringLiteral("flip-horizontal")
                                       : QStringLiteral("flip-vertical"));
}

QImage BlankTile() {
    QImage tile(menufile::kCellPixels, menufile::kCellPixels, QImage::Format_RGB32);
    // One menu cell filled with kAreaBackground, the same colour as a new menu's picture.
    tile.fill(kAreaBackground);
    return tile;
}

}  // namespace zarnick
