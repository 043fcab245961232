/*
 * Draws a dialogue entry's layout as a stack of text-box pages, one under another with gaps.
 * showBox() stores the layout and resizes the widget to sizeHint(). paintEvent() paints only the
 * pages inside the exposed rectangle, each as frame, page number, lines, prompt and empty-page
 * mark. A glyph comes from the game's font when setGameFont() supplied one and the character has a
 * code in it; otherwise it is drawn as text in the monospaced font_. Game glyph images are cached
 * per code and ink colour.
 */
#include "apps/Tessel_Dialogue/BoxPreview.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "core/dialogue/TextCodec.h"

namespace dialoguewindow {

namespace {

const QColor kBoxFill(24, 32, 104);
const QColor kBoxBorder(232, 232, 240);
const QColor kLetter(248, 248, 248);
const QColor kKeyword(255, 214, 90);
const QColor kKeywordFill(70, 60, 130);
const QColor kAnswer(140, 230, 160);
const QColor kFault(235, 40, 40);
const QColor kPageNumber(150, 160, 200);

}  // namespace

BoxPreview::BoxPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BoxPreview"));
    font_.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                       QStringLiteral("Courier New")});
    font_.setStyleHint(QFont::TypeWriter);
    // Text fills three quarters of a cell's height.
    font_.setPixelSize(kCellHeight * 3 / 4);
    font_.setBold(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BoxPreview::setGameFont(std::vector<dialogue::GlyphPixels> glyphs,
                             const dialogue::CharacterTable* characters) {
    glyphs_ = std::move(glyphs);
    characters_ = characters;
    // The cached images were made from the old glyphs, so all of them go.
    glyphImages_.clear();
    update();
}

const QImage& BoxPreview::glyphImage(std::uint16_t code, QColor ink) const {
    const auto key = std::pair(code, ink.rgba());
    if (const auto known = glyphImages_.find(key); known != glyphImages_.end()) {
        return known->second;
    }
    // The checker stays out: the box's own fill shows through it.
    QImage glyph(dialogue::kGlyphWidth, dialogue::kGlyphHeight, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    // Pixel value 3 is drawn in the ink, 2 in a shade of 40% ink and 60% box fill, and lower
    // values not at all. For the letter colour the shade works out near (114, 118, 162).
    const QColor shade = QColor::fromRgbF(0.4F * ink.redF() + 0.6F * kBoxFill.redF(),
                                          0.4F * ink.greenF() + 0.6F * kBoxFill.greenF(),
                                          0.4F * ink.blueF() + 0.6F * kBoxFill.blueF());
    // The caller has checked that code indexes glyphs_.
    const auto& pixels = glyphs_[code];
    for (int y = 0; y < dialogue::kGlyphHeight; ++y) {
        for (int x = 0; x < dialogue::kGlyphWidth; ++x) {
            const auto colour = pixels[dialogue::PixelAt(x, y)];
            if (colour >= 2) {
                glyph.setPixelColor(x, y, colour == 3 ? ink : shade);
            }
        }
    }
    return glyphImages_.emplace(key, std::move(glyph)).first->second;
}

bool BoxPreview::paintGameGlyph(QPainter& painter, char16_t character, QRect cell,
                                QColor ink) const {
    const auto code = dialogue::CharToCode(character, characters_);
    // With no game font, glyphs_ is empty and every character falls back to the text font.
    if (!code || *code >= glyphs_.size()) {
        return false;
    }
    // The glyph image is scaled to a single cell, whatever the glyph's width in columns.
    painter.drawImage(QRect(cell.topLeft(), QSize(kCellWidth, kCellHeight)),
                      glyphImage(*code, ink));
    return true;
}

void BoxPreview::showBox(dialogue::BoxLayout layout) {
    layout_ = std::move(layout);
    // updateGeometry() makes layouts ask sizeHint() again, and adjustSize() resizes the widget to
    // it.
    updateGeometry();
    adjustSize();
    update();
}

int BoxPreview::pageHeight(const dialogue::BoxPage& page) {
    const auto hidden = static_cast<int>(std::count_if(
        page.lines.begin(), page.lines.end(), [](const auto& line) { return line.hidden; }));
    // Hidden lines are drawn below the box under a note, so each adds one cell's height; e.g. two
    // hidden lines add kNoteHeight + 2 * kCellHeight.
    return kPageHeight + (hidden > 0 ? kNoteHeight + hidden * kCellHeight : 0);
}

QSize BoxPreview::sizeHint() const {
    int height = kGap;
    for (const dialogue::BoxPage& page : layout_.pages) {
        height += pageHeight(page) + kGap;
    }
    // An empty layout still reserves one blank page, the one paintEvent draws.
    if (layout_.pages.empty()) {
        height += kPageHeight + kGap;
    }
    return {kPageWidth + 2 * kGap, height};
}

void BoxPreview::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setFont(font_);
    QPoint at(kGap, kGap);
    if (layout_.pages.empty()) {
        paintPage(painter, dialogue::BoxPage{}, 0, at);
        return;
    }
    // Only the pages in sight: an entry may run to thousands of lines.
    const QRect shown = event->rect();
    // Stops at the first page that starts below the exposed area and skips pages that end above
    // it; the offset still advances past skipped pages.
    for (std::size_t k = 0; k < layout_.pages.size() && at.y() <= shown.bottom(); ++k) {
        const int height = pageHeight(layout_.pages[k]);
        if (at.y() + height >= shown.top()) {
            // A lone page gets number 0, which draws no number.
            paintPage(painter, layout_.pages[k], layout_.pages.size() > 1 ? k + 1 : 0, at);
        }
        at.ry() += height + kGap;
    }
}

void BoxPreview::paintPage(QPainter& painter, const dialogue::BoxPage& page, std::size_t number,
                           QPoint at) const {
    const QRect box(at, QSize(kPageWidth, kPageHeight));
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath outline;
    // Inset by half the 3-pixel pen, so the whole border stays inside the box.
    outline.addRoundedRect(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    painter.fillPath(outline, kBoxFill);
    painter.setPen(
        QPen(page.empty ? kFault : kBoxBorder, 3, page.empty ? Qt::DashLine : Qt::SolidLine));
    painter.drawPath(outline);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (number > 0) {
        // The page's number, as messages name it, on the frame's corner.
        QFont small = font_;
        small.setBold(false);
        small.setPixelSize(kMargin);
        painter.save();
        painter.setFont(small);
        painter.setPen(kPageNumber);
        painter.drawText(QRect(box.right() - 4 * kMargin, box.top(), 4 * kMargin - 4, kMargin),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(number));
        painter.restore();
    }
    const QPoint text = at + QPoint(kMargin, kMargin);
    int y = text.y();
    bool noted = false;
    for (const dialogue::BoxLine& line : page.lines) {
        // Only the first hidden line moves drawing below the box and writes the note; every later
        // line follows on from there.
        if (line.hidden && !noted) {
            // Below the box: what the game never shows.
            y = box.bottom() + 1;
            painter.setPen(kFault);
            QFont note = font_;
            note.setBold(false);
            note.setPixelSize(kNoteHeight - 4);
            painter.save();
            painter.setFont(note);
            painter.drawText(QRect(box.left(), y, box.width(), kNoteHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, tr("not shown in the game"));
            painter.restore();
            y += kNoteHeight;
            noted = true;
        }
        paintLine(painter, line, QPoint(text.x(), y));
        y += kCellHeight;
    }
    if (page.prompt) {
        paintPrompt(painter, page, text);
    }
    if (page.empty) {
        painter.setPen(kFault);
        painter.drawText(box, Qt::AlignCenter, tr("(empty page)"));
    }
}

void BoxPreview::paintLine(QPainter& painter, const dialogue::BoxLine& line, QPoint at) const {
    for (const dialogue::BoxGlyph& glyph : line.glyphs) {
        // A glyph spans its width in columns, and never less than one column.
        const QRect cell(at.x() + glyph.column * kCellWidth, at.y(),
                         std::max(1, glyph.width) * kCellWidth, kCellHeight);
        paintGlyph(painter, glyph, cell, line.hidden);
    }
    // A hidden line is struck through from its start to the right edge of its last glyph.
    if (line.hidden && !line.glyphs.empty()) {
        const auto& last = line.glyphs.back();
        const int right = at.x() + (last.column + std::max(1, last.width)) * kCellWidth;
        painter.fillRect(QRect(at.x(), at.y() + kCellHeight / 2 - 1, right - at.x(), 3), kFault);
    }
    if (line.cutWord) {
        // A word runs over the edge: a red bar just inside the border.
        const int x = at.x() + dialogue::kBoxColumns * kCellWidth + 2;
        painter.fillRect(QRect(x, at.y() + 3, 4, kCellHeight - 6), kFault);
    }
}

void BoxPreview::paintPrompt(QPainter& painter, const dialogue::BoxPage& page, QPoint text) const {
    // The prompt's cell is the last column of the last line of the box.
    const QRect cell(text.x() + (dialogue::kBoxColumns - 1) * kCellWidth,
                     text.y() + (dialogue::kBoxLines - 1) * kCellHeight, kCellWidth, kCellHeight);
    if (page.underPrompt) {
        // The character the prompt hides.
        painter.setPen(QPen(kFault, 2));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
    }
    QPolygon triangle;
    const int middle = cell.center().x();
    const int top = cell.top() + kCellHeight / 3;
    // A downward triangle two thirds of a cell wide and one third of a cell high.
    triangle << QPoint(middle - kCellWidth / 3, top) << QPoint(middle + kCellWidth / 3, top)
             << QPoint(middle, top + kCellHeight / 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(page.underPrompt ? kFault : kLetter);
    painter.drawPolygon(triangle);
    painter.setBrush(Qt::NoBrush);
}

void BoxPreview::paintGlyph(QPainter& painter, const dialogue::BoxGlyph& glyph, QRect cell,
                            bool hidden) const {
    using Kind = dialogue::BoxGlyph::Kind;
    const QString shown = QString::fromStdU16String(glyph.text);
    // Hidden text is red, except that a keyword keeps its own colour.
    QColor colour = hidden ? kFault : kLetter;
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
            colour = hidden ? kFault : kAnswer;
            break;
        case Kind::Letter:
            break;
    }
    // Only single-character letters and answers try the game font; keywords and unknown fields are
    // always drawn as text.
    if ((glyph.kind == Kind::Letter || glyph.kind == Kind::Answer) && glyph.text.size() == 1 &&
        paintGameGlyph(painter, glyph.text[0], cell, colour)) {
        return;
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
    // The stretch percent is 100 × columns ÷ characters, at least 40: five characters in two
    // columns give 40, and three in two give 66.
    narrow.setStretch(std::max(
        40, 100 * static_cast<int>(cell.width()) / (static_cast<int>(shown.size()) * kCellWidth)));
    painter.save();
    painter.setFont(narrow);
    painter.drawText(cell, Qt::AlignCenter, shown);
    painter.restore();
}

}  // namespace dialoguewindow
