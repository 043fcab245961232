#include "core/menudesign/MenuDesign.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "core/image/LetterCase.h"
#include "core/image/RawFile.h"
#include "core/menus/MenuPicture.h"

namespace zarnick {

using romimage::Result;
using romimage::Status;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A file counts as readable when an input stream can be opened on it.
bool readable(const std::filesystem::path& file) {
    return static_cast<bool>(std::ifstream(file, std::ios::binary));
}

// The sign is tested before the cast, so -1 cannot wrap to a huge unsigned index that passes the
// bound.
bool inside(int k, std::size_t count) {
    return k >= 0 && static_cast<std::size_t>(k) < count;
}

// Where a working file of the menu must be read: missing or unreadable.
Status checkReadable(const std::filesystem::path& file) {
    // The error_code overload throws nothing. A missing path, a folder and a failed status lookup
    // all report FileMissing, and CannotRead is left for a regular file that cannot be opened.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return DesignError(ErrorCode::FileMissing, file.string());
    }
    if (!readable(file)) {
        return DesignError(ErrorCode::CannotRead, file.string());
    }
    return {};
}

// Binary mode, so the bytes come back untranslated, line ends included.
Bytes readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file's bytes, or nothing when it is not there.
std::optional<Bytes> bytesIfThere(const std::filesystem::path& file) {
    // nullopt keeps a missing file apart from an empty one. putBack and the before fields of
    // FileWrite rely on that difference.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    return readAll(file);
}

// Puts a file back as it was before a write that must not stand alone.
void putBack(const std::filesystem::path& file, const std::optional<Bytes>& before) {
    // No bytes from before means the failed step created the file, so the file is removed again. A
    // failing removal is ignored.
    if (!before) {
        std::error_code error;
        std::filesystem::remove(file, error);
        return;
    }
    romimage::ReplaceFile(file, *before);
}

// Refuses "", ".", ".." and any name with a forward or back slash, so the name cannot step into or
// out of a folder. For example, "menus/Barn" is refused.
bool isBareName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

