#pragma once

// The fixed tables of the text codec: the game's font as editor characters,
// and the keywords that stand for its name and number fields.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace dialogue {

// Control and special words of the stored text.
inline constexpr std::uint16_t kNumberField = 0xFFFC;  // followed by two argument words
inline constexpr std::uint16_t kNameField = 0xFFFD;    // followed by two argument words
inline constexpr std::uint16_t kQuestion = 0xFFFE;     // followed by the number of answers
inline constexpr std::uint16_t kEndOfMessage = 0xFFFF;
inline constexpr std::uint16_t kLineBreak = 0x00A2;
inline constexpr std::uint16_t kSpaceWord = 0x00B1;

// Questions have 2 to 5 answers; the argument word is that number.
inline constexpr std::uint16_t kFewestAnswers = 2;
inline constexpr std::uint16_t kMostAnswers = 5;

// Words 0x0000-0x0073 are single characters; only they can be the arguments
// of a keyword.
inline constexpr std::uint16_t kSingleCharacterWords = 0x0074;

// The editor text of a line break and of an end of message.
inline constexpr std::u16string_view kLineBreakText = u"\r\n\r\n";
inline constexpr std::u16string_view kEndText = u"***";
inline constexpr std::u16string_view kLineEnd = u"\r\n";

// The single editor character of a word of the font (0x0000-0x0073,
// 0x00B1-0x00BB); nothing for any other word.
std::optional<char16_t> FontCharacter(std::uint16_t word);

// The argument words of one field.
struct FieldArguments {
    std::uint16_t first = 0;
    std::uint16_t second = 0;
};

// One row of the keyword table. Reading accepts every form of `readForms` in
// that order; writing always produces `written`.
struct Keyword {
    std::u16string_view name;  // "=you", "#mon" ...
    std::uint16_t control;     // kNameField for "=" keywords, kNumberField for "#"
    FieldArguments written;
    std::span<const FieldArguments> readForms;
    std::string_view meaning;  // as the cheat sheet explains it
};

// The 34 keywords in row order (the order the reading rules apply in).
std::span<const Keyword> KeywordTable();

// A keyword's name and what it stands for, as the cheat sheet explains it.
struct KeywordName {
    std::u16string_view name;
    std::string_view meaning;
};

// Every keyword's name, known while compiling so that a text naming one can
// be checked then.
inline constexpr std::array<KeywordName, 34> kKeywordNames{{
    {u"=you", "YOUr name"},
    {u"=dog", "DOG's name"},
    {u"=hor", "HORse's name"},
    {u"=cow", "COW's name"},
    {u"#cow", "number of COWs"},
    {u"#chi", "number of CHIckens"},
    {u"#mat", "amount of MATerials needed for house upgrade"},
    {u"#woo", "amount of WOOd"},
    {u"#fee", "amount of FEEd"},
    {u"=day", "DAY of the week (i.e.- Monday)"},
    {u"#num", "NUMber of the month (1-30)"},
    {u"=num", "suffix of #num (i.e.- nd, st, th)"},
    {u"=sea", "SEAson (i.e.- Spring)"},
    {u"#mon", "amount of MONey"},
    {u"#pr1", "PRofit from peddler on Sunday"},
    {u"#profit", "PROFIT from shipper"},
    {u"#sta", "STAmina"},
    {u"#lco", "cow's love for you (how sweet)"},
    {u"#cal", "days until CALf is born"},
    {u"=who", "WHO loves you the most"},
    {u"#mar", "MARia's love"},
    {u"#ann", "ANN's love"},
    {u"#nin", "NINa's love"},
    {u"#ell", "ELLen's love"},
    {u"#eve", "EVE's love"},
    {u"#tom", "TOMatoes sold"},
    {u"#cor", "CORn sold"},
    {u"#pot", "POTatoes sold"},
    {u"#tur", "TURnips sold"},
    {u"#hap", "HAPpiness rating"},
    {u"#dev", "DEVelopment rating"},
    {u"=dea", "DEAth of a cow (what season)"},
    {u"=son", "name of your SON or daughter"},
    {u"#ran", "RANch master rating"},
}};

namespace detail {
// Not constexpr: reached only for a name no keyword has, which then does not
// compile.
void NoSuchKeyword();
}  // namespace detail

// Where the keyword `name` stands in kKeywordNames; a name that is no
// keyword's stops the build.
consteval std::size_t KeywordRow(std::u16string_view name) {
    for (std::size_t k = 0; k < kKeywordNames.size(); ++k) {
        if (kKeywordNames[k].name == name) {
            return k;
        }
    }
    detail::NoSuchKeyword();
    return kKeywordNames.size();
}

}  // namespace dialogue
