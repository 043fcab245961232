/*
 * Holds the door editor's state for one session: the open patch and its base, the loaded menus,
 * the selected door, the half-tile setting, and the place and contents of the map view. Each
 * action that can fail builds its new state aside and does its reading or saving first. Only then
 * does it commit the state and pass a before-and-after change record to every listener, so a
 * failed action leaves the session as it was. Files are written through guard_, which
 * readPatchInto tells about the patch and base files. Placing a door saves the patch and is
 * recorded in history_, and opening a patch clears history_.
 */
#include "core/doors/PointerSession.h"

#include <algorithm>
#include <system_error>

#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"
#include "core/image/LetterCase.h"
#include "core/image/RawFile.h"
#include "core/rooms/WorkingFile.h"
#include "core/rooms/WorkingFileRecord.h"

namespace dorvane {

using romimage::Result;
using romimage::Status;

namespace {

// The working file's object map and tile table regions: all the view reads.
constexpr std::size_t kViewedFileBytes = rooms::kTileTablePosition + rooms::kTileTableCapacity;

romimage::Error outOfRange(Step step, const std::string& what) {
    return FaultError(FaultKind::OutOfRange, step, what);
}

// The images B + ".SMC" and B + ".SFC" that exist, each in whatever letter
// case it is spelt.
std::vector<std::string> imagesBeside(const std::string& basePath) {
    std::vector<std::string> found;
    // Extensions are tried in the order kImageExtensions gives; those with no file are skipped, so
    // the list may be empty.
    for (const char* extension : romimage::kImageExtensions) {
        const std::string path = romimage::FindCompanion(basePath, extension);
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            found.push_back(path);
        }
    }
    return found;
}

}  // namespace

Result<PatchOpened> PointerSession::NewPatch(const std::string& image) {
    const std::string basePath = romimage::ImageBasePath(image);
    // An empty base path is refused as a missing file before anything is checked or made.
    if (basePath.empty()) {
        return FaultError(FaultKind::FileNotFound, Step::ReadDoorTable, image);
    }
    const std::string patch = romimage::FindCompanion(basePath, std::string(kPatchSuffix));
    std::vector<std::string> images = imagesBeside(basePath);
    // The patch path is checked against every image beside the base and against the chosen image,
    // so a problem with any of them refuses before MakeNewPatch reads or anything is saved.
    images.push_back(image);
    if (auto refused = patchIsAnImage(patch, Step::WriteNewPatch, images); !refused) {
        return refused.failure();
    }
    auto made = MakeNewPatch(image, patch);
    if (!made) {
        return made.failure();
    }
    const std::vector<std::uint8_t> base = BaseBytes(made->base);
    // The patch and its base go to disk in one replaceAll call; the patch is then read back
    // through the same path an open takes, base file included.
    const romimage::FileContents files[] = {{patch, made->patch}, {BaseFileOf(patch), base}};
    if (auto failed = saveFiles(files); !failed) {
        return failed.failure();
    }
    return readPatchInto(basePath, patch, image);
}

Result<PatchOpened> PointerSession::OpenPatch(const std::string& basePath) {
    // An open by base path names no image; imagesOf then looks for the images beside the base
    // path.
    return readPatchInto(basePath, romimage::FindCompanion(basePath, std::string(kPatchSuffix)),
                         std::string());
}

Result<PatchOpened> PointerSession::OpenPatchFor(const std::string& patchPath,
                                                 const std::string& image) {
    if (auto refused = patchIsAnImage(patchPath, Step::ReadPatch, {image}); !refused) {
        return refused.failure();
    }
    return readPatchInto(romimage::ImageBasePath(patchPath), patchPath, image);
}

