// The map window's help for daily work: the status bar, the exit and door
// markers over the view, and moving the view with the wheel and the keys.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>

#include "apps/Tessel/mapwindow/MapMarkers.h"
#include "apps/Tessel/mapwindow/MapNavigation.h"
#include "apps/Tessel/mapwindow/MapStatusBar.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/rooms/MapStatus.h"
#include "widgets/CellPictureGrid.h"

namespace mapwindow {

namespace {
const QString kShowMarkers = QStringLiteral("Show &Exits and Doors");
}  // namespace

void MapWindow::buildStatusAndMarkers() {
    statusBar_ = new MapStatusBar(this);
    markers_ = new MapMarkerOverlay(settings_.cellSize, view_);
    new MapNavigation({this, view_, hScroll_, vScroll_, customText_});

    // Beside the other switches of the menu. The menu only pops up, so the
    // window carries the action for its key to work.
    markersAction_ = new QAction(kShowMarkers, this);
    markersAction_->setCheckable(true);
    markersAction_->setChecked(true);
    markersAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    markersAction_->setShortcutContext(Qt::WindowShortcut);
    const QList<QAction*> items = specialMenu_->actions();
    const qsizetype after = items.indexOf(specialAction(QStringLiteral("&Pointer Pop-Up")));
    specialMenu_->insertAction(after >= 0 && after + 1 < items.size() ? items[after + 1] : nullptr,
                               markersAction_);
    addAction(markersAction_);
    connect(markersAction_, &QAction::toggled, this, [this](bool on) {
        markers_->setVisible(on);
        refreshStatusAndMarkers();
    });

    // The cell under the pointer, told after the caption is.
    connect(view_, &widgets::CellPictureGrid::hovered, this,
            [this](QPoint pixel, Qt::KeyboardModifiers) { showCellStatus(view_->cellAt(pixel)); });
    session_.onChanged([this](const rooms::SessionChange&) { refreshStatusAndMarkers(); });
}

bool MapWindow::markersShown() const {
    return markersAction_->isChecked();
}

void MapWindow::showCellStatus(int cell) {
    statusCell_ = cell;
    const auto& room = session_.descriptor();
    if (!room || cell < 0 || cell >= rooms::kViewCells) {
        statusBar_->showCell({}, {});
        return;
    }
    const CellStatus status =
        CellStatusText(session_.view(), cell, room->header.screensWide(), session_.exitSlots());
    statusBar_->showCell(QString::fromStdString(status.position),
                         QString::fromStdString(status.contents));
}

void MapWindow::refreshStatusAndMarkers() {
    const auto& room = session_.descriptor();
    statusBar_->showArea(room ? QString::fromStdString(AreaStatusText(room->area)) : QString());
    if (statusCell_ != kNoCell) {
        showCellStatus(statusCell_);  // the cell under the pointer may show another now
    }
    if (!room || !markersAction_->isChecked()) {
        markers_->setMarkers({});
        return;
    }
    markers_->setMarkers(
        ViewMarkers(session_.view(), room->header.screensWide(), session_.exitSlots()));
}

void MapWindow::showPatchOutcome() {
    const auto& outcome = session_.lastPatch();
    statusBar_->showPatch(outcome ? QString::fromStdString(rooms::PatchOutcomeText(*outcome))
                                  : QString());
}

}  // namespace mapwindow
