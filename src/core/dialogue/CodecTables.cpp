/*
 * Turns the game's font words into the characters the editor shows, by fixed ranges of word
 * numbers, and builds the keyword table once from rows written here. Each row pairs a name's place
 * in kKeywordNames, found while compiling, with the field word, the arguments writing emits and
 * the argument pairs reading accepts. The helpers with, stepping and join only assemble those
 * argument lists. The rows and the keywords built from them live in one static instance, so the
 * spans handed out through KeywordTable point into vectors that are never changed again.
 */
#include "core/dialogue/CodecTables.h"

#include <vector>

namespace dialogue {

namespace {

// Editor characters of the words 0x0043-0x0073, which the game's font shares
// with Windows-1252 positions (141, 143, 144 and 157 are unassigned there and
// stand for the characters of those numbers).
constexpr std::array<char16_t, 0x31> kHighCharacters{
    0x0152, 0x008D, 0x00BC, 0x017D, 0x008F, 0x0090, 0x2018, 0x00BD, 0x00BE, 0x00BF, 0x201D, 0x2022,
    0x201C,
    // 0x0050 on: Windows-1252 150-185.
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, 0x00A0, 0x00A1,
    0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD,
    0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9};

// Indexed by word - kFirstPunctuation, so word 0x36 gives '.' and word 0x42 gives '@'; its 15
// characters fill the range up to kFirstHigh exactly.
constexpr std::u16string_view kPunctuation = u"'!.?\"/,()%_$&:@";  // 0x0034-0x0042

// Each constant is the first word of a range and the end of the one before it; FontCharacter tests
// them in rising order, so the ranges must stay sorted.
constexpr std::uint16_t kFirstUpper = 0x001A;
constexpr std::uint16_t kFirstPunctuation = 0x0034;
constexpr std::uint16_t kFirstHigh = 0x0043;
constexpr std::uint16_t kFirstDigit = 0x00B2;

using Forms = std::vector<FieldArguments>;

// The reading forms of one row: `first` with each listed second argument.
Forms with(std::uint16_t first, std::initializer_list<std::uint16_t> seconds) {
    // One pair per listed second argument, kept in list order, because reading tries the forms in
    // that order.
    Forms forms;
    for (std::uint16_t second : seconds) {
        forms.push_back({first, second});
    }
    return forms;
}

// `first` with every `step`-th second argument from `from` to `to`.
Forms stepping(std::uint16_t first, std::uint16_t from, std::uint16_t to, std::uint16_t step) {
    Forms forms;
    // The counter is unsigned rather than 16-bit so that adding `step` cannot wrap back below
    // `to`; for example, stepping(9, 0x25, 0x4F, 3) gives 0x25, 0x28 … 0x4F, fifteen pairs with
    // both ends included.
    for (unsigned second = from; second <= to; second += step) {
        forms.push_back({first, static_cast<std::uint16_t>(second)});
    }
    return forms;
}

// Concatenates the parts in the order given, which becomes the order reading tries the forms in.
Forms join(std::initializer_list<Forms> parts) {
    Forms all;
    for (const Forms& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// `control` is the field word (kNameField or kNumberField) that precedes the two argument words.
struct Row {
    std::size_t named;  // its place in kKeywordNames
    std::uint16_t control;
    FieldArguments written;
    Forms readForms;
};

// KeywordRow runs while compiling, so a misspelt name here stops the build; the order of this list
// is the order of KeywordTable.
std::vector<Row> makeRows() {
    constexpr std::uint16_t N = kNameField;
    constexpr std::uint16_t C = kNumberField;
    return {
        {KeywordRow(u"=you"), N, {4, 0x09}, with(4, {0x09, 0x07, 0x0A, 0x18, 0x1C, 0x1D})},
        {KeywordRow(u"=dog"), N, {4, 0x01}, with(4, {0x01, 0x08, 0x0B, 0x0F, 0x20, 0x17})},
        {KeywordRow(u"=hor"), N, {4, 0x02}, with(4, {0x02, 0x23})},
        {KeywordRow(u"=cow"), N, {4, 0x03}, with(4, {0x03, 0x04, 0x05, 0x06, 0x1B, 0x24})},
        {KeywordRow(u"#cow"), C, {2, 0x02}, with(2, {0x02})},
        {KeywordRow(u"#chi"), C, {2, 0x03}, with(2, {0x03, 0x40})},
        {KeywordRow(u"#mat"), C, {3, 0x04}, with(3, {0x04})},
        {KeywordRow(u"#woo"), C, {3, 0x05}, with(3, {0x05})},
        {KeywordRow(u"#fee"), C, {3, 0x06}, with(3, {0x06})},
        {KeywordRow(u"=day"),
         N,
         {9, 0x0C},
         join({with(9, {0x0C, 0x10, 0x13}), stepping(9, 0x25, 0x4F, 3)})},
        {KeywordRow(u"#num"),
         C,
         {2, 0x0B},
         join({with(2, {0x0B, 0x0C, 0x0D, 0x3D}), stepping(2, 0x4D, 0x69, 2)})},
        {KeywordRow(u"=num"),
         N,
         {2, 0x0D},
         with(2, {0x0D, 0x11, 0x14, 0x19, 0x26, 0x29, 0x2C, 0x2F, 0x32, 0x35, 0x38, 0x3E, 0x41,
                  0x44, 0x47, 0x4A, 0x4D, 0x50})},
        {KeywordRow(u"=sea"),
         N,
         {6, 0x0E},
         with(6, {0x0E, 0x12, 0x15, 0x27, 0x2A, 0x2D, 0x30, 0x33, 0x36, 0x39, 0x42, 0x45, 0x48,
                  0x4B, 0x4E, 0x51})},
        {KeywordRow(u"#mon"),
         C,
         {7, 0x01},
         join({with(7, {0x01}), stepping(7, 0x08, 0x0A, 1), stepping(7, 0x0E, 0x19, 1),
               stepping(7, 0x1B, 0x1D, 1), with(6, {0x1F}), stepping(7, 0x20, 0x38, 1),
               with(7, {0x3A, 0x3E, 0x39, 0x4E}), stepping(7, 0x50, 0x6A, 2)})},
        {KeywordRow(u"#pr1"), C, {4, 0x1A}, with(4, {0x1A})},
        {KeywordRow(u"#profit"), C, {7, 0x1E}, with(7, {0x1E})},
        {KeywordRow(u"#sta"), C, {3, 0x41}, with(3, {0x41})},
        {KeywordRow(u"#lco"), C, {3, 0x42}, with(3, {0x42})},
        {KeywordRow(u"#cal"), C, {2, 0x07}, with(2, {0x07})},
        {KeywordRow(u"=who"), N, {5, 0x16}, with(5, {0x16})},
        {KeywordRow(u"#mar"), C, {3, 0x43}, with(3, {0x43})},
        {KeywordRow(u"#ann"), C, {3, 0x44}, with(3, {0x44})},
        {KeywordRow(u"#nin"), C, {3, 0x45}, with(3, {0x45})},
        {KeywordRow(u"#ell"), C, {3, 0x46}, with(3, {0x46})},
        {KeywordRow(u"#eve"), C, {3, 0x47}, with(3, {0x47})},
        {KeywordRow(u"#tom"), C, {3, 0x48}, with(3, {0x48})},
        {KeywordRow(u"#cor"), C, {3, 0x49}, with(3, {0x49})},
        {KeywordRow(u"#pot"), C, {3, 0x4A}, with(3, {0x4A})},
        {KeywordRow(u"#tur"), C, {3, 0x4B}, with(3, {0x4B})},
        {KeywordRow(u"#hap"), C, {3, 0x4C}, with(3, {0x4C})},
        {KeywordRow(u"#dev"), C, {3, 0x70}, with(3, {0x70})},
        {KeywordRow(u"=dea"), N, {6, 0x1A}, with(6, {0x1A})},
        {KeywordRow(u"=son"), N, {4, 0x1E}, with(4, {0x1E, 0x1F, 0x21, 0x22})},
        // The one row whose written form is not the first form read.
        {KeywordRow(u"#ran"), C, {3, 0x6F}, with(3, {0x6B, 0x6C, 0x6D, 0x6E, 0x6F})},
    };
}

// `rows` is declared before `keywords`, so it is built first; the constructor reads it, and each
// Keyword's readForms span points into a row's vector.
struct Tables {
    std::vector<Row> rows = makeRows();
    std::vector<Keyword> keywords;
    Tables() {
        for (const Row& row : rows) {
            // The row's index into kKeywordNames supplies the name and the cheat-sheet meaning
            // that the row itself does not hold.
            const KeywordName& named = kKeywordNames[row.named];
            keywords.push_back(
                {named.name, row.control, row.written, row.readForms, named.meaning});
        }
    }
};

// Built on the first call and then kept until the program ends, so the spans that KeywordTable
// returns never dangle.
const Tables& tables() {
    static const Tables instance;
    return instance;
}

}  // namespace

// For example, word 0x00 gives 'a', 0x1B gives 'B' (0x1B - 0x1A = 1), and 0xB5 gives '3'.
std::optional<char16_t> FontCharacter(std::uint16_t word) {
    if (word < kFirstUpper) {
        return static_cast<char16_t>(u'a' + word);
    }
    if (word < kFirstPunctuation) {
        return static_cast<char16_t>(u'A' + (word - kFirstUpper));
    }
    if (word < kFirstHigh) {
        return kPunctuation[word - kFirstPunctuation];
    }
    if (word < kSingleCharacterWords) {
        return kHighCharacters[word - kFirstHigh];
    }
    // The space word is shown as '~' rather than as a blank; words from 0x74 to 0xB0, among them
    // kLineBreak, fall through to nothing.
    if (word == kSpaceWord) {
        return u'~';
    }
    if (word >= kFirstDigit && word < kFirstDigit + 10) {
        return static_cast<char16_t>(u'0' + (word - kFirstDigit));
    }
    return std::nullopt;
}

// A view of the static keyword vector; it stays valid for the whole run.
std::span<const Keyword> KeywordTable() {
    return tables().keywords;
}

}  // namespace dialogue
