/*
 * Tests StreamMessages, which writes each message to a stream as lines led by "<program>: " and
 * counts the messages. Lines are split at "\r\n" and "\n", and empty lines are kept. The title is
 * not printed. askYesNo prints only its question text, always answers no in these cases, and
 * counts as a message too.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/image/Messages.h"

namespace {

using romimage::Severity;
using romimage::StreamMessages;

TEST(StreamMessages, EveryLineLedByTheProgramAndEveryMessageCounted) {
    std::ostringstream out;
    StreamMessages messages(out, "Tessel");
    EXPECT_EQ(messages.count(), 0);
    messages.show(Severity::Warning, "Title", "Faulty room data.\r\nRoom will not be opened.");
    messages.inform("", "One line");
    messages.fail("", "NO FILE\r\n\r\nend\nlast");
    EXPECT_EQ(out.str(),
              "Tessel: Faulty room data.\nTessel: Room will not be opened.\nTessel: One line\n"
              "Tessel: NO FILE\nTessel: \nTessel: end\nTessel: last\n");
    // Three calls give a count of 3 although seven lines were written: the count is of messages,
    // not lines.
    EXPECT_EQ(messages.count(), 3);
}

TEST(StreamMessages, QuestionsAreAnsweredNoAndCounted) {
    std::ostringstream out;
    StreamMessages messages(out, "Dorvane");
    EXPECT_FALSE(messages.askYesNo("Continue?", "Try to continue?"));
    EXPECT_EQ(out.str(), "Dorvane: Try to continue?\n");
    EXPECT_EQ(messages.count(), 1);
}

}  // namespace
