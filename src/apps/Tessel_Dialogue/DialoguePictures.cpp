#include "apps/Tessel_Dialogue/DialoguePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace dialoguewindow {

namespace {

QPixmap blank() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

}  // namespace

QImage TextBoxBackground() {
    QImage picture(398, 106, QImage::Format_RGB32);
    picture.fill(QColor(24, 40, 96));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // A wooden frame with a parchment inside, as the game frames its messages.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 72, 32));
    p.drawRoundedRect(QRectF(1, 1, 396, 104), 10, 10);
    p.setBrush(QColor(168, 112, 56));
    p.drawRoundedRect(QRectF(4, 4, 390, 98), 8, 8);
    p.setBrush(QColor(248, 236, 200));
    p.drawRoundedRect(QRectF(6, 12, 386, 86), 5, 5);
    // Rivets on the frame's top edge.
    p.setBrush(QColor(224, 192, 96));
    for (int x = 20; x < 398; x += 60) {
        p.drawEllipse(QPointF(x, 7.5), 2.2, 2.2);
    }
    return picture;
}

QPixmap SavePicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A floppy disk.
    p.setPen(QPen(QColor(20, 20, 40), 1.2));
    p.setBrush(QColor(48, 72, 160));
    QPainterPath disk;
    disk.moveTo(3, 3);
    disk.lineTo(25, 3);
    disk.lineTo(29, 7);
    disk.lineTo(29, 29);
    disk.lineTo(3, 29);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(QColor(210, 214, 222));
    p.drawRect(QRectF(8, 3, 15, 9));
    p.setBrush(QColor(48, 72, 160));
    p.drawRect(QRectF(17, 4.5, 4, 6));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(7, 16, 18, 13));
    p.setPen(QPen(QColor(150, 150, 170), 1));
    for (int y = 20; y <= 26; y += 3) {
        p.drawLine(QPointF(9, y), QPointF(23, y));
    }
    return pixmap;
}

QPixmap FindPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A magnifying glass over a line of text.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    for (int y = 6; y <= 24; y += 6) {
        p.drawLine(QPointF(3, y), QPointF(y == 24 ? 12 : 18, y));
    }
    p.setPen(QPen(QColor(90, 50, 20), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(29, 29));
    p.setPen(QPen(QColor(30, 30, 30), 2.5));
    p.setBrush(QColor(180, 220, 255, 170));
    p.drawEllipse(QPointF(15, 14), 8.5, 8.5);
    return pixmap;
}

QPixmap HelpPicture() {
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A question mark on a green sign.
    p.setPen(QPen(QColor(20, 70, 20), 1.5));
    p.setBrush(QColor(60, 170, 70));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    QFont font(QStringLiteral("Sans Serif"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
    return pixmap;
}

QIcon ProgramIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A speech bubble with dots of text.
    p.setPen(QPen(QColor(90, 60, 20), 1.5));
    p.setBrush(QColor(248, 236, 200));
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 28, 19), 6, 6);
    QPainterPath tail;
    tail.moveTo(8, 20);
    tail.lineTo(6, 29);
    tail.lineTo(15, 21);
    tail.closeSubpath();
    p.drawPath(bubble.united(tail));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 20));
    for (int x = 9; x <= 23; x += 7) {
        p.drawEllipse(QPointF(x, 12.5), 2, 2);
    }
    return QIcon(pixmap);
}

}  // namespace dialoguewindow
