// Replace over an entry's text: what the user may find and replace without
// breaking a keyword, a question or code text apart.

#include <algorithm>
#include <optional>
#include <vector>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/TextBox.h"
#include "core/dialogue/TextUnits.h"

namespace dialogue {

namespace {

// A stretch [from, to) that Replace takes whole or leaves alone.
struct Span {
    std::size_t from = 0;
    std::size_t to = 0;
};

std::vector<Span> wholeSpans(std::u16string_view text, std::span<const CodeGroup> codeText) {
    std::vector<Span> spans;
    for (const Unit& unit : UnitsOf(text)) {
        if (unit.kind == Unit::Kind::Keyword || unit.kind == Unit::Kind::UnknownField ||
            unit.kind == Unit::Kind::Question) {
            spans.push_back({unit.at, unit.at + unit.length});
        }
    }
    for (const CodeGroup& group : codeText) {
        // A field's code text goes with its two argument characters.
        const std::size_t length = group.word == kNameField || group.word == kNumberField ? 6 : 4;
        if (group.at < text.size()) {
            spans.push_back({group.at, std::min(text.size(), group.at + length)});
        }
    }
    return spans;
}

// Letters of the font beyond ASCII (Latin-1's, "Œ", "š" ...) and the
// typographic apostrophe join words as ASCII letters do.
bool isWordEdge(char16_t c) {
    const bool otherLetter = c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7;
    return !(IsWordCharacter(c) || otherLetter || c == 0x2019);
}

}  // namespace

ReplacedText ReplaceInText(std::u16string_view text, std::u16string_view find,
                           std::u16string_view with, std::span<const CodeGroup> codeText,
                           bool wholeWords) {
    ReplacedText out;
    if (find.empty()) {
        out.text = text;
        return out;
    }
    std::optional<std::vector<Span>> spans;  // looked for at the first match only
    std::size_t copied = 0;
    for (std::size_t at = text.find(find); at != std::u16string_view::npos;
         at = text.find(find, at)) {
        const std::size_t end = at + find.size();
        if (!spans) {
            spans = wholeSpans(text, codeText);
        }
        const bool cuts = std::any_of(spans->begin(), spans->end(), [&](const Span& s) {
            return s.from < end && at < s.to && (s.from < at || s.to > end);
        });
        const bool alone = !wholeWords || ((at == 0 || isWordEdge(text[at - 1])) &&
                                           (end == text.size() || isWordEdge(text[end])));
        if (cuts || !alone) {
            ++at;
            continue;
        }
        out.text += text.substr(copied, at - copied);
        out.text += with;
        copied = end;
        at = end;
        ++out.count;
    }
    out.text += text.substr(copied);
    return out;
}

}  // namespace dialogue
