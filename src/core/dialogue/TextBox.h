#pragma once

// The game's text box as a translator needs to see it. The editor's line
// break is a page break: the game draws its prompt, waits for a button and
// clears the box. A page shows 3 lines of 28 fixed-width columns; the game
// does not wrap words or start a page by itself: it fills 28 columns, goes
// on in the next line, and what runs past the third line is never seen.
// Real messages pad with "~" to start a word on a new line. Keyword fields
// take the width the game prints for them.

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

// The column the prompt takes when another page follows: column 28 of
// line 3, counted from 0 along the page.
inline constexpr int kPromptColumn = kBoxColumns * kBoxLines - 1;

struct BoxLine {
    std::vector<BoxGlyph> glyphs;
    bool cutWord = false;  // a word runs over the 28-column edge into the next line
    bool hidden = false;   // past the page's third line: the game never shows it
};

struct BoxPage {
    std::vector<BoxLine> lines;  // a page's lines past the third are hidden
    bool empty = false;          // it shows nothing, yet the game shows it
    bool prompt = false;         // another page follows: the prompt at kPromptColumn
    int columnsPast = 0;         // columns shown past the third line's end
    bool underPrompt = false;    // a character stands where the prompt is drawn
};

struct BoxLayout {
    std::vector<BoxPage> pages;
    std::size_t cutWords = 0;
    // A question and its answers: laid out a line for each line of the text,
    // three lines a page, outside the page rules.
    bool question = false;
};

// The entry laid out as the game's box shows it. `answers`: the text of the
// next piece when this is a question piece ("^2".."^5"): the answers, laid out
// on the lines after the question, as Kind::Answer glyphs. `existing`: the
// text the image holds for the entry, whose own edges part words (see
// WrapText); a cut word is marked as Wrap Text judges it.
BoxLayout LayOutBox(std::u16string_view text, std::u16string_view answers = {},
                    std::u16string_view existing = {});

// A page the game does not wholly show.
struct PageFault {
    std::size_t page = 0;  // from 1
    int columnsPast = 0;   // 0 when only the prompt hides a character
};
std::vector<PageFault> PageFaults(const BoxLayout& layout);
std::vector<PageFault> PageFaults(std::u16string_view text);

// "Wrap Text": words laid into 28-column lines by padding with "~" so that no
// word is cut, and a page break put where a page would run past its third
// line: at the last sentence end that fits, else after the last word that
// fits, keeping the prompt's column free when another page follows.
// Keywords, code text, page breaks and questions are kept; a question's
// page is only padded. "~" never goes inside a word, and a run of
// punctuation is never parted. Idempotent.
std::u16string WrapText(std::u16string_view text);
// The same for an entry whose text the image holds as `existing`: an edge of
// the existing text parts the two words beside it ("The~sky" / "will~be")
// wherever both stand unchanged in `text`, so they are never joined; other
// edges are judged by the letters around them.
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
