#pragma once

// The dialogue editor's own texts: captions, messages, the cheat sheet.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dialogue {

inline constexpr std::string_view kEditorCaption = "Tessel Dialogue Editor";
// The title of the messages that tell or warn: the program's name.
inline constexpr std::string_view kMessageTitle = "Tessel_Dialogue";
inline constexpr std::string_view kMustSelectRom = "Must select ROM";
inline constexpr std::string_view kBackAtStart = "Back at start of text.";
inline constexpr std::string_view kMoveTableCaption = "Move Table";
inline constexpr std::string_view kAddEntryCaption = "Add Entry";
inline constexpr std::string_view kMoveTableTitle = "Move pointer table?";
inline constexpr std::string_view kNewEntryLine = "New";
inline constexpr std::string_view kSaveTip = "SAVE";
inline constexpr std::string_view kFindTip = "Find (F3)";
inline constexpr std::string_view kHelpTip = "HELP";
inline constexpr std::string_view kFindMenu = "&Find";
inline constexpr std::string_view kEditMenu = "&Edit";
inline constexpr std::string_view kRevertEntryMenu = "Revert &Entry";

// The names of the steps Undo and Redo take ("Undo Typing in entry 12").
inline constexpr std::string_view kRevertEntryStep = "Revert Entry";
inline constexpr std::string_view kAddEntryStep = "Add Entry";
std::string TypingStep(std::size_t entry);
inline constexpr std::string_view kWrapTextStep = "Wrap Text";
// "Replace All (3)": the number of occurrences replaced.
std::string ReplaceAllStep(std::size_t count);

// A count with "," between each three digits: 1,204.
std::string GroupedNumber(std::size_t value);
// What a save did: "Saved: 3 entries changed, 1,204 bytes free".
std::string SaveSummary(std::size_t changedEntries, std::size_t bytesFree);

inline constexpr std::string_view kCheatSheetCaption = "Dialogue Cheat Sheet";
inline constexpr std::string_view kCheatSheetIntro =
    "To reference special names/numbers in the game, a system of keywords has been created.  "
    "Here's the list:";
inline constexpr std::string_view kCheatSheetNames = "\"=\" is always for something's name";
inline constexpr std::string_view kCheatSheetNumbers = "\"#\" is always for a number/amount.";
inline constexpr std::string_view kCheatSheetLowerCase =
    "must be done in lower case, or they won't work";
inline constexpr std::string_view kCheatSheetLength =
    "FREQUENTLY check the length of your text.  For each keyword you use, expect to need to add "
    "one extra character. ";
inline constexpr std::string_view kCheatSheetLineBreaks =
    "A carraige return (or even 2 carraige returns), will be counted as only ONE character.";

// The question "Move Table" asks, lines separated by CR LF; the two places
// are file positions (header included) in hexadecimal.
std::string MoveTableQuestion(std::int16_t headerSize);

// The cheat sheet's keyword list, lines separated by and ending with CR LF.
std::string CheatSheetKeywords();

// A pointer list line: the ROM offset in upper-case hexadecimal without
// leading zeros, or "New" for an entry added since (negative offset).
std::string EntryLine(std::int64_t romOffset);

}  // namespace dialogue
