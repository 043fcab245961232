// The dialogue store's undo history: the edits of the texts and the entries
// added since the dialogue was read or last saved. Nothing here touches the
// image.

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/dialogue/DialogueStore.h"
#include "core/dialogue/EditorTexts.h"

namespace dialogue {

namespace {

using romimage::Error;
using romimage::Result;
using romimage::Status;

// Appended to every refusal in this file; each refusal is returned before any entry, text or
// history changes.
constexpr const char* kNothingChanged = " Nothing was changed.";

// Wraps a reason as a Refused error whose message ends by saying nothing was changed.
Error stepRefusal(const std::string& why) {
    return Error{why + kNothingChanged, romimage::ErrorCode::Refused};
}

}  // namespace

// Closes the open group of typing edits so that the next text edit begins a new undo step, and
// forgets which entry was being typed in. It does nothing harmful when no group is open.
void DialogueStore::EndTyping() {
    if (history_.groupOpen()) {
        history_.endGroup();
    }
    typing_.reset();
}

// Typing edits that leave the text as it was are dropped. Further edits in the same entry join the
// open group, and an edit in another entry first ends that group. For example, three keys in entry
// 12 then one in entry 13 give two steps, "Typing in entry 12" and "Typing in entry 13".
void DialogueStore::recordTyping(const EntryTextEdited& change) {
    if (change.before == change.after) {
        return;
    }
    if (typing_ != change.entry) {
        EndTyping();
        history_.beginGroup(TypingStep(change.entry));
        typing_ = change.entry;
    }
    // The name is left empty because the open group already carries the step's name.
    history_.record({}, change);
}

// Drops every step along with the typing group, so the next edit opens a fresh group.
void DialogueStore::forgetHistory() {
    history_.clear();
    typing_.reset();
}

// A group with edits is only opened by recordTyping in this file, which sets typing_ at the same
// time, so dereferencing it here relies on that order.
std::string DialogueStore::UndoName() const {
    // Typing not yet ended is the step Undo takes back first.
    if (history_.groupSize() > 0) {
        return TypingStep(*typing_);
    }
    return history_.undoName();
}

std::string DialogueStore::RedoName() const {
    // Ending the typing step drops what could be done again.
    return history_.groupSize() > 0 ? std::string() : history_.redoName();
}

// Gives no text for an index past the entry list or past the pieces, or for a piece whose loaded
// bytes are empty.
std::optional<std::u16string> DialogueStore::SavedText(std::size_t entry) const {
    if (entry >= entryOffsets_.size() || entry >= pieces_.size() ||
        pieces_[entry].loaded.bytes.empty()) {
        return std::nullopt;
    }
    return pieces_[entry].loaded.text;
}

bool DialogueStore::CanRevert(std::size_t entry) const {
    const auto saved = SavedText(entry);
    // An entry can be reverted only when it has loaded text and its current text differs from it.
    return saved && *saved != pieces_[entry].Text;
}

Result<EntryTextEdited> DialogueStore::RevertEntry(std::size_t entry) {
    if (!CanRevert(entry)) {
        return stepRefusal("Entry " + std::to_string(entry) +
                           " holds the text the image holds; there is nothing to revert.");
    }
    // Typing is ended first so that the revert becomes a step of its own, named Revert Entry,
    // rather than joining the typing group.
    EndTyping();
    EntryTextEdited change{entry, pieces_[entry].Text, *SavedText(entry)};
    pieces_[entry].Text = change.after;
    history_.record(std::string(kRevertEntryStep), change);
    tell(change);
    return change;
}

// Takes the last entry off the offsets, placed and pieces lists together, which needs at least one
// entry. The shown entry is then moved so that it still names an existing entry.
EntryRemoved DialogueStore::removeLastEntry() {
    const std::size_t entry = entryOffsets_.size() - 1;
    entryOffsets_.pop_back();
    placed_.pop_back();
    pieces_.erase(pieces_.begin() + static_cast<std::ptrdiff_t>(entry));
    // The change starts with the shown entry unchanged before and after; the branches below set
    // only the after side.
    EntryRemoved change{entry, shown_, shown_};
    if (shown_ == static_cast<int>(entry)) {
        // With five entries and entry 4 shown, entry 4 goes and entry 3 is shown. If entry 0 was
        // the only one, no piece is shown.
        change.shownAfter = entry > 0 ? static_cast<int>(entry) - 1 : kNoPiece;
    } else if (shown_ > static_cast<int>(entry)) {
        change.shownAfter = shown_ - 1;
    }
    shown_ = change.shownAfter;
    return change;
}

Result<std::vector<DialogueChange>> DialogueStore::Undo() {
    return takeStep(false);
}

Result<std::vector<DialogueChange>> DialogueStore::Redo() {
    return takeStep(true);
}

// The check keeps its own entry count and a map of the texts as the step's earlier changes leave
// them. Each change is tested against that state, so a later change in the same step sees the
// effect of an earlier one.
Status DialogueStore::checkStep(const std::vector<DialogueChange>& changes, bool forward) const {
    // The step is played on a copy of what it touches first, so that a step
    // that does not fit is refused before anything changed.
    std::size_t count = entryOffsets_.size();
    std::map<std::size_t, std::u16string> texts;
    // A text the step has already set in the check comes first, then the live text. An index
    // beyond the pieces reads as empty.
    const auto textOf = [&](std::size_t entry) {
        const auto known = texts.find(entry);
        if (known != texts.end()) {
            return known->second;
        }
        return entry < pieces_.size() ? pieces_[entry].Text : std::u16string();
    };
    for (const DialogueChange& change : changes) {
        if (const auto* edited = std::get_if<EntryTextEdited>(&change)) {
            if (edited->entry >= count ||
                textOf(edited->entry) != (forward ? edited->before : edited->after)) {
                return stepRefusal("Entry " + std::to_string(edited->entry) +
                                   " no longer holds the text this step changed.");
            }
            texts[edited->entry] = forward ? edited->after : edited->before;
        } else if (const auto* added = std::get_if<EntryAdded>(&change)) {
            // Redo must append exactly at the end. Undo may remove only the last entry, and only
            // while it still reads "New". For example, with 10 entries an undo of added entry 9
            // fits, and the count becomes 9.
            const bool fits = forward ? added->entry == count
                                      : added->entry + 1 == count && textOf(added->entry) == u"New";
            if (!fits) {
                return stepRefusal("Entry " + std::to_string(added->entry) +
                                   " is not the last entry as this step left it.");
            }
            count = forward ? count + 1 : count - 1;
            // Either way the entry's text is taken as "New", so a later edit of that entry in the
            // same step is checked against it.
            texts[added->entry] = u"New";
        }
    }
    return {};
}

// Called only after checkStep has passed. The returned edit takes its before from the live text,
// not from the recorded change, so observers see what actually changed.
DialogueChange DialogueStore::applyChange(const DialogueChange& change, bool forward) {
    if (const auto* edited = std::get_if<EntryTextEdited>(&change)) {
        EntryTextEdited applied{edited->entry, pieces_[edited->entry].Text,
                                forward ? edited->after : edited->before};
        pieces_[edited->entry].Text = applied.after;
        return applied;
    }
    if (forward) {
        return appendEntry();
    }
    return removeLastEntry();
}

Result<std::vector<DialogueChange>> DialogueStore::takeStep(bool forward) {
    // Ending typing first turns an open typing group into a step that Undo can take.
    EndTyping();
    if (forward ? !history_.canRedo() : !history_.canUndo()) {
        return stepRefusal(forward ? "There is nothing to redo." : "There is nothing to undo.");
    }
    std::vector<DialogueChange> changes =
        forward ? history_.nextRedo().changes : history_.nextUndo().changes;
    if (!forward) {
        // Undo plays the changes last to first. A Replace All that changed entries 3 and then 7
        // restores entry 7 first, then entry 3.
        std::reverse(changes.begin(), changes.end());
    }
    if (auto checked = checkStep(changes, forward); !checked) {
        return checked.failure();
    }
    // The history moves first, so that the observers see the step names
    // as they now are.
    if (forward) {
        history_.redone();
    } else {
        history_.undone();
    }
    std::vector<DialogueChange> applied;
    std::optional<std::size_t> textEntry;
    for (std::size_t k = 0; k < changes.size(); ++k) {
        applied.push_back(applyChange(changes[k], forward));
        if (const auto* edited = std::get_if<EntryTextEdited>(&applied.back())) {
            textEntry = edited->entry;
        }
        // True for every change except the last, so observers can tell that more changes of the
        // same step follow.
        moreToTell_ = k + 1 < changes.size();
        tell(applied.back());
    }
    moreToTell_ = false;
    // The entry whose text changed is shown, so that the user sees what
    // the step did.
    if (textEntry && shown_ != static_cast<int>(*textEntry)) {
        const PieceSelected selected{shown_, static_cast<int>(*textEntry)};
        shown_ = selected.after;
        applied.emplace_back(selected);
        tell(selected);
    }
    return applied;
}

}  // namespace dialogue
