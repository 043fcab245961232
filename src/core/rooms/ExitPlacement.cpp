/*
 * Converts area cell numbers into game pixels and builds the exit record a door value places. The
 * kTemplates table maps an area kind and a range of values to head bytes, a slot and a shift.
 * ExitTemplateFor looks a row up, and PlaceExit applies it over the slot's current record.
 * PointerPopUpText uses the same cell origin, moved to the cell's centre.
 */
#include "core/rooms/ExitPlacement.h"

#include <array>

#include "core/image/HexText.h"

namespace mapwindow {

namespace {

using rooms::AreaKind;

struct TemplateRow {
    AreaKind kind;
    std::uint8_t first;  // object values first..last share the row
    std::uint8_t last;
    std::uint32_t head;
    // With kValueSlot the slot is taken from the value, so Town values 193 to 199 fill slots 1 to
    // 7.
    int slot;  // -1: the slot is the value - 192
    int dx;
    int dy;
};

constexpr int kValueSlot = -1;
constexpr std::uint8_t kFirstDoorValue = 192;

// By area kind and object value: the record's head, its slot, and the shift.
constexpr std::array<TemplateRow, 17> kTemplates{{
    {AreaKind::Ranch, 192, 192, 0x00020001, 0, 16, -16},
    {AreaKind::Ranch, 193, 195, 0x00000081, 1, 0, 0},
    {AreaKind::Ranch, 196, 196, 0x00000001, 2, 0, 0},
    {AreaKind::Ranch, 197, 197, 0x00000001, 3, 0, 0},
    {AreaKind::Ranch, 198, 198, 0x00000001, 4, 0, 0},
    {AreaKind::Ranch, 200, 200, 0x00000001, 5, 0, -32},
    {AreaKind::Mountain, 192, 192, 0x10010001, 0, 0, -32},
    {AreaKind::Mountain, 193, 193, 0x10000001, 1, 0, 0},
    {AreaKind::Mountain, 194, 194, 0x10000001, 2, 0, 0},
    {AreaKind::Mountain, 196, 196, 0x10000001, 3, 0, 0},
    {AreaKind::Town, 192, 192, 0x04000001, 0, -16, -16},
    {AreaKind::Town, 193, 199, 0x04000001, kValueSlot, 0, 0},
    {AreaKind::Town, 200, 200, 0x04011F01, 8, 0, -32},
    {AreaKind::Town, 201, 201, 0x04000001, 9, 0, 0},
    {AreaKind::Other, 192, 192, 0x00020001, 0, 0, 0},
    {AreaKind::Other, 193, 195, 0x00000081, 0, 0, 0},
    {AreaKind::Other, 196, 200, 0x00000001, 0, 0, 0},  // 199 is left out below
}};

// The cell's reference point, in game pixels from its top-left corner, before the template's
// shift.
constexpr int kExitOffsetX = 8;
constexpr int kExitOffsetY = 24;
constexpr int kCentre = 8;

void putWord(rooms::ExitRecord& record, std::size_t at, int value) {
    // Only the low 16 bits are kept, written low byte first, so a negative coordinate wraps: -8 is
    // stored as F8 FF.
    const auto word = static_cast<std::uint32_t>(value) & 0xFFFFu;
    record[at] = static_cast<std::uint8_t>(word & 0xFF);
    record[at + 1] = static_cast<std::uint8_t>(word >> 8);
}

}  // namespace

GamePixel CellOrigin(std::uint32_t cellNumber, int roomWidth) {
    // Cells form a run of 16-pixel steps wrapped at the room width. With a width of 512, cell 35
    // is 544 pixels along, giving x 32 and y (544 / 512) * 16 = 16. The 64-bit product keeps large
    // cell numbers from overflowing.
    const auto pixels = static_cast<std::int64_t>(cellNumber - 1) * kCellPixels;
    return {static_cast<int>(pixels % roomWidth),
            static_cast<int>(pixels / roomWidth * kCellPixels)};
}

std::optional<ExitTemplate> ExitTemplateFor(AreaKind kind, std::uint8_t value) {
    // Value 199 falls inside the Other row for 196 to 200 but places nothing.
    if (kind == AreaKind::Other && value == 199) {
        return std::nullopt;
    }
    // The first matching row wins; the rows' value ranges do not overlap within a kind.
    for (const TemplateRow& row : kTemplates) {
        if (row.kind == kind && value >= row.first && value <= row.last) {
            return ExitTemplate{row.head,
                                row.slot == kValueSlot ? value - kFirstDoorValue : row.slot, row.dx,
                                row.dy};
        }
    }
    return std::nullopt;
}

std::optional<PlacedExit> PlaceExit(AreaKind kind, std::uint8_t value, std::uint32_t cellNumber,
                                    int roomWidth, const rooms::ExitRecord& current) {
    const auto found = ExitTemplateFor(kind, value);
    // Cell 0 is refused because cellNumber - 1 would wrap around.
    if (!found || roomWidth <= 0 || cellNumber == 0) {
        return std::nullopt;
    }
    const GamePixel origin = CellOrigin(cellNumber, roomWidth);
    PlacedExit placed;
    placed.slot = found->slot;
    placed.record = current;
    // Real records carry more in their first bytes than the templates know
    // (a town door's 04 03 00 01): those are kept. The one slot of the other
    // areas lies in no image, so its head is always the template's.
    const bool unused = current[0] == 0 && current[1] == 0 && current[2] == 0 && current[3] == 0;
    if (unused || rooms::ExitSlotOffsets(kind).empty()) {
        for (int k = 0; k < 4; ++k) {
            // The head goes in big-endian: byte k takes bits 24 - 8k, so 0x04011F01 becomes 04 01
            // 1F 01.
            placed.record[static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(found->head >> (24 - 8 * k));
        }
    }
    // Ranch value 192 on a cell whose origin is (32, 16) gives x = 32 + 8 + 16 = 56 and y = 16 +
    // 24 - 16 = 24.
    putWord(placed.record, 4, origin.x + kExitOffsetX + found->dx);
    putWord(placed.record, 6, origin.y + kExitOffsetY + found->dy);
    return placed;
}

std::string PointerPopUpText(std::uint32_t cellNumber, int roomWidth) {
    // A room with no width reports the first cell's centre.
    const GamePixel origin = roomWidth > 0 ? CellOrigin(cellNumber, roomWidth) : GamePixel{};
    return "HOR = " + romimage::PositionText(origin.x + kCentre) +
           "\r\nVER = " + romimage::PositionText(origin.y + kCentre);
}

}  // namespace mapwindow
