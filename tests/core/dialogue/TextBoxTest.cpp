// The game's text box as the editor lays it out, Wrap Text and pasted text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialogue/TextBox.h"

namespace {

using dialogue::BoxGlyph;
using dialogue::BoxLayout;
using dialogue::BoxLine;
using dialogue::LayOutBox;
using dialogue::PastedText;
using dialogue::WrapText;

// What a line shows, one character a column: a keyword or field as its text
// padded with "+" to its width, so that the columns can be compared.
std::u16string shown(const BoxLine& line) {
    std::u16string out;
    for (const BoxGlyph& glyph : line.glyphs) {
        EXPECT_EQ(glyph.column, static_cast<int>(out.size()));
        std::u16string cell = glyph.text.substr(0, static_cast<std::size_t>(glyph.width));
        cell.resize(static_cast<std::size_t>(glyph.width), u'+');
        out += cell;
    }
    return out;
}

std::vector<std::u16string> lines(const BoxLayout& layout) {
    std::vector<std::u16string> out;
    for (const auto& page : layout.pages) {
        EXPECT_LE(page.lines.size(), static_cast<std::size_t>(dialogue::kBoxLines));
        for (const auto& line : page.lines) {
            out.push_back(shown(line));
        }
    }
    return out;
}

TEST(TextBoxTest, APaddedMessageFillsThreeLinesWithNoCutWord) {
    const std::u16string text =
        u"Hello.~You~are~the~one~who~~is~supposed~to~work~at~this~ranch~today.";
    const BoxLayout layout = LayOutBox(text);
    ASSERT_EQ(layout.pages.size(), 1u);
    EXPECT_EQ(lines(layout),
              (std::vector<std::u16string>{u"Hello. You are the one who  ",
                                           u"is supposed to work at this ", u"ranch today."}));
    EXPECT_EQ(layout.cutWords, 0u);
    EXPECT_FALSE(layout.pages[0].pastEnd);
    // Each glyph knows where in the text it comes from.
    const BoxGlyph& r = layout.pages[0].lines[2].glyphs[0];
    EXPECT_EQ(r.position, text.find(u"ranch"));
    EXPECT_EQ(layout.pages[0].lines[0].glyphs[6].kind, BoxGlyph::Kind::Space);
}

TEST(TextBoxTest, AWordOverTheEdgeIsCut) {
    const BoxLayout layout = LayOutBox(u"Hello~you~are~the~one~who~is~supposed~to~work.");
    EXPECT_EQ(lines(layout)[0], u"Hello you are the one who is");
    EXPECT_EQ(lines(layout)[1], u" supposed to work.");
    EXPECT_EQ(layout.cutWords, 0u);  // "is" ends at the edge; the space goes on

    const BoxLayout cut = LayOutBox(u"Hello~you~are~the~one~who~supposed~to~work.");
    EXPECT_EQ(lines(cut)[0], u"Hello you are the one who su");
    EXPECT_EQ(lines(cut)[1], u"pposed to work.");
    EXPECT_EQ(cut.cutWords, 1u);
    EXPECT_TRUE(cut.pages[0].lines[0].cutWord);
    EXPECT_FALSE(cut.pages[0].lines[1].cutWord);
}

TEST(TextBoxTest, LineBreaksEndLinesAndThreeLinesMakeAPage) {
    const BoxLayout layout = LayOutBox(u"One\r\n\r\nTwo\r\nThree\r\n\r\nFour");
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_EQ(lines(layout), (std::vector<std::u16string>{u"One", u"Two", u"Three", u"Four"}));
    // A break right after a full line ends only that line.
    const std::u16string full(28, u'a');
    EXPECT_EQ(lines(LayOutBox(full + u"\r\n\r\nb")), (std::vector<std::u16string>{full, u"b"}));
}

TEST(TextBoxTest, APageOfNothingButPaddingIsPastTheEnd) {
    const std::u16string line(27, u'a');
    const BoxLayout layout =
        LayOutBox(line + u"~" + line + u"~" + line + u"~" + std::u16string(5, u'~'));
    ASSERT_EQ(layout.pages.size(), 2u);
    EXPECT_FALSE(layout.pages[0].pastEnd);
    EXPECT_TRUE(layout.pages[1].pastEnd);
}

TEST(TextBoxTest, AQuestionShowsItsAnswersOnTheLinesAfterIt) {
    const BoxLayout layout = LayOutBox(u"Will~you~buy~it?^2\r\n\r\n", u"~Yes\r\n***\r\n~No");
    EXPECT_EQ(lines(layout), (std::vector<std::u16string>{u"Will you buy it?", u" Yes", u" No"}));
    const auto& yes = layout.pages[0].lines[1].glyphs;
    for (const BoxGlyph& glyph : yes) {
        EXPECT_EQ(glyph.kind, BoxGlyph::Kind::Answer);
    }
    EXPECT_EQ(yes[1].text, u"Y");
    EXPECT_EQ(yes[1].position, 1u);  // in the answers' text
}

TEST(TextBoxTest, KeywordsTakeTheWidthTheGamePrints) {
    struct Case {
        std::u16string keyword;
        int width;
    };
    for (const Case& c : {Case{u"=you", 4}, Case{u"=day", 9}, Case{u"=sea", 6}, Case{u"#mon", 7},
                          Case{u"#num", 2}, Case{u"#profit", 7}}) {
        const BoxLayout layout = LayOutBox(u"It~is~" + c.keyword + u".");
        const auto& glyphs = layout.pages[0].lines[0].glyphs;
        ASSERT_EQ(glyphs.size(), 8u) << std::string(c.keyword.begin(), c.keyword.end());
        EXPECT_EQ(glyphs[6].kind, BoxGlyph::Kind::Keyword);
        EXPECT_EQ(glyphs[6].text, c.keyword);
        EXPECT_EQ(glyphs[6].width, c.width);
        EXPECT_EQ(glyphs[7].column, 6 + c.width);
    }
    // "=day" at column 24 runs over the edge: a cut word.
    const BoxLayout over = LayOutBox(std::u16string(24, u'a') + u"~=day");
    EXPECT_EQ(lines(over),
              (std::vector<std::u16string>{std::u16string(24, u'a') + u" =da", u"=day++"}));
    EXPECT_EQ(over.cutWords, 1u);
}

TEST(TextBoxTest, AFieldLeftAsCodeTextIsLaidOutAsItsOwnTextAndMarked) {
    const BoxLayout layout = LayOutBox(u"Hi~FDFFzz!");
    const auto& glyphs = layout.pages[0].lines[0].glyphs;
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_EQ(glyphs[3].kind, BoxGlyph::Kind::UnknownField);
    EXPECT_EQ(glyphs[3].text, u"FDFFzz");
    EXPECT_EQ(glyphs[3].width, 6);
    EXPECT_EQ(glyphs[4].column, 9);
}

// Every word starts where it fits; nothing of the text is lost but padding.
void expectWrapped(const std::u16string& text, const std::u16string& wrapped) {
    EXPECT_EQ(LayOutBox(wrapped).cutWords, 0u);
    EXPECT_EQ(WrapText(wrapped), wrapped) << "wrapping twice changes the text";
    std::u16string withoutPadding = wrapped;
    std::u16string original = text;
    std::erase(withoutPadding, u'~');
    std::erase(original, u'~');
    EXPECT_EQ(withoutPadding, original);
}

TEST(TextBoxTest, WrapTextPadsSoThatNoWordIsCut) {
    const std::u16string text =
        u"Hello.~You~are~the~one~who~is~supposed~to~work~at~this~ranch~today.";
    const std::u16string wrapped = WrapText(text);
    EXPECT_EQ(wrapped, u"Hello.~You~are~the~one~who~~is~supposed~to~work~at~this~ranch~today.");
    expectWrapped(text, wrapped);
    const std::u16string translated =
        u"Hallo.~Du~bist~derjenige,~der~heute~auf~dieser~Farm~arbeiten~soll.";
    const std::u16string result = WrapText(translated);
    EXPECT_EQ(lines(LayOutBox(result)),
              (std::vector<std::u16string>{u"Hallo. Du bist derjenige,   ",
                                           u"der heute auf dieser Farm   ", u"arbeiten soll."}));
    expectWrapped(translated, result);
}

TEST(TextBoxTest, WrapTextKeepsKeywordsCodeTextLineBreaksAndQuestions) {
    const std::vector<std::u16string> texts = {
        u"On~=day,~the~#num=num~of~=sea,~=you~gets~#mon~gold~and~FDFFzz~more.",
        u"First~line~is~short.\r\n\r\nThe~second~line~is~rather~long~and~goes~on~and~on.",
        u"Do~you~want~to~buy~this~wonderful~thing~for~#mon~gold?^2\r\n\r\n",
        u"A~verylongwordthatdoesnotfitonanyline~at~all~in~this~box.",
    };
    for (const std::u16string& text : texts) {
        const std::u16string wrapped = WrapText(text);
        if (text.find(u"verylong") == std::u16string::npos) {
            expectWrapped(text, wrapped);
        } else {
            EXPECT_EQ(WrapText(wrapped), wrapped);
        }
        for (std::u16string_view kept : {u"=day", u"#num=num", u"FDFFzz", u"\r\n\r\n", u"^2"}) {
            EXPECT_EQ(text.find(kept) == std::u16string::npos,
                      wrapped.find(kept) == std::u16string::npos);
        }
    }
    EXPECT_TRUE(WrapText(texts[2]).ends_with(u"gold?^2\r\n\r\n"));
}

TEST(TextBoxTest, AnEdgeOfTheImagesOwnTextAlwaysPartsWords) {
    // "The~sky" ends at the edge, "will" starts the next line: in the text
    // the image holds, that edge is the space between them.
    const std::u16string existing =
        u"aaaaa~bbbb~cccc~dddd~The~sky"
        u"will~be~clear.";
    EXPECT_EQ(WrapText(existing, existing), existing);
    // An edit further on does not change it; typed text that is cut there
    // would be joined.
    const std::u16string edited = existing + u"~More~words~here.";
    const std::u16string wrapped = WrapText(edited, existing);
    EXPECT_TRUE(wrapped.starts_with(existing)) << std::string(wrapped.begin(), wrapped.end());
    EXPECT_EQ(WrapText(wrapped, existing), wrapped);
    EXPECT_EQ(WrapText(existing).find(u"skywill") != std::u16string::npos, true);
}

TEST(TextBoxTest, AnEdgeBetweenTwoWordsIsKept) {
    // "Hello." ends at the edge and "You" starts the next line: two words,
    // the edge is their space.
    const std::u16string line = u"Well,~I~said~it~once:~Hello.You~know.";
    EXPECT_EQ(LayOutBox(line).cutWords, 0u);
    EXPECT_EQ(WrapText(line), line);

    // A cut word on the line before moves them off the edge: a space keeps
    // them apart, never joined into one word.
    const std::u16string text =
        std::u16string(24, u'a') + u"~bbbbbb~Well~said~it~soon~Hello.You~know.";
    EXPECT_EQ(LayOutBox(text).cutWords, 1u);
    const std::u16string wrapped = WrapText(text);
    EXPECT_EQ(wrapped,
              std::u16string(24, u'a') + u"~~~~bbbbbb~Well~said~it~soon~~~~Hello.~You~know.");
    EXPECT_EQ(LayOutBox(wrapped).cutWords, 0u);
    EXPECT_EQ(WrapText(wrapped), wrapped);
}

TEST(TextBoxTest, PastedTextBecomesTypedText) {
    struct Case {
        std::u16string pasted;
        std::u16string typed;
    };
    const std::vector<Case> cases = {
        {u"a b", u"a~b"},
        {u"a\tb", u"a~b"},
        {u"well-known", u"well_known"},
        {u"one\ntwo", u"one\r\ntwo"},
        {u"one\rtwo", u"one\r\ntwo"},
        {u"one\r\ntwo", u"one\r\ntwo"},
        {u"one\n\ntwo", u"one\r\n\r\ntwo"},
        {u"=you~#mon", u"=you~#mon"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PastedText(c.pasted), c.typed);
    }
}

}  // namespace
