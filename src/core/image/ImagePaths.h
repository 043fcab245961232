#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace romimage {

// The image path without its last four characters (the ".SMC" extension).
// Empty means that no image is open; so is the base of a path too short to
// carry an extension.
std::string ImageBasePath(const std::string& imagePath);

// Companion files lie beside the image: base path + suffix.
std::string CompanionPath(const std::string& basePath, const std::string& suffix);

// The companion base + suffix as it lies on disk. Where the file system tells
// letter case apart, an existing file whose name differs only in case is
// found ("farm.smc" for "farm.SMC"); the name exactly as given wins when it
// exists. With no such file, base + suffix: the name a new file gets.
std::string FindCompanion(const std::string& basePath, const std::string& suffix);

// The palette file: base + ".tpl".
std::string PaletteFilePath(const std::string& basePath);

// A graphics file: base + "_" + six hex digits of the block's ROM offset + ".GFX".
std::string GraphicsFilePath(const std::string& basePath, std::uint32_t romOffset);

// Images are ".smc" (with a copier header) or ".sfc" (mostly without), in any
// letter case; the choosers list both.
inline constexpr const char* kImageExtensions[] = {".smc", ".sfc"};
bool HasImageExtension(const std::string& path);

// Whether the two paths name one file, links followed. A path that names no
// existing file is nobody's twin.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Why `output` may not be written while `image` is the open image: the
// message when both name the same file, empty otherwise. Every command and
// window that writes a file checks this first, so that no slip of a path
// overwrites the image.
std::string OutputIsImageProblem(const std::filesystem::path& output,
                                 const std::filesystem::path& image);

}  // namespace romimage
