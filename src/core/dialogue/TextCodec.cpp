#include "core/dialogue/TextCodec.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/TextRewriter.h"

namespace dialogue {

namespace {

constexpr std::size_t kCutCharacters = 260;  // the block reader drops the last 260
constexpr std::size_t kCodeTextLength = 4;
constexpr std::size_t kFieldPatternLength = 6;     // code text of the control + two arguments
constexpr std::size_t kQuestionPatternLength = 5;  // code text of 0xFFFE + the answer count
constexpr std::uint8_t kNoWord = 0xFF;
constexpr std::int16_t kNoRule = -1;

constexpr char16_t hexDigit(unsigned value) {
    return static_cast<char16_t>(value < 10 ? u'0' + value : u'A' + (value - 10));
}

// Everything reading and writing look up, built once.
struct Lookups {
    // The single character of each word below 0x100 (0 when it has none).
    std::array<char16_t, 0x100> fontCharacter{};
    // The argument word (0x00-0x73) a character stands for, or kNoWord.
    std::array<std::uint8_t, 0x10000> argumentWord{};
    // The position, in the order the reading rules run, of the rule that
    // reads control (0 = name field, 1 = number field) and two argument
    // words as a keyword; kNoRule for none. Questions come after all of them.
    std::array<std::array<std::array<std::int16_t, kSingleCharacterWords>, kSingleCharacterWords>,
               2>
        rule{};
    std::vector<const Keyword*> ruleKeyword;
    std::int16_t firstQuestionRule = 0;
    // The word written for each character, or -1: the font, then the forms
    // only writing knows.
    std::array<std::int32_t, 0x10000> writingWord{};

    Lookups() {
        argumentWord.fill(kNoWord);
        for (unsigned word = 0; word < 0x100; ++word) {
            const auto character = FontCharacter(static_cast<std::uint16_t>(word));
            fontCharacter[word] = character.value_or(0);
            if (character && word < kSingleCharacterWords) {
                argumentWord[*character] = static_cast<std::uint8_t>(word);
            }
        }
        for (auto& byControl : rule) {
            for (auto& byFirst : byControl) {
                byFirst.fill(kNoRule);
            }
        }
        for (const Keyword& keyword : KeywordTable()) {
            const int control = keyword.control == kNameField ? 0 : 1;
            for (const FieldArguments& form : keyword.readForms) {
                std::int16_t& slot = rule[control][form.first][form.second];
                // A form read by an earlier rule is never left for a later one.
                if (slot == kNoRule) {
                    slot = static_cast<std::int16_t>(ruleKeyword.size());
                }
                ruleKeyword.push_back(&keyword);
            }
        }
        firstQuestionRule = static_cast<std::int16_t>(ruleKeyword.size());

        writingWord.fill(-1);
        for (unsigned word = 0; word < 0x100; ++word) {
            if (fontCharacter[word] != 0) {
                writingWord[fontCharacter[word]] = static_cast<std::int32_t>(word);
            }
        }
        for (const auto& [character, word] :
             std::initializer_list<std::pair<char16_t, std::uint16_t>>{
                 {u'|', kNameField},
                 {u'{', kNumberField},
                 {u'^', kQuestion},
                 {u'\r', kEndOfMessage},
                 {u'\n', kLineBreak},
                 {0x00BA, 0x003B},  // also written as "(", ")" and "$"
                 {0x00BB, 0x003C},
                 {0x2019, 0x003F}}) {
            writingWord[character] = word;
        }
    }
};

const Lookups& lookups() {
    static const auto tables = std::make_unique<Lookups>();
    return *tables;
}

// Reading begins with every word as its editor text; code-text groups are noted.
DecodedText spell(std::span<const std::uint8_t> bytes, const CharacterTable* table) {
    const Lookups& tables = lookups();
    DecodedText out;
    out.text.reserve(bytes.size());
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const std::uint16_t word = static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8);
        if (word < 0x100 && tables.fontCharacter[word] != 0) {
            out.text.push_back(tables.fontCharacter[word]);
        } else if (const auto own = table ? table->CharacterOf(word) : std::nullopt) {
            out.text.push_back(*own);
        } else if (word == kLineBreak) {
            out.text.append(kLineBreakText);
        } else if (word == kEndOfMessage) {
            out.text.append(kEndText);
        } else {
            out.groups.push_back({out.text.size(), word});
            out.text.push_back(hexDigit(bytes[i] >> 4));
            out.text.push_back(hexDigit(bytes[i] & 0xF));
            out.text.push_back(hexDigit(bytes[i + 1] >> 4));
            out.text.push_back(hexDigit(bytes[i + 1] & 0xF));
        }
    }
    return out;
}

// A place where a keyword or question rule would replace text.
struct Match {
    std::size_t at = 0;
    std::size_t length = 0;
    std::int16_t rule = 0;  // lower runs first
};

