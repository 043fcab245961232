/*
 * Looks forward through the pieces for the next match, and maps typed characters to the ones the
 * game's text uses.
 */
#include "core/dialogue/PieceSearch.h"

namespace dialogue {

std::optional<std::size_t> FindNextPiece(std::span<const TextPiece> pieces, long current,
                                         bool emptySearch,
                                         const std::function<bool(const std::u16string&)>& holds) {
    // The search never wraps past the last piece back to the first.
    for (std::size_t k = current < 0 ? 0 : static_cast<std::size_t>(current) + 1; k < pieces.size();
         ++k) {
        const std::u16string& text = pieces[k].Text;
        // An empty search ignores holds and matches any non-empty text.
        if (emptySearch ? !text.empty() : holds(text)) {
            return k;
        }
    }
    return std::nullopt;
}

char16_t PreviewCharacter(char16_t typed) {
    switch (typed) {
        case u' ':
            return u'~';
        case u'-':
            return u'_';
        default:
            return typed;
    }
}

}  // namespace dialogue
