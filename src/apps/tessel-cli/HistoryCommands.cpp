/*
 * Backs the history and restore commands. Each first checks that the image path is an existing
 * regular file, so a mistyped path gets its own message, then hands the work to the restore point
 * code. The listing holds the image lock for its whole read and names damaged points on err before
 * the list or its empty notice.
 */
#include "apps/tessel-cli/HistoryCommands.h"

#include <filesystem>
#include <iomanip>

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/CliApp.h"
#include "core/image/ImageFile.h"
#include "core/image/ImageLock.h"
#include "core/image/RestorePoints.h"

namespace cli {

namespace {

// A history belongs to an image: a mistyped name is not an image without one.
bool imageExists(const std::string& path, std::ostream& err) {
    std::error_code error;
    // The error code form reports an unreadable path as false instead of throwing.
    if (std::filesystem::is_regular_file(path, error)) {
        return true;
    }
    fail(err, "Cannot open the image " + path + ": there is no such file.");
    return false;
}

void reportDamaged(const romimage::RestoreHistory& history, std::ostream& err) {
    for (const std::string& line : history.damaged) {
        err << "tessel-cli: " << line << "\n";
    }
}

}  // namespace

int ListHistory(const std::string& image, std::ostream& out, std::ostream& err) {
    if (!imageExists(image, err)) {
        return kExitFailure;
    }
    // A writer pruning the history meanwhile would show points half gone.
    const auto lock = romimage::ImageLock::take(image);
    if (!lock) {
        return fail(err, lock.error());
    }
    const auto history = romimage::ListRestorePoints(image);
    if (!history) {
        return fail(err, history.error());
    }
    reportDamaged(*history, err);
    if (history->points.empty()) {
        out << image << " has no restore points.\n";
        return kExitOk;
    }
    for (const romimage::RestorePoint& point : history->points) {
        // The number is padded to three columns, so the times line up up to point 999.
        out << std::setw(3) << point.number << "  " << point.time << "  " << point.action << "\n";
    }
    return kExitOk;
}

int RestoreHistory(const std::string& image, int number, std::ostream& out, std::ostream& err) {
    if (!imageExists(image, err)) {
        return kExitFailure;
    }
    const auto restored = romimage::RestoreImage(romimage::KnownImage(image), number);
    if (!restored) {
        return fail(err, restored.error());
    }
    // The time and action printed are those of the write that was undone.
    out << "Restored " << image << " to before " << restored->time << " " << restored->action
        << ".\n";
    return kExitOk;
}

}  // namespace cli
