/*
 * Tests MakeBps, ApplyBps and Crc32. Every shared edit case must survive making and then applying
 * a patch, and patch sizes must stay within bounds. The layout checks follow the BPS format: a
 * "BPS1" header, sizes and metadata length, the actions, and three little-endian CRC32s.
 * Truncated, altered, foreign and hand-built malformed patches give ErrorCode::Damaged, while a
 * sound patch applied to the wrong image gives Refused.
 */
#include <gtest/gtest.h>

#include "core/image/Crc32.h"
#include "core/image/HexText.h"
#include "core/patches/Bps.h"
#include "core/patches/PatchCases.h"

namespace {

using patchtest::Bytes;
using romimage::ErrorCode;

void ExpectRoundTrip(const patchtest::EditCase& edit) {
    const auto patch = patches::MakeBps(edit.source, edit.target);
    ASSERT_TRUE(patch.ok()) << edit.name << ": " << patch.error();
    const auto made = patches::ApplyBps(patch.value(), edit.source);
    ASSERT_TRUE(made.ok()) << edit.name << ": " << made.error();
    EXPECT_TRUE(made.value() == edit.target) << edit.name;
}

TEST(Bps, EveryEditRoundTrips) {
    for (const auto& edit : patchtest::EditCases()) {
        ExpectRoundTrip(edit);
    }
    for (const auto& edit : patchtest::EndMarkCases()) {
        ExpectRoundTrip(edit);
    }
}

// An unknown name records a test failure and returns 0.
std::size_t PatchSize(const std::string& name) {
    for (const auto& edit : patchtest::EditCases()) {
        if (edit.name == name) {
            return patches::MakeBps(edit.source, edit.target)->size();
        }
    }
    ADD_FAILURE() << name;
    return 0;
}

// Unchanged stretches cost a byte or two, moved data a copy, runs a copy
// of what was just written.
TEST(Bps, PatchesAreCompact) {
    EXPECT_LE(PatchSize("identical"), 30U);
    // 132 changed bytes: each a new byte and an unchanged stretch, 4 bytes.
    EXPECT_LE(PatchSize("scattered single bytes"), 132U * 4 + 48);
    EXPECT_LE(PatchSize("a long changed run"), 0x12000U + 64);
    EXPECT_LE(PatchSize("a long run of one byte"), 64U);
    EXPECT_LE(PatchSize("a moved block"), 64U);
    EXPECT_LE(PatchSize("two blocks swapped"), 64U);
    EXPECT_LE(PatchSize("target longer, padded with FF"), 64U);
    EXPECT_LE(PatchSize("target shorter, otherwise the same"), 32U);
}

TEST(Bps, TheHeaderTellsSizesAndTheFooterTheCrcs) {
    const Bytes source = {1, 2, 3, 4, 5, 6, 7, 8};
    const Bytes target = {1, 2, 3, 9, 5, 6, 7, 8, 10};
    const Bytes patch = patches::MakeBps(source, target).value();
    // 19 bytes is the least a patch can be: 4 magic bytes, three one-byte numbers and the 12-byte
    // footer.
    ASSERT_GE(patch.size(), 19U);
    // A number sets the top bit on its last byte, so source size 8, target size 9 and metadata
    // length 0 become 0x88, 0x89 and 0x80.
    EXPECT_EQ(Bytes(patch.begin(), patch.begin() + 7),
              (Bytes{'B', 'P', 'S', '1', 0x88, 0x89, 0x80}));
    auto little = [&patch](std::size_t at) {
        return std::uint32_t{patch[at]} | std::uint32_t{patch[at + 1]} << 8 |
               std::uint32_t{patch[at + 2]} << 16 | std::uint32_t{patch[at + 3]} << 24;
    };
    const std::size_t footer = patch.size() - 12;
    EXPECT_EQ(little(footer), romimage::Crc32(source));
    EXPECT_EQ(little(footer + 4), romimage::Crc32(target));
    // The patch's own CRC covers every byte before it, the other two CRCs included.
    EXPECT_EQ(little(footer + 8), romimage::Crc32(std::span(patch).first(footer + 8)));
}

Bytes SmallSource() {
    return patchtest::RomLike(0x400, 21);
}

Bytes SmallPatch() {
    const Bytes source = SmallSource();
    // One byte zeroed, 0x40 bytes copied from 0x100 to 0x300 and 40 bytes of 0xFF appended, so the
    // damage tests below run over a patch with several kinds of change.
    Bytes target = source;
    target[0x10] = 0;
    std::copy_n(source.begin() + 0x100, 0x40, target.begin() + 0x300);
    target.insert(target.end(), 40, 0xFF);
    return patches::MakeBps(source, target).value();
}

TEST(Bps, APatchCutShortIsRefusedAtEveryLength) {
    const Bytes patch = SmallPatch();
    ASSERT_TRUE(patches::ApplyBps(patch, SmallSource()).ok());
    // Every strict prefix, from zero bytes up to one short, must be reported as Damaged.
    for (std::size_t length = 0; length < patch.size(); ++length) {
        const auto made = patches::ApplyBps(std::span(patch).first(length), SmallSource());
        ASSERT_FALSE(made.ok()) << length;
        EXPECT_EQ(made.code(), ErrorCode::Damaged) << length;
        EXPECT_FALSE(made.error().empty());
    }
}

TEST(Bps, AnyAlteredByteIsRefused) {
    const Bytes patch = SmallPatch();
    for (std::size_t at = 0; at < patch.size(); ++at) {
        Bytes altered = patch;
        // Flipping bit 4 of any byte, the stored source CRC included, must give Damaged rather
        // than Refused, so the patch's own checksum is judged before the source CRC is compared.
        altered[at] ^= 0x10;
        const auto made = patches::ApplyBps(altered, SmallSource());
        ASSERT_FALSE(made.ok()) << at;
        EXPECT_EQ(made.code(), ErrorCode::Damaged) << at;
    }
}

TEST(Bps, AFileOfAnotherKindIsNoPatch) {
    const Bytes ips = {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'};
    const auto made = patches::ApplyBps(ips, SmallSource());
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.error(), "The file is not a BPS patch: it does not begin with \"BPS1\".");
    Bytes patch = SmallPatch();
    patch[3] = '2';
    // Changing the fourth byte makes "BPS2"; that counts as a damaged patch rather than as a file
    // of another kind.
    EXPECT_EQ(patches::ApplyBps(patch, SmallSource()).code(), ErrorCode::Damaged);
}

TEST(Bps, TheWrongImageIsRefusedNamingBothCrcs) {
    const Bytes patch = SmallPatch();
    Bytes other = SmallSource();
    // One flipped bit gives the image a CRC other than the one the patch records, which is
    // Refused, not Damaged; the message shows both CRCs as eight hex digits.
    other[0x200] ^= 1;
    const auto made = patches::ApplyBps(patch, other);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.code(), ErrorCode::Refused);
    EXPECT_EQ(made.error(), "The patch was made for an image with CRC32 " +
                                romimage::PadHex(romimage::Crc32(SmallSource()), 8) +
                                "; this image has CRC32 " +
                                romimage::PadHex(romimage::Crc32(other), 8) + ".");
}

