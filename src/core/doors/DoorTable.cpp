/*
 * Holds the fixed tables the door editor reads: the 58 doors with each record's ROM offset and
 * name, the eight lists that group them by page, the 28 areas a door can lead to, and the three
 * maps. Lists refer to doors by index ranges in kDoors, so the two tables must stay in the same
 * order. The accessors return whole spans or do bounds-checked lookups.
 */
#include "core/doors/DoorTable.h"

#include <cctype>

#include "core/image/HexText.h"

namespace dorvane {

namespace {

// The position here is the editor's door index, grouped as kLists expects: the first six belong to
// the ranch's coming-out list, and so on. Each record's offset is a multiple of 8 from
// kDoorTableStart, 464 bytes in all, but the offsets are not in door order.
constexpr std::array<Door, kDoorCount> kDoors = {{
    // Coming out of the ranch's ...
    {0x3765, "Road"},
    {0x373D, "House"},
    {0x3755, "Cow Barn"},
    {0x375D, "Chicken Coop"},
    {0x3745, "Tool Shed"},
    {0x38BD, "Spooky Well"},
    // ... the mountain's
    {0x3775, "Road"},
    {0x3805, "Carpenters"},
    {0x37F5, "Cave"},
    {0x37FD, "Mountain Top"},
    // ... the town's
    {0x376D, "Road"},
    {0x380D, "Mayor's Mansion"},
    {0x3835, "Church"},
    {0x383D, "Flower Shop"},
    {0x3895, "Bar"},
    {0x3865, "Grocery Store"},
    {0x387D, "Tool Shop"},
    {0x3855, "Livestock Dealer"},
    {0x385D, "Livestock Backdoor"},
    {0x38AD, "Fortune Teller"},
    // ... the buildings
    {0x384D, "Nina's Room"},
    {0x382D, "Maria's Room"},
    {0x388D, "Ann's Room"},
    {0x3875, "Ellen's Room"},
    {0x38A5, "Eve's Room"},
    {0x381D, "Mayor's Hall"},
    {0x38B5, "Toolshed's Backdoor"},
    // Entering the ranch's ...
    {0x36F5, "Road"},
    {0x36FD, "Small House"},
    {0x3705, "Medium House"},
    {0x370D, "Large House"},
    {0x3715, "Cow Barn"},
    {0x371D, "Chicken Coop"},
    {0x3725, "Tool Shed"},
    {0x372D, "Spooky Well"},
    {0x3735, "Hole"},
    // ... the mountain's
    {0x37CD, "Road"},
    {0x37D5, "Carpenter's House"},
    {0x37DD, "Cave(mountain)"},
    {0x37ED, "Mountain Top"},
    {0x37E5, "Hole"},
    // ... the town's
    {0x377D, "Road"},
    {0x3785, "Mayor's House"},
    {0x378D, "Church"},
    {0x3795, "Flower"},
    {0x379D, "Bar"},
    {0x37A5, "Grocery"},
    {0x37AD, "Tool Shop"},
    {0x37B5, "Livestock Dealer"},
    {0x37BD, "Livestock Dealer Backdoor"},
    {0x37C5, "Fortune Teller"},
    // ... the buildings
    {0x3845, "Nina's Room"},
    {0x3825, "Maria's Room"},
    {0x3885, "Ann's Room"},
    {0x386D, "Ellen's Room"},
    {0x389D, "Eve's Room"},
    {0x3815, "Mayor's Hall"},
    {0x374D, "Toolshed's Backdoor"},
}};

// Each firstDoor is the previous list's firstDoor plus its count (0+6=6, 6+4=10, up to 51+7=58),
// so every door lies in exactly one list. The first four lists form the coming-out page and the
// last four the entering page.
constexpr std::array<DoorList, kDoorListCount> kLists = {{
    {DoorPage::ComingOutOf, "the RANCH's", 0, 6},
    {DoorPage::ComingOutOf, "the MOUNTAIN's", 6, 4},
    {DoorPage::ComingOutOf, "the TOWN's", 10, 10},
    {DoorPage::ComingOutOf, "(BUILDINGS)", 20, 7},
    {DoorPage::Entering, "the RANCH's", 27, 9},
    {DoorPage::Entering, "the MOUNTAIN's", 36, 5},
    {DoorPage::Entering, "the TOWN's", 41, 10},
    {DoorPage::Entering, "(BUILDINGS)", 51, 7},
}};

// Every entry is two hex digits, " = ", then the name. AvailableAreaCode, AvailableAreaName and
// AreaNameOfCode all rely on this layout.
constexpr std::array<std::string_view, kAvailableAreaCount> kAreas = {
    "00 = RANCH",
    "04 = TOWN",
    "0C = ROAD",
    "10 = MOUNTAIN",
    "15 = Small House",
    "16 = Medium House",
    "17 = Large House",
    "18 = Mayor's Mansion (main)",
    "19 = Mayor's Mansion (hall)",
    "1A = Maria's Room",
    "1B = Church",
    "1C = Flower Shop",
    "1D = Nina's Room",
    "1E = Bar",
    "1F = Eve's Room",
    "20 = Grocery Store",
    "21 = Ellen's Room",
    "22 = Tool Shop",
    "23 = Ann's Room",
    "24 = Livestock Dealer's",
    "25 = Fortune Teller's",
    "26 = Tool Shed",
    "27 = Cow Barn",
    "28 = Chicken Coop",
    "29 = Cave (Mountain)",
    "2A = Cave (Ranch)",
    "2B = Carpenter's",
    "31 = Mountain Top",
};

constexpr std::size_t kCodeDigits = 2;
constexpr std::size_t kNameStart = 5;  // after "00 = "

// Indexed by MapKind.
constexpr std::array<MapKindInfo, 3> kMapKindInfo = {{
    {"&Ranch", rooms::AreaKind::Ranch, 0x00, "RANCH", 8, 48},
    {"&Mountain", rooms::AreaKind::Mountain, 0x10, "MOUNTAIN", 6, 32},
    {"&Town", rooms::AreaKind::Town, 0x04, "TOWN", 8, 32},
}};

}  // namespace

std::optional<Door> DoorAt(int door) {
    if (door < 0 || door >= kDoorCount) {
        return std::nullopt;
    }
    // Returns a copy of the door; the string_view still refers to the static name.
    return kDoors[static_cast<std::size_t>(door)];
}

std::span<const Door, kDoorCount> Doors() {
    return kDoors;
}

std::span<const DoorList, kDoorListCount> DoorLists() {
    return kLists;
}

// For example list 2, position 3 gives door 10 + 3 = 13, the town's Flower Shop.
std::optional<int> DoorOfListEntry(int list, int position) {
    if (list < 0 || list >= kDoorListCount) {
        return std::nullopt;
    }
    const DoorList& l = kLists[static_cast<std::size_t>(list)];
    if (position < 0 || position >= l.doorCount) {
        return std::nullopt;
    }
    return l.firstDoor + position;
}

std::span<const std::string_view, kAvailableAreaCount> AvailableAreas() {
    return kAreas;
}

std::uint8_t AvailableAreaCode(std::string_view entry) {
    // Only the first two characters are parsed; an entry whose code does not parse gives 0.
    const auto code = romimage::ParseHex(entry.substr(0, std::min(kCodeDigits, entry.size())),
                                         romimage::HexField::Byte);
    return static_cast<std::uint8_t>(code.value_or(0));
}

std::string AvailableAreaName(std::string_view entry) {
    // An entry of five characters or fewer gives an empty name; "15 = Small House" gives "SMALL
    // HOUSE".
    std::string name(entry.size() > kNameStart ? entry.substr(kNameStart) : std::string_view());
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name;
}

const MapKindInfo& MapKindOf(MapKind kind) {
    // The enum value is used as the index, so MapKind's order must match kMapKindInfo.
    return kMapKindInfo[static_cast<std::size_t>(kind)];
}

}  // namespace dorvane
