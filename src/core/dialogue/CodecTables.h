#pragma once

// The fixed tables of the text codec: the game's font as editor characters,
// and the keywords that stand for its name and number fields.

#include <array>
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

}  // namespace dialogue
