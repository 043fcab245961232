/*
 * Draws the splash picture in code, with a tiled field strip along the bottom under a title and a
 * subtitle, and hands out the editor's icons and paintbrush cursor from the shared kit by name.
 */
#include "apps/Tessel/mapwindow/ProgramPictures.h"

#include <QPainter>

#include "widgets/Icons.h"

namespace mapwindow {

namespace {

// A 16 x 16 map cell of a few flat tiles: grass, soil, water, wood.
void drawTile(QPainter& p, int x, int y, int kind) {
    // Kind indexes both colour tables, so it must be 0 to 3.
    static const QColor base[] = {QColor(72, 152, 56), QColor(150, 104, 56), QColor(56, 104, 200),
                                  QColor(176, 128, 72)};
    static const QColor mark[] = {QColor(104, 192, 72), QColor(120, 80, 40), QColor(120, 168, 240),
                                  QColor(128, 88, 48)};
    p.fillRect(x, y, 16, 16, base[kind]);
    p.setPen(mark[kind]);
    // Four short strokes at offsets from 1 to 13 mark the tile; for k = 1 and kind 0 the stroke
    // starts at (6, 8). Kind 2 strokes are 4 pixels wide, the others 2.
    for (int k = 0; k < 4; ++k) {
        const int dx = (k * 5 + kind * 3) % 13 + 1;
        const int dy = (k * 7 + kind) % 13 + 1;
        p.drawLine(x + dx, y + dy, x + dx + (kind == 2 ? 3 : 1), y + dy);
    }
}

}  // namespace

QImage SplashPicture() {
    QImage picture(307, 204, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter p(&picture);
    // A strip of field along the bottom, the way the editor shows a map.
    for (int x = 0; x < 307; x += 16) {
        for (int y = 140; y < 204; y += 16) {
            // Four rows at y 140 to 188. The last row is all kind 2; elsewhere a cell is kind 1
            // when its column index plus row index is a multiple of 5, e.g. x 32, y 140 gives 2 +
            // 8 = 10. The column at x 304 runs past the 307-pixel edge and is clipped.
            const int kind = y >= 188 ? 2 : ((x / 16 + y / 16) % 5 == 0 ? 1 : 0);
            drawTile(p, x, y, kind);
        }
    }
    QFont title(QStringLiteral("Sans Serif"), 40, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(127, 255, 127));
    p.drawText(QRect(0, 24, 307, 64), Qt::AlignCenter, QStringLiteral("Tessel"));
    QFont small(QStringLiteral("Sans Serif"), 10);
    p.setFont(small);
    p.setPen(QColor(224, 224, 224));
    p.drawText(QRect(0, 88, 307, 40), Qt::AlignCenter,
               QStringLiteral("a map editor for the farm game"));
    return picture;
}

QIcon PatchButtonIcon() {
    return widgets::KitIcon(QStringLiteral("patch"));
}

QIcon OpenButtonIcon() {
    return widgets::KitIcon(QStringLiteral("open"));
}

QIcon ProgramIcon() {
    return widgets::KitIcon(QStringLiteral("tessel"));
}

QCursor PaintbrushCursor() {
    // The bristles' tip is the hot spot.
    return widgets::KitCursor(QStringLiteral("paintbrush"), 0, 31);
}

QCursor NormalCursor() {
    return QCursor(Qt::ArrowCursor);
}

}  // namespace mapwindow
