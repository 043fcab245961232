#include "core/menudesign/MenuDesign.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "core/image/LetterCase.h"
#include "core/menus/MenuPicture.h"

namespace zarnick {

namespace {

bool readable(const std::filesystem::path& file) {
    return static_cast<bool>(std::ifstream(file, std::ios::binary));
}

std::size_t index(int k, std::size_t count) {
    return k >= 0 && static_cast<std::size_t>(k) < count ? static_cast<std::size_t>(k) : count;
}

// Where a working file of the menu must be read: missing or unreadable.
Outcome checkReadable(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return Error{ErrorCode::FileMissing, file.string()};
    }
    if (!readable(file)) {
        return Error{ErrorCode::CannotRead, file.string()};
    }
    return std::nullopt;
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

Outcome PictureFileProblem(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    if (!menufile::LooksLikeBitmap(bytes)) {
        return std::nullopt;
    }
    if (const auto bitmap = menufile::ReadBitmap(bytes); !bitmap) {
        return Error{ErrorCode::BadPicture, file.string() + ": it " + bitmap.error()};
    }
    return std::nullopt;
}

Outcome PictureSizeProblem(const std::filesystem::path& file, int width, int height) {
    if (width <= menufile::kPictureWidth && height <= menufile::kPictureHeight) {
        return std::nullopt;
    }
    return Error{ErrorCode::BadPicture,
                 file.string() + ": " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, larger than a menu's " + std::to_string(menufile::kPictureWidth) +
                     " x " + std::to_string(menufile::kPictureHeight) +
                     "; it would be cut down at the next save"};
}

std::string ReduceMenuName(std::string chosen) {
    if (!romimage::EndsWithIgnoringCase(chosen, menufile::kValueExtension)) {
        chosen += menufile::kValueExtension;
    }
    chosen.resize(chosen.size() - menufile::kValueExtension.size());
    const std::size_t folder = chosen.find_last_of("/\\");
    return folder == std::string::npos ? chosen : chosen.substr(folder + 1);
}

MenuDesign::MenuDesign(std::filesystem::path menusFolder) : folder_(std::move(menusFolder)) {}

Outcome MenuDesign::makeFolder() const {
    std::error_code error;
    std::filesystem::create_directories(folder_.path(), error);
    if (!std::filesystem::is_directory(folder_.path(), error)) {
        return Error{ErrorCode::FolderNotMade, folder_.path().string()};
    }
    return std::nullopt;
}

const std::string& MenuDesign::cell(int cell) const {
    return cells_.cells.at(index(cell, cells_.cells.size()));
}

void MenuDesign::setCell(int cell, std::string text) {
    cells_.cells.at(index(cell, cells_.cells.size())) = std::move(text);
}

void MenuDesign::clearCell(int cell) {
    setCell(cell, std::string(kEmptyCellText));
}

std::optional<std::string> MenuDesign::existingMenu(const std::string& name) const {
    return folder_.findMenu(name);
}

Outcome MenuDesign::open(const std::string& name) {
    const std::filesystem::path file = folder_.valueFile(name);
    if (auto problem = checkReadable(file)) {
        return problem;
    }
    auto values = folder_.readValues(name);
    if (!values) {
        return Error{ErrorCode::CannotRead, file.string()};
    }
    name_ = name;
    cells_ = std::move(values).value();
    return std::nullopt;
}

void MenuDesign::startNew(const std::string& name) {
    name_ = name;
    cells_.cells.fill(std::string(kEmptyCellText));
}

Outcome MenuDesign::save(std::span<const std::uint8_t> bmp) const {
    if (!folder_.writeValues(name_, cells_)) {
        return Error{ErrorCode::CannotWrite, folder_.valueFile(name_).string()};
    }
    if (!folder_.writePicture(name_, bmp)) {
        return Error{ErrorCode::CannotWrite, folder_.pictureFile(name_).string()};
    }
    return std::nullopt;
}

void MenuDesign::copyToSlot(int slot, int cell) {
    slots_.at(index(slot - 1, slots_.size())) = this->cell(cell);
}

void MenuDesign::pasteSlot(int slot, int cell) {
    setCell(cell, slots_.at(index(slot - 1, slots_.size())));
}

Outcome MenuDesign::compile() const {
    const std::filesystem::path valueFile = folder_.valueFile(name_);
    const std::filesystem::path pictureFile = folder_.pictureFile(name_);
    for (const auto& file : {valueFile, pictureFile}) {
        if (auto problem = checkReadable(file)) {
            return problem;
        }
    }
    if (const std::string problem = menufile::ValueTextProblem(readAll(valueFile));
        !problem.empty()) {
        return Error{ErrorCode::BadValueFile, valueFile.string() + ": it " + problem};
    }
    if (const auto bitmap = menufile::ReadBitmap(readAll(pictureFile)); !bitmap) {
        return Error{ErrorCode::BadPicture, pictureFile.string() + ": it " + bitmap.error()};
    }
    if (!folder_.compile(name_)) {
        return Error{ErrorCode::CannotWrite, folder_.compiledFile(name_).string()};
    }
    return std::nullopt;
}

Outcome MenuDesign::decompile(const std::string& typed) const {
    // The name is taken as typed, but only inside the menus folder.
    if (typed.empty() || typed == "." || typed == ".." ||
        typed.find_first_of("/\\") != std::string::npos) {
        return Error{ErrorCode::BadMenuName, typed};
    }
    const std::filesystem::path file = folder_.compiledFile(typed);
    if (auto problem = checkReadable(file)) {
        return problem;
    }
    const auto compiled = folder_.readCompiled(typed);
    if (!compiled) {
        return Error{ErrorCode::BadMenuFile, file.string()};
    }
    if (const auto bitmap = menufile::ReadBitmap(compiled->picture); !bitmap) {
        return Error{ErrorCode::BadPicture, file.string() + ": its picture " + bitmap.error()};
    }
    if (!folder_.decompile(typed)) {
        return Error{ErrorCode::CannotWrite, folder_.valueFile(typed).string()};
    }
    return std::nullopt;
}

}  // namespace zarnick
