#pragma once

#include <array>
#include <cstdint>

#include <QTimer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollBar;
class QStackedWidget;
class QToolButton;

namespace romimage {
class Messages;
}

namespace rooms {
struct SessionChange;
}

namespace mapwindow {
class MapWindow;
}

namespace areawindow {

class GraphicsPage;
class PalettePage;
class PropertiesPage;
class StatisticsPage;
class TilePropertiesPage;

// "Building to edit": the area chooser and five pages of what the map window
// does not show (the area's header fields, tile properties, compressed
// graphics, palettes, starting statistics), docked to the map window's right.
class Form2 : public QWidget {
    Q_OBJECT
  public:
    Form2(mapwindow::MapWindow& map, romimage::Messages& messages, QWidget* parent = nullptr);

    // Opens the area chosen in the area list, as a click on it does.
    void chooseArea(int area);
    void showPage(int page);
    void dock();

    QComboBox* areaList() const { return areaList_; }
    QComboBox* menuSetList() const { return menuSetList_; }
    QCheckBox* solidityCheck() const { return solidity_; }
    QScrollBar* pageScroll() const { return pageScroll_; }
    QLabel* helpBox() const { return help_; }
    int currentPage() const;
    PropertiesPage* propertiesPage() const { return properties_; }
    TilePropertiesPage* tilePage() const { return tiles_; }
    GraphicsPage* graphicsPage() const { return graphics_; }
    PalettePage* palettePage() const { return palette_; }
    StatisticsPage* statisticsPage() const { return statistics_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window stays for the whole run: it closes with the map window only.
    void closeEvent(QCloseEvent* event) override;

  private:
    void areaShown();
    void storeAreaFields();
    void chooseMenuSet();
    void sessionChanged(const rooms::SessionChange& change);
    void showHelp(const QString& text, bool warning);
    std::uint32_t imageHeaderSize() const;

    mapwindow::MapWindow& map_;
    romimage::Messages& messages_;
    QComboBox* areaList_;
    QComboBox* menuSetList_;
    QCheckBox* solidity_;
    std::array<QToolButton*, 3> solidTiles_{};
    QStackedWidget* pages_;
    QScrollBar* pageScroll_;
    QLabel* help_;
    PropertiesPage* properties_;
    TilePropertiesPage* tiles_;
    GraphicsPage* graphics_;
    PalettePage* palette_;
    StatisticsPage* statistics_;
    QTimer dockTimer_;
    int openArea_ = -1;
    bool mapClosing_ = false;
    bool firstReadRunning_ = false;
};

}  // namespace areawindow
