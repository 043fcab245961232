#pragma once

// Everything the door editor's window shows and changes, without the window:
// the open pointer patch and its image, the door chosen, the destination
// area, the map the doors are placed on and the 16 x 14 tiles of it in view,
// drawn from the working file the map editor keeps and the compiled menus.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/doors/DoorRecord.h"
#include "core/doors/DoorTable.h"
#include "core/doors/Fault.h"
#include "core/doors/PointerPatch.h"
#include "core/menus/LoadedMenus.h"
#include "core/menus/MenuIndex.h"
#include "core/rooms/ViewWindow.h"

namespace dorvane {

inline constexpr std::string_view kPatchSuffix = ".DVP";
// The image beside a patch B.DVP is B + ".smc" or ".sfc" (romimage's image
// extensions) in any letter case; with neither there, B + this is named.
inline constexpr std::string_view kNewImageSuffix = ".SMC";
// The view reads every map as four screens wide, as the three big maps are.
inline constexpr unsigned kMapScreensWide = 4;
inline constexpr int kRowsPerVerticalStep = 6;
inline constexpr int kObjectRowBytes = kMapScreensWide * rooms::kCellsPerScreen;  // 64

// The tile a view cell shows.
struct MapTile {
    int column = 0;  // tx
    int row = 0;     // ty
};

enum class ViewState {
    NotLoaded,      // no area chosen yet
    Drawn,          // read from the working file
    NoWorkingFile,  // the map editor has not opened an area of this map yet
};

class PointerSession {
  public:
    // Makes a new patch from the image B + ".SMC" or ".SFC" into B + ".DVP"
    // (found in any letter case) and reads it; "Patch to Game" then writes
    // into that image. Nothing changes when it fails.
    std::optional<Fault> NewPatch(const std::string& image);
    // Reads the patch B + ".DVP" (found in any letter case).
    std::optional<Fault> OpenPatch(const std::string& basePath);
    // An image named on the command line: the patch beside it when there is
    // one (its placed doors are kept), else a new one; either way "Patch to
    // Game" writes into this image. A pointer patch (".DVP") is opened.
    std::optional<Fault> OpenAtStart(const std::string& path);
    bool HasPatch() const { return !basePath_.empty(); }
    const std::string& basePath() const { return basePath_; }
    const std::string& patchPath() const { return patchPath_; }
    // Where "Patch to Game" writes: the image the patch was made from, else
    // the one image beside the patch (B + ".SMC" or ".SFC", any letter case,
    // as it lies on disk now); B + ".SMC" when there is none.
    std::string imagePath() const;
    const PatchSlots& patchSlots() const { return slots_; }

    // Every compiled menu of the folder, whatever its name.
    void LoadMenus(const std::filesystem::path& menusFolder);
    const menufile::LoadedMenus& menus() const { return menus_; }
    bool HasMenus() const { return !menus_.menus.empty(); }
    // Why some menus could not be read ("" when all could), as one fault.
    std::optional<Fault> MenuProblems() const;

    std::optional<Fault> SelectDoor(int list, int position);
    int selectedDoor() const { return selectedDoor_; }
    void ToggleRightHalfTile() { halfTiles_.right = !halfTiles_.right; }
    void ToggleDownHalfTile() { halfTiles_.down = !halfTiles_.down; }
    HalfTileOffsets halfTiles() const { return halfTiles_; }

    // One of the three maps: its area becomes the destination; the view is
    // read from its working file at the current origin.
    std::optional<Fault> ChooseMap(MapKind kind);
    // One of the available areas (AvailableAreas) as the destination, while
    // the map last chosen stays in view. Needs a map chosen first.
    std::optional<Fault> ChooseOtherArea(int entry);
    bool AreaChosen() const { return mapKind_.has_value(); }
    std::optional<MapKind> mapKind() const { return mapKind_; }
    bool otherArea() const { return otherArea_; }
    std::uint8_t areaCode() const { return areaCode_; }
    const std::string& areaName() const { return areaName_; }

    // The origin from the scroll bars: first column, and first row in steps
    // of six. Does nothing before a map is chosen.
    std::optional<Fault> ScrollTo(int column, int rowStep);
    int originColumn() const { return originColumn_; }
    int originRowStep() const { return originRowStep_; }
    // Reads the view from the map's working file. A missing file is no
    // failure: every cell then shows as unknown (ViewState::NoWorkingFile).
    std::optional<Fault> LoadView();
    ViewState viewState() const { return viewState_; }
    const rooms::ViewBuffers& view() const { return view_; }
    MapTile TileOf(int cell) const;
    // The first menu entry for the cell's tile; nothing when the cell is
    // unknown or the view holds no map.
    std::optional<std::size_t> MatchCell(int cell) const;

    // Where a click on the cell puts the selected door.
    Destination DestinationOfCell(int cell) const;
    // "RANCH . . . 1801 5800": the area name and the position a click would
    // store, each in the stored byte order.
    std::string HoverCaption(int cell) const;
    // What the caption says while the map has no working file.
    std::string NoWorkingFileCaption() const;
    // The selected door leads to the destination area at the cell's tile;
    // the patch is saved at once. When the save fails the door keeps its
    // record.
    std::optional<Fault> PlaceDoor(int cell);
    // The view cell that shows the tile the last door was placed on, and the
    // half-tile offsets it was placed with; nothing once the view has moved
    // it out of sight or another map or area was chosen.
    std::optional<int> PlacedCell() const;
    HalfTileOffsets placedHalfTiles() const {
        return placed_ ? placed_->halfTiles : HalfTileOffsets{};
    }
    std::optional<Fault> PatchToGame();

  private:
    struct Placed {
        MapTile tile;
        HalfTileOffsets halfTiles;
    };

    std::optional<Fault> readPatchInto(const std::string& basePath, const std::string& patchPath,
                                       const std::string& image);
    // The images that lie beside the patch, or the one it was made from.
    std::vector<std::string> imagesOfPatch() const;
    // Refused when the patch file would be written over one of its images.
    std::optional<Fault> patchIsAnImage(const std::string& patchPath, Step step,
                                        const std::vector<std::string>& images) const;
    // Reads the view for a new map, destination or origin; all of it takes
    // effect, or none when the working file cannot be read.
    std::optional<Fault> changeView(MapKind kind, bool otherArea, std::uint8_t code,
                                    std::string name, int column, int rowStep);

    std::string basePath_;
    std::string patchPath_;
    std::string image_;  // the image the patch was made from or named with; may be empty
    PatchSlots slots_{};

    menufile::LoadedMenus menus_;
    menufile::MenuIndex menuIndex_;

    int selectedDoor_ = 0;
    HalfTileOffsets halfTiles_;
    std::optional<MapKind> mapKind_;
    bool otherArea_ = false;
    std::uint8_t areaCode_ = 0;
    std::string areaName_;

    int originColumn_ = 0;
    int originRowStep_ = 0;
    std::optional<Placed> placed_;
    ViewState viewState_ = ViewState::NotLoaded;
    rooms::ViewBuffers view_;
};

// Captions that need no window.
inline constexpr std::string_view kInitialCaption = "Dorvane - Door Pointer Editor";
inline constexpr std::string_view kNoMenusCaption =
    "Dorvane - no compiled menus found: every tile shows as unknown";

}  // namespace dorvane
