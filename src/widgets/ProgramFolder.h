#pragma once

// The running program's own files folder, decided once for every program of
// the suite by romimage::FilesFolder: beside the program when its folder is
// writable (so a build tree keeps everything in build/bin as before), else
// the suite's folder in the user's data folder (an installed copy).

#include <filesystem>
#include <string>

namespace widgets {

// The folder the running program lies in. Known before the application
// object exists, so that --help can name the files folder without a display.
std::filesystem::path RunningProgramFolder();

// Where the running program keeps its settings, pictures and menus folder;
// the user's data folder is made when it is chosen and missing.
std::filesystem::path OwnFilesFolder();

// The lines --help adds: where `program` keeps its menus (and, for Tessel,
// its settings file).
std::string OwnFilesHelp(const std::string& program, bool hasSettings);

}  // namespace widgets