// Patches whose CRCs are right but whose actions are not, as a faulty maker
// would write them.
Bytes Sealed(Bytes body, const Bytes& source, const Bytes& target) {
    auto put = [&body](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            body.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    };
    // Source CRC, target CRC, then the CRC of the body with those two already appended, so every
    // checksum matches and only the actions can fail.
    put(romimage::Crc32(source));
    put(romimage::Crc32(target));
    put(romimage::Crc32(body));
    return body;
}

TEST(Bps, ActionsOutsideTheirBoundsAreRefused) {
    const Bytes source = {10, 20, 30, 40};
    const Bytes target = {10, 20, 30, 40, 40, 40};
    // An action byte is (length - 1) × 4 + kind, where kinds 0 to 3 are source read, target read,
    // source copy and target copy; a copy offset carries its sign in the low bit. In the
    // well-formed body 0x8C reads 4 source bytes, then 0x87 0x86 copies 2 bytes from target offset
    // +3, the byte 40 twice, giving 10 20 30 40 40 40.
    struct Case {
        const char* name;
        Bytes body;
        const char* why;  // the end of the message
    };
    // Sizes 4 and 6 (0x84, 0x86), no metadata (0x80).
    const std::vector<Case> cases = {
        {"well formed", {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x8C, 0x87, 0x86}, nullptr},
        {"a read past the source", {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x94}, "source."},
        {"a write past the target", {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x9C}, "target."},
        {"new bytes cut short", {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x8D, 10, 20}, "action."},
        {"a copy of target not yet written",
         {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x83, 0x80},
         "not yet written."},
        {"a copy from before the source",
         {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x82, 0x83},
         "source."},
        {"a copy past the source", {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x8E, 0x82}, "source."},
        {"fewer bytes than promised",
         {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x8C},
         "6-byte target."},
        {"a number too large",
         {'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0x80},
         "."},
        {"a huge target",
         {'B', 'P', 'S', '1', 0x84, 0x7F, 0x7F, 0x7F, 0x7F, 0x80, 0x80},
         "larger than any image."},
    };
    // 0x94 reads 6 bytes from a 4-byte source. 0x9C writes 8 bytes into a 6-byte target. 0x8D
    // promises 4 new bytes but only 2 follow. 0x83 0x80 copies from target position 0 before
    // anything is written. 0x82 0x83 copies from source offset -1. 0x8E 0x82 copies 4 bytes from
    // source offset +1. A lone 0x8C writes only 4 of 6 bytes. 0x7F 0x7F 0x7F 0x7F 0x80 decodes to
    // over 500 million.
    for (const Case& c : cases) {
        const auto made = patches::ApplyBps(Sealed(c.body, source, target), source);
        if (c.why == nullptr) {
            ASSERT_TRUE(made.ok()) << c.name << ": " << made.error();
            EXPECT_EQ(made.value(), target);
            continue;
        }
        ASSERT_FALSE(made.ok()) << c.name;
        EXPECT_EQ(made.code(), ErrorCode::Damaged) << c.name;
        EXPECT_TRUE(made.error().starts_with("The BPS patch is damaged: ")) << made.error();
        EXPECT_TRUE(made.error().ends_with(c.why)) << c.name << ": " << made.error();
    }
    // Right actions, wrong result.
    const Bytes wrongTarget = {10, 20, 30, 40, 40, 41};
    // These actions do make the real target, but the footer records the CRC of wrongTarget, so the
    // CRC mismatch of the result is reported as Damaged.
    const auto made = patches::ApplyBps(
        Sealed({'B', 'P', 'S', '1', 0x84, 0x86, 0x80, 0x8C, 0x87, 0x86}, source, wrongTarget),
        source);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.code(), ErrorCode::Damaged);
    EXPECT_NE(made.error().find("what it makes has CRC32 "), std::string::npos) << made.error();
}

TEST(Crc32, KnownValues) {
    // The empty input gives 0, and "123456789" gives 0xCBF43926, the standard CRC-32 check value.
    EXPECT_EQ(romimage::Crc32({}), 0U);
    const std::string digits = "123456789";
    const Bytes bytes(digits.begin(), digits.end());
    EXPECT_EQ(romimage::Crc32(bytes), 0xCBF43926U);
    const Bytes long1 = patchtest::RomLike(1001, 4);
    // Crc32Continue carries on from an earlier CRC, so the first 333 bytes and then the other 668
    // give the same result as all 1001 at once.
    EXPECT_EQ(romimage::Crc32Continue(romimage::Crc32(std::span(long1).first(333)),
                                      std::span(long1).subspan(333)),
              romimage::Crc32(long1));
}

}  // namespace
