/*
 * Keeps the editing session for one area of an image: the open area, its property fields, its exit
 * slots and the working file that holds its map while it is edited. SelectArea reads and checks a
 * candidate before adopting it, then LoadRoom copies the object map, the tile table (decompressed
 * for a compressed room) and the exit records from the image into the working file. SetOrigin and
 * ReadWindow fill the view from that file, and StoreCell writes single cells back. PatchToGame
 * checks the fields, the working file and the image again before writing every change to the image
 * in one batch.
 */
#include "core/areaprops/RoomSession.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "core/image/Addressing.h"
#include "core/image/HexText.h"
#include "core/image/ImageFile.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"
#include "core/rooms/CompressionBinding.h"
#include "core/rooms/WorkingFile.h"

namespace rooms {

using romimage::HexField;
using romimage::PadHex;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The file, in the program folder, that decompression writes its output to.
constexpr const char* kScratchFileName = "tempfile.bin";
constexpr int kOffsetDigits = 6;

std::string hex6(std::uint32_t offset) {
    return PadHex(offset, kOffsetDigits);
}

// Drops leading zeros but keeps at least one digit: 0x00012300 gives "12300", and zero gives "0"
// because the erase stops one short of the end.
std::string hexWithoutZeros(std::uint32_t value) {
    std::string digits = PadHex(value, 8);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    return digits;
}

std::string tooLargeMessage(std::size_t objectMapLength) {
    return "Room too large to open: its object map needs " + std::to_string(objectMapLength) +
           " bytes, at most " + std::to_string(kObjectMapCapacity) + " fit.";
}

std::string refusal(const std::string& reason) {
    return "Patch refused: " + reason;
}

std::string pastEnd(std::uint32_t romOffset) {
    return refusal("ROM offset " + hex6(romOffset) + " lies past the end of the image.");
}

romimage::Error refused(std::string message,
                        romimage::ErrorCode code = romimage::ErrorCode::Refused) {
    return romimage::Error{std::move(message), code};
}

// The tile table of L2 bytes as the working file holds it.
Bytes tileTableFrom(std::span<const std::uint8_t> file, std::size_t length) {
    Bytes table(length, 0);
    for (std::size_t r = 0; r < length; ++r) {
        // Entry r comes from the file position TileTableFilePosition gives for it; a position past
        // the end of the file reads as zero.
        const std::uint64_t position = TileTableFilePosition(r);
        table[r] = position < file.size() ? file[position] : 0;
    }
    return table;
}

// The working file as far as it goes (at most its largest size); nothing
// when it cannot be read.
std::optional<Bytes> readWorkingFile(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // A failing size query or a path that is not a regular file gives nothing, not an empty
    // buffer.
    if (error || !std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    // The read stops at kWorkingFileMaxSize, so a larger file gives only its first bytes.
    auto bytes = romimage::ReadFileAt(
        path, 0, static_cast<std::size_t>(std::min<std::uintmax_t>(size, kWorkingFileMaxSize)));
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(bytes).value();
}

}  // namespace

// An area read and checked by readCandidate but not yet taken into the session; adopt moves it in.
struct RoomSession::Candidate {
    RoomDescriptor descriptor;
    Bytes propertyBlock;
};

RoomSession::RoomSession(romimage::Messages& messages, std::filesystem::path programFolder)
    : messages_(messages), programFolder_(std::move(programFolder)) {}

// The open area is forgotten, so workingFilePath gives an empty path and the scroll maxima give 0
// until an area is selected.
void RoomSession::SetImage(const std::string& imagePath) {
    imagePath_ = imagePath;
    image_ = romimage::KnownImage(imagePath);
    basePath_ = romimage::ImageBasePath(imagePath);
    descriptor_.reset();
}

std::string RoomSession::workingFilePath() const {
    return descriptor_ ? WorkingFilePath(basePath_, descriptor_->kind) : std::string();
}

int RoomSession::horizontalScrollMaximum() const {
    // A room three screens wide gives 2 * kCellsPerScreen; one of zero screens gives 0 through the
    // max.
    return descriptor_ ? std::max(0, (descriptor_->header.screensWide() - 1) * kCellsPerScreen) : 0;
}

int RoomSession::verticalScrollMaximum() const {
    return descriptor_ ? std::max(0, (descriptor_->header.screensHigh() - 1) * kCellsPerScreen) : 0;
}

// Only menuSetPrefix_ and the messages shown change here; every refusal returns before anything of
// the open area is replaced.
romimage::Result<RoomSession::Candidate> RoomSession::readCandidate(int area) {
    if (!HasImage()) {
        return refused("No image is open.");
    }
    if (area < 0 || area >= kAreaCount) {
        return refused("There is no area " + std::to_string(area) + ".",
                       romimage::ErrorCode::OutOfRange);
    }
    auto image = image_.open();
    if (!image) {
        return image.failure();
    }
    AreaReading reading = ReadArea(image.value(), area);
    if (reading.faulty) {
        return refused(FaultyRoomMessage(reading), romimage::ErrorCode::Damaged);
    }
    const RoomDescriptor& room = reading.descriptor;
    // Loading writes the working file: it must not be the image under another name.
    const std::string workingFile = WorkingFilePath(basePath_, room.kind);
    if (romimage::SameFile(workingFile, imagePath_)) {
        return refused("Area " + std::to_string(area) + " (" + std::string(AreaName(area)) +
                       ") cannot be opened: its working file " + workingFile +
                       " is the image itself. Give the image a name ending in .smc or .sfc; the "
                       "image is unchanged.");
    }
    // The object map must fit before the tile table: check before anything
    // of the open area is replaced.
    if (room.compressed && ObjectMapLength(room.sizeWord) > kObjectMapCapacity) {
        return refused(tooLargeMessage(ObjectMapLength(room.sizeWord)));
    }
    if (const std::string pastEnd = PastEndMessage(reading); !pastEnd.empty()) {
        messages_.warn(messages::kTitle, pastEnd);
    }
    // An area of a kind not listed has no menu prefix; its tile table offset is shown instead.
    if (room.kindListed) {
        menuSetPrefix_ = std::string(room.menuSetPrefix);
    } else {
        messages_.inform(messages::kTitle, hexWithoutZeros(room.tileTableOffset));
    }
    return Candidate{reading.descriptor, std::move(reading.propertyBlock)};
}

// Replaces the whole open area: base_ is reset, so patch refuses until a load records a new base,
// and the exit slots start empty, sized for the area's kind.
void RoomSession::adopt(Candidate&& candidate) {
    descriptor_ = candidate.descriptor;
    propertyBlock_ = std::move(candidate.propertyBlock);
    baseProperties_ = propertyBlock_;
    base_.reset();
    exitSlots_.assign(ExitSlotCount(descriptor_->kind), ExitRecord{});
    fields_ = FieldsFor(*descriptor_);
    // The steps taken belong to the area left: they cannot be taken back here.
    history_.clear();
    stepDepth_ = 0;
}

romimage::Status RoomSession::SelectArea(int area) {
    auto candidate = readCandidate(area);
    if (!candidate) {
        return candidate.failure();
    }
    adopt(std::move(candidate).value());
    // The area is adopted before loading, so a failed load leaves it selected with no working file
    // loaded.
    return OpenArea();
}

// Takes an area whose working file already exists, without rewriting it; refused when the file is
// missing.
romimage::Status RoomSession::SelectAreaKeepingWorkingFile(int area) {
    auto candidate = readCandidate(area);
    if (!candidate) {
        return candidate.failure();
    }
    const std::string path = WorkingFilePath(basePath_, candidate->descriptor.kind);
    if (!std::filesystem::exists(path)) {
        return refused("The working file " + path + " does not exist: open the area first.",
                       romimage::ErrorCode::Unreadable);
    }
    // The area's fields are read again; the cells and exits edited stay in
    // its working file, as its record says.
    unpatchedEdits_ = false;
    adopt(std::move(candidate).value());
    workingFileLoaded_ = true;  // taken as the user left it
    rememberWorkingFile();
    const RecordReading record = ReadRecord(path);
    // The file counts as edited only when its record reads, says Edited and PatchRefusal finds
    // nothing against patching it to this image and area.
    workingFileEdited_ = record.status == RecordStatus::Read &&
                         record.record.state == RecordState::Edited &&
                         PatchRefusal(record, path, imagePath_, area).empty();
    auto image = image_.open();
    if (!image) {
        return image.failure();
    }
    // The exits as the working file holds them, for takeBase to compare.
    SetOrigin(0, 0);
    // This pass copies the file's exit records into exitSlots_ before takeBase reads them.
    ReadWindow();
    takeBase(image.value(), record);
    SetOrigin(0, 0);
    ReadWindow();
    return {};
}

// The view is reset to the origin and read even when loading fails; the load's status is returned
// afterwards.
romimage::Status RoomSession::OpenArea() {
    auto loaded = LoadRoom();
    SetOrigin(0, 0);
    ReadWindow();
    return loaded;
}

romimage::Status RoomSession::LoadRoom() {
    // Loading writes the working file afresh: no step of it can be undone.
    history_.clear();
    stepDepth_ = 0;
    workingFileLoaded_ = false;
    forgetWorkingFile();
    workingFileEdited_ = false;
    unpatchedEdits_ = false;
    if (!descriptor_) {
        return refused("No area is open.");
    }
    auto loaded = load();
    origin_ = {};
    return loaded;
}

// Lengths, flags and the remembered working file are set only after the commit and the Clean
// record succeed; an early return leaves them as they were, with workingFileLoaded_ already false
// from LoadRoom.
romimage::Status RoomSession::load() {
    const RoomDescriptor& room = *descriptor_;
    auto image = romimage::ImageFile::open(imagePath_);
    if (!image) {
        return image.failure();
    }
    Bytes table;
    std::size_t objectLength = kPlainObjectMapLength;
    std::size_t streamLength = 0;
    bool failed = false;
    if (room.compressed) {
        // The scratch file is a copy for nobody: never written over the image.
        const std::filesystem::path scratch = programFolder_ / kScratchFileName;
        // When the scratch path is the image itself, decompression reads from the image and writes
        // no scratch file.
        auto result = romimage::SameFile(scratch, imagePath_)
                          ? DecompressFromImage(imagePath_, room.tileTableOffset)
                          : DecompressToFile(imagePath_, room.tileTableOffset, scratch);
        // A scratch file that cannot be written does not spoil the data.
        if (result.ok() || result.status == DecompressStatus::OutputUnwritable) {
            // Checked again with the real decompressed size, since readCandidate only checked the
            // size word.
            if (ObjectMapLength(result.size()) > kObjectMapCapacity) {
                return refused(tooLargeMessage(ObjectMapLength(result.size())));
            }
            table = std::move(result.data);
            objectLength = ObjectMapLength(table.size());
            streamLength = result.streamLength;
        } else {
            messages_.warn(messages::kTitle, messages::kDecompressFailed);
            failed = true;
        }
    }
    // An uncompressed room, or one whose decompression failed, takes a plain-length table read
    // straight from the image.
    if (table.empty()) {
        table = image->read(image->filePosition(room.tileTableOffset), kPlainTileTableLength);
    }
    // Nonzero only for a compressed room that decompressed.
    lastDecompressedSize_ = failed || !room.compressed ? 0 : table.size();
    // The compressed stream's length when decompression reported one, otherwise the table's own
    // length.
    const std::size_t storedLength = streamLength != 0 ? streamLength : table.size();
    const Bytes objectMap = image->read(image->filePosition(room.objectMapOffset), objectLength);
    const auto slots = ExitSlotOffsets(room.kind);
    // Only as many slots as both the kind's offsets and exitSlots_ hold are read.
    for (std::size_t k = 0; k < slots.size() && k < exitSlots_.size(); ++k) {
        const Bytes record = image->read(image->filePosition(slots[k]), kExitRecordSize);
        std::copy(record.begin(), record.end(), exitSlots_[k].begin());
    }
    base_ = ReadRoomBase(image.value(), room, {objectLength, table.size(), storedLength, failed},
                         exitSlots_);

    auto file = romimage::CompanionFile::open(workingFilePath());
    if (!file) {
        return file.failure();
    }
    // Up to kTileTableCapacity bytes go at kTileTablePosition, the rest of a larger table at
    // kTileTableTailPosition; a smaller table leaves the tail write empty.
    const std::size_t head = std::min(table.size(), kTileTableCapacity);
    Bytes exits;
    for (const ExitRecord& record : exitSlots_) {
        exits.insert(exits.end(), record.begin(), record.end());
    }
    file->write(kObjectMapPosition, objectMap);
    file->write(kTileTablePosition, std::span(table).first(head));
    file->write(kTileTableTailPosition, std::span(table).subspan(head));
    file->write(kExitRecordPosition, exits);
    // The record says "loading" until the whole map is in: a load cut short
    // leaves a working file that no patch takes.
    if (auto status = writeRecord(RecordState::Loading); !status) {
        return status;
    }
    if (auto status = file->commit(); !status) {
        return status;
    }
    // Clean is written only once the commit has succeeded.
    if (auto status = writeRecord(RecordState::Clean); !status) {
        return status;
    }
    rememberWorkingFile();
    objectMapLength_ = objectLength;
    tileTableLength_ = table.size();
    decompressionFailed_ = failed;
    workingFileLoaded_ = true;
    workingFileEdited_ = false;
    unpatchedEdits_ = false;
    return {};
}

// The vertical origin counts whole rows of screens: 4 screens wide and verticalCells 2 give 2 * 4
// * kCellsPerScreen. Negative values clamp to 0, and with no area open v is 0.
void RoomSession::SetOrigin(int horizontalCells, int verticalCells) {
    const unsigned screensWide = descriptor_ ? descriptor_->header.screensWide() : 0;
    origin_.h = static_cast<std::uint32_t>(std::max(0, horizontalCells));
    origin_.v =
        static_cast<std::uint32_t>(std::max(0, verticalCells)) * screensWide * kCellsPerScreen;
}

void RoomSession::ReadWindow() {
    if (!descriptor_) {
        return;
    }
    // A working file that cannot be read fills the view from an empty buffer.
    const Bytes file = readWorkingFile(workingFilePath()).value_or(Bytes{});
    FillView(view_, file, descriptor_->header.screensWide(), origin_);
    // Exit records are copied for every kind but AreaKind::Other.
    if (descriptor_->kind != AreaKind::Other) {
        // Slots the file does not hold keep what was loaded into them.
        for (std::size_t k = 0; k < exitSlots_.size(); ++k) {
            const auto at = kExitRecordPosition + k * kExitRecordSize;
            if (at + kExitRecordSize > file.size()) {
                break;
            }
            std::copy(file.begin() + static_cast<std::ptrdiff_t>(at),
                      file.begin() + static_cast<std::ptrdiff_t>(at + kExitRecordSize),
                      exitSlots_[k].begin());
        }
    }
}

// Writes one view cell back: its value byte one before its cell number, its tile bytes at their
// table positions, and every exit slot, then commits.
romimage::Status RoomSession::StoreCell(int cell) {
    if (!descriptor_ || cell < 0 || cell >= kViewCells) {
        return romimage::Error{"No view cell " + std::to_string(cell) + " to store.",
                               romimage::ErrorCode::OutOfRange};
    }
    auto file = romimage::CompanionFile::open(workingFilePath());
    if (!file) {
        return file.failure();
    }
    file->write(view_.cellNumbers[cell] - 1, std::span(&view_.cellValues[cell], 1));
    const int b = ViewBuffers::tileBase(cell);
    // Four bytes of the cell's tile row and the four kViewTileRowBytes further on are written,
    // eight in all.
    for (int j = 0; j < 4; ++j) {
        for (int at : {b + j, b + j + kViewTileRowBytes}) {
            file->write(TileTableFilePosition(view_.tilePositions[at]),
                        std::span(&view_.tileBytes[at], 1));
        }
    }
    for (std::size_t k = 0; k < exitSlots_.size(); ++k) {
        file->write(kExitRecordPosition + k * kExitRecordSize, exitSlots_[k]);
    }
    return commitWorkingFile(file.value());
}

void RoomSession::SetMenuEntries(const std::vector<std::string>& entries) {
    menuIndex_ = menufile::MenuIndex(entries);
}

// The previous patch's results are cleared first, so a refusal leaves no stale need, conflicts or
// last patch; only success clears unpatchedEdits_ and records the plan as lastPatch_.
romimage::Status RoomSession::PatchToGame(MoveRoom move, romimage::Conflicts conflicts) {
    moveNeed_.reset();
    conflicts_.clear();
    lastPatch_.reset();
    if (!HasImage() || !descriptor_) {
        return refused("No area is open.");
    }
    // A plain map is written as it is; planning a compressed one says more.
    plannedPatch_ = PatchOutcome{descriptor_->area};
    auto patched = patch(move, conflicts);
    if (patched) {
        unpatchedEdits_ = false;
        lastPatch_ = plannedPatch_;
    }
    return patched;
}

// Starts from the header as read and overrides only what the fields give; an indeterminate time
// box keeps the allow-time setting as read. Needs an open area.
romimage::Result<RoomHeader> RoomSession::headerFromFields() const {
    const RoomDescriptor& room = *descriptor_;
    RoomHeader header = room.header;
    if (fields_.allowTime != CheckState::Indeterminate) {
        header.setAllowTime(fields_.allowTime == CheckState::Checked);
    }
    struct NumberField {
        const char* name;
        const std::string& text;
        HexField width;
        std::uint32_t value = 0;
    };
    NumberField numbers[] = {{"Scroll X", fields_.scrollX, HexField::Word},
                             {"Scroll Y", fields_.scrollY, HexField::Word},
                             {"Screens Wide", fields_.screensWide, HexField::Byte},
                             {"Screens High", fields_.screensHigh, HexField::Byte}};
    for (NumberField& field : numbers) {
        const auto value = romimage::ParseHex(field.text, field.width);
        if (!value) {
            return refused(refusal(std::string("\"") + field.name + "\" holds \"" + field.text +
                                   "\", which is not a hexadecimal number."),
                           romimage::ErrorCode::InvalidInput);
        }
        field.value = *value;
    }
    const std::uint8_t sharedByte = room.header.bytes[kRoomHeaderSize - 1];
    // The header's last byte doubles as Scroll Y's high byte: a Scroll Y of 0x0340 is taken only
    // when that byte is 03.
    if ((numbers[1].value >> 8) != sharedByte) {
        return refused("Scroll Y high byte must stay " + PadHex(sharedByte, 2) +
                           ": it is shared with the room's links.",
                       romimage::ErrorCode::InvalidInput);
    }
    header.setScrollX(static_cast<std::uint16_t>(numbers[0].value));
    header.setScrollY(static_cast<std::uint16_t>(numbers[1].value));
    header.setScreensWide(static_cast<std::uint8_t>(numbers[2].value));
    header.setScreensHigh(static_cast<std::uint8_t>(numbers[3].value));
    return header;
}

romimage::Status RoomSession::patch(MoveRoom move, romimage::Conflicts conflicts) {
    const RoomDescriptor& room = *descriptor_;
    const auto fieldsHeader = headerFromFields();
    if (!fieldsHeader) {
        return fieldsHeader.failure();
    }
    const RoomHeader& header = fieldsHeader.value();

    auto image = image_.open();
    if (!image) {
        return refused(refusal(image.error()), image.code());
    }
    std::uint64_t romSize = image->romSize();

    // Every write is prepared and checked, in order, before the first is made.
    std::vector<romimage::ImageWrite> batch;
    std::optional<std::string> problem;
    // After the first problem nothing more is queued; a write running past romSize records a
    // past-end refusal instead. romSize can grow once the compressed plan sets it, and later
    // writes are checked against the grown size.
    auto plan = [&](std::uint32_t romOffset, Bytes bytes) {
        if (problem) {
            return;
        }
        if (romOffset + bytes.size() > romSize) {
            problem = pastEnd(romOffset);
            return;
        }
        batch.push_back({image->filePosition(romOffset), std::move(bytes)});
    };

    // The map comes from the working file: a file that does not hold the
    // whole map would write zeros over the room.
    if (auto holds = workingFileHoldsTheArea(); !holds) {
        return holds;
    }
    const auto read = readWorkingFile(workingFilePath());
    if (!read) {
        return refused(refusal("the working file " + workingFilePath() + " cannot be read."),
                       romimage::ErrorCode::Unreadable);
    }
    const Bytes& file = *read;

    // The map is written where the load found it, by the plan the load made:
    // an image whose room data changed since would take it elsewhere.
    if (!base_) {
        return refused(refusal("it is not known what the working file " + workingFilePath() +
                               " was loaded from. Load the area again."));
    }
    const AreaReading now = ReadArea(image.value(), room.area);
    // The area is read again and compared with the base recorded at load; any storage change, or a
    // faulty reading, refuses the patch, naming the links when StorageChange gave no text.
    if (std::string change = StorageChange(image.value(), *base_, now.descriptor);
        !change.empty() || now.faulty) {
        return refused(RoomDataChangedMessage(room.area, change.empty() ? "its links" : change),
                       romimage::ErrorCode::Refused);
    }
    auto records = mergeRecords(image.value(), now.descriptor, header, conflicts);
    if (!records) {
        return records.failure();
    }
    batch = std::move(records).value();
    // The larger of the object map length and one past the last tile table byte's file position; a
    // table of length 0 adds nothing.
    const std::uint64_t needed = std::max<std::uint64_t>(
        objectMapLength_,
        tileTableLength_ == 0 ? 0 : TileTableFilePosition(tileTableLength_ - 1) + 1);
    if (file.size() < needed) {
        return refused(refusal("the working file " + workingFilePath() + " holds " +
                               std::to_string(file.size()) + " bytes, but the area's map needs " +
                               std::to_string(needed) + "."),
                       romimage::ErrorCode::Damaged);
    }
    const Bytes objectMap(file.begin(),
                          file.begin() + static_cast<std::ptrdiff_t>(objectMapLength_));
    plan(room.objectMapOffset, objectMap);

    bool countSkipped = false;
    // For the ranch, the number of object map bytes from kRanchCountLowest to kRanchCountHighest
    // is written low byte first (300 gives 2C 01), unless kRanchCountCode sits at that offset;
    // then the count is skipped and a warning shows once per session.
    if (room.kind == AreaKind::Ranch) {
        const Bytes there =
            image->read(image->filePosition(kRanchCountOffset), kRanchCountCode.size());
        if (std::equal(there.begin(), there.end(), kRanchCountCode.begin())) {
            countSkipped = true;
        } else {
            const auto count = std::count_if(
                objectMap.begin(), objectMap.end(),
                [](std::uint8_t b) { return b >= kRanchCountLowest && b <= kRanchCountHighest; });
            plan(kRanchCountOffset,
                 {static_cast<std::uint8_t>(count & 0xFF), static_cast<std::uint8_t>(count >> 8)});
        }
    }

    const Bytes table = tileTableFrom(file, tileTableLength_);
    if (!problem && room.compressed && !decompressionFailed_ &&
        HeaderTableSize(header) != table.size()) {
        // The map keeps its size: a header claiming other screens would
        // make the room faulty.
        problem = refusal("the compressed map holds " + std::to_string(table.size()) +
                          " bytes, but \"Screens Wide\" and \"Screens High\" give " +
                          std::to_string(header.screensWide()) + " x " +
                          std::to_string(header.screensHigh()) + " screens, which need " +
                          std::to_string(HeaderTableSize(header)) + ".");
    }
    romimage::ErrorCode problemCode = romimage::ErrorCode::Refused;
    std::optional<std::uint32_t> movedTo;
    // A plain table goes back where it was read; a compressed one is planned by
    // planCompressedTable, which may move it and grow the ROM.
    if (!room.compressed) {
        plan(room.tileTableOffset, table);
    } else if (!problem) {
        auto planned = planCompressedTable(*image, table, move);
        if (!planned) {
            problem = planned.error();
            problemCode = planned.code();
        } else {
            romSize = planned->romSize;
            movedTo = planned->movedTo;
            for (RomWrite& write : planned->writes) {
                plan(write.offset, std::move(write.bytes));
            }
        }
    }

    if (problem) {
        return refused(*problem, problemCode);
    }
    // A copier header that gives the ROM's size (in 8 KiB units) goes on
    // saying it when the image grows.
    constexpr std::uint64_t kCopierSizeUnit = 0x2000;
    // A 2 MiB ROM whose header word reads 0x100 and grows to 3 MiB gets 0x180 written at file
    // position 0.
    if (image->headerSize() > 0 && romSize > image->romSize() &&
        image->readWord(0) == image->romSize() / kCopierSizeUnit) {
        const auto units = static_cast<std::uint16_t>(romSize / kCopierSizeUnit);
        batch.push_back(
            {0, {static_cast<std::uint8_t>(units & 0xFF), static_cast<std::uint8_t>(units >> 8)}});
    }
    if (const auto written = image->write(batch, "Patch to Game, area " + std::to_string(room.area),
                                          image->headerSize() + romSize);
        !written) {
        return refused(refusal(written.error()), written.code());
    }
    // The descriptor takes the new table offset only after the write has succeeded.
    if (movedTo) {
        descriptor_->tileTableOffset = *movedTo;
    }
    followImage(image.value());
    markPatched();
    if (countSkipped && !ranchCountMessageShown_) {
        ranchCountMessageShown_ = true;
        messages_.warn(messages::kTitle, messages::kRanchCountNotWritten);
    }
    return {};
}

}  // namespace rooms
