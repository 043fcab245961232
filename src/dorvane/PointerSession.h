#pragma once

// Everything the door editor's window shows and changes, without the window:
// the open pointer patch and its image, the door chosen, the destination
// area, the map the doors are placed on and the 16 x 14 tiles of it in view,
// drawn from the working file the map editor keeps and the compiled menus.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "dorvane/DoorRecord.h"
#include "dorvane/DoorTable.h"
#include "dorvane/Fault.h"
#include "dorvane/PointerPatch.h"
#include "menufile/LoadedMenus.h"
#include "menufile/MenuIndex.h"
#include "tessel/rooms/ViewWindow.h"

namespace dorvane {

inline constexpr std::string_view kPatchSuffix = ".DVP";
inline constexpr std::string_view kImageSuffix = ".SMC";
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
    // Makes a new patch from the image B + ".SMC" (found in any letter case)
    // into B + ".DVP" and reads it. Nothing changes when it fails.
    std::optional<Fault> NewPatch(const std::string& basePath);
    // Reads the patch B + ".DVP" (found in any letter case).
    std::optional<Fault> OpenPatch(const std::string& basePath);
    bool HasPatch() const { return !basePath_.empty(); }
    const std::string& basePath() const { return basePath_; }
    const std::string& patchPath() const { return patchPath_; }
    // Where "Patch to Game" writes: B + ".SMC" as it lies on disk now.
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
    std::optional<Fault> PatchToGame();

  private:
    std::optional<Fault> readPatchInto(const std::string& basePath, const std::string& patchPath);
    // Reads the view for a new map, destination or origin; all of it takes
    // effect, or none when the working file cannot be read.
    std::optional<Fault> changeView(MapKind kind, bool otherArea, std::uint8_t code,
                                    std::string name, int column, int rowStep);

    std::string basePath_;
    std::string patchPath_;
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
    ViewState viewState_ = ViewState::NotLoaded;
    rooms::ViewBuffers view_;
};

// Captions that need no window.
inline constexpr std::string_view kInitialCaption = "Dorvane - Door Pointer Editor";
inline constexpr std::string_view kNoMenusCaption =
    "Dorvane - no compiled menus found: every tile shows as unknown";

}  // namespace dorvane
