#pragma once

#include <QWidget>

#include "core/dialogue/TextBox.h"

namespace dialoguewindow {

// The entry as the game's text box shows it: each page a box of 28 columns
// by 3 lines of 8 x 16-pixel characters, drawn twice as large, the pages
// stacked from top to bottom. Keywords take their game width and stand out,
// unknown fields are underlined in red, a word cut at the right edge and a
// page past the end are marked in red.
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

    explicit BoxPreview(QWidget* parent = nullptr);

    void showBox(dialogue::BoxLayout layout);
    const dialogue::BoxLayout& shownBox() const { return layout_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void paintPage(QPainter& painter, const dialogue::BoxPage& page, QPoint at) const;
    void paintGlyph(QPainter& painter, const dialogue::BoxGlyph& glyph, QRect cell) const;

    dialogue::BoxLayout layout_;
    QFont font_;
};

}  // namespace dialoguewindow
