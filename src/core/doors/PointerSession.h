#pragma once

// Everything the door editor's window shows and changes, without the window:
// the open pointer patch and its image, the door chosen, the destination
// area, the map the doors are placed on and the 16 x 14 tiles of it in view,
// drawn from the working file the map editor keeps and the compiled menus.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/doors/DoorMarkers.h"
#include "core/doors/DoorRecord.h"
#include "core/doors/DoorTable.h"
#include "core/doors/Fault.h"
#include "core/doors/PatchBase.h"
#include "core/doors/PointerPatch.h"
#include "core/image/FileGuard.h"
#include "core/image/RecordMerge.h"
#include "core/image/Result.h"
#include "core/image/UndoHistory.h"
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
    friend bool operator==(const MapTile&, const MapTile&) = default;
};

enum class ViewState {
    NotLoaded,      // no area chosen yet
    Drawn,          // read from the working file
    NoWorkingFile,  // the map editor has not opened an area of this map yet
};

// The tile the last door was placed on, with the offsets it was placed with.
struct PlacedDoor {
    MapTile tile;
    HalfTileOffsets halfTiles;
    friend bool operator==(const PlacedDoor&, const PlacedDoor&) = default;
};

// The open patch: where it lies, the image it belongs to, its slots and its
// base (the image's records it was made from or last patched into the image;
// nothing while no image could be read to take it from).
struct PatchState {
    std::string basePath;
    std::string patchPath;
    std::string image;  // the image it was made from or named with; may be empty
    PatchSlots records{};
    std::optional<TableRecords> base;
    friend bool operator==(const PatchState&, const PatchState&) = default;
};

// What the view shows: the map, the destination area, the origin and the
// square of the door placed last.
struct ViewPlace {
    std::optional<MapKind> mapKind;
    bool otherArea = false;
    std::uint8_t areaCode = 0;
    std::string areaName;
    int originColumn = 0;
    int originRowStep = 0;
    std::optional<PlacedDoor> placed;
    friend bool operator==(const ViewPlace&, const ViewPlace&) = default;
};

// The destination a view shows; a placed door's square belongs to it.
struct ViewArea {
    std::optional<MapKind> mapKind;
    bool otherArea = false;
    std::uint8_t areaCode = 0;
    friend bool operator==(const ViewArea&, const ViewArea&) = default;
};

// What each operation changed, with the state before and after it, so that
// it can be undone.
struct PatchOpened {
    PatchState before;
    PatchState after;
    std::optional<PlacedDoor> placedBefore;  // forgotten with the old patch
    std::string notice;  // for the user to read once: a base taken from the image
};
// The image's door table read again (nothing when it could not be read).
struct ImageRead {
    std::optional<TableRecords> before;
    std::optional<TableRecords> after;
    std::string notice;  // the patch had no base: it was taken from the image now
};
struct MenusLoaded {
    std::size_t menuCount = 0;
    std::string problems;  // why some menus could not be read; "" when all could
};
struct DoorSelected {
    int before = 0;
    int after = 0;
};
struct HalfTilesSet {
    HalfTileOffsets before;
    HalfTileOffsets after;
};
struct ViewMoved {
    enum class How { AreaChosen, Scrolled };
    How how = How::Scrolled;
    ViewPlace before;
    ViewPlace after;
};
struct DoorPlaced {
    int door = 0;
    DoorRecord before;
    DoorRecord after;
    std::optional<PlacedDoor> placedBefore;
    std::optional<PlacedDoor> placedAfter;
    // The patch file as it was just before the save and as the save left
    // it: an undo puts the first back.
    std::vector<std::uint8_t> fileBefore;
    std::vector<std::uint8_t> fileAfter;
    ViewArea area;  // the destination the door was placed in
};
// A door's record and base set to what the image holds for it.
struct TakenFromImage {
    int door = 0;
    DoorRecord recordBefore;
    DoorRecord recordAfter;
    DoorRecord baseBefore;
    DoorRecord baseAfter;
    std::vector<std::uint8_t> fileBefore;  // the patch file, as for DoorPlaced
    std::vector<std::uint8_t> fileAfter;
};
using DoorStep = std::variant<DoorPlaced, TakenFromImage>;
// A step taken back (Undo) or done again (Redo).
struct HistoryStepped {
    enum class Way { Undo, Redo };
    Way way = Way::Undo;
    std::string name;  // "Place Cow Barn"
    std::vector<DoorStep> steps;
};
struct PatchedToGame {
    std::string image;  // empty when no patch was open: nothing was written
    DoorsPatched table{};
    // The patch afterwards: its 58 doors and its base are what the image holds.
    PatchState before;
    PatchState after;
};

