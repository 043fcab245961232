#pragma once

// What one operation of the dialogue store changed, with what it was before:
// enough to take it back.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace dialogue {

// No piece is shown (before the first selection, or after a reload).
inline constexpr int kNoPiece = -1;

// A step of reading the image: what the store held before is gone.
struct DialogueRead {
    enum class Step { Opened, TableScanned, PiecesLoaded };
    Step step = Step::Opened;
};

// Another piece is shown (or the same one again).
struct PieceSelected {
    int before = kNoPiece;
    int after = kNoPiece;
};

// An entry's text as the editor holds it; the image is not written.
struct EntryTextEdited {
    std::size_t entry = 0;
    std::u16string before;
    std::u16string after;
};

// An entry appended at `entry`, its text "New". The pieces found after the
// listed ones move up by one, a shown one with them.
struct EntryAdded {
    std::size_t entry = 0;
    int shownBefore = kNoPiece;
    int shownAfter = kNoPiece;
};

// The last entry taken off again (an added one, by undo). The pieces found
// after the listed ones move down by one, a shown one with them; a shown
// removed entry gives way to the one before it.
struct EntryRemoved {
    std::size_t entry = 0;
    int shownBefore = kNoPiece;
    int shownAfter = kNoPiece;
};

// One write into the image and the bytes it replaced.
struct ImagePatch {
    std::uint64_t position = 0;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

// A save, or a move of the table (which saves too). With nothing to write
// the patches are empty and the image is as it was.
struct DialogueSaved {
    bool tableMoved = false;
    std::vector<ImagePatch> patches;  // in the order they were written
    std::int32_t tableBefore = 0;     // the table's file position
    std::int32_t tableAfter = 0;
    std::vector<std::uint32_t> savedBefore;  // where each entry's piece lay saved
    std::vector<std::uint32_t> savedAfter;
};

using DialogueChange = std::variant<DialogueRead, PieceSelected, EntryTextEdited, EntryAdded,
                                    EntryRemoved, DialogueSaved>;

}  // namespace dialogue
