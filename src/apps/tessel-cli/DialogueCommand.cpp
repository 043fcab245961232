#include "apps/tessel-cli/DialogueCommand.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/CliApp.h"
#include "core/dialogue/DialogueScript.h"
#include "core/dialogue/DialogueStore.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"

namespace cli {

namespace {

constexpr const char* kUsage = "dialogue takes export IMAGE FILE or import FILE IMAGE";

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

int exportScript(const std::string& image, const std::string& file, std::ostream& out,
                 std::ostream& err) {
    if (const std::string problem = romimage::OutputIsImageProblem(file, image); !problem.empty()) {
        return fail(err, problem);
    }
    dialogue::DialogueStore store;
    if (const auto problem = loadDialogue(store, image)) {
        return fail(err, *problem);
    }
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
    for (const auto& section : script.sections) {
        if (auto edited = store.EditText(section.entry, section.text); !edited) {
            return fail(err, edited.error());
        }
    }
    if (const auto saved = store.SaveDialogue(); !saved) {
        const auto& fault = store.RefusedAt();
        const auto section =
            std::find_if(script.sections.begin(), script.sections.end(),
                         [&](const auto& s) { return fault && s.entry == fault->entry; });
        if (section == script.sections.end()) {
            return fail(err, saved.error());
        }
        const std::size_t line = fault->position
                                     ? dialogue::LineOfPosition(*section, *fault->position)
                                     : section->firstLine - 1;
        return fail(err, file + ", line " + std::to_string(line) + ": " + saved.error());
    }
    out << "Saved the texts of " << script.sections.size() << " entries into " << image << " ("
        << store.LastSave().changedEntries << " changed).\n";
    return kExitOk;
}

}  // namespace

int DialogueCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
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
