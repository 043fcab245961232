#pragma once

// The files of a tile-picker menu named N in a menus folder:
//   N + ".zkm"  the value text: 88 cells of 27 decimal digits, 2376 bytes
//   N + ".bmp"  the menu picture, 128 x 176 pixels, 8 x 11 cells of 16 x 16
//   N           compiled: the value text, "XXX", then the picture file's bytes

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/image/Result.h"

namespace menufile {

inline constexpr std::size_t kCellsPerMenu = 88;
inline constexpr std::size_t kValuesPerCell = 9;
inline constexpr std::size_t kDigitsPerValue = 3;
inline constexpr std::size_t kCellTextLength = kValuesPerCell * kDigitsPerValue;  // 27
inline constexpr std::size_t kValueTextLength = kCellsPerMenu * kCellTextLength;  // 2376
inline constexpr std::string_view kMarker = "XXX";
inline constexpr std::string_view kValueExtension = ".zkm";
inline constexpr std::string_view kPictureExtension = ".bmp";
inline constexpr int kMenuColumns = 8;
inline constexpr int kMenuRows = 11;
inline constexpr int kCellPixels = 16;
inline constexpr int kPictureWidth = kMenuColumns * kCellPixels;  // 128
inline constexpr int kPictureHeight = kMenuRows * kCellPixels;    // 176

// The nine values of a cell: eight tile-map bytes, then the object value.
using CellValues = std::array<std::uint8_t, kValuesPerCell>;

// "001032002032017032018032007": each value as three zero-padded digits.
std::string CellText(const CellValues& values);

// The cell a pixel of the menu picture belongs to (0-87), for pixels inside it.
int CellAtPixel(int x, int y);

// A menu's values as read: each cell's text exactly as the file held it
// (up to 27 characters; empty when the file ended before it).
struct MenuValues {
    std::array<std::string, kCellsPerMenu> cells;
};

// Reads a value text three characters at a time, cell after cell, while a
// group starts no later than the second-to-last byte; stops after cell 87.
MenuValues ReadValueText(std::span<const std::uint8_t> bytes);

// The 2376-character value text; empty cells become 27 zeros, and a cell
// the file cut short is completed with zeros.
std::string WriteValueText(const MenuValues& values);

// Why a value file's bytes are not a menu's value text, 2376 digits, as words
// that follow the file's name; empty when they are.
std::string ValueTextProblem(std::span<const std::uint8_t> bytes);

// The value text and picture bytes of a compiled menu file.
struct CompiledMenu {
    std::string valueText;
    std::vector<std::uint8_t> picture;
};

// Splits compiled bytes at the marker, which is looked for at positions that
// are multiples of 3. Nothing when there is no marker.
std::optional<CompiledMenu> ReadCompiled(std::span<const std::uint8_t> bytes);

// The value text's 27-character cell texts, in order (the menu entries the
// map editor matches cells against); a last incomplete text is dropped.
std::vector<std::string> MenuEntries(std::string_view valueText);

// The files of one menus folder. Every failure returns a message and leaves
// the folder as it was.
class MenuFolder {
  public:
    explicit MenuFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

    const std::filesystem::path& path() const { return folder_; }
    // A menu's working files: the file of that name already in the folder in
    // whatever letter case it is spelt (the exact spelling first), else the
    // name as given, so that no second, differently spelt file is ever made.
    std::filesystem::path valueFile(const std::string& name) const;
    std::filesystem::path pictureFile(const std::string& name) const;
    // The compiled file is looked up exactly as named.
    std::filesystem::path compiledFile(const std::string& name) const;
    // The name of the menu whose value file is name + ".zkm" in any letter
    // case, spelt as that file spells it; nothing when the folder has none.
    std::optional<std::string> findMenu(const std::string& name) const;

    romimage::Result<MenuValues> readValues(const std::string& name) const;
    romimage::Status writeValues(const std::string& name, const MenuValues& values) const;
    romimage::Status writePicture(const std::string& name, std::span<const std::uint8_t> bmp) const;
    // Value file + "XXX" + picture file into the compiled file, made afresh.
    // Refused when the value file is not 2376 digits or the picture file is
    // not a complete bitmap, so that no menu is compiled that the programs
    // loading it would refuse.
    romimage::Status compile(const std::string& name) const;
    // A compiled file (named exactly as given) back into its value and
    // picture files, which replace any earlier ones. Refused when its
    // picture part is not a complete bitmap (a file cut short).
    romimage::Status decompile(const std::string& name) const;
    romimage::Result<CompiledMenu> readCompiled(const std::string& name) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace menufile
