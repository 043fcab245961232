#pragma once

// What the map editor's window tests share: the sample image with its
// automatic menus in a temporary folder.

#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "apps/Tessel/mapwindow/MapWindow.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

namespace windowtest {

std::vector<std::uint8_t> BytesOf(const std::string& text);

// Where two files' bytes differ, for a failed comparison: the sizes and the
// first few positions in hex with both bytes. Empty when they are equal.
std::string Differences(const std::vector<std::uint8_t>& actual,
                        const std::vector<std::uint8_t>& expected);

// The sample image and its menus, made once per test program.
class SampleFolder {
  public:
    SampleFolder();
    const std::filesystem::path& folder() const { return dir_.path(); }
    const std::vector<std::uint8_t>& imageBytes() const { return image_; }
    std::filesystem::path menus() const { return dir_ / "menus"; }

    // A fresh copy of the image in `where`, as "sample.smc".
    QString copyImageTo(const std::filesystem::path& where) const;
    // The program's places in `programFolder`, the menus those of the sample.
    mapwindow::ProgramPlaces placesIn(const std::filesystem::path& programFolder) const;

  private:
    testsupport::TempDir dir_;
    std::vector<std::uint8_t> image_;
};

// A main window on a copy of the sample image in `folder`, area `area` open.
std::unique_ptr<mapwindow::MapWindow> OpenSample(const SampleFolder& sample,
                                                 const std::filesystem::path& folder,
                                                 testsupport::RecordingMessages& messages,
                                                 int area = 0);
// The same, shown on the screen.
std::unique_ptr<mapwindow::MapWindow> OpenShownSample(const SampleFolder& sample,
                                                      const std::filesystem::path& folder,
                                                      testsupport::RecordingMessages& messages,
                                                      int area = 0);

// The working-file positions of a view cell's value and eight tile bytes in a
// room `sw` screens wide, with the view's top-left at (column, row): worked
// out apart from the session, to check where it writes.
struct CellPlaces {
    std::size_t value;
    std::array<std::size_t, 8> tiles;
};

inline CellPlaces placesOf(int cell, int column, int row, int sw) {
    const int areaRow = row + cell / 16;
    const int areaColumn = column + cell % 16;
    CellPlaces p{};
    p.value = static_cast<std::size_t>(areaRow * sw * 16 + areaColumn);
    const int top = 2 * areaRow * sw * 64 + 4 * areaColumn;
    for (int k = 0; k < 4; ++k) {
        p.tiles[static_cast<std::size_t>(k)] = static_cast<std::size_t>(5000 + top + k);
        p.tiles[static_cast<std::size_t>(k + 4)] =
            static_cast<std::size_t>(5000 + top + sw * 64 + k);
    }
    return p;
}

}  // namespace windowtest
