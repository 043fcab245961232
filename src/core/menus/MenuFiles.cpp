#include "core/menus/MenuFiles.h"

#include "core/image/LetterCase.h"
#include "core/image/RawFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "core/menus/MenuIndex.h"
#include "core/menus/MenuPicture.h"

namespace menufile {

using romimage::Error;
using romimage::Result;
using romimage::Status;

namespace {

using Bytes = std::vector<std::uint8_t>;

Result<Bytes> readFile(const std::filesystem::path& path) {
    // Only a failure to open is reported; a read that stops early returns the bytes got so far.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Error{"Cannot read " + path.string() + "."};
    }
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Each file is replaced as a whole; when a later one fails, the earlier ones
// are put back as they were (or removed when they were not there), so that
// the menu's files never disagree.
Status replaceFiles(
    std::span<const std::pair<std::filesystem::path, std::span<const std::uint8_t>>> files) {
    std::vector<std::optional<Bytes>> before;
    // Every current file is taken before any write, so an unreadable one stops the call with
    // nothing written.
    for (const auto& [path, bytes] : files) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) {
            before.emplace_back();
            continue;
        }
        // A file that cannot be read could not be put back.
        auto held = romimage::ReadWholeFile(path);
        if (!held) {
            return Error{"Cannot write " + path.string() + "."};
        }
        before.emplace_back(std::move(held).value());
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        if (romimage::ReplaceFile(files[k].first, files[k].second)) {
            continue;
        }
        // Restores run only for files already written; their own failures are ignored, and the
        // error names the file that failed.
        for (std::size_t done = 0; done < k; ++done) {
            std::error_code ignored;
            if (before[done]) {
                romimage::ReplaceFile(files[done].first, *before[done]);
            } else {
                std::filesystem::remove(files[done].first, ignored);
            }
        }
        return Error{"Cannot write " + files[k].first.string() + "."};
    }
    return {};
}

Status replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    // The failure's own detail is replaced by a message naming the path.
    if (!romimage::ReplaceFile(path, bytes)) {
        return Error{"Cannot write " + path.string() + "."};
    }
    return {};
}

std::span<const std::uint8_t> asBytes(std::string_view text) {
    // The view borrows the string's characters, so the string must live until the write returns;
    // WriteValueText's temporary in writeValues lasts to the end of that full expression.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The file `fileName` of the folder as the folder spells it: the exact
// spelling when present, else the first in name order that differs only in
// letter case; nothing when there is none.
std::optional<std::filesystem::path> existingSpelling(const std::filesystem::path& folder,
                                                      const std::string& fileName) {
    std::error_code error;
    const std::filesystem::path exact = folder / fileName;
    if (std::filesystem::is_regular_file(exact, error)) {
        return exact;
    }
    std::optional<std::filesystem::path> found;
    // The scan stops at the first directory error, and among case-insensitive matches keeps the
    // least name in byte order.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string candidate = it->path().filename().string();
        if (romimage::SameIgnoringCase(candidate, fileName) && it->is_regular_file(error) &&
            (!found || candidate < found->filename().string())) {
            found = it->path();
        }
    }
    return found;
}

std::filesystem::path withExtension(const std::filesystem::path& folder, const std::string& name,
                                    std::string_view extension) {
    const std::string fileName = name + std::string(extension);
    // With no spelling on disk the plain name is used, as for a new file.
    return existingSpelling(folder, fileName).value_or(folder / fileName);
}

}  // namespace

std::string CellText(const CellValues& values) {
    std::string text;
    text.reserve(kCellTextLength);
    for (std::uint8_t value : values) {
        text += ThreeDigits(value);
    }
    return text;
}

int CellAtPixel(int x, int y) {
    // Row-major: a point kCellPixels * 2 + 5 across and kCellPixels down lies in cell kMenuColumns
    // + 2.
    return (y / kCellPixels) * kMenuColumns + x / kCellPixels;
}

MenuValues ReadValueText(std::span<const std::uint8_t> bytes) {
    MenuValues values;
    std::size_t cell = 0;
    std::size_t groups = 0;
    // A group may start at any byte but the last.
    for (std::size_t start = 0; start + 1 < bytes.size() && cell < kCellsPerMenu;
         start += kDigitsPerValue) {
        // min keeps a group cut by the end of the bytes: with groups of three, five bytes give 3
        // then 2 characters, but four bytes give only 3, since the lone last byte starts no group.
        const std::size_t length = std::min(kDigitsPerValue, bytes.size() - start);
        values.cells[cell].append(reinterpret_cast<const char*>(bytes.data() + start), length);
        // A cell is closed after kValuesPerCell groups; cells the bytes do not reach are left
        // untouched.
        if (++groups == kValuesPerCell) {
            groups = 0;
            ++cell;
        }
    }
    return values;
}

std::string WriteValueText(const MenuValues& values) {
    std::string text;
    text.reserve(kValueTextLength);
    for (const std::string& cell : values.cells) {
        // A cell cut short by the end of its file is completed with zeros,
        // so that every later cell keeps its place.
        std::string full = cell.substr(0, kCellTextLength);
        // Padding goes at the end, so a cut last group such as 1 is written as 100.
        full.resize(kCellTextLength, '0');
        text += full;
    }
    return text;
}

