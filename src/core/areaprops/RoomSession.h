#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/areaprops/GraphicsTransfer.h"
#include "core/areaprops/PaletteEditor.h"
#include "core/areaprops/SessionChange.h"
#include "core/areaprops/StartingStatistics.h"
#include "core/image/FileGuard.h"
#include "core/image/ImageFile.h"
#include "core/image/Messages.h"
#include "core/image/RawFile.h"
#include "core/image/RecordMerge.h"
#include "core/image/Result.h"
#include "core/image/UndoHistory.h"
#include "core/menus/MenuIndex.h"
#include "core/rooms/AreaFields.h"
#include "core/rooms/CellBlock.h"
#include "core/rooms/ExpansionArea.h"
#include "core/rooms/MapStatus.h"
#include "core/rooms/RoomDescriptor.h"
#include "core/rooms/ViewWindow.h"
#include "core/rooms/WorkingFileRecord.h"

namespace rooms {

// The messages of the room data core, word for word.
namespace messages {
// The title every message of the editor carries.
inline constexpr const char* kTitle = "Tessel";
inline constexpr const char* kDecompressFailed =
    "Failed to decompress.\r\nAttempting to open as a non-compressed room.";
inline constexpr const char* kPatchFirst = "Patch to Game first?";
inline std::string KeepEditsQuestion(int area) {
    return "Area " + std::to_string(area) + " has edits that were not patched. Keep them?";
}
inline std::string OtherImageEditsQuestion(const std::string& workingFile, int area,
                                           const std::string& image, int opening) {
    return "The working file " + workingFile + " holds edits of area " + std::to_string(area) +
           " that were not patched, loaded from " + image + ". Opening area " +
           std::to_string(opening) + " throws them away. Open it all the same?";
}
// Asked before "Patch to Game" moves a map that outgrew its place.
inline std::string MoveQuestion(int area, std::size_t needed, std::size_t place) {
    return "The map of " + std::string(AreaName(area)) + " needs " + std::to_string(needed) +
           " bytes, but only " + std::to_string(place) +
           " fit in its place. Move it to the image's expansion area?";
}
inline std::string NoBaseNote(const std::string& workingFile) {
    return "The working file " + workingFile +
           " does not record the image it was loaded from (it was made by an older version). "
           "What the image holds now is taken as what it was loaded from.";
}
inline constexpr const char* kRanchCountNotWritten =
    "Ranch object count not written: the image keeps program code at 1AB8E.";
}  // namespace messages

// Whether "Patch to Game" may move a compressed map that outgrew its place
// into the image's expansion area (see ExpansionArea.h).
enum class MoveRoom { Refused, Allowed };

// A compressed map that outgrew its place: its new stream and the place.
struct MoveNeed {
    int area = 0;
    std::uint32_t from = 0;  // ROM offset of the map's stream
    std::size_t needed = 0;  // bytes of the new stream
    std::size_t place = 0;   // bytes its place holds
};

// The open image and area of one run of the map editor: the room descriptor,
// the area property fields, the tile property block, the exit record slots,
// the view window and its buffers, the palette being edited and the starting
// statistics. A window holds one and forwards the user's actions to it.
//
// Data change only through the edits below: each checks its input (refused,
// nothing is changed), returns what changed and tells every listener once.
// Opening an area and moving the window are not edits: they tell no one.
// Opening and patching return why they were refused; the notes they make on
// the way (data past the end, a map that does not decompress) go to the
// messages.
class RoomSession {
  public:
    // `programFolder` receives the scratch file "tempfile.bin".
    RoomSession(romimage::Messages& messages, std::filesystem::path programFolder);

    // The image chosen by the user; its base path names the working files.
    void SetImage(const std::string& imagePath);
    bool HasImage() const { return !basePath_.empty(); }
    const std::string& imagePath() const { return imagePath_; }
    const std::string& basePath() const { return basePath_; }
    // The image this session opens for each of its actions.
    const romimage::KnownImage& knownImage() const { return image_; }

    // Reads area `area` out of the image and opens it (OpenArea). Refused,
    // nothing changed, for a faulty room or one too large for the working
    // file, and when no image is open. Also refused when the working file
    // could not be written: the area is then open, but "Patch to Game"
    // refuses until it is loaded again.
    romimage::Status SelectArea(int area);
    // Like SelectArea, but keeps the working file as it is and takes the area
    // as last loaded into it, so that edits made there can be patched.
    romimage::Status SelectAreaKeepingWorkingFile(int area);

