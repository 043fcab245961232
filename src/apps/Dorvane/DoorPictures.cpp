#include "apps/Dorvane/DoorPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace dorvane {

namespace {

const QColor kWood(150, 92, 44);
const QColor kWoodDark(96, 56, 24);
const QColor kBrass(232, 190, 60);
const QColor kBrassDark(150, 110, 20);

// A wooden door in a frame, standing open a little on a dark room.
void drawDoor(QPainter& p, const QRectF& frame) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 20, 36));
    p.drawRect(frame);
    const QRectF leaf(frame.left() + frame.width() * 0.08, frame.top() + frame.height() * 0.05,
                      frame.width() * 0.72, frame.height() * 0.95);
    p.setBrush(kWood);
    p.setPen(QPen(kWoodDark, 2));
    p.drawRect(leaf);
    for (int k = 1; k < 4; ++k) {
        const double x = leaf.left() + leaf.width() * k / 4;
        p.drawLine(QPointF(x, leaf.top() + 4), QPointF(x, leaf.bottom() - 4));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kBrass);
    p.drawEllipse(QPointF(leaf.right() - leaf.width() * 0.15, leaf.center().y()), 3.5, 3.5);
    // The light falling through the gap.
    p.setBrush(QColor(255, 236, 160));
    p.drawRect(
        QRectF(leaf.right() + 1, leaf.top(), frame.right() - leaf.right() - 1, leaf.height()));
}

QPixmap canvas() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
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
                picture.setPixelColor(4 + column, 4 + row, QColor(240, 200, 240));
            }
        }
    }
    return picture;
}

QIcon KeyIcon() {
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kBrassDark, 1.5));
    p.setBrush(kBrass);
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setBrush(QColor(60, 40, 10));
    p.drawEllipse(QRectF(7, 7, 5, 5));
    // The shaft and its teeth, down to the lower right.
    QPainterPath shaft;
    shaft.moveTo(14, 12);
    shaft.lineTo(29, 27);
    shaft.lineTo(26, 30);
    shaft.lineTo(11, 15);
    shaft.closeSubpath();
    p.setBrush(kBrass);
    p.drawPath(shaft);
    p.drawRect(QRectF(21, 24, 4, 4));
    p.drawRect(QRectF(17, 20, 4, 3));
    return QIcon(pixmap);
}

QIcon FolderGlobeIcon() {
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(140, 100, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    p.drawRect(QRectF(2, 10, 22, 16));
    p.drawRect(QRectF(2, 7, 9, 4));
    // The globe in front of it.
    p.setPen(QPen(QColor(20, 60, 140), 1.2));
    p.setBrush(QColor(70, 140, 230));
    const QRectF globe(14, 12, 16, 16);
    p.drawEllipse(globe);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(globe.adjusted(4, 0, -4, 0));
    p.drawLine(QPointF(globe.left(), globe.center().y()),
               QPointF(globe.right(), globe.center().y()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(80, 170, 80));
    p.drawEllipse(QRectF(17, 15, 5, 4));
    p.drawEllipse(QRectF(23, 21, 4, 4));
    return QIcon(pixmap);
}

QIcon CartridgeIcon() {
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A grey game cartridge seen from the front, its label red.
    p.setPen(QPen(QColor(50, 50, 56), 1));
    p.setBrush(QColor(170, 170, 178));
    QPainterPath body;
    body.moveTo(5, 14);
    body.lineTo(27, 14);
    body.lineTo(27, 31);
    body.lineTo(5, 31);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(9, 18, 14, 9));
    // The arrow: the patch goes in.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 110, 200));
    QPainterPath arrow;
    arrow.moveTo(16, 13);
    arrow.lineTo(9, 6);
    arrow.lineTo(13, 6);
    arrow.lineTo(13, 0);
    arrow.lineTo(19, 0);
    arrow.lineTo(19, 6);
    arrow.lineTo(23, 6);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return QIcon(pixmap);
}

QIcon DorvaneIcon() {
    QPixmap pixmap = canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawDoor(p, QRectF(4, 1, 24, 30));
    return QIcon(pixmap);
}

}  // namespace dorvane
