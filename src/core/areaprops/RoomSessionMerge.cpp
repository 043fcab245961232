// What "Patch to Game" writes besides the map: only the exits, header fields
// and tile property entries the user changed since they were read, so that
// what another program wrote into the others stays. A record both changed
// is the user's to decide.

#include "core/areaprops/RoomSession.h"
#include "core/image/HexText.h"
#include "core/image/RecordMerge.h"
#include "core/rooms/CompressionBinding.h"
#include "core/rooms/WorkingFile.h"

namespace rooms {

using Bytes = std::vector<std::uint8_t>;

namespace {

// Byte offsets inside the room header (first five) and inside one exit record (last three).
constexpr std::size_t kFlagsAt = 1;
constexpr std::size_t kScreensWideAt = 3;
constexpr std::size_t kScreensHighAt = 4;
constexpr std::size_t kScrollXAt = 10;
constexpr std::size_t kScrollYAt = 14;
constexpr std::size_t kExitAreaAt = 0;
constexpr std::size_t kExitXAt = 4;
constexpr std::size_t kExitYAt = 6;

// A named byte range of the header that the merge compares and writes on its own; header bytes
// outside these ranges take no part in the merge.
struct HeaderField {
    const char* name;
    std::size_t at;
    std::size_t size;
};
constexpr HeaderField kHeaderFields[] = {
    {"The flags (Allow Time)", kFlagsAt, 1},
    {"Screens Wide", kScreensWideAt, 1},
    {"Screens High", kScreensHighAt, 1},
    {"Scroll X", kScrollXAt, 2},
    {"Scroll Y", kScrollYAt, 2},
};

// Reads a little-endian signed 16-bit value. For example, bytes FE FF give 0xFFFE, which is -2.
// Needs `at + 1` to lie inside `bytes`.
int signedWord(const Bytes& bytes, std::size_t at) {
    return static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Formats an exit's target as "x N, y M" from its two signed coordinate words.
std::string place(const Bytes& exit) {
    return "x " + std::to_string(signedWord(exit, kExitXAt)) + ", y " +
           std::to_string(signedWord(exit, kExitYAt));
}

// Treats the bytes as little-endian, so the last byte is most significant. For example, {0x34,
// 0x12} gives 0x1234, padded to two hex digits per byte. Only 1- and 2-byte fields are passed
// here.
std::string hexValue(const Bytes& bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) {
        value = value << 8 | bytes[i];
    }
    return romimage::PadHex(value, static_cast<int>(bytes.size() * 2));
}

// Shows bytes in stored order, separated by spaces.
std::string spacedHex(const Bytes& bytes) {
    return romimage::HexBytes(bytes, " ");
}

std::string areaOf(int area) {
    return "area " + std::to_string(area) + " (" + std::string(AreaName(area)) + ")";
}

}  // namespace

// Builds one merge record per header field, per tile property entry and per exit slot. Each record
// holds the file position (from the current offsets in `now`), the bytes as the session read them,
// the bytes the user now has, and a lambda that words a conflict.
std::vector<RoomSession::AreaRecord> RoomSession::areaRecords(const romimage::ImageFile& image,
                                                              const RoomDescriptor& now,
                                                              const RoomHeader& header) const {
    std::vector<AreaRecord> records;
    const RoomDescriptor& room = *descriptor_;
    const std::string ofArea = " of " + areaOf(room.area);
    for (const HeaderField& field : kHeaderFields) {
        // The base comes from descriptor_'s header (as read); the user's side comes from the
        // `header` argument.
        const auto from = room.header.bytes.begin() + static_cast<std::ptrdiff_t>(field.at);
        const auto ours = header.bytes.begin() + static_cast<std::ptrdiff_t>(field.at);
        const std::string name = field.name;
        records.push_back(
            {{image.filePosition(now.headerOffset + static_cast<std::uint32_t>(field.at)),
              Bytes(from, from + static_cast<std::ptrdiff_t>(field.size)),
              Bytes(ours, ours + static_cast<std::ptrdiff_t>(field.size))},
             [name, ofArea](const Bytes& theirs, const Bytes& mine) {
                 return name + ofArea + " was changed in the image by another program (to " +
                        hexValue(theirs) + "); yours is " + hexValue(mine) + ".";
             }});
    }
    // There is one record per kTilePropertyBytes-sized entry: baseProperties_ gives what was read,
    // propertyBlock_ what the user holds.
    for (std::size_t t = 0; t < kTilePropertyBlockSize / areawindow::kTilePropertyBytes; ++t) {
        const auto at = static_cast<std::ptrdiff_t>(t * areawindow::kTilePropertyBytes);
        const auto size = static_cast<std::ptrdiff_t>(areawindow::kTilePropertyBytes);
        const std::string name =
            "Tile property " + romimage::PadHex(static_cast<std::uint32_t>(t), 2);
        records.push_back(
            {{image.filePosition(now.propertyBlockOffset + static_cast<std::uint32_t>(at)),
              Bytes(baseProperties_.begin() + at, baseProperties_.begin() + at + size),
              Bytes(propertyBlock_.begin() + at, propertyBlock_.begin() + at + size)},
             [name, ofArea](const Bytes& theirs, const Bytes& mine) {
                 return name + ofArea + " was changed in the image by another program (to " +
                        spacedHex(theirs) + "); yours is " + spacedHex(mine) + ".";
             }});
    }
    const auto slots = ExitSlotOffsets(room.kind);
    const std::string kindName = "the " + std::string(KindName(room.kind));
    // The loop stops at whichever is shorter, the kind's slot list or the session's exit slots.
    for (std::size_t k = 0; k < slots.size() && k < exitSlots_.size(); ++k) {
        // Without a stored base long enough for this slot, the slot's current bytes serve as its
        // base.
        Bytes base(exitSlots_[k].begin(), exitSlots_[k].end());
        if (base_ && base_->exits.size() >= (k + 1) * kExitRecordSize) {
            const auto from =
                base_->exits.begin() + static_cast<std::ptrdiff_t>(k * kExitRecordSize);
            base.assign(from, from + static_cast<std::ptrdiff_t>(kExitRecordSize));
        }
        const std::string name = "Exit " + std::to_string(k) + " of " + kindName;
        records.push_back({{image.filePosition(slots[k]), std::move(base),
                            Bytes(exitSlots_[k].begin(), exitSlots_[k].end())},
                           [name](const Bytes& theirs, const Bytes& mine) {
                               // The user's area is named only when it differs from the other
                               // program's. For example, theirs area 3 and mine area 3 gives
                               // "yours is x 4, y 2.".
                               const std::string sameArea =
                                   theirs[kExitAreaAt] == mine[kExitAreaAt]
                                       ? std::string()
                                       : "to area " + std::to_string(mine[kExitAreaAt]) + ", ";
                               std::string line = name;
                               line += " was changed in the image by another program (to area ";
                               line += std::to_string(theirs[kExitAreaAt]) + ", " + place(theirs);
                               line += "); yours is " + sameArea + place(mine) + ".";
                               return line;
                           }});
    }
    return records;
}

// Merges header fields, tile property entries and exits against the image. Conflicts are either
// raised as a question or settled by `conflicts`.
romimage::Result<std::vector<romimage::ImageWrite>> RoomSession::mergeRecords(
    const romimage::ImageFile& image, const RoomDescriptor& now, const RoomHeader& header,
    romimage::Conflicts conflicts) {
    // An area whose data lie past the end is not patchable, whatever the
    // user changed.
    std::vector<std::pair<std::uint32_t, std::size_t>> places = {
        {now.headerOffset, kRoomHeaderSize}, {now.propertyBlockOffset, kTilePropertyBlockSize}};
    // Each exit slot of the room's kind is also range-checked against the image size.
    for (const std::uint32_t slot : ExitSlotOffsets(descriptor_->kind)) {
        places.emplace_back(slot, kExitRecordSize);
    }
    for (const auto& [offset, size] : places) {
        // One range running past the image end refuses the whole patch before any record is
        // compared.
        if (image.filePosition(offset) + size > image.size()) {
            return romimage::Error{"Patch refused: ROM offset " + romimage::PadHex(offset, 6) +
                                       " lies past the end of the image.",
                                   romimage::ErrorCode::Refused};
        }
    }
    const std::vector<AreaRecord> records = areaRecords(image, now, header);
    std::vector<romimage::CopiedRecord> copies;
    copies.reserve(records.size());
    for (const AreaRecord& record : records) {
        // copies runs parallel to records, so a conflict index `c` picks the same entry in
        // records, copies and merge.theirs.
        copies.push_back(record.copy);
    }
    const romimage::RecordMerge merge = romimage::MergeRecords(image, copies);
    if (merge.hasConflicts() && conflicts == romimage::Conflicts::Ask) {
        for (const std::size_t c : merge.conflicts()) {
            // Descriptions are appended to conflicts_, not replacing what it already holds, and
            // the question is built from all of them.
            conflicts_.push_back(records[c].describe(merge.theirs[c], records[c].copy.ours));
        }
        return romimage::Error{romimage::ConflictQuestion(conflicts_),
                               romimage::ErrorCode::Conflict};
    }
    // With no conflicts, or with a decision already given, this returns the writes for `copies`.
    return merge.writes(copies, conflicts);
}

// Brings the session up to date with an image another write has changed. If the area now reads as
// faulty, the session keeps everything it had.
void RoomSession::followImage(const romimage::ImageFile& image) {
    const AreaReading after = ReadArea(image, descriptor_->area);
    if (after.faulty) {
        return;
    }
    // Taking the header also recomputes fields_ from it. Both property buffers are reset, so their
    // base and current values agree again.
    descriptor_->header = after.descriptor.header;
    fields_ = FieldsFor(*descriptor_);
    propertyBlock_ = after.propertyBlock;
    baseProperties_ = after.propertyBlock;
    const auto slots = ExitSlotOffsets(descriptor_->kind);
    bool exitsMoved = false;
    // Exit slots take the image's bytes; only a real difference triggers a rewrite of the working
    // file.
    for (std::size_t k = 0; k < slots.size() && k < exitSlots_.size(); ++k) {
        const Bytes theirs = image.read(image.filePosition(slots[k]), kExitRecordSize);
        if (!std::equal(theirs.begin(), theirs.end(), exitSlots_[k].begin())) {
            std::copy(theirs.begin(), theirs.end(), exitSlots_[k].begin());
            exitsMoved = true;
        }
    }
    if (exitsMoved) {
        writeExitsToWorkingFile();
    }
    // The base is rebuilt after the exits are updated, so it records the new exits. The lengths
    // are those loaded earlier, except the stored length, which is read from the new descriptor.
    const LoadedLengths lengths{objectMapLength_, tileTableLength_,
                                StoredLength(image, after.descriptor, tileTableLength_),
                                decompressionFailed_};
    base_ = ReadRoomBase(image, after.descriptor, lengths, exitSlots_);
}

// Puts every exit slot into the working file at kExitRecordPosition plus k record sizes. It gives
// up silently if the file cannot be opened.
void RoomSession::writeExitsToWorkingFile() {
    auto file = romimage::CompanionFile::open(workingFilePath());
    if (!file) {
        return;
    }
    for (std::size_t k = 0; k < exitSlots_.size(); ++k) {
        file->write(kExitRecordPosition + k * kExitRecordSize, exitSlots_[k]);
    }
    // The file is replaced only if its bytes changed and workingFileUnchanged() holds; the result
    // of replace is ignored.
    if (file->changed() && workingFileUnchanged()) {
        (void)guard_.replace(workingFilePath(), file->bytes());
    }
}

// Chooses the base the session compares edits against. That is the working file's stored base when
// the record belongs to this image and area, is not damaged, and has one; otherwise the base is
// rebuilt from the image.
void RoomSession::takeBase(const romimage::ImageFile& image, const RecordReading& record) {
    const std::string path = workingFilePath();
    const bool ours = PatchRefusal(record, path, imagePath_, descriptor_->area).empty() &&
                      record.status != RecordStatus::Damaged;
    bool recordChanged = false;
    if (ours && record.record.base) {
        base_ = record.record.base;
    } else {
        // A working file from before bases were kept: the image as it is
        // now stands in for what it was loaded from.
        LoadedLengths lengths{kPlainObjectMapLength, kPlainTileTableLength, kPlainTileTableLength,
                              false};
        // For a compressed map, the lengths come from decompressing the tile table. A failed
        // decompression keeps the plain lengths and sets decompressionFailed.
        if (descriptor_->compressed) {
            const DecompressOutcome table =
                DecompressFromImage(image, descriptor_->tileTableOffset);
            lengths.decompressionFailed = !table.ok();
            if (table.ok()) {
                lengths = {ObjectMapLength(table.size()), table.size(), table.streamLength, false};
            }
        }
        // These exits are read from the image itself, not from the session's slots.
        std::vector<ExitRecord> exits(exitSlots_.size());
        const auto slots = ExitSlotOffsets(descriptor_->kind);
        for (std::size_t k = 0; k < slots.size() && k < exits.size(); ++k) {
            const Bytes there = image.read(image.filePosition(slots[k]), kExitRecordSize);
            std::copy(there.begin(), there.end(), exits[k].begin());
        }
        base_ = ReadRoomBase(image, *descriptor_, lengths, exits);
        // For a working file of this area that lacked a base, the user is told, and the record is
        // rewritten below so it gains one.
        if (ours) {
            messages_.inform(messages::kTitle, messages::NoBaseNote(path));
            recordChanged = true;
        }
    }
    // The session's loaded lengths now follow the chosen base.
    objectMapLength_ = base_->objectMapLength;
    tileTableLength_ = base_->tileTableLength;
    decompressionFailed_ = base_->decompressionFailed;
    // This stays 0 unless the map is compressed and its table decompressed.
    lastDecompressedSize_ = base_->compressed && !base_->decompressionFailed ? tileTableLength_ : 0;

    // An exit the user left as loaded shows what the image holds now.
    bool exitsMoved = false;
    const auto slots = ExitSlotOffsets(descriptor_->kind);
    for (std::size_t k = 0; k < slots.size() && k < exitSlots_.size(); ++k) {
        const auto at = static_cast<std::ptrdiff_t>(k * kExitRecordSize);
        // Stops at the first slot the base has no record for.
        if (base_->exits.size() < (k + 1) * kExitRecordSize) {
            break;
        }
        const auto baseExit = base_->exits.begin() + at;
        const Bytes theirs = image.read(image.filePosition(slots[k]), kExitRecordSize);
        // Acts only where the user's slot still equals the base but the image holds something
        // else. Both the slot and the base then take the image's bytes.
        if (std::equal(exitSlots_[k].begin(), exitSlots_[k].end(), baseExit) &&
            !std::equal(theirs.begin(), theirs.end(), baseExit)) {
            std::copy(theirs.begin(), theirs.end(), exitSlots_[k].begin());
            std::copy(theirs.begin(), theirs.end(), baseExit);
            exitsMoved = true;
            recordChanged = true;
        }
    }
    if (exitsMoved) {
        writeExitsToWorkingFile();
    }
    // Rewrites the record only for this area's own working file, keeping its edited or clean
    // state. The result is ignored.
    if (ours && recordChanged) {
        (void)writeRecord(workingFileEdited_ ? RecordState::Edited : RecordState::Clean);
    }
}

}  // namespace rooms
