#include "apps/Zarnick/DialogPictures.h"

#include <array>
#include <cctype>
#include <string>

#include <QPainter>
#include <QPixmap>

#include "apps/Zarnick/DesignerColours.h"
#include "core/menudesign/TileValues.h"
#include "core/menus/MenuFiles.h"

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

const AreaTones* tonesFor(std::string_view menuName) {
    std::string prefix(menuName.substr(0, 4));
    for (char& c : prefix) {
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

QPixmap canvas() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QImage PalettePicture(std::string_view menuName) {
    const AreaTones* tones = tonesFor(menuName);
    if (!tones) {
        return {};
    }
    QImage picture(kColoursPerRow * kSwatch, kPaletteCount * kPaletteRowHeight,
                   QImage::Format_RGB32);
    picture.fill(QColor(64, 64, 64));
    QPainter painter(&picture);
    for (int row = 0; row < kPaletteCount; ++row) {
        const PaletteTone tone = (*tones)[static_cast<std::size_t>(row)];
        for (int k = 0; k < kColoursPerRow; ++k) {
            // Dark to light along the row.
            const int value = 50 + k * 205 / (kColoursPerRow - 1);
            const QColor colour = QColor::fromHsv(tone.hue, tone.saturation, value);
            painter.fillRect(k * kSwatch + 1, row * kPaletteRowHeight + 2, kSwatch - 2,
                             kPaletteRowHeight - 4, colour);
        }
    }
    return picture;
}

QIcon PriorityPicture(bool on) {
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A tile and a sprite: with priority the tile is drawn over the sprite.
    const QRect tile(3, 9, 18, 18);
    const QRect sprite(12, 4, 16, 16);
    const QColor tileColour = on ? QColor(60, 140, 60) : QColor(150, 150, 150);
    const QColor spriteColour(200, 60, 60);
    if (on) {
        painter.setBrush(spriteColour);
        painter.drawEllipse(sprite);
        painter.setBrush(tileColour);
        painter.drawRect(tile);
    } else {
        painter.setBrush(tileColour);
        painter.drawRect(tile);
        painter.setBrush(spriteColour);
        painter.drawEllipse(sprite);
    }
    painter.setPen(QPen(on ? QColor(230, 180, 0) : QColor(110, 110, 110), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(1, 1, 30, 30);
    return QIcon(pixmap);
}

QIcon FlipPicture(bool horizontal) {
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!horizontal) {
        // The same drawing turned a quarter: arrows up and down.
        painter.translate(32, 0);
        painter.rotate(90);
    }
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(16, 3, 16, 29);
    painter.setBrush(QColor(40, 90, 200));
    painter.drawPolygon(QPolygon({QPoint(13, 8), QPoint(3, 16), QPoint(13, 24)}));
    painter.setBrush(QColor(200, 200, 220));
    painter.drawPolygon(QPolygon({QPoint(19, 8), QPoint(29, 16), QPoint(19, 24)}));
    return QIcon(pixmap);
}

QImage BlankTile() {
    QImage tile(menufile::kCellPixels, menufile::kCellPixels, QImage::Format_RGB32);
    tile.fill(kAreaBackground);
    return tile;
}

}  // namespace zarnick
