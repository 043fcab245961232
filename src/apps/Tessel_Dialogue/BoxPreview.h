#pragma once

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

#include <vector>

#include "core/dialogue/CharacterTable.h"
#include "core/dialogue/GameFont.h"
#include "core/dialogue/TextBox.h"

namespace dialoguewindow {

// The entry as the game's text box shows it: each page a box of 28 columns
// by 3 lines of 8 x 16-pixel characters, drawn twice as large, the pages
// stacked from top to bottom. Keywords take their game width and stand out,
// unknown fields are underlined in red; letters take the game's own glyphs
// when its font could be read. The prompt is drawn where the game
// draws it when another page follows. In red: a word cut at the right edge,
// a character under the prompt, an empty page, and the lines past the third,
// struck through below their box.
class BoxPreview : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kScale = 2;
    static constexpr int kCellWidth = 8 * kScale;
    static constexpr int kCellHeight = 16 * kScale;
    static constexpr int kMargin = 6 * kScale;  // inside the box's border
    static constexpr int kGap = 6;              // between pages
    static constexpr int kPageWidth = dialogue::kBoxColumns * kCellWidth + 2 * kMargin;
    static constexpr int kPageHeight = dialogue::kBoxLines * kCellHeight + 2 * kMargin;
    static constexpr int kNoteHeight = 18;  // the note above lines past the box

    explicit BoxPreview(QWidget* parent = nullptr);

    void showBox(dialogue::BoxLayout layout);
    // Letters drawn with the game's own glyphs, `glyphs[code]` for each code
    // of the font; none: the preview's own letters.
    // `characters`: the user's characters beside the codec's (may be none).
    void setGameFont(std::vector<dialogue::GlyphPixels> glyphs,
                     const dialogue::CharacterTable* characters = nullptr);
    bool drawsGameFont() const { return !glyphs_.empty(); }
    const dialogue::BoxLayout& shownBox() const { return layout_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

    // The height a page takes, the lines past its box included.
    static int pageHeight(const dialogue::BoxPage& page);

  private:
    void paintPage(QPainter& painter, const dialogue::BoxPage& page, std::size_t number,
                   QPoint at) const;
    void paintLine(QPainter& painter, const dialogue::BoxLine& line, QPoint at) const;
    void paintPrompt(QPainter& painter, const dialogue::BoxPage& page, QPoint text) const;
    void paintGlyph(QPainter& painter, const dialogue::BoxGlyph& glyph, QRect cell,
                    bool hidden) const;

    // Draws `code`'s glyph into `cell` in the colours given; false when the
    // game's font is not known or has no such code.
    bool paintGameGlyph(QPainter& painter, char16_t character, QRect cell, QColor ink) const;
    const QImage& glyphImage(std::uint16_t code, QColor ink) const;

    dialogue::BoxLayout layout_;
    QFont font_;
    std::vector<dialogue::GlyphPixels> glyphs_;
    const dialogue::CharacterTable* characters_ = nullptr;
    // Each glyph in each colour drawn so far.
    mutable std::map<std::pair<std::uint16_t, QRgb>, QImage> glyphImages_;
};

}  // namespace dialoguewindow
