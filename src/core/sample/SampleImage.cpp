/*
 * Builds a complete made-up cartridge image in memory. Rom owns a zero-filled buffer of
 * kSampleRomSize bytes, and the place helpers write graphics blocks, room tile tables, object
 * maps, property blocks, room headers, palettes, starting values, doors, dialogue and font into it
 * at fixed offsets, each reached through 3-byte pointers in the game's long-pointer form.
 * BuildSampleImage calls them in a set order: placeGraphics must run before placeAreas, because it
 * returns how many tiles each graphics block received, and placeAreas faults on any room that
 * links a block without the full set. Last, the checksum is fixed and a copier header is put in
 * front.
 */
#include "core/sample/SampleImage.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/graphics/SnesGraphics.h"
#include "core/image/Addressing.h"
#include "core/image/Checksum.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/AreaCatalogue.h"
#include "core/sample/SampleDialogue.h"
#include "core/sample/SampleFault.h"
#include "core/sample/SampleFont.h"
#include "core/sample/SampleGraphics.h"
#include "core/sample/SampleRooms.h"

namespace cli {

// Sorted ascending, so each block's place is the gap up to the next start, and kAfterLastBlock for
// the last one; for example, 0x090000 gets 0x2CB = 715 bytes. A block's index here is also the
// style passed to MakeTiles.
const std::array<std::uint32_t, 55> kGraphicsBlockOffsets = {
    0x090000, 0x0902CB, 0x091D10, 0x093B03, 0x0953AB, 0x098000, 0x099E8E, 0x09B736,
    0x09D049, 0x09E12B, 0x0A0000, 0x0B0000, 0x0B1437, 0x0B2D11, 0x0B4489, 0x0B5C6D,
    0x0B8000, 0x0B9A88, 0x0BB11A, 0x0BB45F, 0x0BCD20, 0x0BE7A2, 0x0C0000, 0x0C1A52,
    0x0C2EDB, 0x0C4C6B, 0x0C641D, 0x0C8000, 0x0C9A74, 0x0CAEC3, 0x0CC3F2, 0x0CDCBD,
    0x0D0000, 0x0D1921, 0x0D2EAB, 0x0D3F97, 0x0D4489, 0x0D4B41, 0x0D5357, 0x0D602D,
    0x0D8000, 0x0D8441, 0x0D86AD, 0x0D9F53, 0x0DB76D, 0x0DCF8F, 0x0E0000, 0x0E165F,
    0x0E240C, 0x100000, 0x1008E9, 0x101232, 0x102B1E, 0x104AAF, 0x106682,
};

namespace {

using Bytes = std::vector<std::uint8_t>;
using sample::Design;

// 0x0100 units of 8 KiB is 2 MiB. The word is written low byte first into the first two header
// bytes.
constexpr std::uint16_t kCopierHeaderWord = 0x0100;  // ROM size in 8 KiB units
constexpr std::uint32_t kHeaderArea = 0x6000;        // room headers and links, in bank 0
// Area i's header and its four links lie at kHeaderArea + 64 * i, so area 45 starts at 0x6B40.
constexpr std::uint32_t kHeaderStride = 64;
// One property block per distinct tile table, in first-seen order. This is also the end limit for
// the last compressed tile table.
constexpr std::uint32_t kPropertyBlocks = 0x130000;
// Object maps are packed back to back from here, in area order.
constexpr std::uint32_t kObjectMaps = 0x138000;
constexpr std::uint32_t kPalettes = 0x0F0000;
constexpr std::uint32_t kPaletteTable = 0x39FD;
// 8 bytes per entry, kDoorCount entries.
constexpr std::uint32_t kDoorTable = 0x36F5;
constexpr int kDoorCount = 58;
constexpr std::uint32_t kDialogueAddress = 0x19399;
// Both of these hold the same long pointer to the dialogue table.
constexpr std::uint32_t kDialogueAddressCopy = 0x193A3;
constexpr std::uint32_t kDialogueTable = 0x19BF6;
constexpr std::uint32_t kDialogueBlock = 0x1B0000;
constexpr std::size_t kDialogueEntries = 1176;
// On the 65816 this is the load-immediate opcode, so each starting value is written as that
// instruction's operand.
constexpr std::uint8_t kLoadImmediate = 0xA9;        // the opcode before each starting value
// Used as the limit of the last graphics block; it is also where the ranch tile table begins.
constexpr std::uint32_t kAfterLastBlock = 0x108000;  // the ranch's tile table follows the graphics
// The three big outdoor maps lie plain below this; every other room is compressed.
constexpr std::uint32_t kCompressedRooms = 0x120000;

// Every write goes through put, so byte, word and longPointer are bounds-checked as well.
class Rom {
  public:
    Rom() : bytes_(kSampleRomSize, 0) {}
    void put(std::uint32_t at, const Bytes& data) {
        // A write that would cross the end calls SampleFault instead of growing the buffer.
        if (at + data.size() > bytes_.size()) {
            sample::SampleFault("sample data past the end of the ROM");
        }
        std::copy(data.begin(), data.end(), bytes_.begin() + at);
    }
    void byte(std::uint32_t at, std::uint8_t value) { put(at, {value}); }
    void word(std::uint32_t at, std::uint16_t value) {
        // Low byte first.
        put(at, {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
    }
    // A long pointer as the game writes them: bank $80 and up, address $8000 and up.
    void longPointer(std::uint32_t at, std::uint32_t target) {
        // Example: target 0x0953AB gives address (0x53AB | 0x8000) = 0xD3AB and bank 0x80 + 0x12 =
        // 0x92, so the bytes AB D3 92 are written.
        const std::uint32_t address = (target & 0x7FFF) | 0x8000;
        put(at, {static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8),
                 static_cast<std::uint8_t>(0x80 + (target >> 15))});
    }
    // Gives mutable access; BuildSampleImage uses it to insert the copier header after all writes.
    Bytes& bytes() { return bytes_; }

  private:
    Bytes bytes_;
};

// Where each area's map lies, what it looks like and which graphics it links.
struct AreaPlan {
    Design design;
    // Size passed to MakeRoom and written into header bytes 3 and 4.
    unsigned wide, high;
    // Several areas can share one offset, such as the four ranch areas at 0x108000. The table is
    // written only once per offset, and offsets below kCompressedRooms are stored plain.
    std::uint32_t tileTable;
    // Selects which variant MakeRoom builds, both for the tile table and for the area's own object
    // map.
    unsigned variant;
    // Each value must be one of kGraphicsBlockOffsets and must have received the full tile set.
    std::array<std::uint32_t, 3> graphics;  // linked at video words 0x2000, 0x3000, 0x4000
    // Sets header byte 1 to 0x20; indoor rooms get 0.
    bool outdoors;
};

constexpr std::array<std::uint32_t, 3> kSpringFarm = {0x0953AB, 0x099E8E, 0x098000};
constexpr std::array<std::uint32_t, 3> kFallFarm = {0x0902CB, 0x093B03, 0x091D10};
constexpr std::array<std::uint32_t, 3> kWinterFarm = {0x09B736, 0x09E12B, 0x09D049};
constexpr std::array<std::uint32_t, 3> kTownSet = {0x0BB45F, 0x0BCD20, 0x0BE7A2};
constexpr std::array<std::uint32_t, 3> kFestivalSet = {0x0C2EDB, 0x0CAEC3, 0x0CC3F2};
constexpr std::array<std::uint32_t, 3> kRoadSet = {0x0C4C6B, 0x0C641D, 0x0C8000};
constexpr std::array<std::uint32_t, 3> kMountainSet = {0x0E165F, 0x0DB76D, 0x0DCF8F};

// Indoor rooms link their own block in the first two slots and the town block in the third.
std::array<std::uint32_t, 3> inside(std::uint32_t own) {
    return {own, own, 0x0BB45F};
}

const std::array<AreaPlan, rooms::kAreaCount>& areaPlans() {
    // Indexed by area number. The last entry is the area that gets no object or property data.
    static const std::array<AreaPlan, rooms::kAreaCount> plans = {{
        {Design::Ranch, 4, 4, 0x108000, 0, kSpringFarm, true},
        {Design::Ranch, 4, 4, 0x108000, 1, kSpringFarm, true},
        {Design::Ranch, 4, 4, 0x108000, 2, kFallFarm, true},
        {Design::Ranch, 4, 4, 0x108000, 3, kWinterFarm, true},
        {Design::Town, 4, 4, 0x118000, 0, kTownSet, true},
        {Design::Town, 4, 4, 0x118000, 1, kTownSet, true},
        {Design::Town, 4, 4, 0x118000, 2, kTownSet, true},
        {Design::Town, 4, 4, 0x118000, 3, kTownSet, true},
        {Design::Festival, 2, 1, 0x1245DE, 0, kFestivalSet, true},
        {Design::Festival, 2, 1, 0x125379, 1, kFestivalSet, true},
        {Design::Festival, 2, 1, 0x128327, 2, kFestivalSet, true},
        {Design::Festival, 4, 4, 0x125C7E, 3, kFestivalSet, true},
        {Design::Road, 2, 2, 0x124FAB, 0, kRoadSet, true},
        {Design::Road, 2, 2, 0x124FAB, 1, kRoadSet, true},
        {Design::Road, 2, 2, 0x124FAB, 2, kRoadSet, true},
        {Design::Road, 2, 2, 0x124FAB, 3, kRoadSet, true},
        {Design::Mountain, 4, 4, 0x110000, 0, kMountainSet, true},
        {Design::Mountain, 4, 4, 0x110000, 1, kMountainSet, true},
        {Design::Mountain, 4, 4, 0x110000, 2, kMountainSet, true},
        {Design::Mountain, 4, 4, 0x110000, 3, kMountainSet, true},
        {Design::Spa, 2, 2, 0x129E0B, 0, kMountainSet, true},
        {Design::House, 1, 1, 0x12145C, 0, inside(0x0D9F53), false},
        {Design::House, 1, 1, 0x121745, 1, inside(0x0D9F53), false},
        {Design::House, 1, 1, 0x121B84, 2, inside(0x0D9F53), false},
        {Design::House, 2, 1, 0x121E2E, 0, inside(0x0B0000), false},
        {Design::House, 2, 1, 0x121E2E, 1, inside(0x0B0000), false},
        {Design::House, 2, 1, 0x121E2E, 2, inside(0x0B0000), false},
        {Design::Shop, 2, 1, 0x122597, 0, inside(0x0B0000), false},
        {Design::Shop, 1, 1, 0x122A99, 0, inside(0x0B1437), false},
        {Design::Shop, 1, 1, 0x122A99, 1, inside(0x0B1437), false},
        {Design::Shop, 1, 1, 0x122E95, 0, inside(0x0B2D11), false},
        {Design::Shop, 1, 1, 0x122E95, 1, inside(0x0B2D11), false},
        {Design::Shop, 1, 1, 0x1233D1, 0, inside(0x0B4489), false},
        {Design::Shop, 1, 1, 0x1233D1, 1, inside(0x0B4489), false},
        {Design::Shop, 1, 1, 0x1238E0, 0, inside(0x0B5C6D), false},
        {Design::Shop, 1, 1, 0x1238E0, 1, inside(0x0B5C6D), false},
        {Design::Shop, 1, 1, 0x123CC1, 0, inside(0x0B8000), false},
        {Design::House, 1, 1, 0x124065, 0, inside(0x0B9A88), false},
        {Design::Barn, 1, 1, 0x128B49, 0, inside(0x0D602D), false},
        {Design::Barn, 2, 1, 0x12C258, 0, inside(0x0E240C), false},
        {Design::Barn, 1, 1, 0x12C4CD, 1, inside(0x0E240C), false},
        {Design::Cave, 2, 2, 0x1201AE, 0, inside(0x0A0000), false},
        {Design::Cave, 2, 1, 0x120A2D, 1, inside(0x0A0000), false},
        {Design::House, 1, 1, 0x12B63B, 0, inside(0x0D9F53), false},
        {Design::Shop, 1, 1, 0x12A6A0, 0, inside(0x0D86AD), false},
        {Design::Flat, 1, 1, 0x12A6A0, 0, inside(0x0D86AD), false},
    }};
    return plans;
}

// The byte after a block's place: where the next block of the image starts.
std::uint32_t placeEnd(std::uint32_t start, const std::vector<std::uint32_t>& starts,
                       std::uint32_t limit) {
    // Returns the smallest start greater than `start`, or `limit` if there is none. Equal starts
    // are skipped, so areas sharing a table do not shrink each other's place. Example: 0x121E2E is
    // followed by 0x122597, which gives 0x769 = 1897 bytes.
    std::uint32_t end = limit;
    for (std::uint32_t other : starts) {
        if (other > start) {
            end = std::min(end, other);
        }
    }
    return end;
}

// Blocks that, as in the real image, unpack to a whole 8 KiB slot of video
// memory and fill their place exactly: each stream ends where the next block
// begins.
constexpr std::array<std::uint32_t, 2> kBackToBackBlocks = {0x0D86AD, 0x0D9F53};
// One 8 KiB slot; the tile set of kTileCount tiles at 32 bytes each is padded with zero bytes up
// to this size.
constexpr std::size_t kSlotBytes = 0x2000;

// Graphics blocks: the full tile set where it fits, fewer tiles where the
// gap before the next block is small, as in the real image.
std::map<std::uint32_t, unsigned> placeGraphics(Rom& rom) {
    // Copied into a vector for placeEnd.
    const std::vector<std::uint32_t> starts(kGraphicsBlockOffsets.begin(),
                                            kGraphicsBlockOffsets.end());
    std::map<std::uint32_t, unsigned> tiles;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::uint32_t room = placeEnd(starts[k], starts, kAfterLastBlock) - starts[k];
        if (std::find(kBackToBackBlocks.begin(), kBackToBackBlocks.end(), starts[k]) !=
            kBackToBackBlocks.end()) {
            Bytes slot = sample::MakeTiles(sample::kTileCount, static_cast<unsigned>(k));
            slot.resize(kSlotBytes, 0);  // blank tiles after the set
            // The stream must be exactly `room` bytes long so that it ends where the next block
            // begins. An empty result is treated as failure.
            const Bytes stream = lzss::encodeToLength(slot, room);
            if (stream.empty()) {
                sample::SampleFault("a sample block cannot fill its place");
            }
            rom.put(starts[k], stream);
            // Recorded as full, so rooms may link it.
            tiles[starts[k]] = sample::kTileCount;
            continue;
        }
        // Tries kTileCount tiles and then halves the count, down to 1, until a plain encode fits.
        // If none fits, nothing is written and the block is absent from the returned map.
        for (unsigned count = sample::kTileCount; count > 0; count /= 2) {
            const Bytes stream = lzss::encode(sample::MakeTiles(count, static_cast<unsigned>(k)));
            if (stream.size() <= room) {
                rom.put(starts[k], stream);
                tiles[starts[k]] = count;
                break;
            }
        }
    }
    return tiles;
}

// fittingDetail tries levels 3, 2, 1 and 0 in that order.
constexpr unsigned kMostDetail = 3;

// The most detailed version of a room whose stream fits `room` bytes.
unsigned fittingDetail(const AreaPlan& plan, std::size_t room, Bytes& stream) {
    // Starting at kMostDetail + 1 with a post-decrement test yields 3 down to 0 and then stops.
    for (unsigned detail = kMostDetail + 1; detail-- > 0;) {
        const sample::SampleRoom made =
            sample::MakeRoom(plan.design, plan.wide, plan.high, detail, plan.variant);
        stream = lzss::encode(made.tileTable);
        // An empty stream is rejected like an oversized one.
        if (!stream.empty() && stream.size() <= room) {
            return detail;
        }
    }
    // Reached only when even level 0 is too large; `stream` then holds the level-0 attempt.
    sample::SampleFault("a sample room does not fit its place");
}

// 256 entries of 4 bytes. Example, group 2 and t = 5: the bytes are 5, (35 + 2) % 4 = 1, 0 (since
// 5 % 3 != 0), and 2. Any t from 48 upward gets 0 in its first byte.
Bytes propertyBlock(unsigned group) {
    Bytes block(rooms::kTilePropertyBlockSize, 0);
    for (std::size_t t = 0; t < 256; ++t) {
        block[4 * t] = static_cast<std::uint8_t>(t < 48 ? t : 0);
        block[4 * t + 1] = static_cast<std::uint8_t>((t * 7 + group) % 4);
        block[4 * t + 2] = static_cast<std::uint8_t>(t % 3 == 0 ? 0x80 : 0);
        block[4 * t + 3] = static_cast<std::uint8_t>(group);
    }
    return block;
}

void placeAreas(Rom& rom, const std::map<std::uint32_t, unsigned>& graphicsTiles) {
    const auto& plans = areaPlans();
    // Keeps duplicates; placeEnd ignores starts equal to the table being placed.
    std::vector<std::uint32_t> tableStarts;
    tableStarts.reserve(plans.size());
    for (const AreaPlan& plan : plans) {
        tableStarts.push_back(plan.tileTable);
    }
    std::map<std::uint32_t, unsigned> groups;        // tile table -> property block
    std::map<std::uint32_t, unsigned> detailPlaced;  // tile table -> the detail it was made with
    // Advances by each object map's size, so the maps lie back to back.
    std::uint32_t objectMap = kObjectMaps;

    for (int area = 0; area < rooms::kAreaCount; ++area) {
        const AreaPlan& plan = plans[static_cast<std::size_t>(area)];
        for (std::uint32_t block : plan.graphics) {
            // map::at throws std::out_of_range if the block was never placed at all.
            if (graphicsTiles.at(block) < sample::kTileCount) {
                sample::SampleFault("a room links a partial block");
            }
        }
        // The tile table, once per offset: plain for the three big maps, else compressed.
        if (!detailPlaced.count(plan.tileTable)) {
            // Plain tables get the most detail and no size check against the next table.
            if (plan.tileTable < kCompressedRooms) {
                const auto made =
                    sample::MakeRoom(plan.design, plan.wide, plan.high, kMostDetail, plan.variant);
                rom.put(plan.tileTable, made.tileTable);
                detailPlaced[plan.tileTable] = kMostDetail;
            } else {
                // The place runs up to the next table's start, or to kPropertyBlocks for the last
                // table.
                const std::uint32_t limit = placeEnd(plan.tileTable, tableStarts, kPropertyBlocks);
                Bytes stream;
                const unsigned detail = fittingDetail(plan, limit - plan.tileTable, stream);
                detailPlaced[plan.tileTable] = detail;
                // As in the real image, the stream runs up to the next room's,
                // so that all of the gap is the room's place; a gap longer than
                // any stream of the map gets its longest, of literals only.
                const Bytes map =
                    sample::MakeRoom(plan.design, plan.wide, plan.high, detail, plan.variant)
                        .tileTable;
                // The length when every byte is a literal: the head, one byte per literal, and one
                // flag byte per 8 literals. For a 1000-byte map that is kHeadSize + 1000 + 125.
                const std::size_t literalsOnly =
                    lzss::kHeadSize + map.size() + (map.size() + 7) / 8;
                const Bytes filling = lzss::encodeToLength(
                    map, std::min<std::size_t>(limit - plan.tileTable, literalsOnly));
                // If encodeToLength cannot reach the asked length, the shorter stream from
                // fittingDetail is written instead.
                rom.put(plan.tileTable, filling.empty() ? stream : filling);
            }
        }
        // Every area has its own object map, of the variant it shows.
        const auto made = sample::MakeRoom(plan.design, plan.wide, plan.high,
                                           detailPlaced[plan.tileTable], plan.variant);
        const bool nowhere =
            area == rooms::kAreaCount - 1;  // "2D": like the real one, no object data
        const auto i = static_cast<std::uint32_t>(area);
        if (nowhere) {
            // FF FF FF stands in both pointer tables for this area's lack of data.
            rom.put(rooms::kObjectPointerTable + 3 * i, {0xFF, 0xFF, 0xFF});
            rom.put(rooms::kPropertyPointerTable + 3 * i, {0xFF, 0xFF, 0xFF});
        } else {
            rom.put(objectMap, made.objects);
            rom.longPointer(rooms::kObjectPointerTable + 3 * i, objectMap);
            objectMap += static_cast<std::uint32_t>(made.objects.size());
            // emplace keeps an existing entry, so areas sharing a tile table share one property
            // block; a new table gets the next number, groups.size().
            const auto group =
                groups.emplace(plan.tileTable, static_cast<unsigned>(groups.size())).first->second;
            const std::uint32_t properties =
                kPropertyBlocks + rooms::kTilePropertyBlockSize * group;
            // Areas sharing a group rewrite the same block with identical bytes.
            rom.put(properties, propertyBlock(group));
            rom.longPointer(rooms::kPropertyPointerTable + 3 * i, properties);
        }

        // Header and links: graphics at 0x2000, 0x3000, 0x4000, then the tile table.
        const std::uint32_t header = kHeaderArea + kHeaderStride * i;
        // A bank-0 address as seen from 0x8000 up; area 0 gets 0xE000.
        rom.word(rooms::kHeaderPointerTable + 2 * i, static_cast<std::uint16_t>(0x8000 + header));
        Bytes head(rooms::kRoomHeaderSize, 0);
        head[1] = plan.outdoors ? 0x20 : 0x00;
        head[3] = static_cast<std::uint8_t>(plan.wide);
        head[4] = static_cast<std::uint8_t>(plan.high);
        // These counts match the links written below: three graphics links, then one tile table
        // link.
        head[5] = 3;                                                  // graphics links
        head[6] = 1;                                                  // tile table links
        head[11] = static_cast<std::uint8_t>(plan.wide > 1 ? 1 : 0);  // scroll X: screen 1
        head[14] = 0x10;
        rom.put(header, head);
        // Each link is kLinkSize bytes: a tag word followed by a 3-byte long pointer.
        std::uint32_t link = header + rooms::kFirstLinkOffset;
        const std::array<std::uint16_t, 3> tags = {0x2000, 0x3000, 0x4000};
        for (std::size_t k = 0; k < tags.size(); ++k, link += rooms::kLinkSize) {
            rom.word(link, tags[k]);
            rom.longPointer(link + 2, plan.graphics[k]);
        }
        rom.word(link, rooms::kTileTableTag);
        rom.longPointer(link + 2, plan.tileTable);
    }
}

void placePalettes(Rom& rom) {
    // Palettes lie back to back, kPaletteBytes apart, with one 3-byte pointer each in
    // kPaletteTable.
    for (unsigned k = 0; k < static_cast<unsigned>(snesgfx::kPaletteCount); ++k) {
        const std::uint32_t at = kPalettes + static_cast<std::uint32_t>(snesgfx::kPaletteBytes) * k;
        rom.put(at, sample::MakePalette(k));
        rom.longPointer(kPaletteTable + 3 * k, at);
    }
}

// Each value is patched into the operand of a load-immediate instruction, whose opcode goes at the
// byte before it. Word values take two operand bytes and byte values take one.
void placeStartingValues(Rom& rom) {
    struct Value {
        std::uint32_t at;
        std::uint16_t value;
        bool word;
    };
    const Value values[] = {
        {0x1AB0E, 0x001E, true},  // money, in tens: 300
        {0x1AA45, 0x0000, true}, {0x1AA56, 0x0000, true},
        {0x1AA4C, 0x0000, true},  // wood, grass, feed
        {0x1AA01, 0x64, false},   // stamina
        {0x1AA5D, 0x0000, true}, {0x1AA64, 0x0000, true},
        {0x1AA6B, 0x0000, true}, {0x1AA72, 0x0000, true},
        {0x1AA79, 0x0000, true},  // love
        {0x1A9C9, 0x00, false},  {0x1A9CF, 0x01, false},
        {0x1A9D5, 0x01, false},  // spring, monday, 1st
    };
    for (const Value& v : values) {
        rom.byte(v.at - 1, kLoadImmediate);
        if (v.word) {
            rom.word(v.at, v.value);
        } else {
            rom.byte(v.at, static_cast<std::uint8_t>(v.value));
        }
    }
    // Copies the ranch count code bytes to their fixed offset.
    rom.put(rooms::kRanchCountOffset,
            {rooms::kRanchCountCode.begin(), rooms::kRanchCountCode.end()});
}

void placeDoors(Rom& rom) {
    // There are 28 codes for 58 doors, so the codes repeat from door 28 onward.
    const std::array<std::uint8_t, 28> codes = {
        0x00, 0x04, 0x0C, 0x10, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E,
        0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x31};
    for (int j = 0; j < kDoorCount; ++j) {
        const auto at = kDoorTable + 8 * static_cast<std::uint32_t>(j);
        // Positions are the centres of 16-pixel cells. Example, j = 21: x = 16 * (3 + 1) + 8 = 72,
        // y = 16 * (4 + 9) + 8 = 216, and the code is codes[21] = 0x26.
        const auto x = static_cast<std::uint16_t>(16 * (3 + j % 20) + 8);
        const auto y = static_cast<std::uint16_t>(16 * (4 + j % 12) + 8);
        // Each entry is the code, the bytes 0x02 0x00 0x01, then the x and y words.
        rom.put(at, {codes[static_cast<std::size_t>(j) % codes.size()], 0x02, 0x00, 0x01});
        rom.word(at + 4, x);
        rom.word(at + 6, y);
    }
}

void placeDialogue(Rom& rom) {
    // Given the block's address, the builder returns the block bytes and each entry's absolute
    // offset.
    const SampleDialogue dialogue = BuildSampleDialogue(kDialogueBlock, kDialogueEntries);
    rom.put(kDialogueBlock, dialogue.block);
    for (std::size_t k = 0; k < dialogue.entryOffsets.size(); ++k) {
        // kDialogueEntries pointers of 3 bytes each.
        rom.longPointer(kDialogueTable + 3 * static_cast<std::uint32_t>(k),
                        dialogue.entryOffsets[k]);
    }
    rom.longPointer(kDialogueAddress, kDialogueTable);
    rom.longPointer(kDialogueAddressCopy, kDialogueTable);
}

// A made-up font where the real one lies, with its pointer table.
void placeFont(Rom& rom) {
    // Each font group is written at its fixed place, and a 3-byte pointer to it goes in the font
    // table.
    for (std::size_t k = 0; k < dialogue::kFontGroups; ++k) {
        rom.put(::sample::kFontGroupsAt[k], ::sample::SampleFontGroup(k));
        rom.longPointer(dialogue::kFontTableAt + 3 * static_cast<std::uint32_t>(k),
                        ::sample::kFontGroupsAt[k]);
    }
}

}  // namespace

std::vector<std::uint8_t> BuildSampleImage() {
    Rom rom;
    // The returned tile counts are what placeAreas checks each linked block against.
    const auto graphicsTiles = placeGraphics(rom);
    placeAreas(rom, graphicsTiles);
    placePalettes(rom);
    placeStartingValues(rom);
    placeDoors(rom);
    placeDialogue(rom);
    placeFont(rom);

    Bytes& image = rom.bytes();
    // As a real cartridge's: the suite's writes keep it right, and an
    // emulator would flag a wrong one.
    romimage::FixChecksum(image);
    // Shifts the whole image by kCopierHeaderSize bytes.
    image.insert(image.begin(), romimage::kCopierHeaderSize, 0);
    image[0] = static_cast<std::uint8_t>(kCopierHeaderWord & 0xFF);
    image[1] = static_cast<std::uint8_t>(kCopierHeaderWord >> 8);
    // Moves the buffer out of the local Rom, which is destroyed on return.
    return std::move(image);
}

}  // namespace cli
