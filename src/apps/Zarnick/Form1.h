#pragma once

#include <array>
#include <filesystem>

#include <QImage>
#include <QMainWindow>
#include <QPoint>

#include "apps/Zarnick/DesignerDialogs.h"
#include "core/image/Messages.h"
#include "core/menudesign/MenuDesign.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QScrollArea;

namespace widgets {
class CellPictureGrid;
class UndoActions;
}  // namespace widgets

namespace zarnick {

// The menu designer's main window: the source image left, the menu being
// built right. Squares are copied from the source into the menu, each menu
// cell gets its values in the value dialog, and every change is saved at once.
class Form1 : public QMainWindow {
    Q_OBJECT
  public:
    enum Area { Source = 0, Menu = 1 };

    Form1(std::filesystem::path menusFolder, DesignerDialogs& dialogs, romimage::Messages& messages,
          QWidget* parent = nullptr);

    // Makes the menus folder and opens `chosen` (a menu file named on the
    // command line) as if chosen in "Open MENU", or asks for a menu until one
    // opens; false when none was (the program then ends).
    bool start(const QString& chosen = QString());

    // "&Open": the menu chooser; false when nothing was opened.
    bool Open();
    // Opens the menu a chosen file or a typed name stands for, or makes it new
    // when the menus folder has none of that name. False, with the open menu
    // kept, when it cannot be opened.
    bool openMenu(const QString& chosen);
    // "&Change": the image chooser.
    void changeImage();
    bool loadSourceImage(const QString& path);
    void compileMenu();
    void decompileMenu();
    void showAbout();
    void deleteCell();
    // Edit > Undo and Redo.
    void undoStep();
    void redoStep();
    // View: both pictures shown 1x, 2x or 3x.
    void setZoom(int zoom);
    int zoom() const { return zoom_; }

    // The mouse and the keys, as the picture areas report them.
    void areaHovered(Area area, QPoint pixel, Qt::KeyboardModifiers modifiers);
    void areaPressed(Area area, QPoint pixel, Qt::MouseButton button,
                     Qt::KeyboardModifiers modifiers);
    void menuKey(int key, Qt::KeyboardModifiers modifiers);

    const MenuDesign& design() const { return design_; }
    widgets::CellPictureGrid* area(Area which) const { return areas_.at(which); }
    QAction* action(const QString& caption) const;
    QMenu* popUpMenu() const { return popUp_; }
    QPoint lastMousePosition() const { return lastMouse_; }
    QLabel* statusLine() const { return status_; }
    widgets::UndoActions* undoActions() const { return undoActions_; }
    // The source picture's view, which scrolls a picture larger than it.
    QScrollArea* sourceView() const { return sourceView_; }

  private:
    void buildMenus();
    void buildAreas();
    void buildViewMenu();
    // The sizes that follow the zoom and the source picture.
    void fitAreas();
    void refreshUndo();
    void endStep();
    // The picture area's pixels, where the pointer names a square.
    bool onPicture(Area area, QPoint pixel) const;
    // What the window shows of each change of the design.
    void changed(const Change& change);
    // The menu picture's square of a cell.
    static QPoint squareOf(int cell);
    ChooserResult askForMenu();
    void copySquareFromSource();
    void editCell(QPoint pixel);
    bool save();
    // A picture file read whole: refused when it is a bitmap cut short or
    // cannot be loaded.
    romimage::Status readPicture(const QString& path, QImage& picture) const;
    void showError(const romimage::Error& error);
    void showStatus();

    MenuDesign design_;
    DesignerDialogs& dialogs_;
    romimage::Messages& messages_;
    std::array<widgets::CellPictureGrid*, 2> areas_{};
    QLabel* menuTitle_ = nullptr;
    QLabel* sourceTitle_ = nullptr;
    QLabel* status_ = nullptr;
    QMenu* popUp_ = nullptr;
    widgets::UndoActions* undoActions_ = nullptr;
    QScrollArea* sourceView_ = nullptr;
    QActionGroup* zooms_ = nullptr;
    int zoom_ = 1;
    QPoint lastMouse_;
    QString sourceFolder_;
};

}  // namespace zarnick
