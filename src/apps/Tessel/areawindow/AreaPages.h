#pragma once

#include <array>
#include <functional>
#include <string>

#include <QGroupBox>

#include "core/areaprops/StartingStatistics.h"
#include "core/areaprops/TileProperties.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace rooms {
class MessagePresenter;
class RoomSession;
struct AreaFields;
}  // namespace rooms

namespace areawindow {

class HexField;

// "Area Properties 1": the open area's pointers (shown) and header fields
// (edited, read back by "Patch to Game").
class PropertiesPage : public QGroupBox {
    Q_OBJECT
  public:
    explicit PropertiesPage(QWidget* parent = nullptr);
    void show(const rooms::AreaFields& fields);
    void store(rooms::AreaFields& fields) const;

    HexField* roomData1Pointer() const { return roomData_; }
    HexField* objectPointer() const { return objectPointer_; }
    HexField* tablePointer() const { return tablePointer_; }
    QCheckBox* allowTime() const { return allowTime_; }
    HexField* scrollX() const { return scrollX_; }
    HexField* scrollY() const { return scrollY_; }
    HexField* screensWide() const { return screensWide_; }
    HexField* screensHigh() const { return screensHigh_; }

  private:
    HexField* roomData_;
    HexField* objectPointer_;
    HexField* tablePointer_;
    QCheckBox* allowTime_;
    HexField* scrollX_;
    HexField* scrollY_;
    HexField* screensWide_;
    HexField* screensHigh_;
};

// "Area Tile Properties (not understood)": four bytes a tile type, changed
// in the block held in memory until "Patch to Game".
class TilePropertiesPage : public QGroupBox {
    Q_OBJECT
  public:
    TilePropertiesPage(rooms::RoomSession& session, QWidget* parent = nullptr);
    // A new area: its block's pointer, and tile "00" shown.
    void areaOpened(const QString& pointerText);
    void showTile(int tile);
    void remember();

    QListWidget* tileList() const { return list_; }
    HexField* field(int k) const { return fields_[static_cast<std::size_t>(k)]; }
    HexField* pointer() const { return pointer_; }
    QPushButton* rememberButton() const { return remember_; }

  private:
    rooms::RoomSession& session_;
    HexField* pointer_;
    QListWidget* list_;
    std::array<HexField*, kTilePropertyBytes> fields_{};
    QPushButton* remember_;
};

// "Compressed Graphics": a block out of the image into a file and back.
class GraphicsPage : public QGroupBox {
    Q_OBJECT
  public:
    GraphicsPage(rooms::RoomSession& session, rooms::MessagePresenter& presenter,
                 QWidget* parent = nullptr);
    QComboBox* graphicsList() const { return list_; }
    void decompress();
    void recompress();

    // Asks a Yes/No question; true for Yes.
    using Question = std::function<bool(QWidget* parent, const std::string& text)>;
    void setQuestion(Question question) { question_ = std::move(question); }

  private:
    std::uint32_t chosenOffset() const;

    rooms::RoomSession& session_;
    rooms::MessagePresenter& presenter_;
    QComboBox* list_;
    Question question_;
};

// "Starting Statistics": read once, saved all at once.
class StatisticsPage : public QGroupBox {
    Q_OBJECT
  public:
    StatisticsPage(rooms::RoomSession& session, rooms::MessagePresenter& presenter,
                   QWidget* parent = nullptr);
    void read();
    void save();

    HexField* field(int k) const { return fields_[static_cast<std::size_t>(k)]; }
    QComboBox* season() const { return season_; }
    QComboBox* weekday() const { return weekday_; }
    QComboBox* day() const { return day_; }

  private:
    rooms::RoomSession& session_;
    rooms::MessagePresenter& presenter_;
    std::array<HexField*, kStatFieldCount> fields_{};
    QComboBox* season_;
    QComboBox* weekday_;
    QComboBox* day_;
    std::uint8_t weekdayByte_ = 0;
};

}  // namespace areawindow
