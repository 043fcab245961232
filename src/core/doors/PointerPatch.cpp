#include "core/doors/PointerPatch.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/image/Addressing.h"
#include "core/image/ImageFile.h"
#include "core/image/RawFile.h"

namespace dorvane {

namespace {

using Bytes = std::vector<std::uint8_t>;

Fault fault(FaultKind kind, Step step, const std::filesystem::path& path,
            const std::string& why = {}) {
    return {kind, step, path.string() + (why.empty() ? "" : " (" + why + ")")};
}

// The image opened for one action, or why not.
std::optional<Fault> openImage(const std::filesystem::path& image, Step step,
                               std::optional<romimage::ImageFile>& opened) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(image, error)) {
        return fault(FaultKind::FileNotFound, step, image);
    }
    auto file = romimage::ImageFile::open(image);
    if (!file) {
        return Fault{FaultKind::AccessDenied, step, file.error()};
    }
    if (file->size() < file->filePosition(kDoorTableEnd) + 1) {
        return fault(FaultKind::ImageTooShort, step, image);
    }
    opened.emplace(std::move(file.value()));
    return std::nullopt;
}

std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    return size;
}

}  // namespace

std::optional<Fault> WriteNewPatch(const std::filesystem::path& image,
                                   const std::filesystem::path& patch) {
    if (const auto earlier = fileSize(patch); earlier && *earlier > kSavedPatchSize) {
        return fault(FaultKind::PatchTooLong, Step::WriteNewPatch, patch);
    }
    std::optional<romimage::ImageFile> file;
    if (auto failed = openImage(image, Step::ReadDoorTable, file)) {
        return failed;
    }
    Bytes table;
    table.reserve(kNewPatchSize);
    for (const Door& door : Doors()) {
        const Bytes record = file->read(file->filePosition(door.romOffset), kDoorRecordSize);
        table.insert(table.end(), record.begin(), record.end());
    }
    if (auto written = romimage::WriteFileAt(patch, 0, table); !written) {
        return Fault{FaultKind::WriteFailed, Step::WriteNewPatch, written.error()};
    }
    return std::nullopt;
}

std::optional<Fault> SlotsFromPatchBytes(std::span<const std::uint8_t> bytes, PatchSlots& slots) {
    if (bytes.size() > kSavedPatchSize) {
        return Fault{FaultKind::PatchTooLong, Step::ReadPatch,
                     std::to_string(bytes.size()) + " bytes"};
    }
    if (bytes.size() < kNewPatchSize) {
        return Fault{FaultKind::PatchTooShort, Step::ReadPatch,
                     std::to_string(bytes.size()) + " bytes"};
    }
    PatchSlots read{};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        read[at / kDoorRecordSize].bytes[at % kDoorRecordSize] = bytes[at];
    }
    slots = read;
    return std::nullopt;
}

std::optional<Fault> ReadPatch(const std::filesystem::path& patch, PatchSlots& slots) {
    const auto size = fileSize(patch);
    if (!size) {
        return fault(FaultKind::FileNotFound, Step::ReadPatch, patch);
    }
    // A huge file is refused before it is read.
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uintmax_t>(*size, kSavedPatchSize + 1));
    auto bytes = romimage::ReadFileAt(patch, 0, wanted);
    if (!bytes) {
        return Fault{FaultKind::ReadFailed, Step::ReadPatch, bytes.error()};
    }
    if (auto refused = SlotsFromPatchBytes(bytes.value(), slots)) {
        refused->detail = patch.string() + " (" + std::to_string(*size) + " bytes)";
        return refused;
    }
    return std::nullopt;
}

std::optional<Fault> SavePatch(const std::filesystem::path& patch, const PatchSlots& slots) {
    Bytes all;
    all.reserve(kSavedPatchSize);
    for (const DoorRecord& slot : slots) {
        all.insert(all.end(), slot.bytes.begin(), slot.bytes.end());
    }
    const std::filesystem::path fresh = patch.string() + ".new";
    std::error_code error;
    std::filesystem::remove(fresh, error);
    if (auto written = romimage::WriteFileAt(fresh, 0, all); !written) {
        std::filesystem::remove(fresh, error);
        return Fault{FaultKind::WriteFailed, Step::SavePatch, written.error()};
    }
    std::filesystem::rename(fresh, patch, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        return fault(FaultKind::WriteFailed, Step::SavePatch, patch, error.message());
    }
    return std::nullopt;
}

std::optional<Fault> PatchToGame(const std::filesystem::path& image, const PatchSlots& slots) {
    std::optional<romimage::ImageFile> file;
    if (auto failed = openImage(image, Step::WriteDoorTable, file)) {
        return failed;
    }
    std::vector<romimage::ImageWrite> batch;
    batch.reserve(kDoorCount);
    for (int i = 0; i < kDoorCount; ++i) {
        const auto& slot = slots[static_cast<std::size_t>(i)].bytes;
        batch.push_back({file->filePosition(Doors()[static_cast<std::size_t>(i)].romOffset),
                         Bytes(slot.begin(), slot.end())});
    }
    if (const auto refused = file->write(batch)) {
        const FaultKind kind = refused->kind == romimage::WriteError::Kind::ReadOnly
                                   ? FaultKind::AccessDenied
                                   : FaultKind::WriteFailed;
        return Fault{kind, Step::WriteDoorTable, refused->message};
    }
    return std::nullopt;
}

}  // namespace dorvane
