/*
 * Tests FilesFolder(program folder, whether the program may write there, user data folder). The
 * folder is the program's own when it is writable, and "Tessel" inside the user data folder
 * otherwise. The folder depends on neither program name, and it falls back to the program folder
 * when no user data folder is known.
 */
#include <gtest/gtest.h>

#include "core/image/FilesFolder.h"

using romimage::FilesFolder;

TEST(FilesFolder, StaysBesideAProgramThatMayWriteThere) {
    EXPECT_EQ(FilesFolder("/home/user/tessel/build/bin", true, "/home/user/.local/share"),
              std::filesystem::path("/home/user/tessel/build/bin"));
}

TEST(FilesFolder, AnInstalledProgramUsesTheSuitesFolderInTheUsersDataFolder) {
    EXPECT_EQ(FilesFolder("/usr/bin", false, "/home/user/.local/share"),
              std::filesystem::path("/home/user/.local/share/Tessel"));
}

TEST(FilesFolder, EveryProgramOfOneInstallationSharesOneFolder) {
    // The programs lie side by side; the folder depends on nothing of their own.
    EXPECT_EQ(FilesFolder("/usr/bin", false, "/data"), FilesFolder("/usr/bin", false, "/data"));
    EXPECT_EQ(FilesFolder("/opt/tessel/bin", false, "/data"),
              std::filesystem::path("/data/Tessel"));
}

TEST(FilesFolder, WithoutAUserDataFolderOnlyTheProgramsFolderIsLeft) {
    EXPECT_EQ(FilesFolder("/usr/bin", false, ""), std::filesystem::path("/usr/bin"));
}
