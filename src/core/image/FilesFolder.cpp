/*
 * Chooses the program's own folder when it may be written or no user data folder is known, else
 * the suite's folder inside the user data folder.
 */
#include "core/image/FilesFolder.h"

namespace romimage {

std::filesystem::path FilesFolder(const std::filesystem::path& programFolder,
                                  bool programFolderWritable,
                                  const std::filesystem::path& userDataFolder) {
    if (programFolderWritable || userDataFolder.empty()) {
        return programFolder;
    }
    return userDataFolder / kSuiteDataFolder;
}

}  // namespace romimage
