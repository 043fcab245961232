/*
 * Tests the two password steps. PlanPassword turns an answer into ten stored bytes, a flag
 * character, a special marker and an optional complaint. WritePassword puts that plan into an
 * image file. The plan is computed first and then handed to the writer, so refusals and the
 * special code are fixed before anything touches the image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/areaprops/RomPassword.h"
#include "support/TempDir.h"
#include "support/TestRom.h"

namespace {

using namespace mapwindow;
using namespace testsupport;

TEST(PlanPassword, FieldScramblingAndRefusals) {
    // One row per answer: the stored ten bytes expected, the flag character and the complaint
    // text, if any.
    const struct {
        const char* answer;
        const char* stored;  // nullptr: the special code, nothing stored
        char flag;
        const char* complaint;
    } cases[] = {
        {"abc", "c0ab000000", '0', nullptr},
        {"ABCDEFGHIJ", "CDABGHIJEF", '0', nullptr},
        {"", "          ", '0', nullptr},
        {"ABCDEFGHIJK", "          ", '0', kPasswordTooLong},
        {"ab c", "          ", '0', kPasswordHasSpace},
        {" abc", "          ", '0', kPasswordHasSpace},
        {"73A9C2B4D6", nullptr, '1', nullptr},
        {"73a9c2b4d6", "a973b4d6c2", '0', nullptr},  // the code is compared exactly
    };
    // Traced from the rows: "abc" is padded with '0' to ten characters, read as the pairs ab c0 00
    // 00 00 and stored as c0 ab 00 00 00. The ten-letter row shows the order of the pairs, AB CD
    // EF GH IJ becoming CD AB GH IJ EF. Refused answers and the empty answer store ten spaces.
    for (const auto& c : cases) {
        const PasswordPlan plan = PlanPassword(c.answer);
        EXPECT_EQ(plan.flag, c.flag) << c.answer;
        EXPECT_EQ(plan.special, c.stored == nullptr) << c.answer;
        if (c.stored) {
            EXPECT_EQ(std::string(plan.stored.begin(), plan.stored.end()), c.stored) << c.answer;
        }
        EXPECT_EQ(plan.complaint.has_value(), c.complaint != nullptr) << c.answer;
        // The complaint text is compared only when both sides have one; a mismatch in presence is
        // already reported by the line above.
        if (c.complaint && plan.complaint) {
            EXPECT_EQ(*plan.complaint, c.complaint) << c.answer;
        }
    }
}

TEST(WritePassword, WritesBothFieldsOrNothing) {
    TempDir dir;
    const auto image = dir / "game.smc";
    // A zeroed image of 0x200000 bytes plus a 512-byte copier header, so the password bytes land
    // at file offset 0x200000.
    WriteBytes(image, Bytes(0x200000 + 512, 0));
    ASSERT_TRUE(WritePassword(romimage::KnownImage(image), PlanPassword("abc")).ok());
    Bytes written = ReadBytes(image);
    EXPECT_EQ(Bytes(written.begin() + 0x200000, written.begin() + 0x20000A),
              testsupport::BytesOf("c0ab000000"));
    EXPECT_EQ(written[0x1EEEEE], '0');
    // The special code leaves the password and sets the flag.
    ASSERT_TRUE(WritePassword(romimage::KnownImage(image), PlanPassword("73A9C2B4D6")).ok());
    written = ReadBytes(image);
    EXPECT_EQ(Bytes(written.begin() + 0x200000, written.begin() + 0x20000A),
              testsupport::BytesOf("c0ab000000"));
    EXPECT_EQ(written[0x1EEEEE], '1');

    // An image too short for the password: refused, nothing written.
    const auto shortImage = dir / "short.smc";
    // 0x1F0000 bytes reach the flag's file offset 0x1EEEEE but not the password at 0x200000. The
    // all-zero flag byte afterwards shows the flag is not written alone either.
    WriteBytes(shortImage, Bytes(0x1F0000, 0));
    EXPECT_FALSE(WritePassword(romimage::KnownImage(shortImage), PlanPassword("abc")).ok());
    EXPECT_EQ(ReadBytes(shortImage), Bytes(0x1F0000, 0));
}

TEST(WritePassword, AnImageWithoutACopierHeader) {
    TempDir dir;
    // With no copier header the bytes sit at kPasswordOffset and kPasswordFlagOffset themselves.
    // The whole image is expected back with its checksum corrected.
    const Bytes rom(0x200000, 0x33);
    const auto image =
        testsupport::WriteImage(dir / "game.sfc", rom, testsupport::CopierHeader::Without);
    ASSERT_TRUE(WritePassword(romimage::KnownImage(image), PlanPassword("abc")).ok());
    Bytes expected = rom;
    const Bytes stored = testsupport::BytesOf("c0ab000000");
    std::copy(stored.begin(), stored.end(), expected.begin() + kPasswordOffset);
    expected[kPasswordFlagOffset] = '0';
    EXPECT_EQ(ReadBytes(image), testsupport::WithRightChecksum(expected));
}

}  // namespace