// Exactly as many characters as kEmptyCellText (27), all of them decimal digits. For example, 26
// digits, or 27 with a space among them, are refused.
bool isCellText(const std::string& text) {
    if (text.size() != kEmptyCellText.size()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// An empty string with static lifetime, so cell() and slot() can return a reference for an index
// out of range.
const std::string kNoText;

}  // namespace

// Bytes that do not look like a bitmap pass unchecked. A bitmap that ReadBitmap rejects gives
// "file: it " followed by its reason.
Status PictureFileProblem(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    if (!menufile::LooksLikeBitmap(bytes)) {
        return {};
    }
    if (const auto bitmap = menufile::ReadBitmap(bytes); !bitmap) {
        return DesignError(ErrorCode::BadPicture, file.string() + ": it " + bitmap.error());
    }
    return {};
}

// Equal to the menu's size is allowed. For example, 128 x 177 is refused because the height alone
// is over.
Status PictureSizeProblem(const std::filesystem::path& file, int width, int height) {
    if (width <= menufile::kPictureWidth && height <= menufile::kPictureHeight) {
        return {};
    }
    return DesignError(
        ErrorCode::BadPicture,
        file.string() + ": " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, larger than a menu's " + std::to_string(menufile::kPictureWidth) + " x " +
            std::to_string(menufile::kPictureHeight) + "; it would be cut down at the next save");
}

// Adding the extension when it is missing, then always cutting its length, removes exactly the
// extension. "Barn" becomes "Barn.zkm" and then "Barn". "menus/Barn.zkm" becomes "menus/Barn", and
// the last separator leaves "Barn". "a/" ends as "", which ChosenMenuName refuses.
std::string ReduceMenuName(std::string chosen) {
    if (!romimage::EndsWithIgnoringCase(chosen, menufile::kValueExtension)) {
        chosen += menufile::kValueExtension;
    }
    chosen.resize(chosen.size() - menufile::kValueExtension.size());
    const std::size_t folder = chosen.find_last_of("/\\");
    return folder == std::string::npos ? chosen : chosen.substr(folder + 1);
}

// The error names the text as chosen, not the reduced name.
Result<std::string> ChosenMenuName(const std::string& chosen) {
    std::string name = ReduceMenuName(chosen);
    if (!isBareName(name)) {
        return DesignError(ErrorCode::BadMenuName, chosen);
    }
    return name;
}

// No menu is open yet: name_ stays empty until Open or StartNew succeeds.
MenuDesign::MenuDesign(std::filesystem::path menusFolder) : folder_(std::move(menusFolder)) {}

// A failure to create is ignored. Success is judged afterwards by whether the path is a folder, so
// a folder that already exists passes too.
Status MenuDesign::MakeFolder() const {
    std::error_code error;
    std::filesystem::create_directories(folder_.path(), error);
    if (!std::filesystem::is_directory(folder_.path(), error)) {
        return DesignError(ErrorCode::FolderNotMade, folder_.path().string());
    }
    return {};
}

const std::string& MenuDesign::cell(int cell) const {
    return inside(cell, cells_.cells.size()) ? cells_.cells[static_cast<std::size_t>(cell)]
                                             : kNoText;
}

// Slots count from 1, so slot 0 or 9 gives the empty text, as does a slot never filled.
const std::string& MenuDesign::slot(int slot) const {
    return inside(slot - 1, slots_.size()) ? slots_[static_cast<std::size_t>(slot - 1)] : kNoText;
}

std::optional<std::string> MenuDesign::existingMenu(const std::string& name) const {
    return folder_.findMenu(name);
}

// Every check and the read come before becomeOpen. A refusal therefore leaves name, cells, history
// and guard_ as they were.
Result<MenuOpened> MenuDesign::Open(const std::string& name) {
    if (!isBareName(name)) {
        return DesignError(ErrorCode::BadMenuName, name);
    }
    const std::filesystem::path file = folder_.valueFile(name);
    if (auto problem = checkReadable(file); !problem) {
        return problem.failure();
    }
    auto values = folder_.readValues(name);
    if (!values) {
        // The file passed checkReadable, but the folder could not turn it into cells.
        return DesignError(ErrorCode::CannotRead, file.string());
    }
    auto opened = becomeOpen(name, std::move(values).value());
    // The guard learns the files only after the menu is open. The picture file is remembered even
    // when it does not exist.
    guard_.remember(file);
    guard_.remember(folder_.pictureFile(name));
    return opened;
}

Result<MenuOpened> MenuDesign::StartNew(const std::string& name) {
    if (!isBareName(name)) {
        return DesignError(ErrorCode::BadMenuName, name);
    }
    menufile::MenuValues cells;
    // Every one of the 88 cells starts as 27 zeros, kept only in memory.
    cells.cells.fill(std::string(kEmptyCellText));
    auto opened = becomeOpen(name, std::move(cells));
    // A menu another program makes under this name meanwhile is not written over.
    guard_.remember(folder_.valueFile(name));
    guard_.remember(folder_.pictureFile(name));
    return opened;
}

Result<MenuOpened> MenuDesign::becomeOpen(const std::string& name, menufile::MenuValues cells) {
    // The steps of another menu, or of files changed meanwhile, cannot be
    // taken back any more.
    if (name != name_ || !historyStillApplies()) {
        // The history survives only when the same name is opened again and its next step still
        // finds its files as expected.
        history_.clear();
    }
    // The before fields copy the current name and cells, so they must be built before name_ and
    // cells_ are overwritten below. The selected cell is left as it was.
    MenuOpened change{name_, cells_, name, std::move(cells)};
    name_ = change.nameAfter;
    cells_ = change.cellsAfter;
    return told(std::move(change));
}

Result<FilesWritten> MenuDesign::Save(std::span<const std::uint8_t> bmp) {
    if (!isOpen()) {
        return DesignError(ErrorCode::NoMenuOpen, "");
    }
    const std::filesystem::path valueFile = folder_.valueFile(name_);
    const std::filesystem::path pictureFile = folder_.pictureFile(name_);
    // The picture bytes are checked before anything is written, so a bad bitmap leaves both files
    // untouched.
    if (const auto bitmap = menufile::ReadBitmap(bmp); !bitmap) {
        return DesignError(ErrorCode::PictureNotSaved, pictureFile.string());
    }
    for (const auto& file : {valueFile, pictureFile}) {
        // Both files are checked before either is written, so a refusal writes nothing.
        if (!guard_.check(file)) {
            return DesignError(ErrorCode::ChangedOnDisk, file.string());
        }
    }
    // The bytes from before are taken ahead of the writes. Both putBack and the recorded step need
    // them.
    FilesWritten change{
        {{valueFile, bytesIfThere(valueFile), {}}, {pictureFile, bytesIfThere(pictureFile), {}}}};
    // A failed write leaves its file as it was.
    if (!folder_.writeValues(name_, cells_)) {
        return DesignError(ErrorCode::CannotWrite, valueFile.string());
    }
    if (!folder_.writePicture(name_, bmp)) {
        putBack(valueFile, change.files[0].before);
        return DesignError(ErrorCode::CannotWrite, pictureFile.string());
    }
    // The after bytes are read back from disk, so the change and the guard hold exactly what the
    // folder wrote.
    for (FileWrite& file : change.files) {
        file.after = readAll(file.file);
        guard_.rememberBytes(file.file, file.after);
    }
    if (history_.groupOpen()) {
        FilesWritten changed;
        for (const FileWrite& file : change.files) {
            // A file that did not exist before (nullopt) always counts as changed, even when
            // written empty. A save that changes no byte adds no step.
            if (file.before != file.after) {
                changed.files.push_back(file);
            }
        }
        if (!changed.files.empty()) {
            history_.record("Save", Change(std::move(changed)));
        }
    }
    return told(std::move(change));
}

// No open menu is needed. Choosing the cell already chosen returns the change without telling the
// listeners.
Result<CellSelected> MenuDesign::SelectCell(int cell) {
    if (!inside(cell, cells_.cells.size())) {
        return DesignError(ErrorCode::NoSuchCell, "cell " + std::to_string(cell));
    }
    const CellSelected change{selected_, cell};
    if (change.before == change.after) {
        return change;
    }
    selected_ = cell;
    return told(change);
}

// SetCell, ClearCell and PasteSlot all come here. The history gets a step only when the text
// differs: clearing a cell that already holds 27 zeros records none.
Result<CellChanged> MenuDesign::changeCell(int cell, std::string text) {
    if (!isOpen()) {
        return DesignError(ErrorCode::NoMenuOpen, "");
    }
    if (!inside(cell, cells_.cells.size())) {
        return DesignError(ErrorCode::NoSuchCell, "cell " + std::to_string(cell));
    }
    std::string& held = cells_.cells[static_cast<std::size_t>(cell)];
    CellChanged change{cell, held, std::move(text)};
    held = change.after;
    if (change.before != change.after) {
        history_.record("Change Cell " + std::to_string(cell), Change(change));
    }
    return told(std::move(change));
}

Result<CellChanged> MenuDesign::SetCell(int cell, const std::string& text) {
    // The text is checked before the open menu and the cell index, so malformed text is reported
    // as BadCellText even with no menu open.
    if (!isCellText(text)) {
        return DesignError(ErrorCode::BadCellText, "cell " + std::to_string(cell) + ": " + text);
    }
    return changeCell(cell, text);
}

Result<CellChanged> MenuDesign::ClearCell(int cell) {
    return changeCell(cell, std::string(kEmptyCellText));
}

Result<SlotCopied> MenuDesign::CopyToSlot(int slot, int cell) {
    // No open menu is needed, and copying is not recorded in the history. The slot takes the
    // cell's current in-memory text.
    if (!inside(slot - 1, slots_.size()) || !inside(cell, cells_.cells.size())) {
        return DesignError(ErrorCode::NoSuchCell,
                           "slot " + std::to_string(slot) + ", cell " + std::to_string(cell));
    }
    std::string& held = slots_[static_cast<std::size_t>(slot - 1)];
    SlotCopied change{slot, held, this->cell(cell)};
    held = change.after;
    return told(std::move(change));
}

Result<CellChanged> MenuDesign::PasteSlot(int slot, int cell) {
    if (!inside(slot - 1, slots_.size())) {
        return DesignError(ErrorCode::NoSuchCell, "slot " + std::to_string(slot));
    }
    // The slot's text is not checked against isCellText. A slot never filled holds "", and pasting
    // it leaves the cell empty.
    return changeCell(cell, slots_[static_cast<std::size_t>(slot - 1)]);
}

Result<FilesWritten> MenuDesign::Compile() {
    if (!isOpen()) {
        return DesignError(ErrorCode::NoMenuOpen, "");
    }
    const std::filesystem::path valueFile = folder_.valueFile(name_);
    const std::filesystem::path pictureFile = folder_.pictureFile(name_);
    // The checks read the value and picture files as they are on disk.
    for (const auto& file : {valueFile, pictureFile}) {
        if (auto problem = checkReadable(file); !problem) {
            return problem.failure();
        }
    }
    if (const std::string problem = menufile::ValueTextProblem(readAll(valueFile));
        !problem.empty()) {
        return DesignError(ErrorCode::BadValueFile, valueFile.string() + ": it " + problem);
    }
    if (const auto bitmap = menufile::ReadBitmap(readAll(pictureFile)); !bitmap) {
        return DesignError(ErrorCode::BadPicture, pictureFile.string() + ": it " + bitmap.error());
    }
    const std::filesystem::path compiled = folder_.compiledFile(name_);
    // A compile is not recorded in the history, and the compiled file is not given to the guard.
    FilesWritten change{{{compiled, bytesIfThere(compiled), {}}}};
    if (!folder_.compile(name_)) {
        return DesignError(ErrorCode::CannotWrite, compiled.string());
    }
    change.files[0].after = readAll(compiled);
    return told(std::move(change));
}

Result<FilesWritten> MenuDesign::Decompile(const std::string& typed) {
    // The name is taken as typed, but only inside the menus folder.
    if (!isBareName(typed)) {
        return DesignError(ErrorCode::BadMenuName, typed);
    }
    const std::filesystem::path file = folder_.compiledFile(typed);
    if (auto problem = checkReadable(file); !problem) {
        return problem.failure();
    }
    const auto compiled = folder_.readCompiled(typed);
    if (!compiled) {
        // readCompiled yielding nothing means the file is not a compiled menu.
        return DesignError(ErrorCode::BadMenuFile, file.string());
    }
    if (const auto bitmap = menufile::ReadBitmap(compiled->picture); !bitmap) {
        return DesignError(ErrorCode::BadPicture,
                           file.string() + ": its picture " + bitmap.error());
    }
    const std::filesystem::path valueFile = folder_.valueFile(typed);
    const std::filesystem::path pictureFile = folder_.pictureFile(typed);
    FilesWritten change{
        {{valueFile, bytesIfThere(valueFile), {}}, {pictureFile, bytesIfThere(pictureFile), {}}}};
    if (!folder_.decompile(typed)) {
        return DesignError(ErrorCode::CannotWrite, valueFile.string());
    }
    // The open menu's own files replaced: its steps no longer fit them.
    if (isOpen() &&
        (valueFile == folder_.valueFile(name_) || pictureFile == folder_.pictureFile(name_))) {
        history_.clear();
    }
    // Asked for by the user, a decompile writes over whatever the files
    // hold; they are this program's as written from then on.
    for (FileWrite& written : change.files) {
        written.after = readAll(written.file);
        guard_.rememberBytes(written.file, written.after);
    }
    return told(std::move(change));
}

}  // namespace zarnick
