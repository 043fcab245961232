/*
 * Runs the command-line area commands on top of the room editor's session: listing every area's
 * layout, loading an area into its working file, and patching a working file back into the image.
 * Session messages go into CollectingMessages, which records each as a single line and answers
 * every question with No or Cancel, so nothing waits for a reply. Each command prints the
 * collected notes on the output stream before its outcome and reports a failure as one line on the
 * error stream through fail. LoadArea checks the image itself before any session is made, so its
 * refusals happen before the session can write a working file.
 */
#include "apps/tessel-cli/AreaCommands.h"

#include <charconv>
#include <iomanip>
#include <sstream>
#include <vector>

#include "apps/tessel-cli/CliApp.h"
#include "core/areaprops/RoomSession.h"
#include "core/image/HexText.h"
#include "core/image/ImageFile.h"
#include "core/image/ImagePaths.h"
#include "core/image/RecordMerge.h"
#include "core/rooms/CompressionBinding.h"
#include "core/rooms/WorkingFile.h"
#include "core/rooms/WorkingFileRecord.h"

namespace cli {

namespace {

using romimage::PadHex;

// A message window's line break becomes a space on the command line.
std::string oneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR LF pair becomes one space, and its second byte is skipped; a lone "\r" or "\n"
        // is kept. For example, "A\r\nB" gives "A B".
        if (text.compare(i, 2, "\r\n") == 0) {
            line += ' ';
            ++i;
        } else {
            line += text[i];
        }
    }
    return line;
}

// The editor's messages, kept for the command to print; nobody answers a
// question, so it is No.
class CollectingMessages : public romimage::Messages {
  public:
    void show(romimage::Severity, const std::string&, const std::string& text) override {
        messages.push_back(oneLine(text));
    }
    bool askYesNo(const std::string&, const std::string& question) override {
        messages.push_back(oneLine(question));
        // false is the No answer, so a yes/no question never lets an action go ahead; the
        // three-way question below returns Cancel for the same reason.
        return false;
    }
    romimage::Answer askYesNoCancel(const std::string&, const std::string& question) override {
        messages.push_back(oneLine(question));
        return romimage::Answer::Cancel;
    }
    std::vector<std::string> messages;
};

std::string areaTitle(int area) {
    return "area " + std::to_string(area) + " (" + std::string(rooms::AreaName(area)) + ")";
}

void printNotes(const CollectingMessages& notes, std::ostream& out) {
    for (const auto& message : notes.messages) {
        out << "Message: " << message << "\n";
    }
}

// A refused action: the notes made on the way, then the reason.
int refused(const CollectingMessages& notes, std::ostream& out, std::ostream& err,
            const romimage::Status& status) {
    // The notes go to the output stream and the reason to the error stream, with the reason
    // flattened to one line.
    printNotes(notes, out);
    return fail(err, oneLine(status.error()));
}

std::string storage(const std::string& imagePath, const rooms::RoomDescriptor& room) {
    if (!room.compressed) {
        return "plain";
    }
    // The table is decompressed only to learn its sizes. A stream that does not decode is reported
    // in the column, not failed, because the area still opens as plain.
    const auto table = rooms::DecompressFromImage(imagePath, room.tileTableOffset);
    if (!table.ok()) {
        return "compressed, does not decode (opens as plain)";
    }
    // The object map length follows from the decompressed table size. Above kObjectMapCapacity the
    // area cannot be opened, and this text takes the place of the storage column.
    const std::size_t objects = rooms::ObjectMapLength(table.size());
    if (objects > rooms::kObjectMapCapacity) {
        return "Room too large to open: its object map needs " + std::to_string(objects) +
               " bytes, at most 5000 fit.";
    }
    const std::string moved = rooms::MovedText(room.tileTableOffset);
    return "compressed, " + std::to_string(table.streamLength) + " -> " +
           std::to_string(table.size()) + " bytes" + (moved.empty() ? "" : ", " + moved);
}

