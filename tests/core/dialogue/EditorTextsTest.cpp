#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/PieceSearch.h"

namespace {

TEST(EditorTexts, MoveTableQuestionNamesBothPlacesWithTheHeader) {
    const std::string expected512 =
        "The pointer table for the text is in its original location.\r\n"
        "Tessel will work just fine, but you cannot add to this table, as you'd overwrite "
        "important data.\r\n"
        "\r\n"
        "Have Tessel move this table to its prefered location ($1ACD70)?\r\n"
        "This will allow the table to be expanded to nearly 4x its original size with no ill "
        "effects.\r\n"
        "The old pointer table ($19DF6) will be cleared for other uses.\r\n"
        "\r\n"
        "Any text changes will be saved when this is done.";
    EXPECT_EQ(dialogue::MoveTableQuestion(512), expected512);
    const std::string without = dialogue::MoveTableQuestion(0);
    EXPECT_NE(without.find("($1ACB70)?"), std::string::npos);
    EXPECT_NE(without.find("($19BF6) will"), std::string::npos);
}

TEST(EditorTexts, ListLinesAreBareHexOrNew) {
    EXPECT_EQ(dialogue::EntryLine(0x1B0000), "1B0000");
    EXPECT_EQ(dialogue::EntryLine(0x9A), "9A");
    EXPECT_EQ(dialogue::EntryLine(0), "0");
    EXPECT_EQ(dialogue::EntryLine(-1), "New");
}

TEST(PieceSearch, NextMatchAfterTheCurrentPiece) {
    std::vector<dialogue::TextPiece> pieces(5);
    pieces[0].Text = u"Yes";
    pieces[1].Text = u"";
    pieces[2].Text = u"no";
    pieces[3].Text = u"yes";
    const auto holdsYes = [](const std::u16string& text) { return text.find(u"es") != text.npos; };
    EXPECT_EQ(dialogue::FindNextPiece(pieces, -1, false, holdsYes), 0u);
    EXPECT_EQ(dialogue::FindNextPiece(pieces, 0, false, holdsYes), 3u);
    EXPECT_EQ(dialogue::FindNextPiece(pieces, 3, false, holdsYes), std::nullopt);
    // An empty search text finds the next piece that is not empty.
    EXPECT_EQ(dialogue::FindNextPiece(pieces, 0, true, holdsYes), 2u);
    EXPECT_EQ(dialogue::FindNextPiece(pieces, 3, true, holdsYes), std::nullopt);
}

TEST(PieceSearch, KeyPreviewTurnsSpaceAndHyphen) {
    EXPECT_EQ(dialogue::PreviewCharacter(u' '), u'~');
    EXPECT_EQ(dialogue::PreviewCharacter(u'-'), u'_');
    for (char16_t kept : {u'a', u'~', u'_', u'=', u'#', u'\r'}) {
        EXPECT_EQ(dialogue::PreviewCharacter(kept), kept);
    }
}

}  // namespace
