/*
 * Finds the running program's folder from the /proc/self/exe link and asks romimage::FilesFolder
 * where its own files go. That folder is made when it differs from the program's folder, and it is
 * also named in --help text.
 */
#include "widgets/ProgramFolder.h"

#include <system_error>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/image/FilesFolder.h"

namespace widgets {

std::filesystem::path RunningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // When the link cannot be read, the current folder is used instead.
    if (error) {
        return std::filesystem::current_path(error);
    }
    return program.parent_path();
}

std::filesystem::path OwnFilesFolder() {
    const std::filesystem::path program = RunningProgramFolder();
    const bool writable = QFileInfo(QString::fromStdString(program.string())).isWritable();
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    std::filesystem::path folder = romimage::FilesFolder(program, writable, data.toStdString());
    // The program's own folder is never made here; only a different chosen folder is made.
    if (folder != program) {
        QDir().mkpath(QString::fromStdString(folder.string()));
    }
    return folder;
}

// For "Tessel" with settings, this adds a second line naming "Tessel.ini" in the same folder, and
// the text always ends with a line feed.
std::string OwnFilesHelp(const std::string& program, bool hasSettings) {
    const std::filesystem::path folder = OwnFilesFolder();
    std::string text = program + " keeps its menus in " + (folder / "menus").string();
    if (hasSettings) {
        text += "\nand its settings in " + (folder / (program + ".ini")).string();
    }
    return text + "\n";
}

}  // namespace widgets
