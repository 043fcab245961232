/*
 * A three-way merge of records a program copied from an image. For each record, MergeRecords
 * compares the base, the user's bytes and the bytes the image holds now, giving one fate per
 * record. RecordMerge::writes turns those fates into image writes. ConflictQuestion and
 * ConflictRefusal word the conflicting records for a window or a command.
 */
#include "core/image/RecordMerge.h"

#include <algorithm>
#include <string_view>

namespace romimage {

bool RecordMerge::hasConflicts() const {
    return std::find(fates.begin(), fates.end(), RecordFate::Conflict) != fates.end();
}

std::vector<std::size_t> RecordMerge::conflicts() const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < fates.size(); ++i) {
        if (fates[i] == RecordFate::Conflict) {
            found.push_back(i);
        }
    }
    return found;
}

std::vector<ImageWrite> RecordMerge::writes(std::span<const CopiedRecord> records,
                                            Conflicts conflicts) const {
    std::vector<ImageWrite> batch;
    // Bounded by both sizes, so a `records` span shorter than `fates` ends the batch rather than
    // reading past it.
    for (std::size_t i = 0; i < fates.size() && i < records.size(); ++i) {
        if (fates[i] == RecordFate::Written ||
            (fates[i] == RecordFate::Conflict && conflicts == Conflicts::WriteOurs)) {
            batch.push_back({records[i].position, records[i].ours});
        }
    }
    return batch;
}

RecordMerge MergeRecords(const ImageFile& image, std::span<const CopiedRecord> records) {
    RecordMerge merge;
    for (const CopiedRecord& record : records) {
        // The image is read at the length of the user's bytes, the length the comparisons below
        // need.
        auto theirs = image.read(record.position, record.ours.size());
        RecordFate fate = RecordFate::Kept;
        // With base 01 and ours 02: theirs 01 gives Written, theirs 02 gives Agreed and theirs 03
        // gives Conflict. With ours 01, equal to base, the record stays Kept whatever theirs
        // holds.
        if (record.ours != record.base) {
            if (theirs == record.base) {
                fate = RecordFate::Written;
            } else if (theirs == record.ours) {
                fate = RecordFate::Agreed;
            } else {
                fate = RecordFate::Conflict;
            }
        }
        merge.fates.push_back(fate);
        merge.theirs.push_back(std::move(theirs));
    }
    return merge;
}

namespace {

// One record: its line and what follows on the same line. Several: a line
// each, and what follows on a line of its own.
std::string joined(const std::vector<std::string>& lines, std::string_view between) {
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? std::string() : std::string(between)) + line;
    }
    // With "\n\n" between them, one line "A" gives "A Write yours?" and two lines give
    // "A\n\nB\n\nWrite yours?".
    return text + (lines.size() == 1 ? std::string(" ") : std::string(between));
}

}  // namespace

std::string ConflictQuestion(const std::vector<std::string>& lines) {
    // In a window the records stand apart as paragraphs.
    return joined(lines, "\n\n") + "Write yours?";
}

std::string ConflictRefusal(const std::vector<std::string>& lines) {
    return joined(lines, "\n") + "Nothing was written. Give --ours to write yours over them.";
}

}  // namespace romimage
