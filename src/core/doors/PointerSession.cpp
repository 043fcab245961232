#include "core/doors/PointerSession.h"

#include <algorithm>
#include <system_error>

#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"
#include "core/image/LetterCase.h"
#include "core/image/RawFile.h"
#include "core/rooms/WorkingFile.h"

namespace dorvane {

namespace {

// The working file's object map and tile table regions: all the view reads.
constexpr std::size_t kViewedFileBytes = rooms::kTileTablePosition + rooms::kTileTableCapacity;

Fault outOfRange(Step step, std::string what) {
    return {FaultKind::OutOfRange, step, std::move(what)};
}

// The images B + ".SMC" and B + ".SFC" that exist, each in whatever letter
// case it is spelt.
std::vector<std::string> imagesBeside(const std::string& basePath) {
    std::vector<std::string> found;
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

std::optional<Fault> PointerSession::NewPatch(const std::string& image) {
    const std::string basePath = romimage::ImageBasePath(image);
    if (basePath.empty()) {
        return Fault{FaultKind::FileNotFound, Step::ReadDoorTable, image};
    }
    const std::string patch = romimage::FindCompanion(basePath, std::string(kPatchSuffix));
    std::vector<std::string> images = imagesBeside(basePath);
    images.push_back(image);
    if (auto refused = patchIsAnImage(patch, Step::WriteNewPatch, images)) {
        return refused;
    }
    if (auto failed = WriteNewPatch(image, patch)) {
        return failed;
    }
    return readPatchInto(basePath, patch, image);
}

std::optional<Fault> PointerSession::OpenPatch(const std::string& basePath) {
    return readPatchInto(basePath, romimage::FindCompanion(basePath, std::string(kPatchSuffix)),
                         std::string());
}

std::optional<Fault> PointerSession::OpenAtStart(const std::string& path) {
    const std::string basePath = romimage::ImageBasePath(path);
    if (romimage::EndsWithIgnoringCase(path, kPatchSuffix)) {
        return OpenPatch(basePath);
    }
    if (!romimage::HasImageExtension(path)) {
        return Fault{FaultKind::NotAnImage, Step::ReadPatch, path};
    }
    const std::string patch = romimage::FindCompanion(basePath, std::string(kPatchSuffix));
    std::error_code error;
    if (!std::filesystem::exists(patch, error)) {
        return NewPatch(path);
    }
    if (auto refused = patchIsAnImage(patch, Step::ReadPatch, {path})) {
        return refused;
    }
    return readPatchInto(basePath, patch, path);
}

std::optional<Fault> PointerSession::readPatchInto(const std::string& basePath,
                                                   const std::string& patchPath,
                                                   const std::string& image) {
    PatchSlots read{};
    if (auto failed = ReadPatch(patchPath, read)) {
        return failed;
    }
    slots_ = read;
    basePath_ = basePath;
    patchPath_ = patchPath;
    image_ = image;
    placed_.reset();
    return std::nullopt;
}

std::vector<std::string> PointerSession::imagesOfPatch() const {
    if (!image_.empty()) {
        return {image_};
    }
    return imagesBeside(basePath_);
}

std::optional<Fault> PointerSession::patchIsAnImage(const std::string& patchPath, Step step,
                                                    const std::vector<std::string>& images) const {
    for (const std::string& image : images) {
        if (const std::string problem = romimage::OutputIsImageProblem(patchPath, image);
            !problem.empty()) {
            return Fault{FaultKind::OutputIsImage, step, problem};
        }
    }
    return std::nullopt;
}

std::string PointerSession::imagePath() const {
    const std::vector<std::string> images = imagesOfPatch();
    if (images.empty()) {
        return romimage::FindCompanion(basePath_, std::string(kNewImageSuffix));
    }
    return images.front();
}

void PointerSession::LoadMenus(const std::filesystem::path& menusFolder) {
    menus_ = menufile::LoadCompiledMenus(menusFolder, "");
    menuIndex_ = menufile::MenuIndex(menus_.entries);
}

std::optional<Fault> PointerSession::MenuProblems() const {
    std::string problems;
    for (const menufile::LoadedMenu& menu : menus_.menus) {
        if (!menu.problem.empty()) {
            problems += (problems.empty() ? "" : " ") + menu.problem;
        }
    }
    if (problems.empty()) {
        return std::nullopt;
    }
    return Fault{FaultKind::MenuUnreadable, Step::LoadMenus, problems};
}

std::optional<Fault> PointerSession::SelectDoor(int list, int position) {
    const auto door = DoorOfListEntry(list, position);
    if (!door) {
        return outOfRange(Step::ChooseDoor, "door list " + std::to_string(list) + ", entry " +
                                                std::to_string(position));
    }
    selectedDoor_ = *door;
    return std::nullopt;
}

std::optional<Fault> PointerSession::ChooseMap(MapKind kind) {
    if (!HasPatch()) {
        return outOfRange(Step::ChooseArea, "no pointer patch is open");
    }
    const MapKindInfo& info = MapKindOf(kind);
    // A smaller map than the last one: the scroll bars' new maxima hold.
    return changeView(kind, false, info.areaCode, std::string(info.areaName),
                      std::min(originColumn_, info.horizontalMaximum),
                      std::min(originRowStep_, info.verticalMaximum));
}

std::optional<Fault> PointerSession::ChooseOtherArea(int entry) {
    if (!HasPatch() || !mapKind_) {
        return outOfRange(Step::ChooseArea, "choose the ranch, mountain or town first");
    }
    if (entry < 0 || entry >= kAvailableAreaCount) {
        return outOfRange(Step::ChooseArea, "area entry " + std::to_string(entry));
    }
    const std::string_view text = AvailableAreas()[static_cast<std::size_t>(entry)];
    return changeView(*mapKind_, true, AvailableAreaCode(text), AvailableAreaName(text),
                      originColumn_, originRowStep_);
}

std::optional<Fault> PointerSession::ScrollTo(int column, int rowStep) {
    if (!HasPatch() || !mapKind_) {
        return std::nullopt;
    }
    const MapKindInfo& info = MapKindOf(*mapKind_);
    if (column < 0 || column > info.horizontalMaximum || rowStep < 0 ||
        rowStep > info.verticalMaximum) {
        return outOfRange(Step::ScrollView,
                          "origin " + std::to_string(column) + ", " + std::to_string(rowStep));
    }
    return changeView(*mapKind_, otherArea_, areaCode_, areaName_, column, rowStep);
}

std::optional<Fault> PointerSession::changeView(MapKind kind, bool otherArea, std::uint8_t code,
                                                std::string name, int column, int rowStep) {
    const auto previousKind = mapKind_;
    const int previousColumn = originColumn_;
    const int previousRowStep = originRowStep_;
    mapKind_ = kind;
    originColumn_ = column;
    originRowStep_ = rowStep;
    if (auto failed = LoadView()) {
        // Abandoned: the map, the destination and the view stay as they were.
        mapKind_ = previousKind;
        originColumn_ = previousColumn;
        originRowStep_ = previousRowStep;
        return failed;
    }
    if (kind != previousKind || otherArea != otherArea_ || code != areaCode_) {
        placed_.reset();
    }
    otherArea_ = otherArea;
    areaCode_ = code;
    areaName_ = std::move(name);
    return std::nullopt;
}

std::optional<Fault> PointerSession::LoadView() {
    if (!HasPatch() || !mapKind_) {
        return std::nullopt;
    }
    const std::string path = romimage::FindCompanion(
        basePath_, std::string(rooms::WorkingFileExtension(MapKindOf(*mapKind_).areaKind)));
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        view_ = rooms::ViewBuffers{};
        viewState_ = ViewState::NoWorkingFile;
        return std::nullopt;
    }
    auto bytes = romimage::ReadFileAt(path, 0, kViewedFileBytes);
    if (!bytes) {
        return Fault{FaultKind::ReadFailed, Step::ReadWorkingFile, bytes.error()};
    }
    const auto column = static_cast<std::uint32_t>(originColumn_);
    const auto firstRow = static_cast<std::uint32_t>(kRowsPerVerticalStep * originRowStep_);
    rooms::FillView(view_, bytes.value(), kMapScreensWide, {column, firstRow * kObjectRowBytes});
    viewState_ = ViewState::Drawn;
    return std::nullopt;
}

MapTile PointerSession::TileOf(int cell) const {
    return {originColumn_ + cell % rooms::kViewColumns,
            kRowsPerVerticalStep * originRowStep_ + cell / rooms::kViewColumns};
}

std::optional<std::size_t> PointerSession::MatchCell(int cell) const {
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
    return areaName_ + " . . . " + romimage::PositionText(to.x) + " " +
           romimage::PositionText(to.y);
}

std::string PointerSession::NoWorkingFileCaption() const {
    const std::string map = mapKind_ ? romimage::LowerCase(MapKindOf(*mapKind_).areaName) : "map";
    return areaName_ + " . . . no map to show: open the " + map + " in Tessel first";
}

std::optional<Fault> PointerSession::PlaceDoor(int cell) {
    if (!HasPatch() || !mapKind_ || cell < 0 || cell >= rooms::kViewCells) {
        return outOfRange(Step::PlaceDoor, "view cell " + std::to_string(cell));
    }
    std::vector<std::string> images = imagesBeside(basePath_);
    if (!image_.empty()) {
        images.push_back(image_);
    }
    if (auto refused = patchIsAnImage(patchPath_, Step::SavePatch, images)) {
        return refused;
    }
    DoorRecord& record = slots_[static_cast<std::size_t>(selectedDoor_)];
    const DoorRecord before = record;
    const Destination to = DestinationOfCell(cell);
    record.setDestination(areaCode_, to.x, to.y);
    if (auto failed = SavePatch(patchPath_, slots_)) {
        record = before;
        return failed;
    }
    placed_ = Placed{TileOf(cell), halfTiles_};
    return std::nullopt;
}

std::optional<int> PointerSession::PlacedCell() const {
    if (!placed_) {
        return std::nullopt;
    }
    const int column = placed_->tile.column - originColumn_;
    const int row = placed_->tile.row - kRowsPerVerticalStep * originRowStep_;
    if (column < 0 || column >= rooms::kViewColumns || row < 0 || row >= rooms::kViewRows) {
        return std::nullopt;
    }
    return row * rooms::kViewColumns + column;
}

std::optional<Fault> PointerSession::PatchToGame() {
    if (!HasPatch()) {
        return std::nullopt;
    }
    const std::vector<std::string> images = imagesOfPatch();
    if (images.size() > 1) {
        // Written into the wrong one, a copy would get another's doors.
        return Fault{
            FaultKind::TwoImages, Step::WriteDoorTable,
            images[0] + " and " + images[1] + "; make a new patch from the image it belongs to"};
    }
    return dorvane::PatchToGame(imagePath(), slots_);
}

}  // namespace dorvane
