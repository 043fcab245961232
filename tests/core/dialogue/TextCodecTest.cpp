/*
 * Tests the dialogue text codec against hand-written cases, the codec tables and reference
 * decoders and encoders. Stored text is a run of 16-bit words (built with
 * testsupport::StoredWords), and editable text is UTF-16 with "~" for a space, "\r\n\r\n" for a
 * line break and "***" for an end of message. Two readers are checked: DecodeStoredText, and
 * DecodeTextBlock, which drops the last 260 characters of a block, so block inputs carry a tail.
 * The random rounds use fixed seeds, so any failing round can be reproduced, and its input is
 * printed through shown. The last tests cover EncodePieceForSave, its refusals, and code groups
 * carried through an edit by the character diff.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/TextCodec.h"
#include "core/dialogue/TextDiff.h"
#include "core/dialogue/Utf.h"
#include "core/image/Addressing.h"
#include "core/sample/SampleImage.h"
#include "support/DialogueReference.h"

namespace {

using dialogue::CodeGroup;
using dialogue::EncodeRefusal;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

// Readable failure output for UTF-16 texts.
std::string shown(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) {
        // CR and LF become visible tags, so that texts differing only in their line ends do not
        // look equal in a failure message; every other unit is appended as UTF-8.
        if (c == u'\r') {
            out += "<CR>";
        } else if (c == u'\n') {
            out += "<LF>";
        } else {
            dialogue::AppendUtf8(out, c);
        }
    }
    return out;
}

// A text that only the one-pass codec reads; 260 characters are cut from the
// end of a block, so the cases carry that much behind them.
Bytes withTail(Words words) {
    // Each 0x0000 word reads as "a". Three hundred of them are more than the 260 characters the
    // block reader drops, so all of the case's own characters are still read, followed by some "a"
    // characters.
    words.insert(words.end(), 300, 0x0000);
    return testsupport::StoredWords(words);
}

// A stored form and a text may match in one direction only: several word forms read as the same
// keyword, but only one of them is written. So reading and writing are flagged separately.
struct CodecCase {
    const char* name;
    Words stored;
    std::u16string text;
    bool reads;   // the words read as the text
    bool writes;  // the text writes as the words
};

// Where one keyword has several stored forms, all are marked as read but only one as written. For
// example, "=you" reads from both 0x0007 and 0x0009 and is written as 0x0009.
const std::vector<CodecCase> kCases = {
    {"hello block",
     {0x21, 0x04, 0x0B, 0x0B, 0x0E, 0xA2, 0xB1, 0xB2, 0xFFFF},
     u"Hello\r\n\r\n~0***",
     true,
     false},
    {"=you alternative", {0xFFFD, 0x0004, 0x0007}, u"=you", true, false},
    {"=you written form", {0xFFFD, 0x0004, 0x0009}, u"=you", true, true},
    {"#ran read first", {0xFFFC, 0x0003, 0x006B}, u"#ran", true, false},
    {"#ran written last", {0xFFFC, 0x0003, 0x006F}, u"#ran", true, true},
    {"#mon from another first argument", {0xFFFC, 0x0006, 0x001F}, u"#mon", true, false},
    {"#mar argument past the letters", {0xFFFC, 0x0003, 0x0043}, u"#mar", true, true},
    {"code text", {0x0074}, u"7400", true, false},
    {"control without keyword stays code text", {0xFFFC, 0x0002, 0x003F}, u"FCFFc$", true, false},
    {"question", {0xFFFE, 0x0003}, u"^3\r\n\r\n***", true, false},
    {"question piece writes no line break", {0xFFFE, 0x0003}, u"^3\r\n\r\n", false, true},
    {"question with six answers is code text", {0xFFFE, 0x0006}, u"FEFFg", true, false},
    {"capitals are no keyword", {0x32, 0x28, 0x2E}, u"=YOU", false, true},
    {"capital hash keyword", {0x26, 0x0E, 0x0D}, u"#Mon", false, true},
    {"space as tilde", {0x1A, 0xB1, 0x1B}, u"A~B", true, true},
    {"one line end", {0x21, 0x08, 0xA2, 0x18, 0x0E}, u"Hi\r\nyo", false, true},
    {"two line ends", {0x21, 0x08, 0xA2, 0x18, 0x0E}, u"Hi\r\n\r\nyo", true, true},
    {"windows-1252 characters",
     {0x43, 0x44, 0x50, 0x57, 0x5A, 0x73},
     u"\u0152\u008D\u2013\u009D\u00A0\u00B9",
     true,
     true},
    {"alternative brackets and dollar", {0x3B, 0x3C, 0x3F}, u"\u00BA\u00BB\u2019", false, true},
    {"end of message inside", {0x07, 0xFFFF, 0x08}, u"h***i", true, true},
};

TEST(TextCodec, CasesReadAndWriteAsTheTablesSay) {
    for (const CodecCase& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.reads) {
            EXPECT_EQ(shown(dialogue::DecodeStoredText(testsupport::StoredWords(c.stored)).text),
                      shown(c.text));
            // The block reader's result is longer than the case text because of the tail, so only
            // its first c.text.size() characters are compared.
            const std::u16string block = dialogue::DecodeTextBlock(withTail(c.stored));
            EXPECT_EQ(shown(block.substr(0, c.text.size())), shown(c.text));
        }
        if (c.writes) {
            EXPECT_EQ(dialogue::EncodeText(c.text), testsupport::StoredWords(c.stored));
        }
    }
}

TEST(TextCodec, BlockLosesItsLast260Characters) {
    // 300 letters and a line break (4 characters) keep 44 characters.
    Words words(300, 0x0000);
    words.push_back(0x00A2);
    EXPECT_EQ(dialogue::DecodeTextBlock(testsupport::StoredWords(words)), std::u16string(44, u'a'));
    // Two hundred words give 200 characters, fewer than the 260 dropped, so nothing is left.
    EXPECT_EQ(dialogue::DecodeTextBlock(testsupport::StoredWords(Words(200, 0x0001))), u"");
}

TEST(TextCodec, PiecesSplitJoinAndMeasure) {
    // The text is split at each "***". Two markers in a row give an empty piece, and "tail", which
    // has no marker after it, is not returned.
    const auto pieces = dialogue::SplitPieces(u"Hello\r\n\r\n~0******Bye***tail");
    EXPECT_EQ(pieces, (std::vector<std::u16string>{u"Hello\r\n\r\n~0", u"", u"Bye"}));

    // The figures fit two bytes per character plus two for the end word: "Hi" is three words, or 6
    // bytes, and 600 characters are 601 words, or 1202 bytes.
    EXPECT_EQ(dialogue::MeasurePiece(u"Hi"), 6u);
    EXPECT_EQ(dialogue::MeasurePiece(std::u16string(600, u'x')), 1202u);

    std::vector<dialogue::TextPiece> three(3);
    three[0].Text = u"Who?^2\r\n\r\n";
    three[1].Text = u"Yes";
    three[2].Text = u"No";
    // With three pieces, the question's answers follow it, each closed by "\r\n***\r\n". When this
    // is encoded, the question's "^2\r\n\r\n" becomes 0xFFFE 0x0002, with no 0xA2 and no 0xFFFF
    // after it.
    const std::u16string joined = dialogue::JoinPieces(three, 3);
    EXPECT_EQ(shown(joined), shown(u"Who?^2\r\n\r\nYes\r\n***\r\nNo\r\n***\r\n"));
    EXPECT_EQ(dialogue::EncodeText(joined),
              testsupport::StoredWords({0x30, 0x07, 0x0E, 0x37, 0xFFFE, 0x0002, 0x32, 0x04, 0x12,
                                        0xFFFF, 0x27, 0x0E, 0xFFFF}));
    // Only the first piece is joined, so the answers are left out and nothing is appended.
    EXPECT_EQ(dialogue::JoinPieces(three, 1), three[0].Text);
}

TEST(TextCodec, CharacterTableCoversEveryFontWordOnce) {
    std::set<char16_t> seen;
    for (unsigned word = 0; word < 0x10000; ++word) {
        const auto character = dialogue::FontCharacter(static_cast<std::uint16_t>(word));
        // Font words are 0x00 to 0x73 and 0xB1 to 0xBB. Each must map to its own character, and
        // that character must lead back to the same word through both CharToCode and CodeToText.
        const bool font = word < 0x74 || (word >= 0xB1 && word <= 0xBB);
        ASSERT_EQ(character.has_value(), font) << word;
        if (character) {
            EXPECT_TRUE(seen.insert(*character).second) << word;
            EXPECT_EQ(dialogue::CharToCode(*character), word);
            EXPECT_EQ(dialogue::CodeToText(static_cast<std::uint16_t>(word)),
                      std::u16string(1, *character));
        }
    }
    EXPECT_EQ(dialogue::CodeToText(0x00A2), u"\r\n\r\n");
    EXPECT_EQ(dialogue::CodeToText(0xFFFF), u"***");
    EXPECT_EQ(dialogue::CodeToText(0xFFFD), u"FDFF");
    // A word with no font character is written as code text: the low byte in hex and then the high
    // byte, so 0x12AB gives "AB12".
    EXPECT_EQ(dialogue::CodeToText(0x12AB), u"AB12");
    // These characters stand for whole control words when text is encoded.
    for (const auto& [character, word] : std::vector<std::pair<char16_t, std::uint16_t>>{
             {u'|', 0xFFFD}, {u'{', 0xFFFC}, {u'^', 0xFFFE}, {u'\r', 0xFFFF}, {u'\n', 0x00A2}}) {
        EXPECT_EQ(dialogue::CharToCode(character), word);
    }
    // These characters have no word of their own; a space, for instance, is written as "~".
    for (char16_t none : {u' ', u'=', u'#', u'-', u'*', u'\t'}) {
        EXPECT_FALSE(dialogue::CharToCode(none).has_value()) << int(none);
    }
}

TEST(TextCodec, KeywordTableHasItsRowsAndNoFormTwice) {
    const auto table = dialogue::KeywordTable();
    ASSERT_EQ(table.size(), 34u);
    EXPECT_EQ(table.front().name, u"=you");
    EXPECT_EQ(table.back().name, u"#ran");
    // Each (control, first, second) form goes into the set. The set's size equals the count only
    // if no form appears twice, within one keyword or across keywords.
    std::set<std::tuple<std::uint16_t, std::uint16_t, std::uint16_t>> forms;
    std::size_t count = 0;
    for (const auto& keyword : table) {
        for (const auto& form : keyword.readForms) {
            forms.insert({keyword.control, form.first, form.second});
            ++count;
        }
        // The written form is always one that is read back as the keyword.
        const Bytes written = dialogue::EncodeText(keyword.name);
        EXPECT_EQ(dialogue::DecodeStoredText(written).text, keyword.name);
    }
    EXPECT_EQ(forms.size(), count);
}

// ---- One pass against the reference ----------------------------------------

// Words that make the rules meet: control words, the letters and arguments of
// the patterns, code text that spells "F", "FD", "FF" across words.
Words interestingWords(std::mt19937& random, std::size_t count) {
    // The pool holds control words, pattern letters and arguments, and words whose hex digits
    // spell "F", "FD" or "FF". One word in four is instead a fully random 16-bit value.
    static const Words pool = {
        0xFFFD, 0xFFFC, 0xFFFE, 0xFFFF, 0x00A2, 0x1F,   0x1D,   0x1C,   0x1E,   0x02,  0x03, 0x04,
        0x05,   0x06,   0x07,   0x09,   0x01,   0x1A,   0x6B,   0x6F,   0x3F,   0x3B,  0x00, 0xB1,
        0xFD74, 0x74FF, 0xFF1F, 0xFDFF, 0xFFFD, 0x0074, 0x2F1F, 0xEF1F, 0xFC00, 0xFFB2};
    Words words;
    for (std::size_t i = 0; i < count; ++i) {
        words.push_back(random() % 4 == 0 ? static_cast<std::uint16_t>(random())
                                          : pool[random() % pool.size()]);
    }
    return words;
}

std::u16string interestingText(std::mt19937& random, std::size_t count) {
    // Fragments of keywords, half-finished markers and lone CR, LF or "*", so that random texts
    // hit the encoder's rules where they overlap.
    static const std::vector<std::u16string> pool = {
        u"=you", u"#mon", u"#pr1",   u"#profit", u"#pro", u"=", u"#",           u"^2", u"^3", u"^",
        u"5",    u"\r\n", u"\r",     u"\n",      u"***",  u"*", u"\r\n***\r\n", u"a",  u"F",  u"~",
        u"=yo",  u"#ran", u"\u00BA", u" ",       u"|",    u"{"};
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += pool[random() % pool.size()];
    }
    return text;
}

TEST(TextCodec, OnePassReadsAsTheRulesOneAfterAnother) {
    const std::vector<Words> chains = {
        // A "=son" alternative ends in the "F" that starts a "#mon": #mon runs first.
        {0xFFFD, 0x0004, 0xFFFC, 0x0007, 0x0001},
        // The same rule three times in a chain: the first and the third.
        {0x1F, 0x1D, 0x1F, 0x1F, 0x04, 0x1F, 0x1D, 0x1F, 0x1F, 0x04, 0x1F, 0x1D, 0x1F, 0x1F, 0x04,
         0x1F},
        // A keyword takes the "F" of a question.
        {0xFFFD, 0x0004, 0xFFFE, 0x0002},
        // Code text spelling a field across words.
        {0xFD74, 0x04FF, 0x09},
    };
    for (const Words& words : chains) {
        // The tail makes sure that each chain's own words are read in full by the block reader.
        const Bytes bytes = withTail(words);
        EXPECT_EQ(shown(dialogue::DecodeTextBlock(bytes)),
                  shown(testsupport::ReferenceDecodeTextBlock(bytes)));
    }
    std::mt19937 random(7);
    for (int round = 0; round < 3000; ++round) {
        // Each round has 40 to 339 words and no tail, so the 260-character cut applies as well,
        // and both readers must agree on it.
        const Bytes bytes = testsupport::StoredWords(interestingWords(random, 40 + random() % 300));
        ASSERT_EQ(shown(dialogue::DecodeTextBlock(bytes)),
                  shown(testsupport::ReferenceDecodeTextBlock(bytes)))
            << "round " << round;
    }
}

TEST(TextCodec, OnePassWritesAsTheRulesOneAfterAnother) {
    for (const std::u16string text :
         {u"a\r\n***\r\n\nb", u"\r\r\n\r\n", u"^2\r\n\r\n***\r\n", u"\r\n\r\n***\r\n",
          u"\r\n****\r\n", u"#pr1#profit=you=yo", u"^2\r\n\r\r\n", u"^^22"}) {
        EXPECT_EQ(dialogue::EncodeText(text), testsupport::ReferenceEncodeText(text))
            << shown(text);
    }
    std::mt19937 random(11);
    for (int round = 0; round < 3000; ++round) {
        // Each random text joins 5 to 84 fragments from the pool.
        const std::u16string text = interestingText(random, 5 + random() % 80);
        ASSERT_EQ(dialogue::EncodeText(text), testsupport::ReferenceEncodeText(text))
            << shown(text);
    }
}

TEST(TextCodec, SampleBlockReadsAndWritesAsTheReference) {
    const Bytes image = cli::BuildSampleImage();
    // The sample block starts at 0x1B0000 in the image without its copier header.
    const std::span<const std::uint8_t> block =
        std::span(image).subspan(romimage::kCopierHeaderSize + 0x1B0000);
    const std::u16string text = dialogue::DecodeTextBlock(block);
    ASSERT_EQ(text, testsupport::ReferenceDecodeTextBlock(block));
    const auto pieces = dialogue::SplitPieces(text);
    // The sample must give at least 1176 pieces. Every one of them must then encode exactly as the
    // reference encodes it.
    ASSERT_GE(pieces.size(), 1176u);
    for (const auto& piece : pieces) {
        ASSERT_EQ(dialogue::EncodeText(piece), testsupport::ReferenceEncodeText(piece));
    }
}

// ---- Writing a piece for a save ---------------------------------------------

TEST(PieceEncoding, WritesWithItsEndOrAsQuestion) {
    // A piece is saved with 0xFFFF appended. A trailing "\r\n\r\n" stays as 0xA2 before that end.
    // A question piece ends with 0xFFFE and its answer count, and gets no 0xFFFF. An empty piece
    // is just the end word.
    EXPECT_EQ(dialogue::EncodePieceForSave(u"Hi", {}).bytes,
              testsupport::StoredWords({0x21, 0x08, 0xFFFF}));
    EXPECT_EQ(dialogue::EncodePieceForSave(u"Hi\r\n\r\n", {}).bytes,
              testsupport::StoredWords({0x21, 0x08, 0xA2, 0xFFFF}));
    EXPECT_EQ(dialogue::EncodePieceForSave(u"Go?^4\r\n\r\n", {}).bytes,
              testsupport::StoredWords({0x20, 0x0E, 0x37, 0xFFFE, 0x0004}));
    EXPECT_EQ(dialogue::EncodePieceForSave(u"", {}).bytes, testsupport::StoredWords({0xFFFF}));
}

TEST(PieceEncoding, RefusesWhatTheGameCannotStore) {
    struct Refused {
        std::u16string text;
        EncodeRefusal::Kind kind;
        std::size_t position;
        char32_t character;
    };
    using K = EncodeRefusal::Kind;
    // The position is the index of the first refused UTF-16 unit, and character is the full code
    // point found there, so the emoji is U+1F600 at index 5. Kinds that are not about one
    // character report 0.
    const std::vector<Refused> cases = {
        {u"a b", K::NoStoredForm, 1, U' '},
        {u"=YOU", K::NoStoredForm, 0, U'='},
        {u"one #two", K::NoStoredForm, 3, U' '},
        {u"x#2", K::NoStoredForm, 1, U'#'},
        {u"pipe|", K::NoStoredForm, 4, U'|'},
        {u"{eA", K::NoStoredForm, 0, U'{'},
        {u"^7", K::NoStoredForm, 0, U'^'},
        {u"a-b", K::NoStoredForm, 1, U'-'},
        {u"smile \U0001F600", K::NoStoredForm, 5, U' '},
        {u"smile\U0001F600", K::NoStoredForm, 5, U'\U0001F600'},
        {u"one***two", K::EndInsideText, 3, 0},
        {u"end***", K::EndInsideText, 3, 0},
        {u"lone\rCR", K::EndInsideText, 4, 0},
        {u"Ask^2\r\n\r\nYes", K::QuestionNotLast, 3, 0},
        {u"Ask^2\r\n", K::QuestionNotLast, 3, 0},
        {u"^2\r\n\r\n^3\r\n\r\n", K::QuestionNotLast, 0, 0},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(shown(c.text));
        const auto encoded = dialogue::EncodePieceForSave(c.text, {});
        ASSERT_TRUE(encoded.refusal.has_value());
        EXPECT_EQ(encoded.refusal->kind, c.kind);
        EXPECT_EQ(encoded.refusal->position, c.position);
        EXPECT_EQ(encoded.refusal->character, c.character);
        // A refused piece gives no bytes at all, not the part written before the fault.
        EXPECT_TRUE(encoded.bytes.empty());
    }
}

TEST(PieceEncoding, CodeTextKeptByTheDiffBecomesItsWordAgain) {
    // Read: "Wait" 0x0074 0x0074 "!" -- code text 7400 7400.
    const Bytes stored =
        testsupport::StoredWords({0x30, 0x00, 0x08, 0x13, 0x0074, 0x0074, 0x35, 0xFFFF});
    const auto read = dialogue::DecodeStoredText(stored);
    ASSERT_EQ(read.text, u"Wait74007400!***");
    // Each group records the index of its code text in the read text and the word it came from.
    EXPECT_EQ(read.groups, (std::vector<CodeGroup>{{4, 0x0074}, {8, 0x0074}}));
    // The trailing "***" (three characters) is dropped, as when a piece is loaded for editing.
    const std::u16string loaded = read.text.substr(0, read.text.size() - 3);

    struct Edit {
        std::u16string edited;
        Words expected;
    };
    const std::vector<Edit> edits = {
        // Unchanged: the words as they were.
        {loaded, {0x30, 0x00, 0x08, 0x13, 0x74, 0x74, 0x35, 0xFFFF}},
        // Text added before and after: both groups move with the diff.
        {u"Oh,~" + loaded + u"~Yes",
         {0x28, 0x07, 0x3A, 0xB1, 0x30, 0x00, 0x08, 0x13, 0x74, 0x74, 0x35, 0xB1, 0x32, 0x04, 0x12,
          0xFFFF}},
        // One group edited: that one is characters now, the other still a word.
        {u"Wait74017400!", {0x30, 0x00, 0x08, 0x13, 0xB9, 0xB6, 0xB2, 0xB3, 0x74, 0x35, 0xFFFF}},
        // Hex digits the user typed are characters.
        {loaded + u"~7400",
         {0x30, 0x00, 0x08, 0x13, 0x74, 0x74, 0x35, 0xB1, 0xB9, 0xB6, 0xB2, 0xB2, 0xFFFF}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(shown(edit.edited));
        // KeptGroups carries each group through the diff from the loaded text to the edited one.
        // EncodePieceForSave writes a kept group's four hex characters back as its single word,
        // while any group not kept, or typed, is written as the font words of its characters.
        const auto groups = dialogue::KeptGroups(loaded, read.groups, edit.edited);
        const auto encoded = dialogue::EncodePieceForSave(edit.edited, groups);
        ASSERT_FALSE(encoded.refusal.has_value());
        EXPECT_EQ(encoded.bytes, testsupport::StoredWords(edit.expected));
    }
}

TEST(PieceEncoding, DiffKeepsTheLongestCommonCharacters) {
    const auto kept = dialogue::KeptCharacters(u"abcdef", u"xabdefy");
    // Each index of the old text maps to its index in the new text, or to kNotKept. The c at index
    // 2 has no match in "xabdefy", and every other letter moves one place to the right because of
    // the leading x.
    EXPECT_EQ(kept, (std::vector<std::size_t>{1, 2, dialogue::kNotKept, 3, 4, 5}));
    const auto none = dialogue::KeptCharacters(u"abc", u"");
    EXPECT_EQ(none, (std::vector<std::size_t>(3, dialogue::kNotKept)));
    // Too many edits in the middle: only the common start and end stand.
    const auto capped = dialogue::KeptCharacters(u"<abab>", u"<baba>", 1);
    EXPECT_EQ(capped, (std::vector<std::size_t>{0, dialogue::kNotKept, dialogue::kNotKept,
                                                dialogue::kNotKept, dialogue::kNotKept, 5}));
}

}  // namespace
