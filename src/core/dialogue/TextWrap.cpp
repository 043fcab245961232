// Wrap Text: each page's words laid into the box, and page breaks put where
// a page would run past what the box shows.

#include <algorithm>
#include <string>
#include <vector>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/TextBox.h"
#include "core/dialogue/TextUnits.h"

namespace dialogue {

namespace {

constexpr int kPageColumns = kBoxColumns * kBoxLines;
constexpr int kUnbounded = 1 << 30;

// A word, with the spaces ("~") before it, or what stands between words and
// shows nothing (a question mark's "^2").
struct Word {
    std::size_t from = 0;  // units
    std::size_t to = 0;
    int gap = 0;             // "~" before it
    bool edgeSpace = false;  // an edge of the text as it stands is its space
    int width = 0;
    bool endsSentence = false;
    bool shown = true;
};

bool endsSentence(std::u16string_view text, const std::vector<Unit>& units, const Word& word) {
    for (std::size_t k = word.to; k > word.from; --k) {
        const Unit& unit = units[k - 1];
        if (unit.kind != Unit::Kind::Letter) {
            return false;
        }
        const char16_t c = text[unit.at];
        if (c == u'.' || c == u'!' || c == u'?') {
            return true;
        }
        // Closing quotes and brackets after the stop.
        if (c != u'"' && c != u')' && c != u'\'') {
            return false;
        }
    }
    return false;
}

class Wrapper {
  public:
    Wrapper(std::u16string_view text, std::u16string_view existing)
        : text_(text), units_(UnitsOf(text)), judge_(text, units_, existing) {
        question_ = HasQuestion(units_);
        edgeSpace_ = edgeSpaces();
    }

    std::u16string wrap() {
        out_.reserve(text_.size() + text_.size() / 4);
        std::size_t k = 0;
        while (true) {
            std::size_t end = k;
            while (end < units_.size() && units_[end].kind != Unit::Kind::Break) {
                ++end;
            }
            const bool followed = end < units_.size();
            wrapPage(k, end, followed);
            if (!followed) {
                break;
            }
            out_ += text_.substr(units_[end].at, units_[end].length);
            k = end + 1;
        }
        return std::move(out_);
    }

  private:
    // Before each unit: whether a space parts it from the word part before
    // it that only an edge stands for: one of the text as it stands, or one
    // of the image's text between two words it still holds.
    std::vector<bool> edgeSpaces() const {
        std::vector<bool> space(units_.size(), false);
        int column = 0;
        for (std::size_t k = 0; k < units_.size(); ++k) {
            const Unit& unit = units_[k];
            if (unit.kind == Unit::Kind::Break) {
                column = 0;
                continue;
            }
            if (!unit.shown()) {
                continue;
            }
            if ((AtEdge(column) || judge_.imageSpace(k)) && k > 0 && units_[k - 1].wordPart() &&
                unit.wordPart()) {
                space[k] = judge_.judge(k) == Edge::Space;
            }
            column += unit.width;
        }
        return space;
    }

    // The page's words; `trailing` takes the "~" after the last.
    std::vector<Word> wordsOf(std::size_t from, std::size_t to, int& trailing) const {
        std::vector<Word> words;
        int gap = 0;
        for (std::size_t k = from; k < to;) {
            const Unit& unit = units_[k];
            if (unit.kind == Unit::Kind::Space) {
                ++gap;
                ++k;
                continue;
            }
            Word word{k, k + 1, gap, gap == 0 && edgeSpace_[k], unit.width, false, unit.shown()};
            gap = 0;
            ++k;
            if (word.shown && units_[word.from].wordPart()) {
                while (k < to && units_[k].wordPart() && !edgeSpace_[k]) {
                    word.width += units_[k].width;
                    ++k;
                }
                word.to = k;
                word.endsSentence = endsSentence(text_, units_, word);
            }
            words.push_back(word);
        }
        trailing = gap;
        return words;
    }

    // Whether the word, from column `start` of a line, reaches the edge
    // right after one of its hyphens: it may go on in the next line there.
    bool hyphenAtEdge(const Word& word, int start) const {
        int column = start;
        for (std::size_t k = word.from; k < word.to; ++k) {
            column += units_[k].width;
            if (column == kBoxColumns) {
                return IsHyphen(text_, units_[k]) && k + 1 < word.to &&
                       units_[k + 1].kind == Unit::Kind::Letter;
            }
        }
        return false;
    }

    void pad(int count) {
        out_.append(static_cast<std::size_t>(count), u'~');
        column_ += count;
    }

    // Lays the words of one page; starts new pages where they run past it.
    void wrapPage(std::size_t from, std::size_t to, bool followed) {
        int trailing = 0;
        const std::vector<Word> words = wordsOf(from, to, trailing);
        std::vector<std::size_t> outBefore(words.size());
        std::size_t pageStart = 0;
        bool newPage = false;
        column_ = 0;
        for (std::size_t w = 0; w < words.size(); ++w) {
            const Word& word = words[w];
            outBefore[w] = out_.size();
            if (!(newPage && w == pageStart)) {
                pad(word.gap);
                // The edge no longer falls between this word and the one
                // before: they stay apart.
                if (word.edgeSpace && !AtEdge(column_)) {
                    pad(1);
                }
            }
            const int start = column_ % kBoxColumns;
            if (word.shown && start > 0 && start + word.width > kBoxColumns &&
                word.width <= kBoxColumns && !hyphenAtEdge(word, start)) {
                pad(kBoxColumns - start);
            }
            const int end = column_ + word.width;
            const bool last = w + 1 == words.size();
            const int room =
                question_ ? kUnbounded : (last && !followed ? kPageColumns : kPromptColumn);
            if (word.shown && end > room && w > pageStart) {
                // A new page: after the last sentence end on this one, else
                // before this word.
                std::size_t next = w;
                for (std::size_t s = w; s > pageStart; --s) {
                    if (words[s - 1].endsSentence) {
                        next = s;
                        break;
                    }
                }
                out_.resize(outBefore[next]);
                out_ += kLineBreakText;
                column_ = 0;
                pageStart = next;
                newPage = true;
                w = next - 1;
                continue;
            }
            out_ += text_.substr(units_[word.from].at,
                                 units_[word.to - 1].end() - units_[word.from].at);
            column_ = end;
        }
        out_.append(static_cast<std::size_t>(trailing), u'~');
    }

    std::u16string_view text_;
    std::vector<Unit> units_;
    EdgeJudge judge_;
    bool question_ = false;
    std::vector<bool> edgeSpace_;
    std::u16string out_;
    int column_ = 0;
};

}  // namespace

std::u16string WrapText(std::u16string_view text) {
    return WrapText(text, {});
}

std::u16string WrapText(std::u16string_view text, std::u16string_view existing) {
    return Wrapper(text, existing).wrap();
}

}  // namespace dialogue
