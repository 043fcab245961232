/*
 * Derives companion file paths from an image path. The last four characters, such as ".SMC", are
 * cut off to get a base, and a suffix is then appended to that base.
 */
#include "romimage/ImagePaths.h"

#include "romimage/HexText.h"

namespace romimage {

namespace {
constexpr std::size_t kExtensionLength = 4;
constexpr int kGraphicsOffsetDigits = 6;
}  // namespace

std::string ImageBasePath(const std::string& imagePath) {
    // A path of four characters or fewer has no base and yields an empty string.
    if (imagePath.size() <= kExtensionLength) {
        return {};
    }
    return imagePath.substr(0, imagePath.size() - kExtensionLength);
}

std::string CompanionPath(const std::string& basePath, const std::string& suffix) {
    return basePath + suffix;
}

std::string PaletteFilePath(const std::string& basePath) {
    return CompanionPath(basePath, ".tpl");
}

std::string GraphicsFilePath(const std::string& basePath, std::uint32_t romOffset) {
    // The ROM offset goes into the name through PadHex with six digits, between "_" and ".GFX".
    return CompanionPath(basePath, "_" + PadHex(romOffset, kGraphicsOffsetDigits) + ".GFX");
}

}  // namespace romimage
