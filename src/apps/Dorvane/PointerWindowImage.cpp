// The door editor window and the image as it is now: read again whenever the
// window is activated and before "Patch to Game", doors another program
// changed shown with both destinations and taken from the image on request,
// and the question before writing over a door both changed.

#include <QAction>
#include <QEvent>
#include <QListWidget>
#include <QMenu>

#include "apps/Dorvane/PointerWindow.h"
#include "apps/Dorvane/Prompts.h"

namespace dorvane {

namespace {

const std::string kPatchToGame = "Patch to Game";

}  // namespace

bool PointerWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // Another program may have patched the image while this one waited.
        ReadImage();
    }
    return QWidget::event(event);
}

void PointerWindow::ReadImage() {
    session_.ReadImage();
}

void PointerWindow::TakeFromImage() {
    if (const auto taken = session_.TakeFromImage(session_.selectedDoor()); !taken) {
        stepRefused(taken.failure(), "Take from Image");
    }
}

void PointerWindow::PatchToGame() {
    session_.ReadImage();
    auto written = session_.PatchToGame();
    if (!written && written.code() == romimage::ErrorCode::Conflict) {
        if (!messages_.askYesNo(kPatchToGame, written.error())) {
            return;
        }
        written = session_.PatchToGame(romimage::Conflicts::WriteOurs);
    }
    if (!written) {
        stepRefused(written.failure(), kPatchToGame);
    }
}

void PointerWindow::showNotice(const std::string& notice) {
    if (!notice.empty()) {
        messages_.inform("Pointer Patch", notice);
    }
}

void PointerWindow::doorsListMenu(const QPoint& at) {
    QListWidgetItem* item = doorsList_->itemAt(at);
    if (!item) {
        return;
    }
    ChooseListedDoor(doorsList_->row(item));
    QMenu menu(this);
    menu.addAction(takeFromImage_);
    menu.exec(doorsList_->viewport()->mapToGlobal(at));
}

}  // namespace dorvane
