/*
 * Builds the dialogue editor's user-facing texts: the question asked before moving the pointer
 * table, the keyword cheat sheet, the lines of the pointer list, the names of undo steps, and the
 * save summary. Multi-line texts are joined with CR LF. Hexadecimal positions come from
 * romimage::PadHex with their leading zeros removed. Each keyword line is built from the keyword
 * table's row for that keyword. Numbers in the save summary are grouped in threes with commas.
 */
#include "core/dialogue/EditorTexts.h"

#include <algorithm>
#include <vector>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/Utf.h"
#include "core/image/HexText.h"

namespace dialogue {

namespace {

// The line separator every multi-line text here uses.
constexpr std::string_view kTextLineEnd = "\r\n";

// Upper-case hexadecimal without leading zeros.
std::string hex(std::uint32_t value) {
    const std::string padded = romimage::PadHex(value, 8);
    // When every digit is zero, find_first_not_of gives npos; the min with size()-1 then keeps a
    // single "0". For example, 0x1A2 pads to "000001A2" and becomes "1A2", while 0 becomes "0".
    return padded.substr(std::min(padded.find_first_not_of('0'), padded.size() - 1));
}

// "=you . . . YOUr name", the meaning as the keyword table gives it; the row
// is found while compiling (KeywordRow).
std::string keywordLine(std::size_t row) {
    // The row indexes kKeywordNames directly. The name is converted from UTF-16 to UTF-8 before
    // being joined to its meaning.
    const KeywordName& keyword = kKeywordNames[row];
    return ToUtf8(keyword.name) + " . . . " + std::string(keyword.meaning);
}

std::string dottedRule() {
    std::string rule;
    // 49 pairs of " ." give a rule 98 characters wide.
    for (int k = 0; k < 49; ++k) {
        rule += " .";
    }
    return rule;
}

}  // namespace

std::string MoveTableQuestion(std::int16_t headerSize) {
    // Both positions are a ROM offset constant plus the copier header, so they are file positions.
    // With a 0x200-byte header, each is 0x200 past its constant.
    const auto header = static_cast<std::uint64_t>(headerSize);
    std::string text;
    text += "The pointer table for the text is in its original location.";
    text += kTextLineEnd;
    text +=
        "Tessel will work just fine, but you cannot add to this table, as you'd overwrite "
        "important data.";
    text += kTextLineEnd;
    text += kTextLineEnd;
    text += "Have Tessel move this table to its prefered location ($" +
            hex(static_cast<std::uint32_t>(kMovedTable + header)) + ")?";
    text += kTextLineEnd;
    text +=
        "This will allow the table to be expanded to nearly 4x its original size with no ill "
        "effects.";
    text += kTextLineEnd;
    text += "The old pointer table ($" + hex(static_cast<std::uint32_t>(kOriginalTable + header)) +
            ") will be cleared for other uses.";
    text += kTextLineEnd;
    text += kTextLineEnd;
    text += "Any text changes will be saved when this is done.";
    return text;
}

std::string CheatSheetKeywords() {
    const std::string rule = dottedRule();
    // Empty strings become blank lines. The two indented lines spell out an example of the date
    // keywords between two dotted rules.
    const std::vector<std::string> lines = {
        keywordLine(KeywordRow(u"=you")),
        keywordLine(KeywordRow(u"=dog")),
        keywordLine(KeywordRow(u"=hor")),
        keywordLine(KeywordRow(u"=cow")),
        keywordLine(KeywordRow(u"=who")),
        keywordLine(KeywordRow(u"=son")),
        "",
        keywordLine(KeywordRow(u"=day")),
        keywordLine(KeywordRow(u"#num")),
        keywordLine(KeywordRow(u"=num")),
        keywordLine(KeywordRow(u"=sea")),
        "",
        rule,
        std::string(25, ' ') + "=day, the #num=num of =sea",
        std::string(27, ' ') + "(Monday, the 1st of Spring)",
        rule,
        "",
        "(add \"0g\" at the end of money amounts)",
        keywordLine(KeywordRow(u"#mon")),
        keywordLine(KeywordRow(u"#profit")),
        keywordLine(KeywordRow(u"#pr1")),
        "",
        keywordLine(KeywordRow(u"#cow")),
        keywordLine(KeywordRow(u"#chi")),
        keywordLine(KeywordRow(u"#mat")),
        keywordLine(KeywordRow(u"#woo")),
        keywordLine(KeywordRow(u"#fee")),
        "",
        keywordLine(KeywordRow(u"#tom")),
        keywordLine(KeywordRow(u"#cor")),
        keywordLine(KeywordRow(u"#pot")),
        keywordLine(KeywordRow(u"#tur")),
        keywordLine(KeywordRow(u"#cal")),
        keywordLine(KeywordRow(u"=dea")),
        keywordLine(KeywordRow(u"#lco")),
        keywordLine(KeywordRow(u"#mar")),
        keywordLine(KeywordRow(u"#nin")),
        keywordLine(KeywordRow(u"#ann")),
        keywordLine(KeywordRow(u"#ell")),
        keywordLine(KeywordRow(u"#eve")),
        "",
        keywordLine(KeywordRow(u"#hap")),
        keywordLine(KeywordRow(u"#dev")),
        keywordLine(KeywordRow(u"#sta")),
        keywordLine(KeywordRow(u"#ran")),
        "",
        "",
        rule,
        "",
        "^2 . . . will ask a QUESTION with 2 possible answers.",
        "^3 . . . will ask a QUESTION with 3 possible answers.",
        "^4 . . .  will ask a QUESTION with 4 possible answers.",
        "^5 . . . will ask a QUESTION with 5 possible answers.",
        "",
        "*NOTE* - Questions should be followed by a blank line before the first ",
        "option, and a \"hard break\" (***) between the other answers.  The ",
        "best way to figure out what I mean by this is to look at a question that ",
        "is already in the game.",
    };
    std::string text;
    // Each line, including the last, is followed by CR LF.
    for (const std::string& line : lines) {
        text += line;
        text += kTextLineEnd;
    }
    return text;
}

std::string EntryLine(std::int64_t romOffset) {
    // A negative offset marks an entry added since loading. Any other offset is shown in
    // hexadecimal, for example 0x1F3A0 as "1F3A0".
    return romOffset < 0 ? std::string(kNewEntryLine) : hex(static_cast<std::uint32_t>(romOffset));
}

std::string TypingStep(std::size_t entry) {
    return "Typing in entry " + std::to_string(entry);
}

std::string ReplaceAllStep(std::size_t count) {
    return "Replace All (" + std::to_string(count) + ")";
}

std::string GroupedNumber(std::size_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes before digit k when the digits from k to the end number a multiple of
        // three. With "1204" the comma comes before k=1, giving "1,204"; with "1234567" commas
        // come before k=1 and k=4, giving "1,234,567".
        if (k > 0 && (digits.size() - k) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[k];
    }
    return grouped;
}

std::string SaveSummary(std::size_t changedEntries, std::size_t bytesFree) {
    // Each noun is singular only for exactly 1, so 0 reads "0 entries changed".
    return "Saved: " + GroupedNumber(changedEntries) +
           (changedEntries == 1 ? " entry changed, " : " entries changed, ") +
           GroupedNumber(bytesFree) + (bytesFree == 1 ? " byte free" : " bytes free");
}

}  // namespace dialogue
