#pragma once

// Pictures of the map saved beside the program: the numbered file names and
// the walk of the view over the whole area for a mapshot.

#include <filesystem>
#include <optional>
#include <vector>

namespace mapwindow {

inline constexpr int kLastCaptureNumber = 255;
inline constexpr const char* kMapshotCompleted = "MapShot Completed!";
inline constexpr const char* kNoCaptureNumber =
    "No picture was saved: Image1.bmp to Image255.bmp all exist. Move some of them away.";

// folder + "Image" + n + ".bmp".
std::filesystem::path CapturePath(const std::filesystem::path& folder, int number);

// The lowest n from 1 to 255 whose file is missing or empty (an empty file is
// removed, as a missing one would be made and removed); nothing when all 255
// hold pictures.
std::optional<int> NextCaptureNumber(const std::filesystem::path& folder);

struct ViewPosition {
    int column = 0;  // the view's left column in area cells
    int row = 0;     // its top row
    bool operator==(const ViewPosition&) const = default;
};

// Where the view stands, step by step, while a mapshot walks the area: left
// to right by 16 columns, bands 14 rows apart, the last band at the vertical
// maximum.
std::vector<ViewPosition> MapshotWalk(int horizontalMaximum, int verticalMaximum);

}  // namespace mapwindow
