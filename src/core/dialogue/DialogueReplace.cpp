// The dialogue store's whole-text operations (replace everywhere, wrap) and
// the lengths the editor shows while the user types.

#include <algorithm>
#include <string>
#include <vector>

#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/TextBox.h"

namespace dialogue {

namespace {

using romimage::Error;
using romimage::Result;

}  // namespace

// Expects `entry` to be a valid piece index, which wrapEntry checks before calling. The edit
// becomes a history step of its own under `stepName` rather than joining a typing run as EditText
// does, and observers are told of it once.
Result<EntryTextEdited> DialogueStore::replaceText(std::size_t entry, std::u16string text,
                                                   std::string stepName) {
    EntryTextEdited change{entry, pieces_[entry].Text, std::move(text)};
    pieces_[entry].Text = change.after;
    history_.record(std::move(stepName), change);
    tell(change);
    return change;
}

// The code groups the piece's text keeps. A piece with no loaded bytes has none. Untouched text
// reuses the groups read from the image. Edited text takes the groups that storedSize works out
// and caches per piece.
std::vector<CodeGroup> DialogueStore::codeTextOf(std::size_t piece) const {
    const TextPiece& current = pieces_[piece];
    if (current.loaded.bytes.empty()) {
        return {};
    }
    if (current.Text == current.loaded.text) {
        return current.loaded.groups;
    }
    return storedSize(piece).groups;
}

Result<std::size_t> DialogueStore::replaceAll(const std::u16string& find,
                                              const std::u16string& with, bool wholeWords) {
    // An empty `find` would match at every position, so it is refused before any entry is looked
    // at.
    if (find.empty()) {
        return Error{"There is no text to replace.", romimage::ErrorCode::InvalidInput};
    }
    EndTyping();
    std::size_t count = 0;
    std::vector<DialogueChange> changes;
    // Only entries listed in the pointer table are searched; pieces after them are left alone.
    const std::size_t listed = std::min(entryOffsets_.size(), pieces_.size());
    for (std::size_t k = 0; k < listed; ++k) {
        if (pieces_[k].Text.find(find) == std::u16string::npos) {
            continue;
        }
        ReplacedText after = ReplaceInText(pieces_[k].Text, find, with, codeTextOf(k), wholeWords);
        // Matches are counted even when the text comes out the same. Replacing "a" with "a"
        // returns the number of matches but records no history step.
        count += after.count;
        if (after.text != pieces_[k].Text) {
            changes.emplace_back(EntryTextEdited{k, pieces_[k].Text, std::move(after.text)});
        }
    }
    if (changes.empty()) {
        return count;
    }
    // Texts change only after every entry has been worked out, so all edits become one undo step
    // and observers hear of them together.
    for (const DialogueChange& change : changes) {
        const auto& edited = std::get<EntryTextEdited>(change);
        pieces_[edited.entry].Text = edited.after;
    }
    history_.record(ReplaceAllStep(count), changes);
    tellAll(changes);
    return count;
}

Result<bool> DialogueStore::wrapEntry(std::size_t entry) {
    if (entry >= entryOffsets_.size() || entry >= pieces_.size()) {
        return Error{"Entry " + std::to_string(entry) +
                         " is not in the pointer table; its text cannot be changed.",
                     romimage::ErrorCode::OutOfRange};
    }
    EndTyping();
    // Edges of the text as the image holds it part words, whatever letters
    // meet there.
    const std::optional<std::u16string> saved = SavedText(entry);
    // A piece with no saved text wraps against an empty string.
    std::u16string wrapped = WrapText(pieces_[entry].Text, saved.value_or(std::u16string()));
    if (wrapped == pieces_[entry].Text) {
        return false;
    }
    // Recorded as its own history step under kWrapTextStep.
    if (auto changed = replaceText(entry, std::move(wrapped), std::string(kWrapTextStep));
        !changed) {
        return changed.failure();
    }
    return true;
}

}  // namespace dialogue