    // Loads the current area into its working file, sets the origin to the
    // top-left corner and reads the window. Refused when the working file
    // could not be written.
    romimage::Status OpenArea();
    romimage::Status LoadRoom();

    // Writes the area property fields, the tile property block, the working
    // file's map and the exit records into the image: all of it or, refused
    // saying why, none of it. Refused when the working file's record says it
    // holds another area, comes from another image or was not wholly loaded,
    // and when another program changed the working file since this session
    // last read or wrote it.
    //
    // A compressed map whose new stream does not fit its place: with
    // MoveRoom::Refused the patch is refused, nothing written, with code
    // ErrorCode::NeedsMove and the question to ask as its message
    // (messages::MoveQuestion; moveNeed() holds the sizes). Yes is
    // PatchToGame(MoveRoom::Allowed): the whole patch, with the map in a new
    // block of the expansion area (the image grows to 4 MiB at the first
    // move) and every tile table link to it pointing there. When no move
    // could take the map (an image extended by something else, another size,
    // no free space in one bank) the refusal says so instead of asking.
    //
    // Of the exits, the header's fields and the tile property entries only
    // those the user changed since they were read are written: what another
    // program wrote into the others stays. When the image's copy of one the
    // user changed was changed too, and differently, the patch is refused
    // with ErrorCode::Conflict and the question to ask as its message; Yes
    // is the same patch with Conflicts::WriteOurs. When the bytes that say
    // where and how the room is stored are no longer those the load saw,
    // the patch is refused (RoomDataChangedMessage): the map was loaded from
    // another image.
    romimage::Status PatchToGame(MoveRoom move = MoveRoom::Refused,
                                 romimage::Conflicts conflicts = romimage::Conflicts::Ask);
    // The records both sides changed, a line each, of the last patch refused
    // with ErrorCode::Conflict; none after any other outcome.
    const std::vector<std::string>& conflicts() const { return conflicts_; }
    // The sizes of the last patch refused with ErrorCode::NeedsMove; nothing
    // after any other outcome.
    const std::optional<MoveNeed>& moveNeed() const { return moveNeed_; }
    // What the last patch wrote of the map; nothing before the first patch
    // and after a refused one.
    const std::optional<PatchOutcome>& lastPatch() const { return lastPatch_; }

    // The area whose edits, not yet patched, opening `area` would throw away:
    // the working file of its kind says so in its record for this image.
    // Nothing when there are none or the area cannot be read.
    std::optional<int> UnpatchedEditsFor(int area) const;
    // The question to ask before opening `area` throws away edits, not yet
    // patched, that its working file holds for another image sharing this
    // one's base name ("g.smc" and "g.sfc"); empty when there are none.
    std::string OtherImagesEditsQuestion(int area) const;

    // The window: origin from the scroll bars' values (cells).
    void SetOrigin(int horizontalCells, int verticalCells);
    void ReadWindow();

    // The menu entries (27-character cell texts, in loading order) that cells
    // are drawn from; the first entry with a cell's key is its match.
    void SetMenuEntries(const std::vector<std::string>& entries);
    std::optional<std::size_t> MatchCell(int cell) const {
        return menuIndex_.find(view_.cellBytes(cell));
    }

    // ---- edits ----------------------------------------------------------

    // Every listener hears of every edit, once, after it is made.
    void onChanged(ChangeListener listener);

    // View cell `cell` takes the tile and the value; the cell and the exit
    // records go into the working file.
    romimage::Result<CellChange> paintCell(int cell, const menufile::CellBytes& tile,
                                           std::uint8_t value);
    // Only the cell's value: its picture stays.
    romimage::Result<CellChange> setCellValue(int cell, std::uint8_t value);
    // Area cells, in view or not, take their tiles and values in one write
    // of the working file (a paste, a fill): all of them or none.
    romimage::Result<std::vector<CellChange>> paintAreaCells(
        const std::vector<AreaCellEdit>& edits);
    // How far the view reaches: the cells a paste may write.
    AreaSize areaSize() const;
    // The exit that `value` places on view cell `cell`, into its slot and the
    // working file; nothing when the value places no exit in this area.
    romimage::Result<std::optional<ExitChange>> placeExit(int cell, std::uint8_t value);
    // Entry `tile` of the tile property block from four hex texts (empty
    // reads 0); written into the image by the next patch.
    romimage::Result<TilePropertiesChange> setTileProperties(
        int tile, const std::array<std::string, areawindow::kTilePropertyBytes>& texts);
    // The editable fields (time, scrolls, screens) as typed; the pointers
    // stay. The patch checks the texts, as it always has.
    romimage::Result<AreaFieldsChange> setAreaFields(const AreaFields& fields);
    // The menu set (one of MenuSetPrefixes()) the next area opens with.
    romimage::Result<MenuSetChange> chooseMenuSet(const std::string& prefix);

