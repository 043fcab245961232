#include "core/dialogue/DialogueStore.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "core/dialogue/CodecTables.h"
#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/TextDiff.h"
#include "core/dialogue/Utf.h"
#include "core/image/Addressing.h"
#include "core/image/Checksum.h"
#include "core/image/ContentHash.h"
#include "core/image/HexText.h"
#include "core/image/ImageFile.h"

namespace dialogue {

namespace {

using romimage::Error;
using romimage::ImageFile;
using romimage::ImageWrite;
using romimage::Result;
using romimage::Status;

constexpr const char* kNothingSaved = " Nothing was saved.";

// The whole image, read in one go for an action that looks at much of it.
Result<std::vector<std::uint8_t>> readImage(const romimage::KnownImage& known) {
    auto image = known.open();
    if (!image) {
        return Error{image.error()};
    }
    return image->readAvailable(0, static_cast<std::size_t>(image->size()));
}

std::string entryName(std::size_t k) {
    return "Entry " + std::to_string(k);
}

Error textRefusal(std::size_t k, std::u16string_view text, const EncodeRefusal& refusal) {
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
    return Error{message + kNothingSaved, romimage::ErrorCode::InvalidInput};
}

bool endsWithQuestion(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 2 &&
           static_cast<std::uint16_t>(bytes[bytes.size() - 2] | bytes.back() << 8) != kEndOfMessage;
}

}  // namespace

// Everything one save writes, worked out before anything is written.
struct DialogueStore::Plan {
    std::vector<std::int16_t> lengths;              // ByteLength of each listed piece
    std::vector<std::vector<std::uint8_t>> stored;  // each entry's bytes, end word included
    std::vector<std::vector<CodeGroup>> groups;     // the code text each entry's text keeps
    std::vector<std::uint32_t> offsets;             // where each entry's piece goes
    std::size_t changedEntries = 0;
    std::uint32_t textEnd = 0;        // end of the text once written
    std::uint32_t blockFrom = 0;      // ROM offset where `block` goes
    std::vector<std::uint8_t> block;  // the text from the first changed piece on
    std::vector<std::uint8_t> table;
    std::vector<LongPointer> tableEntries;
    std::int32_t tableOffset = 0;
    LongPointer tableAddress{};
    std::optional<TextFault> fault;  // the entry whose text stopped the plan
    std::uint32_t neededEnd = 0;     // end of the text once laid out, even when it does not fit
};

std::size_t DialogueStore::onChanged(Observer observer) {
    observers_.emplace_back(nextObserver_, std::move(observer));
    return nextObserver_++;
}

void DialogueStore::stopObserving(std::size_t id) {
    std::erase_if(observers_, [id](const auto& observer) { return observer.first == id; });
}

void DialogueStore::tell(const DialogueChange& change) const {
    // A copy: an observer may stop observing while it is told.
    const auto observers = observers_;
    for (const auto& [id, observer] : observers) {
        observer(change);
    }
}

void DialogueStore::tellAll(std::span<const DialogueChange> changes) const {
    for (std::size_t k = 0; k < changes.size(); ++k) {
        moreToTell_ = k + 1 < changes.size();
        tell(changes[k]);
    }
    moreToTell_ = false;
}

Status DialogueStore::OpenImage(const std::string& path) {
    // What the image holds now is what the save is checked against: a save
    // never undoes what another program wrote meanwhile.
    const romimage::KnownImage known(path);
    auto image = known.open();
    if (!image) {
        return Error{image.error()};
    }
    const auto header = static_cast<std::int16_t>(image->headerSize());
    const std::uint64_t addressAt = kTableAddressAt + static_cast<std::uint64_t>(header);
    if (image->size() < addressAt + kEntrySize) {
        return Error{"The image " + path +
                     " is too short to hold the address of the dialogue's pointer table."};
    }
    const auto address = image->read(addressAt, kEntrySize);
    romPath_ = path;
    image_ = known;
    loadedRegion_.reset();
    headerSize_ = header;
    tableAddress_ = {address[0], address[1], address[2]};
    tableOffset_ = static_cast<std::int32_t>(
        romimage::LoRomToOffset(address[0], address[1], address[2]) + header);
    forgetHistory();
    tell(DialogueRead{DialogueRead::Step::Opened});
    return {};
}

Status DialogueStore::ScanPointerTable() {
    auto image = readImage(image_);
    if (!image) {
        return Error{image.error()};
    }
    TableEntries table = ScanTable(image.value(), static_cast<std::uint64_t>(tableOffset_));
    if (table.offsets.empty()) {
        return Error{"The dialogue's pointer table (file position " + RomText(tableOffset_) +
                     ") lies outside the image; no dialogue was loaded."};
    }
    tableDamage_ =
        dialogue::TableDamage(table, static_cast<std::uint64_t>(tableOffset_), headerSize_);
    entryOffsets_ = std::move(table.offsets);
    placed_ = entryOffsets_;
    storedEntries_ = std::move(table.stored);
    forgetHistory();
    tell(DialogueRead{DialogueRead::Step::TableScanned});
    return {};
}

Status DialogueStore::LoadPieces() {
    auto image = readImage(image_);
    if (!image) {
        return Error{image.error()};
    }
    // A table that cannot be used leaves the texts as the font alone reads
    // them: its codes stay code text, which a save writes back unchanged.
    auto table = LoadCharacterTable(CharacterTablePath(romPath_));
    CharacterTable characters = table ? std::move(table.value()) : CharacterTable{};
    auto dialogue = ReadDialogue(image.value(), headerSize_, entryOffsets_, &characters);
    if (!dialogue) {
        return Error{dialogue.error()};
    }
    characters_ = std::move(characters);
    charactersProblem_ = table ? std::string() : table.error();
    pieces_ = std::move(dialogue->pieces);
    sizes_.clear();
    blockStart_ = dialogue->blockStart;
    textEnd_ = dialogue->textEnd;
    freeEnd_ = dialogue->freeEnd;
    loadedRegion_ = regionHash(image.value());
    loaded_ = true;
    shown_ = kNoPiece;
    forgetHistory();
    tell(DialogueRead{DialogueRead::Step::PiecesLoaded});
    return {};
}

bool DialogueStore::IsTableAtOriginalPlace() const {
    return tableOffset_ == static_cast<std::int32_t>(kOriginalTable) + headerSize_;
}

Result<PieceSelected> DialogueStore::SelectPiece(std::size_t piece) {
    if (piece >= pieces_.size()) {
        return Error{"There is no piece " + std::to_string(piece) + " to show.",
                     romimage::ErrorCode::OutOfRange};
    }
    EndTyping();
    const PieceSelected change{shown_, static_cast<int>(piece)};
    shown_ = change.after;
    tell(change);
    return change;
}

Result<EntryTextEdited> DialogueStore::EditText(std::size_t entry, std::u16string text) {
    if (entry >= entryOffsets_.size() || entry >= pieces_.size()) {
        return Error{entryName(entry) + " is not in the pointer table; its text cannot be changed.",
                     romimage::ErrorCode::OutOfRange};
    }
    EntryTextEdited change{entry, pieces_[entry].Text, std::move(text)};
    pieces_[entry].Text = change.after;
    recordTyping(change);
    tell(change);
    return change;
}

Status DialogueStore::refuseWhileDamaged(const char* consequence) const {
    if (tableDamage_.empty()) {
        return {};
    }
    return Error{tableDamage_ + " " + consequence, romimage::ErrorCode::Refused};
}

Result<EntryAdded> DialogueStore::AddEntry() {
    if (auto refusal = refuseWhileDamaged("No entry was added."); !refusal) {
        return refusal.failure();
    }
    if (!loaded_) {
        return Error{"No dialogue is loaded, so no entry can be added.",
                     romimage::ErrorCode::Refused};
    }
    EndTyping();
    const EntryAdded change = appendEntry();
    history_.record(std::string(kAddEntryStep), change);
    tell(change);
    return change;
}

EntryAdded DialogueStore::appendEntry() {
    const std::size_t listed = entryOffsets_.size();
    entryOffsets_.push_back(kNewEntry);
    placed_.push_back(kNewEntry);
    TextPiece added;
    added.Text = u"New";
    const std::size_t at = std::min(listed, pieces_.size());
    pieces_.insert(pieces_.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
    // The new piece goes before those after the listed ones: a shown one of
    // them moves up by one.
    EntryAdded change{listed, shown_, shown_};
    if (shown_ >= static_cast<int>(at)) {
        change.shownAfter = ++shown_;
    }
    return change;
}

namespace {

// Entries whose pieces are one stretch of bytes in the image: those that lie
// at the same place and say the same. An entry whose text changed leaves its
// group for one of its own (or of others changed alike).
struct PieceGroup {
    std::int32_t origin = kNewEntry;  // where it lies now; kNewEntry for a new piece
    bool changed = false;             // its bytes are not what the image holds there
    std::size_t first = 0;            // its first entry
    std::vector<std::size_t> entries;
};

}  // namespace

Status DialogueStore::encodeEntries(Plan& out, std::vector<bool>& changed) const {
    const std::size_t count = entryOffsets_.size();
    out.stored.resize(count);
    out.groups.resize(count);
    changed.assign(count, false);
    sizes_.resize(pieces_.size());
    for (std::size_t k = 0; k < count; ++k) {
        const TextPiece& piece = pieces_[k];
        bool question = false;
        if (!piece.loaded.bytes.empty() && piece.Text == piece.loaded.text) {
            // Untouched: exactly the bytes the image holds for it.
            out.stored[k] = piece.loaded.bytes;
            out.groups[k] = piece.loaded.groups;
            question = endsWithQuestion(out.stored[k]);
        } else {
            const StoredSize& size = storedSize(k);
            if (size.encoded.refusal) {
                out.fault = TextFault{k, size.encoded.refusal->position};
                return textRefusal(k, piece.Text, *size.encoded.refusal);
            }
            out.groups[k] = size.groups;
            out.stored[k] = size.encoded.bytes;
            question = IsQuestionPiece(piece.Text);
        }
        // A question piece is measured with the end word it does not carry.
        const std::size_t measured = out.stored[k].size() + (question ? 2 : 0);
        if (measured > kLongestPiece) {
            out.fault = TextFault{k, std::nullopt};
            return Error{entryName(k) + " needs " + std::to_string(measured) +
                             " bytes; a message holds at most " + std::to_string(kLongestPiece) +
                             "." + kNothingSaved,
                         romimage::ErrorCode::InvalidInput};
        }
        out.lengths.push_back(static_cast<std::int16_t>(measured));
        changed[k] = placed_[k] < 0 || out.stored[k] != piece.loaded.bytes;
        if (changed[k]) {
            ++out.changedEntries;
        }
    }
    return {};
}

Status DialogueStore::plan(std::int32_t tableOffset, Plan& out) const {
    if (!loaded_) {
        return Error{"No dialogue is loaded, so there is nothing to save.",
                     romimage::ErrorCode::Refused};
    }
    const std::size_t count = entryOffsets_.size();
    std::vector<bool> changed;
    if (auto encoded = encodeEntries(out, changed); !encoded) {
        return encoded;
    }

    // The pieces once each, in the order they lie in the image; entry 0's
    // first, as the block starts with it. Changed and new pieces follow the
    // place they come from.
    std::vector<PieceGroup> groups;
    std::map<std::pair<std::int32_t, std::vector<std::uint8_t>>, std::size_t> groupOf;
    for (std::size_t k = 0; k < count; ++k) {
        if (placed_[k] >= 0) {
            const auto [known, fresh] =
                groupOf.emplace(std::pair(placed_[k], out.stored[k]), groups.size());
            if (!fresh) {
                groups[known->second].entries.push_back(k);
                continue;
            }
        }
        groups.push_back({placed_[k], changed[k], k, {k}});
    }
    std::sort(groups.begin(), groups.end(), [](const PieceGroup& a, const PieceGroup& b) {
        auto key = [](const PieceGroup& g) {
            return std::tuple(g.first != 0, g.origin < 0, g.origin, g.changed, g.first);
        };
        return key(a) < key(b);
    });

    // Pieces before the first changed one stay where they are; from it on the
    // pieces are laid out anew, from its place or after the ones that stay.
    const auto firstChanged =
        std::find_if(groups.begin(), groups.end(), [](const PieceGroup& g) { return g.changed; });
    out.offsets.assign(count, 0);
    std::uint32_t keptEnd = blockStart_;
    for (auto g = groups.begin(); g != firstChanged; ++g) {
        for (const std::size_t k : g->entries) {
            out.offsets[k] = static_cast<std::uint32_t>(g->origin);
        }
        keptEnd = std::max(keptEnd, static_cast<std::uint32_t>(g->origin) +
                                        static_cast<std::uint32_t>(out.stored[g->first].size()));
    }
    out.textEnd = textEnd_;
    out.neededEnd = textEnd_;
    out.blockFrom = keptEnd;
    if (firstChanged != groups.end()) {
        if (firstChanged->origin >= 0) {
            out.blockFrom = std::max(keptEnd, static_cast<std::uint32_t>(firstChanged->origin));
        }
        std::vector<std::size_t> lengths;
        for (auto g = firstChanged; g != groups.end(); ++g) {
            lengths.push_back(out.stored[g->first].size());
        }
        const Layout layout = LayOutPieces(out.blockFrom, lengths);
        out.neededEnd = std::max(keptEnd, layout.end);
        if (layout.end > freeEnd_) {
            return Error{"The dialogue needs " + std::to_string(layout.end - blockStart_) +
                             " bytes, but only " + std::to_string(freeEnd_ - blockStart_) +
                             " bytes are free for it (ROM " + RomText(blockStart_) + " to " +
                             RomText(freeEnd_) + "): " + std::to_string(layout.end - freeEnd_) +
                             " bytes too many." + kNothingSaved,
                         romimage::ErrorCode::Refused};
        }
        // Up to the old end of the text, so that what the pieces no longer
        // use is zero again, free for a later save.
        const std::uint32_t blockEnd = std::max(layout.end, textEnd_);
        out.block.assign(blockEnd - out.blockFrom, 0);
        for (auto g = firstChanged; g != groups.end(); ++g) {
            const std::uint32_t at = layout.offsets[static_cast<std::size_t>(g - firstChanged)];
            const auto& bytes = out.stored[g->first];
            std::copy(bytes.begin(), bytes.end(), out.block.begin() + (at - out.blockFrom));
            for (const std::size_t k : g->entries) {
                out.offsets[k] = at;
            }
        }
        out.textEnd = std::max(keptEnd, layout.end);
    }

    const std::uint64_t tableRom = static_cast<std::uint64_t>(tableOffset - headerSize_);
    const std::uint64_t tableBytes = kEntrySize * count;
    if (tableOffset == static_cast<std::int32_t>(kOriginalTable) + headerSize_ &&
        count > kOriginalEntries) {
        return Error{"The pointer table at its original place holds at most " +
                         std::to_string(kOriginalEntries) + " entries, and it has " +
                         std::to_string(count) + ": move the table first." + kNothingSaved,
                     romimage::ErrorCode::Refused};
    }
    const std::uint32_t textRangeEnd = std::max(out.textEnd, textEnd_);
    if (tableRom < blockStart_ && tableBytes > blockStart_ - tableRom) {
        return Error{"The pointer table needs " + std::to_string(tableBytes) + " bytes at ROM " +
                         RomText(tableRom) + ", but only " +
                         std::to_string(blockStart_ - tableRom) +
                         " bytes are free before the text at ROM " + RomText(blockStart_) + "." +
                         kNothingSaved,
                     romimage::ErrorCode::Refused};
    }
    if (tableRom >= blockStart_ && tableRom < textRangeEnd) {
        return Error{"The pointer table at ROM " + RomText(tableRom) +
                         " lies inside the dialogue text (ROM " + RomText(blockStart_) + " to " +
                         RomText(textRangeEnd) + ")." + kNothingSaved,
                     romimage::ErrorCode::Refused};
    }

    for (std::size_t k = 0; k < count; ++k) {
        const std::uint32_t target = out.offsets[k];
        // A pointer whose target has not moved keeps its bytes as they are;
        // a moved or new one is written in the form of the entry it replaces
        // (or of the last one), so that the table's banks stay alike and
        // the next open still finds every entry.
        LongPointer entry = OffsetToLoRom(target);
        if (k < storedEntries_.size() && placed_[k] == static_cast<std::int32_t>(target)) {
            entry = storedEntries_[k];
        } else if (!storedEntries_.empty()) {
            entry = InFormOf(entry,
                             k < storedEntries_.size() ? storedEntries_[k] : storedEntries_.back());
        }
        out.tableEntries.push_back(entry);
        out.table.insert(out.table.end(), entry.begin(), entry.end());
    }
    out.tableOffset = tableOffset;
    return {};
}

Result<DialogueSaved> DialogueStore::write(Plan& plan, std::optional<std::uint64_t> clearTableAt) {
    DialogueSaved saved;
    saved.tableMoved = clearTableAt.has_value();
    saved.tableBefore = tableOffset_;
    saved.tableAfter = plan.tableOffset;
    saved.savedBefore = savedOffsets_;
    saved.savedAfter = plan.offsets;
    const bool textChanged = !plan.block.empty();
    if (!textChanged && !clearTableAt) {
        // Every entry says what the image holds: nothing to write.
        for (std::size_t k = 0; k < plan.lengths.size(); ++k) {
            pieces_[k].ByteLength = plan.lengths[k];
        }
        savedOffsets_ = plan.offsets;
        lastSave_ = {0, false, freeEnd_ - std::min(freeEnd_, textEnd_)};
        return saved;
    }
    const auto header = static_cast<std::uint64_t>(headerSize_);
    const std::vector<std::uint8_t> address(plan.tableAddress.begin(), plan.tableAddress.end());
    std::vector<ImageWrite> batch;
    if (clearTableAt) {
        batch.push_back({*clearTableAt, std::vector<std::uint8_t>(kOriginalTableBytes, 0)});
    }
    if (textChanged) {
        // The password fields inside the block keep what they hold.
        for (auto& [at, bytes] : AroundPasswordFields(plan.blockFrom, plan.block)) {
            batch.push_back({at + header, std::move(bytes)});
        }
    }
    batch.push_back({static_cast<std::uint64_t>(plan.tableOffset), plan.table});
    batch.push_back({kTableAddressAt + header, address});
    batch.push_back({kTableAddressCopyAt + header, address});
    // What each write replaces, so that the save can be taken back.
    auto current = readImage(image_);
    if (!current) {
        return Error{current.error() + kNothingSaved, current.code()};
    }
    // The save is planned from the dialogue as loaded: over another
    // program's change to it, it would undo that change or tear it.
    if (loadedRegion_ && regionHash(current.value()) != *loadedRegion_) {
        return Error{
            romimage::ChangedOnDiskMessage(romPath_, ", where its dialogue lies") + kNothingSaved,
            romimage::ErrorCode::Refused};
    }
    for (const ImageWrite& part : batch) {
        ImagePatch patch{part.position, std::vector<std::uint8_t>(part.bytes.size(), 0),
                         part.bytes};
        const std::vector<std::uint8_t>& image = current.value();
        for (std::size_t k = 0; k < part.bytes.size() && part.position + k < image.size(); ++k) {
            patch.before[k] = image[part.position + k];
        }
        saved.patches.push_back(std::move(patch));
    }
    auto image = image_.open();
    if (!image) {
        return Error{image.error() + kNothingSaved, image.code()};
    }
    if (const auto written = image->write(batch, "Save Dialogue"); !written) {
        return Error{written.error() + kNothingSaved, written.code()};
    }
    // The write made the cartridge checksum right: taking the save back
    // takes that back too.
    const std::uint64_t checksumAt = header + romimage::kChecksumComplementOffset;
    ImagePatch checksum{checksumAt,
                        current->size() >= checksumAt + 4
                            ? std::vector<std::uint8_t>(
                                  current->begin() + static_cast<std::ptrdiff_t>(checksumAt),
                                  current->begin() + static_cast<std::ptrdiff_t>(checksumAt + 4))
                            : std::vector<std::uint8_t>{},
                        image->read(checksumAt, 4)};
    if (checksum.before.size() == 4 && checksum.before != checksum.after) {
        saved.patches.push_back(std::move(checksum));
    }
    // The image now holds what was written: the next save compares with it.
    for (std::size_t k = 0; k < plan.lengths.size(); ++k) {
        TextPiece& piece = pieces_[k];
        piece.ByteLength = plan.lengths[k];
        piece.loaded.text = piece.Text;
        piece.loaded.bytes = std::move(plan.stored[k]);
        piece.loaded.groups = std::move(plan.groups[k]);
        placed_[k] = static_cast<std::int32_t>(plan.offsets[k]);
    }
    storedEntries_ = plan.tableEntries;
    savedOffsets_ = plan.offsets;
    textEnd_ = plan.textEnd;
    tableOffset_ = plan.tableOffset;
    tableAddress_ = plan.tableAddress;
    lastSave_ = {plan.changedEntries, true, freeEnd_ - std::min(freeEnd_, textEnd_)};
    const auto bytes = image->bytes();
    loadedRegion_ = regionHash({bytes.begin(), bytes.end()});
    return saved;
}

std::uint64_t DialogueStore::regionHash(const std::vector<std::uint8_t>& image) const {
    const auto header = static_cast<std::uint64_t>(headerSize_);
    std::vector<std::uint8_t> region;
    const auto take = [&](std::uint64_t from, std::uint64_t count) {
        for (std::uint64_t at = from; at < from + count; ++at) {
            region.push_back(at < image.size() ? image[at] : 0);
        }
    };
    take(kTableAddressAt + header, kEntrySize);
    take(kTableAddressCopyAt + header, kEntrySize);
    take(static_cast<std::uint64_t>(tableOffset_), storedEntries_.size() * kEntrySize);
    // Not the password fields: the map editor may store one meanwhile.
    const std::vector<std::uint8_t> block(freeEnd_ - std::min(freeEnd_, blockStart_), 0);
    for (const auto& [at, bytes] : AroundPasswordFields(blockStart_, block)) {
        take(at + header, bytes.size());
    }
    return romimage::ContentHash(region);
}

Result<DialogueSaved> DialogueStore::saveWith(std::int32_t tableOffset, LongPointer address,
                                              std::optional<std::uint64_t> clearTableAt,
                                              std::span<const EntryTextEdited> edited) {
    refusedAt_.reset();
    Plan plan;
    if (auto planned = this->plan(tableOffset, plan); !planned) {
        refusedAt_ = plan.fault;
        return planned.failure();
    }
    plan.tableAddress = address;
    auto saved = write(plan, clearTableAt);
    if (saved) {
        // What the image now holds is where undo starts again.
        forgetHistory();
        std::vector<DialogueChange> told(edited.begin(), edited.end());
        told.emplace_back(saved.value());
        tellAll(told);
    }
    return saved;
}

Result<DialogueSaved> DialogueStore::SaveDialogue() {
    refusedAt_.reset();
    EndTyping();
    if (auto refusal = refuseWhileDamaged("Nothing was saved."); !refusal) {
        return refusal.failure();
    }
    return saveWith(tableOffset_, tableAddress_, std::nullopt);
}

Result<DialogueSaved> DialogueStore::SaveTexts(std::span<const EntryText> texts) {
    refusedAt_.reset();
    EndTyping();
    if (auto refusal = refuseWhileDamaged("Nothing was saved."); !refusal) {
        return refusal.failure();
    }
    std::vector<EntryTextEdited> edited;
    for (const EntryText& given : texts) {
        if (given.entry >= entryOffsets_.size() || given.entry >= pieces_.size()) {
            return Error{entryName(given.entry) + " is not in the pointer table." + kNothingSaved,
                         romimage::ErrorCode::OutOfRange};
        }
    }
    for (const EntryText& given : texts) {
        std::u16string& text = pieces_[given.entry].Text;
        if (text != given.text) {
            edited.push_back({given.entry, text, given.text});
            text = given.text;
        }
    }
    auto saved = saveWith(tableOffset_, tableAddress_, std::nullopt, edited);
    if (!saved) {
        // Nothing was told of the texts: they go back without a word.
        for (auto change = edited.rbegin(); change != edited.rend(); ++change) {
            pieces_[change->entry].Text = change->before;
        }
    }
    return saved;
}

Result<DialogueSaved> DialogueStore::MoveTable() {
    refusedAt_.reset();
    EndTyping();
    if (auto refusal = refuseWhileDamaged("The table was not moved; nothing was saved.");
        !refusal) {
        return refusal.failure();
    }
    if (!IsTableAtOriginalPlace()) {
        return Error{std::string("The pointer table is not at its original place; only a table "
                                 "there is moved.") +
                         kNothingSaved,
                     romimage::ErrorCode::Refused};
    }
    return saveWith(static_cast<std::int32_t>(kMovedTable) + headerSize_, kMovedTableAddress,
                    static_cast<std::uint64_t>(tableOffset_));
}

const DialogueStore::StoredSize& DialogueStore::storedSize(std::size_t piece) const {
    if (sizes_.size() < pieces_.size()) {
        sizes_.resize(pieces_.size());
    }
    const TextPiece& current = pieces_[piece];
    const auto& known = sizes_[piece];
    if (known && known->text == current.Text && known->loadedText == current.loaded.text) {
        return *known;
    }
    auto size = std::make_shared<StoredSize>();
    size->text = current.Text;
    size->loadedText = current.loaded.text;
    if (!current.loaded.bytes.empty()) {
        size->groups = KeptGroups(current.loaded.text, current.loaded.groups, current.Text);
    }
    size->encoded = EncodePieceForSave(current.Text, size->groups, &characters_);
    sizes_[piece] = std::move(size);
    return *sizes_[piece];
}

DialogueLengths DialogueStore::lengths() const {
    DialogueLengths out;
    if (!loaded_) {
        return out;
    }
    const std::size_t entry = IsListed(shown_) ? static_cast<std::size_t>(shown_) : 0;
    if (entry < pieces_.size()) {
        out.entryBytes = MeasurePiece(pieces_[entry].Text, &characters_);
    }
    // Showing another entry changes only its own length: the block's is
    // worked out again only when something it depends on changed.
    std::vector<std::uint8_t> state;
    const auto add = [&state](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        state.insert(state.end(), bytes, bytes + size);
    };
    for (std::size_t k = 0; k < entryOffsets_.size() && k < pieces_.size(); ++k) {
        const std::u16string& text = pieces_[k].Text;
        const std::size_t size = text.size();
        add(&size, sizeof size);
        add(text.data(), size * sizeof(char16_t));
        // What the image holds for it decides whether it changed.
        const auto& loaded = pieces_[k].loaded.bytes;
        const std::size_t stored = loaded.size();
        add(&stored, sizeof stored);
        add(loaded.data(), stored);
    }
    add(placed_.data(), placed_.size() * sizeof(placed_[0]));
    for (const std::uint32_t value :
         {static_cast<std::uint32_t>(tableOffset_), blockStart_, textEnd_, freeEnd_}) {
        add(&value, sizeof value);
    }
    const std::uint64_t key = romimage::ContentHash(state);
    if (blockLengths_ && blockLengths_->first == key) {
        out.blockUsed = blockLengths_->second.blockUsed;
        out.blockFree = blockLengths_->second.blockFree;
        out.fits = blockLengths_->second.fits;
        return out;
    }
    Plan planned;
    const bool fits = plan(tableOffset_, planned).ok();
    std::uint32_t end = planned.neededEnd;
    if (end == 0) {
        // Refused before the layout (a text the game cannot store): the
        // texts as measured, laid out from the block's start.
        std::vector<std::size_t> sizes;
        for (std::size_t k = 0; k < entryOffsets_.size() && k < pieces_.size(); ++k) {
            const bool question = IsQuestionPiece(pieces_[k].Text);
            sizes.push_back(MeasurePiece(pieces_[k].Text, &characters_) - (question ? 2 : 0));
        }
        end = LayOutPieces(blockStart_, sizes).end;
    }
    out.blockUsed = end > blockStart_ ? end - blockStart_ : 0;
    out.blockFree = freeEnd_ > end ? freeEnd_ - end : 0;
    out.fits = fits;
    blockLengths_ = std::pair(key, out);
    return out;
}

}  // namespace dialogue