// Why loading `area` would throw edits away; empty when it would not.
std::string unpatchedEdits(const std::string& imagePath, int area, rooms::AreaKind kind) {
    const std::string path = rooms::WorkingFilePath(romimage::ImageBasePath(imagePath), kind);
    const rooms::RecordReading reading = rooms::ReadRecord(path);
    // Only a record that was read and is in the Edited state blocks a load; a missing, unreadable
    // or unedited record gives the empty string.
    if (reading.status != rooms::RecordStatus::Read ||
        reading.record.state != rooms::RecordState::Edited) {
        return {};
    }
    const rooms::WorkingFileRecord& record = reading.record;
    std::string text = "the working file " + rooms::WorkingFileName(path) + " holds edits of " +
                       areaTitle(record.area);
    // A record made from another image cannot be patched from this one, so the advice names that
    // image instead of a patch command line.
    if (record.image != rooms::CanonicalImagePath(imagePath)) {
        return text + " of the image " + record.image +
               " that were not patched. Patch them into that image first, or load area " +
               std::to_string(area) + " again with --discard to throw them away.";
    }
    return text + " that were not patched. Patch them first (tessel-cli patch " + imagePath + " " +
           std::to_string(record.area) + "), or load area " + std::to_string(area) +
           " again with --discard to throw them away.";
}

}  // namespace

std::optional<int> ParseNumber(const std::string& text, int lowest, int highest) {
    int number = 0;
    // from_chars reads base ten and accepts no leading whitespace or '+'. A value beyond int's
    // range sets an error, and the end check refuses trailing text. So "12a" and "" fail, and "-3"
    // fails only through the range check when lowest is 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || number < lowest ||
        number > highest) {
        return std::nullopt;
    }
    return number;
}

std::optional<int> ParseAreaNumber(const std::string& text) {
    return ParseNumber(text, 0, rooms::kAreaCount - 1);
}

int ListAreas(const std::string& imagePath, std::ostream& out, std::ostream& err) {
    auto image = romimage::ImageFile::open(imagePath);
    if (!image) {
        return fail(err, image.error());
    }
    // Counts the areas that read without a fault; the command fails only when this stays zero, so
    // faulty areas alone do not make the exit status a failure.
    int opened = 0;
    out << "No Name              Kind     Menu set           Objects Props  Table  "
           "Header Size Storage\n";
    for (int area = 0; area < rooms::kAreaCount; ++area) {
        const auto reading = rooms::ReadArea(image.value(), area);
        std::ostringstream line;
        line << std::setw(2) << area << ' ' << std::left << std::setw(18) << rooms::AreaName(area)
             << ' ';
        // A faulty area shows its reason in place of the other columns and is not counted as
        // opened.
        if (reading.faulty) {
            line << oneLine(rooms::FaultyRoomMessage(reading));
            out << line.str() << "\n";
            continue;
        }
        ++opened;
        const auto& room = reading.descriptor;
        // A room whose kind is not listed has no menu set to show, so the column reads
        // "(unlisted)".
        const std::string prefix = room.kindListed ? std::string(room.menuSetPrefix) : "(unlisted)";
        // Offsets are padded to six hex digits and the header pointer to four; the screen counts
        // are cast to int so that they print as numbers, as in "2x1".
        line << std::setw(8) << rooms::KindName(room.kind) << ' ' << std::setw(18) << prefix << ' '
             << PadHex(room.objectMapOffset, 6) << "  " << PadHex(room.propertyBlockOffset, 6)
             << ' ' << PadHex(room.tileTableOffset, 6) << ' ' << PadHex(room.headerPointer, 4)
             << "   " << static_cast<int>(room.header.screensWide()) << 'x'
             << static_cast<int>(room.header.screensHigh()) << "  " << storage(imagePath, room);
        // Fields lying past the end of the image are listed after the storage column; the area
        // still counts as opened.
        if (!reading.pastEnd.empty()) {
            line << "; past the end of the image, not patchable:";
            for (std::size_t k = 0; k < reading.pastEnd.size(); ++k) {
                line << (k == 0 ? " " : ", ") << reading.pastEnd[k];
            }
        }
        out << line.str() << "\n";
    }
    if (opened == 0) {
        return fail(err, "no area of " + imagePath +
                             " can be opened: its area tables are not those of the game.");
    }
    return kExitOk;
}

