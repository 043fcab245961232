/*
 * Holds one image's dialogue in memory. OpenImage reads the header size and the table address,
 * ScanPointerTable reads the entry offsets, and LoadPieces decodes the texts and the free range;
 * these must run in that order before any save. Edits change only pieces_ and entryOffsets_.
 * Saving is two steps: plan encodes every piece, lays the pieces out, checks each limit and builds
 * the exact text block and table bytes, then write sends them in one batch and updates the store
 * only after the batch succeeds. MoveTable does the same with a new table place and clears the old
 * one.
 */
#include "dialogue/DialogueStore.h"

#include <optional>

#include <algorithm>

#include "dialogue/CodecTables.h"
#include "dialogue/TextDiff.h"
#include "dialogue/Utf.h"
#include "romimage/Addressing.h"
#include "romimage/HexText.h"
#include "romimage/ImageFile.h"

namespace dialogue {

namespace {

using romimage::Failure;
using romimage::ImageFile;
using romimage::ImageWrite;
using romimage::Result;
using romimage::Status;

constexpr const char* kNothingSaved = " Nothing was saved.";

// Six hex digits after "0x"; the offset is cut to 32 bits first.
std::string romText(std::uint64_t offset) {
    return "0x" + romimage::PadHex(static_cast<std::uint32_t>(offset), 6);
}

// The whole image, read in one go for an action that looks at much of it.
Result<std::vector<std::uint8_t>> readImage(const std::string& path) {
    // Read errors become a Failure, so every caller handles one error path.
    auto image = ImageFile::open(path);
    if (!image) {
        return Failure{image.error()};
    }
    try {
        return image->readAvailable(0, static_cast<std::size_t>(image->size()));
    } catch (const romimage::ImageReadError& error) {
        return Failure{error.what()};
    }
}

std::string entryName(std::size_t k) {
    return "Entry " + std::to_string(k);
}

// The entry index and character position travel with the message, so the editor can point at the
// spot. For a misplaced question, the two units at the refusal position are quoted.
SaveRefusal textRefusal(std::size_t k, std::u16string_view text, const EncodeRefusal& refusal) {
    std::string message;
    switch (refusal.kind) {
        case EncodeRefusal::Kind::NoStoredForm:
            message = entryName(k) + " holds the character " + CharacterName(refusal.character) +
                      ", which the game cannot store.";
            break;
        case EncodeRefusal::Kind::EndInsideText:
            message = entryName(k) +
                      " holds an end of message (\"***\") inside its text: the game would stop "
                      "reading the message there.";
            break;
        case EncodeRefusal::Kind::QuestionNotLast: {
            const std::u16string_view question = text.substr(refusal.position, 2);
            message = entryName(k) + " holds text after its question (" + ToUtf8(question) +
                      "): a question ends its entry's text.";
            break;
        }
    }
    return {message + kNothingSaved, k, refusal.position};
}

bool endsWithQuestion(const std::vector<std::uint8_t>& bytes) {
    // The last two bytes are read as a little-endian word: bytes ..., 0x34, 0x12 give 0x1234.
    // Anything other than the end-of-message word counts as a question. Pieces under 2 bytes are
    // not questions.
    return bytes.size() >= 2 &&
           static_cast<std::uint16_t>(bytes[bytes.size() - 2] | bytes.back() << 8) != kEndOfMessage;
}

}  // namespace

// Everything one save writes, worked out before anything is written.
struct DialogueStore::Plan {
    // The measured size per entry, which includes the end word a question lacks; these become the
    // pieces' ByteLength after a save.
    std::vector<std::int16_t> lengths;  // ByteLength of each listed piece
    Layout layout;
    std::vector<std::uint8_t> block;  // from the block's start to the old or new end
    // The new pointer table: one kEntrySize entry per listed entry, in order.
    std::vector<std::uint8_t> table;
    std::int32_t tableOffset = 0;
    LongPointer tableAddress{};
};

Status DialogueStore::OpenImage(const std::string& path) {
    auto image = ImageFile::open(path);
    if (!image) {
        return Failure{image.error()};
    }
    try {
        // A nonzero first word is taken as a copier header, and every file position below adds its
        // size to the ROM offset.
        const std::int16_t header = image->readWord(0) != 0 ? kCopierHeader : 0;
        const std::uint64_t addressAt = kTableAddressAt + static_cast<std::uint64_t>(header);
        // The size is checked before reading so a short file gives a clear message.
        if (image->size() < addressAt + kEntrySize) {
            return Failure{"The image " + path +
                           " is too short to hold the address of the dialogue's pointer table."};
        }
        const auto address = image->read(addressAt, kEntrySize);
        // Members change only after every read has succeeded, so a failed open leaves the previous
        // image's state.
        romPath_ = path;
        headerSize_ = header;
        tableAddress_ = {address[0], address[1], address[2]};
        tableOffset_ = static_cast<std::int32_t>(
            romimage::LoRomToOffset(address[0], address[1], address[2]) + header);
    } catch (const romimage::ImageReadError& error) {
        return Failure{error.what()};
    }
    return {};
}

Status DialogueStore::ScanPointerTable() {
    auto image = readImage(romPath_);
    if (!image) {
        return Failure{image.error()};
    }
    TableEntries table = ScanTable(image.value(), static_cast<std::uint64_t>(tableOffset_));
    // No offsets means the table's position lies outside the image.
    if (table.offsets.empty()) {
        return Failure{"The dialogue's pointer table (file position " + romText(tableOffset_) +
                       ") lies outside the image; no dialogue was loaded."};
    }
    entryOffsets_ = std::move(table.offsets);
    storedEntries_ = std::move(table.stored);
    return {};
}

Status DialogueStore::LoadPieces() {
    auto image = readImage(romPath_);
    if (!image) {
        return Failure{image.error()};
    }
    auto dialogue = ReadDialogue(image.value(), headerSize_, entryOffsets_);
    if (!dialogue) {
        return Failure{dialogue.error()};
    }
    pieces_ = std::move(dialogue->pieces);
    blockStart_ = dialogue->blockStart;
    textEnd_ = dialogue->textEnd;
    freeEnd_ = dialogue->freeEnd;
    // Set only after a successful decode; plan refuses to save until it is set.
    loaded_ = true;
    return {};
}

bool DialogueStore::IsTableAtOriginalPlace() const {
    // Both sides are file positions, so the header size is added to the ROM offset.
    return tableOffset_ == static_cast<std::int32_t>(kOriginalTable) + headerSize_;
}

void DialogueStore::SetPieceText(std::size_t piece, std::u16string text) {
    if (piece < pieces_.size()) {
        pieces_[piece].Text = std::move(text);
    }
}

// The new entry gets the kNewEntry offset, and its piece is placed at the entry's index (or at the
// end if there are fewer pieces), keeping the piece index equal to the entry index. Its loaded
// bytes are empty, so plan encodes it fresh.
void DialogueStore::AddEntry() {
    const std::size_t listed = entryOffsets_.size();
    entryOffsets_.push_back(kNewEntry);
    TextPiece added;
    added.Text = u"New";
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(std::min(listed, pieces_.size())),
                   std::move(added));
}

