// Undo and redo, painting by dragging, and the rectangle selection with
// copy, paste and fill: additions to the map's own mouse gestures.

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPen>

#include "apps/Tessel/mapwindow/MapWindow.h"
#include "widgets/CellPictureGrid.h"
#include "widgets/UndoActions.h"

namespace mapwindow {

namespace {

constexpr const char* kTitle = rooms::messages::kTitle;
const QString kEdit = QStringLiteral("&Edit");
const QString kSelectRectangle = QStringLiteral("Select &Rectangle");
const QString kCopy = QStringLiteral("&Copy");
const QString kPaste = QStringLiteral("&Paste");
const QString kFill = QStringLiteral("&Fill Selection");
const QString kSelectNone = QStringLiteral("Select &None");

// The dashed outline of the selection, over the map's pictures (never in
// them: snapshots stay as the game draws the map).
class SelectionOverlay : public QWidget {
  public:
    // Lets clicks pass through to the view underneath and skips the background fill, so only the
    // outline is painted over the cells.
    explicit SelectionOverlay(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    void setOutline(const QRect& outline) {
        outline_ = outline;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (outline_.isEmpty()) {
            return;
        }
        QPainter painter(this);
        painter.setPen(QPen(Qt::white, 1, Qt::SolidLine));
        // A solid white line under a black dashed one keeps the outline visible over both light
        // and dark cells; the rectangle is trimmed by one pixel so the pen stays inside it.
        painter.drawRect(outline_.adjusted(0, 0, -1, -1));
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(outline_.adjusted(0, 0, -1, -1));
        // A faint translucent blue tint covers the whole selected area after the outlines are
        // drawn.
        painter.fillRect(outline_, QColor(80, 160, 255, 50));
    }

  private:
    QRect outline_;
};

// The cells on the line between two cells, both ends included: a fast drag
// leaves no gap.
std::vector<int> cellsBetween(int from, int to) {
    // Splits both cells into a column and a row of the row-major view grid.
    const int x0 = from % rooms::kViewColumns;
    const int y0 = from / rooms::kViewColumns;
    const int x1 = to % rooms::kViewColumns;
    const int y1 = to / rooms::kViewColumns;
    // Steps along the longer axis, so each step moves exactly one cell on that axis and the line
    // leaves no holes.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    std::vector<int> cells;
    for (int k = 0; k <= steps; ++k) {
        // Rounds delta * k / steps by adding half a step before dividing. Example: from (0,0) to
        // (3,1) steps is 3, and y for k = 1 is (2 + 3) / 6 = 0, while for k = 2 it is (4 + 3) / 6
        // = 1.
        const int x = steps == 0 ? x0 : x0 + ((x1 - x0) * k * 2 + steps) / (2 * steps);
        const int y = steps == 0 ? y0 : y0 + ((y1 - y0) * k * 2 + steps) / (2 * steps);
        const int cell = y * rooms::kViewColumns + x;
        // A cell is added only when it differs from the last one added.
        if (cells.empty() || cells.back() != cell) {
            cells.push_back(cell);
        }
    }
    return cells;
}

}  // namespace

// Builds the Edit submenu at the top of the Special menu, the selection and clipboard actions with
// window-wide shortcuts, and the selection overlay over the view. It needs specialMenu_ and view_
// to exist already.
void MapWindow::buildEditMenu() {
    auto* edit = new QMenu(kEdit, specialMenu_);
    // value(0) gives the first action, or null for an empty menu, in which case the submenu is
    // appended.
    specialMenu_->insertMenu(specialMenu_->actions().value(0), edit);
    undoActions_ = new widgets::UndoActions(
        this, edit, [this] { undoStep(); }, [this] { redoStep(); });
    edit->addSeparator();
    // Makes one action and adds it to the window, so its shortcut works while the menu is closed.
    // It also lists the action under Edit and connects it to the given member.
    const auto add = [this, edit](const QString& caption, const QKeySequence& keys,
                                  void (MapWindow::*run)()) {
        auto* action = new QAction(caption, this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        edit->addAction(action);
        connect(action, &QAction::triggered, this, run);
        return action;
    };
    copyAction_ = add(kCopy, QKeySequence::Copy, &MapWindow::copySelection);
    pasteAction_ = add(kPaste, QKeySequence::Paste, &MapWindow::pasteAtPointer);
    fillAction_ = add(kFill, QKeySequence(Qt::CTRL | Qt::Key_F), &MapWindow::fillSelection);
    add(kSelectNone, QKeySequence(Qt::Key_Escape), &MapWindow::clearSelection);

    selectAction_ = new QAction(kSelectRectangle, this);
    selectAction_->setCheckable(true);
    selectAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    selectAction_->setShortcutContext(Qt::WindowShortcut);
    addAction(selectAction_);
    specialMenu_->insertAction(edit->menuAction(), selectAction_);
    // The triggered value carries the new checked state.
    connect(selectAction_, &QAction::triggered, this, [this](bool on) { setSelecting(on); });

    // A child of the view sized to it, so the overlay uses the view's own pixel coordinates;
    // showSelection raises it above the cell pictures.
    selectionOverlay_ = new SelectionOverlay(view_);
    selectionOverlay_->setGeometry(view_->rect());
    connect(view_, &widgets::CellPictureGrid::dragged, this, &MapWindow::viewDragged);
    connect(view_, &widgets::CellPictureGrid::released, this,
            [this](QPoint, Qt::MouseButton button) { viewReleased(button); });
    // Sets the first enabled states, with nothing selected or copied yet.
    refreshSteps();
}

// Called after any change to the session's steps, the selection or the clipboard. Undo and redo
// names come from the session; Copy and Fill need a selection, and Paste needs copied cells.
void MapWindow::refreshSteps() {
    undoActions_->refresh(session_.undoName(), session_.redoName());
    copyAction_->setEnabled(selection_.has_value());
    fillAction_->setEnabled(selection_.has_value());
    pasteAction_->setEnabled(!copied_.empty());
    emit stepsChanged();
}

void MapWindow::undoStep() {
    runStep(true);
}

void MapWindow::redoStep() {
    runStep(false);
}

// Closes any open drag stroke first, so an undo never lands inside a half-recorded step.
void MapWindow::runStep(bool backwards) {
    endStroke();
    // drawingHeld_ is raised only for the session call; the whole view is then redrawn once if the
    // step succeeded.
    drawingHeld_ = true;
    const auto done = backwards ? session_.undo() : session_.redo();
    drawingHeld_ = false;
    if (done) {
        DrawCells(kAllCells);
    } else {
        messages_.fail(kTitle, done.error());
    }
    refreshSteps();
}

// Closes the session step opened by a left-button drag, if one is open. It also forgets the drag
// cell, so drag events are ignored until the next press.
void MapWindow::endStroke() {
    if (strokeOpen_) {
        strokeOpen_ = false;
        session_.endStep();
    }
    dragCell_ = -1;
    refreshSteps();
}

// A left press in selecting mode starts a one-cell selection. Any other press opens an unnamed
// session step around viewPressed. The step stays open as a stroke only while the left button is
// still held, so that the cells viewDragged paints join the same undo step; otherwise the step
// closes at once.
void MapWindow::viewMousePressed(QPoint pixel, Qt::MouseButton button,
                                 Qt::KeyboardModifiers modifiers) {
    const int cell = view_->cellAt(pixel);
    endStroke();
    if (button == Qt::LeftButton && selecting_) {
        selection_ = rooms::ViewRect{cell, cell};
        dragCell_ = cell;
        showSelection();
        return;
    }
    session_.beginStep({});
    viewPressed(cell, button, modifiers);
    // A message shown by the press may have taken the release: then the
    // press is a step of its own.
    if (button == Qt::LeftButton && (QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        strokeOpen_ = true;
        dragCell_ = cell;
        dragModifiers_ = modifiers;
    } else {
        session_.endStep();
    }
    refreshSteps();
}

void MapWindow::viewDragged(QPoint pixel, Qt::MouseButtons buttons) {
    // Ignores moves without the left button, moves outside the view, and moves when no press has
    // set dragCell_.
    if (!(buttons & Qt::LeftButton) || dragCell_ < 0 || !view_->rect().contains(pixel)) {
        return;
    }
    const int cell = view_->cellAt(pixel);
    if (cell == dragCell_) {
        return;
    }
    // In selecting mode a drag only moves the selection's far corner; the anchor stays at the
    // pressed cell.
    if (selecting_) {
        selection_->lastCell = cell;
        dragCell_ = cell;
        showSelection();
        return;
    }
    // Shift with the paintbrush paints on every move already.
    const bool shiftOnly = (dragModifiers_ & Qt::KeyboardModifierMask) == Qt::ShiftModifier;
    if (shiftOnly && settings_.paintbrushOn) {
        return;
    }
    // Covers the line from the last handled cell to this one. Index 0 is that last cell, already
    // painted, so the loop starts at 1.
    const std::vector<int> cells = cellsBetween(dragCell_, cell);
    dragCell_ = cell;
    for (std::size_t k = 1; k < cells.size(); ++k) {
        viewPressed(cells[k], Qt::LeftButton, dragModifiers_);
    }
    refreshSteps();
}

void MapWindow::viewReleased(Qt::MouseButton button) {
    if (button == Qt::LeftButton) {
        endStroke();
    }
}

// Ends any stroke before the mode changes. It also keeps the menu check mark and the crosshair
// cursor in step with the flag.
void MapWindow::setSelecting(bool on) {
    endStroke();
    selecting_ = on;
    selectAction_->setChecked(on);
    view_->setCursor(on ? QCursor(Qt::CrossCursor) : QCursor());
}

void MapWindow::selectCells(const rooms::ViewRect& rect) {
    selection_ = rect;
    showSelection();
}

void MapWindow::clearSelection() {
    selection_.reset();
    showSelection();
}

// Turns the selected view cells into one pixel rectangle: the top-left cell's rectangle, widened
// by the column and row counts. With 32-pixel cells, a 3 by 2 selection gives a 96 by 64 outline.
// With no selection the rectangle stays empty, and the overlay draws nothing.
void MapWindow::showSelection() {
    QRect outline;
    if (selection_) {
        const QRect first =
            view_->cellRect(selection_->top() * rooms::kViewColumns + selection_->left());
        outline = QRect(first.topLeft(), QSize(selection_->columns() * first.width(),
                                               selection_->rows() * first.height()));
    }
    // The cast holds because buildEditMenu creates selectionOverlay_ as a SelectionOverlay.
    static_cast<SelectionOverlay*>(selectionOverlay_)->setOutline(outline);
    selectionOverlay_->raise();
    refreshSteps();
}

// Copies only with a selection and an open area; the copy replaces any earlier one.
void MapWindow::copySelection() {
    if (selection_ && session_.descriptor()) {
        copied_ = rooms::CopyCells(session_.view(), *selection_);
        refreshSteps();
    }
}

void MapWindow::pasteAtPointer() {
    if (copied_.empty() || !session_.descriptor()) {
        return;
    }
    // Pastes at the cell under the pointer. When pointerCell_ is negative it pastes at the
    // selection's top-left instead, and with neither it does nothing.
    int at = pointerCell_;
    if (at < 0 && selection_) {
        at = selection_->top() * rooms::kViewColumns + selection_->left();
    }
    if (at < 0) {
        return;
    }
    // PasteCells gets the area's width in screens and the area's size to place the copied block,
    // and returns the edits for paintCells.
    paintCells("Paste",
               rooms::PasteCells(copied_, session_.view(), at,
                                 session_.descriptor()->header.screensWide(), session_.areaSize()));
}

void MapWindow::fillSelection() {
    if (!selection_ || !session_.descriptor()) {
        return;
    }
    paintCells("Fill",
               rooms::FillCells(session_.view(), *selection_, selectedTile_, selectedValue_));
}

// Applies a list of cell edits as one named undo step. Any stroke is closed first, and the step is
// opened and closed around the session's paint. accepted then reports the outcome, and the whole
// view is redrawn.
void MapWindow::paintCells(const std::string& step, const std::vector<rooms::AreaCellEdit>& edits) {
    endStroke();
    session_.beginStep(step);
    drawingHeld_ = true;
    const auto painted = session_.paintAreaCells(edits);
    drawingHeld_ = false;
    session_.endStep();
    accepted(painted);
    DrawCells(kAllCells);
    refreshSteps();
}

}  // namespace mapwindow
