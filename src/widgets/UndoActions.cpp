/*
 * Makes the Undo and Redo actions, runs the given callbacks when they are triggered, and sets
 * their texts and enabled states from the step names passed to refresh.
 */
#include "widgets/UndoActions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace widgets {

UndoActions::UndoActions(QWidget* window, QMenu* menu, std::function<void()> undo,
                         std::function<void()> redo)
    : QObject(window),
      undo_(new QAction(tr("&Undo"), window)),
      redo_(new QAction(tr("&Redo"), window)) {
    undo_->setShortcut(QKeySequence::Undo);
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undo_, redo_}) {
        // Added to the window itself with window-wide context, the shortcuts work wherever focus
        // is in that window, with or without the menu.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        if (menu != nullptr) {
            menu->addAction(action);
        }
    }
    // The callbacks are moved into the lambdas, and the connections end when this object is
    // destroyed.
    connect(undo_, &QAction::triggered, this, [undo = std::move(undo)] { undo(); });
    connect(redo_, &QAction::triggered, this, [redo = std::move(redo)] { redo(); });
    // Both actions start disabled, showing the bare verbs.
    refresh({}, {});
}

void UndoActions::refresh(const std::string& undoName, const std::string& redoName) {
    // refresh("Paint (12 cells)", "") gives an enabled "&Undo Paint (12 cells)" and a disabled
    // "&Redo".
    const auto set = [](QAction* action, const QString& verb, const std::string& name) {
        action->setEnabled(!name.empty());
        action->setText(name.empty() ? verb : verb + ' ' + QString::fromStdString(name));
    };
    set(undo_, tr("&Undo"), undoName);
    set(redo_, tr("&Redo"), redoName);
}

}  // namespace widgets
