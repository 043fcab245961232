// The map session's edits of the open area: cells, exits, tile properties,
// area fields and the menu set.

#include <algorithm>

#include "core/areaprops/RoomSession.h"
#include "core/image/RawFile.h"
#include "core/rooms/AreaCatalogue.h"
#include "core/rooms/ExitPlacement.h"
#include "core/rooms/WorkingFile.h"

namespace rooms {

using romimage::Error;
using romimage::ErrorCode;

namespace {

// The refusal every edit of this file gives when no image or no area is open; it changes nothing.
Error noArea() {
    return Error{"No area is open.", ErrorCode::Refused};
}

}  // namespace

// An edit that "Patch to Game" would write; one that left things as they
// were changes nothing.
bool ChangesArea(const SessionChange& change) {
    // Only cell, value, exit, tile property and area field changes can count; menu set and every
    // other kind fall to the default and never mark the area unpatched. A change whose before
    // equals its after, such as painting a cell with its own tile and value, also counts as none.
    switch (change.kind) {
        case ChangeKind::Cell:
        case ChangeKind::CellValue: {
            const auto& cell = std::get<CellChange>(change.detail);
            return cell.tileBefore != cell.tileAfter || cell.valueBefore != cell.valueAfter;
        }
        case ChangeKind::Exit: {
            const auto& exit = std::get<ExitChange>(change.detail);
            return exit.before != exit.after;
        }
        case ChangeKind::TileProperties: {
            const auto& tile = std::get<TilePropertiesChange>(change.detail);
            return tile.before != tile.after;
        }
        case ChangeKind::AreaFields: {
            const auto& fields = std::get<AreaFieldsChange>(change.detail);
            return fields.before != fields.after;
        }
        default:
            return false;
    }
}

// Walks both buffers over their common length and makes one edit of each run of differing bytes:
// its offset, the old bytes and the new ones. Bytes that `after` adds past that length become one
// more edit with no old bytes; bytes that only `before` holds make no edit. For before {1,2,3,4}
// and after {1,9,9,4,5}: an edit at 1 of {2,3} to {9,9}, then one at 4 of {} to {5}.
std::vector<ImageEdit> ImageDifferences(const std::vector<std::uint8_t>& before,
                                        const std::vector<std::uint8_t>& after) {
    std::vector<ImageEdit> edits;
    const std::size_t common = std::min(before.size(), after.size());
    std::size_t i = 0;
    while (i < common) {
        if (before[i] == after[i]) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        // The run ends at the first equal byte or at the common length, never past it.
        while (i < common && before[i] != after[i]) {
            ++i;
        }
        const auto from = static_cast<std::ptrdiff_t>(start);
        const auto to = static_cast<std::ptrdiff_t>(i);
        edits.push_back({start,
                         {before.begin() + from, before.begin() + to},
                         {after.begin() + from, after.begin() + to}});
    }
    if (after.size() > common) {
        edits.push_back(
            {common, {}, {after.begin() + static_cast<std::ptrdiff_t>(common), after.end()}});
    }
    return edits;
}

// Listeners are kept in the order they came and are called in that order; none is ever removed.
void RoomSession::onChanged(ChangeListener listener) {
    listeners_.push_back(std::move(listener));
}

// The unpatched flag is only set, never cleared, here; the change is recorded before any listener
// runs.
void RoomSession::notify(const SessionChange& change) {
    if (ChangesArea(change)) {
        unpatchedEdits_ = true;
    }
    record(change);
    for (const ChangeListener& listener : listeners_) {
        listener(change);
    }
}

// Refused when there is no image or no descriptor; out of range unless 0 <= cell < kViewCells.
romimage::Status RoomSession::checkCell(int cell) const {
    if (!HasImage() || !descriptor_) {
        return noArea();
    }
    if (cell < 0 || cell >= kViewCells) {
        return Error{"There is no view cell " + std::to_string(cell) + ".", ErrorCode::OutOfRange};
    }
    return {};
}

romimage::Result<CellChange> RoomSession::changeCell(ChangeKind kind, int cell,
                                                     const menufile::CellBytes& tile,
                                                     std::uint8_t value) {
    if (auto status = checkCell(cell); !status) {
        return status.failure();
    }
    const auto i = static_cast<std::size_t>(cell);
    // The change holds the cell, its number in the area, and its tile and value both before and
    // after.
    CellChange change{cell, view_.cellNumbers[i], view_.cellBytes(cell),
                      tile, view_.cellValues[i],  value};
    // The buffers change first because StoreCell writes the cell from them into the working file.
    view_.setCellBytes(cell, tile);
    view_.cellValues[i] = value;
    // When the store fails, the buffers take back the old tile and value and StoreCell is tried
    // once more, its outcome ignored; listeners hear nothing and the failure is returned.
    if (auto status = StoreCell(cell); !status) {
        // Put the cell back as it was, in memory and as far as it was written.
        view_.setCellBytes(cell, change.tileBefore);
        view_.cellValues[i] = change.valueBefore;
        (void)StoreCell(cell);
        return status.failure();
    }
    notify({kind, change});
    return change;
}

romimage::Result<CellChange> RoomSession::paintCell(int cell, const menufile::CellBytes& tile,
                                                    std::uint8_t value) {
    return changeCell(ChangeKind::Cell, cell, tile, value);
}

// The cell is checked before its bytes are read, and the current tile is passed on, so only the
// value can differ.
romimage::Result<CellChange> RoomSession::setCellValue(int cell, std::uint8_t value) {
    if (auto status = checkCell(cell); !status) {
        return status.failure();
    }
    return changeCell(ChangeKind::CellValue, cell, view_.cellBytes(cell), value);
}

romimage::Result<std::optional<ExitChange>> RoomSession::placeExit(int cell, std::uint8_t value) {
    if (auto status = checkCell(cell); !status) {
        return status.failure();
    }
    // An empty result, not an error, when the value has no exit template in this kind of area or
    // its slot lies past the slots read.
    const auto found = mapwindow::ExitTemplateFor(descriptor_->kind, value);
    if (!found || static_cast<std::size_t>(found->slot) >= exitSlots_.size()) {
        return std::optional<ExitChange>();
    }
    const auto slot = static_cast<std::size_t>(found->slot);
    // PlaceExit gets the room's width in pixels: screens wide times kScreenPixels.
    const int roomWidth = descriptor_->header.screensWide() * mapwindow::kScreenPixels;
    const auto placed = mapwindow::PlaceExit(descriptor_->kind, value,
                                             view_.cellNumbers[static_cast<std::size_t>(cell)],
                                             roomWidth, exitSlots_[slot]);
    if (!placed) {
        return std::optional<ExitChange>();
    }
    // Before is the slot's record as it stands, after the one PlaceExit built.
    const ExitChange change{found->slot, exitSlots_[slot], placed->record};
    auto file = romimage::CompanionFile::open(workingFilePath());
    if (!file) {
        return file.failure();
    }
    // Slot n's record sits at kExitRecordPosition + n * kExitRecordSize; slot 2 starts two record
    // sizes past that position.
    file->write(kExitRecordPosition + slot * kExitRecordSize, change.after);
    if (auto status = commitWorkingFile(file.value()); !status) {
        return status.failure();
    }
    // The slot in memory changes only once the commit succeeded.
    exitSlots_[slot] = change.after;
    notify({ChangeKind::Exit, change});
    return std::optional<ExitChange>(change);
}

romimage::Result<TilePropertiesChange> RoomSession::setTileProperties(
    int tile, const std::array<std::string, areawindow::kTilePropertyBytes>& texts) {
    if (!descriptor_) {
        return noArea();
    }
    constexpr auto width = static_cast<std::size_t>(areawindow::kTilePropertyBytes);
    // Entry `tile` starts at tile * width, and the whole entry must lie inside the block.
    const auto first = static_cast<std::size_t>(tile) * width;
    if (tile < 0 || first + width > propertyBlock_.size()) {
        return Error{"There is no tile " + std::to_string(tile) + " in the property block.",
                     ErrorCode::OutOfRange};
    }
    TilePropertiesChange change;
    change.tile = tile;
    // The old bytes are copied before RememberTileProperties rewrites the block in place; the new
    // ones are copied after it.
    std::copy_n(propertyBlock_.begin() + static_cast<std::ptrdiff_t>(first), width,
                change.before.begin());
    if (auto status = areawindow::RememberTileProperties(propertyBlock_, tile, texts); !status) {
        return status.failure();
    }
    std::copy_n(propertyBlock_.begin() + static_cast<std::ptrdiff_t>(first), width,
                change.after.begin());
    // Nothing reaches the image here: the next patch writes the block.
    notify({ChangeKind::TileProperties, change});
    return change;
}

romimage::Result<AreaFieldsChange> RoomSession::setAreaFields(const AreaFields& fields) {
    if (!descriptor_) {
        return noArea();
    }
    // Both sides start as the current fields, and only five are taken from the input, so every
    // other field keeps its value.
    AreaFieldsChange change{fields_, fields_};
    change.after.allowTime = fields.allowTime;
    change.after.scrollX = fields.scrollX;
    change.after.scrollY = fields.scrollY;
    change.after.screensWide = fields.screensWide;
    change.after.screensHigh = fields.screensHigh;
    fields_ = change.after;
    notify({ChangeKind::AreaFields, change});
    return change;
}

// Needs no open area; the prefix must be one of MenuSetPrefixes(), matched exactly.
romimage::Result<MenuSetChange> RoomSession::chooseMenuSet(const std::string& prefix) {
    const auto prefixes = MenuSetPrefixes();
    if (std::find(prefixes.begin(), prefixes.end(), prefix) == prefixes.end()) {
        return Error{"\"" + prefix + "\" is not a menu set.", ErrorCode::InvalidInput};
    }
    const MenuSetChange change{menuSetPrefix_, prefix};
    menuSetPrefix_ = prefix;
    // ChangesArea counts a menu set change as none, so this edit never marks the area unpatched.
    notify({ChangeKind::MenuSet, change});
    return change;
}

}  // namespace rooms
