/*
 * Turns dialogue entries into an editable UTF-8 script and back. WriteScript writes a short
 * header, then each entry's text under a "[N]" line, using CRLF line ends. ReadScript splits the
 * bytes into lines, opens a section at each in-range, not-yet-seen "[N]", and joins the lines that
 * follow with kLineEnd into that section's UTF-16 text. It records problems with their line
 * numbers instead of stopping. LineOfPosition maps a position in a section's text back to a script
 * line for messages.
 */
#include "dialogue/DialogueScript.h"

#include <charconv>
#include <map>

#include "dialogue/CodecTables.h"
#include "dialogue/Utf.h"

namespace dialogue {

namespace {

constexpr std::string_view kFileLineEnd = "\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The entry number of a section line "[N]", if the line is one.
std::optional<std::size_t> sectionNumber(std::string_view line) {
    // Needs at least "[", one character and "]". from_chars must consume every character between
    // the brackets, so "[12]" gives 12 and "[007]" gives 7, while "[]", "[ 1]", "[1a]" and numbers
    // too large for size_t are refused.
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    const std::string_view digits = line.substr(1, line.size() - 2);
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size() || digits[0] == '+') {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::string WriteScript(std::span<const TextPiece> pieces, std::size_t count,
                        std::string_view imageName) {
    std::string out;
    out += "Tessel dialogue script: the " + std::to_string(count) + " entries of ";
    out += imageName;
    out += ".";
    out += kFileLineEnd;
    out += "Each entry's text follows the line with its number in brackets. The line end just ";
    out += kFileLineEnd;
    out += "before the next such line ends the section and is not part of the text.";
    out += kFileLineEnd;
    // Writes at most `count` entries and never more than pieces holds.
    for (std::size_t k = 0; k < count && k < pieces.size(); ++k) {
        // Each section line is preceded by a line end, so the CRLF after an entry's text is the
        // one the header says is not part of the text. Example: "[0]\r\nHi\r\n[1]" reads back as
        // the lines "[0]", "Hi" and "[1]", so entry 0 is "Hi". The blank line before "[0]" lies
        // above the first section and is ignored.
        out += kFileLineEnd;
        out += "[" + std::to_string(k) + "]";
        out += kFileLineEnd;
        out += ToUtf8(pieces[k].Text);
    }
    out += kFileLineEnd;
    return out;
}

ReadScriptResult ReadScript(std::string_view bytes, std::size_t entryCount) {
    ReadScriptResult result;
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    // Lines without their ends, numbered from 1.
    std::vector<std::string_view> lines;
    // A last line without '\n' is still kept, a trailing '\n' adds no empty line, and one '\r'
    // before each '\n' is dropped.
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(at, end - at);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        at = next;
    }

    std::map<std::size_t, std::size_t> given;  // entry -> its section's line
    ScriptSection* open = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        if (const auto entry = sectionNumber(lines[i])) {
            // An out-of-range or repeated number records a problem and closes the open section, so
            // its lines are skipped rather than added to the previous entry.
            if (*entry >= entryCount) {
                result.problems.push_back(
                    {lineNumber, "There is no entry " + std::to_string(*entry) +
                                     ": the table has " + std::to_string(entryCount) +
                                     " entries (0 to " + std::to_string(entryCount - 1) + ")."});
                open = nullptr;
                continue;
            }
            const auto [earlier, fresh] = given.emplace(*entry, lineNumber);
            if (!fresh) {
                result.problems.push_back({lineNumber, "Entry " + std::to_string(*entry) +
                                                           " was already given on line " +
                                                           std::to_string(earlier->second) + "."});
                open = nullptr;
                continue;
            }
            // The text starts on the line after the "[N]" line.
            result.sections.push_back({*entry, lineNumber + 1, {}});
            open = &result.sections.back();
            continue;
        }
        if (open == nullptr) {
            continue;  // the lines above the first section, or of a refused one
        }
        std::size_t badAt = 0;
        const auto text = FromUtf8(lines[i], &badAt);
        if (!text) {
            result.problems.push_back({lineNumber, "The line is not UTF-8 text (byte " +
                                                       std::to_string(badAt + 1) +
                                                       " of the line)."});
            continue;
        }
        // Compared by file line, so the first line of a section gets no separator, and a skipped
        // non-UTF-8 line still counts as a line for the ones after it.
        if (lineNumber > open->firstLine) {
            open->text += kLineEnd;
        }
        open->text += *text;
    }
    // No sections and no problems means no "[N]" line was found at all.
    if (result.sections.empty() && result.problems.empty()) {
        result.problems.push_back({1, "The script has no section: no line \"[N]\" was found."});
    }
    return result;
}

std::size_t LineOfPosition(const ScriptSection& section, std::size_t position) {
    std::size_t line = section.firstLine;
    for (std::size_t at = section.text.find(kLineEnd); at != std::u16string::npos && at < position;
         at = section.text.find(kLineEnd, at + 2)) {
        ++line;
    }
    return line;
}

}  // namespace dialogue
