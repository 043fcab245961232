/*
 * Checks the record that sits beside a working file under the working file's name plus ".area".
 * The record holds the canonical image path, an area number and a load state, and ParseRecord
 * accepts only a whole, valid record. ReadRecord turns the sidecar into a reading with a status:
 * Read, Missing or Damaged. PatchRefusal and DescribeWorkingFile then turn a reading, compared
 * against an image and an area, into refusal or status text. The expected texts show that the
 * working file is named by its file name, while images are named by their canonical paths.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/rooms/WorkingFileRecord.h"
#include "support/TempDir.h"

namespace {

using namespace rooms;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(WorkingFileRecord, WritesThreeLinesAndReadsThemBack) {
    TempDir dir;
    const std::string file = (dir / "game.CMP").string();
    // The same file is rewritten for each state in turn, so Edited is what stays on disk for the
    // byte check below. Each round trip compares the whole record, including the path with its
    // space.
    for (const auto state : {RecordState::Loading, RecordState::Clean, RecordState::Edited}) {
        const WorkingFileRecord record{"/games/my game.smc", 21, state, std::nullopt};
        ASSERT_TRUE(WriteRecord(file, record));
        const RecordReading read = ReadRecord(file);
        EXPECT_EQ(read.status, RecordStatus::Read);
        EXPECT_EQ(read.record, record);
    }
    // One key and value per line, in the order image, area, state, each line ending in a single
    // newline.
    EXPECT_EQ(ReadBytes(dir / "game.CMP.area"),
              bytesOf("image /games/my game.smc\narea 21\nstate edited\n"));
    // The working file itself is not written.
    EXPECT_FALSE(std::filesystem::exists(dir / "game.CMP"));
}

TEST(WorkingFileRecord, ParsesWholeRecordsOnly) {
    const struct {
        const char* text;
        bool whole;
    } cases[] = {
        {"image /a/g.smc\narea 0\nstate clean\n", true},
        {"image /a/g.smc\r\narea 45\r\nstate loading\r\n", true},
        {"state edited\narea 7\nimage /a/g.smc", true},
        {"image /a/g.smc\narea 21\nstate clean\nnote from a later version\n", true},
        {"", false},
        {"image /a/g.smc\narea 21\n", false},
        {"image /a/g.smc\nstate clean\n", false},
        {"area 21\nstate clean\n", false},
        {"image \narea 21\nstate clean\n", false},
        {"image \r\r\narea 21\nstate clean\n", false},
        {"image /a/g.smc\narea 46\nstate clean\n", false},
        {"image /a/g.smc\narea -1\nstate clean\n", false},
        {"image /a/g.smc\narea 2x\nstate clean\n", false},
        {"image /a/g.smc\narea 21\nstate dirty\n", false},
        {"\x01\x02\x03garbage", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseRecord(c.text).has_value(), c.whole) << c.text;
    }
    // A run of several carriage returns before the newline is stripped like one. Area 45, the
    // highest accepted, comes back unchanged in the parsed record.
    for (const char* text : {"image /a/g.smc\r\narea 45\r\nstate loading\r\n",
                             "image /a/g.smc\r\r\narea 45\nstate loading\r\r\n"}) {
        EXPECT_EQ(ParseRecord(text),
                  (WorkingFileRecord{"/a/g.smc", 45, RecordState::Loading, std::nullopt}));
    }
}

TEST(WorkingFileRecord, MissingAndDamagedRecordsAreUnknown) {
    TempDir dir;
    const std::string file = (dir / "g.QVR").string();
    // No sidecar gives Missing. A sidecar that fails to parse gives Damaged, with detail text
    // naming the sidecar file.
    EXPECT_EQ(ReadRecord(file).status, RecordStatus::Missing);
    WriteBytes(dir / "g.QVR.area", bytesOf("area twenty-one\n"));
    const RecordReading damaged = ReadRecord(file);
    EXPECT_EQ(damaged.status, RecordStatus::Damaged);
    EXPECT_NE(damaged.detail.find("g.QVR.area"), std::string::npos);
}

TEST(WorkingFileRecord, OneImageHasOneName) {
    TempDir dir;
    std::filesystem::create_directory(dir / "sub");
    WriteBytes(dir / "g.smc", Bytes(16, 0));
    // The image file is written first so that the path can be resolved. The result is absolute,
    // and "..", "." and a symlink all resolve to the same string. Another name in the same folder
    // gives a different one.
    const std::string plain = CanonicalImagePath((dir / "g.smc").string());
    EXPECT_TRUE(std::filesystem::path(plain).is_absolute());
    EXPECT_EQ(CanonicalImagePath((dir / "sub" / ".." / "." / "g.smc").string()), plain);
    std::filesystem::create_symlink(dir / "g.smc", dir / "link.smc");
    EXPECT_EQ(CanonicalImagePath((dir / "link.smc").string()), plain);
    EXPECT_NE(CanonicalImagePath((dir / "g.sfc").string()), plain);
}

TEST(WorkingFileRecord, PatchRefusalsNameBothSides) {
    TempDir dir;
    const std::string file = (dir / "game.CMP").string();
    const std::string image = (dir / "game.smc").string();
    const std::string other = (dir / "game.sfc").string();
    WriteBytes(image, Bytes(16, 0));
    // Builds a Read reading whose image path is canonicalised in the same way as the path it is
    // compared with.
    const auto reading = [&](const std::string& from, int area, RecordState state) {
        return RecordReading{
            RecordStatus::Read, {CanonicalImagePath(from), area, state, std::nullopt}, {}};
    };
    const struct {
        RecordReading reading;
        std::string refusal;
    } cases[] = {
        {RecordReading{}, ""},
        {reading(image, 22, RecordState::Clean), ""},
        {reading(image, 22, RecordState::Edited), ""},
        {reading(image, 21, RecordState::Clean),
         "The working file game.CMP holds area 21 (Sm. House), not area 22 (Med. House). Load "
         "area 22 first."},
        {reading(other, 22, RecordState::Clean), "The working file game.CMP was loaded from " +
                                                     CanonicalImagePath(other) + ", not from " +
                                                     CanonicalImagePath(image) + "."},
        {reading(image, 22, RecordState::Loading),
         "The working file game.CMP was not wholly loaded with area 22 (Med. House): it may "
         "still hold parts of another area. Load the area again."},
        {RecordReading{RecordStatus::Damaged, {}, "it cannot be read."},
         "It is not known which area the working file game.CMP holds: it cannot be read. Load "
         "area 22 (Med. House) again, or delete game.CMP.area to patch the working file as it "
         "is."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PatchRefusal(c.reading, file, image, 22), c.refusal);
    }
}

TEST(WorkingFileRecord, DescribesWhatTheWorkingFileHolds) {
    TempDir dir;
    const std::string file = (dir / "game.QVR").string();
    const std::string image = (dir / "game.smc").string();
    const std::string other = (dir / "game.sfc").string();
    // Neither image file is written here, yet both paths still canonicalise to distinct strings
    // for the comparison text.
    const auto reading = [&](const std::string& from, int area, RecordState state) {
        return RecordReading{
            RecordStatus::Read, {CanonicalImagePath(from), area, state, std::nullopt}, {}};
    };
    const struct {
        RecordReading reading;
        std::string text;
    } cases[] = {
        {reading(image, 0, RecordState::Clean), "game.QVR holds area 0, Ranch"},
        {reading(image, 0, RecordState::Edited),
         "game.QVR holds area 0, Ranch, with unpatched "
         "edits"},
        {reading(image, 0, RecordState::Loading),
         "game.QVR was not wholly loaded with area 0, Ranch: it may still hold parts of another "
         "area"},
        {reading(image, 2, RecordState::Clean),
         "game.QVR holds area 2, Ranch; not area 0, Ranch, which this map is"},
        {reading(other, 0, RecordState::Clean), "game.QVR holds area 0, Ranch; loaded from " +
                                                    CanonicalImagePath(other) + ", not from " +
                                                    CanonicalImagePath(image)},
        {RecordReading{}, "game.QVR does not say which area it holds (no .area record beside it)"},
        {RecordReading{RecordStatus::Damaged, {}, "game.QVR.area is not a record."},
         "game.QVR: which area it holds is unknown, game.QVR.area is not a record"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribeWorkingFile(c.reading, file, image, 0), c.text);
    }
}

}  // namespace
