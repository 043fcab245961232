/*
 * Writes and reads the translator's script. WriteScript emits a CR LF header and one "[N]" section
 * per piece, and ReadScriptFile reads a file's bytes under the kLargestScript cap. ReadScript
 * splits those bytes into lines and refuses a script with any non-UTF-8 line. It then gathers the
 * lines of each accepted section into one text joined by kLineEnd and checks the runs of line
 * ends. ImportScript hands every section to DialogueStore::SaveTexts in one call, and
 * LineOfPosition turns a refused text position back into a script line.
 */
#include "core/dialogue/DialogueScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <system_error>

#include "core/dialogue/CharacterTable.h"
#include "core/dialogue/CodecTables.h"
#include "core/dialogue/Utf.h"
#include "core/image/HexText.h"

namespace dialogue {

namespace {

// Only the writer uses CR LF; the reader also accepts LF alone.
constexpr std::string_view kFileLineEnd = "\r\n";
// The UTF-8 byte order mark is skipped when reading.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The entry number of a section line "[N]", if the line is one.
std::optional<std::size_t> sectionNumber(std::string_view line) {
    // At least "[", one digit and "]".
    if (line.size() < 3 || line.front() != '[' || line.back() != ']') {
        return std::nullopt;
    }
    const std::string_view digits = line.substr(1, line.size() - 2);
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // The end check refuses trailing characters such as "[12a]" or "[ 7]", and an overflow reports
    // an error. Leading zeros pass, so "[007]" names entry 7.
    if (error != std::errc() || end != digits.data() + digits.size() || digits[0] == '+') {
        return std::nullopt;
    }
    return number;
}

// Why the line is not UTF-8 text, or nothing when it is.
std::optional<std::string> notUtf8(std::string_view line) {
    std::size_t badAt = 0;
    // FromUtf8 gives the offset of the bad byte, shown counting from 1.
    if (!FromUtf8(line, &badAt)) {
        return "The line is not UTF-8 text (byte " + std::to_string(badAt + 1) + " of the line).";
    }
    // NUL decodes as valid UTF-8 and is refused separately.
    if (const std::size_t nul = line.find('\0'); nul != std::string_view::npos) {
        return "The line holds a NUL byte (byte " + std::to_string(nul + 1) +
               " of the line): the script is not UTF-8 text.";
    }
    return std::nullopt;
}

// Line ends come in pairs in a text that the game can store as written: the
// first run of an odd number of them, if any.
std::optional<ScriptProblem> oddLineEnds(const ScriptSection& section) {
    const std::u16string& text = section.text;
    // Walks each run of consecutive line ends. "A", LE, LE, "B" has a run of 2 and passes, while
    // "A", LE, "B" has a run of 1 and is refused.
    for (std::size_t at = text.find(kLineEnd); at != std::u16string::npos;) {
        std::size_t run = 0;
        std::size_t end = at;
        while (text.compare(end, kLineEnd.size(), kLineEnd) == 0) {
            ++run;
            end += kLineEnd.size();
        }
        if (run % 2 != 0) {
            const std::string entry = "entry " + std::to_string(section.entry);
            const std::string message =
                run == 1 ? "A single line end inside the text of " + entry +
                               ", after this line: the game's line break is an empty line. Add "
                               "an empty line or join the two lines."
                         : std::to_string(run) + " line ends in a row inside the text of " + entry +
                               ", after this line: the game's line break is an empty line, so "
                               "line ends come in pairs. Add or remove an empty line.";
            // Reports the line on which the run starts, that is, the line before the break.
            return ScriptProblem{LineOfPosition(section, at), message};
        }
        // Resumes searching after the run just measured.
        at = text.find(kLineEnd, end);
    }
    return std::nullopt;
}

}  // namespace

romimage::Result<std::string> ReadScriptFile(const std::filesystem::path& path) {
    using romimage::Error;
    std::error_code error;
    std::ifstream stream(path, std::ios::binary);
    // The directory test catches a path that opens as a stream yet holds no file.
    if (!stream || std::filesystem::is_directory(path, error)) {
        return Error{"cannot read " + path.string() + "."};
    }
    const bool regular = std::filesystem::is_regular_file(path, error);
    // The size is known only for regular files. Others, such as a pipe, rely on the read cap
    // below.
    const std::uint64_t size = regular ? std::filesystem::file_size(path, error) : 0;
    const std::string tooLarge = " a script holds at most " +
                                 romimage::GroupedDecimal(kLargestScript) +
                                 " bytes (16 MiB). Nothing was read.";
    // If file_size fails, `error` is set and the early refusal is skipped; the capped read still
    // applies.
    if (regular && !error && size > kLargestScript) {
        return Error{path.string() + " holds " + romimage::GroupedDecimal(size) + " bytes;" +
                     tooLarge};
    }
    // Never more than the limit, whatever the file claims (a pipe, a device).
    std::string bytes(static_cast<std::size_t>(kLargestScript) + 1, '\0');
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Only bad() counts as failure: a short read sets eof and fail, which is expected.
    if (stream.bad()) {
        return Error{"cannot read " + path.string() + "."};
    }
    // gcount is the number of bytes actually read.
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    if (bytes.size() > kLargestScript) {
        return Error{path.string() + " holds more than " +
                     romimage::GroupedDecimal(kLargestScript) + " bytes;" + tooLarge};
    }
    return bytes;
}

std::string WriteScript(std::span<const TextPiece> pieces, std::size_t count,
                        std::string_view imageName) {
    std::string out;
    // Header lines come before the first "[N]", so ReadScript skips them.
    out += "Tessel dialogue script: the " + std::to_string(count) + " entries of ";
    out += imageName;
    out += ".";
    out += kFileLineEnd;
    out += "Each entry's text follows the line with its number in brackets. The line end just ";
    out += kFileLineEnd;
    out += "before the next such line ends the section and is not part of the text.";
    out += kFileLineEnd;
    // Each section is CR LF, "[k]", CR LF, then the text, and the next section's leading CR LF
    // ends it. Texts "Hi" and "" give "[0]\r\nHi\r\n[1]\r\n\r\n", which reads back as "Hi" and "".
    for (std::size_t k = 0; k < count && k < pieces.size(); ++k) {
        out += kFileLineEnd;
        out += "[" + std::to_string(k) + "]";
        out += kFileLineEnd;
        out += ToUtf8(pieces[k].Text);
    }
    // The final line end closes the last section and is not part of its text.
    out += kFileLineEnd;
    return out;
}

ReadScriptResult ReadScript(std::string_view bytes, std::size_t entryCount) {
    ReadScriptResult result;
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        result.problems.push_back(
            {1, "The script is UTF-16 text (it begins with the byte order mark " +
                    romimage::PadHex(static_cast<std::uint8_t>(bytes[0]), 2) + " " +
                    romimage::PadHex(static_cast<std::uint8_t>(bytes[1]), 2) +
                    "), not UTF-8. Save it as UTF-8."});
        return result;
    }
    // Lines without their ends, numbered from 1.
    std::vector<std::string_view> lines;
    // CR before LF is stripped, so CR LF and LF read alike. A last line without LF is still taken,
    // and a final LF adds no empty line.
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

