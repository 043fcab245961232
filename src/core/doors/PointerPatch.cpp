/*
 * Reads the image's door table and the pointer patch file, and builds a new patch from the image.
 * OpenDoorImage checks that the image exists, opens and is long enough for the table; DoorTableOf
 * then reads each door's record at its file position. MakeNewPatch lays those records over the
 * start of any earlier patch file. Reading a patch checks its size against the 464 to 472 byte
 * range, once on disk and again on the bytes read, then spreads the bytes over the 59 slots.
 */
#include "core/doors/PointerPatch.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/image/Addressing.h"
#include "core/image/RawFile.h"

namespace dorvane {

namespace {

using Bytes = std::vector<std::uint8_t>;
using romimage::Result;

romimage::Error fault(FaultKind kind, Step step, const std::filesystem::path& path,
                      const std::string& why = {}) {
    // A reason, when there is one, follows the path in parentheses, as in "B.DVP (500 bytes)".
    return FaultError(kind, step, path.string() + (why.empty() ? "" : " (" + why + ")"));
}

// Anything that is not a regular file, or whose size cannot be read, gives no size; ReadPatchFile
// treats that as a missing file, and MakeNewPatch as no earlier patch.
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
    // Sizes from 464 to 472 inclusive pass, even when they are not a multiple of 8: a 470-byte
    // file fills six bytes of slot 58 and leaves the rest zero.
    if (size > kSavedPatchSize) {
        return FaultKind::PatchTooLong;
    }
    if (size < kNewPatchSize) {
        return FaultKind::PatchTooShort;
    }
    return std::nullopt;
}

}  // namespace

TableRecords DoorTableOf(const romimage::ImageFile& file) {
    TableRecords table{};
    for (std::size_t door = 0; door < table.size(); ++door) {
        // Doors() holds ROM offsets; filePosition turns each one into its place in this file
        // before the 8 bytes are read.
        const Bytes record = file.read(file.filePosition(Doors()[door].romOffset), kDoorRecordSize);
        std::copy(record.begin(), record.end(), table[door].bytes.begin());
    }
    return table;
}

Result<romimage::ImageFile> OpenDoorImage(const std::filesystem::path& image, Step step) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(image, error)) {
        return fault(FaultKind::FileNotFound, step, image);
    }
    auto file = romimage::ImageFile::open(image);
    if (!file) {
        return FaultError(FaultKind::AccessDenied, step, file.error());
    }
    // The table's last byte, at kDoorTableEnd, must lie inside the file, so its position plus one
    // may not exceed the size.
    if (file->size() < file->filePosition(kDoorTableEnd) + 1) {
        return fault(FaultKind::ImageTooShort, step, image);
    }
    return file;
}

Result<TableRecords> ReadDoorTable(const std::filesystem::path& image) {
    auto file = OpenDoorImage(image, Step::ReadDoorTable);
    if (!file) {
        return file.failure();
    }
    return DoorTableOf(file.value());
}

Result<NewPatchFiles> MakeNewPatch(const std::filesystem::path& image,
                                   const std::filesystem::path& patch) {
    NewPatchFiles made;
    // An earlier patch file is read whole so that bytes past the 58 records survive the rewrite;
    // when there is none, the patch starts empty.
    if (const auto earlier = fileSize(patch)) {
        // Only a file that is too long is refused; a short one is padded to 464 bytes below.
        if (*earlier > kSavedPatchSize) {
            return fault(FaultKind::PatchTooLong, Step::WriteNewPatch, patch);
        }
        auto bytes = romimage::ReadWholeFile(patch);
        if (!bytes) {
            return FaultError(FaultKind::ReadFailed, Step::WriteNewPatch, bytes.error());
        }
        made.patch = std::move(bytes).value();
    }
    auto table = ReadDoorTable(image);
    if (!table) {
        return table.failure();
    }
    made.base = table.value();
    // The patch grows to at least 464 bytes and is never shortened: a 100-byte earlier file
    // becomes 464 bytes, while a 472-byte one keeps its last 8 bytes.
    made.patch.resize(std::max(made.patch.size(), kNewPatchSize));
    for (std::size_t door = 0; door < made.base.size(); ++door) {
        std::copy(made.base[door].bytes.begin(), made.base[door].bytes.end(),
                  made.patch.begin() + static_cast<std::ptrdiff_t>(door * kDoorRecordSize));
    }
    return made;
}

Result<PatchSlots> SlotsFromPatchBytes(std::span<const std::uint8_t> bytes) {
    // The size check also bounds the index below: with at most 472 bytes, at / 8 never goes past
    // slot 58.
    if (const auto problem = patchSizeProblem(bytes.size())) {
        return FaultError(*problem, Step::ReadPatch, std::to_string(bytes.size()) + " bytes");
    }
    PatchSlots read{};
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        read[at / kDoorRecordSize].bytes[at % kDoorRecordSize] = bytes[at];
    }
    return read;
}

Result<PatchFile> ReadPatchFile(const std::filesystem::path& patch) {
    const auto size = fileSize(patch);
    if (!size) {
        return fault(FaultKind::FileNotFound, Step::ReadPatch, patch);
    }
    // A huge file is refused before it is read.
    if (const auto problem = patchSizeProblem(*size)) {
        return fault(*problem, Step::ReadPatch, patch, std::to_string(*size) + " bytes");
    }
    auto bytes = romimage::ReadWholeFile(patch);
    if (!bytes) {
        return FaultError(FaultKind::ReadFailed, Step::ReadPatch, bytes.error());
    }
    if (const auto problem = patchSizeProblem(bytes->size())) {
        // The file changed between its size and its reading.
        return fault(*problem, Step::ReadPatch, patch, std::to_string(bytes->size()) + " bytes");
    }
    auto slots = SlotsFromPatchBytes(bytes.value());
    if (!slots) {
        return slots.failure();
    }
    return PatchFile{slots.value(), std::move(bytes).value()};
}

Result<PatchSlots> ReadPatch(const std::filesystem::path& patch) {
    auto read = ReadPatchFile(patch);
    if (!read) {
        return read.failure();
    }
    return read->records;
}

std::vector<std::uint8_t> PatchBytes(const PatchSlots& slots) {
    return JoinedRecords(slots);
}

}  // namespace dorvane
