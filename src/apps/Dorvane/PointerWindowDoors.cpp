// The door editor window's Edit menu (undo and redo of placements) and what
// it shows of where the doors lead: the list beside the door pages and the
// markers on the map.

#include <QBrush>
#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>

#include "apps/Dorvane/DoorMapView.h"
#include "apps/Dorvane/PointerWindow.h"
#include "widgets/Text.h"
#include "widgets/UndoActions.h"

namespace dorvane {

namespace {

// kMargin is the gap from the window's top to the doors list title and from the list to the
// window's right edge. kListGap is the space between that title and the list.
constexpr int kMargin = 8;
constexpr int kListGap = 4;
// The doors another program changed in the image stand out.
const QColor kChangedInImage(176, 64, 0);

}  // namespace

// The menu bar is placed by geometry, not by a layout. Only direct children that exist when this
// runs are moved down, so it must run after the other widgets are built, and only once: a second
// call would move them down again.
void PointerWindow::buildEditMenu() {
    menuBar_ = new QMenuBar(this);
    editMenu_ = menuBar_->addMenu(QStringLiteral("&Edit"));
    undoActions_ = new widgets::UndoActions(
        this, editMenu_, [this] { Undo(); }, [this] { Redo(); });
    editMenu_->addSeparator();
    takeFromImage_ = editMenu_->addAction(QStringLiteral("Take from Image"));
    takeFromImage_->setEnabled(false);
    connect(takeFromImage_, &QAction::triggered, this, &PointerWindow::TakeFromImage);
    const int height = menuBar_->sizeHint().height();
    menuBar_->setGeometry(0, 0, width(), height);
    // Everything else was laid out from the window's top: it moves below the bar.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Children that are windows of their own are skipped, because their position is not inside
        // this window.
        if (child != menuBar_ && !child->isWindow()) {
            child->move(child->pos() + QPoint(0, height));
        }
    }
}

void PointerWindow::buildDoorsList() {
    // The list starts 11 pixels right of the door panel's last pixel column. For example, with the
    // panel's right edge at 400 and a window 700 wide, left is 412 and listWidth is 700 - 412 - 8
    // = 280.
    const int left = doorPanel_->geometry().right() + 1 + 11;
    const int listWidth = width() - left - kMargin;
    doorsListTitle_ =
        new QLabel(QStringLiteral("Where the doors lead (double-click one to choose it)"), this);
    doorsListTitle_->setGeometry(left, kMargin, listWidth, 18);
    doorsList_ = new QListWidget(this);
    doorsList_->setObjectName(QStringLiteral("DoorsList"));
    // With the title 18 high, top is 8 + 18 + 4 = 30, and the list's bottom lines up with the door
    // panel's bottom.
    const int top = kMargin + doorsListTitle_->height() + kListGap;
    doorsList_->setGeometry(left, top, listWidth, doorPanel_->geometry().bottom() + 1 - top);
    doorsList_->setEnabled(false);
    // A door another program changed says both destinations: long lines wrap.
    doorsList_->setWordWrap(true);
    doorsList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(doorsList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { ChooseListedDoor(doorsList_->row(item)); });
    doorsList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(doorsList_, &QListWidget::customContextMenuRequested, this,
            &PointerWindow::doorsListMenu);
}

void PointerWindow::Undo() {
    if (const auto undone = session_.Undo(); !undone) {
        stepRefused(undone.failure(), "Undo");
    }
}

void PointerWindow::Redo() {
    if (const auto redone = session_.Redo(); !redone) {
        stepRefused(redone.failure(), "Redo");
    }
}

// Refused, Conflict and InvalidInput only warn under the step's title. Any other error code goes
// to report.
void PointerWindow::stepRefused(const romimage::Error& error, const std::string& title) {
    using romimage::ErrorCode;
    if (error.code == ErrorCode::Refused || error.code == ErrorCode::Conflict ||
        error.code == ErrorCode::InvalidInput) {
        messages_.warn(title, error.message);
    } else {
        report(error);
    }
}

void PointerWindow::ChooseListedDoor(int door) {
    // ListEntryOfDoor gives the door's list and its position in that list. A door that no list
    // holds is ignored.
    const auto entry = ListEntryOfDoor(door);
    if (!entry) {
        return;
    }
    // The page that holds the door's list comes to the front.
    pageScroll_->setValue(entry->first / kListsPerPage);
    ChooseDoor(entry->first, entry->second);
}

void PointerWindow::historyStepped() {
    doorsChanged();
    showPlacedSquare();
}

// The status line, the list and the map markers are redrawn in that order.
void PointerWindow::doorsChanged() {
    showStatus();
    showDoorsList();
    showMarkers();
}

// Existing rows are reused and their text is reset only when it differs. Signals stay blocked
// until the function returns, so refilling the rows and setting the current row fire no selection
// signals. A door that has an image record of its own is drawn in kChangedInImage; the default
// brush resets a door without one.
void PointerWindow::showDoorsList() {
    if (!session_.HasPatch()) {
        doorsList_->clear();
        doorsList_->setEnabled(false);
        return;
    }
    const std::vector<std::string> texts = session_.DoorListTexts();
    const QSignalBlocker block(doorsList_);
    for (std::size_t door = 0; door < texts.size(); ++door) {
        const QString text = widgets::QText(texts[door]);
        if (static_cast<int>(door) >= doorsList_->count()) {
            doorsList_->addItem(text);
        } else if (doorsList_->item(static_cast<int>(door))->text() != text) {
            doorsList_->item(static_cast<int>(door))->setText(text);
        }
        QListWidgetItem* item = doorsList_->item(static_cast<int>(door));
        item->setToolTip(text);
        const bool changedInImage = session_.ImageRecordOf(static_cast<int>(door)).has_value();
        item->setForeground(changedInImage ? QBrush(kChangedInImage) : QBrush());
    }
    doorsList_->setEnabled(true);
    doorsList_->setCurrentRow(session_.selectedDoor());
}

void PointerWindow::showMarkers() {
    std::vector<DoorMarkerLayer::Marker> markers;
    for (const DoorMarker& marker : session_.MarkersInView()) {
        // Image-pixel positions are scaled to view pixels. Multiplying by kCellPixels before
        // dividing by kTilePixels keeps the integer division from dropping the fraction early.
        const QPoint at(marker.x * DoorMapView::kCellPixels / kTilePixels,
                        marker.y * DoorMapView::kCellPixels / kTilePixels);
        markers.push_back(
            {at, widgets::QText(marker.label), marker.door == session_.selectedDoor()});
    }
    map_->markers()->setMarkers(std::move(markers));
}

void PointerWindow::showPlacedSquare() {
    // The remembered hovered cell is reset to -1 before the square is redrawn.
    lastCell_ = -1;
    if (movePlacedSquare()) {
        map_->target()->setFilled(true);
        map_->target()->show();
    }
}

// With no placed cell, the square is hidden and unfilled. Otherwise it goes to that cell's
// top-left corner, shifted by kHalfTilePixels right and/or down for each half-tile offset that is
// set.
bool PointerWindow::movePlacedSquare() {
    TargetSquare* target = map_->target();
    const auto cell = session_.PlacedCell();
    if (!cell) {
        target->setFilled(false);
        target->hide();
        return false;
    }
    const HalfTileOffsets half = session_.placedHalfTiles();
    target->move(map_->cellRect(*cell).topLeft() +
                 QPoint(half.right ? kHalfTilePixels : 0, half.down ? kHalfTilePixels : 0));
    return true;
}

}  // namespace dorvane
