/*
 * Reads and writes a patch's base file and uses the base for a three-way merge when a patch is
 * written into the image. BaseFromBytes accepts only a 464-byte file and splits it into 8-byte
 * records. PatchDoors hands each door's base record and patched record, with its file position, to
 * romimage::MergeRecords. It keeps what the image held, then either refuses with one conflict line
 * per door or writes the merged batch. The text helpers build the notice, the conflict lines and
 * the summary shown to the user.
 */
#include "core/doors/PatchBase.h"

#include <algorithm>

#include "core/doors/DoorMarkers.h"

namespace dorvane {

namespace {

using Bytes = std::vector<std::uint8_t>;

// "area 0, x 88, y 104": the record's fields as numbers.
std::string Fields(const DoorRecord& record) {
    return "area " + std::to_string(record.areaCode()) + ", x " + std::to_string(record.x()) +
           ", y " + std::to_string(record.y());
}

std::string DoorCountText(std::size_t count) {
    // Only a count of exactly one is singular, so zero gives "0 doors".
    return std::to_string(count) + (count == 1 ? " door" : " doors");
}

}  // namespace

std::string BaseFileOf(const std::string& patchPath) {
    return patchPath + std::string(kBaseSuffix);
}

std::vector<std::uint8_t> BaseBytes(const TableRecords& base) {
    return JoinedRecords(base);
}

romimage::Result<TableRecords> BaseFromBytes(std::span<const std::uint8_t> bytes) {
    // Only the exact table size passes: a 472-byte file, the saved patch size, is refused too,
    // since a base has no slot past the last door.
    if (bytes.size() != kNewPatchSize) {
        return FaultError(FaultKind::BaseDamaged, Step::ReadPatch,
                          std::to_string(bytes.size()) + " bytes");
    }
    TableRecords base{};
    // Byte `at` goes to record at / 8, place at % 8; byte 17, for example, lands in record 2 at
    // place 1.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        base[at / kDoorRecordSize].bytes[at % kDoorRecordSize] = bytes[at];
    }
    return base;
}

std::string NoBaseNotice(const std::string& patchPath) {
    return patchPath +
           " has no record of the image it was made from; its base was taken from the image as "
           "it is now.";
}

std::string ConflictLine(int door, const DoorRecord& theirs, const DoorRecord& ours) {
    return "Door " + std::to_string(door) + " (" + DoorTitle(door) +
           ") was changed in the image by another program (to " + Fields(theirs) + "); yours is " +
           Fields(ours) + ".";
}

romimage::Result<DoorsPatched> PatchDoors(romimage::ImageFile& image, const PatchSlots& ours,
                                          const TableRecords& base, romimage::Conflicts conflicts,
                                          ConflictWording wording) {
    // Each entry gives a door's position in the image file, the base's record and the patch's
    // record; the loop runs over the base's 58 doors, so slot 58 of `ours` is never looked at.
    std::vector<romimage::CopiedRecord> records;
    records.reserve(kDoorCount);
    for (std::size_t door = 0; door < base.size(); ++door) {
        records.push_back({image.filePosition(Doors()[door].romOffset),
                           Bytes(base[door].bytes.begin(), base[door].bytes.end()),
                           Bytes(ours[door].bytes.begin(), ours[door].bytes.end())});
    }
    // merge.theirs is taken as each door's record as the image holds it now, and it becomes
    // `before`.
    const romimage::RecordMerge merge = romimage::MergeRecords(image, records);
    DoorsPatched patched;
    for (std::size_t door = 0; door < base.size(); ++door) {
        std::copy(merge.theirs[door].begin(), merge.theirs[door].end(),
                  patched.before[door].bytes.begin());
    }
    // With Ask, any conflict ends the call here, before anything is written; each line shows the
    // image's record and the patch's for one conflicting door.
    if (merge.hasConflicts() && conflicts == romimage::Conflicts::Ask) {
        std::vector<std::string> lines;
        for (const std::size_t door : merge.conflicts()) {
            lines.push_back(ConflictLine(static_cast<int>(door), patched.before[door], ours[door]));
        }
        return romimage::Error(wording == ConflictWording::Question
                                   ? romimage::ConflictQuestion(lines)
                                   : romimage::ConflictRefusal(lines),
                               romimage::ErrorCode::Conflict);
    }
    // `after` starts as the image was found and changes only for the doors written, so every other
    // door keeps the image's current record, changes by other programs included.
    patched.after = patched.before;
    for (std::size_t door = 0; door < base.size(); ++door) {
        const romimage::RecordFate fate = merge.fates[door];
        // A Conflict fate can only get this far when `conflicts` is not Ask, and then the patch's
        // record is taken like a plainly written one.
        if (fate == romimage::RecordFate::Written || fate == romimage::RecordFate::Conflict) {
            patched.after[door] = ours[door];
            patched.written.push_back(static_cast<int>(door));
        }
    }
    const std::vector<romimage::ImageWrite> batch = merge.writes(records, conflicts);
    // An empty batch would still set the checksum: nothing written means nothing.
    if (!batch.empty()) {
        if (auto written = image.write(batch, "Patch to Game, doors"); !written) {
            return written.failure();
        }
    }
    return patched;
}

std::string PatchSummary(const std::string& image, const DoorsPatched& patched) {
    // Every door not written counts as kept: 2 written leaves 58 - 2 = 56.
    const std::size_t kept = static_cast<std::size_t>(kDoorCount) - patched.written.size();
    return "Patched " + DoorCountText(patched.written.size()) + " into " + image + "; " +
           std::to_string(kept) + " kept as the image holds them.";
}

}  // namespace dorvane
