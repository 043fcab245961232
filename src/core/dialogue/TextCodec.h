#pragma once

// The two-way conversion between the game's stored dialogue (16-bit
// little-endian words) and the editable text the editor shows: plain
// characters, "~" for the game's space, an empty line for its line break,
// "***" for the end of a message, keywords ("=you", "#mon") for its name and
// number fields, "^2" to "^5" for questions, and the hexadecimal code text
// (two bytes as stored, low byte first) for a word with no character. A
// character table (see CharacterTable.h) gives characters to more words; the
// functions that take one read and write those words as its characters, and
// without one as the font alone has them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogue/CharacterTable.h"

namespace dialogue {

// Four characters of a decoded text that are the code text of one word.
struct CodeGroup {
    std::size_t at = 0;
    std::uint16_t word = 0;
    friend bool operator==(const CodeGroup&, const CodeGroup&) = default;
};

// One entry's editable text and, once measured for a save, its stored length.
struct TextPiece {
    std::u16string Text;
    std::int16_t ByteLength = 0;

    // What the image holds for the piece, as read or as last saved: the text
    // shown then, the exact stored bytes (its end word included) and the
    // code-text groups of that text. No bytes for a piece that is not in the
    // image yet (an added entry): such a piece is always written from its text.
    struct Source {
        std::u16string text;
        std::vector<std::uint8_t> bytes;
        std::vector<CodeGroup> groups;
    } loaded;
};

// The editor text of a word: its character, an empty line (0x00A2), "***"
// (0xFFFF) or its code text.
std::u16string CodeToText(std::uint16_t word, const CharacterTable* table = nullptr);

// The word written for a character, including the writing-only forms ("|",
// "{", "^", CR, LF and the alternative brackets and dollar sign); nothing for
// a character with no stored form.
std::optional<std::uint16_t> CharToCode(char16_t character, const CharacterTable* table = nullptr);

// The whole editable text of a block of stored words (an odd last byte is
// ignored), with its last 260 characters cut off, as the editor has always
// read the block that runs to the end of the image.
std::u16string DecodeTextBlock(std::span<const std::uint8_t> bytes,
                               const CharacterTable* table = nullptr);

// A decoded text and where its code text stands.
struct DecodedText {
    std::u16string text;
    std::vector<CodeGroup> groups;  // in text order, each wholly present in the text
};

// The editable text of stored words with nothing cut off, and its code-text
// groups: how one message is read from its own place.
DecodedText DecodeStoredText(std::span<const std::uint8_t> bytes,
                             const CharacterTable* table = nullptr);

// The pieces of a decoded text: each "***" ends one; the text after the last
// "***" is not a piece.
std::vector<std::u16string> SplitPieces(std::u16string_view text);

// The text written for the first `count` pieces: each piece's text followed,
// unless it is a question piece, by CR LF "***" CR LF.
std::u16string JoinPieces(std::span<const TextPiece> pieces, std::size_t count);

// The stored bytes of an editable text. A character with no stored form
// writes nothing (a save checks for them first; see EncodePieceForSave).
std::vector<std::uint8_t> EncodeText(std::u16string_view text,
                                     const CharacterTable* table = nullptr);

// Bytes a piece occupies when written: its EncodeText length plus 2 for the
// end word (which a question piece does not have).
std::size_t MeasurePiece(std::u16string_view text, const CharacterTable* table = nullptr);

// A piece with a "^" anywhere asks a question and carries no end word: the
// next piece follows it directly.
bool IsQuestionPiece(std::u16string_view text);

// Why an edited piece cannot be written.
struct EncodeRefusal {
    enum class Kind {
        NoStoredForm,     // a character the game has no word for
        EndInsideText,    // "***" (or a lone CR) would end the message early
        QuestionNotLast,  // text follows a question, which must end its piece
    };
    Kind kind = Kind::NoStoredForm;
    std::size_t position = 0;  // in the piece's text
    char32_t character = 0;    // for NoStoredForm
};

// The stored bytes of one piece for a save, its end word included (none for a
// question piece), or why it cannot be stored. The characters of `groups`
// become their words again instead of being read as characters.
struct EncodedPiece {
    std::vector<std::uint8_t> bytes;
    std::optional<EncodeRefusal> refusal;
};
EncodedPiece EncodePieceForSave(std::u16string_view text, std::span<const CodeGroup> groups,
                                const CharacterTable* table = nullptr);

}  // namespace dialogue
