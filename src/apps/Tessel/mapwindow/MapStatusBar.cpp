/*
 * Builds the dark status strip as a three-row grid of plain-text labels. The position and contents
 * lines each span both columns, and the last row splits into the area on the left and the patch
 * outcome on the right, in green. Every show call goes through setLine, which keeps the full text
 * as the tooltip and shows it cut to the label's current width. On resize, fitLines cuts each line
 * again from its tooltip, so the tooltip is the only place the whole text is kept.
 */
#include "apps/Tessel/mapwindow/MapStatusBar.h"

#include <QFontMetrics>
#include <QGridLayout>

#include "core/rooms/MapLayout.h"

namespace mapwindow {

namespace {

const QColor kStrip(40, 40, 40);
const QColor kText(225, 225, 225);
const QColor kPatchText(150, 230, 150);
constexpr int kMargin = 3;
constexpr int kFontPixels = 11;

}  // namespace

MapStatusBar::MapStatusBar(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    QPalette strip = palette();
    strip.setColor(QPalette::Window, kStrip);
    strip.setColor(QPalette::WindowText, kText);
    setPalette(strip);
    QFont font = this->font();
    font.setPixelSize(kFontPixels);
    setFont(font);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin, 2, kMargin, 2);
    grid->setHorizontalSpacing(2 * kMargin);
    grid->setVerticalSpacing(0);
    // The Ignored horizontal policy and a zero minimum width let a long text be cut instead of
    // widening the strip; widths come from the layout alone.
    for (QLabel** line : {&position_, &contents_, &area_, &patch_}) {
        *line = new QLabel(this);
        (*line)->setFixedHeight(kStatusLineHeight);
        (*line)->setTextFormat(Qt::PlainText);
        (*line)->setMinimumWidth(0);
        (*line)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QPalette green = patch_->palette();
    green.setColor(QPalette::WindowText, kPatchText);
    patch_->setPalette(green);
    patch_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(position_, 0, 0, 1, 2);
    grid->addWidget(contents_, 1, 0, 1, 2);
    grid->addWidget(area_, 2, 0);
    grid->addWidget(patch_, 2, 1);
    // The columns share width 2 to 3, so the area gets two fifths of the bottom row and the patch
    // outcome three fifths.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
}

void MapStatusBar::showCell(const QString& position, const QString& contents) {
    setLine(position_, position);
    setLine(contents_, contents);
}

void MapStatusBar::showArea(const QString& area) {
    setLine(area_, area);
}

void MapStatusBar::showPatch(const QString& patch) {
    setLine(patch_, patch);
}

void MapStatusBar::setLine(QLabel* line, const QString& text) {
    line->setToolTip(text);
    // Cuts the text to the label's width at this moment; fitLines cuts it again after the layout
    // gives the label its final width.
    line->setText(QFontMetrics(line->font()).elidedText(text, Qt::ElideRight, line->width()));
}

void MapStatusBar::fitLines() {
    for (QLabel* line : {position_, contents_, area_, patch_}) {
        // Cuts again from the tooltip, never from the shown text, which may already end in an
        // ellipsis.
        setLine(line, line->toolTip());
    }
}

void MapStatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The labels take their widths from the layout, which runs first.
    layout()->activate();
    fitLines();
}

}  // namespace mapwindow
