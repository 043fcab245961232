#pragma once

// The menu designer's session without its pictures: the menus folder, the
// open menu's name and 88 cell texts, the cell chosen in the menu and the
// eight clipboard slots. The window keeps the menu picture and hands its BMP
// bytes to `Save`.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/image/FileGuard.h"
#include "core/image/Result.h"
#include "core/image/UndoHistory.h"
#include "core/menudesign/ErrorCodes.h"
#include "core/menus/MenuFiles.h"

namespace zarnick {

inline constexpr int kSlotCount = 8;
inline constexpr std::string_view kEmptyCellText = "000000000000000000000000000";

// A chooser's file or a typed name reduced to a bare menu name: ".zkm" added
// unless it ends so in any letter case, then the last four characters and
// every folder removed ("Barn.ZKM" and "menus/Barn.zkm" are both "Barn").
std::string ReduceMenuName(std::string chosen);
// The reduced name, refused when nothing usable is left ("", ".", "..").
romimage::Result<std::string> ChosenMenuName(const std::string& chosen);

// Why the bytes of a menu's picture file cannot be opened: a bitmap cut
// short (loaders fill what is missing with leftover memory, and the next save
// would keep it). Pictures of other kinds are left to the picture loader.
romimage::Status PictureFileProblem(const std::filesystem::path& file,
                                    std::span<const std::uint8_t> bytes);

// A picture larger than the menu's 128 x 176 pixels: the next save would keep
// only its top-left part.
romimage::Status PictureSizeProblem(const std::filesystem::path& file, int width, int height);

// What the operations changed, before and after, so that they can be undone.
struct MenuOpened {
    std::string nameBefore;
    menufile::MenuValues cellsBefore;
    std::string nameAfter;
    menufile::MenuValues cellsAfter;
};
struct CellChanged {
    int cell = 0;
    std::string before;
    std::string after;
};
struct SlotCopied {
    int slot = 0;  // 1-8
    std::string before;
    std::string after;
};
struct CellSelected {
    int before = 0;
    int after = 0;
};
// One file written: its bytes before (nothing when it did not exist) and after.
struct FileWrite {
    std::filesystem::path file;
    std::optional<std::vector<std::uint8_t>> before;
    std::vector<std::uint8_t> after;
};
struct FilesWritten {
    std::vector<FileWrite> files;
};

// A file as a step leaves it: its bytes, or nothing when it is not there.
struct FileState {
    std::filesystem::path file;
    std::optional<std::vector<std::uint8_t>> bytes;
};
// A step of the history taken back (undone) or done again: the cells as they
// now are and the files as now written.
struct StepApplied {
    std::string name;
    bool undone = true;
    std::vector<CellChanged> cells;
    std::vector<FileState> files;
};

using Change =
    std::variant<MenuOpened, CellChanged, SlotCopied, CellSelected, FilesWritten, StepApplied>;
// What the history keeps of a step: its cell changes and its saves.
using MenuHistory = romimage::UndoHistory<Change>;

// Every operation checks its input first: refused, it changes nothing (on
// disk neither) and tells nobody; done, it returns what changed and tells
// each listener once. One that finds nothing to change tells nobody.
class MenuDesign {
  public:
    using Listener = std::function<void(const Change&)>;

    explicit MenuDesign(std::filesystem::path menusFolder);
    void onChanged(Listener listener) { listeners_.push_back(std::move(listener)); }

    const menufile::MenuFolder& folder() const { return folder_; }
    // Makes the menus folder when it is missing.
    romimage::Status MakeFolder() const;

    // The open menu; empty before the first is opened.
    const std::string& name() const { return name_; }
    bool isOpen() const { return !name_.empty(); }
    // A cell's text as the value file held it; empty for no cell.
    const std::string& cell(int cell) const;

    // The name of the existing menu `name` (any letter case), if there is one.
    std::optional<std::string> existingMenu(const std::string& name) const;
    // Reads the value file of existing menu `name`; on failure the open menu
    // stays as it was.
    romimage::Result<MenuOpened> Open(const std::string& name);
    // A new menu: every cell 27 zeros. Nothing is written until `Save`.
    romimage::Result<MenuOpened> StartNew(const std::string& name);
    // The value file, then the picture file; when the picture cannot be
    // written the value file is put back as it was. Refused, with nothing
    // written, when another program changed either file since this menu was
    // opened or last saved.
    romimage::Result<FilesWritten> Save(std::span<const std::uint8_t> bmp);
    // The picture file of the open menu as the folder spells it (it may not
    // exist yet).
    std::filesystem::path pictureFile() const { return folder_.pictureFile(name_); }

    // The undo history. Cell changes are recorded, each its own step unless
    // the window opened one with BeginStep; a save is recorded only within a
    // step (a new menu's first files are no step). Opening another menu
    // forgets the history; opening the same one again keeps it while its
    // files are as the history left them.
    const MenuHistory& history() const { return history_; }
    void BeginStep(std::string name) { history_.beginGroup(std::move(name)); }
    void EndStep() { history_.endGroup(); }
    // Takes the last step back: every file it wrote gets its bytes from
    // before (a file it made is removed again), all or none, and the cells
    // their texts. Refused, with nothing written, when a file is no longer
    // as the session left it (another program changed it).
    romimage::Result<StepApplied> Undo();
    // Does the step taken back again, under the same checks.
    romimage::Result<StepApplied> Redo();

    // The menu cell the cursor stands on.
    int selectedCell() const { return selected_; }
    romimage::Result<CellSelected> SelectCell(int cell);
    // A cell's values from the value dialog: 27 digits, three a value.
    romimage::Result<CellChanged> SetCell(int cell, const std::string& text);
    // The cell becomes 27 zeros.
    romimage::Result<CellChanged> ClearCell(int cell);

    // Slots 1-8. Copying keeps the cell's text; pasting a slot never filled
    // empties the cell.
    romimage::Result<SlotCopied> CopyToSlot(int slot, int cell);
    romimage::Result<CellChanged> PasteSlot(int slot, int cell);
    const std::string& slot(int slot) const;

    // The open menu into its compiled file; refused, with nothing written,
    // when its value file is not 2376 digits or its picture file is not a
    // complete bitmap.
    romimage::Result<FilesWritten> Compile();
    // The compiled file `typed` of the menus folder into its value and
    // picture files; refused, with nothing written, when it has no marker or
    // its picture part is not a complete bitmap. The open menu is not touched.
    romimage::Result<FilesWritten> Decompile(const std::string& typed);

  private:
    romimage::Result<MenuOpened> becomeOpen(const std::string& name, menufile::MenuValues cells);
    romimage::Result<CellChanged> changeCell(int cell, std::string text);
    romimage::Result<StepApplied> applyStep(bool undo);
    // Whether the files of the step next to undo (or redo) are as it expects.
    bool historyStillApplies() const;
    template <class T>
    T told(T change) const {
        for (const Listener& listener : listeners_) {
            listener(change);
        }
        return change;
    }

    menufile::MenuFolder folder_;
    std::string name_;
    menufile::MenuValues cells_;
    int selected_ = 0;
    std::array<std::string, kSlotCount> slots_;
    MenuHistory history_;
    // The open menu's files as this session last read or wrote them: a save
    // or an undo over another program's change is refused.
    romimage::FileGuard guard_;
    std::vector<Listener> listeners_;
};

}  // namespace zarnick
