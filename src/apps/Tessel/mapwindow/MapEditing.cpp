// Editing the map with the mouse: hovering, painting, picking, object values,
// exits, the custom value, the null menu and the password.

#include <fstream>

#include <QLineEdit>

#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/areaprops/RomPassword.h"
#include "core/image/ImagePaths.h"
#include "core/menus/MenuFiles.h"
#include "core/rooms/CellCaption.h"
#include "core/rooms/ExitPlacement.h"
#include "widgets/CellPictureGrid.h"

namespace mapwindow {

namespace {

constexpr const char* kNullMenuName = "Null_Menu.zkm";
constexpr const char* kPasswordNotAscii =
    "The password may hold only the letters, digits and signs of plain ASCII.";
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
    if (modifierMask(modifiers) == kShiftOnly && settings_.paintbrushOn) {
        viewPressed(cell, Qt::LeftButton, Qt::NoModifier);
    }
}

void MapWindow::viewPressed(int cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    if (cell < 0 || cell >= rooms::kViewCells) {
        return;
    }
    if (button == Qt::LeftButton) {
        placeExit(cell);
    }
    if (button == Qt::RightButton && settings_.pointerPopUpOn) {
        presenter_.ShowMessage(PointerPopUpText(
            session_.view().cellNumbers[static_cast<std::size_t>(cell)], roomWidth()));
    }
    // The next pointer move rewrites the caption, even inside this cell.
    lastHoveredCell_ = kNoCell;
    if (!session_.HasImage() || !session_.descriptor()) {
        return;
    }
    const int mask = modifierMask(modifiers);
    if (button == Qt::LeftButton && mask == kShiftOnly) {
        setCellValue(cell);
    } else if (button == Qt::RightButton && mask == 0) {
        pickCell(cell);
    } else if (button == Qt::RightButton && mask == kShiftOnly) {
        // Shift-right is left free.
    } else {
        paintCell(cell);
    }
}

void MapWindow::placeExit(int cell) {
    const auto& room = session_.descriptor();
    if (!room) {
        return;
    }
    const auto found = ExitTemplateFor(room->kind, selectedValue_);
    auto& exitSlots = session_.exitSlots();
    if (!found || static_cast<std::size_t>(found->slot) >= exitSlots.size()) {
        return;
    }
    auto& slot = exitSlots[static_cast<std::size_t>(found->slot)];
    const auto placed =
        PlaceExit(room->kind, selectedValue_,
                  session_.view().cellNumbers[static_cast<std::size_t>(cell)], roomWidth(), slot);
    if (placed) {
        slot = placed->record;
    }
}

void MapWindow::paintCell(int cell) {
    auto& view = session_.view();
    view.setCellBytes(cell, selectedTile_);
    view.cellValues[static_cast<std::size_t>(cell)] = selectedValue_;
    session_.StoreCell(cell);
    DrawCells(cell);
}

void MapWindow::setCellValue(int cell) {
    // Only the value: the picture stays as it is.
    session_.view().cellValues[static_cast<std::size_t>(cell)] = selectedValue_;
    session_.StoreCell(cell);
}

void MapWindow::pickCell(int cell) {
    const auto& view = session_.view();
    const menufile::CellBytes bytes = view.cellBytes(cell);
    const std::uint8_t value = view.cellValues[static_cast<std::size_t>(cell)];
    if (nullMenuRecording_) {
        menufile::CellValues values{};
        std::copy(bytes.begin(), bytes.end(), values.begin());
        values[8] = value;
        std::error_code error;
        std::filesystem::create_directories(places_.menusFolder, error);
        std::ofstream out(nullMenuPath(), std::ios::binary | std::ios::app);
        out << menufile::CellText(values);
        if (!out) {
            presenter_.ShowMessage("Cannot write " + nullMenuPath().string() + ".");
        }
    }
    // Tile and value both come from the pressed cell: the caption may still
    // name a cell the view showed before it moved.
    selectedTile_ = bytes;
    selectedValue_ = value;
    setPreview(view_->cellPicture(view_->cellRect(cell).topLeft()));
}

void MapWindow::applyCustomValue() {
    const auto value = ParseCustomValue(customText_->text().toStdString());
    if (!value) {
        presenter_.ShowMessage(kCustomValueOutOfRange);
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
        presenter_.ShowMessage(problem);
        return;
    }
    nullMenuRecording_ = true;
    std::error_code error;
    std::filesystem::remove(nullMenuPath(), error);  // nothing of an earlier one survives
    for (int row = 0; row < kPickerRows; ++row) {
        for (int column = 0; column < kPickerColumns; ++column) {
            viewPressed(rooms::kViewColumns * row + column, Qt::RightButton, Qt::NoModifier);
        }
    }
    nullMenuRecording_ = false;
}

void MapWindow::SetPassword() {
    if (!session_.HasImage()) {
        return;
    }
    const QString answer = passwordPrompt_(this);
    for (const QChar c : answer) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) {
            presenter_.ShowMessage(kPasswordNotAscii);
            return;
        }
    }
    const PasswordPlan plan = PlanPassword(answer.toStdString());
    if (plan.complaint) {
        presenter_.ShowMessage(*plan.complaint);
    }
    if (auto status = WritePassword(session_.imagePath(), plan); !status) {
        presenter_.ShowMessage(status.error());
        return;
    }
    if (session_.descriptor() && !PatchToGame()) {
        presenter_.ShowMessage(kPasswordWrittenNotPatched);
    }
}

}  // namespace mapwindow
