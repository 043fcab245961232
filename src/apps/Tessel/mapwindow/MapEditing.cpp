// Editing the map with the mouse: hovering, painting, picking, object values,
// exits, the custom value, the null menu and the password.

#include <QLineEdit>

#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/image/ImagePaths.h"
#include "core/menus/MenuFiles.h"
#include "core/rooms/CellCaption.h"
#include "core/rooms/ExitPlacement.h"
#include "core/rooms/NullMenu.h"
#include "widgets/CellPictureGrid.h"

namespace mapwindow {

namespace {

constexpr const char* kTitle = rooms::messages::kTitle;
constexpr const char* kPasswordWrittenNotPatched =
    "The password was written, but the area was not patched.";

// The mouse's modifier mask as the editor tells presses apart: 1 Shift,
// 2 Ctrl, 4 Alt.
int modifierMask(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0) |
           (modifiers & Qt::AltModifier ? 4 : 0);
}

constexpr int kShiftOnly = 1;

}  // namespace

int MapWindow::roomWidth() const {
    const auto& room = session_.descriptor();
    return room ? room->header.screensWide() * kScreenPixels : 0;
}

void MapWindow::viewHovered(QPoint pixel, Qt::KeyboardModifiers modifiers) {
    const int cell = view_->cellAt(pixel);
    pointerCell_ = cell;
    const bool brushing = modifierMask(modifiers) == kShiftOnly && settings_.paintbrushOn;
    // A paintbrush stroke lasts while Shift is held: one step.
    if (!brushing && strokeOpen_ && dragCell_ < 0) {
        endStroke();
    }
    if (cell == lastHoveredCell_) {
        return;
    }
    lastHoveredCell_ = cell;
    for (widgets::CellPictureGrid* page : pages_) {
        page->showCursor(false);
    }
    view_->moveCursor(view_->cellRect(cell).topLeft());
    view_->showCursor(true);
    const auto& buffers = session_.view();
    setWindowTitle(QString::fromStdString(
        CellCaption(buffers.cellBytes(cell), buffers.cellValues[static_cast<std::size_t>(cell)])));
    if (brushing) {
        if (!strokeOpen_) {
            strokeOpen_ = true;
            session_.beginStep({});
        }
        viewPressed(cell, Qt::LeftButton, Qt::NoModifier);
    }
}

void MapWindow::viewPressed(int cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (cell < 0 || cell >= rooms::kViewCells) {
        return;
    }
    // A left press places the exit of the selected value, if it has one;
    // a working file that refuses it would refuse the cell too.
    const bool exitRefused = button == Qt::LeftButton && session_.descriptor() &&
                             !accepted(session_.placeExit(cell, selectedValue_));
    if (button == Qt::RightButton && settings_.pointerPopUpOn) {
        messages_.inform(
            kTitle, PointerPopUpText(session_.view().cellNumbers[static_cast<std::size_t>(cell)],
                                     roomWidth()));
    }
    // The next pointer move rewrites the caption, even inside this cell.
    lastHoveredCell_ = kNoCell;
    if (exitRefused || !session_.HasImage() || !session_.descriptor()) {
        return;
    }
    const int mask = modifierMask(modifiers);
    if (button == Qt::LeftButton && mask == kShiftOnly) {
        accepted(session_.setCellValue(cell, selectedValue_));
    } else if (button == Qt::RightButton && mask == 0) {
        pickCell(cell);
    } else if (button == Qt::RightButton && mask == kShiftOnly) {
        // Shift-right is left free.
    } else {
        accepted(session_.paintCell(cell, selectedTile_, selectedValue_));
    }
}

void MapWindow::sessionChanged(const rooms::SessionChange& change) {
    // A value alone leaves the cell's picture as it is; an undo or a paste
    // draws the view once when it is done.
    if (drawingHeld_) {
        return;
    }
    if (change.kind == rooms::ChangeKind::Cell) {
        const int cell = std::get<rooms::CellChange>(change.detail).cell;
        if (cell >= 0) {
            DrawCells(cell);
        }
    }
    refreshSteps();
}

void MapWindow::pickCell(int cell) {
    const auto& view = session_.view();
    const menufile::CellBytes bytes = view.cellBytes(cell);
    const std::uint8_t value = view.cellValues[static_cast<std::size_t>(cell)];
    // Tile and value both come from the pressed cell: the caption may still
    // name a cell the view showed before it moved.
    selectedTile_ = bytes;
    selectedValue_ = value;
    setPreview(view_->cellPicture(view_->cellRect(cell).topLeft()));
}

void MapWindow::applyCustomValue() {
    const auto value = ParseCustomValue(customText_->text().toStdString());
    if (!value) {
        messages_.warn(kTitle, kCustomValueOutOfRange);
        return;
    }
    selectedValue_ = *value;
}

std::filesystem::path MapWindow::nullMenuPath() const {
    return places_.menusFolder / kNullMenuName;
}

void MapWindow::MakeNullMenu() {
    // The old file is removed first: never when it is the image.
    if (const std::string problem =
            romimage::OutputIsImageProblem(nullMenuPath(), session_.imagePath());
        !problem.empty()) {
        messages_.fail(kTitle, problem);
        return;
    }
    std::error_code error;
    std::filesystem::remove(nullMenuPath(), error);  // nothing of an earlier one survives
    // Each cell is picked as a right press picks it; the last stays selected.
    for (int row = 0; row < kPickerRows; ++row) {
        for (int column = 0; column < kPickerColumns; ++column) {
            viewPressed(rooms::kViewColumns * row + column, Qt::RightButton, Qt::NoModifier);
        }
    }
    if (!session_.HasImage() || !session_.descriptor()) {
        return;
    }
    if (auto written = WriteNullMenu(nullMenuPath(), session_.imagePath(), session_.view());
        !written) {
        messages_.fail(kTitle, written.error());
    }
}

void MapWindow::SetPassword() {
    if (!session_.HasImage()) {
        return;
    }
    const QString answer = passwordPrompt_(this);
    if (auto stored = session_.storePassword(answer.toStdString()); !stored) {
        messages_.fail(kTitle, stored.error());
        return;
    }
    if (session_.descriptor() && !PatchToGame()) {
        messages_.warn(kTitle, kPasswordWrittenNotPatched);
    }
}

}  // namespace mapwindow