std::optional<Match> matchAt(std::u16string_view text, std::size_t at) {
    if (text[at] != u'F' || at + kQuestionPatternLength > text.size() || text[at + 2] != u'F' ||
        text[at + 3] != u'F') {
        return std::nullopt;
    }
    const Lookups& tables = lookups();
    const char16_t kind = text[at + 1];
    if (kind == u'E') {
        const char16_t count = text[at + 4];  // "c" is the text of 0x0002
        if (count >= u'c' && count <= u'f') {
            const unsigned answers = kFewestAnswers + (count - u'c');
            return Match{
                at, kQuestionPatternLength,
                static_cast<std::int16_t>(tables.firstQuestionRule + answers - kFewestAnswers)};
        }
        return std::nullopt;
    }
    if ((kind != u'D' && kind != u'C') || at + kFieldPatternLength > text.size()) {
        return std::nullopt;
    }
    const std::uint8_t first = tables.argumentWord[text[at + 4]];
    const std::uint8_t second = tables.argumentWord[text[at + 5]];
    if (first == kNoWord || second == kNoWord) {
        return std::nullopt;
    }
    const std::int16_t rule = tables.rule[kind == u'D' ? 0 : 1][first][second];
    if (rule == kNoRule) {
        return std::nullopt;
    }
    return Match{at, kFieldPatternLength, rule};
}

std::u16string replacementOf(const Match& match) {
    const Lookups& tables = lookups();
    if (match.rule < tables.firstQuestionRule) {
        return std::u16string(tables.ruleKeyword[static_cast<std::size_t>(match.rule)]->name);
    }
    std::u16string question = u"^";
    question.push_back(static_cast<char16_t>(u'2' + (match.rule - tables.firstQuestionRule)));
    question.append(kLineBreakText);
    question.append(kEndText);
    return question;
}

// Which matches of a chain survive. Matches overlap only in a chain, each
// sharing its last character "F" with the first of the next. Applied rule by
// rule, each rule left to right, a match is made unless a neighbour that runs
// earlier was made: from the left that is a neighbour of a rule not later
// (same rule: further left), from the right one of an earlier rule.
std::vector<bool> survivors(const std::vector<Match>& chain) {
    const std::size_t n = chain.size();
    std::vector<bool> fromLeft(n, true);
    std::vector<bool> fromRight(n, true);
    for (std::size_t j = 1; j < n; ++j) {
        fromLeft[j] = !(chain[j - 1].rule <= chain[j].rule && fromLeft[j - 1]);
    }
    for (std::size_t j = n - 1; j-- > 0;) {
        fromRight[j] = !(chain[j + 1].rule < chain[j].rule && fromRight[j + 1]);
    }
    std::vector<bool> made(n);
    for (std::size_t j = 0; j < n; ++j) {
        made[j] = fromLeft[j] && fromRight[j];
    }
    return made;
}

// Reading ends with every keyword and question rule at once, in one scan,
// with the outcome of applying them one after another.
DecodedText applyReadingRules(const DecodedText& spelled) {
    std::u16string_view text = spelled.text;
    DecodedText out;
    out.text.reserve(text.size());
    std::size_t nextGroup = 0;
    // Plain text [from, to); code-text groups wholly inside it stay groups.
    auto copyPlain = [&](std::size_t from, std::size_t to) {
        while (nextGroup < spelled.groups.size() && spelled.groups[nextGroup].at < from) {
            ++nextGroup;
        }
        for (; nextGroup < spelled.groups.size() &&
               spelled.groups[nextGroup].at + kCodeTextLength <= to;
             ++nextGroup) {
            const CodeGroup& group = spelled.groups[nextGroup];
            out.groups.push_back({out.text.size() + (group.at - from), group.word});
        }
        out.text.append(text.substr(from, to - from));
    };

    std::size_t plainFrom = 0;
    std::vector<Match> chain;
    for (std::size_t at = 0; at < text.size();) {
        const auto first = matchAt(text, at);
        if (!first) {
            ++at;
            continue;
        }
        chain.assign(1, *first);
        while (chain.back().length == kFieldPatternLength) {
            const auto next = matchAt(text, chain.back().at + kFieldPatternLength - 1);
            if (!next) {
                break;
            }
            chain.push_back(*next);
        }
        const std::vector<bool> made = survivors(chain);
        for (std::size_t j = 0; j < chain.size(); ++j) {
            if (made[j]) {
                copyPlain(plainFrom, chain[j].at);
                out.text.append(replacementOf(chain[j]));
                plainFrom = chain[j].at + chain[j].length;
            }
        }
        at = chain.back().at + chain.back().length;
    }
    copyPlain(plainFrom, text.size());
    return out;
}

// ---- Writing ---------------------------------------------------------------

