// The door session's undo and redo of placements, and what the map and the
// door list show of where the doors lead.

#include "core/doors/PointerSession.h"

#include "core/image/RawFile.h"

namespace dorvane {

using romimage::Result;

namespace {

using Bytes = std::vector<std::uint8_t>;

romimage::Error refusedStep(const std::string& why) {
    return romimage::Error(why, romimage::ErrorCode::Refused);
}

}  // namespace

Result<HistoryStepped> PointerSession::Undo() {
    return step(HistoryStepped::Way::Undo);
}

Result<HistoryStepped> PointerSession::Redo() {
    return step(HistoryStepped::Way::Redo);
}

Result<HistoryStepped> PointerSession::step(HistoryStepped::Way way) {
    const bool back = way == HistoryStepped::Way::Undo;
    if (back ? !history_.canUndo() : !history_.canRedo()) {
        return HistoryStepped{way, {}, {}};
    }
    const romimage::UndoStep<DoorPlaced> taken = back ? history_.nextUndo() : history_.nextRedo();
    const std::vector<DoorPlaced>& placements = taken.changes;
    const std::string what = "\"" + std::string(back ? "Undo " : "Redo ") + taken.name + "\"";
    // The file as this session last left it, and as the step leaves it.
    const std::optional<Bytes> expected =
        back ? std::optional(placements.back().fileAfter) : placements.front().fileBefore;
    const std::optional<Bytes> wanted =
        back ? placements.front().fileBefore : std::optional(placements.back().fileAfter);
    if (!wanted) {
        return refusedStep(patch_.patchPath + " could not be read before the door was placed, so " +
                           what + " cannot put it back. Nothing was written.");
    }
    const auto onDisk = romimage::ReadWholeFile(patch_.patchPath);
    if (!onDisk || onDisk.value() != expected) {
        return refusedStep(patch_.patchPath +
                           " was changed on disk by another program after Dorvane last saved "
                           "it, so " +
                           what +
                           " would lose that change. Nothing was written; open the patch "
                           "again to go on from it as it is now.");
    }
    if (auto refused = patchWriteIsSafe(); !refused) {
        return refused.failure();
    }
    if (auto failed = SavePatchBytes(patch_.patchPath, *wanted); !failed) {
        return failed.failure();
    }
    const bool sameArea = placements.front().area == viewArea();
    for (std::size_t k = 0; k < placements.size(); ++k) {
        const DoorPlaced& placed = back ? placements[placements.size() - 1 - k] : placements[k];
        patch_.records[static_cast<std::size_t>(placed.door)] = back ? placed.before : placed.after;
        // A square of another area than the one in view is not shown anyway.
        if (sameArea) {
            place_.placed = back ? placed.placedBefore : placed.placedAfter;
        }
    }
    if (back) {
        history_.undone();
    } else {
        history_.redone();
    }
    HistoryStepped change{way, taken.name, placements};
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
        texts.push_back(DoorListText(door, patch_.records[static_cast<std::size_t>(door)]));
    }
    return texts;
}

}  // namespace dorvane