std::optional<SaveRefusal> DialogueStore::plan(std::int32_t tableOffset, Plan& out) {
    if (!loaded_) {
        return SaveRefusal{"No dialogue is loaded, so there is nothing to save.", {}, {}};
    }
    const std::size_t count = entryOffsets_.size();
    std::vector<std::vector<std::uint8_t>> stored(count);
    std::vector<std::size_t> lengths(count);
    for (std::size_t k = 0; k < count; ++k) {
        const TextPiece& piece = pieces_[k];
        bool question = false;
        // An unedited piece reuses its read bytes, so saving without changes rewrites the same
        // bytes.
        if (!piece.loaded.bytes.empty() && piece.Text == piece.loaded.text) {
            // Untouched: exactly the bytes it was read from.
            stored[k] = piece.loaded.bytes;
            question = endsWithQuestion(stored[k]);
        } else {
            // For an edited piece, KeptGroups carries over the code groups from the read text that
            // still fit the new text; a new entry has none.
            const std::vector<CodeGroup> groups =
                piece.loaded.bytes.empty()
                    ? std::vector<CodeGroup>{}
                    : KeptGroups(piece.loaded.text, piece.loaded.groups, piece.Text);
            EncodedPiece encoded = EncodePieceForSave(piece.Text, groups);
            if (encoded.refusal) {
                return textRefusal(k, piece.Text, *encoded.refusal);
            }
            stored[k] = std::move(encoded.bytes);
            question = IsQuestionPiece(piece.Text);
        }
        // A question piece is measured with the end word it does not carry.
        const std::size_t measured = stored[k].size() + (question ? 2 : 0);
        if (measured > kLongestPiece) {
            return SaveRefusal{entryName(k) + " needs " + std::to_string(measured) +
                                   " bytes; a message holds at most " +
                                   std::to_string(kLongestPiece) + "." + kNothingSaved,
                               k,
                               {}};
        }
        // The layout uses the real stored size; the measured size is kept only for ByteLength.
        out.lengths.push_back(static_cast<std::int16_t>(measured));
        lengths[k] = stored[k].size();
    }

    // Entries that shared one piece when read, and still say the same, keep
    // sharing it: the piece is laid out once.
    std::vector<std::optional<std::size_t>> sharedWith(count);
    // Only an entry with a non-negative original offset can share, and it shares with the first
    // earlier entry that had the same offset and the same bytes. Its layout length becomes 0, and
    // afterwards it takes the first entry's offset.
    for (std::size_t k = 0; k < count; ++k) {
        for (std::size_t j = 0; j < k && entryOffsets_[k] >= 0; ++j) {
            if (!sharedWith[j] && entryOffsets_[j] == entryOffsets_[k] && stored[j] == stored[k]) {
                sharedWith[k] = j;
                lengths[k] = 0;
                break;
            }
        }
    }
    out.layout = LayOutPieces(blockStart_, lengths);
    for (std::size_t k = 0; k < count; ++k) {
        if (sharedWith[k]) {
            out.layout.offsets[k] = out.layout.offsets[*sharedWith[k]];
        }
    }
    // The new text must end by freeEnd_. Example: with blockStart_ at 0x1000 and freeEnd_ at
    // 0x2000, anything past 4096 bytes is refused.
    if (out.layout.end > freeEnd_) {
        return SaveRefusal{"The dialogue needs " + std::to_string(out.layout.end - blockStart_) +
                               " bytes, but only " + std::to_string(freeEnd_ - blockStart_) +
                               " bytes are free for it (ROM " + romText(blockStart_) + " to " +
                               romText(freeEnd_) + ")." + kNothingSaved,
                           {},
                           {}};
    }

    // From file position to ROM offset, so the checks below compare like with like.
    const std::uint64_t tableRom = static_cast<std::uint64_t>(tableOffset - headerSize_);
    const std::uint64_t tableBytes = kEntrySize * count;
    if (tableOffset == static_cast<std::int32_t>(kOriginalTable) + headerSize_ &&
        count > kOriginalEntries) {
        return SaveRefusal{"The pointer table at its original place holds at most " +
                               std::to_string(kOriginalEntries) + " entries, and it has " +
                               std::to_string(count) + ": move the table first." + kNothingSaved,
                           {},
                           {}};
    }
    const std::uint32_t textRangeEnd = std::max(out.layout.end, textEnd_);
    // A table placed before the text must fit in the gap. Example: tableRom 0x100 and blockStart_
    // 0x400 leave room for 0x300 bytes of entries.
    if (tableRom < blockStart_ && tableBytes > blockStart_ - tableRom) {
        return SaveRefusal{"The pointer table needs " + std::to_string(tableBytes) +
                               " bytes at ROM " + romText(tableRom) + ", but only " +
                               std::to_string(blockStart_ - tableRom) +
                               " bytes are free before the text at ROM " + romText(blockStart_) +
                               "." + kNothingSaved,
                           {},
                           {}};
    }
    // The text range runs to the later of the old and the new end, because the block below
    // rewrites that whole range, so the table may not start anywhere in it.
    if (tableRom >= blockStart_ && tableRom < textRangeEnd) {
        return SaveRefusal{"The pointer table at ROM " + romText(tableRom) +
                               " lies inside the dialogue text (ROM " + romText(blockStart_) +
                               " to " + romText(textRangeEnd) + ")." + kNothingSaved,
                           {},
                           {}};
    }

    // The block is zero-filled, so text left between the new end and the old end is cleared.
    // Shared entries copy the same bytes to the same place twice.
    out.block.assign(textRangeEnd - blockStart_, 0);
    for (std::size_t k = 0; k < count; ++k) {
        std::copy(stored[k].begin(), stored[k].end(),
                  out.block.begin() + (out.layout.offsets[k] - blockStart_));
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t target = out.layout.offsets[k];
        // A pointer whose target has not moved keeps its bytes as they were;
        // a moved or new one is written in the form of the entry it replaces
        // (or of the last one), so that the table's banks stay alike and
        // the next open still finds every entry.
        LongPointer entry = OffsetToLoRom(target);
        // The pointer is kept only if this entry existed when read and its target did not move.
        if (k < storedEntries_.size() && entryOffsets_[k] == static_cast<std::int32_t>(target)) {
            entry = storedEntries_[k];
        } else if (!storedEntries_.empty()) {
            entry = InFormOf(entry,
                             k < storedEntries_.size() ? storedEntries_[k] : storedEntries_.back());
        }
        out.table.insert(out.table.end(), entry.begin(), entry.end());
    }
    out.tableOffset = tableOffset;
    return std::nullopt;
}

