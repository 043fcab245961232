#include "core/dialogue/TextBox.h"

#include <algorithm>
#include <optional>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/TextUnits.h"

namespace dialogue {

namespace {

constexpr int kPageColumns = kBoxColumns * kBoxLines;

bool isLineEnd(char16_t c) {
    return c == u'\r' || c == u'\n';
}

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

bool showsNothing(const BoxGlyph& glyph) {
    return glyph.kind == BoxGlyph::Kind::Space;
}

// Lays units into pages as the game prints them: a full line goes on in the
// next one; a page break starts a new page (a question's line break a new
// line). Columns run on along a page, so that line 2 starts at column 28.
class BoxWriter {
  public:
    BoxWriter(BoxLayout& layout, bool question) : layout_(layout), question_(question) {
        layout_.pages.emplace_back();
    }

    void put(std::u16string_view text, const Unit& unit, BoxGlyph::Kind kind, bool cut) {
        const std::u16string shown(unit.kind == Unit::Kind::Space
                                       ? std::u16string_view(u" ")
                                       : text.substr(unit.at, unit.length));
        if (cut) {
            markCut();
        }
        int left = unit.width;
        do {
            // A field wider than what is left of the line runs on into the next.
            if (left < unit.width && AtEdge(column_)) {
                markCut();
            }
            const int inLine = column_ % kBoxColumns;
            const int part = std::min(left, kBoxColumns - inLine);
            lineAt(column_).glyphs.push_back({kind, shown, inLine, part, unit.at});
            column_ += part;
            left -= part;
        } while (left > 0);
        fresh_ = false;
    }

    // The column along the page the next unit starts at.
    int column() const { return column_; }

    void pageBreak() {
        if (!question_) {
            layout_.pages.emplace_back();
            column_ = 0;
        } else if (fresh_) {
            // An empty line.
            column_ += kBoxColumns;
        } else {
            // Right after a full line, that line only ends.
            startLine();
        }
        fresh_ = true;
    }

    // Answers start on a line of their own.
    void startLine() {
        if (column_ % kBoxColumns != 0) {
            column_ = (column_ / kBoxColumns + 1) * kBoxColumns;
        }
        fresh_ = true;
    }

    void finish() {
        if (question_) {
            splitLines();
        }
        for (std::size_t k = 0; k < layout_.pages.size(); ++k) {
            finishPage(layout_.pages[k], k + 1 < layout_.pages.size(), k > 0);
        }
    }

  private:
    BoxLine& lineAt(int column) {
        auto& lines = layout_.pages.back().lines;
        const auto line = static_cast<std::size_t>(column / kBoxColumns);
        if (lines.size() <= line) {
            lines.resize(line + 1);
        }
        return lines[line];
    }

    void markCut() {
        if (AtEdge(column_)) {
            lineAt(column_ - 1).cutWord = true;
            ++layout_.cutWords;
        }
    }

    // A question's lines, three to a page.
    void splitLines() {
        std::vector<BoxLine> lines = std::move(layout_.pages.back().lines);
        while (lines.size() > 1 && lines.back().glyphs.empty()) {
            lines.pop_back();
        }
        layout_.pages.clear();
        for (std::size_t first = 0; first < std::max<std::size_t>(lines.size(), 1);
             first += kBoxLines) {
            BoxPage page;
            const std::size_t end = std::min(lines.size(), first + kBoxLines);
            page.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(first),
                              lines.begin() + static_cast<std::ptrdiff_t>(end));
            layout_.pages.push_back(std::move(page));
        }
    }

    void finishPage(BoxPage& page, bool followed, bool notFirst) {
        // Lines of nothing but padding past the box show nothing.
        while (page.lines.size() > static_cast<std::size_t>(kBoxLines) &&
               std::all_of(page.lines.back().glyphs.begin(), page.lines.back().glyphs.end(),
                           showsNothing)) {
            page.lines.pop_back();
        }
        bool shows = false;
        int end = 0;
        for (std::size_t row = 0; row < page.lines.size(); ++row) {
            BoxLine& line = page.lines[row];
            line.hidden = !question_ && row >= static_cast<std::size_t>(kBoxLines);
            for (const BoxGlyph& glyph : line.glyphs) {
                if (showsNothing(glyph)) {
                    continue;
                }
                shows = true;
                const int from = static_cast<int>(row) * kBoxColumns + glyph.column;
                end = std::max(end, from + glyph.width);
                if (!question_ && followed && from <= kPromptColumn &&
                    from + glyph.width > kPromptColumn) {
                    page.underPrompt = true;
                }
            }
        }
        page.empty = !shows && (notFirst || followed);
        if (!question_) {
            page.prompt = followed;
            page.columnsPast = std::max(0, end - kPageColumns);
        }
    }

    BoxLayout& layout_;
    bool question_ = false;
    int column_ = 0;
    bool fresh_ = true;  // at the start of a line nothing has been put on yet
};

void layOut(BoxWriter& writer, std::u16string_view text, const std::vector<Unit>& units,
            const EdgeJudge& judge, bool answers) {
    // The page column before each unit, for the edges between word parts.
    bool wordBefore = false;
    for (std::size_t k = 0; k < units.size(); ++k) {
        const Unit& unit = units[k];
        if (unit.kind == Unit::Kind::Break) {
            writer.pageBreak();
            wordBefore = false;
        } else if (unit.kind == Unit::Kind::AnswerEnd) {
            writer.startLine();
            wordBefore = false;
        } else if (unit.shown()) {
            const bool cut = wordBefore && unit.wordPart() && AtEdge(writer.column()) &&
                             judge.judge(k) == Edge::Cut;
            writer.put(text, unit, answers ? BoxGlyph::Kind::Answer : glyphKind(unit.kind), cut);
            wordBefore = unit.wordPart();
        }
    }
}

}  // namespace

BoxLayout LayOutBox(std::u16string_view text, std::u16string_view answers,
                    std::u16string_view existing) {
    BoxLayout layout;
    const std::vector<Unit> units = UnitsOf(text);
    layout.question = !answers.empty() || HasQuestion(units);
    BoxWriter writer(layout, layout.question);
    layOut(writer, text, units, EdgeJudge(text, units, existing), false);
    if (!answers.empty()) {
        writer.startLine();
        const std::vector<Unit> answerUnits = UnitsOf(answers, true);
        layOut(writer, answers, answerUnits, EdgeJudge(answers, answerUnits, {}), true);
    }
    writer.finish();
    return layout;
}

std::vector<PageFault> PageFaults(const BoxLayout& layout) {
    std::vector<PageFault> faults;
    if (layout.question) {
        return faults;
    }
    for (std::size_t k = 0; k < layout.pages.size(); ++k) {
        const BoxPage& page = layout.pages[k];
        if (page.columnsPast > 0 || page.underPrompt) {
            faults.push_back({k + 1, page.columnsPast});
        }
    }
    return faults;
}

std::vector<PageFault> PageFaults(std::u16string_view text) {
    return PageFaults(LayOutBox(text));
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
