#pragma once

#include <QWidget>

namespace mapwindow {

// The borderless start-up picture, centred on the screen, kept out of the
// task bar.
class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace mapwindow
