#pragma once

// A character diff of two texts, to find what of a loaded text still stands
// in its edited form.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "core/dialogue/TextCodec.h"

namespace dialogue {

inline constexpr std::size_t kNotKept = static_cast<std::size_t>(-1);

// For each character of `before`, its position in `after` when a shortest
// edit script keeps it, else kNotKept. The common start and end are always
// kept; when the middle needs more than `maxEdits` insertions and deletions,
// none of the middle is.
std::vector<std::size_t> KeptCharacters(std::u16string_view before, std::u16string_view after,
                                        std::size_t maxEdits = 2000);

// The code-text groups of `before` whose four characters all stand, one after
// another, in `after`; at their positions there.
std::vector<CodeGroup> KeptGroups(std::u16string_view before, std::span<const CodeGroup> groups,
                                  std::u16string_view after);

}  // namespace dialogue