std::string ValueTextProblem(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != kValueTextLength) {
        return "holds " + std::to_string(bytes.size()) + " characters; a value file is " +
               std::to_string(kValueTextLength) + " digits";
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // Position counts from 1 and cell from 0: a bad byte at index kCellTextLength reports
        // position kCellTextLength + 1, cell 1.
        if (bytes[at] < '0' || bytes[at] > '9') {
            return "holds a character that is not a digit at position " + std::to_string(at + 1) +
                   " (cell " + std::to_string(at / kCellTextLength) + ")";
        }
    }
    return {};
}

std::optional<CompiledMenu> ReadCompiled(std::span<const std::uint8_t> bytes) {
    // The marker is sought only at multiples of its own length, and the first one found splits the
    // bytes; a marker straddling such an offset is not seen.
    for (std::size_t at = 0; at + kMarker.size() <= bytes.size(); at += kMarker.size()) {
        if (std::equal(kMarker.begin(), kMarker.end(),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at))) {
            CompiledMenu menu;
            menu.valueText.assign(reinterpret_cast<const char*>(bytes.data()), at);
            menu.picture.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + kMarker.size()),
                                bytes.end());
            return menu;
        }
    }
    return std::nullopt;
}

std::vector<std::string> MenuEntries(std::string_view valueText) {
    std::vector<std::string> entries;
    // Only whole cells are listed; a shorter tail is dropped.
    for (std::size_t at = 0; at + kCellTextLength <= valueText.size(); at += kCellTextLength) {
        entries.emplace_back(valueText.substr(at, kCellTextLength));
    }
    return entries;
}

std::filesystem::path MenuFolder::valueFile(const std::string& name) const {
    return withExtension(folder_, name, kValueExtension);
}

std::filesystem::path MenuFolder::pictureFile(const std::string& name) const {
    return withExtension(folder_, name, kPictureExtension);
}

std::filesystem::path MenuFolder::compiledFile(const std::string& name) const {
    // The compiled file has no extension and no case search: the name is used exactly.
    return folder_ / name;
}

std::optional<std::string> MenuFolder::findMenu(const std::string& name) const {
    const auto file = existingSpelling(folder_, name + std::string(kValueExtension));
    if (!file) {
        return std::nullopt;
    }
    const std::string fileName = file->filename().string();
    // The stem keeps the folder's spelling: asking for town when TOWN plus the extension exists
    // gives TOWN.
    return fileName.substr(0, fileName.size() - kValueExtension.size());
}

Result<MenuValues> MenuFolder::readValues(const std::string& name) const {
    auto bytes = readFile(valueFile(name));
    if (!bytes) {
        return Error{bytes.error()};
    }
    // The text is split as read, without ValueTextProblem's checks.
    return ReadValueText(bytes.value());
}

Status MenuFolder::writeValues(const std::string& name, const MenuValues& values) const {
    return replaceFile(valueFile(name), asBytes(WriteValueText(values)));
}

Status MenuFolder::writePicture(const std::string& name, std::span<const std::uint8_t> bmp) const {
    return replaceFile(pictureFile(name), bmp);
}

Status MenuFolder::compile(const std::string& name) const {
    auto values = readFile(valueFile(name));
    if (!values) {
        return Error{values.error()};
    }
    // Both parts are checked before anything is written, so a bad value file or picture leaves the
    // compiled file as it was.
    if (const std::string problem = ValueTextProblem(values.value()); !problem.empty()) {
        return Error{valueFile(name).string() + " " + problem + "."};
    }
    auto picture = readFile(pictureFile(name));
    if (!picture) {
        return Error{picture.error()};
    }
    if (const auto bitmap = ReadBitmap(picture.value()); !bitmap) {
        return Error{pictureFile(name).string() + " " + bitmap.error() + "."};
    }
    // The compiled bytes are the value text, the marker, then the picture, the order ReadCompiled
    // splits them in.
    Bytes compiled = std::move(values).value();
    compiled.insert(compiled.end(), kMarker.begin(), kMarker.end());
    compiled.insert(compiled.end(), picture.value().begin(), picture.value().end());
    return replaceFile(compiledFile(name), compiled);
}

Result<CompiledMenu> MenuFolder::readCompiled(const std::string& name) const {
    auto bytes = readFile(compiledFile(name));
    if (!bytes) {
        return Error{bytes.error()};
    }
    auto menu = ReadCompiled(bytes.value());
    if (!menu) {
        return Error{compiledFile(name).string() +
                     " is not a compiled menu: it has no XXX marker."};
    }
    return std::move(*menu);
}

Status MenuFolder::decompile(const std::string& name) const {
    auto menu = readCompiled(name);
    if (!menu) {
        return Error{menu.error()};
    }
    // The picture is checked first; only then are the value and picture files written together,
    // value file first.
    if (const auto bitmap = ReadBitmap(menu->picture); !bitmap) {
        return Error{compiledFile(name).string() + ": its picture " + bitmap.error() + "."};
    }
    const std::pair<std::filesystem::path, std::span<const std::uint8_t>> files[] = {
        {valueFile(name), asBytes(menu->valueText)}, {pictureFile(name), menu->picture}};
    return replaceFiles(files);
}

}  // namespace menufile
