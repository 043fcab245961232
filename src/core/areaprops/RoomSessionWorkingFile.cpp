// The map session's hold on the open area's working file: its side record
// (which image and area it holds, whether edits wait for a patch, what it
// was loaded from) and the guard that keeps this session from writing over a
// change another program made to either.

#include "core/areaprops/RoomSession.h"
#include "core/image/ImageFile.h"
#include "core/rooms/WorkingFile.h"

namespace rooms {

WorkingFileRecord RoomSession::recordOf(RecordState state) const {
    return {CanonicalImagePath(imagePath_), descriptor_ ? descriptor_->area : 0, state, base_};
}

romimage::Status RoomSession::writeRecord(RecordState state) {
    const std::string text = FormatRecord(recordOf(state));
    return guard_.replace(RecordPath(workingFilePath()),
                          std::vector<std::uint8_t>(text.begin(), text.end()));
}

void RoomSession::rememberWorkingFile() {
    guard_.remember(workingFilePath());
    guard_.remember(RecordPath(workingFilePath()));
}

void RoomSession::forgetWorkingFile() {
    guard_.forget(workingFilePath());
    guard_.forget(RecordPath(workingFilePath()));
}

romimage::Status RoomSession::workingFileUnchanged() const {
    if (auto same = guard_.check(workingFilePath()); !same) {
        return same;
    }
    return guard_.check(RecordPath(workingFilePath()));
}

romimage::Status RoomSession::commitWorkingFile(romimage::CompanionFile& file) {
    if (auto same = workingFileUnchanged(); !same) {
        return same;
    }
    if (!file.changed()) {
        return {};  // an edit that leaves the map as it was
    }
    const std::string path = workingFilePath();
    if (!workingFileEdited_) {
        // A record naming another area or image stays as it is, so that the
        // patch still refuses this working file.
        if (PatchRefusal(ReadRecord(path), path, imagePath_, descriptor_->area).empty()) {
            if (auto marked = writeRecord(RecordState::Edited); !marked) {
                return marked;
            }
        }
        workingFileEdited_ = true;
    }
    if (auto committed = guard_.replace(path, file.bytes()); !committed) {
        return committed;
    }
    return {};
}

romimage::Status RoomSession::workingFileHoldsTheArea() const {
    const std::string path = workingFilePath();
    if (!workingFileLoaded_) {
        return romimage::Error{"Patch refused: the working file " + path +
                                   " was not written when the area was opened, so it does not "
                                   "hold this area's map.",
                               romimage::ErrorCode::Refused};
    }
    if (const std::string why = PatchRefusal(ReadRecord(path), path, imagePath_, descriptor_->area);
        !why.empty()) {
        return romimage::Error{why, romimage::ErrorCode::Refused};
    }
    return workingFileUnchanged();
}

void RoomSession::markPatched() {
    workingFileEdited_ = false;
    unpatchedEdits_ = false;
    const std::string path = workingFilePath();
    if (auto written = writeRecord(RecordState::Clean); !written) {
        messages_.warn(messages::kTitle,
                       "The area was patched, but " + RecordPath(path) +
                           " could not be written, so it may still say the working file holds "
                           "unpatched edits: " +
                           written.error());
    }
}

namespace {

// The record of the working file `area` uses, when it says it holds edits.
std::optional<std::pair<std::string, WorkingFileRecord>> editedRecordFor(
    const std::string& imagePath, const std::string& basePath, int area) {
    if (imagePath.empty() || area < 0 || area >= kAreaCount) {
        return std::nullopt;
    }
    auto image = romimage::ImageFile::open(imagePath);
    if (!image) {
        return std::nullopt;
    }
    const AreaReading reading = ReadArea(image.value(), area);
    if (reading.faulty) {
        return std::nullopt;
    }
    const std::string path = WorkingFilePath(basePath, reading.descriptor.kind);
    const RecordReading record = ReadRecord(path);
    if (record.status != RecordStatus::Read || record.record.state != RecordState::Edited) {
        return std::nullopt;
    }
    return std::make_pair(path, record.record);
}

}  // namespace

std::optional<int> RoomSession::UnpatchedEditsFor(int area) const {
    const auto edited = editedRecordFor(imagePath_, basePath_, area);
    if (!edited || edited->second.image != CanonicalImagePath(imagePath_)) {
        return std::nullopt;
    }
    return edited->second.area;
}

std::string RoomSession::OtherImagesEditsQuestion(int area) const {
    const auto edited = editedRecordFor(imagePath_, basePath_, area);
    if (!edited || edited->second.image == CanonicalImagePath(imagePath_)) {
        return {};
    }
    return messages::OtherImageEditsQuestion(edited->first, edited->second.area,
                                             edited->second.image, area);
}

}  // namespace rooms
