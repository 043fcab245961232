#pragma once

// What the editor's search and key filter decide, apart from the window.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "core/dialogue/TextCodec.h"

namespace dialogue {

// The first piece after `current` (-1: from the first piece), listed or not,
// whose text holds the search text as `holds` decides; an empty search text
// finds the next piece that is not empty. Nothing when no later piece does.
std::optional<std::size_t> FindNextPiece(std::span<const TextPiece> pieces, long current,
                                         bool emptySearch,
                                         const std::function<bool(const std::u16string&)>& holds);

// The character a typed character becomes: the game has no space and no
// hyphen, so a space is typed as "~" and "-" as "_".
char16_t PreviewCharacter(char16_t typed);

}  // namespace dialogue
