#pragma once

#include <functional>
#include <optional>

#include <QDialog>

class QComboBox;
class QPushButton;

namespace dorvane {

// The available areas dialog: any of the game's areas as a door's
// destination, while the map in view stays. It has no close box: "OK" (once
// an entry is chosen) closes it; Escape leaves everything as it was.
class Form1 : public QDialog {
    Q_OBJECT
  public:
    using HelpShower = std::function<void(QWidget* parent, const QString& text)>;

    explicit Form1(HelpShower help, QWidget* parent = nullptr);

    std::optional<int> chosenEntry() const { return chosen_; }

    QComboBox* areaList() const { return areaList_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* helpButton() const { return helpButton_; }

  private:
    HelpShower help_;
    std::optional<int> chosen_;
    QComboBox* areaList_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

}  // namespace dorvane
