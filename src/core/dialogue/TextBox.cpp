#include "core/dialogue/TextBox.h"

#include <algorithm>
#include <optional>

#include "core/dialogue/CodecTables.h"

namespace dialogue {

namespace {

// One thing the box shows (or a line break or question, which it does not).
struct Unit {
    enum class Kind { Letter, Space, Keyword, UnknownField, Break, Question, AnswerEnd };
    Kind kind = Kind::Letter;
    std::size_t at = 0;
    std::size_t length = 1;
    int width = 1;
    bool shown() const {
        return kind != Kind::Break && kind != Kind::Question && kind != Kind::AnswerEnd;
    }
    bool wordPart() const {
        return kind == Kind::Letter || kind == Kind::Keyword || kind == Kind::UnknownField;
    }
};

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

std::vector<Unit> unitsOf(std::u16string_view text, bool answers) {
    std::vector<Unit> units;
    for (std::size_t at = 0; at < text.size();) {
        units.push_back(unitAt(text, at, answers));
        at += units.back().length;
    }
    return units;
}

bool isLower(char16_t c) {
    return c >= u'a' && c <= u'z';
}
bool isUpper(char16_t c) {
    return c >= u'A' && c <= u'Z';
}
bool isWordCharacter(char16_t c) {
    return isLower(c) || isUpper(c) || (c >= u'0' && c <= u'9') || c == u'\'';
}

// Whether two neighbours on either side of the 28-column edge are one word
// cut in two. Fields always belong to the word they touch; between letters
// the edge stands for the space after a word that ends with punctuation or
// before one that starts with a capital (old messages save the "~" that way).
// Punctuation after a letter belongs to that letter's word.
bool cutsWord(const Unit& before, char16_t last, const Unit& after, char16_t next) {
    if (!before.wordPart() || !after.wordPart()) {
        return false;
    }
    if (before.kind != Unit::Kind::Letter || after.kind != Unit::Kind::Letter) {
        return true;
    }
    return isWordCharacter(last) && !(isLower(last) && isUpper(next));
}

// Lays units into lines as the game prints them: a full line goes on in the
// next one, a line break starts a new line (a break right after a full line
// ends that line only).
class BoxWriter {
  public:
    explicit BoxWriter(BoxLayout& layout) : layout_(layout) { lines_.emplace_back(); }

    void put(std::u16string_view text, const Unit& unit, BoxGlyph::Kind kind) {
        const std::u16string shown(unit.kind == Unit::Kind::Space
                                       ? std::u16string_view(u" ")
                                       : text.substr(unit.at, unit.length));
        int left = unit.width;
        bool first = true;
        do {
            if (full_) {
                wrap(text, unit, first);
            }
            // A field wider than what is left of the line runs on into the next.
            const int part = std::min(left, kBoxColumns - column_);
            lines_.back().glyphs.push_back({kind, shown, column_, part, unit.at});
            column_ += part;
            left -= part;
            full_ = column_ >= kBoxColumns;
            first = false;
        } while (left > 0);
        last_ = unit;
        lastCharacter_ = text[unit.at + unit.length - 1];
    }

    // Ends the line; right after a full line, that line only.
    void lineBreak() {
        lines_.emplace_back();
        column_ = 0;
        full_ = false;
        last_.reset();
    }

    // Answers start on a line of their own.
    void startLine() {
        if (column_ > 0 || full_) {
            lines_.emplace_back();
            column_ = 0;
            full_ = false;
        }
        last_.reset();
    }

    void finish() {
        while (lines_.size() > 1 && lines_.back().glyphs.empty()) {
            lines_.pop_back();
        }
        for (std::size_t first = 0; first < lines_.size(); first += kBoxLines) {
            BoxPage page;
            const std::size_t end = std::min(lines_.size(), first + kBoxLines);
            page.lines.assign(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                              lines_.begin() + static_cast<std::ptrdiff_t>(end));
            page.pastEnd =
                first > 0 &&
                std::all_of(page.lines.begin(), page.lines.end(), [](const BoxLine& line) {
                    return std::all_of(line.glyphs.begin(), line.glyphs.end(),
                                       [](const BoxGlyph& g) { return g.text == u" "; });
                });
            layout_.pages.push_back(std::move(page));
        }
    }

  private:
    void wrap(std::u16string_view text, const Unit& unit, bool first) {
        if (!first || (last_ && cutsWord(*last_, lastCharacter_, unit, text[unit.at]))) {
            lines_.back().cutWord = true;
            ++layout_.cutWords;
        }
        lines_.emplace_back();
        column_ = 0;
        full_ = false;
    }

