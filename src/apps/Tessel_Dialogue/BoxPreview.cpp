#include "apps/Tessel_Dialogue/BoxPreview.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace dialoguewindow {

namespace {

const QColor kBoxFill(24, 32, 104);
const QColor kBoxBorder(232, 232, 240);
const QColor kLetter(248, 248, 248);
const QColor kKeyword(255, 214, 90);
const QColor kKeywordFill(70, 60, 130);
const QColor kAnswer(140, 230, 160);
const QColor kFault(235, 40, 40);

int pagesOf(const dialogue::BoxLayout& layout) {
    return std::max<int>(1, static_cast<int>(layout.pages.size()));
}

}  // namespace

BoxPreview::BoxPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BoxPreview"));
    font_.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                       QStringLiteral("Courier New")});
    font_.setStyleHint(QFont::TypeWriter);
    font_.setPixelSize(kCellHeight * 3 / 4);
    font_.setBold(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BoxPreview::showBox(dialogue::BoxLayout layout) {
    layout_ = std::move(layout);
    updateGeometry();
    adjustSize();
    update();
}

QSize BoxPreview::sizeHint() const {
    const int pages = pagesOf(layout_);
    return {kPageWidth + 2 * kGap, pages * (kPageHeight + kGap) + kGap};
}

void BoxPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setFont(font_);
    QPoint at(kGap, kGap);
    if (layout_.pages.empty()) {
        paintPage(painter, dialogue::BoxPage{}, at);
        return;
    }
    for (const dialogue::BoxPage& page : layout_.pages) {
        paintPage(painter, page, at);
        at.ry() += kPageHeight + kGap;
    }
}

void BoxPreview::paintPage(QPainter& painter, const dialogue::BoxPage& page, QPoint at) const {
    const QRect box(at, QSize(kPageWidth, kPageHeight));
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    painter.fillPath(outline, kBoxFill);
    painter.setPen(
        QPen(page.pastEnd ? kFault : kBoxBorder, 3, page.pastEnd ? Qt::DashLine : Qt::SolidLine));
    painter.drawPath(outline);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPoint text = at + QPoint(kMargin, kMargin);
    for (std::size_t row = 0; row < page.lines.size(); ++row) {
        const dialogue::BoxLine& line = page.lines[row];
        const int y = text.y() + static_cast<int>(row) * kCellHeight;
        for (const dialogue::BoxGlyph& glyph : line.glyphs) {
            const QRect cell(text.x() + glyph.column * kCellWidth, y,
                             std::max(1, glyph.width) * kCellWidth, kCellHeight);
            paintGlyph(painter, glyph, cell);
        }
        if (line.cutWord) {
            // A word runs over the edge: a red bar just inside the border.
            const int x = text.x() + dialogue::kBoxColumns * kCellWidth + 2;
            painter.fillRect(QRect(x, y + 3, 4, kCellHeight - 6), kFault);
        }
    }
    if (page.pastEnd) {
        painter.setPen(kFault);
        painter.drawText(box, Qt::AlignCenter, tr("(empty page)"));
    }
}

void BoxPreview::paintGlyph(QPainter& painter, const dialogue::BoxGlyph& glyph, QRect cell) const {
    using Kind = dialogue::BoxGlyph::Kind;
    const QString shown = QString::fromStdU16String(glyph.text);
    QColor colour = kLetter;
    switch (glyph.kind) {
        case Kind::Space:
            return;
        case Kind::Keyword:
            painter.fillRect(cell.adjusted(1, 2, -1, -2), kKeywordFill);
            colour = kKeyword;
            break;
        case Kind::UnknownField:
            painter.fillRect(QRect(cell.left() + 1, cell.bottom() - 3, cell.width() - 2, 3),
                             kFault);
            colour = kFault;
            break;
        case Kind::Answer:
            colour = kAnswer;
            break;
        case Kind::Letter:
            break;
    }
    painter.setPen(colour);
    if (shown.size() <= std::max(1, glyph.width)) {
        // One character a column, as the game prints them.
        for (qsizetype k = 0; k < shown.size(); ++k) {
            const QRect one(cell.left() + static_cast<int>(k) * kCellWidth, cell.top(), kCellWidth,
                            kCellHeight);
            painter.drawText(one, Qt::AlignCenter, shown.mid(k, 1));
        }
        return;
    }
    // A field name longer than the room the game gives it: squeezed in.
    QFont narrow = font_;
    narrow.setStretch(std::max(
        40, 100 * static_cast<int>(cell.width()) / (static_cast<int>(shown.size()) * kCellWidth)));
    painter.save();
    painter.setFont(narrow);
    painter.drawText(cell, Qt::AlignCenter, shown);
    painter.restore();
}

}  // namespace dialoguewindow
