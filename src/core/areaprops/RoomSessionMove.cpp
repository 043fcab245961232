// "Patch to Game" for a compressed map: written over its old stream when it
// fits there, else moved into the image's expansion area when allowed.

#include "core/areaprops/RoomSession.h"

#include "core/image/HexText.h"
#include "core/rooms/CompressionBinding.h"

namespace rooms {

namespace {

std::string hex6(std::uint32_t offset) {
    return romimage::PadHex(offset, 6);
}

// Prefixes "Patch refused: " and defaults to the Refused code.
romimage::Error refusal(const std::string& reason,
                        romimage::ErrorCode code = romimage::ErrorCode::Refused) {
    return romimage::Error{"Patch refused: " + reason, code};
}

romimage::Error unreadable(std::uint32_t offset) {
    return refusal("the compressed map at " + hex6(offset) +
                   " cannot be read, so it is not overwritten.");
}

// The image bytes after its header.
std::span<const std::uint8_t> romOf(const romimage::ImageFile& image) {
    return image.bytes().subspan(image.headerSize());
}

// The bytes a map in a block of the expansion area may take: the whole
// block, whatever the stream there now leaves free.
std::size_t blockPlace(const romimage::ImageFile& image, std::uint32_t offset) {
    // Offsets before kExpansionStart give 0, as do an unreadable expansion layout and an offset
    // with no used block.
    if (offset < kExpansionStart) {
        return 0;
    }
    const auto layout = ReadExpansionArea(romOf(image));
    const ExpansionBlock* block = layout ? layout->usedBlockAt(offset) : nullptr;
    return block == nullptr ? 0 : block->length;
}

}  // namespace

// Plans how the compressed tile table reaches the image: over its old stream, not at all, or
// moved. It also fills plannedPatch_ for each case that succeeds. plan.romSize starts as the
// image's own size and changes only for a move.
romimage::Result<RoomSession::TablePlan> RoomSession::planCompressedTable(
    const romimage::ImageFile& image, const std::vector<std::uint8_t>& table, MoveRoom move) {
    const RoomDescriptor& room = *descriptor_;
    const std::uint32_t offset = room.tileTableOffset;
    TablePlan plan;
    plan.romSize = image.romSize();
    if (offset >= image.romSize()) {
        return refusal("ROM offset " + hex6(offset) + " lies past the end of the image.");
    }
    // A table that failed to decompress is never overwritten.
    if (decompressionFailed_) {
        return unreadable(offset);
    }
    PreparedStream prepared =
        PrepareRecompression(imagePath_, offset, table, blockPlace(image, offset));
    const RecompressOutcome& outcome = prepared.outcome;
    switch (outcome.status) {
        case RecompressStatus::Written:
            plannedPatch_.map = PatchOutcome::Map::Rewritten;
            plannedPatch_.streamLength = outcome.shortestLength;
            plannedPatch_.place = outcome.oldLength;
            // A rewrite in place is a single write at the old offset.
            plan.writes.push_back({offset, std::move(prepared.stream)});
            return plan;
        case RecompressStatus::Unchanged:
            plannedPatch_.map = PatchOutcome::Map::Unchanged;
            plannedPatch_.streamLength = outcome.newLength;
            plannedPatch_.place = outcome.oldLength;
            return plan;  // the stream there already holds this map
        case RecompressStatus::DoesNotFit:
            // Only a stream too large for its place goes on to a move.
            break;
        case RecompressStatus::OldStreamUnreadable:
            return unreadable(offset);
        case RecompressStatus::PastEnd:
            return refusal("ROM offset " + hex6(offset) + " lies past the end of the image.");
        case RecompressStatus::CodecFailure:
            return refusal("the map could not be compressed.");
        case RecompressStatus::ImageUnavailable:
            return refusal(outcome.detail);
    }
    auto moved = PlanTableMove(romOf(image), room.area, offset, prepared.stream);
    // The refusal states both sizes and appends the reason the move failed.
    if (!moved) {
        return refusal("the compressed map needs " + std::to_string(outcome.newLength) +
                       " bytes but only " + std::to_string(outcome.oldLength) + " are free at " +
                       hex6(offset) + ". " + moved.error());
    }
    // Without permission, the need is stored in moveNeed_ and NeedsMove is returned, so the caller
    // can ask the user and call again with Allowed.
    if (move != MoveRoom::Allowed) {
        moveNeed_ = MoveNeed{room.area, offset, outcome.newLength, outcome.oldLength};
        return romimage::Error{
            messages::MoveQuestion(room.area, outcome.newLength, outcome.oldLength),
            romimage::ErrorCode::NeedsMove};
    }
    // The move brings its own writes and a possibly larger ROM size.
    plan.writes = std::move(moved->writes);
    plan.romSize = moved->romSize;
    plan.movedTo = moved->target;
    plannedPatch_ = {room.area, PatchOutcome::Map::Moved, outcome.newLength, outcome.oldLength,
                     moved->target};
    return plan;
}

}  // namespace rooms
