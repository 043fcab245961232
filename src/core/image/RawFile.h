#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/image/Result.h"

namespace romimage {

// Every file the suite writes is replaced as a whole: the new contents go to
// a temporary file in the same folder, are flushed to the disk and renamed
// over the old file, keeping its permissions (a link's target is replaced,
// the link stays). A kill at any moment leaves the old file or the new one,
// never a mix; a failure leaves the old file and no temporary one.
Status ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Several files replaced as ReplaceFile replaces each, flushed to the disk
// together: one wait for the disk rather than one for each file. Each file
// is its old or its new self after any failure or kill, but a failure may
// leave some of them replaced and others not.
struct FileContents {
    std::filesystem::path path;
    std::span<const std::uint8_t> bytes;
};
Status ReplaceFiles(std::span<const FileContents> files);

// The steps of ReplaceFile and ReplaceFiles, which tests make fail one by one: the next
// `step`th step from now (1 = the very next, across all files) fails as if
// the system refused it. 0 makes none fail.
void FailFileStepForTesting(int step);

// The whole file; a missing file is a failure.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);

// `bytes` put at `position` of the file, the rest kept (a missing file is
// created; a gap before `position` reads as zero). The file may grow.
Status WriteFileAt(const std::filesystem::path& path, std::uint64_t position,
                   std::span<const std::uint8_t> bytes);

// `count` bytes from `position`; bytes past the end of the file read as zero.
// A missing file is a failure.
Result<std::vector<std::uint8_t>> ReadFileAt(const std::filesystem::path& path,
                                             std::uint64_t position, std::size_t count);

// A companion file (working file, graphics file) changed by the several
// writes of one action and replaced once, when the action commits: either
// all of them reach the disk or none. Bytes no write touches stay as they
// were; the file may grow.
class CompanionFile {
  public:
    // Reads the file as it is; a missing file starts empty.
    static Result<CompanionFile> open(const std::filesystem::path& path);

    void write(std::uint64_t position, std::span<const std::uint8_t> bytes);
    // Whether the writes changed anything (a missing file counts as changed).
    bool changed() const { return !existed_ || bytes_ != opened_; }
    // Replaces the file; nothing is written when nothing changed.
    Status commit();
    const std::filesystem::path& path() const { return path_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  private:
    CompanionFile(std::vector<std::uint8_t> bytes, std::filesystem::path path, bool existed)
        : opened_(bytes), bytes_(std::move(bytes)), path_(std::move(path)), existed_(existed) {}

    std::vector<std::uint8_t> opened_;
    std::vector<std::uint8_t> bytes_;
    std::filesystem::path path_;
    bool existed_ = false;
};

}  // namespace romimage
