/*
 * Parses and loads a character table that gives characters to font codes which have none, one
 * "XXXX=c" line each. LoadCharacterTable reads at most a bounded number of bytes from the file and
 * hands them to ReadCharacterTable. That function checks each line in turn and stops at the first
 * one it cannot take, naming the file and line. A missing file gives an empty table rather than an
 * error.
 */
#include "core/dialogue/CharacterTable.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/TextCodec.h"
#include "core/dialogue/Utf.h"
#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"

namespace dialogue {

namespace {

using romimage::Error;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kCodeDigits = 4;
// A whole table is a few kilobytes; anything far larger is not one.
constexpr std::uint64_t kLargestTable = std::uint64_t{1024} * 1024;

// Characters the editor's texts give a meaning of their own: the space a
// script turns into "~", keywords, questions, ends, the writing-only forms.
constexpr std::u16string_view kReserved = u" ~=#^*|{}\r\n";

std::string codeText(std::uint16_t code) {
    return "The code " + romimage::PadHex(code, static_cast<int>(kCodeDigits));
}

// Accumulates hex digits four bits at a time; given four digits the result fits 16 bits, so "00A1"
// gives 0x00A1. Any non-hex character, including a sign or space, refuses the code.
std::optional<std::uint16_t> hexCode(std::u16string_view digits) {
    std::uint16_t code = 0;
    for (const char16_t c : digits) {
        unsigned digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else {
            return std::nullopt;
        }
        code = static_cast<std::uint16_t>(code << 4 | digit);
    }
    return code;
}

// Why one line cannot be taken (its code and character already parsed);
// nothing when it can.
std::optional<std::string> refusal(std::uint16_t code, char16_t character) {
    // The code is checked before the character, so a line wrong on both reports its code; this
    // first test also keeps the code within codeLine's bounds in the caller.
    if (code >= kFontCodes) {
        return codeText(code) + " is past " + romimage::PadHex(kFontCodes - 1, 4) +
               ", the last code the game's font has a glyph for.";
    }
    if (code == kLineBreak) {
        return codeText(code) + " is already the page break.";
    }
    if (const auto own = FontCharacter(code)) {
        return codeText(code) + " is already the character " + CharacterName(*own) + ".";
    }
    const std::string named = "The character " + CharacterName(character);
    if (kReserved.find(character) != std::u16string_view::npos) {
        return named + " has a meaning of its own in the editor's texts.";
    }
    if (const auto written = CharToCode(character)) {
        return named + " is already written as the code " + romimage::PadHex(*written, 4) + ".";
    }
    // Characters below 0x20 and 0x7F (delete) cannot appear in a shown text.
    if (character < 0x20 || character == 0x7F) {
        return named + " is a control character, which a text cannot show.";
    }
    return std::nullopt;
}

}  // namespace

romimage::Result<CharacterTable> ReadCharacterTable(std::string_view bytes,
                                                    const std::string& file) {
    if (bytes.starts_with(kByteOrderMark)) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    CharacterTable table;
    // Line numbers start at 1, so 0 in codeLine marks a code not yet given; characterLine
    // remembers where each character first appeared, for duplicate messages.
    std::vector<std::size_t> codeLine(kFontCodes, 0);
    std::map<char16_t, std::size_t> characterLine;
    std::size_t number = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        ++number;
        std::size_t end = bytes.find('\n', at);
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(at, end - at);
        at = next;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        // Blank lines are skipped only after being counted, so reported line numbers match what a
        // text editor shows.
        if (line.empty()) {
            continue;
        }
        const auto refuse = [&](const std::string& why) {
            std::string told = file;
            told += ", line " + std::to_string(number) + ": ";
            told += why;
            return Error{std::move(told), romimage::ErrorCode::InvalidInput};
        };
        const auto text = FromUtf8(line);
        if (!text) {
            return refuse("The line is not UTF-8 text.");
        }
        // rest is everything after the five characters "XXXX=", so "0041=é" gives "é"; a line
        // shorter than five characters gives an empty rest.
        const std::u16string_view rest =
            std::u16string_view(*text).substr(std::min(text->size(), kCodeDigits + 1));
        const auto code = text->size() > kCodeDigits && (*text)[kCodeDigits] == u'='
                              ? hexCode(std::u16string_view(*text).substr(0, kCodeDigits))
                              : std::nullopt;
        // FromUtf8 yields UTF-16, so a character above U+FFFF arrives as a surrogate pair; it is
        // recognised to give a clearer refusal, and D800 DC00, for example, combines to U+10000.
        const bool pair = rest.size() == 2 && rest[0] >= 0xD800 && rest[0] < 0xDC00;
        if (code && pair) {
            const char32_t wide =
                0x10000 + ((static_cast<char32_t>(rest[0]) - 0xD800) << 10) + (rest[1] - 0xDC00);
            return refuse("The character " + CharacterName(wide) +
                          " lies outside the Basic Multilingual Plane; the editor takes "
                          "characters up to U+FFFF.");
        }
        if (!code || rest.size() != 1) {
            return refuse(
                "The line is not of the form XXXX=c: four hexadecimal digits, \"=\" "
                "and one character.");
        }
        if (const auto why = refusal(*code, rest[0])) {
            return refuse(*why);
        }
        if (codeLine[*code] != 0) {
            return refuse(codeText(*code) + " was already given on line " +
                          std::to_string(codeLine[*code]) + ".");
        }
        // emplace leaves the map unchanged on a duplicate and returns the earlier entry, whose
        // line number goes into the message.
        const auto [earlier, fresh] = characterLine.emplace(rest[0], number);
        if (!fresh) {
            return refuse("The character " + CharacterName(rest[0]) +
                          " was already given on line " + std::to_string(earlier->second) + ".");
        }
        codeLine[*code] = number;
        table.add(*code, rest[0]);
    }
    return table;
}

std::string CharacterTablePath(const std::string& imagePath) {
    return romimage::FindCompanion(romimage::ImageBasePath(imagePath),
                                   std::string(kCharacterTableSuffix));
}

romimage::Result<CharacterTable> LoadCharacterTable(const std::string& path) {
    std::error_code error;
    // A table that does not exist means no added characters, so the load succeeds with an empty
    // table.
    if (!std::filesystem::exists(path, error)) {
        return CharacterTable{};
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream || std::filesystem::is_directory(path, error)) {
        return Error{"cannot read " + path + ".", romimage::ErrorCode::Unreadable};
    }
    // Never more than the limit, whatever the file claims (a pipe, a device).
    std::string bytes(static_cast<std::size_t>(kLargestTable) + 1, '\0');
    // Asking for one byte more than the limit is what lets an oversized file be told apart: a read
    // that fills the whole buffer means the file is larger than any table.
    stream.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A short read sets only eof and fail; bad marks a real read failure.
    if (stream.bad()) {
        return Error{"cannot read " + path + ".", romimage::ErrorCode::Unreadable};
    }
    bytes.resize(static_cast<std::size_t>(stream.gcount()));
    if (bytes.size() > kLargestTable) {
        return Error{path + " holds more than " + romimage::GroupedDecimal(kLargestTable) +
                         " bytes: it is no character table.",
                     romimage::ErrorCode::InvalidInput};
    }
    return ReadCharacterTable(bytes, path);
}

}  // namespace dialogue
