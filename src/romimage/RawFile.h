#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "romimage/Result.h"

namespace romimage {

// Companion and scratch files (working files, graphics files): opened for one
// action, created when missing and never truncated, so that bytes beyond what
// an action writes stay as they were. Unlike the image, these may grow.

Status WriteFileAt(const std::filesystem::path& path, std::uint64_t position,
                   std::span<const std::uint8_t> bytes);

// `count` bytes from `position`; bytes past the end of the file read as zero.
// A missing file is a failure.
Result<std::vector<std::uint8_t>> ReadFileAt(const std::filesystem::path& path,
                                             std::uint64_t position, std::size_t count);

}  // namespace romimage
