/*
 * Records and checks the image bytes a room's working file was loaded from, and writes and reads
 * them as text record lines. ReadRoomBase copies the pointer-table entries, screen counts, links
 * and tile table head as named pieces. It also hashes the object map together with the stored tile
 * table and joins the exit records. StorageChange later rereads every piece and the hash against a
 * freshly read descriptor and names the first mismatch. FormatRoomBase and ParseRoomBase turn a
 * base into keyed lines and back.
 */
#include "core/rooms/RoomBase.h"

#include <algorithm>
#include <charconv>

#include "core/image/ContentHash.h"
#include "core/image/HexText.h"
#include "core/rooms/AreaCatalogue.h"
#include "core/rooms/CompressionBinding.h"

namespace rooms {

namespace {

// Each record key ends in a space, so its value follows directly; ParseRoomBase tells lines apart
// only by these prefixes.
constexpr std::string_view kPieceKey = "stored ";
constexpr std::string_view kLengthsKey = "lengths ";
constexpr std::string_view kHashKey = "room-hash ";
constexpr std::string_view kExitsKey = "exits ";
constexpr int kOffsetDigits = 6;
// The two screen-count bytes are header bytes 3 and 4, the same bytes RoomHeader reads as screens
// wide and high.
constexpr std::size_t kScreenCountsAt = 3;  // screens wide, then screens high
constexpr std::size_t kScreenCountsSize = 2;

// Decodes pairs of hex digits. Odd length or any pair that is not two hex digits fails the whole
// text, while empty text yields an empty vector.
std::optional<std::vector<std::uint8_t>> bytesOf(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (error != std::errc() || end != text.data() + i + 2) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    return bytes;
}

// The whole text must be consumed: "12x" and empty text fail, and so does a value too large for
// Number.
template <class Number>
std::optional<Number> numberOf(std::string_view text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Splits on single spaces and drops the empty words that leading or repeated spaces make; "a  b "
// gives {"a", "b"}.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> found;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        if (space != 0) {
            found.push_back(line.substr(0, space));
        }
        if (space == std::string_view::npos) {
            break;
        }
        line.remove_prefix(space + 1);
    }
    return found;
}

// The piece keeps the ROM offset but reads its bytes at the matching file position of the image.
void addPiece(std::vector<StoredPiece>& pieces, const romimage::ImageFile& image, std::string name,
              std::uint32_t offset, std::size_t length) {
    pieces.push_back({std::move(name), offset, image.read(image.filePosition(offset), length)});
}

// The hash covers the object map bytes followed by storedLength bytes of the tile table, which for
// a compressed room is the stream's length.
std::uint64_t roomHash(const romimage::ImageFile& image, const RoomDescriptor& room,
                       const LoadedLengths& lengths) {
    auto stored = image.read(image.filePosition(room.objectMapOffset), lengths.objectMapLength);
    const auto table = image.read(image.filePosition(room.tileTableOffset), lengths.storedLength);
    stored.insert(stored.end(), table.begin(), table.end());
    return romimage::ContentHash(stored);
}

}  // namespace

// Plain rooms and rooms whose load could not decode take tileTableLength. A compressed room takes
// its stream's length as decoded from the image now, and falls back to tileTableLength if that
// decode fails.
std::size_t StoredLength(const romimage::ImageFile& image, const RoomDescriptor& room,
                         std::size_t tileTableLength, bool decompressionFailed) {
    if (!room.compressed || decompressionFailed) {
        return tileTableLength;
    }
    const DecompressOutcome stream = DecompressFromImage(image, room.tileTableOffset);
    return stream.ok() ? stream.streamLength : tileTableLength;
}

RoomBase ReadRoomBase(const romimage::ImageFile& image, const RoomDescriptor& room,
                      const LoadedLengths& lengths, std::span<const ExitRecord> exits) {
    RoomBase base;
    // The area number indexes each pointer table, so area i's entry lies i entry sizes past the
    // table start.
    const auto i = static_cast<std::uint32_t>(room.area);
    auto& pieces = base.placement;
    addPiece(pieces, image, "header pointer", kHeaderPointerTable + kShortPointerSize * i,
             kShortPointerSize);
    addPiece(pieces, image, "object map pointer", kObjectPointerTable + kLongPointerSize * i,
             kLongPointerSize);
    addPiece(pieces, image, "tile property pointer", kPropertyPointerTable + kLongPointerSize * i,
             kLongPointerSize);
    addPiece(pieces, image, "screen counts", room.headerOffset + kScreenCountsAt,
             kScreenCountsSize);
    // The links piece covers every link before the tile table link plus that link itself; with two
    // links before, it holds 3 × kLinkSize bytes.
    addPiece(pieces, image, "links", room.headerOffset + kFirstLinkOffset,
             (room.linksBefore.size() + 1) * kLinkSize);
    addPiece(pieces, image, "tile table head", room.tileTableOffset, kTileTableHeadSize);
    base.objectMapLength = lengths.objectMapLength;
    base.tileTableLength = lengths.tileTableLength;
    base.storedLength = lengths.storedLength;
    base.compressed = room.compressed;
    base.decompressionFailed = lengths.decompressionFailed;
    base.roomHash = roomHash(image, room, lengths);
    // Records are joined slot 0 first, so exits is always a whole number of records.
    for (const ExitRecord& exit : exits) {
        base.exits.insert(base.exits.end(), exit.begin(), exit.end());
    }
    return base;
}

