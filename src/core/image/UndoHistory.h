#pragma once

// The steps a session can take back and do again. A session records what
// each of its edits changed (its own change records); a step is one or more
// of them under the name the Edit menu shows ("Paint (12 cells)"). The
// session itself applies a step backwards or forwards; the history only
// keeps the order and moves its cursor once the session says it succeeded,
// so that a step that could not be taken back stays where it was.

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace romimage {

template <class Change>
struct UndoStep {
    std::string name;
    std::vector<Change> changes;  // in the order they were made
};

template <class Change>
class UndoHistory {
  public:
    // The oldest steps are forgotten beyond `limit`.
    explicit UndoHistory(std::size_t limit = 1000) : limit_(limit == 0 ? 1 : limit) {}

    // A step of its own, unless a group is open: then the changes join it.
    // Anything that could be done again is gone.
    void record(std::string name, std::vector<Change> changes) {
        if (changes.empty()) {
            return;
        }
        if (group_) {
            for (auto& change : changes) {
                group_->changes.push_back(std::move(change));
            }
            return;
        }
        push(UndoStep<Change>{std::move(name), std::move(changes)});
    }
    void record(std::string name, Change change) {
        std::vector<Change> changes;
        changes.push_back(std::move(change));
        record(std::move(name), std::move(changes));
    }

    // Everything recorded until endGroup is one step (a stroke, a paste).
    // Groups do not nest: a second begin joins the open one.
    void beginGroup(std::string name) {
        if (group_) {
            return;
        }
        group_ = UndoStep<Change>{std::move(name), {}};
    }
    // The name may be given only now, when the step's size is known.
    void endGroup(const std::string& name = {}) {
        if (!group_) {
            return;
        }
        UndoStep<Change> step = std::move(*group_);
        group_.reset();
        if (!name.empty()) {
            step.name = name;
        }
        if (!step.changes.empty()) {
            push(std::move(step));
        }
    }
    bool groupOpen() const { return group_.has_value(); }
    // The changes recorded into the open group so far.
    std::size_t groupSize() const { return group_ ? group_->changes.size() : 0; }

    bool canUndo() const { return cursor_ > 0 && !group_; }
    bool canRedo() const { return cursor_ < steps_.size() && !group_; }
    // The step Undo would take back, and Redo would do again.
    const UndoStep<Change>& nextUndo() const { return steps_[cursor_ - 1]; }
    const UndoStep<Change>& nextRedo() const { return steps_[cursor_]; }
    std::string undoName() const { return canUndo() ? nextUndo().name : std::string(); }
    std::string redoName() const { return canRedo() ? nextRedo().name : std::string(); }

    // The session applied nextUndo() backwards, or nextRedo() forwards.
    void undone() {
        if (canUndo()) {
            --cursor_;
        }
    }
    void redone() {
        if (canRedo()) {
            ++cursor_;
        }
    }

    void clear() {
        steps_.clear();
        cursor_ = 0;
        group_.reset();
    }
    std::size_t size() const { return steps_.size(); }

  private:
    void push(UndoStep<Change> step) {
        steps_.resize(cursor_);
        steps_.push_back(std::move(step));
        if (steps_.size() > limit_) {
            steps_.erase(steps_.begin());
        }
        cursor_ = steps_.size();
    }

    std::size_t limit_;
    std::vector<UndoStep<Change>> steps_;
    std::size_t cursor_ = 0;
    std::optional<UndoStep<Change>> group_;
};

}  // namespace romimage
