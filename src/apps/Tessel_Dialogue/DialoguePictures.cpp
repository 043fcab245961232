/*
 * Makes the editor's pictures. The text box background is painted on each call with QPainter. The
 * three button pictures and the program icon are fetched by name from the shared widget kit.
 */
#include "apps/Tessel_Dialogue/DialoguePictures.h"

#include <QPainter>

#include "widgets/Icons.h"

namespace dialoguewindow {

QImage TextBoxBackground() {
    // RGB32 has no alpha channel, so the dark blue fill stays visible in the corners the rounded
    // frame leaves uncovered.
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
    // The parchment starts at y 12 but x 6, which leaves a taller band of frame along the top for
    // the rivets.
    p.drawRoundedRect(QRectF(6, 12, 386, 86), 5, 5);
    // Rivets on the frame's top edge.
    p.setBrush(QColor(224, 192, 96));
    // Rivets fall at x 20, 80, 140, 200, 260, 320 and 380, seven in all, because the next one,
    // 440, is past the 398-pixel width.
    for (int x = 20; x < 398; x += 60) {
        p.drawEllipse(QPointF(x, 7.5), 2.2, 2.2);
    }
    return picture;
}

QPixmap SavePicture() {
    return widgets::KitPixmap(QStringLiteral("save"));
}

QPixmap FindPicture() {
    return widgets::KitPixmap(QStringLiteral("find"));
}

QPixmap HelpPicture() {
    return widgets::KitPixmap(QStringLiteral("help"));
}

QIcon ProgramIcon() {
    return widgets::KitIcon(QStringLiteral("dialogue"));
}

}  // namespace dialoguewindow
