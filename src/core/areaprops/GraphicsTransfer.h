#pragma once

// What the graphics page decides around the block work of its two buttons:
// an export never writes over the image, and an import asks first when the
// file's size is not the block's, and refuses what no block can hold.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/image/Result.h"

namespace areawindow {

// The most bytes one compressed block unpacks to.
inline constexpr std::uint64_t kLargestBlock = 65535;

// "Decompress from ROM": the block into its graphics file (the message
// saying where), or why not.
romimage::Result<std::string> ExportGraphics(const std::string& imagePath,
                                             const std::string& basePath, std::uint32_t offset);

struct ImportPlan {
    enum class Step {
        Store,   // go ahead
        Ask,     // `text` is a Yes/No question; No changes nothing
        Refuse,  // `text` says why; nothing is changed
    };
    Step step = Step::Store;
    std::string text;
};

// The decision for a graphics file `fileName` of `fileSize` bytes over a
// block that unpacks to `unpackedSize` bytes (nothing when the block cannot
// be read: the store itself then says why). A missing or empty file goes
// ahead, so that the store names it.
ImportPlan PlanImport(std::string_view fileName, std::uint64_t fileSize,
                      std::optional<std::uint64_t> unpackedSize);

// The same, the sizes read from the block's graphics file and the image.
ImportPlan PlanGraphicsImport(const std::string& imagePath, const std::string& basePath,
                              std::uint32_t offset);

}  // namespace areawindow
