/*
 * Checks the fixed tables that describe the image's door data. These are the 58 eight-byte door
 * records, laid back to back from kDoorTableStart, and the eight lists that split those doors
 * across two pages. They also include the "CC = Name" area strings and the map kinds with their
 * scroll limits. The tests also check how a DoorRecord stores a destination, how a tile and its
 * half-tile edges become pixels, and how ErrorBox changes its wording after the first error it
 * shows. No test opens a file, so each one depends only on these tables and functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/doors/DoorRecord.h"
#include "core/doors/DoorTable.h"
#include "core/doors/ErrorBox.h"
#include "core/rooms/AreaCatalogue.h"

namespace {

using namespace dorvane;

// Sorted, the offsets step by 8 from kDoorTableStart, and the last record's final byte is
// kDoorTableEnd itself. DoorAt gives nothing for -1 or 58.
TEST(DoorTable, FiftyEightRecordsFillTheTableWithoutGapsOrOverlaps) {
    std::vector<std::uint32_t> offsets;
    for (const Door& door : Doors()) {
        offsets.push_back(door.romOffset);
    }
    std::sort(offsets.begin(), offsets.end());
    ASSERT_EQ(offsets.size(), 58u);
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        EXPECT_EQ(offsets[k], kDoorTableStart + 8 * k) << k;
    }
    EXPECT_EQ(offsets.back() + kDoorRecordSize - 1, kDoorTableEnd);
    EXPECT_EQ(DoorAt(0)->romOffset, 0x3765u);
    EXPECT_EQ(DoorAt(57)->name, "Toolshed's Backdoor");
    EXPECT_FALSE(DoorAt(58));
    EXPECT_FALSE(DoorAt(-1));
}

// The Ranch, Mountain and Town exit slots, taken in that order, are the offsets of doors 0 to 19.
TEST(DoorTable, TheMapEditorsExitRecordsAreDoorsZeroToNineteen) {
    int door = 0;
    for (rooms::AreaKind kind :
         {rooms::AreaKind::Ranch, rooms::AreaKind::Mountain, rooms::AreaKind::Town}) {
        for (std::uint32_t offset : rooms::ExitSlotOffsets(kind)) {
            EXPECT_EQ(DoorAt(door)->romOffset, offset) << door;
            ++door;
        }
    }
    EXPECT_EQ(door, 20);
}

// The lists are consecutive and together hold all kDoorCount doors. The first kListsPerPage lists
// are on the ComingOutOf page, the rest on Entering. A position past a list's last door, such as
// 0/6, gives nullopt.
TEST(DoorLists, EightListsCoverTheDoorsInOrder) {
    int next = 0;
    for (int list = 0; list < kDoorListCount; ++list) {
        const DoorList& l = DoorLists()[static_cast<std::size_t>(list)];
        EXPECT_EQ(l.firstDoor, next) << list;
        EXPECT_EQ(l.page, list < kListsPerPage ? DoorPage::ComingOutOf : DoorPage::Entering);
        next += l.doorCount;
    }
    EXPECT_EQ(next, kDoorCount);
    const struct {
        int list, position;
        std::optional<int> door;
    } cases[] = {{2, 4, 14},
                 {0, 0, 0},
                 {7, 6, 57},
                 {4, 8, 35},
                 {0, 6, std::nullopt},
                 {8, 0, std::nullopt},
                 {-1, 0, std::nullopt},
                 {3, -1, std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(DoorOfListEntry(c.list, c.position), c.door) << c.list << "/" << c.position;
    }
    EXPECT_EQ(DoorAt(14)->name, "Bar");
}

// The code is read as hex from the first two characters, and the name is taken from the sixth
// character on and upper-cased: "31 = Mountain Top" gives 0x31 and "MOUNTAIN TOP". All 28 codes
// differ.
TEST(AvailableAreas, CodeFromTheFirstTwoCharactersNameFromTheSixth) {
    ASSERT_EQ(AvailableAreas().size(), 28u);
    EXPECT_EQ(AvailableAreas().front(), "00 = RANCH");
    EXPECT_EQ(AvailableAreas().back(), "31 = Mountain Top");
    const struct {
        int entry;
        std::uint8_t code;
        const char* name;
    } cases[] = {{0, 0x00, "RANCH"},
                 {4, 0x15, "SMALL HOUSE"},
                 {11, 0x1C, "FLOWER SHOP"},
                 {7, 0x18, "MAYOR'S MANSION (MAIN)"},
                 {27, 0x31, "MOUNTAIN TOP"}};
    for (const auto& c : cases) {
        const auto entry = AvailableAreas()[static_cast<std::size_t>(c.entry)];
        EXPECT_EQ(AvailableAreaCode(entry), c.code) << entry;
        EXPECT_EQ(AvailableAreaName(entry), c.name) << entry;
    }
    std::set<std::uint8_t> codes;
    for (auto entry : AvailableAreas()) {
        codes.insert(AvailableAreaCode(entry));
    }
    EXPECT_EQ(codes.size(), 28u);
}

TEST(MapKinds, CodesNamesAndScrollMaxima) {
    EXPECT_EQ(MapKindOf(MapKind::Ranch).areaCode, 0x00);
    EXPECT_EQ(MapKindOf(MapKind::Town).areaCode, 0x04);
    EXPECT_EQ(MapKindOf(MapKind::Mountain).areaCode, 0x10);
    EXPECT_EQ(MapKindOf(MapKind::Mountain).areaName, "MOUNTAIN");
    EXPECT_EQ(MapKindOf(MapKind::Ranch).horizontalMaximum, 48);
    EXPECT_EQ(MapKindOf(MapKind::Mountain).verticalMaximum, 6);
    EXPECT_EQ(MapKindOf(MapKind::Town).areaKind, rooms::AreaKind::Town);
}

// x is tx × 16 + 8, the tile's centre, plus 8 more when right is set. The same rule gives y. For
// example tile 63 moved right gives 63 × 16 + 16 = 0x400.
TEST(Destination, TileCentreOrTheEdgeHalfATileOn) {
    const struct {
        int tx, ty;
        bool right, down;
        std::uint16_t x, y;
    } cases[] = {
        {3, 5, false, false, 0x38, 0x58}, {3, 5, true, true, 0x40, 0x60},
        {3, 5, true, false, 0x40, 0x58},  {0, 0, false, true, 0x08, 0x10},
        {5, 8, false, false, 0x58, 0x88}, {63, 61, true, true, 0x400, 0x3E0},
    };
    for (const auto& c : cases) {
        const Destination d = DestinationOf(c.tx, c.ty, {c.right, c.down});
        EXPECT_EQ(d.x, c.x) << c.tx << "," << c.ty;
        EXPECT_EQ(d.y, c.y) << c.tx << "," << c.ty;
    }
}

// Byte 0 takes the area, bytes 4 and 5 take x low byte first (0x0118 becomes 0x18, 0x01), and
// bytes 6 and 7 take y. Bytes 1 to 3 are left as they were.
TEST(DoorRecord, SettingADestinationKeepsBytesOneToThree) {
    DoorRecord record{{0x27, 0xB1, 0xB2, 0xB3, 1, 2, 3, 4}};
    record.setDestination(0x1C, 0x0118, 0x0058);
    EXPECT_EQ(record, (DoorRecord{{0x1C, 0xB1, 0xB2, 0xB3, 0x18, 0x01, 0x58, 0x00}}));
    EXPECT_EQ(record.x(), 0x0118);
    EXPECT_EQ(record.y(), 0x0058);
    EXPECT_EQ(record.areaCode(), 0x1C);
}

// The summary writes the area as two hex digits and each coordinate as four. A door index out of
// range gives an empty string.
TEST(DoorRecord, SummaryNamesTheDoorAndWhereItLeads) {
    DoorRecord record;
    record.setDestination(0x00, 0x0058, 0x0088);
    EXPECT_EQ(DoorSummary(14, record), "Coming OUT OF the TOWN's Bar: area 00, X 0058, Y 0088");
    record.setDestination(0x1C, 0x0118, 0x0008);
    EXPECT_EQ(DoorSummary(57, record),
              "ENTERING (BUILDINGS) Toolshed's Backdoor: area 1C, X 0118, Y 0008");
    EXPECT_EQ(DoorSummary(58, record), "");
}

// Only the first error described asks to continue. Once Continued() is called, later errors get
// another title and no question.
TEST(ErrorBox, FirstErrorAsksLaterOnesEnd) {
    ErrorBox box;
    const romimage::Error error =
        FaultError(FaultKind::PatchTooLong, Step::ReadPatch, "/roms/farm.DVP");
    EXPECT_EQ(error.code, romimage::ErrorCode::Damaged);
    const ErrorBoxText first = box.Describe(error);
    EXPECT_EQ(first.title, "DARN IT ALL TO HECK!");
    EXPECT_TRUE(first.asksToContinue);
    EXPECT_EQ(first.text,
              "Tessel Error 0.5.4\r\n[The pointer patch holds more than 59 entries: "
              "/roms/farm.DVP]\r\n\r\n...Squish the bugs...\r\n" +
                  std::string(kContactLine));
    box.Continued();
    const ErrorBoxText later =
        box.Describe(FaultError(FaultKind::FileNotFound, Step::WriteDoorTable));
    EXPECT_EQ(later.title, "NOT AGAIN!");
    EXPECT_FALSE(later.asksToContinue);
    EXPECT_EQ(later.text.substr(0, 38), "Tessel Error 1.1.6\r\n[File not found]\r\n");
    // The error itself keeps the first error's text.
    EXPECT_EQ(ErrorText(error, false), first.text);
}

// Each kind has exactly one code, no two codes share a number, and CodeOf returns the table's own
// entry. The table has BaseDamaged + 1 codes, one for each FaultKind value up to BaseDamaged.
TEST(ErrorBox, OneFixedCodeForEachKindOfFailure) {
    std::set<int> numbers;
    std::set<FaultKind> kinds;
    for (const FaultCode& code : FaultCodes()) {
        numbers.insert(code.number);
        kinds.insert(code.kind);
        EXPECT_FALSE(code.description.empty());
        EXPECT_EQ(&CodeOf(code.kind), &code);
    }
    EXPECT_EQ(numbers.size(), FaultCodes().size());
    EXPECT_EQ(kinds.size(), FaultCodes().size());
    EXPECT_EQ(static_cast<int>(FaultKind::BaseDamaged) + 1, static_cast<int>(FaultCodes().size()));
}

}  // namespace
