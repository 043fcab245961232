#pragma once

// An entry's text as the things the game's box shows (letters, spaces,
// fields) and the things it acts on (page breaks, questions), and the
// judgement of a 28-column edge that falls between two of them: the space
// between two words, or a word cut in two. Shared by the box's layout and
// Wrap Text. Internal to the dialogue core.

#include <cstddef>
#include <string_view>
#include <vector>

namespace dialogue {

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
    std::size_t end() const { return at + length; }
};

// `answers`: the text is a question's answers, whose ends close an answer.
std::vector<Unit> UnitsOf(std::u16string_view text, bool answers = false);

// A letter, digit or apostrophe: what words are made of.
bool IsWordCharacter(char16_t c);

// Whether `unit` is a hyphen, after which a word may run on in the next line.
bool IsHyphen(std::u16string_view text, const Unit& unit);

// Whether the units hold a question ("^2" to "^5").
bool HasQuestion(const std::vector<Unit>& units);

// Whether `column` of a page is the start of a line after the first: an
// edge lies before it. A page's columns run on from line to line: 28 is the
// first column of line 2.
inline bool AtEdge(int column) {
    constexpr int kColumns = 28;
    return column > 0 && column % kColumns == 0;
}

// How a 28-column edge between two word parts reads.
enum class Edge {
    Space,   // it stands for the space between two words
    Cut,     // one word runs over it
    Hyphen,  // one word, parted after its hyphen ("_") as print parts words
};

class EdgeJudge {
  public:
    // `existing`: the entry's text as the image holds it, whose own edges
    // part words; empty for text the image does not hold.
    EdgeJudge(std::u16string_view text, const std::vector<Unit>& units,
              std::u16string_view existing);

    // The edge between units[k - 1] and units[k], both word parts.
    Edge judge(std::size_t k) const;
    // Whether an edge of the image's text parted units[k - 1] and units[k],
    // wherever they stand now.
    bool imageSpace(std::size_t k) const { return imageSpace_[k]; }

  private:
    std::u16string_view text_;
    const std::vector<Unit>& units_;
    // For each unit: the image's text parts two unchanged words before it.
    std::vector<bool> imageSpace_;
};

}  // namespace dialogue
