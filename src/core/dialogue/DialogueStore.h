#pragma once

// The dialogue of one image: its pointer table, the pieces of its text block,
// and saving them back. Every action opens the image, does its reads or its
// one batch of writes, and closes it; a save that cannot be done whole writes
// nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/TextCodec.h"
#include "core/image/Result.h"

namespace dialogue {

// The offset of an entry added since the table was read: it has none yet
// (the list shows "New").
inline constexpr std::int32_t kNewEntry = -1;

// Why a save (or a move of the table) wrote nothing.
struct SaveRefusal {
    std::string message;
    std::optional<std::size_t> entry;     // the entry whose text is at fault
    std::optional<std::size_t> position;  // where in that text
};

// What the last save did.
struct SaveOutcome {
    // Entries whose stored bytes differ from what the image held (added
    // entries count): the texts that really changed.
    std::size_t changedEntries = 0;
    bool wrote = false;  // false: the image already held all of it
};

class DialogueStore {
  public:
    // Takes the header size from the image's size (see romimage::ImageFile)
    // and reads the table's address. Nothing else is read.
    romimage::Status OpenImage(const std::string& path);
    // Reads the pointer table's entries; a table that looks cut short by a
    // damaged entry is read up to it and noted (TableDamage).
    romimage::Status ScanPointerTable();
    // Reads the text block into pieces. On failure nothing is loaded.
    romimage::Status LoadPieces();
    bool IsTableAtOriginalPlace() const;

    // Writes the listed pieces, the rebuilt table and the table's address.
    // Only what changed is written: pieces before the first changed one (in
    // the image's order) keep their places, and when no entry changed
    // nothing is written at all. Refused while the table looks damaged.
    std::optional<SaveRefusal> SaveDialogue();
    // Appends an entry whose piece reads "New"; nothing is written. Refused
    // while the table looks damaged.
    std::optional<SaveRefusal> AddEntry();
    // Clears the table at its original place and saves with the table at
    // its new place; all of it, or (refused) none of it.
    std::optional<SaveRefusal> MoveTable();

    // Why the table looks cut short by a damaged entry (said at opening;
    // saving, moving and adding are refused with it); empty when it does not.
    const std::string& TableDamage() const { return tableDamage_; }
    const SaveOutcome& LastSave() const { return lastSave_; }

    const std::string& RomPath() const { return romPath_; }
    std::int16_t HeaderSize() const { return headerSize_; }
    const LongPointer& TableAddress() const { return tableAddress_; }
    std::int32_t TableOffset() const { return tableOffset_; }
    // ROM offsets of the entries' pieces as read (kNewEntry for added ones);
    // a save does not change them.
    const std::vector<std::int32_t>& EntryOffsets() const { return entryOffsets_; }
    // Piece k belongs to entry k; pieces after the last entry were found
    // after the listed text and are only searched.
    const std::vector<TextPiece>& Pieces() const { return pieces_; }
    void SetPieceText(std::size_t piece, std::u16string text);
    // Where the last save put each entry's piece.
    const std::vector<std::uint32_t>& SavedOffsets() const { return savedOffsets_; }
    bool loaded() const { return loaded_; }

  private:
    struct Plan;
    std::optional<SaveRefusal> plan(std::int32_t tableOffset, Plan& out);
    std::optional<SaveRefusal> write(Plan& plan, std::optional<std::uint64_t> clearTableAt);
    std::optional<SaveRefusal> refuseWhileDamaged(const char* consequence) const;

    std::string romPath_;
    std::int16_t headerSize_ = 0;
    LongPointer tableAddress_{};
    std::int32_t tableOffset_ = 0;
    std::vector<std::int32_t> entryOffsets_;
    // Where each entry's piece now lies in the image (kNewEntry until an
    // added one is saved) and the table's bytes as the image now holds them.
    std::vector<std::int32_t> placed_;
    std::vector<LongPointer> storedEntries_;
    std::string tableDamage_;
    SaveOutcome lastSave_;
    std::vector<TextPiece> pieces_;
    std::vector<std::uint32_t> savedOffsets_;
    bool loaded_ = false;
    std::uint32_t blockStart_ = 0;
    std::uint32_t textEnd_ = 0;  // end of the text as it now stands in the image
    std::uint32_t freeEnd_ = 0;
};

}  // namespace dialogue
