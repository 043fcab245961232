#pragma once

// The script file of a translator: every listed entry's editable text under a
// line "[N]" with the entry's number, in UTF-8, so that the texts can be
// edited in any text editor and put back. Line ends are CR LF; the line end
// before the next "[N]" line (or the end of the file) ends the section and is
// not part of the text, so every text, with or without line ends of its own,
// comes back exactly as it was written.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/TextCodec.h"
#include "core/image/Result.h"

namespace dialogue {

// The script of the first `count` pieces; `imageName` goes into the lines
// above the first section, which a reader ignores.
std::string WriteScript(std::span<const TextPiece> pieces, std::size_t count,
                        std::string_view imageName);

struct ScriptSection {
    std::size_t entry = 0;
    std::size_t firstLine = 0;  // line number (from 1) of the text's first line
    std::u16string text;
};

// A refusal: the line it concerns (from 1) and what is wrong there.
struct ScriptProblem {
    std::size_t line = 0;
    std::string message;
};

// The largest script read: a whole game's script is well under 1 MiB.
inline constexpr std::uint64_t kLargestScript = std::uint64_t{16} * 1024 * 1024;

// The bytes of the script file at `path`; a file larger than kLargestScript
// is refused before it is read.
romimage::Result<std::string> ReadScriptFile(const std::filesystem::path& path);

// The sections of a script for a table of `entryCount` entries. Line ends may
// be CR LF or LF alone; a space in a text reads as "~", the game's space. Refused: a script that is
// not UTF-8 (the first line that is not), a number that names no entry, an entry given twice, a
// text with a single line end (or any odd number in a row: the game's line break is an empty line,
// and one line end alone would not come back as written), a script with no section.
struct ReadScriptResult {
    std::vector<ScriptSection> sections;
    std::vector<ScriptProblem> problems;  // in line order; empty when the script can be used
};
ReadScriptResult ReadScript(std::string_view bytes, std::size_t entryCount);

// The line of the script on which `position` of a section's text stands.
std::size_t LineOfPosition(const ScriptSection& section, std::size_t position);

// The sections' texts put into their entries and saved into the image at
// once (DialogueStore::SaveTexts): all of them, or (refused) none. A refusal
// that finds an entry's text at fault names the line of the script `file`
// where it stands: "FILE, line N: why". Refused while the image's character
// table is refused (DialogueStore::CharacterTableProblem).
romimage::Result<DialogueSaved> ImportScript(DialogueStore& store, const std::string& file,
                                             std::span<const ScriptSection> sections);

}  // namespace dialogue