using Change = std::variant<PatchOpened, MenusLoaded, DoorSelected, HalfTilesSet, ViewMoved,
                            DoorPlaced, HistoryStepped, PatchedToGame, ImageRead, TakenFromImage>;

// Every operation checks its input first: refused, it changes nothing and
// tells nobody; done, it returns what changed and tells each listener once.
// An operation that finds nothing to do returns an unchanged state and tells
// nobody.
class PointerSession {
  public:
    using Listener = std::function<void(const Change&)>;
    void onChanged(Listener listener) { listeners_.push_back(std::move(listener)); }

    // Makes a new patch from the image B + ".SMC" or ".SFC" into B + ".DVP"
    // (found in any letter case) and reads it; "Patch to Game" then writes
    // into that image. Nothing changes when it fails.
    romimage::Result<PatchOpened> NewPatch(const std::string& image);
    // Reads the patch B + ".DVP" (found in any letter case) and its base
    // B.DVP.base. A patch without a base file takes its base from the image
    // as it is now, saves it and says so in the change's notice.
    romimage::Result<PatchOpened> OpenPatch(const std::string& basePath);
    // The patch file at `patchPath`, to be written into `image`.
    romimage::Result<PatchOpened> OpenPatchFor(const std::string& patchPath,
                                               const std::string& image);
    // An image named on the command line: the patch beside it when there is
    // one (its placed doors are kept), else a new one; either way "Patch to
    // Game" writes into this image. A pointer patch (".DVP") is opened.
    romimage::Result<PatchOpened> OpenAtStart(const std::string& path);
    bool HasPatch() const { return !patch_.basePath.empty(); }
    const std::string& basePath() const { return patch_.basePath; }
    const std::string& patchPath() const { return patch_.patchPath; }
    // Where "Patch to Game" writes: the image the patch was made from, else
    // the one image beside the patch (B + ".SMC" or ".SFC", any letter case,
    // as it lies on disk now); B + ".SMC" when there is none.
    std::string imagePath() const;
    const PatchSlots& patchSlots() const { return patch_.records; }
    const std::optional<TableRecords>& patchBase() const { return patch_.base; }
    std::string baseFilePath() const { return BaseFileOf(patch_.patchPath); }

    // Reads the image's door table again, to show what other programs
    // changed. An image that cannot be read is no failure: nothing is shown.
    ImageRead ReadImage();
    const std::optional<TableRecords>& imageRecords() const { return imageRecords_; }
    // What the image holds for the door when another program changed it
    // from the base (and not to the patch's own record); nothing otherwise.
    std::optional<DoorRecord> ImageRecordOf(int door) const;
    // The door's record and its base become what the image holds for it
    // (as last read); both files are saved. Refused when the image holds
    // nothing else for it.
    romimage::Result<TakenFromImage> TakeFromImage(int door);

    // Every compiled menu of the folder, whatever its name. Menus that cannot
    // be read are no failure: the change says why.
    MenusLoaded LoadMenus(const std::filesystem::path& menusFolder);
    const menufile::LoadedMenus& menus() const { return menus_; }
    bool HasMenus() const { return !menus_.menus.empty(); }
    // Why some menus could not be read ("" when all could).
    std::string MenuProblems() const;

    romimage::Result<DoorSelected> SelectDoor(int list, int position);
    int selectedDoor() const { return selectedDoor_; }
    HalfTilesSet ToggleRightHalfTile();
    HalfTilesSet ToggleDownHalfTile();
    HalfTileOffsets halfTiles() const { return halfTiles_; }

    // One of the three maps: its area becomes the destination; the view is
    // read from its working file at the current origin.
    romimage::Result<ViewMoved> ChooseMap(MapKind kind);
    // One of the available areas (AvailableAreas) as the destination, while
    // the map last chosen stays in view. Needs a map chosen first.
    romimage::Result<ViewMoved> ChooseOtherArea(int entry);
    bool AreaChosen() const { return place_.mapKind.has_value(); }
    std::optional<MapKind> mapKind() const { return place_.mapKind; }
    bool otherArea() const { return place_.otherArea; }
    std::uint8_t areaCode() const { return place_.areaCode; }
    const std::string& areaName() const { return place_.areaName; }

