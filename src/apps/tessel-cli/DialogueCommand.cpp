#include "apps/tessel-cli/DialogueCommand.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/CliApp.h"
#include "core/dialogue/CharacterTable.h"
#include "core/dialogue/DialogueScript.h"
#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/PageCheck.h"
#include "core/dialogue/TextBox.h"
#include "core/dialogue/Utf.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"

namespace cli {

namespace {

constexpr const char* kUsage =
    "dialogue takes export IMAGE FILE, import FILE IMAGE, wrap FILE [IMAGE] or check FILE";

// Opens the image and reads its dialogue as the editor does at start.
std::optional<std::string> loadDialogue(dialogue::DialogueStore& store, const std::string& image) {
    if (auto opened = store.OpenImage(image); !opened) {
        return opened.error();
    }
    if (auto scanned = store.ScanPointerTable(); !scanned) {
        return scanned.error();
    }
    if (auto loaded = store.LoadPieces(); !loaded) {
        return loaded.error();
    }
    return std::nullopt;
}

// A character table that was refused is told once; the texts were read
// without it. (An import refuses instead: see ImportScript.)
void warnOfTable(const dialogue::DialogueStore& store, std::ostream& err) {
    if (!store.CharacterTableProblem().empty()) {
        err << "tessel-cli: warning: " << store.CharacterTableProblem() << " "
            << dialogue::kTableNotUsed << "\n";
    }
}

int exportScript(const std::string& image, const std::string& file, std::ostream& out,
                 std::ostream& err) {
    if (const std::string problem = romimage::OutputIsImageProblem(file, image); !problem.empty()) {
        return fail(err, problem);
    }
    dialogue::DialogueStore store;
    if (const auto problem = loadDialogue(store, image)) {
        return fail(err, *problem);
    }
    warnOfTable(store, err);
    const std::size_t count = store.EntryOffsets().size();
    const std::string script = dialogue::WriteScript(
        store.Pieces(), count, std::filesystem::path(image).filename().string());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(script.data());
    if (!romimage::ReplaceFile(file, {bytes, script.size()})) {
        return fail(err, "cannot write " + file + ".");
    }
    out << "Wrote the texts of the " << count << " entries of " << image << " to " << file << ".\n";
    // What could be read is written, but a cut table is no success.
    if (!store.TableDamage().empty()) {
        return fail(err, store.TableDamage());
    }
    return kExitOk;
}

int importScript(const std::string& file, const std::string& image, std::ostream& out,
                 std::ostream& err) {
    const auto bytes = dialogue::ReadScriptFile(file);
    if (!bytes) {
        return fail(err, bytes.error());
    }
    dialogue::DialogueStore store;
    if (const auto problem = loadDialogue(store, image)) {
        return fail(err, *problem);
    }
    if (!store.TableDamage().empty()) {
        return fail(err, store.TableDamage() + " Nothing was saved.");
    }
    const auto script = dialogue::ReadScript(bytes.value(), store.EntryOffsets().size());
    if (!script.problems.empty()) {
        const auto& first = script.problems.front();
        return fail(err, file + ", line " + std::to_string(first.line) + ": " + first.message +
                             " Nothing was saved.");
    }
    if (const auto saved = dialogue::ImportScript(store, file, script.sections); !saved) {
        return fail(err, saved.error());
    }
    out << "Saved the texts of " << script.sections.size() << " entries into " << image << " ("
        << store.LastSave().changedEntries << " changed).\n";
    // Saved all the same: the original script has such a page too.
    const auto faults = dialogue::PagesNotShown(store.Pieces(), store.EntryOffsets().size());
    if (!faults.empty()) {
        err << "tessel-cli: warning: " << dialogue::PagesNotShownSummary(faults)
            << " tessel-cli dialogue check lists them.\n";
    }
    return kExitOk;
}

// A script's lines, each without its line end, and that end ("\r\n", "\n"
// or nothing for the last), so that a rewrite keeps every end as it was.
struct ScriptLine {
    std::string text;
    std::string end;
};

std::vector<ScriptLine> scriptLines(std::string_view bytes) {
    std::vector<ScriptLine> lines;
    std::size_t from = 0;
    while (from <= bytes.size()) {
        const std::size_t at = bytes.find('\n', from);
        if (at == std::string_view::npos) {
            lines.push_back({std::string(bytes.substr(from)), ""});
            break;
        }
        const bool cr = at > from && bytes[at - 1] == '\r';
        lines.push_back(
            {std::string(bytes.substr(from, at - from - (cr ? 1 : 0))), cr ? "\r\n" : "\n"});
        from = at + 1;
    }
    return lines;
}

std::vector<std::u16string> textLines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t from = 0;
    for (std::size_t at = text.find(u"\r\n"); at != std::u16string::npos;
         at = text.find(u"\r\n", from)) {
        lines.push_back(text.substr(from, at - from));
        from = at + 2;
    }
    lines.push_back(text.substr(from));
    return lines;
}

struct ScriptRead {
    std::string bytes;
    dialogue::ReadScriptResult script;
};

// The script FILE, whatever entries it names; nothing, each problem told,
// when it cannot be used.
std::optional<ScriptRead> readAnyScript(const std::string& file, std::ostream& err) {
    const auto bytes = dialogue::ReadScriptFile(file);
    if (!bytes) {
        fail(err, bytes.error());
        return std::nullopt;
    }
    auto script = dialogue::ReadScript(bytes.value(), std::numeric_limits<std::size_t>::max());
    for (const auto& problem : script.problems) {
        err << "tessel-cli: " << file << ", line " << problem.line << ": " << problem.message
            << "\n";
    }
    if (!script.problems.empty()) {
        return std::nullopt;
    }
    return ScriptRead{bytes.value(), std::move(script)};
}

// A wrapped text as the file had it: its own characters where the wrap kept
// them (a space stays a space), "~" where the wrap padded. The spaces a new
// page break took the place of are passed over.
std::u16string keptAsWritten(const std::u16string& own, const std::u16string& wrapped) {
    const auto space = [](char16_t c) { return c == u' ' || c == u'~'; };
    std::u16string out;
    std::size_t next = 0;
    for (const char16_t c : wrapped) {
        if (next < own.size() && space(own[next]) && !space(c) && own[next] != c) {
            while (next < own.size() && space(own[next])) {
                ++next;
            }
        }
        const bool kept = next < own.size() && (own[next] == c || (own[next] == u' ' && c == u'~'));
        out += kept ? own[next++] : c;
    }
    return out;
}

// Wrap Text on every section of the script: each wrapped text takes the
// place of its lines, and every other line of the file stays as it is.
// With `image`, the texts it holds are the existing ones: an edge that parts
// two of their words is never joined.
int wrapScript(const std::string& file, const std::string& image, std::ostream& out,
               std::ostream& err) {
    dialogue::DialogueStore store;
    if (!image.empty()) {
        if (auto problem = loadDialogue(store, image)) {
            return fail(err, *problem);
        }
        warnOfTable(store, err);
    }
    const auto read = readAnyScript(file, err);
    if (!read) {
        return fail(err, "Nothing was written.");
    }
    const auto& script = read->script;
    std::vector<ScriptLine> lines = scriptLines(read->bytes);
    std::size_t wrapped = 0;
    // From the last section on, so that the lines before keep their numbers.
    for (auto section = script.sections.rbegin(); section != script.sections.rend(); ++section) {
        const auto existing = image.empty() ? std::nullopt : store.SavedText(section->entry);
        const std::u16string text =
            dialogue::WrapText(section->text, existing.value_or(std::u16string()));
        if (text == section->text) {
            continue;
        }
        ++wrapped;
        const auto first = static_cast<std::ptrdiff_t>(section->firstLine - 1);
        const auto before = static_cast<std::ptrdiff_t>(textLines(section->text).size());
        const std::string end = lines.at(static_cast<std::size_t>(first)).end;
        std::string written;
        for (std::ptrdiff_t k = 0; k < before; ++k) {
            written += (k == 0 ? "" : "\r\n") + lines.at(static_cast<std::size_t>(first + k)).text;
        }
        const std::u16string own = dialogue::FromUtf8(written).value_or(std::u16string());
        std::vector<ScriptLine> replaced;
        for (const std::u16string& part : textLines(keptAsWritten(own, text))) {
            replaced.push_back({dialogue::ToUtf8(part), end.empty() ? "\r\n" : end});
        }
        // The section's last line keeps the end it had (none at the file's end).
        replaced.back().end = lines.at(static_cast<std::size_t>(first + before - 1)).end;
        lines.erase(lines.begin() + first, lines.begin() + first + before);
        lines.insert(lines.begin() + first, replaced.begin(), replaced.end());
    }
    if (wrapped > 0) {
        std::string rewritten;
        for (const auto& line : lines) {
            rewritten += line.text + line.end;
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(rewritten.data());
        if (!romimage::ReplaceFile(file, {data, rewritten.size()})) {
            return fail(err, "cannot write " + file + ".");
        }
    }
    out << "Wrapped " << wrapped << " of the " << script.sections.size() << " texts in " << file
        << ".\n";
    return kExitOk;
}

// The pages the game will not wholly show, a line each: of the image's
// dialogue, or of a script.
int checkPages(const std::string& file, std::ostream& out, std::ostream& err) {
    std::vector<dialogue::EntryPageFault> faults;
    if (romimage::HasImageExtension(file)) {
        dialogue::DialogueStore store;
        if (auto problem = loadDialogue(store, file)) {
            return fail(err, *problem);
        }
        warnOfTable(store, err);
        faults = dialogue::PagesNotShown(store.Pieces(), store.EntryOffsets().size());
    } else {
        const auto read = readAnyScript(file, err);
        if (!read) {
            return kExitFailure;
        }
        for (const auto& section : read->script.sections) {
            const auto found = dialogue::PagesNotShown(section.entry, section.text);
            faults.insert(faults.end(), found.begin(), found.end());
        }
    }
    for (const auto& fault : faults) {
        out << dialogue::PageFaultLine(fault) << "\n";
    }
    return faults.empty() ? kExitOk : kExitFailure;
}

}  // namespace

int DialogueCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() == 2 && args[0] == "check") {
        return checkPages(args[1], out, err);
    }
    if ((args.size() == 2 || args.size() == 3) && args[0] == "wrap") {
        return wrapScript(args[1], args.size() == 3 ? args[2] : std::string(), out, err);
    }
    if (args.size() != 3) {
        err << "tessel-cli: " << kUsage << "\n";
        return kExitUsage;
    }
    if (args[0] == "export") {
        return exportScript(args[1], args[2], out, err);
    }
    if (args[0] == "import") {
        return importScript(args[1], args[2], out, err);
    }
    err << "tessel-cli: " << kUsage << "\n";
    return kExitUsage;
}

}  // namespace cli
