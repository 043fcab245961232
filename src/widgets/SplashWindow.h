#pragma once

#include <QImage>
#include <QWidget>

namespace widgets {

// A program's borderless start-up picture, centred on the screen, kept out
// of the task bar.
class SplashWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SplashWindow(const QImage& picture, QWidget* parent = nullptr);

    const QImage& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage picture_;
};

}  // namespace widgets