int LoadArea(const std::string& imagePath, int area, bool discard,
             const std::filesystem::path& programFolder, std::ostream& out, std::ostream& err) {
    // The editor opens such an area to be viewed; loading it here would only
    // leave a working file of zeros that no patch can take back.
    {
        // The image and reading in this block end before the session opens the same image below.
        auto image = romimage::ImageFile::open(imagePath);
        if (!image) {
            return fail(err, image.error());
        }
        const auto reading = rooms::ReadArea(image.value(), area);
        const std::string pastEnd = rooms::PastEndMessage(reading);
        // A past-end area is refused even with --discard, because this check comes before the
        // discard test.
        if (!pastEnd.empty()) {
            return fail(err, pastEnd);
        }
        // Only when not discarding, and only for an area read without a fault, is the working file
        // of the area's kind checked for unpatched edits.
        if (!discard && !reading.faulty) {
            const std::string unpatched = unpatchedEdits(imagePath, area, reading.descriptor.kind);
            if (!unpatched.empty()) {
                return fail(err, unpatched);
            }
        }
    }
    CollectingMessages notes;
    rooms::RoomSession session(notes, programFolder);
    session.SetImage(imagePath);
    // When SelectArea refuses, the notes gathered so far are printed before the reason.
    if (auto opened = session.SelectArea(area); !opened) {
        return refused(notes, out, err, opened);
    }
    printNotes(notes, out);
    out << "Loaded " << areaTitle(area) << " into " << session.workingFilePath() << ": object map "
        << session.objectMapLength() << " bytes, tile table " << session.tileTableLength()
        << " bytes.\n";
    return kExitOk;
}

int PatchArea(const std::string& imagePath, int area, bool move, bool ours,
              const std::filesystem::path& programFolder, std::ostream& out, std::ostream& err) {
    CollectingMessages notes;
    rooms::RoomSession session(notes, programFolder);
    session.SetImage(imagePath);
    // Selects the area with SelectAreaKeepingWorkingFile instead of the SelectArea that LoadArea
    // uses; a refusal here is reported the same way.
    if (auto opened = session.SelectAreaKeepingWorkingFile(area); !opened) {
        return refused(notes, out, err, opened);
    }
    // --move allows the map to be moved, and --ours writes over conflicting changes. Without
    // --ours, conflicts are asked about, and CollectingMessages never answers yes.
    const auto patched =
        session.PatchToGame(move ? rooms::MoveRoom::Allowed : rooms::MoveRoom::Refused,
                            ours ? romimage::Conflicts::WriteOurs : romimage::Conflicts::Ask);
    // Conflict and NeedsMove get their own wording. NeedsMove is spelled out only when the session
    // holds a move need; otherwise it falls through to the plain refusal below.
    if (!patched && patched.code() == romimage::ErrorCode::Conflict) {
        printNotes(notes, out);
        return fail(err, "Patch refused: " + romimage::ConflictRefusal(session.conflicts()));
    }
    if (!patched && patched.code() == romimage::ErrorCode::NeedsMove && session.moveNeed()) {
        const rooms::MoveNeed& need = *session.moveNeed();
        printNotes(notes, out);
        // With needed 4100 and place 3900, the message reads "needs 4100 bytes but only 3900 are
        // free at", followed by the six-digit hex offset.
        return fail(err, "Patch refused: the compressed map needs " + std::to_string(need.needed) +
                             " bytes but only " + std::to_string(need.place) + " are free at " +
                             romimage::PadHex(need.from, 6) +
                             ". Patch with --move to move it to the image's expansion area.");
    }
    if (!patched) {
        return refused(notes, out, err, patched);
    }
    printNotes(notes, out);
    out << "Patched " << areaTitle(area) << " from " << session.workingFilePath() << " into "
        << imagePath;
    // descriptor() is dereferenced only after a successful patch. An empty MovedText adds nothing,
    // so the line then ends at the image path.
    const std::string moved = rooms::MovedText(session.descriptor()->tileTableOffset);
    out << (moved.empty() ? "" : ", its map " + moved) << ".\n";
    return kExitOk;
}

}  // namespace cli
