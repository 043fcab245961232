#pragma once

// The menu designer's session without its pictures: the menus folder, the
// open menu's name and 88 cell texts, and the eight clipboard slots. The
// window keeps the menu picture and hands its BMP bytes to `save`.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "core/menudesign/ErrorCodes.h"
#include "core/menus/MenuFiles.h"

namespace zarnick {

inline constexpr int kSlotCount = 8;
inline constexpr std::string_view kEmptyCellText = "000000000000000000000000000";

// A chooser's file or a typed name reduced to a bare menu name: ".zkm" added
// unless it ends so in any letter case, then the last four characters and
// every folder removed ("Barn.ZKM" and "menus/Barn.zkm" are both "Barn").
std::string ReduceMenuName(std::string chosen);

// Why the bytes of a menu's picture file cannot be opened: a bitmap cut
// short (loaders fill what is missing with leftover memory, and the next save
// would keep it). Pictures of other kinds are left to the picture loader.
Outcome PictureFileProblem(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

// A picture larger than the menu's 128 x 176 pixels: the next save would keep
// only its top-left part.
Outcome PictureSizeProblem(const std::filesystem::path& file, int width, int height);

class MenuDesign {
  public:
    explicit MenuDesign(std::filesystem::path menusFolder);

    const menufile::MenuFolder& folder() const { return folder_; }
    // Makes the menus folder when it is missing.
    Outcome makeFolder() const;

    // The open menu; empty before the first is opened.
    const std::string& name() const { return name_; }
    bool isOpen() const { return !name_.empty(); }
    const std::string& cell(int cell) const;
    void setCell(int cell, std::string text);
    // The cell becomes 27 zeros.
    void clearCell(int cell);

    // The name of the existing menu `name` (any letter case), if there is one.
    std::optional<std::string> existingMenu(const std::string& name) const;
    // Reads the value file of existing menu `name`; on failure the open menu
    // stays as it was.
    Outcome open(const std::string& name);
    // A new menu: every cell 27 zeros. Nothing is written until `save`.
    void startNew(const std::string& name);
    // The value file, then the picture file.
    Outcome save(std::span<const std::uint8_t> bmp) const;
    // The picture file of the open menu as the folder spells it (it may not
    // exist yet).
    std::filesystem::path pictureFile() const { return folder_.pictureFile(name_); }

    // Slots 1-8. Copying keeps the cell's text; pasting a slot never filled
    // empties the cell.
    void copyToSlot(int slot, int cell);
    void pasteSlot(int slot, int cell);

    // The open menu into its compiled file; refused, with nothing written,
    // when its value file is not 2376 digits or its picture file is not a
    // complete bitmap.
    Outcome compile() const;
    // The compiled file `typed` of the menus folder into its value and
    // picture files; refused, with nothing written, when it has no marker or
    // its picture part is not a complete bitmap. The open menu is not touched.
    Outcome decompile(const std::string& typed) const;

  private:
    menufile::MenuFolder folder_;
    std::string name_;
    menufile::MenuValues cells_;
    std::array<std::string, kSlotCount> slots_;
};

}  // namespace zarnick
