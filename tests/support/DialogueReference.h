#pragma once

// The text codec done the straightforward way: every rule a replace-all pass
// over the whole text, one after another, in the order the rules are given.
// The real codec must give the same results in one pass.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Words as the image stores them: low byte first.
std::vector<std::uint8_t> StoredWords(const std::vector<std::uint16_t>& words);

std::u16string ReferenceDecodeTextBlock(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReferenceEncodeText(std::u16string_view text);

}  // namespace testsupport