    // Palette k of the image, read for editing (not an edit).
    romimage::Status loadPalette(int k);
    romimage::Result<PaletteColourChange> setPaletteColour(int cell, romimage::Channels colour);
    // The edited palette back where it came from.
    romimage::Result<ImageChange> writePalette();
    // The edited palette as the image's TPL file; its path.
    romimage::Result<std::string> writePaletteFile();

    // The starting statistics as the image holds them, kept (not an edit).
    romimage::Result<areawindow::StartingStatistics> readStartingStatistics();
    romimage::Result<ImageChange> writeStartingStatistics(
        const areawindow::StartingStatistics& stats);

    // The password dialog's answer, scrambled into the image. An answer the
    // game cannot hold stores the empty password after saying why.
    romimage::Result<ImageChange> storePassword(const std::string& answer);

    // Graphics block `offset` (one of GraphicsList()) into its file: the
    // message saying where.
    romimage::Result<std::string> exportGraphics(std::uint32_t offset);
    // Whether the block's file may be packed as it stands (not an edit).
    areawindow::ImportPlan planGraphicsImport(std::uint32_t offset) const;
    romimage::Result<ImageChange> importGraphics(std::uint32_t offset);

    // ---- undo and redo ----------------------------------------------------

    // Every edit of the open area (cells, values, exits, tile properties,
    // area fields) and of the palette's colours is a step that can be taken
    // back, until another area is opened or the area is loaded afresh.
    // Writes into the image are not steps and end nothing: an undo after
    // "Patch to Game" changes the working file, and the image comes back
    // through its restore points.
    //
    // The edits between beginStep and endStep are one step (a stroke, a
    // paste), named for what they did: "Paint (12 cells)". Steps begun
    // inside one join it; undo and redo end the open one first.
    void beginStep(std::string name);
    void endStep();
    // Takes back or does again one step, refused (nothing changed, the step
    // stays) when the working file changed on disk or cannot be written, or
    // a colour's palette is no longer the one loaded. Listeners hear of each
    // change the step makes, as if it were an edit.
    romimage::Status undo();
    romimage::Status redo();
    // "Paint (12 cells)"; empty when there is nothing to undo or redo. A
    // step still open (a stroke) is the one Undo takes back.
    std::string undoName() const;
    std::string redoName() const;

    // ---- what the windows show -------------------------------------------

    const std::optional<RoomDescriptor>& descriptor() const { return descriptor_; }
    const AreaFields& fields() const { return fields_; }
    const std::vector<std::uint8_t>& propertyBlock() const { return propertyBlock_; }
    const std::vector<ExitRecord>& exitSlots() const { return exitSlots_; }
    const ViewBuffers& view() const { return view_; }
    WindowOrigin origin() const { return origin_; }
    const std::string& menuSetPrefix() const { return menuSetPrefix_; }
    // -1 until a palette is loaded.
    int paletteIndex() const { return paletteIndex_; }
    const areawindow::PaletteCells& palette() const { return palette_; }
    // As last read or written; nothing before.
    const std::optional<areawindow::StartingStatistics>& startingStatistics() const {
        return statistics_;
    }
    std::size_t lastDecompressedSize() const { return lastDecompressedSize_; }
    std::size_t objectMapLength() const { return objectMapLength_; }
    std::size_t tileTableLength() const { return tileTableLength_; }
    std::string workingFilePath() const;
    // The open area has changes that "Patch to Game" has not written yet:
    // cells or exits in its working file, tile properties or area fields.
    bool hasUnpatchedEdits() const { return workingFileEdited_ || unpatchedEdits_; }
    int horizontalScrollMaximum() const;
    int verticalScrollMaximum() const;

