#pragma once

// Where a program of the suite keeps its own files: Tessel's settings
// ("Tessel.ini"), its pictures and scratch file, and the "menus" folder that
// Tessel, Zarnick, Dorvane and tessel-cli share.

#include <filesystem>
#include <string_view>

namespace romimage {

// The suite's folder in the user's data folder, one for every program so
// that they share its "menus" folder.
inline constexpr std::string_view kSuiteDataFolder = "Tessel";

// The program's own folder when the program may write there (a build tree, a
// copy in the user's own folders); else the suite's folder in
// `userDataFolder`. Without a user data folder only the program's folder is
// left.
std::filesystem::path FilesFolder(const std::filesystem::path& programFolder,
                                  bool programFolderWritable,
                                  const std::filesystem::path& userDataFolder);

}  // namespace romimage
