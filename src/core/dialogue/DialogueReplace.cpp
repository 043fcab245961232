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

std::u16string replacedIn(const std::u16string& text, const std::u16string& find,
                          const std::u16string& with, std::size_t& count) {
    std::u16string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::u16string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += with;
        from = at + find.size();
        ++count;
    }
    if (from == 0) {
        return text;
    }
    out.append(text, from, std::u16string::npos);
    return out;
}

}  // namespace

Result<EntryTextEdited> DialogueStore::replaceText(std::size_t entry, std::u16string text,
                                                   std::string stepName) {
    EntryTextEdited change{entry, pieces_[entry].Text, std::move(text)};
    pieces_[entry].Text = change.after;
    history_.record(std::move(stepName), change);
    tell(change);
    return change;
}

Result<std::size_t> DialogueStore::replaceAll(const std::u16string& find,
                                              const std::u16string& with) {
    if (find.empty()) {
        return Error{"There is no text to replace.", romimage::ErrorCode::InvalidInput};
    }
    EndTyping();
    std::size_t count = 0;
    std::vector<DialogueChange> changes;
    const std::size_t listed = std::min(entryOffsets_.size(), pieces_.size());
    for (std::size_t k = 0; k < listed; ++k) {
        std::u16string after = replacedIn(pieces_[k].Text, find, with, count);
        if (after != pieces_[k].Text) {
            changes.emplace_back(EntryTextEdited{k, pieces_[k].Text, std::move(after)});
        }
    }
    if (changes.empty()) {
        return count;
    }
    for (const DialogueChange& change : changes) {
        const auto& edited = std::get<EntryTextEdited>(change);
        pieces_[edited.entry].Text = edited.after;
    }
    history_.record(ReplaceAllStep(count), changes);
    for (const DialogueChange& change : changes) {
        tell(change);
    }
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
    std::u16string wrapped = WrapText(pieces_[entry].Text, saved.value_or(std::u16string()));
    if (wrapped == pieces_[entry].Text) {
        return false;
    }
    if (auto changed = replaceText(entry, std::move(wrapped), std::string(kWrapTextStep));
        !changed) {
        return changed.failure();
    }
    return true;
}

}  // namespace dialogue
