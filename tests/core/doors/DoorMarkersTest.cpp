// Where the doors lead: the doors the map marks for an area and view, at
// which cell and pixel, and the door list's texts.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/doors/DoorMarkers.h"
#include "core/doors/DoorTableImage.h"
#include "core/doors/PointerSession.h"
#include "support/TempDir.h"

namespace {

using namespace dorvane;
using namespace testsupport;

// A patch whose doors lead to known places; every other door leads into an
// area no list names.
constexpr std::uint8_t kNowhere = 0x3F;
// A door and where it leads: an area code and a pixel position. The comments in kLeads give the
// tile each position falls in.
struct Lead {
    int door;
    std::uint8_t area;
    std::uint16_t x;
    std::uint16_t y;
};
const std::vector<Lead> kLeads = {
    {0, 0x00, 0x38, 0x58},    // ranch, tile (3, 5), its centre
    {5, 0x00, 0x40, 0x60},    // ranch, tile (3, 5), both half-tile edges
    {12, 0x04, 0x78, 0x28},   // town, tile (7, 2)
    {30, 0x00, 0x148, 0x38},  // ranch, tile (20, 3): right of the first view
    {33, 0x00, 0x08, 0xE8},   // ranch, tile (0, 14): below the first view
    {40, 0x15, 0x18, 0x18},   // Small House, tile (1, 1)
};

// Every door first leads to kNowhere at x 8, y 8, stored in bytes 4 to 7. The doors in kLeads are
// then given their own destinations through setDestination.
PatchSlots KnownPatch() {
    PatchSlots slots{};
    for (int door = 0; door < kDoorCount; ++door) {
        slots[static_cast<std::size_t>(door)].bytes = {kNowhere, 1, 2, 3, 0x08, 0, 0x08, 0};
    }
    for (const Lead& lead : kLeads) {
        slots[static_cast<std::size_t>(lead.door)].setDestination(lead.area, lead.x, lead.y);
    }
    return slots;
}

// In these cases positions below 8 give -1, and each tile spans 16 pixels from 8 on. For example
// 0x40 = 64 gives (64 − 8) / 16 = 3.5, which rounds down to 3, so a half-tile edge belongs to the
// lower tile.
TEST(DoorMarkers, TheTileOfAPosition) {
    const std::vector<std::pair<std::uint16_t, int>> cases = {
        {0, -1}, {7, -1}, {8, 0}, {16, 0}, {23, 0}, {24, 1}, {0x38, 3}, {0x40, 3}, {0xFFFF, 4095}};
    for (const auto& [position, tile] : cases) {
        EXPECT_EQ(TileOfPosition(position), tile) << position;
    }
}

// A marker holds the door, its name, its tile column and row, the cell (row × 16 + column) and the
// pixel x and y, all taken relative to the view origin. At origin {8, 0}, tile 20 shows at column
// 12 and x drops by 8 × 16 = 128. The town at {8, 0} and the mountain show no markers.
TEST(DoorMarkers, ExactlyTheDoorsOfTheAreaInView) {
    struct Case {
        std::uint8_t area;
        ViewOrigin origin;
        std::vector<DoorMarker> expected;
    };
    const std::vector<Case> cases = {
        {0x00,
         {0, 0},
         {{0, "Road", 3, 5, 5 * 16 + 3, 0x38, 0x58},
          {5, "Spooky Well", 3, 5, 5 * 16 + 3, 0x40, 0x60}}},
        {0x00, {8, 0}, {{30, "Large House", 20, 3, 3 * 16 + 12, 0x148 - 128, 0x38}}},
        {0x00, {0, 6}, {{33, "Tool Shed", 0, 14, 8 * 16, 0x08, 0xE8 - 96}}},
        {0x04, {0, 0}, {{12, "Church", 7, 2, 2 * 16 + 7, 0x78, 0x28}}},
        {0x04, {8, 0}, {}},
        {0x15, {0, 0}, {{40, "Hole", 1, 1, 16 + 1, 0x18, 0x18}}},
        {0x10, {0, 0}, {}},
    };
    const PatchSlots slots = KnownPatch();
    for (const Case& c : cases) {
        EXPECT_EQ(MarkersInView(slots, c.area, c.origin), c.expected)
            << int(c.area) << " at " << c.origin.column << ", " << c.origin.row;
    }
}

// The session shows no markers until a patch is open and a map has been chosen.
TEST(DoorMarkers, TheSessionMarksTheOpenPatchsDoorsForItsView) {
    TempDir dir;
    doorstest::WriteDistinctDoorTable(dir / "farm.SMC", 1, 0);
    WriteBytes(dir / "farm.DVP", PatchBytes(KnownPatch()));
    PointerSession session;
    EXPECT_TRUE(session.MarkersInView().empty());
    ASSERT_TRUE(session.OpenPatch((dir / "farm").string()));
    EXPECT_TRUE(session.MarkersInView().empty());  // no area chosen yet
    ASSERT_TRUE(session.ChooseMap(MapKind::Ranch));
    std::vector<int> doors;
    for (const DoorMarker& marker : session.MarkersInView()) {
        doors.push_back(marker.door);
    }
    EXPECT_EQ(doors, (std::vector<int>{0, 5}));
    ASSERT_TRUE(session.ScrollTo(8, 0));
    ASSERT_EQ(session.MarkersInView().size(), 1u);
    EXPECT_EQ(session.MarkersInView()[0].door, 30);
    // Another area on the same map marks the doors that lead there.
    ASSERT_TRUE(session.ScrollTo(0, 0));
    // ChooseOtherArea picks area code 0x15 here, so only the doors leading there are marked.
    ASSERT_TRUE(session.ChooseOtherArea(4));  // 15 = Small House
    ASSERT_EQ(session.MarkersInView().size(), 1u);
    EXPECT_EQ(session.MarkersInView()[0].door, 40);
    // A placement moves its door's marker at once.
    ASSERT_TRUE(session.SelectDoor(0, 0));
    // Placing door 0 at cell 41 (row 2, column 9) while area 0x15 is shown moves its marker into
    // this area at that cell.
    ASSERT_TRUE(session.PlaceDoor(2 * 16 + 9));
    doors.clear();
    for (const DoorMarker& marker : session.MarkersInView()) {
        doors.push_back(marker.door);
        if (marker.door == 0) {
            EXPECT_EQ(marker.cell, 2 * 16 + 9);
        }
    }
    EXPECT_EQ(doors, (std::vector<int>{0, 40}));
}

// An area with no name, such as kNowhere, is written as its hex code ("area 3F"). The session
// lists one text for each door, in door order.
TEST(DoorMarkers, TheListsTexts) {
    const PatchSlots slots = KnownPatch();
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "OUT OF the RANCH's Road: to RANCH, x 56, y 88"},
        {12, "OUT OF the TOWN's Church: to TOWN, x 120, y 40"},
        {40, "ENTERING the MOUNTAIN's Hole: to Small House, x 24, y 24"},
        {57, "ENTERING (BUILDINGS) Toolshed's Backdoor: to area 3F, x 8, y 8"},
    };
    for (const auto& [door, text] : cases) {
        EXPECT_EQ(DoorListText(door, slots[static_cast<std::size_t>(door)]), text);
    }
    EXPECT_EQ(AreaNameOfCode(0x1A), "Maria's Room");
    EXPECT_EQ(AreaNameOfCode(0x10), "MOUNTAIN");

    TempDir dir;
    WriteBytes(dir / "farm.DVP", PatchBytes(slots));
    PointerSession session;
    ASSERT_TRUE(session.OpenPatch((dir / "farm").string()));
    const std::vector<std::string> texts = session.DoorListTexts();
    ASSERT_EQ(texts.size(), std::size_t{kDoorCount});
    for (const auto& [door, text] : cases) {
        EXPECT_EQ(texts[static_cast<std::size_t>(door)], text);
    }
}

// ListEntryOfDoor and DoorOfListEntry are checked as inverses for every door. Door 14 is list 2,
// position 4, and any index outside 0 to kDoorCount − 1 gives nullopt.
TEST(DoorMarkers, EveryDoorHasItsListEntry) {
    for (int door = 0; door < kDoorCount; ++door) {
        const auto entry = ListEntryOfDoor(door);
        ASSERT_TRUE(entry) << door;
        EXPECT_EQ(DoorOfListEntry(entry->first, entry->second), door);
    }
    EXPECT_EQ(ListEntryOfDoor(14), (std::pair{2, 4}));
    EXPECT_EQ(ListEntryOfDoor(-1), std::nullopt);
    EXPECT_EQ(ListEntryOfDoor(kDoorCount), std::nullopt);
}

}  // namespace
