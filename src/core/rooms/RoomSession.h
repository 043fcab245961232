#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/menus/MenuIndex.h"
#include "core/rooms/AreaFields.h"
#include "core/rooms/MessagePresenter.h"
#include "core/rooms/RoomDescriptor.h"
#include "core/rooms/ViewWindow.h"

namespace rooms {

// The messages of the room data core, word for word.
namespace messages {
inline constexpr const char* kDecompressFailed =
    "Failed to decompress.\r\nAttempting to open as a non-compressed room.";
inline constexpr const char* kRanchCountNotWritten =
    "Ranch object count not written: the image keeps program code at 1AB8E.";
}  // namespace messages

// The open image and area of one run of the map editor: the room descriptor,
// the area property fields, the tile property block, the exit record slots,
// the view window and its buffers. A window holds one and forwards the user's
// actions to it; every message goes through the presenter.
class RoomSession {
  public:
    // `programFolder` receives the scratch file "tempfile.bin".
    RoomSession(MessagePresenter& presenter, std::filesystem::path programFolder);

    // The image chosen by the user; its base path names the working files.
    void SetImage(const std::string& imagePath);
    bool HasImage() const { return !basePath_.empty(); }
    const std::string& imagePath() const { return imagePath_; }
    const std::string& basePath() const { return basePath_; }

    // Reads area `area` out of the image and opens it (OpenArea). Refused,
    // with a message and nothing changed, for a faulty room or one too large
    // for the working file. False also when no image is open, and when the
    // working file could not be written (the area is then open, but "Patch
    // to Game" refuses until it is loaded again).
    bool SelectArea(int area);
    // Like SelectArea, but keeps the working file as it is and takes the area
    // as last loaded into it, so that edits made there can be patched.
    bool SelectAreaKeepingWorkingFile(int area);

    // Loads the current area into its working file, sets the origin to the
    // top-left corner and reads the window. False when the working file
    // could not be written.
    bool OpenArea();
    bool LoadRoom();

    // Writes the area property fields, the tile property block, the working
    // file's map and the exit records into the image: all of it or, with a
    // message saying why, none of it.
    bool PatchToGame();

    // The window: origin from the scroll bars' values (cells).
    void SetOrigin(int horizontalCells, int verticalCells);
    void ReadWindow();
    // Writes cell i of the buffers (value and tile bytes) and the exit
    // records into the working file.
    void StoreCell(int cell);

    // The menu entries (27-character cell texts, in loading order) that cells
    // are drawn from; the first entry with a cell's key is its match.
    void SetMenuEntries(const std::vector<std::string>& entries);
    std::optional<std::size_t> MatchCell(int cell) const {
        return menuIndex_.find(view_.cellBytes(cell));
    }

    const std::optional<RoomDescriptor>& descriptor() const { return descriptor_; }
    AreaFields& fields() { return fields_; }
    const AreaFields& fields() const { return fields_; }
    std::vector<std::uint8_t>& propertyBlock() { return propertyBlock_; }
    std::vector<ExitRecord>& exitSlots() { return exitSlots_; }
    ViewBuffers& view() { return view_; }
    const ViewBuffers& view() const { return view_; }
    WindowOrigin origin() const { return origin_; }
    const std::string& menuSetPrefix() const { return menuSetPrefix_; }
    void setMenuSetPrefix(std::string prefix) { menuSetPrefix_ = std::move(prefix); }
    std::size_t lastDecompressedSize() const { return lastDecompressedSize_; }
    std::size_t objectMapLength() const { return objectMapLength_; }
    std::size_t tileTableLength() const { return tileTableLength_; }
    std::string workingFilePath() const;
    int horizontalScrollMaximum() const;
    int verticalScrollMaximum() const;

  private:
    struct Candidate;
    std::optional<Candidate> readCandidate(int area);
    void adopt(Candidate&& candidate);
    bool patch();
    bool refuse(const std::string& message);

    MessagePresenter& presenter_;
    std::filesystem::path programFolder_;
    std::string imagePath_;
    std::string basePath_;

    std::optional<RoomDescriptor> descriptor_;
    AreaFields fields_;
    std::vector<std::uint8_t> propertyBlock_;
    std::vector<ExitRecord> exitSlots_;
    std::string menuSetPrefix_ = "Ranch_";
    std::size_t objectMapLength_ = 0;
    std::size_t tileTableLength_ = 0;
    std::size_t lastDecompressedSize_ = 0;
    bool decompressionFailed_ = false;
    bool workingFileLoaded_ = false;  // the working file holds the open area
    bool ranchCountMessageShown_ = false;

    WindowOrigin origin_;
    ViewBuffers view_;
    menufile::MenuIndex menuIndex_;
};

}  // namespace rooms
