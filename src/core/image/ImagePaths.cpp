/*
 * Derives the paths of files that lie beside an image, finds an existing companion whose name
 * differs only in letter case, and tells whether two paths name one file. ImageBasePath cuts a
 * fixed four-character tail off the image path. CompanionPath, PaletteFilePath and
 * GraphicsFilePath append suffixes to that base. FindCompanion then matches the result against the
 * entries of its folder.
 */
#include "core/image/ImagePaths.h"

#include "core/image/LetterCase.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/image/HexText.h"

namespace romimage {

namespace {
constexpr std::size_t kExtensionLength = 4;
constexpr int kGraphicsOffsetDigits = 6;
}  // namespace

std::string ImageBasePath(const std::string& imagePath) {
    // The base would be empty anyway at four characters, which callers read as no image open.
    // "a.smc" (five characters) gives "a".
    if (imagePath.size() <= kExtensionLength) {
        return {};
    }
    return imagePath.substr(0, imagePath.size() - kExtensionLength);
}

std::string CompanionPath(const std::string& basePath, const std::string& suffix) {
    return basePath + suffix;
}

std::string FindCompanion(const std::string& basePath, const std::string& suffix) {
    const std::filesystem::path wanted(CompanionPath(basePath, suffix));
    std::error_code error;
    // The exact name wins without scanning the folder. An error from exists lands in `error` and
    // counts as not existing.
    if (std::filesystem::exists(wanted, error)) {
        return wanted.string();
    }
    const std::string name = wanted.filename().string();
    const std::filesystem::path folder =
        wanted.has_parent_path() ? wanted.parent_path() : std::filesystem::path(".");
    std::vector<std::string> found;
    for (const auto& item : std::filesystem::directory_iterator(folder, error)) {
        const std::string candidate = item.path().filename().string();
        if (SameIgnoringCase(candidate, name)) {
            found.push_back(candidate);
        }
    }
    if (found.empty()) {
        return wanted.string();
    }
    // Several spellings: the same one every time.
    std::sort(found.begin(), found.end());
    // The sort is bytewise, so "Farm.tpl" comes before "farm.tpl" because 'F' sorts below 'f'. The
    // match is rejoined to the folder only when the wanted path had one.
    return wanted.has_parent_path() ? (wanted.parent_path() / found.front()).string()
                                    : found.front();
}

std::string PaletteFilePath(const std::string& basePath) {
    return CompanionPath(basePath, ".tpl");
}

std::string GraphicsFilePath(const std::string& basePath, std::uint32_t romOffset) {
    return CompanionPath(basePath, "_" + PadHex(romOffset, kGraphicsOffsetDigits) + ".GFX");
}

bool HasImageExtension(const std::string& path) {
    // Each known extension is compared letter case aside, so "GAME.SFC" and "game.smc" both count.
    return std::any_of(std::begin(kImageExtensions), std::end(kImageExtensions),
                       [&](const char* known) { return EndsWithIgnoringCase(path, known); });
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    // equivalent fails on a missing path, and an error counts as a different file even if `same`
    // were set.
    return !error && same;
}

std::string OutputIsImageProblem(const std::filesystem::path& output,
                                 const std::filesystem::path& image) {
    // An empty string tells the caller that writing may go ahead.
    if (!SameFile(output, image)) {
        return {};
    }
    return "Refused: " + output.string() +
           " is the image itself. Choose another file to write; the image is unchanged.";
}

}  // namespace romimage
