/*
 * Guards the graphics page's export and decides its import. ExportGraphics refuses an output file
 * that is the image itself and otherwise leaves the work to DecompressGraphics; PlanGraphicsImport
 * measures the block's file, unpacks the image's block to learn its size when the file could fit,
 * and leaves the choice to PlanImport.
 */
#include "core/areaprops/GraphicsTransfer.h"

#include <filesystem>
#include <system_error>

#include "core/areaprops/GraphicsBlocks.h"
#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"
#include "core/rooms/CompressionBinding.h"

namespace areawindow {

romimage::Result<std::string> ExportGraphics(const std::string& imagePath,
                                             const std::string& basePath, std::uint32_t offset) {
    const std::filesystem::path file = romimage::GraphicsFilePath(basePath, offset);
    if (std::string problem = romimage::OutputIsImageProblem(file, imagePath); !problem.empty()) {
        return romimage::Error{std::move(problem), romimage::ErrorCode::Refused};
    }
    return DecompressGraphics(imagePath, basePath, offset);
}

ImportPlan PlanImport(std::string_view fileName, std::uint64_t fileSize,
                      std::optional<std::uint64_t> unpackedSize) {
    const std::string name(fileName);
    const std::string held = name + " holds " + romimage::GroupedDecimal(fileSize) + " bytes";
    // Refused before any comparison: a 70,000-byte file exceeds kLargestBlock (65,535) whatever
    // the block holds.
    if (fileSize > kLargestBlock) {
        return {ImportPlan::Step::Refuse,
                held + "; a compressed block unpacks to at most " +
                    romimage::GroupedDecimal(kLargestBlock) +
                    ".\r\nNothing was stored: make the file smaller and try again."};
    }
    // Goes ahead when nothing can be compared or the sizes agree, e.g. 8192 over 8192; 8000 over
    // an 8192-byte block asks instead.
    if (fileSize == 0 || !unpackedSize || *unpackedSize == fileSize) {
        return {};
    }
    return {ImportPlan::Step::Ask, held + "; the block unpacks to " +
                                       romimage::GroupedDecimal(*unpackedSize) + ". Store " +
                                       romimage::GroupedDecimal(fileSize) + " bytes?"};
}

ImportPlan PlanGraphicsImport(const std::string& imagePath, const std::string& basePath,
                              std::uint32_t offset) {
    const std::filesystem::path file = romimage::GraphicsFilePath(basePath, offset);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::is_regular_file(file, error)
                                    ? std::filesystem::file_size(file, error)
                                    : std::uintmax_t{0};
    // No file, an empty one or one that cannot be measured goes ahead, so that RecompressGraphics
    // reports it.
    if (error || size == 0) {
        return {};
    }
    std::optional<std::uint64_t> unpacked;
    // A file over kLargestBlock is refused by PlanImport anyway, so the block is not unpacked for
    // it.
    if (size <= kLargestBlock) {
        const rooms::DecompressOutcome block = rooms::DecompressFromImage(imagePath, offset);
        if (block.ok()) {
            unpacked = block.size();
        }
    }
    return PlanImport(file.filename().string(), size, unpacked);
}

}  // namespace areawindow
