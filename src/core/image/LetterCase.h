#pragma once

// File names are compared without regard to letter case wherever the
// programs look for a companion file or a menu: the originals ran where
// names had no case, and users' files arrive spelt every way.

#include <string>
#include <string_view>

namespace romimage {

// The ASCII letters lowered; every other byte kept.
std::string LowerCase(std::string_view text);

bool SameIgnoringCase(std::string_view a, std::string_view b);

// Whether `text` ends in `tail` (a file extension, say), letter case aside.
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail);

}  // namespace romimage
