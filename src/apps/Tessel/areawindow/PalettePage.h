#pragma once

#include <QGroupBox>
#include <QImage>

#include "core/areaprops/PaletteEditor.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace romimage {
class Messages;
}

namespace rooms {
class RoomSession;
struct SessionChange;
}  // namespace rooms

namespace areawindow {

class ColourGrid;
class GradientPicker;

// "Game Palettes": the session's palette as a 16 x 8 grid; the selected
// colour changes with the red slider and the green-by-blue gradient, and the
// palette goes back into the image or out to a TPL file.
class PalettePage : public QGroupBox {
    Q_OBJECT
  public:
    PalettePage(rooms::RoomSession& session, romimage::Messages& messages,
                QWidget* parent = nullptr);

    QComboBox* paletteList() const { return list_; }
    QScrollBar* redSlider() const { return red_; }
    GradientPicker* gradient() const { return gradient_; }
    ColourGrid* grid() const { return grid_; }
    QPushButton* saveToRom() const { return saveRom_; }
    QPushButton* saveToTpl() const { return saveTpl_; }
    QLabel* swatch() const { return swatch_; }

    const PaletteCells& cells() const;
    int selectedCell() const { return selected_; }
    int green() const { return green_; }
    int blue() const { return blue_; }

    void loadPalette(int k);
    void selectCell(int cell);
    void pickFromGradient(QPoint pixel, bool dragging);
    void saveToImage();
    void saveToTplFile();

  private:
    void colourChanged();
    void showGradient();
    void setColour();
    void sessionChanged(const rooms::SessionChange& change);
    void showColour();

    rooms::RoomSession& session_;
    romimage::Messages& messages_;
    int selected_ = 0;
    int green_ = 0;
    int blue_ = 0;

    QComboBox* list_;
    ColourGrid* grid_;
    QScrollBar* red_;
    GradientPicker* gradient_;
    QLabel* swatch_;
    QPushButton* saveRom_;
    QPushButton* saveTpl_;
};

// The 128 colour cells, 16 a row; the selected one has a border.
class ColourGrid : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kCell = 12;
    explicit ColourGrid(QWidget* parent = nullptr);
    void setColours(const PaletteCells& cells, int selected);
    QColor colourAt(int cell) const;

  signals:
    void cellClicked(int cell);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    PaletteCells cells_{};
    int selected_ = 0;
};

// The 96 x 96 gradient of every green (across) and blue (down) at one red,
// with the marker over the chosen point.
class GradientPicker : public QWidget {
    Q_OBJECT
  public:
    explicit GradientPicker(QWidget* parent = nullptr);
    void drawGradient(int red);
    void setMarker(QPoint topLeft);
    QPoint marker() const { return marker_; }
    const QImage& picture() const { return picture_; }

  signals:
    void picked(QPoint pixel, bool dragging);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QImage picture_;
    QPoint marker_;
};

}  // namespace areawindow
