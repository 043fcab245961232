/*
 * Checks that IPS patches carry every shared edit case from source to target byte for byte through
 * MakeIps and then ApplyIps. The patches are also walked by a separate record reader, so tests can
 * check their shape (record counts, run records, sizes) without relying on ApplyIps. Hand-built
 * patches then check growth past the end, cutting by the size after the end mark, and refusal of
 * damaged, truncated or oversized input.
 */
#include <gtest/gtest.h>

#include "core/patches/Ips.h"
#include "core/patches/PatchCases.h"

namespace {

using patchtest::Bytes;
using romimage::ErrorCode;

// One record as the walker sees it; run is true for a run record, whose size is its repeat count.
struct Record {
    std::size_t offset;
    std::size_t size;  // of the bytes it writes
    bool run;
};

// The records of a patch made here, read independently of the reader.
std::vector<Record> Records(const Bytes& patch) {
    std::vector<Record> records;
    // Starts just past the 5-byte "PATCH" header and stops at "EOF" or when fewer than three bytes
    // remain.
    std::size_t at = 5;
    while (at + 3 <= patch.size() &&
           !(patch[at] == 'E' && patch[at + 1] == 'O' && patch[at + 2] == 'F')) {
        const std::size_t offset =
            std::size_t{patch[at]} << 16 | std::size_t{patch[at + 1]} << 8 | patch[at + 2];
        const std::size_t size = std::size_t{patch[at + 3]} << 8 | patch[at + 4];
        // A zero size marks an 8-byte run record: offset, zero size, a 2-byte count, then the one
        // byte to repeat.
        if (size == 0) {
            records.push_back({offset, std::size_t{patch[at + 5]} << 8 | patch[at + 6], true});
            at += 8;
        } else {
            records.push_back({offset, size, false});
            at += 5 + size;
        }
    }
    return records;
}

void ExpectRoundTrip(const patchtest::EditCase& edit) {
    const auto patch = patches::MakeIps(edit.source, edit.target);
    ASSERT_TRUE(patch.ok()) << edit.name << ": " << patch.error();
    for (const Record& record : Records(patch.value())) {
        // A record at 0x454F46 could not be told from the end mark, since its three offset bytes
        // are 'E', 'O', 'F'.
        EXPECT_NE(record.offset, 0x454F46U) << edit.name;
    }
    const auto made = patches::ApplyIps(patch.value(), edit.source);
    ASSERT_TRUE(made.ok()) << edit.name << ": " << made.error();
    EXPECT_TRUE(made.value() == edit.target) << edit.name;
}

TEST(Ips, EveryEditRoundTrips) {
    for (const auto& edit : patchtest::EditCases()) {
        ExpectRoundTrip(edit);
    }
    for (const auto& edit : patchtest::EndMarkCases()) {
        ExpectRoundTrip(edit);
    }
}

Bytes PatchOf(const std::string& name) {
    for (const auto& edit : patchtest::EditCases()) {
        if (edit.name == name) {
            return patches::MakeIps(edit.source, edit.target).value();
        }
    }
    // An unknown name fails the test and gives an empty patch.
    ADD_FAILURE() << name;
    return {};
}

TEST(Ips, PatchesAreCompact) {
    EXPECT_EQ(PatchOf("identical"), (Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'}));
    // Changes a few bytes apart share one record.
    EXPECT_EQ(Records(PatchOf("changes two bytes apart")).size(), 1U);
    // The changes sit at 5 + 997·k below 0x20000, and the last is at 5 + 997·131 = 130,612, so
    // there are 132 changes, each too far from the next to share a record.
    EXPECT_EQ(Records(PatchOf("scattered single bytes")).size(), 132U);
    // One byte repeated: run records of at most 65,535 bytes.
    const auto runs = Records(PatchOf("a long run of one byte"));
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_TRUE(runs[0].run && runs[1].run);
    // The 2-byte count caps a run at 0xFFFF, so 0x11000 bytes split as 0xFFFF + 0x1001.
    EXPECT_EQ(runs[0].size + runs[1].size, 0x11000U);
    const auto longRun = Records(PatchOf("a long changed run"));
    ASSERT_GE(longRun.size(), 2U);
    // 0x12000 changed bytes need more than one plain record, and the first takes the 2-byte
    // maximum.
    EXPECT_EQ(longRun[0].size, 0xFFFFU);
}

TEST(Ips, AShorterTargetIsCutAfterTheEndMark) {
    const Bytes source = patchtest::RomLike(0x10000, 1);
    const Bytes target(source.begin(), source.begin() + 0x8000);
    // With no bytes changed, only the big-endian size 0x008000 after the end mark is needed to cut
    // the image.
    EXPECT_EQ(patches::MakeIps(source, target).value(),
              (Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0x00, 0x80, 0x00}));
}

TEST(Ips, RecordsPastTheEndGrowTheImage) {
    const Bytes source = {1, 2, 3, 4};
    // The record at offset 6 writes 9, 9 and grows the 4-byte image to 8, with bytes 4 and 5 left
    // zero. The run record at offset 1 then writes 7 three times.
    const Bytes patch = {'P', 'A', 'T', 'C', 'H', 0, 0, 6, 0,   2,   9,  9,
                         0,   0,   1,   0,   0,   0, 3, 7, 'E', 'O', 'F'};
    EXPECT_EQ(patches::ApplyIps(patch, source).value(), (Bytes{1, 7, 7, 7, 0, 0, 9, 9}));
}

TEST(Ips, TheSizeAfterTheEndMarkCuts) {
    const Bytes source = {1, 2, 3, 4, 5, 6};
    // 8 is written at offset 0, then the size 000002 cuts the six bytes to {8, 2}.
    const Bytes patch = {'P', 'A', 'T', 'C', 'H', 0, 0, 0, 0, 1, 8, 'E', 'O', 'F', 0, 0, 2};
    EXPECT_EQ(patches::ApplyIps(patch, source).value(), (Bytes{8, 2}));
}

TEST(Ips, APatchCutShortIsRefusedAtEveryLength) {
    const Bytes source = patchtest::RomLike(0x400, 3);
    Bytes target = source;
    target[0x10] ^= 1;
    std::fill_n(target.begin() + 0x100, 40, 0x77);
    target.insert(target.end(), 20, 0x01);
    const Bytes patch = patches::MakeIps(source, target).value();
    ASSERT_EQ(patches::ApplyIps(patch, source).value(), target);
    // Each prefix, from empty to one byte short, must be Damaged and never read as a shorter valid
    // patch.
    for (std::size_t length = 0; length < patch.size(); ++length) {
        const auto made = patches::ApplyIps(std::span(patch).first(length), source);
        ASSERT_FALSE(made.ok()) << length;
        EXPECT_EQ(made.code(), ErrorCode::Damaged) << length;
    }
}

TEST(Ips, DamagedPatchesAreRefused) {
    const Bytes source(16, 0);
    const std::vector<std::pair<Bytes, std::string>> cases = {
        {{'P', 'A', 'T', 'C', 'X', 'E', 'O', 'F'},
         "The file is not an IPS patch: it does not begin with \"PATCH\"."},
        {{'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 0, 0, 0, 5, 'E', 'O', 'F'},
         "The IPS patch is damaged: a record at offset 000001 holds no bytes."},
        {{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0, 0},
         "The IPS patch is damaged: it has 2 bytes after its end mark, where only a 3-byte size "
         "may follow."},
        {{'P', 'A', 'T', 'C', 'H', 0, 0, 1, 0, 4, 1, 2, 3},
         "The IPS patch is damaged: it ends inside a record."},
    };
    for (const auto& [patch, message] : cases) {
        const auto made = patches::ApplyIps(patch, source);
        ASSERT_FALSE(made.ok()) << message;
        EXPECT_EQ(made.code(), ErrorCode::Damaged);
        EXPECT_EQ(made.error(), message);
    }
}

TEST(Ips, TargetsBeyondThreeByteOffsetsAreRefused) {
    const Bytes small(16, 0);
    // 0x1000000 is the largest target that may be made here.
    const Bytes huge(0x1000001, 0);
    const auto made = patches::MakeIps(small, huge);
    ASSERT_FALSE(made.ok());
    EXPECT_EQ(made.code(), ErrorCode::Refused);
    EXPECT_TRUE(patches::MakeIps(small, std::span(huge).first(0x1000000)).ok());
    // The target only cuts the 0x1000001-byte source to 0x1000000 bytes, and that size does not
    // fit the 3-byte size after the end mark.
    EXPECT_FALSE(patches::MakeIps(huge, std::span(huge).first(0x1000000)).ok());
}

}  // namespace
