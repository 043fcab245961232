#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include <QImage>
#include <QWidget>

#include "core/doors/ErrorBox.h"
#include "core/doors/PointerSession.h"
#include "core/image/Messages.h"

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QToolButton;

namespace widgets {
class UndoActions;
}

namespace dorvane {

class DoorMapView;
class Prompts;

// The door editor's main window: the map of the ranch, mountain or town
// drawn from the map editor's working file and the compiled menus, the
// buttons for the pointer patch, the area and "Patch to Game", and the two
// door pages. Picking a door and clicking the map sets where the door leads.
class PointerWindow : public QWidget {
    Q_OBJECT
  public:
    PointerWindow(std::filesystem::path menusFolder, Prompts& prompts, romimage::Messages& messages,
                  QWidget* parent = nullptr);
    ~PointerWindow() override;

    // The buttons' and menus' actions, as the user starts them.
    void NewPatch();
    void OpenPatch();
    // An image or patch named on the command line (PointerSession::OpenAtStart).
    void OpenAtStart(const QString& path);
    void ChooseMap(MapKind kind);
    void ChooseOtherArea();
    void PatchToGame();
    void ChooseDoor(int list, int position);
    void DrawView();
    void mapHovered(int cell);
    void mapPressed(int cell, Qt::MouseButton button);
    // The Edit menu's Undo and Redo of door placements.
    void Undo();
    void Redo();
    // A door of the list of where the doors lead, double-clicked.
    void ChooseListedDoor(int door);
    // The image's door table read again, as whenever the window is
    // activated: doors another program changed show both destinations.
    void ReadImage();
    // The chosen door's record and base from the image (Edit menu, and the
    // door list's context menu).
    void TakeFromImage();

    const PointerSession& session() const { return session_; }
    const ErrorBox& errorBox() const { return errors_; }
    bool ended() const { return ended_; }
    int lastHoveredCell() const { return lastCell_; }

    // The parts, for the tests.
    DoorMapView* map() const { return map_; }
    QScrollBar* horizontalScroll() const { return hScroll_; }
    QScrollBar* verticalScroll() const { return vScroll_; }
    QScrollBar* pageScroll() const { return pageScroll_; }
    QToolButton* pointerPatchButton() const { return patchFileButton_; }
    QToolButton* openAreaButton() const { return openAreaButton_; }
    QToolButton* patchToGameButton() const { return patchToGameButton_; }
    QToolButton* halfTileButton() const { return halfTileButton_; }
    QPushButton* helpButton() const { return helpButton_; }
    QPushButton* pageHelpButton(int page) const {
        return pageHelp_.at(static_cast<std::size_t>(page));
    }
    QMenu* pointerPatchMenu() const { return patchFileMenu_; }
    QMenu* openAreaMenu() const { return openAreaMenu_; }
    QMenu* halfTileMenu() const { return halfTileMenu_; }
    QAction* action(const QString& caption) const;
    QComboBox* doorList(int list) const { return lists_.at(static_cast<std::size_t>(list)); }
    QStackedWidget* doorPages() const { return pages_; }
    QLabel* statusLine() const { return status_; }
    // Which area the working file in view holds.
    QLabel* workingFileLine() const { return workingFileLine_; }
    QImage unknownTile() const { return unknownTile_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QMenu* editMenu() const { return editMenu_; }
    widgets::UndoActions* undoActions() const { return undoActions_; }
    // Every door and where it leads.
    QListWidget* doorsList() const { return doorsList_; }
    QAction* takeFromImageAction() const { return takeFromImage_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void buildWidgets();
    void buildMenus();
    QWidget* buildDoorPage(DoorPage page, int firstList);
    // The menu bar with the Edit menu, over everything else.
    void buildEditMenu();
    void buildDoorsList();
    void loadMenus(const MenusLoaded& loaded);
    // What the window shows of each change of the session.
    void changed(const Change& change);
    void patchOpened();
    void areaChosen();
    void doorSelected();
    void halfTilesSet();
    void scrolled(QScrollBar* bar);
    // A placed door's blue square stays on its tile as the map scrolls.
    void placedSquareFollowsTheMap();
    void showStatus();
    // Where the doors lead: the list and the map's markers.
    void showDoorsList();
    void showMarkers();
    // The placed door's blue square after an undo or redo.
    void showPlacedSquare();
    // The placed door's square onto its cell; hidden, false, when no cell in
    // view holds it.
    bool movePlacedSquare();
    void historyStepped();
    // What the window shows of where the doors lead, after any change of them.
    void doorsChanged();
    void showNotice(const std::string& notice);
    void doorsListMenu(const QPoint& at);
    // A file or image another program changed, doors both changed or a door
    // with nothing to take are no fault of the program's: they warn; anything
    // else is an error.
    void stepRefused(const romimage::Error& error, const std::string& title);
    static void showElided(QLabel* line, const QString& text);
    void showHelpText(std::string_view text);
    void report(const romimage::Error& error);
    QImage menuCell(std::size_t entry) const;

    std::filesystem::path menusFolder_;
    Prompts& prompts_;
    romimage::Messages& messages_;
    PointerSession session_;
    ErrorBox errors_;
    bool ended_ = false;
    std::vector<QImage> menuPictures_;
    QImage unknownTile_;
    QString lastFolder_;
    int lastCell_ = -1;

    DoorMapView* map_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QToolButton* halfTileButton_ = nullptr;
    QToolButton* patchFileButton_ = nullptr;
    QToolButton* openAreaButton_ = nullptr;
    QToolButton* patchToGameButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QMenu* patchFileMenu_ = nullptr;
    QMenu* openAreaMenu_ = nullptr;
    QMenu* halfTileMenu_ = nullptr;
    QAction* otherAreasAction_ = nullptr;
    QWidget* doorPanel_ = nullptr;
    QLabel* doorHint_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QScrollBar* pageScroll_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    std::array<QComboBox*, kDoorListCount> lists_{};
    std::array<QPushButton*, 2> pageHelp_{};
    QLabel* status_ = nullptr;
    QLabel* workingFileLine_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* editMenu_ = nullptr;
    widgets::UndoActions* undoActions_ = nullptr;
    QAction* takeFromImage_ = nullptr;
    QLabel* doorsListTitle_ = nullptr;
    QListWidget* doorsList_ = nullptr;
};

}  // namespace dorvane
