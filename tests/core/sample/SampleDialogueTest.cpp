/*
 * Checks the generated sample dialogue block against the stored word format, not against the
 * generator. walk reads each entry from its table offset as 16-bit little-endian words. It ends a
 * piece at FFFF or at FFFE followed by an answer count, and takes FFFD and FFFC as three-word
 * variable fields. It counts line breaks and code-text words, and records anything else it does
 * not know as a problem. The tests then check the offsets, that the block builds the same each
 * time, that no piece crosses a 0x8000 bank, and the zero fill at bank ends. They also check
 * message lengths, that every field and answer count occurs, and that short tables close every
 * question.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/sample/SampleDialogue.h"

namespace {

using Field = std::array<std::uint16_t, 3>;

// No piece may span two 0x8000-byte banks of offsets.
constexpr std::uint32_t kBank = 0x8000;
constexpr std::uint32_t kNextBlock = 0x1E0000;  // the dialogue must end before this
// These length bounds apply only to messages and questions, not to answers.
constexpr std::size_t kMinMessageBytes = 40;
constexpr std::size_t kMaxMessageBytes = 400;

// The written forms of the variable fields, restated here so that the test
// checks the generator against the stored format rather than against itself.
const std::vector<std::pair<std::string, Field>> kFields = {
    {"=you", {0xFFFD, 0x0004, 0x0009}}, {"=dog", {0xFFFD, 0x0004, 0x0001}},
    {"=hor", {0xFFFD, 0x0004, 0x0002}}, {"=cow", {0xFFFD, 0x0004, 0x0003}},
    {"#cow", {0xFFFC, 0x0002, 0x0002}}, {"#chi", {0xFFFC, 0x0002, 0x0003}},
    {"#mat", {0xFFFC, 0x0003, 0x0004}}, {"#woo", {0xFFFC, 0x0003, 0x0005}},
    {"#fee", {0xFFFC, 0x0003, 0x0006}}, {"=day", {0xFFFD, 0x0009, 0x000C}},
    {"#num", {0xFFFC, 0x0002, 0x000B}}, {"=num", {0xFFFD, 0x0002, 0x000D}},
    {"=sea", {0xFFFD, 0x0006, 0x000E}}, {"#mon", {0xFFFC, 0x0007, 0x0001}},
    {"#pr1", {0xFFFC, 0x0004, 0x001A}}, {"#profit", {0xFFFC, 0x0007, 0x001E}},
    {"#sta", {0xFFFC, 0x0003, 0x0041}}, {"#lco", {0xFFFC, 0x0003, 0x0042}},
    {"#cal", {0xFFFC, 0x0002, 0x0007}}, {"=who", {0xFFFD, 0x0005, 0x0016}},
    {"#mar", {0xFFFC, 0x0003, 0x0043}}, {"#ann", {0xFFFC, 0x0003, 0x0044}},
    {"#nin", {0xFFFC, 0x0003, 0x0045}}, {"#ell", {0xFFFC, 0x0003, 0x0046}},
    {"#eve", {0xFFFC, 0x0003, 0x0047}}, {"#tom", {0xFFFC, 0x0003, 0x0048}},
    {"#cor", {0xFFFC, 0x0003, 0x0049}}, {"#pot", {0xFFFC, 0x0003, 0x004A}},
    {"#tur", {0xFFFC, 0x0003, 0x004B}}, {"#hap", {0xFFFC, 0x0003, 0x004C}},
    {"#dev", {0xFFFC, 0x0003, 0x0070}}, {"=dea", {0xFFFD, 0x0006, 0x001A}},
    {"=son", {0xFFFD, 0x0004, 0x001E}}, {"#ran", {0xFFFC, 0x0003, 0x006F}},
};

bool isCharacter(std::uint16_t word) {
    // Words up to 0x42, and 0xB1 through 0xBB, are characters. Any other word not handled earlier
    // in walk is reported as unknown.
    return word <= 0x0042 || (word >= 0x00B1 && word <= 0x00BB);
}

bool isCodeText(std::uint16_t word) {
    // Code-text words only increase the count; their meaning is not checked.
    return word >= 0x0074 && word <= 0x00A1;
}

std::string hex(std::uint32_t value) {
    char text[16];
    // Uppercase hex without a prefix, used in problem messages.
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

struct Piece {
    // start is the entry's offset. end is one past the last word read, including the terminator
    // and any answer count.
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    // Both the counts and the problems go into sets or lists, so one walk serves several tests.
    std::uint16_t answers = 0;  // n for a question piece (ends in FFFE n), else 0 (ends in FFFF)
};

// What reading every piece word by word from its table offset found.
struct Walk {
    std::vector<Piece> pieces;
    std::set<Field> fields;
    std::set<std::uint16_t> answerCounts;
    std::size_t lineBreaks = 0;
    std::size_t codeWords = 0;
    std::vector<std::string> problems;
};

Walk walk(const cli::SampleDialogue& dialogue, std::uint32_t blockStart) {
    Walk out;
    const std::uint32_t blockEnd = blockStart + static_cast<std::uint32_t>(dialogue.block.size());
    for (const std::uint32_t start : dialogue.entryOffsets) {
        Piece piece{start, start, 0};
        // at is a reference to piece.end, so each word read moves the piece's end too.
        std::uint32_t& at = piece.end;
        auto next = [&](std::uint16_t& word) {
            // A word must lie wholly inside [blockStart, blockEnd). A piece that runs off the end
            // is recorded once, and the piece stops there.
            if (at < blockStart || at + 2 > blockEnd) {
                out.problems.push_back("piece at " + hex(start) + " runs out of the block");
                return false;
            }
            const std::size_t index = at - blockStart;
            word =
                static_cast<std::uint16_t>(dialogue.block[index] | dialogue.block[index + 1] << 8);
            at += 2;
            return true;
        };
        std::uint16_t word = 0;
        while (next(word) && word != 0xFFFF) {
            // FFFE ends the piece just as FFFF does, but one more word gives the number of answers
            // that follow. Only counts from 2 to 5 are accepted.
            if (word == 0xFFFE) {
                if (next(piece.answers)) {
                    out.answerCounts.insert(piece.answers);
                    if (piece.answers < 2 || piece.answers > 5) {
                        out.problems.push_back("question at " + hex(start) + " with " +
                                               std::to_string(piece.answers) + " answers");
                    }
                }
                break;
            }
            if (word == 0xFFFD || word == 0xFFFC) {
                Field field{word, 0, 0};
                // A field is its marker plus the next two words, kept in a set so that each
                // distinct field is checked once below.
                if (next(field[1]) && next(field[2])) {
                    out.fields.insert(field);
                }
            } else if (word == 0x00A2) {
                ++out.lineBreaks;
            } else if (isCodeText(word)) {
                ++out.codeWords;
            } else if (!isCharacter(word)) {
                out.problems.push_back("unknown word " + hex(word) + " at " + hex(at - 2));
            }
        }
        out.pieces.push_back(piece);
    }
    // Every distinct field found must match an entry of kFields exactly, all three words.
    for (const Field& field : out.fields) {
        bool known = false;
        for (const auto& [name, words] : kFields) {
            known = known || words == field;
        }
        if (!known) {
            out.problems.push_back("unknown field " + hex(field[0]) + " " + hex(field[1]) + " " +
                                   hex(field[2]));
        }
    }
    return out;
}

// Every question is followed by exactly its n answers, each ending in FFFF,
// and no question is left waiting for answers at the end of the table.
void expectAnswersFollowQuestions(const std::vector<Piece>& pieces) {
    // pending counts the answers still owed to the last question. For example, answers 3, 0, 0, 0
    // leave pending at 0, while a question seen during that run is reported. A table that ends
    // with answers still owed fails the last check.
    std::size_t pending = 0;
    for (const Piece& piece : pieces) {
        if (pending > 0) {
            EXPECT_EQ(piece.answers, 0) << "answer at " << hex(piece.start) << " is a question";
            --pending;
        } else {
            pending = piece.answers;
        }
    }
    EXPECT_EQ(pending, 0u);
}

const cli::SampleDialogue& sample() {
    // Built once and shared by every test that uses sample(), since the full table is large.
    static const cli::SampleDialogue dialogue =
        cli::BuildSampleDialogue(cli::kSampleDialogueStart, cli::kSampleDialogueEntries);
    return dialogue;
}

TEST(SampleDialogue, OffsetsAscendInsideTheBlockAndRepeat) {
    const cli::SampleDialogue& dialogue = sample();
    const std::uint32_t start = cli::kSampleDialogueStart;
    const std::uint32_t end = start + static_cast<std::uint32_t>(dialogue.block.size());
    ASSERT_EQ(dialogue.entryOffsets.size(), cli::kSampleDialogueEntries);
    // The first entry starts at the block's start. Offsets rise strictly, and the whole block ends
    // before kNextBlock.
    EXPECT_EQ(dialogue.entryOffsets.front(), start);
    for (std::size_t k = 1; k < dialogue.entryOffsets.size(); ++k) {
        EXPECT_LT(dialogue.entryOffsets[k - 1], dialogue.entryOffsets[k]) << "entry " << k;
    }
    EXPECT_LT(dialogue.entryOffsets.back(), end);
    EXPECT_LT(end, kNextBlock);
    EXPECT_GT(dialogue.block.size(), 150'000u);

    // A second build must give the same bytes and offsets.
    const cli::SampleDialogue again =
        cli::BuildSampleDialogue(cli::kSampleDialogueStart, cli::kSampleDialogueEntries);
    EXPECT_EQ(again.block, dialogue.block);
    EXPECT_EQ(again.entryOffsets, dialogue.entryOffsets);
}

TEST(SampleDialogue, PiecesEndWellAndFollowEachOtherAcrossBanks) {
    const cli::SampleDialogue& dialogue = sample();
    const std::uint32_t start = cli::kSampleDialogueStart;
    const Walk found = walk(dialogue, start);
    EXPECT_EQ(found.problems, std::vector<std::string>{});
    const std::vector<Piece>& pieces = found.pieces;
    ASSERT_EQ(pieces.size(), cli::kSampleDialogueEntries);
    expectAnswersFollowQuestions(pieces);

    std::size_t fills = 0;
    std::size_t answersLeft = 0;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        const Piece& piece = pieces[k];
        // end is one past the piece, so end - 1 is its last byte. Both it and start must share a
        // bank.
        EXPECT_EQ(piece.start / kBank, (piece.end - 1) / kBank)
            << "piece at " << hex(piece.start) << " crosses a bank boundary";
        // Answers are short; whole messages and questions are of a readable length.
        const bool answer = answersLeft > 0;
        // This follows questions and answers in the same way as expectAnswersFollowQuestions, so
        // that only non-answers are held to the length bounds.
        answersLeft = answer ? answersLeft - 1 : piece.answers;
        if (!answer) {
            EXPECT_GE(piece.end - piece.start, kMinMessageBytes) << hex(piece.start);
            EXPECT_LE(piece.end - piece.start, kMaxMessageBytes) << hex(piece.start);
        }
        if (k + 1 == pieces.size()) {
            // The last piece must end exactly at the block's end, with no trailing fill.
            EXPECT_EQ(piece.end, start + dialogue.block.size());
            break;
        }
        const Piece& after = pieces[k + 1];
        if (after.start == piece.end) {
            continue;
        }
        // Zero fill: only up to the next boundary, and only when the next
        // piece would have crossed it.
        ++fills;
        // This is the next bank start after piece.end. For example, end 0x1B7FF0 gives (0x36 + 1)
        // * 0x8000 = 0x1B8000.
        const std::uint32_t boundary = (piece.end / kBank + 1) * kBank;
        EXPECT_EQ(after.start, boundary) << "entry " << k + 1;
        // The fill is only allowed when the next piece, placed right after this one, would have
        // run past the boundary.
        EXPECT_GT(piece.end + (after.end - after.start), boundary) << "needless fill, entry " << k;
        for (std::uint32_t at = piece.end; at < after.start; ++at) {
            ASSERT_EQ(dialogue.block[at - start], 0) << "fill byte at " << hex(at);
        }
    }
    // At least one fill shows that the bank rule was really exercised.
    EXPECT_GE(fills, 1u);
}

TEST(SampleDialogue, UsesEveryFieldQuestionSizeAndCodeText) {
    const Walk found = walk(sample(), cli::kSampleDialogueStart);
    for (const auto& [name, words] : kFields) {
        EXPECT_TRUE(found.fields.count(words)) << name << " never occurs";
    }
    // Every answer count from 2 to 5 occurs, and no other.
    EXPECT_EQ(found.answerCounts, (std::set<std::uint16_t>{2, 3, 4, 5}));
    EXPECT_GT(found.lineBreaks, 0u);
    EXPECT_GT(found.codeWords, 0u);
}

TEST(SampleDialogue, ShortTablesLeaveNoQuestionUnanswered) {
    for (std::size_t count = 1; count <= 40; ++count) {
        // 0x1B7F00 lies 0x100 below the bank start 0x1B8000, so even tables of a few entries meet
        // a bank boundary. Each table size from 1 to 40 must still close every question it starts.
        const cli::SampleDialogue dialogue = cli::BuildSampleDialogue(0x1B7F00, count);
        ASSERT_EQ(dialogue.entryOffsets.size(), count);
        const Walk found = walk(dialogue, 0x1B7F00);
        EXPECT_EQ(found.problems, std::vector<std::string>{});
        expectAnswersFollowQuestions(found.pieces);
        EXPECT_EQ(found.pieces.back().end, 0x1B7F00 + dialogue.block.size());
    }
}

}  // namespace
