/*
 * Tags each page fault of an entry's text with that entry, then words the faults for the user: one
 * message per fault, one short line per fault for a list, and a single summary. The summary counts
 * the entries involved and names only the first five.
 */
#include "core/dialogue/PageCheck.h"

#include <algorithm>

namespace dialogue {

namespace {

// The summary names at most this many entries; the rest are counted as "and N more".
constexpr std::size_t kNamedEntries = 5;

std::string columnsText(int columns) {
    // Only exactly 1 takes the singular.
    return std::to_string(columns) + (columns == 1 ? " column" : " columns");
}

}  // namespace

std::vector<EntryPageFault> PagesNotShown(std::size_t entry, std::u16string_view text) {
    std::vector<EntryPageFault> found;
    for (const PageFault& fault : PageFaults(text)) {
        found.push_back({entry, fault});
    }
    return found;
}

std::vector<EntryPageFault> PagesNotShown(std::span<const TextPiece> pieces, std::size_t count) {
    std::vector<EntryPageFault> found;
    // Entries beyond the pieces are skipped, so a count larger than the span is harmless.
    for (std::size_t entry = 0; entry < std::min(count, pieces.size()); ++entry) {
        const auto faults = PagesNotShown(entry, pieces[entry].Text);
        found.insert(found.end(), faults.begin(), faults.end());
    }
    return found;
}

std::string PageFaultMessage(const EntryPageFault& fault) {
    const std::string page =
        "Page " + std::to_string(fault.fault.page) + " of entry " + std::to_string(fault.entry);
    // A positive columnsPast means the page overran the box. Otherwise the fault is a character
    // under the prompt.
    if (fault.fault.columnsPast > 0) {
        return page + " runs " + columnsText(fault.fault.columnsPast) +
               " past the box: the game will not show them";
    }
    return page + " has a character under the \u25BC prompt: the game will not show it";
}

std::string PageFaultLine(const EntryPageFault& fault) {
    const std::string page = "entry " + std::to_string(fault.entry) + ", page " +
                             std::to_string(fault.fault.page) + ": ";
    if (fault.fault.columnsPast > 0) {
        return page + columnsText(fault.fault.columnsPast) + " past the box";
    }
    return page + "a character under the \u25BC prompt";
}

std::string PagesNotShownSummary(std::span<const EntryPageFault> faults) {
    std::vector<std::size_t> entries;
    for (const EntryPageFault& fault : faults) {
        // Repeats are dropped by comparing only with the last entry added, which merges an entry's
        // faults when they are adjacent, as PagesNotShown gives them. Seven distinct entries are
        // summarised as five numbers followed by "and 2 more".
        if (entries.empty() || entries.back() != fault.entry) {
            entries.push_back(fault.entry);
        }
    }
    if (entries.empty()) {
        return {};
    }
    std::string text = std::to_string(entries.size()) +
                       (entries.size() == 1 ? " entry has a page" : " entries have pages") +
                       " the game will not wholly show: ";
    for (std::size_t k = 0; k < std::min(entries.size(), kNamedEntries); ++k) {
        text += (k == 0 ? "" : ", ") + std::to_string(entries[k]);
    }
    if (entries.size() > kNamedEntries) {
        text += " and " + std::to_string(entries.size() - kNamedEntries) + " more";
    }
    return text + ".";
}

}  // namespace dialogue
