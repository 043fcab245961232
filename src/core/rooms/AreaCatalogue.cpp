/*
 * Holds the fixed tables behind the area catalogue and the lookups over them. Area numbers index
 * the name list and the list of each area's shipped tile-table offset. Tile-table offsets are
 * matched exactly against the kind table to give a menu-set prefix and a kind, and the kind
 * indexes a row of name, working-file extension and exit slots. The two-argument LookUpKind joins
 * these: an unlisted offset at or past kExpansionStart is looked up through the area's shipped
 * offset instead.
 */
#include "core/rooms/AreaCatalogue.h"

#include <algorithm>

namespace rooms {

namespace {

// Several areas share a name, such as the four Ranch entries, and AreaName does not tell them
// apart.
constexpr std::array<std::string_view, kAreaCount> kAreaNames = {
    "Ranch",
    "Ranch",
    "Ranch",
    "Ranch",
    "Town",
    "Town",
    "Town",
    "Town",
    "Flower Festival",
    "Harvest Festival",
    "??? Festival",
    "Egg Festival",
    "Road",
    "Road",
    "Road",
    "Road",
    "Mountain",
    "Mountain",
    "Mountain",
    "Mountain",
    "Star Night (Spa)",
    "Sm. House",
    "Med. House",
    "Large House",
    "Mansion",
    "Mansion",
    "Mansion",
    "Church",
    "Flower Shop",
    "Flower Shop",
    "Bar",
    "Bar",
    "Bakery",
    "Bakery",
    "Tool Shop",
    "Tool Shop",
    "Livestock Dealer",
    "Fortune Teller",
    "Toolshed",
    "Cow Barn",
    "Chicken Coop",
    "Cave",
    "Tunnel",
    "Workman's House",
    "Golden Hen",
    "2D",
};

// Searched by exact offset, and every offset here is distinct. Only the first three rows carry the
// Ranch, Mountain and Town kinds; other rows with those prefixes, such as 0x129E0B with
// "Mountain_", are Other.
constexpr std::array<KindRow, 27> kKindTable = {{
    {0x108000, "Ranch_", AreaKind::Ranch},
    {0x110000, "Mountain_", AreaKind::Mountain},
    {0x118000, "Town_", AreaKind::Town},
    {0x1201AE, "Caves_", AreaKind::Other},
    {0x120A2D, "Caves_", AreaKind::Other},
    {0x12145C, "House_", AreaKind::Other},
    {0x121745, "House_", AreaKind::Other},
    {0x121B84, "House_", AreaKind::Other},
    {0x121E2E, "Mansion_", AreaKind::Other},
    {0x122597, "Church_", AreaKind::Other},
    {0x122A99, "Flower Shop_", AreaKind::Other},
    {0x122E95, "Bar_", AreaKind::Other},
    {0x1233D1, "Bakery_", AreaKind::Other},
    {0x1238E0, "Tool Shop_", AreaKind::Other},
    {0x123CC1, "Livestock Dealer_", AreaKind::Other},
    {0x124065, "Fortune Teller_", AreaKind::Other},
    {0x1245DE, "Town_", AreaKind::Other},
    {0x125379, "Town_", AreaKind::Other},
    {0x125C7E, "Town_", AreaKind::Other},
    {0x128327, "Town_", AreaKind::Other},
    {0x124FAB, "Road_", AreaKind::Other},
    {0x128B49, "Toolshed_", AreaKind::Other},
    {0x129E0B, "Mountain_", AreaKind::Other},
    {0x12A6A0, "Golden Hen_", AreaKind::Other},
    {0x12B63B, "Workman's House_", AreaKind::Other},
    {0x12C258, "Barns_", AreaKind::Other},
    {0x12C4CD, "Barns_", AreaKind::Other},
}};

// Indexed by area number.
constexpr std::array<std::uint32_t, kAreaCount> kUnmovedTileTables = {
    0x108000, 0x108000, 0x108000, 0x108000, 0x118000, 0x118000, 0x118000, 0x118000,
    0x1245DE, 0x125379, 0x128327, 0x125C7E, 0x124FAB, 0x124FAB, 0x124FAB, 0x124FAB,
    0x110000, 0x110000, 0x110000, 0x110000, 0x129E0B, 0x12145C, 0x121745, 0x121B84,
    0x121E2E, 0x121E2E, 0x121E2E, 0x122597, 0x122A99, 0x122A99, 0x122E95, 0x122E95,
    0x1233D1, 0x1233D1, 0x1238E0, 0x1238E0, 0x123CC1, 0x124065, 0x128B49, 0x12C258,
    0x12C4CD, 0x1201AE, 0x120A2D, 0x12B63B, 0x12A6A0, 0x12A6A0,
};

// The offsets are in slot order, not ROM order. The three list lengths, 6, 4 and 10, are what
// ExitSlotCount reports.
constexpr std::array<std::uint32_t, 6> kRanchSlots = {0x3765, 0x373D, 0x3755,
                                                      0x375D, 0x3745, 0x38BD};
constexpr std::array<std::uint32_t, 4> kMountainSlots = {0x3775, 0x3805, 0x37F5, 0x37FD};
constexpr std::array<std::uint32_t, 10> kTownSlots = {0x376D, 0x380D, 0x3835, 0x383D, 0x3895,
                                                      0x3865, 0x387D, 0x3855, 0x385D, 0x38AD};

// Every prefix used in the kind table appears here.
constexpr std::array<std::string_view, 18> kMenuSetPrefixes = {
    "Ranch_",     "Mountain_",         "Town_",           "House_",    "Road_",
    "Mansion_",   "Church_",           "Flower Shop_",    "Bar_",      "Bakery_",
    "Tool Shop_", "Livestock Dealer_", "Fortune Teller_", "Toolshed_", "Barns_",
    "Caves_",     "Workman's House_",  "Golden Hen_",
};

struct KindInfo {
    std::string_view name;
    std::string_view extension;
    std::span<const std::uint32_t> exitSlots;
};

// Indexed by AreaKind.
constexpr std::array<KindInfo, 4> kKinds = {{
    {"Ranch", ".QVR", kRanchSlots},
    {"Mountain", ".QVM", kMountainSlots},
    {"Town", ".QVT", kTownSlots},
    {"Other", ".CMP", {}},
}};

// Indexes by the enum's value, so kKinds must keep the order of AreaKind, and any new kind needs a
// row there.
const KindInfo& kindInfo(AreaKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

}  // namespace

// Out-of-range numbers give an empty view instead of failing.
std::string_view AreaName(int area) {
    if (area < 0 || area >= kAreaCount) {
        return {};
    }
    return kAreaNames[static_cast<std::size_t>(area)];
}

std::string_view KindName(AreaKind kind) {
    return kindInfo(kind).name;
}

std::string_view WorkingFileExtension(AreaKind kind) {
    return kindInfo(kind).extension;
}

std::span<const std::uint32_t> ExitSlotOffsets(AreaKind kind) {
    return kindInfo(kind).exitSlots;
}

// Other lists no offsets but still counts one slot.
std::size_t ExitSlotCount(AreaKind kind) {
    return kind == AreaKind::Other ? 1 : ExitSlotOffsets(kind).size();
}

std::span<const std::string_view> MenuSetPrefixes() {
    return kMenuSetPrefixes;
}

// Linear search; an offset that is not listed, even one inside a listed table, gives nothing.
std::optional<KindRow> LookUpKind(std::uint32_t tileTableOffset) {
    const auto it = std::find_if(kKindTable.begin(), kKindTable.end(), [&](const KindRow& row) {
        return row.tileTableOffset == tileTableOffset;
    });
    if (it == kKindTable.end()) {
        return std::nullopt;
    }
    return *it;
}

// An out-of-range area gives 0, an offset the kind table does not list.
std::uint32_t UnmovedTileTable(int area) {
    if (area < 0 || area >= kAreaCount) {
        return 0;
    }
    return kUnmovedTileTables[static_cast<std::size_t>(area)];
}

std::optional<KindRow> LookUpKind(int area, std::uint32_t tileTableOffset) {
    if (auto row = LookUpKind(tileTableOffset)) {
        return row;
    }
    // An unlisted offset below the expansion start is not a moved table, so it gets no kind. Every
    // shipped offset has a kind row, so for a valid area the fallback always finds one: area 20
    // with its table moved to 0x200000 gets the 0x129E0B row, with prefix "Mountain_" and kind
    // Other.
    if (tileTableOffset < kExpansionStart || area < 0 || area >= kAreaCount) {
        return std::nullopt;
    }
    return LookUpKind(UnmovedTileTable(area));
}

}  // namespace rooms
