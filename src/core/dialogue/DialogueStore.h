#pragma once

// The dialogue editor's session: the dialogue of one image (its pointer
// table, the pieces of its text block) and the piece shown, changed only by
// the operations below. Each checks its input, returns what it changed and
// tells the observers once; a refused one changes nothing. Every action on
// the image opens it, does its reads or its one batch of writes, and closes
// it; a save that cannot be done whole writes nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/dialogue/CharacterTable.h"
#include "core/dialogue/DialogueChange.h"
#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/GameFont.h"
#include "core/dialogue/TextCodec.h"
#include "core/image/ImageFile.h"
#include "core/image/Result.h"
#include "core/image/UndoHistory.h"

namespace dialogue {

// The offset of an entry added since the table was read: it has none yet
// (the list shows "New").
inline constexpr std::int32_t kNewEntry = -1;

// Where in the texts a save (or a move of the table) found the fault it was
// refused for.
struct TextFault {
    std::size_t entry = 0;                // the entry whose text is at fault
    std::optional<std::size_t> position;  // where in that text
};

// What the last save did.
struct SaveOutcome {
    // Entries whose stored bytes differ from what the image held (added
    // entries count): the texts that really changed.
    std::size_t changedEntries = 0;
    bool wrote = false;  // false: the image already held all of it
    // Bytes left after the text for later saves, before the end the text may use.
    std::size_t bytesFree = 0;
};

// A listed entry's new text, as SaveTexts puts it in.
struct EntryText {
    std::size_t entry = 0;
    std::u16string text;
};

// How long the texts are now, for the editor's length display.
struct DialogueLengths {
    std::size_t entryBytes = 0;  // the shown entry's stored size (MeasurePiece rule)
    std::size_t blockUsed =
        0;  // bytes the block takes when saved now (pieces laid out with the bank rule)
    std::size_t blockFree = 0;  // bytes left before the end the text may use
    bool fits = true;           // a SAVE now would fit
};

class DialogueStore {
  public:
    using Observer = std::function<void(const DialogueChange&)>;

    // Calls `observer` once after every operation that changed something;
    // the number given back stops it.
    std::size_t onChanged(Observer observer);
    void stopObserving(std::size_t id);
    // While an operation tells one change of several, true for all but the
    // last: an observer may leave its costly redrawing to that one.
    bool MoreToTell() const { return moreToTell_; }

    // Takes the header size from the image's size (see romimage::ImageFile)
    // and reads the table's address. Nothing else is read.
    romimage::Status OpenImage(const std::string& path);
    // The left 8 x 16 of every code of the game's font (0 to 0x27F) as the
    // image holds it; refused, saying why, when its pointer table points
    // outside the image.
    romimage::Result<std::vector<GlyphPixels>> ReadFont() const;
    // Reads the pointer table's entries; a table that looks cut short by a
    // damaged entry is read up to it and noted (TableDamage).
    romimage::Status ScanPointerTable();
    // Reads the character table beside the image (CharacterTablePath) and,
    // with it, the text block into pieces; no piece is shown then. A table
    // that is refused is not used (CharacterTableProblem). On failure nothing
    // is loaded.
    romimage::Status LoadPieces();
    bool IsTableAtOriginalPlace() const;
    // The table button adds entries once the table has left its original
    // place (it moves the table before).
    bool AddsEntries() const { return loaded_ && !IsTableAtOriginalPlace(); }

    // Shows `piece`: a listed entry's or one found after them. Ends the
    // typing step.
    romimage::Result<PieceSelected> SelectPiece(std::size_t piece);
    // Replaces a listed entry's text; the image is not written. Edits of
    // one entry in a row are one undo step ("Typing in entry 12") until
    // EndTyping, a selection or another operation ends it.
    romimage::Result<EntryTextEdited> EditText(std::size_t entry, std::u16string text);
    // Ends the typing step, so that the next edit starts a step of its own.
    void EndTyping();

    // The text the image holds for a listed entry (as read or as last
    // saved); nothing for an added entry not saved yet.
    std::optional<std::u16string> SavedText(std::size_t entry) const;
    // Whether the entry's text differs from what the image holds.
    bool CanRevert(std::size_t entry) const;
    // Puts back the text the image holds for the entry: one undo step.
    romimage::Result<EntryTextEdited> RevertEntry(std::size_t entry);

    // Cheap enough to ask after every keystroke: the stored size of each
    // piece is kept until its text changes.
    DialogueLengths lengths() const;
    // Every occurrence of `find` in every listed entry (case-sensitive)
    // replaced: one undo step ("Replace All (N)"), the count returned;
    // nothing changes when there is none. Keywords, questions and code text
    // are never cut into, and with `wholeWords` only a match no letter,
    // digit or "'" touches counts (see ReplaceInText).
    romimage::Result<std::size_t> replaceAll(const std::u16string& find, const std::u16string& with,
                                             bool wholeWords = false);
    // The entry's words laid into the box's lines (WrapText) as one undo
    // step ("Wrap Text"); false when the text was wrapped already.
    romimage::Result<bool> wrapEntry(std::size_t entry);

