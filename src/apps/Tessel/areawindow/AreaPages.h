#pragma once

#include <array>
#include <string>

#include <QGroupBox>

#include "core/areaprops/StartingStatistics.h"
#include "core/areaprops/TileProperties.h"
#include "core/rooms/AreaFields.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace romimage {
class Messages;
}

namespace rooms {
class RoomSession;
}

namespace areawindow {

class HexField;

// "Area Properties 1": the open area's pointers (shown) and header fields
// (edited: every change goes to the session, which "Patch to Game" writes).
class PropertiesPage : public QGroupBox {
    Q_OBJECT
  public:
    explicit PropertiesPage(QWidget* parent = nullptr);
    // Sets only the fields whose text differs, so that a field being typed
    // in keeps its cursor.
    void show(const rooms::AreaFields& fields);
    // The editable fields as they stand.
    rooms::AreaFields typed() const;

    HexField* roomData1Pointer() const { return roomData_; }
    HexField* objectPointer() const { return objectPointer_; }
    HexField* tablePointer() const { return tablePointer_; }
    QCheckBox* allowTime() const { return allowTime_; }
    HexField* scrollX() const { return scrollX_; }
    HexField* scrollY() const { return scrollY_; }
    HexField* screensWide() const { return screensWide_; }
    HexField* screensHigh() const { return screensHigh_; }

  signals:
    // The user changed an editable field.
    void edited();

  private:
    bool showing_ = false;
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
    TilePropertiesPage(rooms::RoomSession& session, romimage::Messages& messages,
                       QWidget* parent = nullptr);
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
    romimage::Messages& messages_;
    HexField* pointer_;
    QListWidget* list_;
    std::array<HexField*, kTilePropertyBytes> fields_{};
    QPushButton* remember_;
};

// "Compressed Graphics": a block out of the image into a file and back.
class GraphicsPage : public QGroupBox {
    Q_OBJECT
  public:
    GraphicsPage(rooms::RoomSession& session, romimage::Messages& messages,
                 QWidget* parent = nullptr);
    QComboBox* graphicsList() const { return list_; }
    void decompress();
    // Asks first when the file's size is not the block's.
    void recompress();

  private:
    std::uint32_t chosenOffset() const;

    rooms::RoomSession& session_;
    romimage::Messages& messages_;
    QComboBox* list_;
};

// "Starting Statistics": read once, saved all at once.
class StatisticsPage : public QGroupBox {
    Q_OBJECT
  public:
    StatisticsPage(rooms::RoomSession& session, romimage::Messages& messages,
                   QWidget* parent = nullptr);
    void read();
    void save();

    HexField* field(int k) const { return fields_[static_cast<std::size_t>(k)]; }
    QComboBox* season() const { return season_; }
    QComboBox* weekday() const { return weekday_; }
    QComboBox* day() const { return day_; }

  private:
    rooms::RoomSession& session_;
    romimage::Messages& messages_;
    std::array<HexField*, kStatFieldCount> fields_{};
    QComboBox* season_;
    QComboBox* weekday_;
    QComboBox* day_;
};

}  // namespace areawindow
