#include "apps/Tessel/mapwindow/ProgramPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace mapwindow {

namespace {

// A 16 x 16 map cell of a few flat tiles: grass, soil, water, wood.
void drawTile(QPainter& p, int x, int y, int kind) {
    static const QColor base[] = {QColor(72, 152, 56), QColor(150, 104, 56), QColor(56, 104, 200),
                                  QColor(176, 128, 72)};
    static const QColor mark[] = {QColor(104, 192, 72), QColor(120, 80, 40), QColor(120, 168, 240),
                                  QColor(128, 88, 48)};
    p.fillRect(x, y, 16, 16, base[kind]);
    p.setPen(mark[kind]);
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
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The cartridge.
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(6, 12, 20, 18), 2, 2);
    p.setBrush(QColor(90, 90, 100));
    p.drawRect(QRectF(10, 16, 12, 8));
    // The arrow into it.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 170, 60));
    QPainterPath arrow;
    arrow.moveTo(13, 1);
    arrow.lineTo(19, 1);
    arrow.lineTo(19, 7);
    arrow.lineTo(23, 7);
    arrow.lineTo(16, 14);
    arrow.lineTo(9, 7);
    arrow.lineTo(13, 7);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return QIcon(pixmap);
}

QIcon OpenButtonIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(120, 90, 20), 1));
    p.setBrush(QColor(230, 190, 80));
    p.drawRect(4, 9, 24, 17);
    p.drawRect(4, 6, 10, 4);
    return QIcon(pixmap);
}

QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::black);
    QPainter p(&pixmap);
    drawTile(p, 0, 0, 0);
    drawTile(p, 16, 0, 1);
    drawTile(p, 0, 16, 3);
    drawTile(p, 16, 16, 2);
    return QIcon(pixmap);
}

QCursor PaintbrushCursor() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Handle from top right to the ferrule, bristles at the bottom left.
    p.setPen(QPen(QColor(0, 0, 0), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(28, 3), QPointF(12, 19));
    p.setPen(QPen(QColor(170, 110, 50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(28, 3), QPointF(12, 19));
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(200, 200, 210));
    p.drawPolygon(QPolygonF({QPointF(9, 17), QPointF(14, 22), QPointF(11, 25), QPointF(6, 20)}));
    p.setBrush(QColor(220, 40, 40));
    p.drawPolygon(QPolygonF({QPointF(6, 20), QPointF(11, 25), QPointF(1, 31), QPointF(0, 30)}));
    p.end();
    return QCursor(pixmap, 0, 31);
}

QCursor NormalCursor() {
    return QCursor(Qt::ArrowCursor);
}

}  // namespace mapwindow