std::optional<SaveRefusal> DialogueStore::write(const Plan& plan,
                                                std::optional<std::uint64_t> clearTableAt) {
    // The image is reopened here. The batch holds the optional clearing of the old table, then the
    // text block, the table and the table address at both of its places.
    auto image = ImageFile::open(romPath_);
    if (!image) {
        return SaveRefusal{image.error() + kNothingSaved, {}, {}};
    }
    const auto header = static_cast<std::uint64_t>(headerSize_);
    const std::vector<std::uint8_t> address(plan.tableAddress.begin(), plan.tableAddress.end());
    std::vector<ImageWrite> batch;
    if (clearTableAt) {
        batch.push_back({*clearTableAt, std::vector<std::uint8_t>(kOriginalTableBytes, 0)});
    }
    batch.push_back({blockStart_ + header, plan.block});
    batch.push_back({static_cast<std::uint64_t>(plan.tableOffset), plan.table});
    batch.push_back({kTableAddressAt + header, address});
    batch.push_back({kTableAddressCopyAt + header, address});
    if (const auto error = image->write(batch)) {
        return SaveRefusal{error->message + kNothingSaved, {}, {}};
    }
    // The store is updated only after the whole batch was written; entryOffsets_ stays as read,
    // and the new offsets go into savedOffsets_.
    for (std::size_t k = 0; k < plan.lengths.size(); ++k) {
        pieces_[k].ByteLength = plan.lengths[k];
    }
    savedOffsets_ = plan.layout.offsets;
    textEnd_ = plan.layout.end;
    tableOffset_ = plan.tableOffset;
    tableAddress_ = plan.tableAddress;
    return std::nullopt;
}

std::optional<SaveRefusal> DialogueStore::SaveDialogue() {
    Plan plan;
    // this-> is needed because the local Plan named plan hides the member function.
    if (auto refusal = this->plan(tableOffset_, plan)) {
        return refusal;
    }
    // The table stays where it is, so its address is written back unchanged.
    plan.tableAddress = tableAddress_;
    return write(plan, std::nullopt);
}

std::optional<SaveRefusal> DialogueStore::MoveTable() {
    if (!IsTableAtOriginalPlace()) {
        return SaveRefusal{
            std::string("The pointer table is not at its original place; only a table there is "
                        "moved.") +
                kNothingSaved,
            {},
            {}};
    }
    Plan plan;
    // The table is planned at kMovedTable plus the header, which lifts the original place's entry
    // limit.
    if (auto refusal = this->plan(static_cast<std::int32_t>(kMovedTable) + headerSize_, plan)) {
        return refusal;
    }
    plan.tableAddress = kMovedTableAddress;
    // The old table's file position (the current tableOffset_) is passed so write zeroes it.
    return write(plan, static_cast<std::uint64_t>(tableOffset_));
}

}  // namespace dialogue
