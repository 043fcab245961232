/*
 * Builds the null menu text from the view's top-left picker-sized corner and writes it as a menu
 * value file. NullMenuText reads the buffers, and WriteNullMenu checks the target path before
 * making the folder and replacing the file.
 */
#include "core/rooms/NullMenu.h"

#include <algorithm>

#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"
#include "core/menus/MenuFiles.h"
#include "core/rooms/PickerMenus.h"

namespace mapwindow {

std::string NullMenuText(const rooms::ViewBuffers& view) {
    std::string text;
    text.reserve(menufile::kValueTextLength);
    for (int row = 0; row < kPickerRows; ++row) {
        for (int column = 0; column < kPickerColumns; ++column) {
            // Rows step by the view's width, not the picker's, so only the first 8 cells of each
            // of the first 11 view rows are taken.
            const int cell = rooms::kViewColumns * row + column;
            const menufile::CellBytes bytes = view.cellBytes(cell);
            menufile::CellValues values{};
            std::copy(bytes.begin(), bytes.end(), values.begin());
            // Slot 8 follows the eight tile bytes and holds the cell's object value.
            values[8] = view.cellValues[static_cast<std::size_t>(cell)];
            text += menufile::CellText(values);
        }
    }
    return text;
}

romimage::Status WriteNullMenu(const std::filesystem::path& path, const std::string& imagePath,
                               const rooms::ViewBuffers& view) {
    // The check comes first so that a refused path leaves the disk untouched, not even a new
    // folder.
    if (const std::string problem = romimage::OutputIsImageProblem(path, imagePath);
        !problem.empty()) {
        return romimage::Error{problem, romimage::ErrorCode::Refused};
    }
    std::error_code error;
    // The error_code overload keeps create_directories from throwing. Its result is not checked,
    // and an existing folder is fine.
    std::filesystem::create_directories(path.parent_path(), error);
    const std::string text = NullMenuText(view);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (!romimage::ReplaceFile(path, bytes)) {
        return romimage::Error{"Cannot write " + path.string() + ".",
                               romimage::ErrorCode::Unwritable};
    }
    return {};
}

}  // namespace mapwindow