    BoxLayout& layout_;
    std::vector<BoxLine> lines_;
    int column_ = 0;
    bool full_ = false;
    std::optional<Unit> last_;
    char16_t lastCharacter_ = 0;
};

BoxGlyph::Kind glyphKind(Unit::Kind kind) {
    switch (kind) {
        case Unit::Kind::Space:
            return BoxGlyph::Kind::Space;
        case Unit::Kind::Keyword:
            return BoxGlyph::Kind::Keyword;
        case Unit::Kind::UnknownField:
            return BoxGlyph::Kind::UnknownField;
        default:
            return BoxGlyph::Kind::Letter;
    }
}

void layOut(BoxWriter& writer, std::u16string_view text, bool answers) {
    for (const Unit& unit : unitsOf(text, answers)) {
        if (unit.kind == Unit::Kind::Break) {
            writer.lineBreak();
        } else if (unit.kind == Unit::Kind::AnswerEnd) {
            writer.startLine();
        } else if (unit.shown()) {
            writer.put(text, unit, answers ? BoxGlyph::Kind::Answer : glyphKind(unit.kind));
        }
    }
}

// Columns the box has filled after `width` more columns from `column`
// (28 when the line is full); a field that runs over goes on in the next line.
int advance(int column, int width) {
    while (width > 0) {
        if (column == kBoxColumns) {
            column = 0;
        }
        const int part = std::min(width, kBoxColumns - column);
        column += part;
        width -= part;
    }
    return column;
}

// Where the text as it stands puts the 28-column edge between two words:
// before each unit, whether the edge there separates it from the word before.
std::vector<bool> edgeBoundaries(std::u16string_view text, const std::vector<Unit>& units,
                                 std::size_t existingPrefix) {
    std::vector<bool> boundary(units.size(), false);
    int column = 0;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const Unit& unit = units[k];
        if (unit.kind == Unit::Kind::Break) {
            column = 0;
            continue;
        }
        if (!unit.shown()) {
            continue;
        }
        if (column == kBoxColumns && k > 0 && units[k - 1].wordPart() && unit.wordPart()) {
            const Unit& before = units[k - 1];
            // Both words as the image holds them: the edge is their space.
            const bool existing = unit.at + unit.length <= existingPrefix;
            boundary[k] = existing || !cutsWord(before, text[before.at + before.length - 1], unit,
                                                text[unit.at]);
        }
        column = advance(column, unit.width);
    }
    return boundary;
}

// A stretch [from, to) that Replace takes whole or leaves alone.
struct Span {
    std::size_t from = 0;
    std::size_t to = 0;
};

std::vector<Span> wholeSpans(std::u16string_view text, std::span<const CodeGroup> codeText) {
    std::vector<Span> spans;
    for (const Unit& unit : unitsOf(text, false)) {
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
    return !(isWordCharacter(c) || otherLetter || c == 0x2019);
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

std::u16string WrapText(std::u16string_view text) {
    return WrapText(text, {});
}

std::u16string WrapText(std::u16string_view text, std::u16string_view existing) {
    const auto differ = std::mismatch(text.begin(), text.end(), existing.begin(), existing.end());
    const auto prefix = static_cast<std::size_t>(differ.first - text.begin());
    const std::vector<Unit> units = unitsOf(text, false);
    const std::vector<bool> boundary = edgeBoundaries(text, units, prefix);
    std::u16string out;
    out.reserve(text.size() + text.size() / 4);
    int column = 0;
    const auto pad = [&](int count) {
        out.append(static_cast<std::size_t>(count), u'~');
        column = advance(column, count);
    };
    for (std::size_t k = 0; k < units.size();) {
        const Unit& unit = units[k];
        if (!unit.wordPart()) {
            out += text.substr(unit.at, unit.length);
            if (unit.kind == Unit::Kind::Break) {
                column = 0;
            } else {
                column = advance(column, unit.width);
            }
            ++k;
            continue;
        }
        std::size_t end = k + 1;
        int width = unit.width;
        while (end < units.size() && units[end].wordPart() && !boundary[end]) {
            width += units[end].width;
            ++end;
        }
        // The edge no longer falls between this word and the one before:
        // they stay apart.
        if (boundary[k] && column != kBoxColumns) {
            pad(1);
        }
        const int start = column == kBoxColumns ? 0 : column;
        if (start > 0 && start + width > kBoxColumns && width <= kBoxColumns) {
            pad(kBoxColumns - start);
        }
        for (; k < end; ++k) {
            out += text.substr(units[k].at, units[k].length);
            column = advance(column, units[k].width);
        }
    }
    return out;
}

BoxLayout LayOutBox(std::u16string_view text, std::u16string_view answers) {
    BoxLayout layout;
    BoxWriter writer(layout);
    layOut(writer, text, false);
    if (!answers.empty()) {
        writer.startLine();
        layOut(writer, answers, true);
    }
    writer.finish();
    return layout;
}

std::u16string PastedText(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char16_t c = text[k];
        if (c == u' ' || c == u'\t') {
            out += u'~';
        } else if (c == u'-') {
            out += u'_';
        } else if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n') {
            out += kLineEnd;
            ++k;
        } else if (isLineEnd(c)) {
            out += kLineEnd;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace dialogue
