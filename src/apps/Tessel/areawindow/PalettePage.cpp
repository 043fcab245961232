/*
 * Edits the session's palettes: the list loads one into the session, a cell click copies that
 * cell's channels into the red slider and the green_ and blue_ fields, and the slider or the
 * gradient writes the selected cell back through the session. The page owns selected_, green_ and
 * blue_; ColourGrid and GradientPicker only draw and report clicks. The grid and swatch are
 * redrawn when the session reports a PaletteColour change, or directly when a write is refused.
 */
#include "apps/Tessel/areawindow/PalettePage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include "core/areaprops/RoomSession.h"
#include "core/image/Messages.h"
#include "widgets/Text.h"

namespace areawindow {

namespace {

constexpr const char* kTitle = rooms::messages::kTitle;
constexpr int kMarkerSize = 16;

QColor displayColour(const romimage::Channels& c) {
    const romimage::Rgb rgb = romimage::ChannelsToRgb(c);
    return {rgb.red, rgb.green, rgb.blue};
}

}  // namespace

PalettePage::PalettePage(rooms::RoomSession& session, romimage::Messages& messages, QWidget* parent)
    : QGroupBox(QStringLiteral("Game Palettes"), parent),
      session_(session),
      messages_(messages),
      list_(new QComboBox(this)),
      grid_(new ColourGrid(this)),
      red_(new QScrollBar(Qt::Horizontal, this)),
      gradient_(new GradientPicker(this)),
      swatch_(new QLabel(this)),
      saveRom_(new QPushButton(QStringLiteral("SAVE TO ROM"), this)),
      saveTpl_(new QPushButton(QStringLiteral("SAVE TO TLP"), this)) {
    for (const std::string_view name : PaletteNames()) {
        list_->addItem(widgets::QText(name));
    }
    // saveToImage tests this -1 to tell that no palette is loaded yet.
    list_->setCurrentIndex(-1);  // no palette until the page is first shown
    list_->setMaxVisibleItems(20);
    red_->setRange(0, kChannelTop);
    red_->setPageStep(4);
    red_->setToolTip(QStringLiteral("Red"));
    swatch_->setFixedSize(40, 40);
    swatch_->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch_->setAutoFillBackground(true);

    auto* layout = new QGridLayout(this);
    layout->addWidget(list_, 0, 0, 1, 3);
    layout->addWidget(grid_, 1, 0, 1, 3, Qt::AlignLeft);
    layout->addWidget(red_, 2, 0, 1, 3);
    layout->addWidget(gradient_, 3, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(swatch_, 3, 1, Qt::AlignLeft | Qt::AlignTop);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(saveRom_);
    buttons->addWidget(saveTpl_);
    buttons->addStretch();
    layout->addLayout(buttons, 3, 2, 2, 1);
    layout->setColumnStretch(2, 1);

    connect(list_, &QComboBox::activated, this, &PalettePage::loadPalette);
    connect(grid_, &ColourGrid::cellClicked, this, &PalettePage::selectCell);
    // The slider's value is dropped here; colourChanged reads red_ itself.
    connect(red_, &QScrollBar::valueChanged, this, [this] { colourChanged(); });
    connect(gradient_, &GradientPicker::picked, this, &PalettePage::pickFromGradient);
    connect(saveRom_, &QPushButton::clicked, this, &PalettePage::saveToImage);
    connect(saveTpl_, &QPushButton::clicked, this, &PalettePage::saveToTplFile);
    session_.onChanged([this](const rooms::SessionChange& change) { sessionChanged(change); });
    // Until a palette is loaded the grid shows the session's current cells with cell 0 selected.
    grid_->setColours(cells(), selected_);
    gradient_->drawGradient(0);
}

const PaletteCells& PalettePage::cells() const {
    return session_.palette();
}

void PalettePage::loadPalette(int k) {
    // Keeps the list in step when the load is asked for in code rather than by the list.
    if (list_->currentIndex() != k) {
        list_->setCurrentIndex(k);
    }
    // On failure the error is reported and the selection and channels stay as they were.
    if (auto loaded = session_.loadPalette(k); !loaded) {
        messages_.fail(kTitle, loaded.error());
        return;
    }
    // Re-selecting the same cell pulls its channels from the palette just loaded.
    selectCell(selected_);
}

void PalettePage::selectCell(int cell) {
    // Cell numbers outside 0 to kPaletteCells - 1 are ignored.
    if (cell < 0 || cell >= kPaletteCells) {
        return;
    }
    selected_ = cell;
    const romimage::Channels c = cells()[static_cast<std::size_t>(cell)];
    blue_ = c.blue;
    green_ = c.green;
    {
        // Without the blocker the slider's valueChanged would run colourChanged and write the
        // cell's own colour back to the session.
        const QSignalBlocker block(red_);
        red_->setValue(c.red);
    }
    showGradient();
    showColour();
}

void PalettePage::colourChanged() {
    showGradient();
    setColour();
}

void PalettePage::showGradient() {
    gradient_->drawGradient(red_->value());
    // The chosen point is scaled by kGradientStep and shifted by kMarkerOffset to give the
    // marker's top-left.
    gradient_->setMarker(
        {kGradientStep * green_ - kMarkerOffset, kGradientStep * blue_ - kMarkerOffset});
}

void PalettePage::setColour() {
    const romimage::Channels colour = {static_cast<std::uint8_t>(red_->value()),
                                       static_cast<std::uint8_t>(green_),
                                       static_cast<std::uint8_t>(blue_)};
    // Before a palette is loaded there is nothing to colour: the grid
    // shows the selection alone.
    if (session_.paletteIndex() < 0 || !session_.setPaletteColour(selected_, colour)) {
        showColour();
    }
}

void PalettePage::sessionChanged(const rooms::SessionChange& change) {
    if (change.kind == rooms::ChangeKind::PaletteColour) {
        showColour();
    }
}

void PalettePage::pickFromGradient(QPoint pixel, bool dragging) {
    // PickFromGradient turns the pixel into green, blue and the marker's top-left.
    const GradientPick pick = PickFromGradient(pixel.x(), pixel.y(), dragging);
    green_ = pick.green;
    blue_ = pick.blue;
    gradient_->setMarker({pick.markerX, pick.markerY});
    setColour();
}

void PalettePage::showColour() {
    grid_->setColours(cells(), selected_);
    QPalette colours = swatch_->palette();
    colours.setColor(QPalette::Window, displayColour(cells()[static_cast<std::size_t>(selected_)]));
    swatch_->setPalette(colours);
}

void PalettePage::saveToImage() {
    // With no palette chosen in the list there is nothing to write.
    if (list_->currentIndex() < 0) {
        return;
    }
    if (auto change = session_.writePalette(); !change) {
        messages_.fail(kTitle, change.error());
    }
}

void PalettePage::saveToTplFile() {
    if (!session_.HasImage()) {
        return;
    }
    const auto path = session_.writePaletteFile();
    if (!path) {
        messages_.fail(kTitle, path.error());
        return;
    }
    // The saved file's path follows on its own line.
    messages_.inform(kTitle, "Palette saved to:\r\n" + path.value());
}

ColourGrid::ColourGrid(QWidget* parent) : QWidget(parent) {
    // One pixel is added to each side so that the selection outline on the last column or row
    // stays inside: 16 columns of 12 pixels give a width of 193.
    setFixedSize(kPaletteColumns * kCell + 1, kPaletteCells / kPaletteColumns * kCell + 1);
}

void ColourGrid::setColours(const PaletteCells& cells, int selected) {
    cells_ = cells;
    selected_ = selected;
    update();
}

QColor ColourGrid::colourAt(int cell) const {
    return displayColour(cells_[static_cast<std::size_t>(cell)]);
}

void ColourGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (int i = 0; i < kPaletteCells; ++i) {
        // Cell i sits at column i % kPaletteColumns and row i / kPaletteColumns: with 16 columns
        // of 12 pixels, cell 17 starts at (12, 12).
        const QRect r(i % kPaletteColumns * kCell, i / kPaletteColumns * kCell, kCell, kCell);
        painter.fillRect(r, colourAt(i));
    }
    const QRect chosen(selected_ % kPaletteColumns * kCell, selected_ / kPaletteColumns * kCell,
                       kCell, kCell);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(chosen);
    painter.setPen(QPen(Qt::white, 1));
    // A black and an inner white outline keep the selection visible on dark and light cells.
    painter.drawRect(chosen.adjusted(1, 1, -1, -1));
}

void ColourGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const int column = p.x() / kCell;
    const int row = p.y() / kCell;
    // This drops presses on the extra edge pixel: x = 192 gives column 16, which is rejected.
    if (column >= 0 && column < kPaletteColumns && row >= 0 &&
        row < kPaletteCells / kPaletteColumns) {
        emit cellClicked(row * kPaletteColumns + column);
    }
}

