/*
 * Converts between the editor's UTF-16 text and UTF-8 bytes, and names single characters for
 * messages. ToUtf8 joins surrogate pairs into code points and passes each to AppendUtf8, which
 * writes one to four bytes. FromUtf8 decodes strictly: it gives up on the whole input at the first
 * bad sequence and splits code points above U+FFFF back into surrogate pairs. CharacterName uses
 * AppendUtf8 for its quoted form.
 */
#include "core/dialogue/Utf.h"

#include <cstdint>

#include "core/image/HexText.h"

namespace dialogue {

// The byte count follows the code point's size: below 0x80 one byte, below 0x800 two, below
// 0x10000 three, otherwise four; for example U+00E9 becomes C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one is a single code point; for example D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Steps past the low surrogate that was just used.
            ++i;
        }
        // A lone surrogate has no UTF-8 form: the replacement character.
        if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::optional<std::u16string> FromUtf8(std::string_view bytes, std::size_t* badAt) {
    std::u16string out;
    // One byte never yields more than one UTF-16 unit, so this reserve is an upper bound.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        char32_t least = 0;
        // Reads the lead byte: `extra` is how many continuation bytes follow, `c` starts with the
        // lead's payload bits, and `least` is the smallest value that length may encode.
        if (lead < 0x80) {
            c = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            c = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            c = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            c = lead & 0x07;
            least = 0x10000;
        } else {
            // 99 marks a byte that cannot start a sequence, such as a continuation byte or 0xF8
            // and above.
            extra = 99;
        }
        // Requiring i + extra < size keeps every continuation byte inside the input.
        bool good = extra != 99 && i + extra < bytes.size();
        for (std::size_t k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(bytes[i + k]);
            good = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        // Rejects overlong forms (C0 80 decodes to 0, below least 0x80), values above 0x10FFFF and
        // encoded surrogates.
        good = good && c >= least && c <= 0x10FFFF && !(c >= 0xD800 && c < 0xE000);
        if (!good) {
            // `badAt` gets the index of the failing sequence's lead byte, not the byte that broke
            // it.
            if (badAt != nullptr) {
                *badAt = i;
            }
            return std::nullopt;
        }
        if (c >= 0x10000) {
            // For 0x1F600: minus 0x10000 is 0xF600, whose top ten bits 0x3D give D83D and low ten
            // bits 0x200 give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
        i += extra + 1;
    }
    return out;
}

std::string CharacterName(char32_t c) {
    // Six hex digits above U+FFFF, four otherwise; for example 0x41 gives "U+0041".
    std::string code = "U+" + romimage::PadHex(c, c > 0xFFFF ? 6 : 4);
    // C0 and C1 control characters and surrogates get the code alone, without a quoted form.
    const bool showable = c >= 0x20 && !(c >= 0x7F && c < 0xA0) && !(c >= 0xD800 && c < 0xE000);
    if (!showable) {
        return code;
    }
    std::string out = "\"";
    AppendUtf8(out, c);
    return out + "\" (" + code + ")";
}

}  // namespace dialogue
