#pragma once

// The editor's texts are UTF-16; messages and script files are UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace dialogue {

void AppendUtf8(std::string& out, char32_t character);
std::string ToUtf8(std::u16string_view text);

// Nothing for bytes that are not UTF-8; where, in `badAt` (byte index).
std::optional<std::u16string> FromUtf8(std::string_view bytes, std::size_t* badAt = nullptr);

// "U+0020" for a character, and, where it can be shown, the character itself
// in double quotes before it: "\" \" (U+0020)".
std::string CharacterName(char32_t character);

}  // namespace dialogue