GradientPicker::GradientPicker(QWidget* parent)
    : QWidget(parent), picture_(kGradientSize, kGradientSize, QImage::Format_RGB32) {
    setFixedSize(kGradientSize, kGradientSize);
    setCursor(Qt::CrossCursor);
}

void GradientPicker::drawGradient(int red) {
    for (int g = 0; g <= kChannelTop; ++g) {
        for (int b = 0; b <= kChannelTop; ++b) {
            // Each channel value c shows as c * 8, so 4 shows as 32.
            const QColor colour(red * 8, g * 8, b * 8);
            for (int dy = 0; dy < kGradientStep; ++dy) {
                for (int dx = 0; dx < kGradientStep; ++dx) {
                    // Each colour fills a kGradientStep square, green along x and blue along y.
                    picture_.setPixelColor(kGradientStep * g + dx, kGradientStep * b + dy, colour);
                }
            }
        }
    }
    update();
}

void GradientPicker::setMarker(QPoint topLeft) {
    marker_ = topLeft;
    update();
}

void GradientPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
    // A ring around the chosen point, which lies at the marker's centre.
    const QRect ring(marker_ + QPoint(4, 4), QSize(kMarkerSize - 8, kMarkerSize - 8));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(ring);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(ring.adjusted(1, 1, -1, -1));
}

void GradientPicker::mousePressEvent(QMouseEvent* event) {
    emit picked(event->position().toPoint(), false);
}

void GradientPicker::mouseMoveEvent(QMouseEvent* event) {
    // Moves report a pick only while the left button is held, and mark it as a drag.
    if (event->buttons() & Qt::LeftButton) {
        emit picked(event->position().toPoint(), true);
    }
}

}  // namespace areawindow
