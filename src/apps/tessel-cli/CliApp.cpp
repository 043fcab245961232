/*
 * Turns the tessel-cli arguments into one command. RunCli compares the first argument with each
 * command name in turn and hands the remaining arguments to a handler such as ListAreas,
 * WriteSample or DoorsCommand. The small commands decompress, compress and demo are handled here
 * with the LZSS codec and the room decompression binding. Every path returns one of three
 * statuses: kExitOk; kExitFailure through fail, which writes one "tessel-cli:" line on the error
 * stream; or kExitUsage through usage, which follows the problem with the whole usage text.
 * Operand counts and numbers are checked here before a handler runs, so a malformed call becomes a
 * usage error rather than a failure.
 */
#include "apps/tessel-cli/CliApp.h"

#include <climits>
#include <optional>
#include <vector>

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/DemoBlock.h"
#include "apps/tessel-cli/DialogueCommand.h"
#include "apps/tessel-cli/DoorsCommand.h"
#include "apps/tessel-cli/HistoryCommands.h"
#include "apps/tessel-cli/MenusCommand.h"
#include "apps/tessel-cli/PatchCommands.h"
#include "apps/tessel-cli/RenderCommand.h"
#include "apps/tessel-cli/SampleCommand.h"
#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"
#include "core/image/Version.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/CompressionBinding.h"