Result<PatchOpened> PointerSession::OpenAtStart(const std::string& path) {
    const std::string basePath = romimage::ImageBasePath(path);
    // A path ending in the patch suffix, in any letter case, opens as a patch with no image check;
    // any other path must carry an image extension.
    if (romimage::EndsWithIgnoringCase(path, kPatchSuffix)) {
        return OpenPatch(basePath);
    }
    if (!romimage::HasImageExtension(path)) {
        return FaultError(FaultKind::NotAnImage, Step::ReadPatch, path);
    }
    const std::string patch = romimage::FindCompanion(basePath, std::string(kPatchSuffix));
    std::error_code error;
    // With no patch beside the image, one is made from the image.
    if (!std::filesystem::exists(patch, error)) {
        return NewPatch(path);
    }
    if (auto refused = patchIsAnImage(patch, Step::ReadPatch, {path}); !refused) {
        return refused.failure();
    }
    return readPatchInto(basePath, patch, path);
}

Result<PatchOpened> PointerSession::readPatchInto(const std::string& basePath,
                                                  const std::string& patchPath,
                                                  const std::string& image) {
    auto read = ReadPatchFile(patchPath);
    if (!read) {
        return read.failure();
    }
    // The base starts unset and is filled only from a base file that can be read and has the right
    // size.
    PatchState next{basePath, patchPath, image, read->records, std::nullopt};
    const std::string baseFile = BaseFileOf(patchPath);
    std::error_code error;
    const bool hasBase = std::filesystem::exists(baseFile, error);
    // A base file that exists but cannot be read, or has the wrong size, fails the whole open
    // before any member changes.
    if (hasBase) {
        auto bytes = romimage::ReadWholeFile(baseFile);
        if (!bytes) {
            return FaultError(FaultKind::ReadFailed, Step::ReadPatch, bytes.error());
        }
        auto base = BaseFromBytes(bytes.value());
        if (!base) {
            // BaseFromBytes's own error is replaced by one that names the base file and its size.
            return FaultError(FaultKind::BaseDamaged, Step::ReadPatch,
                              baseFile + " (" + std::to_string(bytes->size()) + " bytes)");
        }
        next.base = base.value();
        guard_.rememberBytes(baseFile, bytes.value());
    } else {
        guard_.remember(baseFile);
    }
    guard_.rememberBytes(patchPath, read->bytes);
    const std::optional<TableRecords> table = tableOf(next);
    const std::string notice = adoptBase(next, table);
    // The change is built from the current patch and placed door before they are overwritten, so
    // listeners see both sides.
    const PatchOpened change{patch_, next, place_.placed, notice};
    patch_ = change.after;
    patchFile_ = std::move(read->bytes);
    imageRecords_ = table;
    // The placed marker belonged to the earlier patch, so it goes.
    place_.placed.reset();
    // The steps of another patch (or of this one as it was) cannot be taken back here.
    history_.clear();
    notify(change);
    return change;
}

std::vector<std::string> PointerSession::imagesOfPatch() const {
    return imagesOf(patch_);
}

std::vector<std::string> PointerSession::imagesOf(const PatchState& patch) {
    // A patch opened for a given image names only that image; one opened by base path looks for
    // the images beside it.
    if (!patch.image.empty()) {
        return {patch.image};
    }
    return imagesBeside(patch.basePath);
}

Status PointerSession::patchIsAnImage(const std::string& patchPath, Step step,
                                      const std::vector<std::string>& images) const {
    // The first image that gives a problem refuses the patch path; an empty list always passes.
    for (const std::string& image : images) {
        if (const std::string problem = romimage::OutputIsImageProblem(patchPath, image);
            !problem.empty()) {
            return FaultError(FaultKind::OutputIsImage, step, problem);
        }
    }
    return {};
}

std::string PointerSession::imagePath() const {
    const std::vector<std::string> images = imagesOfPatch();
    // When the patch has no image, named or beside it, a path with kNewImageSuffix beside the base
    // is returned instead.
    if (images.empty()) {
        return romimage::FindCompanion(patch_.basePath, std::string(kNewImageSuffix));
    }
    return images.front();
}

