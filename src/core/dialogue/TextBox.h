#pragma once

// The game's text box as a translator needs to see it: 28 fixed-width
// columns, 3 lines a page. The game does not wrap words; it fills the 28
// columns and goes on in the next line, so real messages pad with "~" to
// start a word on a new line. Keyword fields take the width the game prints
// for them.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogue/TextCodec.h"

namespace dialogue {

inline constexpr int kBoxColumns = 28;
inline constexpr int kBoxLines = 3;

struct BoxGlyph {
    enum class Kind { Letter, Space, Keyword, UnknownField, Answer };
    Kind kind = Kind::Letter;
    std::u16string text;       // what the cell(s) show: a letter, " " for "~", the keyword text
    int column = 0;            // first column, 0..27
    int width = 1;             // columns it takes (a keyword: its game width)
    std::size_t position = 0;  // index in the entry's text where it comes from
};

struct BoxLine {
    std::vector<BoxGlyph> glyphs;
    bool cutWord = false;  // a word runs over the 28-column edge into the next line
};

struct BoxPage {
    std::vector<BoxLine> lines;  // at most kBoxLines
    bool pastEnd = false;  // the page holds nothing but padding (an empty page the box would show)
};

struct BoxLayout {
    std::vector<BoxPage> pages;
    std::size_t cutWords = 0;
};

// The entry laid out as the game's box shows it. `answers`: the text of the
// next piece when this is a question piece ("^2".."^5"): the answers, laid out
// on the lines after the question, as Kind::Answer glyphs.
BoxLayout LayOutBox(std::u16string_view text, std::u16string_view answers = {});

// "Wrap Text": words laid into 28-column lines by padding with "~" so that no
// word is cut; keywords, code text, line breaks and questions kept; a
// 28-column edge in existing text separates words (never joined). Idempotent.
std::u16string WrapText(std::u16string_view text);
// The same for an entry whose text the image holds as `existing`: an edge
// that stands between two words of the existing text always parts them, as
// in "The~sky" / "will~be~clear"; only edges made by new text are judged by
// the letters around them.
std::u16string WrapText(std::u16string_view text, std::u16string_view existing);

// `text` with `find` replaced by `with`, left to right, and how many times.
// A match that cuts into a keyword, a question ("^2".."^5"), a field left as
// code text or a word's code text (`codeText`: the groups the text keeps) is
// skipped; one that takes such a thing whole is not. With `wholeWords`, a
// match counts only where no letter, digit or "'" touches it.
struct ReplacedText {
    std::u16string text;
    std::size_t count = 0;
};
ReplacedText ReplaceInText(std::u16string_view text, std::u16string_view find,
                           std::u16string_view with, std::span<const CodeGroup> codeText,
                           bool wholeWords);

// Pasted text as typed text: space and tab become "~", "-" becomes "_", a
// lone LF or CR becomes CR LF, as typing in the editor would give.
std::u16string PastedText(std::u16string_view text);

}  // namespace dialogue
