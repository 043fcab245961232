// Undo and redo of the map session's edits, and edits of many cells at once.

#include <algorithm>
#include <array>

#include "core/areaprops/RoomSession.h"
#include "core/image/RawFile.h"
#include "core/rooms/WorkingFile.h"

namespace rooms {

using romimage::Error;
using romimage::ErrorCode;

namespace {

// A colour change counts as an undo step only if the colour really differs; other kinds are
// decided by ChangesArea.
bool isStep(const SessionChange& change) {
    if (change.kind == ChangeKind::PaletteColour) {
        const auto& colour = std::get<PaletteColourChange>(change.detail);
        return colour.before != colour.after;
    }
    return ChangesArea(change);
}

bool isCell(const SessionChange& change) {
    return change.kind == ChangeKind::Cell || change.kind == ChangeKind::CellValue;
}

// "Paint (12 cells)", "Set Value (1 cell)", "Place Exit" ...
std::string stepName(const std::string& given, const std::vector<SessionChange>& changes) {
    // Names a step of cells from the given name, or else "Paint" when any change is a Cell and
    // "Set Value" otherwise. For example, 12 changes with one Cell gives "Paint (12 cells)".
    const auto cells = std::count_if(changes.begin(), changes.end(), isCell);
    if (cells > 0) {
        const bool painted = std::any_of(changes.begin(), changes.end(), [](const auto& change) {
            return change.kind == ChangeKind::Cell;
        });
        const std::string base = !given.empty() ? given : painted ? "Paint" : "Set Value";
        return base + " (" + std::to_string(cells) + (cells == 1 ? " cell)" : " cells)");
    }
    if (changes.empty()) {
        return given;
    }
    // Only the first change names a step without cells.
    switch (changes.front().kind) {
        case ChangeKind::Exit:
            return "Place Exit " +
                   std::to_string(std::get<ExitChange>(changes.front().detail).slot);
        case ChangeKind::TileProperties:
            return "Tile Properties " +
                   std::to_string(std::get<TilePropertiesChange>(changes.front().detail).tile);
        case ChangeKind::AreaFields:
            return "Area Fields";
        case ChangeKind::PaletteColour:
            return "Palette Colour";
        default:
            return given;
    }
}

// The one editable field in which two sets of fields differ; -1 when none or
// several do.
int onlyFieldChanged(const AreaFields& a, const AreaFields& b) {
    // Indices: 0 allowTime, 1 scrollX, 2 scrollY, 3 screensWide, 4 screensHigh.
    const std::array<bool, 5> differs = {a.allowTime != b.allowTime, a.scrollX != b.scrollX,
                                         a.scrollY != b.scrollY, a.screensWide != b.screensWide,
                                         a.screensHigh != b.screensHigh};
    if (std::count(differs.begin(), differs.end(), true) != 1) {
        return -1;
    }
    return static_cast<int>(std::find(differs.begin(), differs.end(), true) - differs.begin());
}

// Whether `change` goes on with the newest step instead of making one: a
// colour dragged on, a field typed into letter by letter.
bool continues(SessionChange& newest, const SessionChange& change) {
    // Extends `newest` in place, keeping its `before`. A colour merges only on the same palette
    // and cell. Fields merge only when both change the same single field and the new change starts
    // where the held one ended: scrollX 1→12 then 12→123 becomes 1→123.
    if (newest.kind != change.kind) {
        return false;
    }
    if (change.kind == ChangeKind::PaletteColour) {
        auto& held = std::get<PaletteColourChange>(newest.detail);
        const auto& colour = std::get<PaletteColourChange>(change.detail);
        if (held.palette != colour.palette || held.cell != colour.cell) {
            return false;
        }
        held.after = colour.after;
        return true;
    }
    if (change.kind == ChangeKind::AreaFields) {
        auto& held = std::get<AreaFieldsChange>(newest.detail);
        const auto& fields = std::get<AreaFieldsChange>(change.detail);
        const int field = onlyFieldChanged(fields.before, fields.after);
        if (field < 0 || field != onlyFieldChanged(held.before, held.after) ||
            held.after != fields.before) {
            return false;
        }
        held.after = fields.after;
        return true;
    }
    return false;
}

// Takes `detail` by value and swaps its before and after; the Detail type needs both members.
template <class Detail>
SessionChange swapped(ChangeKind kind, Detail detail) {
    std::swap(detail.before, detail.after);
    return {kind, std::move(detail)};
}

// The change that takes `change` back.
SessionChange reversed(const SessionChange& change) {
    return std::visit(
        [&](const auto& detail) -> SessionChange {
            using Detail = std::decay_t<decltype(detail)>;
            // A cell change swaps both the tile bytes and the value byte.
            if constexpr (std::is_same_v<Detail, CellChange>) {
                CellChange back = detail;
                std::swap(back.tileBefore, back.tileAfter);
                std::swap(back.valueBefore, back.valueAfter);
                return {change.kind, back};
            } else if constexpr (std::is_same_v<Detail, ImageChange>) {
                return change;  // image writes are no steps
            } else {
                return swapped(change.kind, detail);
            }
        },
        change.detail);
}

// Positions past the end of the file read as 0.
std::uint8_t byteOf(const std::vector<std::uint8_t>& bytes, std::uint64_t position) {
    return position < bytes.size() ? bytes[position] : 0;
}

// Writes the value byte at place.value and byte j of `tile` at each place.tiles[j]'s table
// position, so `tile` needs at least place.tiles.size() bytes.
void writeCell(romimage::CompanionFile& file, const CellPlace& place,
               const menufile::CellBytes& tile, std::uint8_t value) {
    file.write(place.value, std::span(&value, 1));
    for (std::size_t j = 0; j < place.tiles.size(); ++j) {
        file.write(TileTableFilePosition(place.tiles[j]), std::span(&tile[j], 1));
    }
}

}  // namespace

// With no area open this is an empty size; otherwise it is each scroll maximum plus the view size.
AreaSize RoomSession::areaSize() const {
    if (!descriptor_) {
        return {};
    }
    return {horizontalScrollMaximum() + kViewColumns, verticalScrollMaximum() + kViewRows};
}

void RoomSession::record(const SessionChange& change) {
    // Changes announced while a step is applied are ignored, so undo and redo don't record
    // themselves.
    if (applyingStep_ || !isStep(change)) {
        return;
    }
    // A colour moved on and on (a drag over the gradient), a field typed
    // into: one step.
    auto* newest = history_.newest();
    // Only a newest step made of one change can absorb the next.
    if (newest != nullptr && newest->changes.size() == 1 &&
        continues(newest->changes.front(), change)) {
        return;
    }
    // Inside an open group the name is left empty, because closeStep names the group from its
    // changes.
    history_.record(history_.groupOpen() ? std::string() : stepName({}, {change}), change);
}

void RoomSession::beginStep(std::string name) {
    // A press inside a drag, a paste's cells: the outer step takes them in.
    if (stepDepth_++ == 0) {
        history_.beginGroup(std::move(name));
    }
}

void RoomSession::endStep() {
    // An unmatched endStep at depth 0 does nothing.
    if (stepDepth_ > 0 && --stepDepth_ == 0) {
        closeStep();
    }
}

// Forces the depth to 0 and closes any open group, whatever the nesting.
void RoomSession::closeStep() {
    stepDepth_ = 0;
    if (const auto* group = history_.openGroup()) {
        history_.endGroup(stepName(group->name, group->changes));
    }
}

std::string RoomSession::undoName() const {
    // A group with changes is what undo would close and take back, so its name is reported.
    if (const auto* group = history_.openGroup(); group != nullptr && !group->changes.empty()) {
        return stepName(group->name, group->changes);
    }
    return history_.undoName();
}

std::string RoomSession::redoName() const {
    // Closing the open step will drop what could be done again.
    if (const auto* group = history_.openGroup(); group != nullptr && !group->changes.empty()) {
        return {};
    }
    return history_.redoName();
}

// Writes many area cells to the working file as one undo step, returning each cell's before and
// after.
romimage::Result<std::vector<CellChange>> RoomSession::paintAreaCells(
    const std::vector<AreaCellEdit>& edits) {
    if (!HasImage() || !descriptor_) {
        return Error{"No area is open.", ErrorCode::Refused};
    }
    const unsigned screensWide = descriptor_->header.screensWide();
    const AreaSize size = areaSize();
    const auto objectRow = screensWide * kCellsPerScreen;
    // All edits are checked before anything is written. Cell numbers start at 1: with objectRow
    // 32, cell 33 is position 32, column 0, row 1.
    for (const AreaCellEdit& edit : edits) {
        const std::uint32_t position = edit.cellNumber - 1;
        // A cell number of 0 is tested first, since its position would wrap around.
        if (edit.cellNumber == 0 ||
            position % objectRow >= static_cast<std::uint32_t>(size.columns) ||
            position / objectRow >= static_cast<std::uint32_t>(size.rows)) {
            return Error{"Area cell " + std::to_string(edit.cellNumber) + " lies outside the area.",
                         ErrorCode::OutOfRange};
        }
    }
    auto file = romimage::CompanionFile::open(workingFilePath());
    if (!file) {
        return file.failure();
    }
    std::vector<CellChange> changes;
    changes.reserve(edits.size());
    for (const AreaCellEdit& edit : edits) {
        const CellPlace place = AreaCellPlace(edit.cellNumber, screensWide);
        CellChange change;
        change.cell = ViewCellOf(edit.cellNumber, screensWide, origin_);
        change.cellNumber = edit.cellNumber;
        // Read as the file stands now, so that a cell named twice undoes right.
        change.valueBefore = byteOf(file->bytes(), place.value);
        for (std::size_t j = 0; j < place.tiles.size(); ++j) {
            change.tileBefore[j] = byteOf(file->bytes(), TileTableFilePosition(place.tiles[j]));
        }
        change.tileAfter = edit.tile;
        change.valueAfter = edit.value;
        writeCell(file.value(), place, edit.tile, edit.value);
        changes.push_back(change);
    }
    // The session's exits are written too, so the file's exit records match exitSlots_.
    for (std::size_t k = 0; k < exitSlots_.size(); ++k) {
        file->write(kExitRecordPosition + k * kExitRecordSize, exitSlots_[k]);
    }
    // The file is committed before the view changes or anyone is told, so a refusal leaves the
    // session as it was.
    if (auto status = commitWorkingFile(file.value()); !status) {
        return status.failure();
    }
    // The per-cell notifications reach record() inside one group, or inside an outer step if one
    // is open.
    beginStep({});
    for (const CellChange& change : changes) {
        // A cell outside the current view (-1) is only announced.
        if (change.cell >= 0) {
            view_.setCellBytes(change.cell, change.tileAfter);
            view_.cellValues[static_cast<std::size_t>(change.cell)] = change.valueAfter;
        }
        notify({ChangeKind::Cell, change});
    }
    endStep();
    return changes;
}

romimage::Status RoomSession::undo() {
    // Closing any open step first makes it the step that undo or redo acts on.
    closeStep();
    if (!history_.canUndo()) {
        return Error{"There is nothing to undo.", ErrorCode::Refused};
    }
    return applyStep(history_.nextUndo(), true);
}

romimage::Status RoomSession::redo() {
    closeStep();
    if (!history_.canRedo()) {
        return Error{"There is nothing to redo.", ErrorCode::Refused};
    }
    return applyStep(history_.nextRedo(), false);
}

// Backwards means the changes run in reverse order, each reversed.
romimage::Status RoomSession::applyStep(const romimage::UndoStep<SessionChange>& step,
                                        bool backwards) {
    if (!HasImage() || !descriptor_) {
        return Error{"No area is open.", ErrorCode::Refused};
    }
    std::vector<SessionChange> changes;
    if (backwards) {
        std::transform(step.changes.rbegin(), step.changes.rend(), std::back_inserter(changes),
                       reversed);
    } else {
        changes = step.changes;
    }
    // Checked before anything is written, so a colour step for another palette changes nothing.
    for (const SessionChange& change : changes) {
        if (change.kind == ChangeKind::PaletteColour &&
            std::get<PaletteColourChange>(change.detail).palette != paletteIndex_) {
            const int palette = std::get<PaletteColourChange>(change.detail).palette;
            return Error{"Palette " + std::to_string(palette) +
                             " is no longer open: open it again to take this colour back.",
                         ErrorCode::Refused};
        }
    }
    // The working file first: when it refuses, nothing has changed.
    const bool touchesFile = std::any_of(changes.begin(), changes.end(), [](const auto& change) {
        return isCell(change) || change.kind == ChangeKind::Exit;
    });
    // Exit edits go to a copy that replaces exitSlots_ only after the file commit succeeds.
    std::vector<ExitRecord> exits = exitSlots_;
    const unsigned screensWide = descriptor_->header.screensWide();
    if (touchesFile) {
        auto file = romimage::CompanionFile::open(workingFilePath());
        if (!file) {
            return file.failure();
        }
        for (const SessionChange& change : changes) {
            if (isCell(change)) {
                const auto& cell = std::get<CellChange>(change.detail);
                writeCell(file.value(), AreaCellPlace(cell.cellNumber, screensWide), cell.tileAfter,
                          cell.valueAfter);
            } else if (change.kind == ChangeKind::Exit) {
                const auto& exit = std::get<ExitChange>(change.detail);
                // at() throws for a slot outside exitSlots_.
                exits.at(static_cast<std::size_t>(exit.slot)) = exit.after;
            }
        }
        for (std::size_t k = 0; k < exits.size(); ++k) {
            file->write(kExitRecordPosition + k * kExitRecordSize, exits[k]);
        }
        if (auto status = commitWorkingFile(file.value()); !status) {
            return status;
        }
    }
    exitSlots_ = std::move(exits);
    constexpr auto width = static_cast<std::size_t>(areawindow::kTilePropertyBytes);
    for (SessionChange& change : changes) {
        if (isCell(change)) {
            auto& cell = std::get<CellChange>(change.detail);
            // The view cell is recomputed because origin_ may have moved since the change was
            // recorded.
            cell.cell = ViewCellOf(cell.cellNumber, screensWide, origin_);
            if (cell.cell >= 0) {
                view_.setCellBytes(cell.cell, cell.tileAfter);
                view_.cellValues[static_cast<std::size_t>(cell.cell)] = cell.valueAfter;
            }
        } else if (change.kind == ChangeKind::TileProperties) {
            const auto& tile = std::get<TilePropertiesChange>(change.detail);
            // The entry starts at tile × kTilePropertyBytes in propertyBlock_.
            std::copy(tile.after.begin(), tile.after.end(),
                      propertyBlock_.begin() +
                          static_cast<std::ptrdiff_t>(static_cast<std::size_t>(tile.tile) * width));
        } else if (change.kind == ChangeKind::AreaFields) {
            fields_ = std::get<AreaFieldsChange>(change.detail).after;
        } else if (change.kind == ChangeKind::PaletteColour) {
            const auto& colour = std::get<PaletteColourChange>(change.detail);
            palette_[static_cast<std::size_t>(colour.cell)] = colour.after;
        }
    }
    // The history moves only once everything above has succeeded.
    if (backwards) {
        history_.undone();
    } else {
        history_.redone();
    }
    // This flag makes record() ignore these notifications.
    applyingStep_ = true;
    for (const SessionChange& change : changes) {
        notify(change);
    }
    applyingStep_ = false;
    return {};
}

}  // namespace rooms
