/*
 * Builds tile-picker menus straight from an image. Each area's room graphics are loaded, and every
 * map cell is keyed by its packed bytes within its menu set. The first sighting of a cell draws
 * its picture, and every sighting counts the object-map value at the same row and column. After
 * all areas are read, each menu set's cells are taken in first-seen order, cut into menus of
 * kCellsPerMenu, and each menu gets a values text and a picture laid out row by row. Areas that
 * cannot be read are skipped and named in problems; the run goes on.
 */
#include "apps/tessel-cli/AutoMenus.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

#include "core/graphics/RoomRenderer.h"
#include "core/image/Addressing.h"
#include "core/image/ImageFile.h"
#include "core/rooms/AreaCatalogue.h"

namespace cli {

namespace {

using snesgfx::Pixel;

constexpr int kCellPixels = snesgfx::kCellPixels;
constexpr int kCellsPerScreen = 16;
constexpr std::size_t kObjectBytesPerScreen = 256;

struct SeenCell {
    menufile::CellBytes bytes;
    std::array<Pixel, std::size_t{kCellPixels} * kCellPixels> picture;
    std::array<unsigned, 256> valueCounts{};

    std::uint8_t commonestValue() const {
        std::size_t best = 0;
        for (std::size_t v = 1; v < valueCounts.size(); ++v) {
            // The comparison is strict, so when 3 and 7 are both counted 5 times, 3 wins; a cell
            // never counted gives 0.
            if (valueCounts[v] > valueCounts[best]) {  // a tie keeps the smaller value
                best = v;
            }
        }
        return static_cast<std::uint8_t>(best);
    }
};

struct MenuSet {
    std::vector<SeenCell> cells;
    std::unordered_map<std::uint64_t, std::size_t> index;
};

std::uint64_t pack(const menufile::CellBytes& bytes) {
    std::uint64_t packed = 0;
    // Each byte shifts the earlier ones up eight bits, so the first byte ends up highest: bytes 01
    // 02 pack to 0x0102. The result is the lookup key within a menu set.
    for (std::uint8_t b : bytes) {
        packed = packed << 8 | b;
    }
    return packed;
}

std::string twoDigits(std::size_t n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

AutoMenu makeMenu(const std::string& name, std::span<const SeenCell> cells) {
    AutoMenu menu;
    menu.name = name;
    menu.picture.assign(
        static_cast<std::size_t>(menufile::kPictureWidth) * menufile::kPictureHeight, 0xFF000000u);
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const SeenCell& cell = cells[k];
        menufile::CellValues values{};
        std::copy(cell.bytes.begin(), cell.bytes.end(), values.begin());
        // The cell's bytes fill the leading values, and value 8 gets the object value found most
        // often under the cell.
        values[8] = cell.commonestValue();
        menu.values.cells[k] = menufile::CellText(values);
        // Cells fill slots row by row: with 16-pixel cells and eight columns, cell 10 would start
        // at x 32, y 16.
        const int left = kCellPixels * static_cast<int>(k % menufile::kMenuColumns);
        const int top = kCellPixels * static_cast<int>(k / menufile::kMenuColumns);
        for (std::ptrdiff_t y = 0; y < kCellPixels; ++y) {
            std::copy_n(cell.picture.begin() + y * kCellPixels, kCellPixels,
                        menu.picture.begin() + (top + y) * menufile::kPictureWidth + left);
        }
    }
    return menu;
}

}  // namespace

AutoMenuSet BuildAutoMenus(const std::string& imagePath, std::optional<int> palette) {
    AutoMenuSet result;
    auto image = romimage::ImageFile::open(imagePath);
    if (!image) {
        result.problems.push_back(image.error());
        return result;
    }
    std::map<std::string, MenuSet> sets;
    for (int area = 0; area < rooms::kAreaCount; ++area) {
        const std::string title = "Area " + std::to_string(area) + " (" +
                                  std::string(rooms::AreaName(area)) + ") left out: ";
        const auto graphics = snesgfx::LoadRoomGraphics(
            imagePath, area, palette.value_or(snesgfx::DefaultPalette(area)));
        if (!graphics) {
            result.problems.push_back(title + graphics.error());
            continue;
        }
        // Only an area's first problem is reported, and that area is left out whole.
        if (!graphics->problems.empty()) {
            result.problems.push_back(title + graphics->problems.front());
            continue;
        }
        const rooms::RoomDescriptor& room = graphics->room;
        if (!room.kindListed) {
            result.problems.push_back(title + "its tile table's offset belongs to no menu set.");
            continue;
        }
        const int wide = room.header.screensWide() * kCellsPerScreen;
        const int high = room.header.screensHigh() * kCellsPerScreen;
        // There is one object-map byte per cell, and wide x high equals the screen count x 256. A
        // 2 x 1-screen room therefore has 32 x 16 cells and 512 bytes.
        const std::size_t objectLength = static_cast<std::size_t>(room.header.screensWide()) *
                                         room.header.screensHigh() * kObjectBytesPerScreen;
        const std::uint64_t romSize = image->romSize();
        // Checked before reading, so that the object map read below covers every index row * wide
        // + column used in the loop.
        if (room.objectMapOffset + objectLength > romSize) {
            result.problems.push_back(title + "its object map lies past the end of the image.");
            continue;
        }
        const auto objects = image->read(image->filePosition(room.objectMapOffset), objectLength);

        MenuSet& set = sets[std::string(room.menuSetPrefix)];
        for (int row = 0; row < high; ++row) {
            for (int column = 0; column < wide; ++column) {
                const menufile::CellBytes bytes = graphics->cellBytes(row, column);
                // try_emplace stores the next index only for a new key; a key already seen keeps
                // its first index. Each distinct cell is therefore drawn once, from the first area
                // and position that used it.
                const auto [it, added] = set.index.try_emplace(pack(bytes), set.cells.size());
                if (added) {
                    SeenCell cell{bytes, {}, {}};
                    snesgfx::DrawCell(graphics->vram, graphics->palette, bytes, cell.picture,
                                      kCellPixels, 0, 0);
                    set.cells.push_back(cell);
                }
                // Every occurrence, new or not, adds one to the count for its object value; the
                // 256 counts cover every byte value.
                ++set.cells[it->second]
                      .valueCounts[objects[static_cast<std::size_t>(row) * wide + column]];
            }
        }
    }
    // Menu sets in the order of the menu-set list, so that runs are repeatable.
    for (std::string_view prefix : rooms::MenuSetPrefixes()) {
        const auto found = sets.find(std::string(prefix));
        if (found == sets.end()) {
            continue;
        }
        const std::vector<SeenCell>& cells = found->second.cells;
        // For example, 200 cells with 88 per menu give slices at 0, 88 and 176 holding 88, 88 and
        // 24 cells, named "Auto 01" to "Auto 03" after the prefix.
        for (std::size_t first = 0, number = 1; first < cells.size();
             first += menufile::kCellsPerMenu, ++number) {
            const std::size_t count = std::min(menufile::kCellsPerMenu, cells.size() - first);
            result.menus.push_back(makeMenu(std::string(prefix) + "Auto " + twoDigits(number),
                                            std::span(cells).subspan(first, count)));
        }
    }
    return result;
}

}  // namespace cli
