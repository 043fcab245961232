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
        for (const auto& line : page.lines) {
            out.push_back(shown(line));
        }
    }
    return out;
}

std::u16string letters(std::size_t count) {
    std::u16string out;
    for (std::size_t k = 0; k < count; ++k) {
        out += static_cast<char16_t>(u'a' + k % 26);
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
    EXPECT_TRUE(dialogue::PageFaults(layout).empty());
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

TEST(TextBoxTest, ALineBreakIsAPageBreak) {
    const BoxLayout layout = LayOutBox(u"One\r\n\r\nTwo\r\nThree");
    ASSERT_EQ(layout.pages.size(), 3u);
    EXPECT_EQ(lines(layout), (std::vector<std::u16string>{u"One", u"Two", u"Three"}));
    EXPECT_TRUE(layout.pages[0].prompt);
    EXPECT_TRUE(layout.pages[1].prompt);
    EXPECT_FALSE(layout.pages[2].prompt);
    // A full line and a break: the next page, not an empty line.
    const std::u16string full(28, u'a');
    const BoxLayout after = LayOutBox(full + u"\r\n\r\nb");
    ASSERT_EQ(after.pages.size(), 2u);
    EXPECT_EQ(lines(after), (std::vector<std::u16string>{full, u"b"}));
}

// The page rules as measured in the running game.
TEST(TextBoxTest, APageShowsThreeLinesAndThePromptTakesTheLastColumn) {
    struct Case {
        const char* what;
        std::u16string text;
        std::vector<dialogue::PageFault> faults;
        std::size_t pages;
    };
    const std::u16string field = letters(80) + u"=day";
    const std::vector<Case> cases = {
        {"84 columns on a last page fit", letters(84), {}, 1},
        {"83 columns before another page fit", letters(83) + u"\r\n\r\nNext", {}, 2},
        {"84 with another page after hide the last", letters(84) + u"\r\n\r\nNext", {{1, 0}}, 2},
        {"85 lose one", letters(85), {{1, 1}}, 1},
        {"85 before another page", letters(85) + u"\r\n\r\nx", {{1, 1}}, 2},
        {"a trailing page break shows an empty page", u"Hello.\r\n\r\n", {}, 2},
        {"seven lines on page 2", u"Hi.\r\n\r\n" + letters(7 * 28), {{2, 4 * 28}}, 2},
        {"a field's width at the edge runs on", field, {{1, 5}}, 1},
        {"padding past the box shows nothing", letters(84) + u"~~~~~", {}, 1},
        {"a space under the prompt hides nothing", letters(83) + u"~\r\n\r\nx", {}, 2},
    };
    for (const Case& c : cases) {
        const BoxLayout layout = LayOutBox(c.text);
        const auto faults = dialogue::PageFaults(layout);
        ASSERT_EQ(faults.size(), c.faults.size()) << c.what;
        for (std::size_t k = 0; k < faults.size(); ++k) {
            EXPECT_EQ(faults[k].page, c.faults[k].page) << c.what;
            EXPECT_EQ(faults[k].columnsPast, c.faults[k].columnsPast) << c.what;
        }
        EXPECT_EQ(layout.pages.size(), c.pages) << c.what;
    }
}

TEST(TextBoxTest, LinesPastTheThirdAreHiddenAndAnEmptyLastPageIsMarked) {
    const BoxLayout layout = LayOutBox(letters(100) + u"\r\n\r\n");
    ASSERT_EQ(layout.pages.size(), 2u);
    const auto& page = layout.pages[0];
    ASSERT_EQ(page.lines.size(), 4u);
    EXPECT_FALSE(page.lines[2].hidden);
    EXPECT_TRUE(page.lines[3].hidden);
    EXPECT_EQ(shown(page.lines[3]), letters(100).substr(84));
    EXPECT_EQ(page.columnsPast, 16);
    EXPECT_TRUE(page.underPrompt);
    EXPECT_FALSE(page.empty);
    EXPECT_TRUE(layout.pages[1].empty);
    EXPECT_FALSE(layout.pages[1].prompt);
    // An empty text is one page, not a fault.
    const BoxLayout none = LayOutBox(u"");
    ASSERT_EQ(none.pages.size(), 1u);
    EXPECT_FALSE(none.pages[0].empty);
}

TEST(TextBoxTest, AQuestionShowsItsAnswersOnTheLinesAfterIt) {
    const BoxLayout layout = LayOutBox(u"Will~you~buy~it?^2\r\n\r\n", u"~Yes\r\n***\r\n~No");
    EXPECT_EQ(lines(layout), (std::vector<std::u16string>{u"Will you buy it?", u" Yes", u" No"}));
    EXPECT_TRUE(layout.question);
    // A question's lines are its own: a break ends a line, three make a page,
    // and the page rules leave it alone.
    const BoxLayout asked = LayOutBox(u"One\r\n\r\nTwo\r\n\r\nThree\r\n\r\nFour?^2\r\n\r\n");
    EXPECT_EQ(asked.pages.size(), 2u);
    EXPECT_EQ(lines(asked), (std::vector<std::u16string>{u"One", u"Two", u"Three", u"Four?"}));
    EXPECT_TRUE(dialogue::PageFaults(asked).empty());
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

std::u16string withoutSpacing(std::u16string text) {
    std::erase_if(text, [](char16_t c) { return c == u'~' || c == u'\r' || c == u'\n'; });
    return text;
}

// Every word starts where it fits, every page fits the box, and nothing of
// the text is lost but padding; wrapping again changes nothing.
void expectWrapped(const std::u16string& text, const std::u16string& wrapped,
                   const std::u16string& existing = {}) {
    const BoxLayout layout = LayOutBox(wrapped, {}, existing);
    EXPECT_EQ(layout.cutWords, 0u);
    EXPECT_TRUE(dialogue::PageFaults(layout).empty());
    EXPECT_EQ(WrapText(wrapped, existing), wrapped) << "wrapping twice changes the text";
    EXPECT_EQ(withoutSpacing(wrapped), withoutSpacing(text));
}

// The lines of every page, each line's end marked, as one string.
std::u16string shownLines(const std::u16string& text) {
    std::u16string out;
    for (const std::u16string& line : lines(LayOutBox(text))) {
        out += line + u"|";
    }
    return out;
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

TEST(TextBoxTest, WrapStartsANewPageWhereAPageRunsPastTheBox) {
    // A French greeting of about twice the original's length: seven lines
    // in one page.
    const std::u16string greeting =
        u"Bonjour~et~bienvenue~dans~notre~petite~ville.~Je~suis~le~maire~et~je~suis~"
        u"tres~heureux~de~te~voir~ici.~Ton~grand_pere~nous~parlait~souvent~de~toi~et~"
        u"de~ta~famille.~Nous~esperons~que~tu~aimeras~la~vie~a~la~ferme.";
    ASSERT_FALSE(dialogue::PageFaults(greeting).empty());
    const std::u16string wrapped = WrapText(greeting);
    expectWrapped(greeting, wrapped);
    // A sentence end on the page is preferred to the last word that fits.
    EXPECT_NE(wrapped.find(u"ville.\r\n\r\nJe"), std::u16string::npos)
        << std::string(wrapped.begin(), wrapped.end());
    EXPECT_GE(LayOutBox(wrapped).pages.size(), 3u);

    // No sentence end: the page breaks before the first word that does not
    // fit, and no page starts with a space.
    const std::u16string words =
        u"aaaa~bbbb~cccc~dddd~eeee~ffff~gggg~hhhh~iiii~jjjj~kkkk~llll~"
        u"mmmm~nnnn~oooo~pppp~qqqq~rrrr";
    const std::u16string broken = WrapText(words);
    expectWrapped(words, broken);
    EXPECT_NE(broken.find(u"oooo\r\n\r\npppp"), std::u16string::npos)
        << std::string(broken.begin(), broken.end());

    // 84 columns fit a last page; with another page after, the prompt's
    // column stays free.
    const std::u16string full = letters(27) + u"~" + letters(27) + u"~" + letters(24) + u"~xyz";
    ASSERT_EQ(full.size(), 84u);
    EXPECT_EQ(WrapText(full), full);
    const std::u16string followed = full + u"\r\n\r\nNext.";
    const std::u16string moved = WrapText(followed);
    expectWrapped(followed, moved);
    EXPECT_TRUE(moved.ends_with(u"\r\n\r\nxyz\r\n\r\nNext."))
        << std::string(moved.begin(), moved.end());
}

TEST(TextBoxTest, WrapNeverPutsASpaceInsideAWordNorPartsPunctuation) {
    struct Case {
        const char* what;
        std::u16string text;
        std::u16string mustHold;
    };
    const std::vector<Case> cases = {
        // "grand_" ends line 1: a word may go on after its hyphen.
        {"a hyphen at the edge", letters(21) + u"~grand_pere~est~la.", u"grand_pere"},
        // Moved off the edge by the word before it: kept whole.
        {"a hyphen moved off the edge", letters(20) + u"~grand_pere~est~la.", u"grand_pere"},
        {"an ellipsis at the edge", letters(23) + u"~but...it~was~fine.", u"but...it"},
        {"a question mark and an ellipsis", letters(22) + u"~What?...~Oh.", u"What?..."},
    };
    for (const Case& c : cases) {
        for (const std::u16string& existing : {std::u16string(), c.text}) {
            const std::u16string wrapped = WrapText(c.text, existing);
            expectWrapped(c.text, wrapped, existing);
            EXPECT_NE(wrapped.find(c.mustHold), std::u16string::npos) << c.what;
            const std::u16string shown = shownLines(wrapped);
            EXPECT_EQ(shown.find(u"|."), std::u16string::npos) << c.what;
        }
    }
    // The hyphen at the edge is no cut word.
    EXPECT_EQ(LayOutBox(letters(21) + u"~grand_pere").cutWords, 0u);
    EXPECT_EQ(WrapText(letters(21) + u"~grand_pere"), letters(21) + u"~grand_pere");
}

TEST(TextBoxTest, APartlyChangedEntryKeepsTheImagesEdges) {
    // As the image holds it: "the" ends line 1 and "ranch" starts line 2;
    // "wonderful" ends line 2 and "parents" starts line 3.
    const std::u16string existing =
        u"Hello!~I~am~now~managing~the"
        u"ranch~with~my~dear~wonderful"
        u"parents~from~today.";
    ASSERT_EQ(lines(LayOutBox(existing))[1], u"ranch with my dear wonderful");
    const BoxLayout asHeld = LayOutBox(existing, {}, existing);
    EXPECT_EQ(asHeld.cutWords, 0u);
    // Without the image's text those edges look like cut words.
    EXPECT_EQ(LayOutBox(existing).cutWords, 2u);

    // The start changed, the rest as it was.
    const std::u16string edited =
        u"Hi!~I~am~now~managing~the"
        u"ranch~with~my~dear~wonderful"
        u"parents~from~today.";
    const std::u16string wrapped = WrapText(edited, existing);
    expectWrapped(edited, wrapped, existing);
    // Each pair apart on a line, or on either side of an edge.
    const std::u16string shown = shownLines(wrapped);
    for (std::u16string_view joined : {u"theranch", u"wonderfulparents"}) {
        EXPECT_EQ(shown.find(joined), std::u16string::npos)
            << std::string(shown.begin(), shown.end());
    }
    // An edit inside one of the two words leaves its edge to the letters.
    const std::u16string changedWord =
        u"Hi!~I~am~now~managing~thx"
        u"ranch~with~my~dear~wonderful"
        u"parents~from~today.";
    EXPECT_NE(WrapText(changedWord, existing).find(u"thxranch"), std::u16string::npos);

    // A page of the image that runs past the box was never laid out by
    // looking at the game (an imported translation): its edges tell nothing.
    std::u16string imported = letters(22) + u"~heureux~";
    for (int k = 0; k < 16; ++k) {
        imported += u"mot~";
    }
    imported += u"fin.";
    ASSERT_EQ(lines(LayOutBox(imported))[1].substr(0, 2), u"ux");
    const std::u16string rewrapped = WrapText(imported, imported);
    expectWrapped(imported, rewrapped, imported);
    EXPECT_NE(rewrapped.find(u"heureux"), std::u16string::npos);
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
