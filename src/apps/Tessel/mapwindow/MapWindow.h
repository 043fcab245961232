#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "core/areaprops/RoomSession.h"
#include "core/image/Messages.h"
#include "core/rooms/CellBlock.h"
#include "core/rooms/MapLayout.h"
#include "core/rooms/PickerMenus.h"
#include "core/rooms/SettingsFile.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QStackedWidget;
class QToolButton;

namespace widgets {
class CellPictureGrid;
class UndoActions;
}  // namespace widgets

namespace mapwindow {

class MapMarkerOverlay;
class MapStatusBar;
class RestorePointsDialog;

// Where the editor keeps its own files: the program's folder (the scratch
// file), its settings file and its menus folder.
struct ProgramPlaces {
    std::filesystem::path programFolder;
    std::filesystem::path settingsFile;
    std::filesystem::path menusFolder;

    // The running program's own files folder (beside it unless it may not
    // write there): that folder, the program's name + ".ini", "menus".
    static ProgramPlaces ofThisProgram();
};

// What the window asks a file dialog: the caption, where it starts (a
// folder, or a file's full path to propose its name), the filters ("BPS
// patch (*.bps);;IPS patch (*.ips)") and whether a file is to be saved.
struct FileQuestion {
    QString caption;
    QString start;
    QString filter;
    bool save = false;
};

// Asks with the platform's file dialog; an empty path when the user cancels.
// A file to save whose name has no extension gets that of the filter chosen.
QString AskForFile(QWidget* parent, const FileQuestion& question);

// The map editor's main window: the 16 x 14-cell view of the open area, the
// tile picker pages right of it and the tool panel below them. It holds the
// run's room session and forwards the user's actions to it.
class MapWindow : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kNoCell = 255;    // no view cell hovered yet
    static constexpr int kAllCells = 255;  // DrawCells: every cell

    MapWindow(ProgramPlaces places, romimage::Messages& messages, QWidget* parent = nullptr);
    ~MapWindow() override;

    // The image chosen at start-up; `folder` is the chooser's folder, kept
    // for the rest of the run.
    void setImage(const QString& imagePath, const QString& folder);
    const QString& rememberedFolder() const { return rememberedFolder_; }

    // Reads area `area` out of the image and opens it here. False, with the
    // previous area kept, when the room cannot be opened or the user stays.
    // Unpatched edits of the open area are offered a patch first; unpatched
    // edits the working file keeps for this or another area of its kind may
    // be opened instead.
    bool SelectArea(int area);
    // Loads the current area afresh and shows it (the hidden "Open From a
    // Patch" button).
    void OpenArea();
    // Writes the open area back into the image; false (with a message) when
    // that was refused.
    bool PatchToGame();
    void LoadMenus();
    // Cell 0-223, or 255 for all of them.
    void DrawCells(int cell);
    void setSolidityMode(bool on);
    bool solidityMode() const { return solidityMode_; }

    rooms::RoomSession& session() { return session_; }
    const Settings& settings() const { return settings_; }
    const MapLayout& mapLayout() const { return layout_; }
    const ProgramPlaces& places() const { return places_; }

    // The parts, for the tests and the windows docked to this one.
    widgets::CellPictureGrid* view() const { return view_; }
    QScrollBar* horizontalScroll() const { return hScroll_; }
    QScrollBar* verticalScroll() const { return vScroll_; }
    QScrollBar* pageScroll() const { return iScroll_; }
    QWidget* rightFrame() const { return rightFrame_; }
    QWidget* toolFrame() const { return toolFrame_; }
    QToolButton* patchButton() const { return patchButton_; }
    QPushButton* specialButton() const { return specialButton_; }
    QPushButton* customButton() const { return customButton_; }
    QLineEdit* customText() const { return customText_; }
    QLabel* preview() const { return preview_; }
    QMenu* specialMenu() const { return specialMenu_; }
    QAction* specialAction(const QString& caption) const;
    int pickerPageCount() const { return static_cast<int>(pages_.size()); }
    widgets::CellPictureGrid* pickerPage(int page) const {
        return pages_.at(static_cast<std::size_t>(page));
    }
    int frontPage() const;
    const menufile::LoadedMenus& menus() const { return menus_; }
    const menufile::CellBytes& selectedTile() const { return selectedTile_; }
    std::uint8_t selectedValue() const { return selectedValue_; }
    int lastHoveredCell() const { return lastHoveredCell_; }