  private:
    struct Candidate;
    romimage::Result<Candidate> readCandidate(int area);
    void adopt(Candidate&& candidate);
    romimage::Status load();
    romimage::Status patch(MoveRoom move, romimage::Conflicts conflicts);
    // A record of the image the patch may write, and how to name it in the
    // question when both sides changed it.
    struct AreaRecord {
        romimage::CopiedRecord copy;
        std::function<std::string(const std::vector<std::uint8_t>& theirs,
                                  const std::vector<std::uint8_t>& ours)>
            describe;
    };
    std::vector<AreaRecord> areaRecords(const romimage::ImageFile& image, const RoomDescriptor& now,
                                        const RoomHeader& header) const;
    // The writes of the records the user changed; refused with the question
    // when both changed one and `conflicts` says ask.
    romimage::Result<std::vector<romimage::ImageWrite>> mergeRecords(
        const romimage::ImageFile& image, const RoomDescriptor& now, const RoomHeader& header,
        romimage::Conflicts conflicts);
    // After a patch: the fields, tile properties and exits as the image now
    // holds them (the user's where written, the other program's where kept),
    // and the base taken afresh.
    void followImage(const romimage::ImageFile& image);
    void writeExitsToWorkingFile();
    // Opening over kept edits: the base from the record, or from the image
    // when the record has none; exits the user left as loaded follow what
    // the image holds now.
    void takeBase(const romimage::ImageFile& image, const RecordReading& record);
    struct TablePlan {
        std::vector<RomWrite> writes;  // at ROM offsets
        std::uint64_t romSize = 0;     // the ROM's size once they are made
        std::optional<std::uint32_t> movedTo;
    };
    // The writes that put the compressed map `table` into the image, moving
    // it when allowed and needed.
    romimage::Result<TablePlan> planCompressedTable(const romimage::ImageFile& image,
                                                    const std::vector<std::uint8_t>& table,
                                                    MoveRoom move);
    romimage::Result<RoomHeader> headerFromFields() const;
    // Writes cell i of the buffers (value and tile bytes) and the exit
    // records into the working file.
    romimage::Status StoreCell(int cell);
    romimage::Result<CellChange> changeCell(ChangeKind kind, int cell,
                                            const menufile::CellBytes& tile, std::uint8_t value);
    romimage::Status checkCell(int cell) const;
    // Replaces the working file with this session's writes, unless another
    // program changed it meanwhile; the first edit marks the record edited.
    romimage::Status commitWorkingFile(romimage::CompanionFile& file);
    romimage::Status workingFileUnchanged() const;
    void rememberWorkingFile();
    void forgetWorkingFile();
    // The working file's record, with the base, through the guard.
    romimage::Status writeRecord(RecordState state);
    WorkingFileRecord recordOf(RecordState state) const;
    // Refused, saying why, when the working file may not hold the open
    // area's map as this session left it.
    romimage::Status workingFileHoldsTheArea() const;
    // The record after a successful patch: the working file is clean again.
    void markPatched();
    romimage::Status checkImage() const;
    template <class Write>
    romimage::Result<ImageChange> writeImage(ChangeKind kind, Write write);
    void notify(const SessionChange& change);
    void record(const SessionChange& change);
    void closeStep();
    romimage::Status applyStep(const romimage::UndoStep<SessionChange>& step, bool backwards);
    std::vector<CellChange> cellChanges(const std::vector<AreaCellEdit>& edits,
                                        const std::vector<std::uint8_t>& file) const;
    romimage::Status writeCells(const std::vector<CellChange>& changes, bool backwards);

    romimage::Messages& messages_;
    std::vector<ChangeListener> listeners_;
    std::filesystem::path programFolder_;
    std::string imagePath_;
    romimage::KnownImage image_;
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
    // The working file and its record as this session last read or wrote them.
    romimage::FileGuard guard_;
    // The working file's record says it holds edits not patched yet.
    bool workingFileEdited_ = false;
    // Edits made in this session since the area was read or patched.
    bool unpatchedEdits_ = false;
    std::optional<MoveNeed> moveNeed_;
    std::vector<std::string> conflicts_;
    romimage::UndoHistory<SessionChange> history_;
    bool applyingStep_ = false;
    int stepDepth_ = 0;
    // Filled while a patch is planned, kept once it is written.
    PatchOutcome plannedPatch_;
    std::optional<PatchOutcome> lastPatch_;

    WindowOrigin origin_;
    ViewBuffers view_;
    menufile::MenuIndex menuIndex_;

    // What the working file was loaded from (see RoomBase.h); the header
    // fields' base is the descriptor's header, the tile properties' below.
    std::optional<RoomBase> base_;
    std::vector<std::uint8_t> baseProperties_;

    int paletteIndex_ = -1;
    areawindow::PaletteCells palette_{};
    areawindow::PaletteCells paletteBase_{};  // as loaded or last written
    std::optional<areawindow::StartingStatistics> statistics_;
};

}  // namespace rooms
