#include "core/dialogue/TextUnits.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/TextDiff.h"

namespace dialogue {

namespace {

// A text further from the image's than this many characters inserted and
// deleted is mostly new: its middle is judged by its letters alone, which
// keeps each keystroke quick.
constexpr std::size_t kMostEdits = 300;

// The keyword at `at`, the longest one when several start there, and the
// width the game prints for it: its written form's first argument.
std::optional<Unit> keywordAt(std::u16string_view text, std::size_t at) {
    std::optional<Unit> found;
    for (const Keyword& keyword : KeywordTable()) {
        if (text.substr(at).starts_with(keyword.name) &&
            (!found || keyword.name.size() > found->length)) {
            found = Unit{Unit::Kind::Keyword, at, keyword.name.size(),
                         static_cast<int>(keyword.written.first)};
        }
    }
    return found;
}

bool isLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

// A name or number field left as code text: its control word's code text
// and its two arguments. The game's width for it is not known.
bool unknownFieldAt(std::u16string_view text, std::size_t at) {
    const std::u16string_view rest = text.substr(at);
    return (rest.starts_with(u"FDFF") || rest.starts_with(u"FCFF")) && rest.size() >= 6 &&
           !isLineEnd(rest[4]) && !isLineEnd(rest[5]);
}

Unit unitAt(std::u16string_view text, std::size_t at, bool answers) {
    const std::u16string_view rest = text.substr(at);
    if (answers) {
        for (std::u16string_view end : {u"\r\n***\r\n", u"***\r\n", u"\r\n***", u"***"}) {
            if (rest.starts_with(end)) {
                return {Unit::Kind::AnswerEnd, at, end.size(), 0};
            }
        }
    }
    if (rest.starts_with(kLineBreakText)) {
        return {Unit::Kind::Break, at, kLineBreakText.size(), 0};
    }
    if (rest.starts_with(kLineEnd)) {
        return {Unit::Kind::Break, at, kLineEnd.size(), 0};
    }
    if (isLineEnd(rest[0])) {
        return {Unit::Kind::Break, at, 1, 0};
    }
    if (rest[0] == u'^' && rest.size() >= 2 && rest[1] >= u'2' && rest[1] <= u'5') {
        return {Unit::Kind::Question, at, 2, 0};
    }
    if (rest[0] == u'~') {
        return {Unit::Kind::Space, at, 1, 1};
    }
    if (rest[0] == u'=' || rest[0] == u'#') {
        if (auto keyword = keywordAt(text, at)) {
            return *keyword;
        }
    }
    if (unknownFieldAt(text, at)) {
        return {Unit::Kind::UnknownField, at, 6, 6};
    }
    return {Unit::Kind::Letter, at, 1, 1};
}

bool isLower(char16_t c) {
    return c >= u'a' && c <= u'z';
}
bool isUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
// Punctuation that binds the word after it: a hyphen ("_"), a slash, an
// opening bracket, and the like.
bool joinsNext(char16_t c) {
    return std::u16string_view(u"_/(@&$").find(c) != std::u16string_view::npos;
}

// The edges of `units` (their page columns as the text stands) in pages
// that the box wholly shows: the index of the unit after each, when both
// units beside it are word parts. A page that runs past the box was never
// laid out by looking at the game, so its edges tell nothing.
std::vector<std::size_t> edgesInShownPages(const std::vector<Unit>& units) {
    constexpr int kPageColumns = 84;
    std::vector<std::size_t> edges;
    std::vector<std::size_t> page;
    int column = 0;
    int shownEnd = 0;
    const auto endPage = [&] {
        if (shownEnd <= kPageColumns) {
            edges.insert(edges.end(), page.begin(), page.end());
        }
        page.clear();
        column = 0;
        shownEnd = 0;
    };
    for (std::size_t k = 0; k < units.size(); ++k) {
        const Unit& unit = units[k];
        if (unit.kind == Unit::Kind::Break) {
            endPage();
            continue;
        }
        if (!unit.shown()) {
            continue;
        }
        if (AtEdge(column) && k > 0 && units[k - 1].wordPart() && unit.wordPart()) {
            page.push_back(k);
        }
        column += unit.width;
        if (unit.kind != Unit::Kind::Space) {
            shownEnd = column;
        }
    }
    endPage();
    return edges;
}

}  // namespace

std::vector<Unit> UnitsOf(std::u16string_view text, bool answers) {
    std::vector<Unit> units;
    for (std::size_t at = 0; at < text.size();) {
        units.push_back(unitAt(text, at, answers));
        at += units.back().length;
    }
    return units;
}

bool IsWordCharacter(char16_t c) {
    return isLower(c) || isUpper(c) || (c >= u'0' && c <= u'9') || c == u'\'';
}

bool IsHyphen(std::u16string_view text, const Unit& unit) {
    return unit.kind == Unit::Kind::Letter && text[unit.at] == u'_';
}

bool HasQuestion(const std::vector<Unit>& units) {
    return std::any_of(units.begin(), units.end(),
                       [](const Unit& unit) { return unit.kind == Unit::Kind::Question; });
}

EdgeJudge::EdgeJudge(std::u16string_view text, const std::vector<Unit>& units,
                     std::u16string_view existing)
    : text_(text), units_(units), imageSpace_(units.size(), false) {
    if (existing.empty()) {
        return;
    }
    // The image's text parts two words at each of its own edges. Where both
    // words stand unchanged, side by side, in the text, so does that edge.
    const std::vector<Unit> before = UnitsOf(existing);
    const std::vector<std::size_t> kept = KeptCharacters(existing, text, kMostEdits);
    std::vector<std::size_t> unitStarting(text.size() + 1, kNotKept);
    for (std::size_t k = 0; k < units.size(); ++k) {
        unitStarting[units[k].at] = k;
    }
    unitStarting[text.size()] = units.size();
    for (const std::size_t edge : edgesInShownPages(before)) {
        std::size_t first = edge - 1;
        while (first > 0 && before[first - 1].wordPart()) {
            --first;
        }
        std::size_t last = edge;
        while (last + 1 < before.size() && before[last + 1].wordPart()) {
            ++last;
        }
        const std::size_t from = before[first].at;
        const std::size_t to = before[last].end();
        const std::size_t start = kept[from];
        bool unchanged = start != kNotKept;
        for (std::size_t c = from; unchanged && c < to; ++c) {
            unchanged = kept[c] == start + (c - from);
        }
        if (!unchanged) {
            continue;
        }
        // Whole words in the text too, not the ends of longer ones.
        const std::size_t head = unitStarting[start];
        const std::size_t tail = unitStarting[start + (to - from)];
        const std::size_t after = unitStarting[start + (before[edge].at - from)];
        if (head == kNotKept || tail == kNotKept || after == kNotKept ||
            (head > 0 && units[head - 1].wordPart()) ||
            (tail < units.size() && units[tail].wordPart())) {
            continue;
        }
        imageSpace_[after] = true;
    }
}

Edge EdgeJudge::judge(std::size_t k) const {
    const Unit& before = units_[k - 1];
    const Unit& after = units_[k];
    const bool letters = before.kind == Unit::Kind::Letter && after.kind == Unit::Kind::Letter;
    const char16_t last = text_[before.end() - 1];
    const char16_t next = text_[after.at];
    // A run of punctuation ("...", "?!") is never parted.
    if (letters && !IsWordCharacter(last) && !IsWordCharacter(next)) {
        return Edge::Cut;
    }
    if (IsHyphen(text_, before) && after.kind == Unit::Kind::Letter) {
        return Edge::Hyphen;
    }
    if (imageSpace_[k]) {
        return Edge::Space;
    }
    // Fields belong to the word they touch.
    if (!letters) {
        return Edge::Cut;
    }
    // Between letters the edge is a space after punctuation that ends a
    // word, or before a word that starts with a capital.
    if (IsWordCharacter(last)) {
        return isLower(last) && isUpper(next) ? Edge::Space : Edge::Cut;
    }
    return joinsNext(last) ? Edge::Cut : Edge::Space;
}

}  // namespace dialogue
