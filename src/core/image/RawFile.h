#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "core/image/FileIo.h"
#include "core/image/Result.h"

namespace romimage {

// Companion and scratch files (working files, graphics files): opened for one
// action, created when missing and never truncated, so that bytes beyond what
// an action writes stay as they were. Unlike the image, these may grow.

Status WriteFileAt(const std::filesystem::path& path, std::uint64_t position,
                   std::span<const std::uint8_t> bytes);

// The whole file made anew with `bytes`: whatever it held before is gone
// (settings files, palette files).
Status ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// `count` bytes from `position`; bytes past the end of the file read as zero.
// A missing file is a failure.
Result<std::vector<std::uint8_t>> ReadFileAt(const std::filesystem::path& path,
                                             std::uint64_t position, std::size_t count);

// A companion file held open for the several writes of one action.
class CompanionFile {
  public:
    // Opens for writing, creating the file when missing; never truncates.
    static Result<CompanionFile> open(const std::filesystem::path& path);

    Status write(std::uint64_t position, std::span<const std::uint8_t> bytes);
    const std::filesystem::path& path() const { return path_; }

  private:
    CompanionFile(fileio::Descriptor fd, std::filesystem::path path)
        : fd_(std::move(fd)), path_(std::move(path)) {}

    fileio::Descriptor fd_;
    std::filesystem::path path_;
};

}  // namespace romimage
