// Pictures of the map: the view as it stands, and the whole area at a
// quarter of the view's scale.

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/image/ImagePaths.h"
#include "core/rooms/Captures.h"
#include "widgets/CellPictureGrid.h"
#include "widgets/PictureFile.h"

namespace mapwindow {

namespace {
constexpr const char* kTitle = rooms::messages::kTitle;
constexpr int kMapshotShrink = 4;
}  // namespace

bool MapWindow::saveCapture(const QImage& picture) {
    // The capture number is taken from the program folder; when none is available the save fails.
    const auto number = NextCaptureNumber(places_.programFolder);
    if (!number) {
        messages_.fail(kTitle, kNoCaptureNumber);
        return false;
    }
    const auto path = CapturePath(places_.programFolder, *number);
    // The capture is refused when its path would overwrite the open image.
    if (const std::string problem = romimage::OutputIsImageProblem(path, session_.imagePath());
        !problem.empty()) {
        messages_.fail(kTitle, problem);
        return false;
    }
    if (!widgets::SavePicture(picture, path, "BMP")) {
        messages_.fail(kTitle, "Cannot write " + path.string() + ".");
        return false;
    }
    return true;
}

void MapWindow::Snapshot() {
    // The view's picture holds the cells alone: the cursor is drawn only when the view paints.
    saveCapture(view_->picture());
}

QImage MapWindow::renderView() const {
    // Each cell is redrawn from cellImage into a new block, so the walk below can draw positions
    // the screen never shows.
    QImage block(view_->picture().size(), QImage::Format_RGB32);
    QPainter painter(&block);
    for (int i = 0; i < rooms::kViewCells; ++i) {
        painter.drawImage(view_->cellRect(i).topLeft(), cellImage(i));
    }
    return block;
}

void MapWindow::Mapshot() {
    const auto& room = session_.descriptor();
    // A capture already running, or no image or area, makes this do nothing.
    if (mapshotRunning_ || !session_.HasImage() || !room) {
        return;
    }
    mapshotRunning_ = true;
    // Integer division: a cell size of 16 gives 4-pixel cells in the capture.
    const int s = settings_.cellSize / kMapshotShrink;
    const int columns = rooms::kViewColumns;
    const int rows = rooms::kViewRows;
    QImage canvas(s * columns * room->header.screensWide(),
                  s * columns * room->header.screensHigh(), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    {
        // The blocks are drawn off screen: the view on the screen stays still.
        QPainter painter(&canvas);
        for (const ViewPosition at :
             MapshotWalk(hScroll_->maximum(), verticalScroll()->maximum())) {
            // Each walk position moves the session's origin and rereads its window before the
            // block is rendered.
            session_.SetOrigin(at.column, at.row);
            session_.ReadWindow();
            const QImage block = renderView().scaled(s * columns, s * rows, Qt::IgnoreAspectRatio,
                                                     Qt::SmoothTransformation);
            painter.drawImage(s * at.column, s * at.row, block);
        }
    }
    // An area of zero screens gives a null canvas, which is not saved.
    if (canvas.isNull()) {
        messages_.warn(kTitle, "The area has no size: nothing to save.");
    }
    const bool saved = !canvas.isNull() && saveCapture(canvas);
    // The walk ends with the view at the area's top-left corner.
    {
        // Signals are blocked so the scroll handlers do not also move the view while it is reset
        // here.
        const QSignalBlocker blockH(hScroll_);
        const QSignalBlocker blockV(vScroll_);
        hScroll_->setValue(0);
        vScroll_->setValue(0);
    }
    session_.SetOrigin(0, 0);
    session_.ReadWindow();
    DrawCells(kAllCells);
    // Forgetting the hovered cell makes the next pointer move redraw the cursor and caption.
    forgetHoveredCell();
    mapshotRunning_ = false;
    if (saved) {
        messages_.inform(kTitle, kMapshotCompleted);
    }
}

}  // namespace mapwindow
