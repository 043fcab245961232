/*
 * Turns map state into the status bar's text and the view's marks. Exit records give pixel
 * positions through ExitCell, and the view's 1-based cell numbers give area cells through
 * AreaCellOf. An exit belongs to a view cell when both give the same area cell. CellStatusText and
 * ViewMarkers both match exits this way, and the season lookup feeds the area line.
 */
#include "core/rooms/MapStatus.h"

#include <array>

#include "core/image/HexText.h"
#include "core/rooms/AreaCatalogue.h"
#include "core/rooms/ExitPlacement.h"

namespace rooms {

// Each kind of outcome adds its own tail to the area number: the stream and place sizes, or the
// new ROM offset as six hex digits.
std::string PatchOutcomeText(const PatchOutcome& outcome) {
    std::string text = "Patched area " + std::to_string(outcome.area);
    switch (outcome.map) {
        case PatchOutcome::Map::Plain:
            return text + ": map stored uncompressed";
        case PatchOutcome::Map::Unchanged:
            return text + ": map unchanged, " + std::to_string(outcome.place) + " bytes";
        case PatchOutcome::Map::Rewritten:
            return text + ": " + std::to_string(outcome.streamLength) + " of " +
                   std::to_string(outcome.place) + " bytes";
        case PatchOutcome::Map::Moved:
            return text + ": moved to " + romimage::PadHex(outcome.movedTo, 6);
    }
    // Reached only for a value outside the four enumerators, leaving just the area.
    return text;
}

}  // namespace rooms

namespace mapwindow {

namespace {

// The areas with seasons come in runs of four, spring first.
constexpr std::array<int, 4> kSeasonalRuns = {0, 4, 12, 16};
constexpr std::array<std::string_view, 4> kSeasons = {"spring", "summer", "fall", "winter"};
constexpr const char* kSeparator = " \u00B7 ";  // a middle dot between the parts

std::string hexByte(std::uint8_t value) {
    return romimage::PadHex(value, 2);
}

std::string hexBytes(std::span<const std::uint8_t> bytes) {
    return romimage::HexBytes(bytes, " ");
}

// Reads a little-endian signed 16-bit word, so the bytes FF FF give -1 rather than 65535.
int signedWord(const rooms::ExitRecord& record, std::size_t at) {
    return static_cast<std::int16_t>(record[at] | record[at + 1] << 8);
}

// The slots whose exits stand on the area cell, lowest first.
std::vector<int> exitsOn(AreaCell cell, std::span<const rooms::ExitRecord> exits) {
    std::vector<int> slots;
    for (std::size_t k = 0; k < exits.size(); ++k) {
        if (ExitCell(exits[k]) == cell) {
            slots.push_back(static_cast<int>(k));
        }
    }
    return slots;
}

}  // namespace

// Cell numbers are 1-based, and 0 means the view cell maps to no area cell. Number 1 gives column
// 0, row 0, and number width + 1 gives column 0, row 1.
std::optional<AreaCell> AreaCellOf(std::uint32_t cellNumber, unsigned screensWide) {
    const std::uint32_t width = screensWide * rooms::kCellsPerScreen;
    if (width == 0 || cellNumber == 0) {
        return std::nullopt;
    }
    return AreaCell{static_cast<int>((cellNumber - 1) % width),
                    static_cast<int>((cellNumber - 1) / width)};
}

// The slot counts as unused only when all of its bytes are zero. A used slot with a negative X or
// Y still gives no cell.
std::optional<AreaCell> ExitCell(const rooms::ExitRecord& record) {
    bool used = false;
    for (const std::uint8_t byte : record) {
        used = used || byte != 0;
    }
    const int x = signedWord(record, 4);
    const int y = signedWord(record, 6);
    if (!used || x < 0 || y < 0) {
        return std::nullopt;
    }
    return AreaCell{x / kCellPixels, y / kCellPixels};
}

// The runs are areas 0-3, 4-7, 12-15 and 16-19. Area 5 is second in its run, so it is summer,
// while area 8 falls in no run and gets an empty view.
std::string_view SeasonName(int area) {
    for (const int first : kSeasonalRuns) {
        if (area >= first && area < first + static_cast<int>(kSeasons.size())) {
            return kSeasons[static_cast<std::size_t>(area - first)];
        }
    }
    return {};
}

std::string AreaStatusText(int area) {
    std::string text = "Area " + std::to_string(area) + ": " + std::string(rooms::AreaName(area));
    if (const std::string_view season = SeasonName(area); !season.empty()) {
        text += " (" + std::string(season) + ")";
    }
    return text;
}

// A cell outside the view gives two empty lines. Without a known area cell, the position line
// holds only the value and no exits are listed. The tile line splits the cell's bytes after the
// fourth.
CellStatus CellStatusText(const rooms::ViewBuffers& view, int cell, unsigned screensWide,
                          std::span<const rooms::ExitRecord> exits) {
    CellStatus status;
    if (cell < 0 || cell >= rooms::kViewCells) {
        return status;
    }
    const auto i = static_cast<std::size_t>(cell);
    const std::uint8_t value = view.cellValues[i];
    const auto at = AreaCellOf(view.cellNumbers[i], screensWide);
    if (at) {
        status.position = "Column " + std::to_string(at->column) + ", row " +
                          std::to_string(at->row) + kSeparator + "screen " +
                          std::to_string(at->column / rooms::kCellsPerScreen) + "," +
                          std::to_string(at->row / rooms::kCellsPerScreen) + kSeparator;
    }
    status.position += "value " + std::to_string(value) + " (" + hexByte(value) + ")";
    const menufile::CellBytes bytes = view.cellBytes(cell);
    status.contents = "Tiles " + hexBytes(std::span(bytes).first(4)) + " | " +
                      hexBytes(std::span(bytes).subspan(4));
    if (at) {
        for (const int slot : exitsOn(*at, exits)) {
            status.contents += kSeparator + std::string("exit ") + std::to_string(slot) + ": " +
                               hexBytes(exits[static_cast<std::size_t>(slot)]);
        }
    }
    return status;
}

// Each exit's cell is worked out once, before the pass over the view, rather than once per view
// cell.
std::vector<ViewMarker> ViewMarkers(const rooms::ViewBuffers& view, unsigned screensWide,
                                    std::span<const rooms::ExitRecord> exits) {
    std::vector<std::optional<AreaCell>> exitCells;
    exitCells.reserve(exits.size());
    for (const rooms::ExitRecord& record : exits) {
        exitCells.push_back(ExitCell(record));
    }
    std::vector<ViewMarker> markers;
    for (int cell = 0; cell < rooms::kViewCells; ++cell) {
        const auto i = static_cast<std::size_t>(cell);
        const std::uint8_t value = view.cellValues[i];
        // Object values 192 to 201 are door cells, and their mark has no slot.
        if (value >= kFirstDoorValue && value <= kLastDoorValue) {
            markers.push_back({cell, ViewMarker::Kind::Door, -1});
        }
        const auto at = AreaCellOf(view.cellNumbers[i], screensWide);
        // A view cell with no area cell gets no exit marks. An exit without a cell never matches,
        // because an empty optional is unequal to a set one.
        for (std::size_t k = 0; at && k < exitCells.size(); ++k) {
            if (exitCells[k] == at) {
                markers.push_back({cell, ViewMarker::Kind::Exit, static_cast<int>(k)});
            }
        }
    }
    return markers;
}

}  // namespace mapwindow
