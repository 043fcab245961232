/*
 * Lowers and compares text by ASCII letters only. Every byte outside A to Z, including those of
 * UTF-8 names, passes unchanged, so no locale changes a result.
 */
#include "core/image/LetterCase.h"

#include <algorithm>

namespace romimage {

namespace {
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string LowerCase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are checked first, so the three-iterator std::equal never reads past the end of
    // `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowerAscii(x) == lowerAscii(y);
           });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() &&
           SameIgnoringCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace romimage
