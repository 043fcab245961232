/*
 * Reads the dialogue's pointer table and text out of image bytes, and works out where edited texts
 * go when written back. ScanTable collects the table's entries, and TableDamage explains a table
 * that looks cut short. ReadDialogue then decodes one piece per entry, plus the unlisted text
 * after them, and measures the run of zero bytes that the text may grow into. When saving,
 * LayOutPieces places the pieces by length, keeping each piece within a bank and out of the
 * password fields, and AroundPasswordFields cuts the bytes to write so that those fields are
 * skipped. RomText formats offsets for the messages.
 */
#include "core/dialogue/DialogueLayout.h"

#include <algorithm>
#include <map>

#include "core/dialogue/CodecTables.h"
#include "core/image/Addressing.h"
#include "core/image/HexText.h"

namespace dialogue {

namespace {

// Little-endian: the first byte is the low one. The caller must ensure that at + 1 is inside
// `bytes`.
std::uint16_t wordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// End (exclusive, relative to `bytes`) of the piece starting at `from`: after
// its end word, or after a question's answer count.
std::optional<std::size_t> pieceEnd(std::span<const std::uint8_t> bytes, std::size_t from) {
    // Words are read two bytes at a time from `from`, so they align with the piece's start. A
    // question word whose count is not 2 to 5 is taken as an ordinary word, and the scan goes on.
    // With no end before the block ends, the result is nothing; an odd last byte is never read.
    for (std::size_t at = from; at + 1 < bytes.size(); at += 2) {
        const std::uint16_t word = wordAt(bytes, at);
        if (word == kEndOfMessage) {
            return at + 2;
        }
        // at + 3 < size keeps the answer-count word inside the bytes.
        if (word == kQuestion && at + 3 < bytes.size()) {
            const std::uint16_t answers = wordAt(bytes, at + 2);
            if (answers >= kFewestAnswers && answers <= kMostAnswers) {
                return at + 4;
            }
        }
    }
    return std::nullopt;
}

// Text starts out equal to loaded.text; loaded keeps the bytes and groups as read, so an edit can
// later be compared against the original.
TextPiece readPiece(std::span<const std::uint8_t> bytes, const CharacterTable* table) {
    DecodedText decoded = DecodeStoredText(bytes, table);
    // The end word's "***" closes the piece and is not part of its text.
    if (decoded.text.ends_with(kEndText)) {
        decoded.text.resize(decoded.text.size() - kEndText.size());
    }
    TextPiece piece;
    piece.Text = decoded.text;
    piece.loaded.text = std::move(decoded.text);
    piece.loaded.bytes.assign(bytes.begin(), bytes.end());
    piece.loaded.groups = std::move(decoded.groups);
    return piece;
}

}  // namespace

// Truncated to 32 bits and padded to six hex digits, so 0x1B0000 gives "0x1B0000".
std::string RomText(std::uint64_t offset) {
    return "0x" + romimage::PadHex(static_cast<std::uint32_t>(offset), 6);
}

// For example, 0x1ACB70: the low 15 bits, 0x4B70, with bit 15 set, give the address 0xCB70, and
// the bank is 0x80 + (0x1ACB70 >> 15) = 0x80 + 0x35 = 0xB5. That is {0x70, 0xCB, 0xB5}, the value
// of kMovedTableAddress. For offsets of 0x400000 and above, the bank byte would overflow.
LongPointer OffsetToLoRom(std::uint32_t romOffset) {
    const std::uint32_t address = (romOffset & (kBankSize - 1)) | kBankSize;
    return {static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(address >> 8),
            static_cast<std::uint8_t>(0x80 + (romOffset >> 15))};
}

// Only bit 7 of the high byte and of the bank change. For example, pointer {0xF6, 0x9B, 0x83} in
// the form of an entry with high byte 0x1B and bank 0x03 gives {0xF6, 0x1B, 0x03}.
LongPointer InFormOf(LongPointer pointer, const LongPointer& form) {
    constexpr std::uint8_t kHighBit = 0x80;
    pointer[1] = static_cast<std::uint8_t>((pointer[1] & ~kHighBit) | (form[1] & kHighBit));
    pointer[2] = static_cast<std::uint8_t>((pointer[2] & ~kHighBit) | (form[2] & kHighBit));
    return pointer;
}

// `reference` holds the previous entry's bank. For example, banks 83, 83, 84 are all taken, while
// an 86 after the 84 ends the scan and is kept in `stop`. The test size - at >= 3 keeps at + 2
// inside the file without computing a sum that could overflow.
TableEntries ScanTable(std::span<const std::uint8_t> file, std::uint64_t tableOffset) {
    TableEntries table;
    std::uint8_t reference = 0;
    for (std::uint64_t at = tableOffset; at <= file.size() && file.size() - at >= kEntrySize;
         at += kEntrySize) {
        const LongPointer entry = {file[at], file[at + 1], file[at + 2]};
        if (reference == 0) {
            reference = entry[2];
        }
        // reference + 1 is computed as an int, so bank 0xFF is followed only by 0xFF itself.
        if (!table.offsets.empty() && entry[2] != reference && entry[2] != reference + 1) {
            table.stop = entry;
            break;
        }
        table.offsets.push_back(
            static_cast<std::int32_t>(romimage::LoRomToOffset(entry[0], entry[1], entry[2])));
        table.stored.push_back(entry);
        reference = entry[2];
    }
    return table;
}

// The table counts as whole when nothing was read, when it reached the game's 1176 entries, or
// when it stopped at three zero bytes.
std::string TableDamage(const TableEntries& table, std::uint64_t tableOffset,
                        std::int16_t headerSize) {
    constexpr LongPointer kZero{};
    const std::size_t read = table.offsets.size();
    if (read == 0 || read >= kOriginalEntries || (table.stop && *table.stop == kZero)) {
        return {};
    }
    // The file position of the entry that stopped the scan: for example, with 5 entries read, it
    // lies 15 bytes past tableOffset.
    const std::uint64_t at = tableOffset + kEntrySize * read;
    const std::int32_t text = *std::min_element(table.offsets.begin(), table.offsets.end());
    // The lowest target is a ROM offset, so the header is added to compare it with a file
    // position: a table that runs straight into its own text is whole.
    if (at == static_cast<std::uint64_t>(text) + static_cast<std::uint64_t>(headerSize)) {
        return {};
    }
    const std::string entry = "entry " + std::to_string(read);
    std::string why;
    // No stop bytes means the file ran out before a whole entry could be read.
    if (!table.stop) {
        why = "the image ends at file position " + RomText(static_cast<std::uint32_t>(at));
    } else {
        const LongPointer& bytes = *table.stop;
        // table.stored.back() exists here because read is at least 1.
        why = "bytes " + romimage::PadHex(bytes[0], 2) + " " + romimage::PadHex(bytes[1], 2) + " " +
              romimage::PadHex(bytes[2], 2) + " at file position " +
              RomText(static_cast<std::uint32_t>(at)) + ": bank " + romimage::PadHex(bytes[2], 2) +
              " does not follow bank " + romimage::PadHex(table.stored.back()[2], 2) +
              " of entry " + std::to_string(read - 1);
    }
    return "The pointer table seems damaged at " + entry + " (" + why + "); " +
           std::to_string(read) + (read == 1 ? " entry was read." : " entries were read.");
}

// Each chunk is read only while its start plus 1024 is below the file's length. For example, for a
// block at 0: a 2049-byte file gives (2049 - 1024 - 1) / 1024 + 1 = 2 chunks (2048 bytes), while a
// 2048-byte file gives only 1 chunk.
std::size_t BlockLength(std::uint64_t blockStart, std::uint64_t fileLength) {
    if (blockStart + kChunkSize >= fileLength) {
        return 0;
    }
    return static_cast<std::size_t>((fileLength - blockStart - kChunkSize - 1) / kChunkSize + 1) *
           kChunkSize;
}

romimage::Result<LoadedDialogue> ReadDialogue(std::span<const std::uint8_t> file,
                                              std::int16_t headerSize,
                                              std::span<const std::int32_t> entryOffsets,
                                              const CharacterTable* table) {
    using romimage::Error;
    if (entryOffsets.empty()) {
        return Error{"The pointer table has no entries; no dialogue was loaded."};
    }
    const auto header = static_cast<std::uint64_t>(headerSize);
    const auto base = static_cast<std::uint32_t>(entryOffsets[0]);
    // The sign is checked on the signed value, because `base` is the same number converted to
    // unsigned.
    if (entryOffsets[0] < 0 || base + header >= file.size()) {
        return Error{"The first entry of the pointer table points at ROM offset " + RomText(base) +
                     ", outside the image; no dialogue was loaded."};
    }
    // The block starts at entry 0's piece in the file, so every other entry must point at or after
    // it.
    const std::size_t length = BlockLength(base + header, file.size());
    const std::span<const std::uint8_t> block = file.subspan(base + header, length);
    LoadedDialogue out;
    out.blockStart = base;
    out.blockEnd = base + static_cast<std::uint32_t>(length);
    // textEnd grows to the end of the furthest listed piece, whatever order the entries come in.
    out.textEnd = base;
    const std::string blockText = " (the dialogue block runs from ROM " + RomText(out.blockStart) +
                                  " to " + RomText(out.blockEnd) + "); no dialogue was loaded.";
    // Each piece once, however many entries share it; all of them together
    // may not take more bytes than the block holds, so that a broken table
    // cannot make the reading run away.
    std::map<std::uint32_t, std::size_t> pieceAt;  // block offset -> index of its first entry
    std::vector<std::size_t> ends;
    std::size_t taken = 0;
    for (std::size_t k = 0; k < entryOffsets.size(); ++k) {
        const std::int32_t offset = entryOffsets[k];
        if (offset < entryOffsets[0] || static_cast<std::uint32_t>(offset) >= out.blockEnd) {
            return Error{"Entry " + std::to_string(k) + " points at ROM offset " +
                         RomText(static_cast<std::uint32_t>(offset)) +
                         ", outside the dialogue block" + blockText};
        }
        // The offset relative to the block, which is also the key of pieceAt.
        const std::size_t from = static_cast<std::uint32_t>(offset) - base;
        const auto known = pieceAt.find(from);
        // `ends` has one value per entry, indexed like the entries, so a shared piece reuses the
        // end found for its first entry instead of scanning again.
        const auto end =
            known != pieceAt.end() ? std::optional(ends[known->second]) : pieceEnd(block, from);
        if (!end) {
            return Error{"The text of entry " + std::to_string(k) + " at ROM offset " +
                         RomText(static_cast<std::uint32_t>(offset)) +
                         " has no end inside the dialogue block" + blockText};
        }
        ends.push_back(*end);
        if (known == pieceAt.end()) {
            pieceAt.emplace(from, k);
            // Only distinct start offsets are counted. Pieces that overlap from different starts
            // each count in full, so overlaps alone can push `taken` past `length`.
            taken += *end - from;
        }
        if (taken > length) {
            return Error{"The entries of the pointer table up to entry " + std::to_string(k) +
                         " take " + std::to_string(taken) + " bytes of text, more than the " +
                         std::to_string(length) + " bytes of the dialogue block" + blockText};
        }
        out.textEnd = std::max(out.textEnd, base + static_cast<std::uint32_t>(*end));
    }
    for (std::size_t k = 0; k < entryOffsets.size(); ++k) {
        const std::size_t from = static_cast<std::uint32_t>(entryOffsets[k]) - base;
        // Every offset was entered in pieceAt by the first pass, so at() finds it. An entry
        // sharing an earlier entry's piece gets a copy of that piece.
        const std::size_t first = pieceAt.at(from);
        out.pieces.push_back(first < k ? out.pieces[first]
                                       : readPiece(block.subspan(from, ends[k] - from), table));
    }
    // What follows the listed text is read as the editor always read the
    // whole block; those pieces can be searched but are never written.
    for (std::u16string& text :
         SplitPieces(DecodeTextBlock(block.subspan(out.textEnd - base), table))) {
        // Unlisted pieces get only their text; their loaded bytes stay empty.
        TextPiece piece;
        piece.Text = std::move(text);
        out.pieces.push_back(std::move(piece));
    }
    // The zero bytes after the text are free for it to grow into, up to the
    // first byte in use or the end of what pointers reach; a password field
    // on the way is stepped over, whatever it holds.
    const std::uint64_t romEnd = std::min<std::uint64_t>(file.size() - header, kAddressableRom);
    std::uint64_t freeEnd = out.textEnd;
    // For example, text ending at 0x1EECE0 and followed by zeros goes on to 0x1EECEE, jumps past
    // the one-byte field to 0x1EECEF, and continues until the first non-zero byte or romEnd.
    while (freeEnd < romEnd) {
        const auto* field = std::find_if(
            kPasswordFields.begin(), kPasswordFields.end(),
            [&](const RomRange& f) { return freeEnd >= f.start && freeEnd < f.end(); });
        if (field != kPasswordFields.end()) {
            freeEnd = std::min<std::uint64_t>(field->end(), romEnd);
        } else if (file[freeEnd + header] == 0) {
            ++freeEnd;
        } else {
            break;
        }
    }
    out.freeEnd = static_cast<std::uint32_t>(freeEnd);
    return out;
}

// The checks repeat until nothing moves, because stepping past a password field can make a piece
// cross a bank, and moving to a bank boundary can make it overlap a field. For example, 0x20 bytes
// at 0x1AFFF0 would cross into the bank at 0x1B0000, so they move there. A piece of length 0 is
// placed where it is, with no checks.
Layout LayOutPieces(std::uint32_t blockStart, std::span<const std::size_t> lengths) {
    Layout layout;
    std::uint64_t at = blockStart;
    for (const std::size_t length : lengths) {
        // A piece longer than a bank crosses one wherever it goes: it moves
        // to a boundary once.
        bool bankMoved = false;
        for (bool moved = length > 0; moved;) {
            moved = false;
            if (at / kBankSize != (at + length - 1) / kBankSize &&
                (!bankMoved || length <= kBankSize)) {
                at = (at / kBankSize + 1) * kBankSize;
                moved = bankMoved = true;
            }
            for (const RomRange& field : kPasswordFields) {
                if (at < field.end() && at + length > field.start) {
                    at = field.end();
                    moved = true;
                }
            }
        }
        layout.offsets.push_back(static_cast<std::uint32_t>(at));
        at += length;
    }
    layout.end = static_cast<std::uint32_t>(at);
    return layout;
}

// Each pass finds the earliest field that overlaps what is left, emits the bytes before it, and
// resumes at the field's end. For example, 0x20 bytes from 0x1EECE0 give (0x1EECE0, 14 bytes) and
// (0x1EECEF, 17 bytes).
std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> AroundPasswordFields(
    std::uint32_t from, const std::vector<std::uint8_t>& block) {
    std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> parts;
    std::uint64_t at = from;
    const std::uint64_t end = from + block.size();
    while (at < end) {
        std::uint64_t stop = end;
        std::uint64_t resume = end;
        for (const RomRange& field : kPasswordFields) {
            if (field.end() > at && field.start < stop) {
                // When `at` already lies inside a field, stop equals at, so nothing is emitted and
                // the next pass starts at the field's end.
                stop = std::max<std::uint64_t>(at, field.start);
                resume = std::min<std::uint64_t>(end, field.end());
            }
        }
        if (stop > at) {
            parts.emplace_back(static_cast<std::uint32_t>(at),
                               std::vector<std::uint8_t>(
                                   block.begin() + static_cast<std::ptrdiff_t>(at - from),
                                   block.begin() + static_cast<std::ptrdiff_t>(stop - from)));
        }
        at = resume;
    }
    return parts;
}

}  // namespace dialogue
