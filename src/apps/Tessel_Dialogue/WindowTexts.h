#pragma once

// The texts of the editor's tools: wrapping, going to an entry, replacing,
// scripts, lengths and the save report.

#include <QString>

#include <cstddef>
#include <string>

namespace dialoguewindow {

inline constexpr const char* kUnsavedQuestion =
    "The dialogue has changes that are not saved.\r\n\r\nSave them before closing?";
inline constexpr const char* kScriptFilter = "Dialogue scripts (*.txt)|*.txt|All Files (*.*)|*.*";

// "1,204": thousands set apart as the game's tools count bytes.
QString Grouped(std::size_t number);
// "Saved: 3 entries changed, 1,204 bytes free".
QString SaveReport(std::size_t changedEntries, std::size_t bytesFree);
// "Replaced 12 occurrences".
QString ReplaceReport(std::size_t count);
// The entry list's line: number, offset, first words ("12  1B0236  Hello. You are…").
QString EntryListLine(std::size_t entry, std::size_t digits, const QString& offset,
                      const std::u16string& text);

}  // namespace dialoguewindow
