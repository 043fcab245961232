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
using romimage::Result;
using romimage::Status;

romimage::Error fault(FaultKind kind, Step step, const std::filesystem::path& path,
                      const std::string& why = {}) {
    return FaultError(kind, step, path.string() + (why.empty() ? "" : " (" + why + ")"));
}

// The image opened for one action, or why not.
Result<romimage::ImageFile> openImage(const std::filesystem::path& image, Step step) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(image, error)) {
        return fault(FaultKind::FileNotFound, step, image);
    }
    auto file = romimage::ImageFile::open(image);
    if (!file) {
        return FaultError(FaultKind::AccessDenied, step, file.error());
    }
    if (file->size() < file->filePosition(kDoorTableEnd) + 1) {
        return fault(FaultKind::ImageTooShort, step, image);
    }
    return file;
}

// The image's door table, record by record in door order.
TableRecords readTable(const romimage::ImageFile& file) {
    TableRecords table{};
    for (std::size_t door = 0; door < table.size(); ++door) {
        const Bytes record = file.read(file.filePosition(Doors()[door].romOffset), kDoorRecordSize);
        std::copy(record.begin(), record.end(), table[door].bytes.begin());
    }
    return table;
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

// Why a patch file of `size` bytes cannot be read back, if it cannot.
std::optional<FaultKind> patchSizeProblem(std::uintmax_t size) {
    if (size > kSavedPatchSize) {
        return FaultKind::PatchTooLong;
    }
    if (size < kNewPatchSize) {
        return FaultKind::PatchTooShort;
    }
    return std::nullopt;
}

}  // namespace

Status WriteNewPatch(const std::filesystem::path& image, const std::filesystem::path& patch) {
    if (const auto earlier = fileSize(patch); earlier && *earlier > kSavedPatchSize) {
        return fault(FaultKind::PatchTooLong, Step::WriteNewPatch, patch);
    }
    auto file = openImage(image, Step::ReadDoorTable);
    if (!file) {
        return file.failure();
    }
    Bytes bytes;
    bytes.reserve(kNewPatchSize);
    for (const DoorRecord& record : readTable(file.value())) {
        bytes.insert(bytes.end(), record.bytes.begin(), record.bytes.end());
    }
    if (auto written = romimage::WriteFileAt(patch, 0, bytes); !written) {
        return FaultError(FaultKind::WriteFailed, Step::WriteNewPatch, written.error());
    }
    return {};
}

Result<PatchSlots> SlotsFromPatchBytes(std::span<const std::uint8_t> bytes) {
    if (const auto problem = patchSizeProblem(bytes.size())) {
        return FaultError(*problem, Step::ReadPatch, std::to_string(bytes.size()) + " bytes");
    }
    PatchSlots read{};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        read[at / kDoorRecordSize].bytes[at % kDoorRecordSize] = bytes[at];
    }
    return read;
}

Result<PatchSlots> ReadPatch(const std::filesystem::path& patch) {
    const auto size = fileSize(patch);
    if (!size) {
        return fault(FaultKind::FileNotFound, Step::ReadPatch, patch);
    }
    // A huge file is refused before it is read.
    if (const auto problem = patchSizeProblem(*size)) {
        return fault(*problem, Step::ReadPatch, patch, std::to_string(*size) + " bytes");
    }
    auto bytes = romimage::ReadFileAt(patch, 0, static_cast<std::size_t>(*size));
    if (!bytes) {
        return FaultError(FaultKind::ReadFailed, Step::ReadPatch, bytes.error());
    }
    if (const auto problem = patchSizeProblem(bytes->size())) {
        // The file changed between its size and its reading.
        return fault(*problem, Step::ReadPatch, patch, std::to_string(bytes->size()) + " bytes");
    }
    return SlotsFromPatchBytes(bytes.value());
}

std::vector<std::uint8_t> PatchBytes(const PatchSlots& slots) {
    Bytes all;
    all.reserve(kSavedPatchSize);
    for (const DoorRecord& slot : slots) {
        all.insert(all.end(), slot.bytes.begin(), slot.bytes.end());
    }
    return all;
}

Status SavePatch(const std::filesystem::path& patch, const PatchSlots& slots) {
    // Replaced as a whole: a longer file left by another tool loses its tail.
    return SavePatchBytes(patch, PatchBytes(slots));
}

Status SavePatchBytes(const std::filesystem::path& patch, std::span<const std::uint8_t> bytes) {
    if (auto written = romimage::ReplaceFile(patch, bytes); !written) {
        return FaultError(FaultKind::WriteFailed, Step::SavePatch, written.error());
    }
    return {};
}

Result<TableWrite> PatchToGame(const std::filesystem::path& image, const PatchSlots& slots) {
    auto file = openImage(image, Step::WriteDoorTable);
    if (!file) {
        return file.failure();
    }
    TableWrite change{readTable(file.value()), {}};
    std::vector<romimage::ImageWrite> batch;
    batch.reserve(kDoorCount);
    for (std::size_t i = 0; i < change.after.size(); ++i) {
        change.after[i] = slots[i];
        batch.push_back({file->filePosition(Doors()[i].romOffset),
                         Bytes(slots[i].bytes.begin(), slots[i].bytes.end())});
    }
    if (const auto written = file->write(batch, "Patch to Game, doors"); !written) {
        const FaultKind kind = written.code() == romimage::ErrorCode::ReadOnly
                                   ? FaultKind::AccessDenied
                                   : FaultKind::WriteFailed;
        return FaultError(kind, Step::WriteDoorTable, written.error());
    }
    return change;
}

}  // namespace dorvane