MenusLoaded PointerSession::LoadMenus(const std::filesystem::path& menusFolder) {
    // The menus are replaced whole, and the index is rebuilt from their entries, so MatchCell only
    // sees the new menus.
    menus_ = menufile::LoadCompiledMenus(menusFolder, "");
    menuIndex_ = menufile::MenuIndex(menus_.entries);
    MenusLoaded change{menus_.menus.size(), MenuProblems()};
    notify(change);
    return change;
}

std::string PointerSession::MenuProblems() const {
    std::string problems;
    for (const menufile::LoadedMenu& menu : menus_.menus) {
        if (!menu.problem.empty()) {
            // Problems are joined with single spaces; menus without one add nothing.
            problems += (problems.empty() ? "" : " ") + menu.problem;
        }
    }
    return problems;
}

Result<DoorSelected> PointerSession::SelectDoor(int list, int position) {
    // A list or position with no door fails as out of range, and the selection stays as it was.
    const auto door = DoorOfListEntry(list, position);
    if (!door) {
        return outOfRange(Step::ChooseDoor, "door list " + std::to_string(list) + ", entry " +
                                                std::to_string(position));
    }
    const DoorSelected change{selectedDoor_, *door};
    selectedDoor_ = *door;
    notify(change);
    return change;
}

HalfTilesSet PointerSession::ToggleRightHalfTile() {
    // Both sides of the change start as the current setting and only one flag flips, so two calls
    // restore the original.
    HalfTilesSet change{halfTiles_, halfTiles_};
    change.after.right = !change.after.right;
    halfTiles_ = change.after;
    notify(change);
    return change;
}

HalfTilesSet PointerSession::ToggleDownHalfTile() {
    HalfTilesSet change{halfTiles_, halfTiles_};
    change.after.down = !change.after.down;
    halfTiles_ = change.after;
    notify(change);
    return change;
}

Result<ViewMoved> PointerSession::ChooseMap(MapKind kind) {
    if (!HasPatch()) {
        return outOfRange(Step::ChooseArea, "no pointer patch is open");
    }
    const MapKindInfo& info = MapKindOf(kind);
    ViewPlace next = place_;
    next.mapKind = kind;
    next.otherArea = false;
    // The map's own area becomes the destination, dropping any other area chosen before.
    next.areaCode = info.areaCode;
    next.areaName = std::string(info.areaName);
    // A smaller map than the last one: the scroll bars' new maxima hold.
    next.originColumn = std::min(place_.originColumn, info.horizontalMaximum);
    next.originRowStep = std::min(place_.originRowStep, info.verticalMaximum);
    return changeView(ViewMoved::How::AreaChosen, std::move(next));
}

Result<ViewMoved> PointerSession::ChooseOtherArea(int entry) {
    // Another area needs a map kind chosen first, because the view still reads that map's working
    // file.
    if (!HasPatch() || !place_.mapKind) {
        return outOfRange(Step::ChooseArea, "choose the ranch, mountain or town first");
    }
    // Entries run from 0 to kAvailableAreaCount - 1.
    if (entry < 0 || entry >= kAvailableAreaCount) {
        return outOfRange(Step::ChooseArea, "area entry " + std::to_string(entry));
    }
    const std::string_view text = AvailableAreas()[static_cast<std::size_t>(entry)];
    ViewPlace next = place_;
    next.otherArea = true;
    next.areaCode = AvailableAreaCode(text);
    next.areaName = AvailableAreaName(text);
    return changeView(ViewMoved::How::AreaChosen, std::move(next));
}

Result<ViewMoved> PointerSession::ScrollTo(int column, int rowStep) {
    if (!HasPatch() || !place_.mapKind) {
        // With nothing to scroll, the call succeeds, reports no movement and tells no listener.
        return ViewMoved{ViewMoved::How::Scrolled, place_, place_};
    }
    const MapKindInfo& info = MapKindOf(*place_.mapKind);
    // The bounds are inclusive: the column may equal horizontalMaximum, and the row step
    // verticalMaximum.
    if (column < 0 || column > info.horizontalMaximum || rowStep < 0 ||
        rowStep > info.verticalMaximum) {
        return outOfRange(Step::ScrollView,
                          "origin " + std::to_string(column) + ", " + std::to_string(rowStep));
    }
    ViewPlace next = place_;
    next.originColumn = column;
    next.originRowStep = rowStep;
    return changeView(ViewMoved::How::Scrolled, std::move(next));
}