namespace cli {

namespace {

// Printed whole by --help, and after the problem line of every usage error.
constexpr const char* kUsage =
    "Usage: tessel-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  decompress IMAGE OFFSET OUT  Decompress the stream at ROM offset OFFSET (hexadecimal)\n"
    "                               of the image IMAGE into the file OUT.\n"
    "  compress IN OUT              Compress the file IN (1 to 65535 bytes) into the stream OUT.\n"
    "  demo                         Compress a made-up room tile table and decompress it again.\n"
    "  areas IMAGE                  List the 46 areas: where their data lie, kind, menu set,\n"
    "                               size and storage, or why an area cannot be opened.\n"
    "  load IMAGE AREA [--discard]  Open area AREA (0-45) as the map editor does: copy its map\n"
    "                               into its working file beside the image. Refused when that\n"
    "                               working file holds edits that were not patched, unless\n"
    "                               --discard is given to throw them away.\n"
    "  render IMAGE AREA OUT.png [--palette K]\n"
    "                               Draw area AREA from the image's own graphics into a PNG\n"
    "                               file, with palette K (0-116; else the area's usual one).\n"
    "  menus IMAGE MENUSDIR [--palette K]\n"
    "                               Make tile-picker menus of every cell the image's areas use,\n"
    "                               named after their menu set (\"Ranch_Auto 01\" ...).\n"
    "  sample DIR [--menus MENUSDIR]\n"
    "                               Write a made-up image DIR/sample.smc to try the suite on,\n"
    "                               with its automatic menus in the programs' menus folder.\n"
    "  patch IMAGE AREA [--move] [--ours]\n"
    "                               Write area AREA's working file back into the image, as the\n"
    "                               map editor's \"Patch to Game\" does. Load the area first:\n"
    "                               the rooms of the buildings and festivals share one working\n"
    "                               file (.CMP), which holds the last of them loaded. With\n"
    "                               --move a compressed map that outgrew its place moves into\n"
    "                               the image's expansion area (a 2 MiB image grows to 4 MiB).\n"
    "                               Only the exits, header fields and tile properties changed\n"
    "                               since the load are written; one that another program\n"
    "                               changed too is refused unless --ours is given.\n"
    "  dialogue export IMAGE FILE   Write the text of every dialogue entry of IMAGE into the\n"
    "                               script FILE (UTF-8, one section \"[N]\" per entry).\n"
    "  dialogue import FILE IMAGE   Put the texts of the script FILE back into IMAGE and save\n"
    "                               them as the dialogue editor does.\n"
    "  dialogue wrap FILE [IMAGE]   Lay the words of every text of the script FILE into the\n"
    "                               game's 28-column lines, padding with \"~\" so that no word\n"
    "                               is cut, and start a new page where a page would run past\n"
    "                               its third line (the editor's \"Wrap Text\"); with IMAGE,\n"
    "                               an edge that parts two words of its own texts is never\n"
    "                               joined. A broken script is refused and left as it is.\n"
    "  dialogue check FILE          List every page the game will not wholly show: text past\n"
    "                               its third line, or a character under the prompt. FILE is\n"
    "                               an image (.smc, .sfc) or a script. Exit 1 when there is\n"
    "                               any such page.\n"
    "  doors IMAGE                  List the 58 doors and where each leads, as the door\n"
    "                               editor's list shows them.\n"
    "  doors patch DVP IMAGE [--ours]\n"
    "                               Write the pointer patch DVP into IMAGE as the door editor's\n"
    "                               \"Patch to Game\" does: only the doors changed from the\n"
    "                               patch's base (DVP.base) are written, the rest stay as the\n"
    "                               image holds them. Doors another program changed too are\n"
    "                               refused, naming each, unless --ours is given.\n"
    "  make-patch ORIGINAL EDITED OUT\n"
    "                               Write the patch that turns the ROM of ORIGINAL into that of\n"
    "                               EDITED (copier headers left out): BPS when OUT ends in\n"
    "                               \".bps\", IPS when it ends in \".ips\".\n"
    "  apply-patch PATCH IMAGE OUT  Write IMAGE with the BPS or IPS patch PATCH applied to its\n"
    "                               ROM into OUT, IMAGE's copier header (or none) kept.\n"
    "  history IMAGE                List the image's restore points, newest first: number, time\n"
    "                               and the write each one is the image before. Damaged ones\n"
    "                               are named on standard error and never used; only a history\n"
    "                               that cannot be read at all fails.\n"
    "  restore IMAGE N              Bring back the image as it was before its Nth newest write\n"
    "                               (N as history lists it). The image as it is now is kept as\n"
    "                               a restore point first; a damaged one is refused.\n"
    "  --help                       Show this text.\n"
    "  --version                    Show the suite's version.\n"
    "\n"
    "Exit status: 0 success, 1 failure, 2 wrong usage.\n";

}  // namespace

// Declared in AreaCommands.h and used by the area commands as well: the message is prefixed with
// the program name and the status is kExitFailure.
int fail(std::ostream& err, const std::string& message) {
    err << "tessel-cli: " << message << "\n";
    return kExitFailure;
}

namespace {

int usage(std::ostream& err, const std::string& problem) {
    // The problem line comes first, so it stays next to the command that was typed, and the full
    // usage follows it.
    err << "tessel-cli: " << problem << "\n" << kUsage;
    return kExitUsage;
}

bool writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Only whether ReplaceFile succeeded is kept, so callers can name just the path in their
    // message.
    return static_cast<bool>(romimage::ReplaceFile(path, bytes));
}

// "125C7E", "0x125C7E" and "$125C7E" all name the same ROM offset.
std::optional<std::uint32_t> parseRomOffset(std::string text) {
    // One "0x", "0X" or "$" prefix is removed. "0x" on its own leaves an empty string, which is
    // refused before parsing.
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.erase(0, 2);
    } else if (text.starts_with("$")) {
        text.erase(0, 1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // What remains is read by ParseHex as a Long field; anything it refuses becomes nullopt and
    // then a usage error.
    return romimage::ParseHex(text, romimage::HexField::Long);
}

std::string hex6(std::uint32_t offset) {
    return romimage::PadHex(offset, 6);
}

int decompressCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 3) {
        return usage(err, "decompress takes IMAGE OFFSET OUT");
    }
    const auto offset = parseRomOffset(args[1]);
    if (!offset) {
        return usage(err, "'" + args[1] + "' is not a hexadecimal ROM offset");
    }
    // A nonempty problem from OutputIsImageProblem refuses the command before anything is
    // decompressed or written.
    if (const std::string problem = romimage::OutputIsImageProblem(args[2], args[0]);
        !problem.empty()) {
        return fail(err, problem);
    }
    const auto result = rooms::DecompressFromImage(args[0], *offset);
    // Each failing status has its own message; only Ok goes on to write the file.
    switch (result.status) {
        case rooms::DecompressStatus::Ok:
            break;
        case rooms::DecompressStatus::ImageUnavailable:
        case rooms::DecompressStatus::OutputUnwritable:
            return fail(err, result.detail);
        case rooms::DecompressStatus::PastEnd:
            return fail(err, "ROM offset " + hex6(*offset) + " lies past the end of the image.");
        case rooms::DecompressStatus::Undecodable:
            return fail(err, "the data at ROM offset " + hex6(*offset) +
                                 " is not a compressed stream that decodes.");
    }
    // OUT is written only after a full decode, so a failed decode leaves it untouched.
    if (!writeWholeFile(args[2], result.data)) {
        return fail(err, "cannot write " + args[2] + ".");
    }
    out << "Decompressed " << result.size() << " bytes from a " << result.streamLength
        << "-byte stream at ROM offset " << hex6(*offset) << " into " << args[2] << ".\n";
    return kExitOk;
}

int compressCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        return usage(err, "compress takes IN OUT");
    }
    const auto data = romimage::ReadWholeFile(args[0]);
    if (!data) {
        return fail(err, "cannot read " + args[0] + ".");
    }
    // An empty file and one over lzss::kMaxDataSize are refused before encoding; the message
    // quotes 65535 as the upper limit.
    if (data->empty() || data->size() > lzss::kMaxDataSize) {
        return fail(err, args[0] + " holds " + std::to_string(data->size()) +
                             " bytes; a stream holds 1 to 65535.");
    }
    const auto stream = lzss::encode(*data);
    if (!writeWholeFile(args[1], stream)) {
        return fail(err, "cannot write " + args[1] + ".");
    }
    out << "Compressed " << data->size() << " bytes into a " << stream.size() << "-byte stream in "
        << args[1] << ".\n";
    return kExitOk;
}

int demoCommand(std::ostream& out, std::ostream& err) {
    const auto block = MakeDemoTileTable();
    const auto stream = lzss::encode(block);
    const auto decoded = lzss::decode(stream);
    // The stream's size as a percentage of the block's size.
    const double percent =
        100.0 * static_cast<double>(stream.size()) / static_cast<double>(block.size());
    out << "Demonstration block: " << block.size() << " bytes of a 2 x 2-screen room tile table\n";
    // Printed with one decimal, truncated rather than rounded: 37.46 prints "37", then ".", then
    // 374 % 10 = 4, giving "37.4".
    out << "Compressed stream:   " << stream.size() << " bytes (" << static_cast<int>(percent)
        << "." << static_cast<int>(percent * 10) % 10 << " % of the block)\n";
    // The round trip must decode, match the block byte for byte and consume the whole stream; if
    // any of the three fails, the status is a failure after the size lines have already been
    // printed.
    if (!decoded.ok() || decoded.data != block || decoded.consumed != stream.size()) {
        return fail(err, "the demonstration block did not survive the round trip.");
    }
    out << "Decompressed again:  " << decoded.data.size()
        << " bytes, identical to the block\nRound trip: OK\n";
    return kExitOk;
}

}  // namespace

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const std::filesystem::path& programFolder) {
    // No arguments at all is a usage error, not a request for help.
    if (args.empty()) {
        return usage(err, "no command given");
    }
    const std::string& command = args[0];
    const auto rest = args.subspan(1);
    // Help goes to the output stream with kExitOk, while usage errors print the same text on the
    // error stream.
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return kExitOk;
    }
    if (command == "--version") {
        out << "tessel-cli " << romimage::kVersion << "\n";
        return kExitOk;
    }
    if (command == "decompress") {
        return decompressCommand(rest, out, err);
    }
    if (command == "compress") {
        return compressCommand(rest, out, err);
    }
    if (command == "demo") {
        // demo refuses any operand. sample, menus, render, dialogue and doors receive the
        // remaining arguments as they are.
        return rest.empty() ? demoCommand(out, err) : usage(err, "demo takes no arguments");
    }
    if (command == "sample") {
        return WriteSample(rest, out, err, programFolder);
    }
    if (command == "menus") {
        return WriteAutoMenus(rest, out, err);
    }
    if (command == "render") {
        return RenderArea(rest, out, err);
    }
    if (command == "areas") {
        // areas and history each need exactly one operand.
        return rest.size() == 1 ? ListAreas(rest[0], out, err) : usage(err, "areas takes IMAGE");
    }
    if (command == "history") {
        return rest.size() == 1 ? ListHistory(rest[0], out, err)
                                : usage(err, "history takes IMAGE");
    }
    if (command == "restore") {
        if (rest.size() != 2) {
            return usage(err, "restore takes IMAGE N");
        }
        // Any int is accepted here, and whether N names a restore point is left to RestoreHistory;
        // only text that is not a whole number is a usage error.
        const auto number = ParseNumber(rest[1], INT_MIN, INT_MAX);
        return number ? RestoreHistory(rest[0], *number, out, err)
                      : usage(err, "'" + rest[1] + "' is not a restore point number");
    }
    if (command == "dialogue") {
        return DialogueCommand(rest, out, err);
    }
    if (command == "doors") {
        return DoorsCommand(rest, out, err);
    }
    if (command == "make-patch" || command == "apply-patch") {
        if (rest.size() != 3) {
            // The message names whichever of the two commands was given.
            return usage(err, command + (command == "make-patch" ? " takes ORIGINAL EDITED OUT"
                                                                 : " takes PATCH IMAGE OUT"));
        }
        return command == "make-patch" ? MakePatch(rest[0], rest[1], rest[2], out, err)
                                       : ApplyPatch(rest[0], rest[1], rest[2], out, err);
    }
    if (command == "load" || command == "patch") {
        std::vector<std::string> operands;
        bool discard = false;
        bool move = false;
        bool ours = false;
        // Flags may stand anywhere among the operands, and each counts only for its own command:
        // "load img 3 --move" keeps --move as an operand, giving three operands and a usage error.
        // A repeated flag just sets its value to true again.
        for (const std::string& arg : rest) {
            if (command == "load" && arg == "--discard") {
                discard = true;
            } else if (command == "patch" && arg == "--move") {
                move = true;
            } else if (command == "patch" && arg == "--ours") {
                ours = true;
            } else {
                operands.push_back(arg);
            }
        }
        // Exactly IMAGE and AREA must remain once the flags are taken out: "patch img 5 --ours
        // --move" leaves img and 5.
        if (operands.size() != 2) {
            return usage(err,
                         command + (command == "load" ? " takes IMAGE AREA [--discard]"
                                                      : " takes IMAGE AREA [--move] [--ours]"));
        }
        // The range comes from ParseAreaNumber, 0 to kAreaCount - 1, while the message quotes 0 to
        // 45.
        const auto area = ParseAreaNumber(operands[1]);
        if (!area) {
            return usage(err, "'" + operands[1] + "' is not an area number from 0 to 45");
        }
        return command == "load"
                   ? LoadArea(operands[0], *area, discard, programFolder, out, err)
                   : PatchArea(operands[0], *area, move, ours, programFolder, out, err);
    }
    // Reached by anything not matched above, including an unknown flag given in place of a
    // command.
    return usage(err, "unknown command '" + command + "'");
}

}  // namespace cli