    // A script in another encoding is refused as a whole, wherever the first
    // line that is not UTF-8 stands (also above the first section).
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto problem = notUtf8(lines[i])) {
            result.problems.push_back({i + 1, *problem});
            return result;
        }
    }

    // Maps each entry to the line of its section header, so a repeat can name the earlier line.
    std::map<std::size_t, std::size_t> given;  // entry -> its section's line
    // Always the last pushed section or null. It is set right after each push_back, so growth of
    // the vector never leaves it stale.
    ScriptSection* open = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        if (const auto entry = sectionNumber(lines[i])) {
            // A number past the table is refused, and its lines are skipped until the next header.
            if (*entry >= entryCount) {
                result.problems.push_back(
                    {lineNumber, "There is no entry " + std::to_string(*entry) +
                                     ": the table has " + std::to_string(entryCount) +
                                     " entries (0 to " + std::to_string(entryCount - 1) + ")."});
                open = nullptr;
                continue;
            }
            // The first section of an entry is kept; a later one is refused and its lines are
            // dropped.
            const auto [earlier, fresh] = given.emplace(*entry, lineNumber);
            if (!fresh) {
                result.problems.push_back({lineNumber, "Entry " + std::to_string(*entry) +
                                                           " was already given on line " +
                                                           std::to_string(earlier->second) + "."});
                open = nullptr;
                continue;
            }
            // The text starts on the line after "[N]".
            result.sections.push_back({*entry, lineNumber + 1, {}});
            open = &result.sections.back();
            continue;
        }
        if (open == nullptr) {
            continue;  // the lines above the first section, or of a refused one
        }
        // Lines after a section's first are joined by kLineEnd. The lines "a", "", "b" become "a",
        // LE, LE, "b": an even run, so it is accepted.
        if (lineNumber > open->firstLine) {
            open->text += kLineEnd;
        }
        // Written in any text editor: a plain space is the game's space.
        std::u16string line = *FromUtf8(lines[i]);
        std::replace(line.begin(), line.end(), u' ', u'~');
        open->text += line;
    }
    for (const ScriptSection& section : result.sections) {
        if (auto problem = oddLineEnds(section)) {
            result.problems.push_back(std::move(*problem));
        }
    }
    // A stable sort puts problems in line order; problems on the same line keep the order they
    // were found in.
    std::stable_sort(
        result.problems.begin(), result.problems.end(),
        [](const ScriptProblem& a, const ScriptProblem& b) { return a.line < b.line; });
    // "No section" is reported only when nothing else was.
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

romimage::Result<DialogueSaved> ImportScript(DialogueStore& store, const std::string& file,
                                             std::span<const ScriptSection> sections) {
    // Its characters would have no code to be stored as.
    if (!store.CharacterTableProblem().empty()) {
        return romimage::Error{store.CharacterTableProblem() + " " + std::string(kImportNeedsTable),
                               romimage::ErrorCode::Refused};
    }
    std::vector<EntryText> texts;
    texts.reserve(sections.size());
    for (const ScriptSection& section : sections) {
        texts.push_back({section.entry, section.text});
    }
    // SaveTexts saves every text or none.
    auto saved = store.SaveTexts(texts);
    if (saved) {
        return saved;
    }
    const auto& fault = store.RefusedAt();
    // Looks for the section whose entry the refusal blames, if the store recorded one.
    const auto section = std::find_if(sections.begin(), sections.end(), [&](const auto& s) {
        return fault && s.entry == fault->entry;
    });
    // With no fault, or one outside these sections, the store's message is returned as it is.
    if (section == sections.end()) {
        return saved;
    }
    const std::size_t line =
        fault->position ? LineOfPosition(*section, *fault->position) : section->firstLine - 1;
    return romimage::Error{file + ", line " + std::to_string(line) + ": " + saved.error(),
                           saved.code()};
}

}  // namespace dialogue
