// The door session and the image as it is now: reading its door table again
// to show what other programs changed, taking a door's record from it, and
// "Patch to Game", which writes only what the user changed.

#include "core/doors/PointerSession.h"

#include <system_error>

namespace dorvane {

using romimage::Result;

std::optional<TableRecords> PointerSession::tableOf(const PatchState& patch) {
    const std::vector<std::string> images = imagesOf(patch);
    if (images.size() != 1) {
        return std::nullopt;
    }
    auto table = ReadDoorTable(images.front());
    if (!table) {
        return std::nullopt;
    }
    return table.value();
}

std::string PointerSession::adoptBase(PatchState& patch, const std::optional<TableRecords>& image) {
    if (patch.base || !image) {
        return {};
    }
    patch.base = image;
    const std::vector<std::uint8_t> bytes = BaseBytes(*image);
    const romimage::FileContents files[] = {{BaseFileOf(patch.patchPath), bytes}};
    // Unsaved, the base stays with this session and is saved with the next write.
    (void)saveFiles(files);
    return NoBaseNotice(patch.patchPath);
}

ImageRead PointerSession::ReadImage() {
    if (!HasPatch()) {
        return {};
    }
    ImageRead change{imageRecords_, tableOf(patch_), {}};
    PatchState next = patch_;
    change.notice = adoptBase(next, change.after);
    if (change.before == change.after && change.notice.empty()) {
        return change;
    }
    patch_ = next;
    imageRecords_ = change.after;
    notify(change);
    return change;
}

std::optional<DoorRecord> PointerSession::ImageRecordOf(int door) const {
    if (!HasPatch() || !imageRecords_ || !patch_.base || door < 0 || door >= kDoorCount) {
        return std::nullopt;
    }
    const auto d = static_cast<std::size_t>(door);
    const DoorRecord& image = (*imageRecords_)[d];
    if (image == (*patch_.base)[d] || image == patch_.records[d]) {
        return std::nullopt;
    }
    return image;
}

Result<TakenFromImage> PointerSession::TakeFromImage(int door) {
    const auto image = ImageRecordOf(door);
    if (!image) {
        return romimage::Error("The image holds no other record for " + DoorTitle(door) + ".",
                               romimage::ErrorCode::InvalidInput);
    }
    if (auto refused = patchWriteIsSafe(); !refused) {
        return refused.failure();
    }
    const auto d = static_cast<std::size_t>(door);
    PatchSlots slots = patch_.records;
    TableRecords base = *patch_.base;
    TakenFromImage change{door, slots[d], *image, base[d], *image, patchFile_, {}};
    slots[d] = *image;
    base[d] = *image;
    change.fileAfter = PatchBytes(slots);
    const std::vector<std::uint8_t> baseBytes = BaseBytes(base);
    const romimage::FileContents files[] = {{patch_.patchPath, change.fileAfter},
                                            {BaseFileOf(patch_.patchPath), baseBytes}};
    if (auto failed = saveFiles(files); !failed) {
        return failed.failure();
    }
    patch_.records = slots;
    patch_.base = base;
    patchFile_ = change.fileAfter;
    history_.record("Take " + std::string(DoorAt(door)->name) + " from Image", change);
    notify(change);
    return change;
}

Result<PatchedToGame> PointerSession::PatchToGame(romimage::Conflicts conflicts,
                                                  ConflictWording wording) {
    if (!HasPatch()) {
        return PatchedToGame{};
    }
    const std::vector<std::string> images = imagesOfPatch();
    if (images.size() > 1) {
        // Written into the wrong one, a copy would get another's doors.
        return FaultError(
            FaultKind::TwoImages, Step::WriteDoorTable,
            images[0] + " and " + images[1] + "; make a new patch from the image it belongs to");
    }
    const std::string image = imagePath();
    auto file = OpenDoorImage(image, Step::WriteDoorTable);
    if (!file) {
        return file.failure();
    }
    PatchedToGame change{image, {}, patch_, patch_};
    // A patch that never had its base takes the image as it is now.
    const TableRecords base = patch_.base.value_or(DoorTableOf(file.value()));
    // The files are written after the image: they must be writable first.
    const std::string baseFile = BaseFileOf(patch_.patchPath);
    for (const std::string& path : {patch_.patchPath, baseFile}) {
        if (auto refused = guard_.check(path); !refused) {
            return refused.failure();
        }
    }
    if (auto refused = patchWriteIsSafe(); !refused) {
        return refused.failure();
    }
    auto patched = PatchDoors(file.value(), patch_.records, base, conflicts, wording);
    if (!patched) {
        switch (patched.code()) {
            case romimage::ErrorCode::Conflict:
            case romimage::ErrorCode::Refused:
                return patched.failure();
            case romimage::ErrorCode::ReadOnly:
                return FaultError(FaultKind::AccessDenied, Step::WriteDoorTable, patched.error());
            default:
                return FaultError(FaultKind::WriteFailed, Step::WriteDoorTable, patched.error());
        }
    }
    change.table = std::move(patched).value();
    // The patch and its base now hold what the image holds: doors only
    // another program changed are taken, so that no later patch undoes them.
    for (std::size_t d = 0; d < change.table.after.size(); ++d) {
        change.after.records[d] = change.table.after[d];
    }
    change.after.base = change.table.after;
    std::vector<romimage::FileContents> files;
    std::vector<std::uint8_t> patchBytes = patchFile_;
    if (change.after.records != change.before.records) {
        patchBytes = PatchBytes(change.after.records);
        files.push_back({patch_.patchPath, patchBytes});
    }
    const std::vector<std::uint8_t> baseBytes = BaseBytes(*change.after.base);
    std::error_code error;
    if (change.after.base != change.before.base || !std::filesystem::exists(baseFile, error)) {
        files.push_back({baseFile, baseBytes});
    }
    if (!files.empty()) {
        if (auto failed = saveFiles(files); !failed) {
            return failed.failure();
        }
    }
    patch_ = change.after;
    patchFile_ = std::move(patchBytes);
    imageRecords_ = change.table.after;
    notify(change);
    return change;
}

}  // namespace dorvane