    // The origin from the scroll bars: first column, and first row in steps
    // of six. Does nothing before a map is chosen.
    romimage::Result<ViewMoved> ScrollTo(int column, int rowStep);
    int originColumn() const { return place_.originColumn; }
    int originRowStep() const { return place_.originRowStep; }
    // A missing working file is no failure: every cell then shows as unknown
    // (ViewState::NoWorkingFile).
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
    // Which area the working file in view holds, by its record, and whether
    // that is this map of this image; empty while no map is drawn.
    std::string WorkingFileNote() const;
    // The selected door leads to the destination area at the cell's tile;
    // the patch is saved at once. When the save fails the door keeps its
    // record.
    romimage::Result<DoorPlaced> PlaceDoor(int cell);
    // The view cell that shows the tile the last door was placed on, and the
    // half-tile offsets it was placed with; nothing once the view has moved
    // it out of sight or another map or area was chosen.
    std::optional<int> PlacedCell() const;
    HalfTileOffsets placedHalfTiles() const {
        return place_.placed ? place_.placed->halfTiles : HalfTileOffsets{};
    }
    // Writes into the image (imagePath) the doors the user changed from the
    // base, keeping what other programs wrote into the others (PatchDoors);
    // nothing without a patch. Doors both changed are refused with
    // ErrorCode::Conflict and the question, unless `conflicts` is WriteOurs.
    // Afterwards the patch's 58 doors and its base are what the image holds,
    // both saved. The history stays: the image is never taken back.
    romimage::Result<PatchedToGame> PatchToGame(
        romimage::Conflicts conflicts = romimage::Conflicts::Ask,
        ConflictWording wording = ConflictWording::Question);

    // Door placements and records taken from the image, taken back and done
    // again: the door's record and base, the patch file and the base file
    // byte for byte and the placed square. Refused, with nothing written and
    // the history where it was, when either file is no longer as this session
    // last read or wrote it. Opening a patch forgets them.
    romimage::Result<HistoryStepped> Undo();
    romimage::Result<HistoryStepped> Redo();
    bool CanUndo() const { return history_.canUndo(); }
    bool CanRedo() const { return history_.canRedo(); }
    // "Place Cow Barn"; empty when there is nothing to undo or redo.
    std::string undoName() const { return history_.undoName(); }
    std::string redoName() const { return history_.redoName(); }

    // The doors that lead into the destination area, on tiles in view;
    // nothing before a patch is open and an area chosen.
    std::vector<DoorMarker> MarkersInView() const;
    // Every door and where its record leads, in door order; also where the
    // image's leads when another program changed it: "... (image: to RANCH,
    // x 88, y 104)".
    std::vector<std::string> DoorListTexts() const;

  private:
    romimage::Result<PatchOpened> readPatchInto(const std::string& basePath,
                                                const std::string& patchPath,
                                                const std::string& image);
    // The images that lie beside the patch, or the one it was made from.
    std::vector<std::string> imagesOfPatch() const;
    static std::vector<std::string> imagesOf(const PatchState& patch);
    // The image's table, when exactly one image belongs to the patch and it
    // can be read.
    static std::optional<TableRecords> tableOf(const PatchState& patch);
    // A patch without a base takes the image's table as its base; the base
    // file is saved when it can be. The notice, or "" when it had a base.
    std::string adoptBase(PatchState& patch, const std::optional<TableRecords>& image);
    // Writes the files through the guard: refusals say so as they are,
    // failures as the error box tells them.
    romimage::Status saveFiles(std::span<const romimage::FileContents> files);
    // Refused when the patch file would be written over one of its images.
    romimage::Status patchIsAnImage(const std::string& patchPath, Step step,
                                    const std::vector<std::string>& images) const;
    // Reads the view for a new map, destination or origin; all of it takes
    // effect, or none when the working file cannot be read.
    romimage::Result<ViewMoved> changeView(ViewMoved::How how, ViewPlace next);
    // The view of `place` read from its map's working file.
    romimage::Status readView(const ViewPlace& place, rooms::ViewBuffers& view,
                              ViewState& state) const;
    ViewArea viewArea() const { return {place_.mapKind, place_.otherArea, place_.areaCode}; }
    // Refused when the patch file would be written over one of its images.
    romimage::Status patchWriteIsSafe() const;
    // Takes a recorded step back or does it again, all of it or nothing.
    romimage::Result<HistoryStepped> step(HistoryStepped::Way way);
    void applyStep(const DoorStep& change, bool back, PatchState& patch);
    void notify(const Change& change) const;

    PatchState patch_;
    std::vector<std::uint8_t> patchFile_;  // the patch file as last read or written
    std::optional<TableRecords> imageRecords_;
    romimage::FileGuard guard_;

    menufile::LoadedMenus menus_;
    menufile::MenuIndex menuIndex_;

    int selectedDoor_ = 0;
    HalfTileOffsets halfTiles_;
    ViewPlace place_;
    ViewState viewState_ = ViewState::NotLoaded;
    rooms::ViewBuffers view_;

    romimage::UndoHistory<DoorStep> history_;

    std::vector<Listener> listeners_;
};

// Captions that need no window.
inline constexpr std::string_view kInitialCaption = "Dorvane - Door Pointer Editor";
inline constexpr std::string_view kNoMenusCaption =
    "Dorvane - no compiled menus found: every tile shows as unknown";

}  // namespace dorvane