    // Undo and redo of text edits, reverts and added entries since the
    // dialogue was read or last saved (a save ends the history, a refused
    // one keeps it). A step whose changes no longer match the texts is
    // refused and leaves everything as it was. Both show the entry whose
    // text they changed; the image is never written by them. They return
    // the changes made, in order.
    romimage::Result<std::vector<DialogueChange>> Undo();
    romimage::Result<std::vector<DialogueChange>> Redo();
    // The names of the steps Undo and Redo would take; empty when none.
    std::string UndoName() const;
    std::string RedoName() const;
    // Writes the listed pieces, the rebuilt table and the table's address.
    // Only what changed is written: pieces before the first changed one (in
    // the image's order) keep their places, and when no entry changed
    // nothing is written at all. Refused while the table looks damaged.
    romimage::Result<DialogueSaved> SaveDialogue();
    // Gives the entries these texts (a later one for the same entry wins)
    // and saves as SaveDialogue does: all of it, or (refused) none of it,
    // every text as it was and the undo history untouched. The observers
    // hear of each text changed, then of the save.
    romimage::Result<DialogueSaved> SaveTexts(std::span<const EntryText> texts);
    // Appends an entry whose piece reads "New"; nothing is written. Refused
    // while the table looks damaged.
    romimage::Result<EntryAdded> AddEntry();
    // Clears the table at its original place and saves with the table at
    // its new place; all of it, or (refused) none of it.
    romimage::Result<DialogueSaved> MoveTable();

    // The piece shown, kNoPiece before the first selection.
    int ShownPiece() const { return shown_; }
    // Whether `piece` is a listed entry's, whose text can be edited and saved.
    bool IsListed(int piece) const {
        return piece >= 0 && static_cast<std::size_t>(piece) < entryOffsets_.size();
    }
    // Where the last refused save or move found an entry's text at fault;
    // nothing when it was refused for another reason or not refused.
    const std::optional<TextFault>& RefusedAt() const { return refusedAt_; }

    // Why the table looks cut short by a damaged entry (said at opening;
    // saving, moving and adding are refused with it); empty when it does not.
    const std::string& TableDamage() const { return tableDamage_; }
    const SaveOutcome& LastSave() const { return lastSave_; }
    // The user's characters the texts are read and written with; empty when
    // the image has no table beside it or its table was refused.
    const CharacterTable& Characters() const { return characters_; }
    // Why the table beside the image was refused ("FILE, line N: why"), said
    // once by whoever loaded the dialogue; empty when it was read or missing.
    const std::string& CharacterTableProblem() const { return charactersProblem_; }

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
    // Where the last save put each entry's piece.
    const std::vector<std::uint32_t>& SavedOffsets() const { return savedOffsets_; }
    bool loaded() const { return loaded_; }

  private:
    struct Plan;
    // One piece's text as last encoded for a save, and against which text the
    // image held then (the code text it keeps depends on that).
    struct StoredSize {
        std::u16string text;
        std::u16string loadedText;
        std::vector<CodeGroup> groups;
        EncodedPiece encoded;
    };
    const StoredSize& storedSize(std::size_t piece) const;
    // Where code text stands in the piece's text as it is now.
    std::vector<CodeGroup> codeTextOf(std::size_t piece) const;
    romimage::Status encodeEntries(Plan& out, std::vector<bool>& changed) const;
    romimage::Status plan(std::int32_t tableOffset, Plan& out) const;
    romimage::Result<EntryTextEdited> replaceText(std::size_t entry, std::u16string text,
                                                  std::string stepName);
    romimage::Result<DialogueSaved> write(Plan& plan, std::optional<std::uint64_t> clearTableAt);
    // `edited`: texts changed for this save alone, told before it.
    romimage::Result<DialogueSaved> saveWith(std::int32_t tableOffset, LongPointer address,
                                             std::optional<std::uint64_t> clearTableAt,
                                             std::span<const EntryTextEdited> edited = {});
    romimage::Status refuseWhileDamaged(const char* consequence) const;
    void tell(const DialogueChange& change) const;
    // Tells each change, MoreToTell set for all but the last.
    void tellAll(std::span<const DialogueChange> changes) const;
    // A hash of what a save replaces: the table's address and its copy, the
    // table and the text block up to the end of its free space.
    std::uint64_t regionHash(const std::vector<std::uint8_t>& image) const;
    void recordTyping(const EntryTextEdited& change);
    void forgetHistory();
    EntryAdded appendEntry();
    EntryRemoved removeLastEntry();
    romimage::Result<std::vector<DialogueChange>> takeStep(bool forward);
    romimage::Status checkStep(const std::vector<DialogueChange>& changes, bool forward) const;
    DialogueChange applyChange(const DialogueChange& change, bool forward);

    romimage::UndoHistory<DialogueChange> history_;
    mutable bool moreToTell_ = false;
    // The block's lengths as last worked out, under a hash of what they
    // depend on.
    mutable std::optional<std::pair<std::uint64_t, DialogueLengths>> blockLengths_;
    std::optional<std::size_t> typing_;  // the entry of the open typing step

    std::vector<std::pair<std::size_t, Observer>> observers_;
    std::size_t nextObserver_ = 0;
    int shown_ = kNoPiece;
    std::optional<TextFault> refusedAt_;

    std::string romPath_;
    romimage::KnownImage image_;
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
    CharacterTable characters_;
    std::string charactersProblem_;
    std::vector<std::uint32_t> savedOffsets_;
    bool loaded_ = false;
    // regionHash of the image as loaded or last saved.
    std::optional<std::uint64_t> loadedRegion_;
    std::uint32_t blockStart_ = 0;
    std::uint32_t textEnd_ = 0;  // end of the text as it now stands in the image
    std::uint32_t freeEnd_ = 0;
    // The encoded form of each piece's text as last measured, so that the
    // lengths are worked out again only for the texts that changed.
    mutable std::vector<std::shared_ptr<const StoredSize>> sizes_;
};

}  // namespace dialogue
