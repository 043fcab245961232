/*
 * Builds reference dialogue conversions for the tests out of whole-text replacement passes.
 * Decoding turns each stored little-endian word into text, cuts the tail, and then replaces
 * keyword field codes and question codes with their written forms. Encoding runs the opposite
 * replacements, with longer line-break forms first, and then maps the characters back to codes.
 */
#include "support/DialogueReference.h"

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/TextCodec.h"

namespace testsupport {

namespace {

// Every occurrence, left to right, each search resuming after the last
// replacement; the result is built anew, as a whole-text pass does.
std::u16string replaceAll(const std::u16string& text, std::u16string_view from,
                          std::u16string_view to) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t found = text.find(from); found != std::u16string::npos;
         found = text.find(from, at)) {
        // Copies the text between the previous match and this one, then appends the replacement.
        out.append(text, at, found - at);
        out.append(to);
        at = found + from.size();
    }
    // Whatever follows the last match is kept as it is.
    out.append(text, at, std::u16string::npos);
    return out;
}

std::u16string fieldText(std::uint16_t control, dialogue::FieldArguments arguments) {
    return dialogue::CodeToText(control) + dialogue::CodeToText(arguments.first) +
           dialogue::CodeToText(arguments.second);
}

}  // namespace

std::vector<std::uint8_t> StoredWords(const std::vector<std::uint16_t>& words) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        // Low byte first: 0x1234 is stored as 0x34, 0x12.
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return bytes;
}

std::u16string ReferenceDecodeTextBlock(std::span<const std::uint8_t> bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Bytes are read in pairs, low byte first; an odd last byte is ignored.
        text += dialogue::CodeToText(static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8));
    }
    // The last 260 decoded characters are dropped, and a block of 260 or fewer decodes to empty
    // text.
    text.resize(text.size() > 260 ? text.size() - 260 : 0);
    for (const dialogue::Keyword& keyword : dialogue::KeywordTable()) {
        for (const dialogue::FieldArguments& form : keyword.readForms) {
            // Each read form of a keyword collapses to its single name, keyword by keyword in
            // table order.
            text = replaceAll(text, fieldText(keyword.control, form), keyword.name);
        }
    }
    for (std::uint16_t answers = 2; answers <= 5; ++answers) {
        std::u16string question = u"^";
        question.push_back(static_cast<char16_t>(u'0' + answers));
        // Code 0xFFFE followed by a count from 2 to 5 becomes ^ and that digit, then a blank line
        // and ***.
        text = replaceAll(text, dialogue::CodeToText(0xFFFE) + dialogue::CodeToText(answers),
                          question + u"\r\n\r\n***");
    }
    return text;
}

std::vector<std::uint8_t> ReferenceEncodeText(std::u16string_view input) {
    std::u16string text(input);
    for (const dialogue::Keyword& keyword : dialogue::KeywordTable()) {
        // Keywords with control 0xFFFD take a | mark and all others a {, followed by the written
        // arguments.
        const std::u16string mark = keyword.control == 0xFFFD ? u"|" : u"{";
        text = replaceAll(text, keyword.name,
                          mark + dialogue::CodeToText(keyword.written.first) +
                              dialogue::CodeToText(keyword.written.second));
    }
    // The forms followed by a blank line go first, so the blank line goes with the marker instead
    // of being left for the line-break passes.
    for (const char16_t* after : {u"\r\n\r\n", u""}) {
        for (std::uint16_t answers = 2; answers <= 5; ++answers) {
            std::u16string question = u"^";
            question.push_back(static_cast<char16_t>(u'0' + answers));
            text = replaceAll(text, question + after, u"^" + dialogue::CodeToText(answers));
        }
    }
    // Longer forms go first: if \r\n were replaced before \r\n\r\n, a blank line would become two
    // \n instead of one.
    text = replaceAll(text, u"\r\n***\r\n", u"\r");
    text = replaceAll(text, u"\r\n\r\n", u"\n");
    text = replaceAll(text, u"\r\n", u"\n");
    text = replaceAll(text, u"***", u"\r");
    std::vector<std::uint16_t> words;
    for (char16_t character : text) {
        // Characters that CharToCode has no code for are dropped.
        if (const auto word = dialogue::CharToCode(character)) {
            words.push_back(*word);
        }
    }
    return StoredWords(words);
}

}  // namespace testsupport
