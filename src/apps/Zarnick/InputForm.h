#pragma once

#include <array>
#include <optional>
#include <string>

#include <QDialog>
#include <QImage>

#include "core/image/Messages.h"
#include "core/menudesign/TileValues.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zarnick {

class PaletteChooser;

// The value dialog ("Tile has what values?"): a cell's nine values with its
// preview, palette, priority and flips. It has no title bar and can only be
// closed by "Set Values" with every value within 0-255.
class InputForm : public QDialog {
    Q_OBJECT
  public:
    // `square` is the cell's 16 x 16 picture; `menuName` picks the palette
    // picture; `cellText` is the cell as it stands.
    InputForm(const QImage& square, const std::string& menuName, const std::string& cellText,
              romimage::Messages& messages, QWidget* parent = nullptr);

    // The cell text "Set Values" built; nothing until it has closed the dialog.
    const std::optional<std::string>& result() const { return result_; }
    const TileValues& values() const { return values_; }
    bool horizontalFlip() const { return values_.horizontalFlip(); }
    bool verticalFlip() const { return values_.verticalFlip(); }

    // The preview's 50 x 50 picture as shown.
    QImage previewPicture() const;
    QLineEdit* field(int index) const { return fields_.at(static_cast<std::size_t>(index)); }
    QRadioButton* paletteOption(int palette) const;
    bool hasPalettePicture() const;
    QPushButton* priorityButton() const { return priority_; }
    bool priorityShowsOn() const { return priorityShowsOn_; }
    QPushButton* flipButton(int index) const { return mirror_.at(static_cast<std::size_t>(index)); }
    QPushButton* setValuesButton() const { return setValues_; }

    void choosePalette(int palette);
    void togglePriority();
    void flipHorizontally();
    void flipVertically();
    void SetValues();

  public slots:
    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWidgets(const std::string& menuName);
    void showValues();
    void showPreview();
    void showPriority();
    bool filterFieldKey(int index, QKeyEvent* event);

    romimage::Messages& messages_;
    TileValues values_;
    QImage square_;
    std::optional<std::string> result_;
    bool priorityShowsOn_ = false;

    QLabel* preview_ = nullptr;
    PaletteChooser* palettes_ = nullptr;
    QPushButton* priority_ = nullptr;
    std::array<QPushButton*, 2> mirror_{};
    std::array<QLineEdit*, kFieldCount> fields_{};
    QPushButton* setValues_ = nullptr;
};

}  // namespace zarnick
