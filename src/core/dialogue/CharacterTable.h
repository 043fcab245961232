#pragma once

// The user's character table, kept beside the image (base path + ".tbl"):
// the characters that type the font's codes which have none of their own,
// such as glyphs a translator redrew for letters the game lacks. One line per
// code, "XXXX=c": four hexadecimal digits, "=", one character, in UTF-8;
// empty lines are ignored. No file means no extra characters.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/dialogue/GameFont.h"
#include "core/image/Result.h"

namespace dialogue {

inline constexpr std::string_view kCharacterTableSuffix = ".tbl";

// What the editor does without a table it had to refuse, and why an import
// waits for it.
inline constexpr std::string_view kTableNotUsed =
    "The character table is not used: the codes it names show as code text.";
inline constexpr std::string_view kImportNeedsTable =
    "A script is imported only with a character table that can be used. Nothing was saved.";

class CharacterTable {
  public:
    // The character the table gives `code`, if any.
    std::optional<char16_t> CharacterOf(std::uint16_t code) const {
        if (code >= kFontCodes || characters_[code] == 0) {
            return std::nullopt;
        }
        return characters_[code];
    }
    // The code the table gives `character`, if any.
    std::optional<std::uint16_t> CodeOf(char16_t character) const {
        const auto found = codes_.find(character);
        return found == codes_.end() ? std::nullopt : std::optional(found->second);
    }
    bool empty() const { return codes_.empty(); }
    std::size_t size() const { return codes_.size(); }

    // Gives `character` to `code` (below kFontCodes); ReadCharacterTable has
    // checked that neither is the codec's or given twice.
    void add(std::uint16_t code, char16_t character) {
        characters_[code] = character;
        codes_[character] = code;
    }

  private:
    std::array<char16_t, kFontCodes> characters_{};  // 0: none (NUL is never a table's)
    std::map<char16_t, std::uint16_t> codes_;
};

// The table in `bytes` (a leading UTF-8 byte order mark is skipped). A table
// with a line it cannot take is refused whole: "FILE, line N: why", `file`
// being the name the message gives. Refused: a line not of the form; a code
// past the font, or one the codec already reads as a character or page
// break; a character the codec already writes, or one with a meaning of its
// own in the editor's texts (space, "~", "=", "#", "^", "*", "|", "{", "}",
// control characters); a character outside the Basic Multilingual Plane;
// a code or a character given twice.
romimage::Result<CharacterTable> ReadCharacterTable(std::string_view bytes,
                                                    const std::string& file);

// The table file beside the image at `imagePath`, in whatever letter case it
// lies on disk.
std::string CharacterTablePath(const std::string& imagePath);

// The table at `path`; an empty one when there is no such file.
romimage::Result<CharacterTable> LoadCharacterTable(const std::string& path);

}  // namespace dialogue
