// The door session's undo and redo of placements and of records taken from
// the image, and what the map and the door list show of where the doors lead.

#include "core/doors/PointerSession.h"

namespace dorvane {

using romimage::Result;
using Bytes = std::vector<std::uint8_t>;

Result<HistoryStepped> PointerSession::Undo() {
    return step(HistoryStepped::Way::Undo);
}

Result<HistoryStepped> PointerSession::Redo() {
    return step(HistoryStepped::Way::Redo);
}

void PointerSession::applyStep(const DoorStep& change, bool back, PatchState& patch) {
    if (const auto* placed = std::get_if<DoorPlaced>(&change)) {
        patch.records[static_cast<std::size_t>(placed->door)] =
            back ? placed->before : placed->after;
        // A square of another area than the one in view is not shown anyway.
        if (placed->area == viewArea()) {
            place_.placed = back ? placed->placedBefore : placed->placedAfter;
        }
    } else if (const auto* taken = std::get_if<TakenFromImage>(&change)) {
        const auto door = static_cast<std::size_t>(taken->door);
        patch.records[door] = back ? taken->recordBefore : taken->recordAfter;
        if (patch.base) {
            (*patch.base)[door] = back ? taken->baseBefore : taken->baseAfter;
        }
    }
}

Result<HistoryStepped> PointerSession::step(HistoryStepped::Way way) {
    const bool back = way == HistoryStepped::Way::Undo;
    if (back ? !history_.canUndo() : !history_.canRedo()) {
        return HistoryStepped{way, {}, {}};
    }
    const romimage::UndoStep<DoorStep> taken = back ? history_.nextUndo() : history_.nextRedo();
    const std::vector<DoorStep>& changes = taken.changes;
    if (auto refused = patchWriteIsSafe(); !refused) {
        return refused.failure();
    }
    PatchState next = patch_;
    const std::optional<PlacedDoor> placedNow = place_.placed;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        applyStep(back ? changes[changes.size() - 1 - k] : changes[k], back, next);
    }
    // The patch file as the step found or left it, byte for byte, unless a
    // patch to the game took other doors from the image since.
    const DoorStep& edge = back ? changes.front() : changes.back();
    const auto& snapshot = std::visit(
        [back](const auto& change) -> const Bytes& {
            return back ? change.fileBefore : change.fileAfter;
        },
        edge);
    const auto fromSnapshot = SlotsFromPatchBytes(snapshot);
    const Bytes patchBytes =
        fromSnapshot && fromSnapshot.value() == next.records ? snapshot : PatchBytes(next.records);
    std::vector<romimage::FileContents> files = {{patch_.patchPath, patchBytes}};
    const Bytes baseBytes = next.base ? BaseBytes(*next.base) : Bytes();
    if (next.base != patch_.base) {
        files.push_back({BaseFileOf(patch_.patchPath), baseBytes});
    }
    if (auto failed = saveFiles(files); !failed) {
        place_.placed = placedNow;
        return failed.failure();
    }
    patch_ = next;
    patchFile_ = patchBytes;
    if (back) {
        history_.undone();
    } else {
        history_.redone();
    }
    HistoryStepped change{way, taken.name, changes};
    notify(change);
    return change;
}

std::vector<DoorMarker> PointerSession::MarkersInView() const {
    if (!HasPatch() || !place_.mapKind) {
        return {};
    }
    return dorvane::MarkersInView(
        patch_.records, place_.areaCode,
        {place_.originColumn, kRowsPerVerticalStep * place_.originRowStep});
}

std::vector<std::string> PointerSession::DoorListTexts() const {
    std::vector<std::string> texts;
    texts.reserve(kDoorCount);
    for (int door = 0; door < kDoorCount; ++door) {
        std::string text = DoorListText(door, patch_.records[static_cast<std::size_t>(door)]);
        if (const auto image = ImageRecordOf(door)) {
            text += " (image: " + DestinationText(*image) + ")";
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

}  // namespace dorvane
