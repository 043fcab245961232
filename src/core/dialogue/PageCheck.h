#pragma once

// The pages of a script that the game does not wholly show: text past a
// page's third line, or a character where the prompt is drawn. Told at
// every save and listed by the command line; the texts are saved all the
// same (the original script has one such page).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogue/TextBox.h"
#include "core/dialogue/TextCodec.h"

namespace dialogue {

struct EntryPageFault {
    std::size_t entry = 0;
    PageFault fault;
};

// The faults of the first `count` pieces, in entry and page order.
std::vector<EntryPageFault> PagesNotShown(std::span<const TextPiece> pieces, std::size_t count);
// The faults of one entry's text.
std::vector<EntryPageFault> PagesNotShown(std::size_t entry, std::u16string_view text);

// "Page 2 of entry 242 runs 19 columns past the box: the game will not show
// them"
std::string PageFaultMessage(const EntryPageFault& fault);
// "entry 242, page 2: 19 columns past the box"
std::string PageFaultLine(const EntryPageFault& fault);
// "2 entries have pages the game will not wholly show: 242, 638."; empty
// when there are none. The first few entries are named.
std::string PagesNotShownSummary(std::span<const EntryPageFault> faults);

}  // namespace dialogue