Result<ViewMoved> PointerSession::changeView(ViewMoved::How how, ViewPlace next) {
    // The view is read into copies, so a failed read leaves view_ and viewState_ untouched.
    rooms::ViewBuffers view = view_;
    ViewState state = viewState_;
    if (auto failed = readView(next, view, state); !failed) {
        // Abandoned: the map, the destination and the view stay as they were.
        return failed.failure();
    }
    // A change of map kind, of other-area choice or of area code clears the placed marker; a plain
    // scroll keeps it.
    if (next.mapKind != place_.mapKind || next.otherArea != place_.otherArea ||
        next.areaCode != place_.areaCode) {
        next.placed.reset();
    }
    const ViewMoved change{how, place_, std::move(next)};
    place_ = change.after;
    view_ = view;
    viewState_ = state;
    notify(change);
    return change;
}

Status PointerSession::readView(const ViewPlace& place, rooms::ViewBuffers& view,
                                ViewState& state) const {
    // The working file lies beside the patch's base path, with the extension of the map kind's
    // area kind.
    const std::string path = romimage::FindCompanion(
        patch_.basePath,
        std::string(rooms::WorkingFileExtension(MapKindOf(*place.mapKind).areaKind)));
    std::error_code error;
    // A missing working file is not an error: the view is emptied and marked NoWorkingFile, which
    // NoWorkingFileCaption then explains.
    if (!std::filesystem::exists(path, error)) {
        view = rooms::ViewBuffers{};
        state = ViewState::NoWorkingFile;
        return {};
    }
    // Only the bytes from the start of the file up to the end of the tile table are read.
    auto bytes = romimage::ReadFileAt(path, 0, kViewedFileBytes);
    if (!bytes) {
        return FaultError(FaultKind::ReadFailed, Step::ReadWorkingFile, bytes.error());
    }
    const auto column = static_cast<std::uint32_t>(place.originColumn);
    // The row step counts kRowsPerVerticalStep rows each; the first row then becomes a byte offset
    // into the object map at kObjectRowBytes a row.
    const auto firstRow = static_cast<std::uint32_t>(kRowsPerVerticalStep * place.originRowStep);
    rooms::FillView(view, bytes.value(), kMapScreensWide, {column, firstRow * kObjectRowBytes});
    state = ViewState::Drawn;
    return {};
}

MapTile PointerSession::TileOf(int cell) const {
    // Cells run row by row across the view, so cell kViewColumns + 2 is the third tile of the
    // second row, offset from the view's origin.
    return {place_.originColumn + cell % rooms::kViewColumns,
            kRowsPerVerticalStep * place_.originRowStep + cell / rooms::kViewColumns};
}

std::optional<std::size_t> PointerSession::MatchCell(int cell) const {
    // Only a drawn view can match; a cell outside the view, or a view with no working file, gives
    // no match.
    if (viewState_ != ViewState::Drawn || cell < 0 || cell >= rooms::kViewCells) {
        return std::nullopt;
    }
    return menuIndex_.find(view_.cellBytes(cell));
}

Destination PointerSession::DestinationOfCell(int cell) const {
    const MapTile tile = TileOf(cell);
    return DestinationOf(tile.column, tile.row, halfTiles_);
}

std::string PointerSession::HoverCaption(int cell) const {
    const Destination to = DestinationOfCell(cell);
    return place_.areaName + " . . . " + romimage::PositionText(to.x) + " " +
           romimage::PositionText(to.y);
}

std::string PointerSession::NoWorkingFileCaption() const {
    const std::string map =
        place_.mapKind ? romimage::LowerCase(MapKindOf(*place_.mapKind).areaName) : "map";
    return place_.areaName + " . . . no map to show: open the " + map + " in Tessel first";
}

