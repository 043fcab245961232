/*
 * Picks the compiled menus the tile picker shows, reads each one into a page, and lays all pages
 * into one flat entry list. MenuPrefixFilter supplies the filter that PickerMenuNames and
 * LoadsMenuFile use to choose file names. LoadPickerMenus reads the chosen files in name order and
 * fills a fixed block of entries for each page. PickerEntry turns a page and a picture pixel into
 * an index into that list, and SplitCellText turns an entry's text into numbers.
 */
#include "tessel/mapwindow/PickerMenus.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "romimage/RawFile.h"

namespace mapwindow {

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

constexpr int kGroupDigits = 3;

}  // namespace

std::string MenuPrefixFilter(std::string_view menuSetPrefix, bool areaOpened) {
    return areaOpened ? lowered(menuSetPrefix) : std::string(kNoMenuFilter);
}

// The filter is compared with the lower-cased name unchanged, so it must already be lower-case, as
// MenuPrefixFilter returns it. A '.' fourth from the end rejects the name: "abc.bin" is rejected
// and "abcd" is accepted.
bool LoadsMenuFile(std::string_view name, std::string_view filter) {
    if (name.size() < filter.size() || lowered(name.substr(0, filter.size())) != filter) {
        return false;
    }
    return !(name.size() >= 4 && name[name.size() - 4] == '.');
}

std::vector<std::string> PickerMenuNames(const std::filesystem::path& folder,
                                         std::string_view filter) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overloads, a missing folder gives an empty list instead of throwing, and
    // an entry whose kind cannot be read is skipped.
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kindError;
        if (!item.is_regular_file(kindError)) {
            continue;
        }
        std::string name = item.path().filename().string();
        if (LoadsMenuFile(name, filter)) {
            names.push_back(std::move(name));
        }
    }
    // Sorting makes page order independent of the order the directory lists files in.
    std::sort(names.begin(), names.end());
    return names;
}

PickerMenus LoadPickerMenus(const std::filesystem::path& folder, std::string_view filter) {
    PickerMenus menus;
    for (const std::string& name : PickerMenuNames(folder, filter)) {
        PickerMenu page;
        page.name = name;
        std::error_code error;
        const auto size = std::filesystem::file_size(folder / name, error);
        // A failure to get the size is given the same Failure shape as a read failure, so either
        // one ends up in page.problem.
        auto bytes = error ? romimage::Result<std::vector<std::uint8_t>>(
                                 romimage::Failure{"Cannot read the menu " + name + "."})
                           : romimage::ReadFileAt(folder / name, 0, static_cast<std::size_t>(size));
        if (!bytes) {
            page.problem = bytes.error();
        } else if (auto compiled = menufile::ReadCompiled(bytes.value())) {
            const std::string& text = compiled->valueText;
            // Cuts valueText into pieces of kCellTextLength and stops at 88. A shorter final piece
            // is kept as it is.
            for (std::size_t at = 0; at < text.size() && page.cellTexts.size() < kEntriesPerPage;
                 at += menufile::kCellTextLength) {
                page.cellTexts.push_back(text.substr(at, menufile::kCellTextLength));
            }
            page.picture = std::move(compiled->picture);
        } else {
            page.problem = "The menu " + name + " has no XXX marker.";
        }
        menus.pages.push_back(std::move(page));
    }
    // There is one slot past the last page. With 2 pages this gives 177 entries: 0–87 for page 0,
    // 88–175 for page 1, and 176 stays empty. Slots a short page does not fill stay empty strings.
    menus.entries.assign(menus.pages.size() * kEntriesPerPage + 1, std::string());
    for (std::size_t p = 0; p < menus.pages.size(); ++p) {
        std::copy(menus.pages[p].cellTexts.begin(), menus.pages[p].cellTexts.end(),
                  menus.entries.begin() + static_cast<std::ptrdiff_t>(p * kEntriesPerPage));
    }
    return menus;
}

// Clamping makes pixels beyond the picture count as the edge column.
int PickerColumn(int x, int cellSize) {
    return std::clamp(x / cellSize, 0, kPickerColumns - 1);
}

int PickerRow(int y, int cellSize) {
    return std::clamp(y / cellSize, 0, kPickerRows - 1);
}

// With cellSize 16, page 1 and pixel (40, 20), the column is 2 and the row is 1, so the entry is
// 88 + 8*1 + 2 = 98.
std::size_t PickerEntry(int page, int x, int y, int cellSize) {
    return static_cast<std::size_t>(page) * kEntriesPerPage +
           static_cast<std::size_t>(kPickerColumns * PickerRow(y, cellSize) +
                                    PickerColumn(x, cellSize));
}

// Each value comes from three characters. Missing characters read as '0' and non-digits add 0. A
// group "999" keeps only the low byte, 999 & 0xFF = 231.
menufile::CellValues SplitCellText(std::string_view text) {
    menufile::CellValues values{};
    for (std::size_t k = 0; k < values.size(); ++k) {
        unsigned value = 0;
        for (int d = 0; d < kGroupDigits; ++d) {
            const std::size_t at = k * kGroupDigits + static_cast<std::size_t>(d);
            const char c = at < text.size() ? text[at] : '0';
            value = value * 10 + (c >= '0' && c <= '9' ? static_cast<unsigned>(c - '0') : 0);
        }
        values[k] = static_cast<std::uint8_t>(value & 0xFF);
    }
    return values;
}

}  // namespace mapwindow
