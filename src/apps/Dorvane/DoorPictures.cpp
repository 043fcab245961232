/*
 * Draws the editor's own pictures with QPainter at run time. The 320 x 200 splash shows a door and
 * three lines of text. The 16 x 16 unknown tile is a checkerboard with a pixel mask drawn over it.
 * The four icons are looked up by name in the shared kit.
 */
#include "apps/Dorvane/DoorPictures.h"

#include <QPainter>

#include "widgets/Icons.h"

namespace dorvane {

namespace {

const QColor kWood(150, 92, 44);
const QColor kWoodDark(96, 56, 24);
const QColor kBrass(232, 190, 60);

// A wooden door in a frame, standing open a little on a dark room.
void drawDoor(QPainter& p, const QRectF& frame) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 20, 36));
    p.drawRect(frame);
    // The door leaf starts 8% in from the frame's left and 5% down, is 72% of the frame's width
    // and reaches its bottom. For the splash's 80 x 136 frame at (24, 40), that gives 57.6 x 129.2
    // at (30.4, 46.8).
    const QRectF leaf(frame.left() + frame.width() * 0.08, frame.top() + frame.height() * 0.05,
                      frame.width() * 0.72, frame.height() * 0.95);
    p.setBrush(kWood);
    p.setPen(QPen(kWoodDark, 2));
    p.drawRect(leaf);
    // Three lines at a quarter, a half and three quarters of the leaf's width divide it into four
    // panels. Each line is inset 4 pixels at the top and bottom.
    for (int k = 1; k < 4; ++k) {
        const double x = leaf.left() + leaf.width() * k / 4;
        p.drawLine(QPointF(x, leaf.top() + 4), QPointF(x, leaf.bottom() - 4));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBrass);
    p.drawEllipse(QPointF(leaf.right() - leaf.width() * 0.15, leaf.center().y()), 3.5, 3.5);
    // The light falling through the gap.
    p.setBrush(QColor(255, 236, 160));
    // The strip runs from one pixel past the leaf's right edge to the frame's right edge. In the
    // splash that is 104 - 88 - 1 = 15 pixels wide.
    p.drawRect(
        QRectF(leaf.right() + 1, leaf.top(), frame.right() - leaf.right() - 1, leaf.height()));
}

}  // namespace

QImage DorvaneSplashPicture() {
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 28, 20));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawDoor(p, QRectF(24, 40, 80, 136));
    p.setPen(QColor(250, 214, 120));
    QFont title(QStringLiteral("Sans Serif"), 30, QFont::Bold);
    p.setFont(title);
    p.drawText(QRect(112, 48, 200, 60), Qt::AlignCenter, QStringLiteral("Dorvane"));
    QFont small(QStringLiteral("Sans Serif"), 10);
    p.setFont(small);
    p.setPen(QColor(230, 220, 200));
    p.drawText(QRect(112, 108, 200, 60), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("where every door of the farm leads"));
    p.setPen(QColor(160, 140, 120));
    p.drawText(QRect(112, 160, 200, 20), Qt::AlignCenter, QStringLiteral("loading..."));
    return picture;
}

QImage UnknownTilePicture() {
    QImage picture(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Dividing by 4 groups pixels into 4 x 4 blocks, and a block is dark when its column
            // and row sum is even. Pixel (5, 1) is in block (1, 0), which is light.
            const bool dark = ((x / 4) + (y / 4)) % 2 == 0;
            picture.setPixelColor(x, y, dark ? QColor(56, 0, 56) : QColor(88, 24, 88));
        }
    }
    // A question mark of single pixels, readable at 16 x 16.
    static const char* const kMark[] = {
        "..XXXX..", ".XX..XX.", ".....XX.", "....XX..",
        "...XX...", "...XX...", "........", "...XX...",
    };
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (kMark[row][column] == 'X') {
                // The 8 x 8 mask is offset 4 pixels on each axis, which centres it in the 16 x 16
                // tile.
                picture.setPixelColor(4 + column, 4 + row, QColor(240, 200, 240));
            }
        }
    }
    return picture;
}

QIcon KeyIcon() {
    return widgets::KitIcon(QStringLiteral("key"));
}

QIcon FolderGlobeIcon() {
    return widgets::KitIcon(QStringLiteral("folder-globe"));
}

QIcon CartridgeIcon() {
    return widgets::KitIcon(QStringLiteral("cartridge"));
}

QIcon DorvaneIcon() {
    return widgets::KitIcon(QStringLiteral("dorvane"));
}

}  // namespace dorvane