std::string PointerSession::WorkingFileNote() const {
    // There is no note unless a working file was drawn for a chosen map.
    if (!place_.mapKind || viewState_ != ViewState::Drawn) {
        return {};
    }
    const MapKindInfo& map = MapKindOf(*place_.mapKind);
    const std::string path = romimage::FindCompanion(
        patch_.basePath, std::string(rooms::WorkingFileExtension(map.areaKind)));
    return rooms::DescribeWorkingFile(rooms::ReadRecord(path), path, imagePath(), map.areaCode);
}

Result<DoorPlaced> PointerSession::PlaceDoor(int cell) {
    if (!HasPatch() || !place_.mapKind || cell < 0 || cell >= rooms::kViewCells) {
        return outOfRange(Step::PlaceDoor, "view cell " + std::to_string(cell));
    }
    // The images beside the base are listed afresh at each placement, not taken from when the
    // patch was opened.
    if (auto refused = patchWriteIsSafe(); !refused) {
        return refused.failure();
    }
    const auto door = static_cast<std::size_t>(selectedDoor_);
    // The slots are changed in a copy, so patch_ stays as it was if the save fails.
    PatchSlots slots = patch_.records;
    const Destination to = DestinationOfCell(cell);
    // The destination takes the chosen area's code, which may be another area than the map on
    // show.
    slots[door].setDestination(place_.areaCode, to.x, to.y);
    std::vector<std::uint8_t> after = PatchBytes(slots);
    const romimage::FileContents files[] = {{patch_.patchPath, after}};
    // The save comes before any member changes, so a failed write leaves patch_, patchFile_ and
    // the marker as they were.
    if (auto failed = saveFiles(files); !failed) {
        return failed.failure();
    }
    // The change keeps the door's record and the whole patch file both before and after, with the
    // marker before and after, for history_ and the listeners.
    DoorPlaced change{selectedDoor_,
                      patch_.records[door],
                      slots[door],
                      place_.placed,
                      PlacedDoor{TileOf(cell), halfTiles_},
                      patchFile_,
                      std::move(after),
                      viewArea()};
    patch_.records = slots;
    patchFile_ = change.fileAfter;
    place_.placed = change.placedAfter;
    history_.record("Place " + std::string(DoorAt(selectedDoor_)->name), change);
    notify(change);
    return change;
}

std::optional<int> PointerSession::PlacedCell() const {
    if (!place_.placed) {
        return std::nullopt;
    }
    // The placed tile is turned back into a view cell; a tile scrolled out of the view gives none.
    const int column = place_.placed->tile.column - place_.originColumn;
    const int row = place_.placed->tile.row - kRowsPerVerticalStep * place_.originRowStep;
    if (column < 0 || column >= rooms::kViewColumns || row < 0 || row >= rooms::kViewRows) {
        return std::nullopt;
    }
    return row * rooms::kViewColumns + column;
}

Status PointerSession::saveFiles(std::span<const romimage::FileContents> files) {
    if (auto written = guard_.replaceAll(files); !written) {
        // A refusal from guard_ passes through with its own wording; any other failure becomes a
        // WriteFailed fault at SavePatch, NewPatch's saves included.
        if (written.code() == romimage::ErrorCode::Refused) {
            return written;
        }
        return FaultError(FaultKind::WriteFailed, Step::SavePatch, written.error());
    }
    return {};
}

Status PointerSession::patchWriteIsSafe() const {
    // The images are those beside the base path, plus the patch's own image when it has one.
    std::vector<std::string> images = imagesBeside(patch_.basePath);
    if (!patch_.image.empty()) {
        images.push_back(patch_.image);
    }
    return patchIsAnImage(patch_.patchPath, Step::SavePatch, images);
}

void PointerSession::notify(const Change& change) const {
    // Each listener gets the same change, in the order listeners_ holds them.
    for (const Listener& listener : listeners_) {
        listener(change);
    }
}

}  // namespace dorvane
