// Undo and redo of the designer's steps: the cells in memory and the menu
// files the step wrote, put back together.

#include <map>
#include <system_error>
#include <utility>
#include <vector>

#include "core/image/RawFile.h"
#include "core/menudesign/MenuDesign.h"

namespace zarnick {

using romimage::Result;
using romimage::Status;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Returns nullopt both for a path that is not a regular file and for one that cannot be read, so
// comparing with an expected nullopt treats an unreadable file like a missing one.
std::optional<Bytes> bytesNow(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        return std::nullopt;
    }
    auto bytes = romimage::ReadWholeFile(file);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(bytes).value();
}

// A file as the step expects to find it and as it must leave it.
struct FileMove {
    std::filesystem::path file;
    // What the file must hold before the move; nullopt means it must be absent.
    std::optional<Bytes> expected;
    // What the move leaves; nullopt means the file is removed.
    std::optional<Bytes> target;
};

// Each file once: a step that wrote a file twice goes from its first
// "before" to its last "after".
std::vector<FileMove> fileMoves(const std::vector<Change>& changes, bool undo) {
    std::vector<FileMove> moves;
    std::map<std::filesystem::path, std::size_t> index;
    for (const Change& change : changes) {
        const auto* written = std::get_if<FilesWritten>(&change);
        if (written == nullptr) {
            continue;
        }
        for (const FileWrite& write : written->files) {
            // A path seen again only updates target: writes x to y, then y to z, give one move
            // from x to z, which undo swaps to z to x.
            const auto [at, added] = index.emplace(write.file, moves.size());
            if (added) {
                moves.push_back({write.file, write.before, write.after});
            } else {
                moves[at->second].target = write.after;
            }
        }
    }
    if (undo) {
        for (FileMove& move : moves) {
            std::swap(move.expected, move.target);
        }
    }
    return moves;
}

Status putFile(const std::filesystem::path& file, const std::optional<Bytes>& bytes) {
    if (bytes) {
        return romimage::ReplaceFile(file, *bytes);
    }
    std::error_code error;
    std::filesystem::remove(file, error);
    if (error) {
        return DesignError(ErrorCode::CannotWrite, file.string());
    }
    return {};
}

// Every file to its target, or each back as it was.
Status moveFiles(const std::vector<FileMove>& moves) {
    std::vector<romimage::FileContents> contents;
    for (const FileMove& move : moves) {
        if (move.target) {
            contents.push_back({move.file, *move.target});
        }
    }
    // Files with content are written in one ReplaceFiles call first; removals follow one at a time
    // and stop at the first failure.
    Status written = contents.empty() ? Status{} : romimage::ReplaceFiles(contents);
    if (written) {
        for (const FileMove& move : moves) {
            if (!move.target) {
                if (written = putFile(move.file, std::nullopt); !written) {
                    break;
                }
            }
        }
    }
    if (!written) {
        for (const FileMove& move : moves) {
            // Rollback is best effort: each file not already as expected is rewritten or removed,
            // and the results of these puts are ignored.
            if (bytesNow(move.file) != move.expected) {
                putFile(move.file, move.expected);
            }
        }
        return DesignError(ErrorCode::CannotWrite, written.failure().message);
    }
    return {};
}

}  // namespace

bool MenuDesign::historyStillApplies() const {
    if (!history_.canUndo() && !history_.canRedo()) {
        return true;
    }
    // When both directions are possible, only the next undo step is checked.
    const bool undo = history_.canUndo();
    const auto& step = undo ? history_.nextUndo() : history_.nextRedo();
    for (const FileMove& move : fileMoves(step.changes, undo)) {
        if (!guard_.check(move.file) || bytesNow(move.file) != move.expected) {
            return false;
        }
    }
    return true;
}

Result<StepApplied> MenuDesign::Undo() {
    return applyStep(true);
}

Result<StepApplied> MenuDesign::Redo() {
    return applyStep(false);
}

Result<StepApplied> MenuDesign::applyStep(bool undo) {
    if (undo ? !history_.canUndo() : !history_.canRedo()) {
        return DesignError(ErrorCode::NothingToUndo, "");
    }
    const auto& step = undo ? history_.nextUndo() : history_.nextRedo();
    std::vector<FileMove> moves = fileMoves(step.changes, undo);
    for (const FileMove& move : moves) {
        // Every file is checked before anything is written, so a step with one file changed
        // outside the designer touches neither disk nor cells.
        if (!guard_.check(move.file) || bytesNow(move.file) != move.expected) {
            return DesignError(ErrorCode::ChangedOnDisk, move.file.string());
        }
    }
    // Moves whose start and end are equal, such as a file written and later restored within the
    // step, are neither written, remembered nor reported; they were still checked above.
    std::erase_if(moves, [](const FileMove& move) { return move.expected == move.target; });
    // On a write failure the cells and the history position stay as they were.
    if (auto moved = moveFiles(moves); !moved) {
        return moved.failure();
    }
    for (const FileMove& move : moves) {
        // Only files actually moved reach guard_.remember, and only after every write succeeded.
        guard_.remember(move.file);
    }
    StepApplied change{step.name, undo, {}, {}};
    // Backwards in reverse order, so that a cell changed twice ends as it
    // was before the first change.
    const auto applyCell = [&](const Change& recorded) {
        if (const auto* cell = std::get_if<CellChanged>(&recorded)) {
            const std::string& text = undo ? cell->before : cell->after;
            cells_.cells[static_cast<std::size_t>(cell->cell)] = text;
            // Each applied cell is reported with the recorded text it leaves and the text it now
            // holds.
            change.cells.push_back({cell->cell, undo ? cell->after : cell->before, text});
        }
    };
    if (undo) {
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it) {
            applyCell(*it);
        }
        history_.undone();
    } else {
        // Forwards in recorded order, so a cell changed twice ends at its last after.
        for (const Change& recorded : step.changes) {
            applyCell(recorded);
        }
        history_.redone();
    }
    for (FileMove& move : moves) {
        // target is moved out, since moves is not used again.
        change.files.push_back({move.file, std::move(move.target)});
    }
    return told(std::move(change));
}

}  // namespace zarnick
