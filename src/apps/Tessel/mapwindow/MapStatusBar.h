#pragma once

#include <QLabel>
#include <QWidget>

namespace mapwindow {

// The strip under the map window: the cell under the pointer (two lines),
// then the open area and the outcome of the last "Patch to Game". Texts too
// long for the strip are cut with an ellipsis; the whole text is the
// line's tooltip.
class MapStatusBar : public QWidget {
    Q_OBJECT
  public:
    explicit MapStatusBar(QWidget* parent = nullptr);

    void showCell(const QString& position, const QString& contents);
    void showArea(const QString& area);
    void showPatch(const QString& patch);

    // The whole texts, as shown or cut.
    QString cellPosition() const { return position_->toolTip(); }
    QString cellContents() const { return contents_->toolTip(); }
    QString area() const { return area_->toolTip(); }
    QString patch() const { return patch_->toolTip(); }
    QLabel* positionLine() const { return position_; }
    QLabel* contentsLine() const { return contents_; }
    QLabel* areaLine() const { return area_; }
    QLabel* patchLine() const { return patch_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setLine(QLabel* line, const QString& text);
    void fitLines();

    QLabel* position_ = nullptr;
    QLabel* contents_ = nullptr;
    QLabel* area_ = nullptr;
    QLabel* patch_ = nullptr;
};

}  // namespace mapwindow
