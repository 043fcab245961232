/*
 * Names the numbered bitmap files that map pictures are saved to, finds the first number free for
 * a new picture, and lists the view positions a mapshot steps through. The walk only computes
 * positions; the caller scrolls and captures at each one.
 */
#include "core/rooms/Captures.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace mapwindow {

namespace {
constexpr int kColumnStep = 16;
constexpr int kRowStep = 14;
}  // namespace

std::filesystem::path CapturePath(const std::filesystem::path& folder, int number) {
    return folder / ("Image" + std::to_string(number) + ".bmp");
}

std::optional<int> NextCaptureNumber(const std::filesystem::path& folder) {
    for (int n = 1; n <= kLastCaptureNumber; ++n) {
        const auto path = CapturePath(folder, n);
        std::error_code error;
        // With the error_code overload, a failed check returns false instead of throwing, so that
        // number is taken as free.
        const bool exists = std::filesystem::exists(path, error);
        if (!exists) {
            return n;
        }
        const auto size = std::filesystem::file_size(path, error);
        // A zero-byte file is removed and its number reused. When its size cannot be read, the
        // search moves on to the next number.
        if (!error && size == 0) {
            std::filesystem::remove(path, error);
            return n;
        }
    }
    return std::nullopt;
}

std::vector<ViewPosition> MapshotWalk(int horizontalMaximum, int verticalMaximum) {
    std::vector<ViewPosition> walk;
    ViewPosition at;
    while (true) {
        walk.push_back(at);
        if (at.column >= horizontalMaximum && at.row >= verticalMaximum) {
            return walk;
        }
        // Trace for maxima 40 and 20: the walk goes (0,0), (16,0), (32,0), then (40,0) after the
        // clamp below. Next come (0,14) through (40,14), then (0,20) through (40,20), where it
        // stops. A row advances only when the column wraps to 0.
        at.column = at.column < horizontalMaximum ? at.column + kColumnStep : 0;
        if (at.row < verticalMaximum && at.column == 0) {
            at.row = std::min(at.row + kRowStep, verticalMaximum);
        }
        // A scroll bar cannot pass its maximum.
        at.column = std::min(at.column, horizontalMaximum);
    }
}

}  // namespace mapwindow