std::optional<std::uint16_t> writingWord(char16_t character, const CharacterTable* table) {
    const std::int32_t word = lookups().writingWord[character];
    if (word >= 0) {
        return static_cast<std::uint16_t>(word);
    }
    return table ? table->CodeOf(character) : std::nullopt;
}

void putWord(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

char32_t characterAt(std::u16string_view text, std::size_t at) {
    const char16_t unit = text[at];
    if (unit >= 0xD800 && unit < 0xDC00 && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
        text[at + 1] < 0xE000) {
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00);
    }
    return unit;
}

}  // namespace

std::u16string CodeToText(std::uint16_t word, const CharacterTable* table) {
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(word & 0xFF),
                                   static_cast<std::uint8_t>(word >> 8)};
    return spell(bytes, table).text;
}

std::optional<std::uint16_t> CharToCode(char16_t character, const CharacterTable* table) {
    return writingWord(character, table);
}

std::u16string DecodeTextBlock(std::span<const std::uint8_t> bytes, const CharacterTable* table) {
    DecodedText spelled = spell(bytes, table);
    const std::size_t kept =
        spelled.text.size() > kCutCharacters ? spelled.text.size() - kCutCharacters : 0;
    spelled.text.resize(kept);
    while (!spelled.groups.empty() && spelled.groups.back().at + kCodeTextLength > kept) {
        spelled.groups.pop_back();
    }
    return applyReadingRules(spelled).text;
}

DecodedText DecodeStoredText(std::span<const std::uint8_t> bytes, const CharacterTable* table) {
    return applyReadingRules(spell(bytes, table));
}

std::vector<std::u16string> SplitPieces(std::u16string_view text) {
    std::vector<std::u16string> pieces;
    std::size_t from = 0;
    for (std::size_t end = text.find(kEndText); end != std::u16string_view::npos;
         end = text.find(kEndText, from)) {
        pieces.emplace_back(text.substr(from, end - from));
        from = end + kEndText.size();
    }
    return pieces;
}

std::u16string JoinPieces(std::span<const TextPiece> pieces, std::size_t count) {
    std::u16string text;
    for (std::size_t k = 0; k < count && k < pieces.size(); ++k) {
        text += pieces[k].Text;
        if (!IsQuestionPiece(pieces[k].Text)) {
            text += kLineEnd;
            text += kEndText;
            text += kLineEnd;
        }
    }
    return text;
}

bool IsQuestionPiece(std::u16string_view text) {
    return text.find(u'^') != std::u16string_view::npos;
}

std::vector<std::uint8_t> EncodeText(std::u16string_view text, const CharacterTable* table) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const WritingSymbol& symbol : RewriteForWriting(text, {})) {
        const auto word = symbol.isWord ? std::optional(symbol.value)
                                        : writingWord(static_cast<char16_t>(symbol.value), table);
        if (word) {
            putWord(bytes, *word);
        }
    }
    return bytes;
}

std::size_t MeasurePiece(std::u16string_view text, const CharacterTable* table) {
    return EncodeText(text, table).size() + 2;
}

EncodedPiece EncodePieceForSave(std::u16string_view text, std::span<const CodeGroup> groups,
                                const CharacterTable* table) {
    const bool question = IsQuestionPiece(text);
    std::u16string whole(text);
    if (!question) {
        // Written as the editor has always joined a piece: its text, then the
        // end of message.
        whole += kLineEnd;
        whole += kEndText;
        whole += kLineEnd;
    }
    EncodedPiece out;
    std::optional<std::size_t> questionAt;  // position of a question already written
    std::size_t wordsAfterQuestion = 0;
    for (const WritingSymbol& symbol : RewriteForWriting(whole, groups)) {
        std::uint16_t word = symbol.value;
        if (!symbol.isWord) {
            const char16_t character = static_cast<char16_t>(symbol.value);
            const auto stored = writingWord(character, table);
            // "|", "{" and "^" stand for control words only where the
            // rewriting put them; typed by hand they have no stored form.
            if (!stored || character == u'|' || character == u'{' || character == u'^') {
                out.refusal = EncodeRefusal{EncodeRefusal::Kind::NoStoredForm, symbol.position,
                                            characterAt(text, symbol.position)};
                break;
            }
            word = *stored;
            if (word == kEndOfMessage && symbol.position < text.size()) {
                out.refusal = EncodeRefusal{EncodeRefusal::Kind::EndInsideText, symbol.position, 0};
                break;
            }
        }
        if (questionAt && ++wordsAfterQuestion > 1) {
            out.refusal = EncodeRefusal{EncodeRefusal::Kind::QuestionNotLast, *questionAt, 0};
            break;
        }
        if (symbol.isQuestion) {
            questionAt = symbol.position;
        }
        putWord(out.bytes, word);
    }
    if (out.refusal) {
        out.bytes.clear();
    }
    return out;
}

}  // namespace dialogue