std::string StorageChange(const romimage::ImageFile& image, const RoomBase& base,
                          const RoomDescriptor& room) {
    // Pieces are compared in stored order, and only the first one that differs is named, with its
    // offset in six hex digits.
    for (const StoredPiece& piece : base.placement) {
        if (image.read(image.filePosition(piece.offset), piece.bytes.size()) != piece.bytes) {
            return "its " + piece.name + " at " + romimage::PadHex(piece.offset, kOffsetDigits);
        }
    }
    // Every piece is as loaded, so `room` lies where the loaded room lay.
    const LoadedLengths lengths{base.objectMapLength, base.tileTableLength, base.storedLength,
                                base.decompressionFailed};
    // The hash is taken over the loaded lengths, not current ones, so the same byte ranges are
    // hashed as at load.
    if (roomHash(image, room, lengths) != base.roomHash) {
        return "its object map at " + romimage::PadHex(room.objectMapOffset, kOffsetDigits) +
               " or its tile table at " + romimage::PadHex(room.tileTableOffset, kOffsetDigits);
    }
    return {};
}

std::string RoomDataChangedMessage(int area, const std::string& change) {
    return "The room data of area " + std::to_string(area) + " (" + std::string(AreaName(area)) +
           ") changed in the image after it was loaded (" + change + "). Load it again.";
}

std::string FormatRoomBase(const RoomBase& base) {
    std::string text;
    for (const StoredPiece& piece : base.placement) {
        std::string name = piece.name;
        // Spaces in a piece name become hyphens so that the name is one word of its line;
        // ParseRoomBase turns them back into spaces.
        std::replace(name.begin(), name.end(), ' ', '-');
        text += std::string(kPieceKey) + name + " " +
                romimage::PadHex(piece.offset, kOffsetDigits) + " " +
                romimage::HexBytes(piece.bytes) + "\n";
    }
    text += std::string(kLengthsKey) + std::to_string(base.objectMapLength) + " " +
            std::to_string(base.tileTableLength) + " " + std::to_string(base.storedLength) + " " +
            (base.compressed ? "compressed" : "plain") + " " +
            (base.decompressionFailed ? "undecoded" : "decoded") + "\n";
    // The 64-bit hash is written as two eight-digit halves, high half first, which ParseRoomBase
    // reads back as one 16-digit number.
    text += std::string(kHashKey) +
            romimage::PadHex(static_cast<std::uint32_t>(base.roomHash >> 32), 8) +
            romimage::PadHex(static_cast<std::uint32_t>(base.roomHash), 8) + "\n";
    text += std::string(kExitsKey) + romimage::HexBytes(base.exits) + "\n";
    return text;
}

std::optional<RoomBase> ParseRoomBase(const std::vector<std::string_view>& lines) {
    RoomBase base;
    bool lengths = false;
    bool hash = false;
    bool exits = false;
    // Lines with no known key are ignored. Repeated piece lines add pieces, while a repeated
    // lengths, hash or exits line replaces the earlier value.
    for (const std::string_view line : lines) {
        if (line.starts_with(kPieceKey)) {
            const auto parts = words(line.substr(kPieceKey.size()));
            // A piece line needs exactly a name, a hex offset and a hex byte run.
            if (parts.size() != 3) {
                return std::nullopt;
            }
            const auto offset = numberOf<std::uint32_t>(parts[1], 16);
            const auto bytes = bytesOf(parts[2]);
            if (!offset || !bytes) {
                return std::nullopt;
            }
            std::string name(parts[0]);
            std::replace(name.begin(), name.end(), '-', ' ');
            base.placement.push_back({std::move(name), *offset, *bytes});
        } else if (line.starts_with(kLengthsKey)) {
            const auto parts = words(line.substr(kLengthsKey.size()));
            // The line holds three decimal lengths, then "compressed" or "plain", then "undecoded"
            // or "decoded"; any other word fails the parse.
            if (parts.size() != 5) {
                return std::nullopt;
            }
            const auto l1 = numberOf<std::size_t>(parts[0]);
            const auto l2 = numberOf<std::size_t>(parts[1]);
            const auto stored = numberOf<std::size_t>(parts[2]);
            if (!l1 || !l2 || !stored || (parts[3] != "compressed" && parts[3] != "plain") ||
                (parts[4] != "undecoded" && parts[4] != "decoded")) {
                return std::nullopt;
            }
            base.objectMapLength = *l1;
            base.tileTableLength = *l2;
            base.storedLength = *stored;
            base.compressed = parts[3] == "compressed";
            base.decompressionFailed = parts[4] == "undecoded";
            lengths = true;
        } else if (line.starts_with(kHashKey)) {
            const auto value = numberOf<std::uint64_t>(line.substr(kHashKey.size()), 16);
            if (!value) {
                return std::nullopt;
            }
            base.roomHash = *value;
            hash = true;
        } else if (line.starts_with(kExitsKey) || line == "exits") {
            const auto bytes =
                bytesOf(line.size() > kExitsKey.size() ? line.substr(kExitsKey.size())
                                                       : std::string_view());
            if (!bytes || bytes->size() % kExitRecordSize != 0) {
                return std::nullopt;
            }
            base.exits = *bytes;
            exits = true;
        }
    }
    if (base.placement.empty() && !lengths && !hash && !exits) {
        return std::nullopt;
    }
    // A whole base needs at least one piece and one lengths, one hash and one exits line; anything
    // less gives none.
    if (base.placement.empty() || !lengths || !hash || !exits) {
        return std::nullopt;
    }
    return base;
}

}  // namespace rooms