    // Picker and view pointer handling, as the mouse drives them.
    void pickerHovered(int page, QPoint pixel);
    void pickerPressed(int page, QPoint pixel, Qt::MouseButton button);
    void viewHovered(QPoint pixel, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void viewPressed(int cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void applyCustomValue();

    // The Special Features menu's actions.
    void MakeNullMenu();
    void Snapshot();
    void Mapshot();
    void SetPassword();
    // Opens the image's restore points; a restore makes the window read the
    // open area again from the image brought back.
    void RestorePoints();
    RestorePointsDialog* restorePointsDialog() const;
    // Asks for the password; an empty text when the user cancels.
    using PasswordPrompt = std::function<QString(QWidget* parent)>;
    void setPasswordPrompt(PasswordPrompt prompt) { passwordPrompt_ = std::move(prompt); }
    // Asks for the original image and where to save the patch, then writes
    // the BPS or IPS patch from that image to the open one.
    void MakePatch();
    using FilePicker = std::function<QString(QWidget* parent, const FileQuestion& question)>;
    void setFilePicker(FilePicker picker) { filePicker_ = std::move(picker); }
    std::filesystem::path nullMenuPath() const;

    // The Edit menu (in Special Features): undo and redo of the session's
    // steps, and the rectangle selection's copy, paste and fill.
    void undoStep();
    void redoStep();
    widgets::UndoActions* undoActions() const { return undoActions_; }
    // While on, a left drag on the map selects instead of painting.
    void setSelecting(bool on);
    bool selecting() const { return selecting_; }
    const std::optional<rooms::ViewRect>& selection() const { return selection_; }
    void selectCells(const rooms::ViewRect& rect);
    void clearSelection();
    void copySelection();
    // The copied cells with their top-left corner on the cell under the
    // pointer (or on the selection's when the pointer is elsewhere).
    void pasteAtPointer();
    // Every selected cell takes the selected tile and value.
    void fillSelection();
    const rooms::CellBlock& copiedCells() const { return copied_; }
    // The picture view cell i shows (cell size square).
    QImage cellImage(int cell) const;
    MapStatusBar* statusBar() const { return statusBar_; }
    MapMarkerOverlay* markerOverlay() const { return markers_; }
    bool markersShown() const;

  signals:
    // The first full view of an opened area is on the screen.
    void areaShown();
    // A patch wrote the area: its fields and tile properties now show what
    // the image holds, another program's changes the user left alone
    // included.
    void areaPatched();
    // The window is closing, and the program with it.
    void closing();
    // What Undo and Redo would do may have changed.
    void stepsChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Asks to patch the open area's unpatched edits before it is left;
    // false when the user stays (or the patch was refused).
    bool leaveOpenArea();
    void readSettings();
    void buildWidgets();
    void buildSpecialMenu();
    void runSpecialItem(const QString& caption);
    void applyLayout();
    void showAreaSteps();
    void scrolled();
    void forgetHoveredCell();
    widgets::CellPictureGrid* addPickerPage();
    void showPage(int page);
    QImage menuCell(std::size_t entry) const;
    void setPreview(const QImage& square);
    void sessionChanged(const rooms::SessionChange& change);
    // Shows why an edit was refused; false then.
    template <class T>
    bool accepted(const romimage::Result<T>& result) {
        if (!result) {
            messages_.fail(rooms::messages::kTitle, result.error());
        }
        return result.ok();
    }
    void pickCell(int cell);
    void buildEditMenu();
    void refreshSteps();
    void runStep(bool backwards);
    // A press on the map, a drag over it and letting go: a press and the
    // cells a left drag crosses are one step.
    void viewMousePressed(QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void viewDragged(QPoint pixel, Qt::MouseButtons buttons);
    void viewReleased(Qt::MouseButton button);
    // Ends the step of a drag or a paintbrush stroke, if one is open.
    void endStroke();
    void paintCells(const std::string& step, const std::vector<rooms::AreaCellEdit>& edits);
    void showSelection();
    int roomWidth() const;
    QImage renderView() const;
    bool saveCapture(const QImage& picture);
    void takeRestoredImage();
    // The status bar, the markers and the view's wheel and keys.
    void buildStatusAndMarkers();
    void showCellStatus(int cell);
    void refreshStatusAndMarkers();
    void showPatchOutcome();

    ProgramPlaces places_;
    romimage::Messages& messages_;
    rooms::RoomSession session_;
    Settings settings_;
    // The settings file as read at start: a close does not write over
    // settings another run of the editor saved meanwhile.
    romimage::FileGuard settingsGuard_;
    MapLayout layout_;
    QString rememberedFolder_;
    menufile::LoadedMenus menus_;
    bool solidityMode_ = false;
    bool areaOpen_ = false;
    bool mapshotRunning_ = false;
    PasswordPrompt passwordPrompt_;
    FilePicker filePicker_ = AskForFile;

    menufile::CellBytes selectedTile_{};
    std::uint8_t selectedValue_ = 0;
    int lastHoveredCell_ = 255;

    widgets::CellPictureGrid* view_ = nullptr;
    QScrollBar* hScroll_ = nullptr;
    QScrollBar* vScroll_ = nullptr;
    QWidget* rightFrame_ = nullptr;
    QStackedWidget* pageStack_ = nullptr;
    std::vector<widgets::CellPictureGrid*> pages_;
    QWidget* toolFrame_ = nullptr;
    QScrollBar* iScroll_ = nullptr;
    QLabel* preview_ = nullptr;
    QToolButton* openButton_ = nullptr;
    QToolButton* patchButton_ = nullptr;
    QLineEdit* customText_ = nullptr;
    QPushButton* customButton_ = nullptr;
    QPushButton* specialButton_ = nullptr;
    QMenu* specialMenu_ = nullptr;
    std::array<QAction*, 2> viewSizeActions_{};
    QPointer<RestorePointsDialog> restoreDialog_;

    widgets::UndoActions* undoActions_ = nullptr;
    QAction* selectAction_ = nullptr;
    QAction* copyAction_ = nullptr;
    QAction* pasteAction_ = nullptr;
    QAction* fillAction_ = nullptr;
    QWidget* selectionOverlay_ = nullptr;
    bool selecting_ = false;
    std::optional<rooms::ViewRect> selection_;
    rooms::CellBlock copied_;
    bool strokeOpen_ = false;  // a drag or a paintbrush stroke makes one step
    int dragCell_ = -1;        // the cell a left drag reached last
    Qt::KeyboardModifiers dragModifiers_;
    int pointerCell_ = -1;      // the view cell the pointer last moved over
    bool drawingHeld_ = false;  // cells are drawn all at once afterwards
    MapStatusBar* statusBar_ = nullptr;
    MapMarkerOverlay* markers_ = nullptr;
    QAction* markersAction_ = nullptr;
    int statusCell_ = kNoCell;  // the cell the status bar tells of
};

}  // namespace mapwindow
