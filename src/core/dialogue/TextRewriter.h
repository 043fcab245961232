#pragma once

// The rewriting rules of writing a text, run in one pass: keywords become
// their fields, "^2" to "^5" (with the empty line after them) questions,
// CR LF "***" CR LF an end of message, one or two line ends a line break and
// a remaining "***" an end of message. Each rule is a stage that holds back
// only the few characters that may still start a match, and hands what it
// settles to the next, so the outcome is that of applying the rules to the
// whole text one after another, each from left to right. Internal to the
// codec.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/dialogue/TextCodec.h"

namespace dialogue {

struct WritingSymbol {
    std::uint16_t value = 0;   // a character of the text, or a word when isWord
    bool isWord = false;       // made by a rule or restored from code text
    bool isQuestion = false;   // the question word a "^2" to "^5" became
    std::size_t position = 0;  // where in the text it comes from
};

// The symbols `text` is rewritten into, in order. The four characters of each
// of `groups` (in text order) enter as their word, which no rule reads.
std::vector<WritingSymbol> RewriteForWriting(std::u16string_view text,
                                             std::span<const CodeGroup> groups);

}  // namespace dialogue
