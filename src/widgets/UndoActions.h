#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace widgets {

// The Edit menu's Undo and Redo: Ctrl+Z, and both Ctrl+Shift+Z and Ctrl+Y,
// their texts naming the step ("Undo Paint (12 cells)"). The window says
// what to do and refreshes them after every change of its session.
class UndoActions : public QObject {
    Q_OBJECT
  public:
    // The actions go into `menu` and into `window`, so that the keys work
    // while the menu bar is hidden too.
    UndoActions(QWidget* window, QMenu* menu, std::function<void()> undo,
                std::function<void()> redo);

    // An empty name disables the action.
    void refresh(const std::string& undoName, const std::string& redoName);

    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }

  private:
    QAction* undo_;
    QAction* redo_;
};

}  // namespace widgets
