// Arbitrary bytes for the dialogue core: stored words to read into pieces and
// write back, texts to write (also as edits of a read piece), images whose
// pointer table and text block are read, script files, texts laid out in
// the game's box and wrapped (judged against another text as the image's),
// and the user's character tables. Reading and writing are
// not inverse for every input (alternative keyword forms, the 260-character cut), so only safety
// and the code-text groups' places are checked.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialogue/CharacterTable.h"
#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/DialogueScript.h"
#include "core/dialogue/PageCheck.h"
#include "core/dialogue/TextBox.h"
#include "core/dialogue/TextCodec.h"
#include "core/dialogue/TextDiff.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// Characters the rules care about, so that short inputs reach them.
constexpr char16_t kAlphabet[] = u"=#you mnprofit12345^*\r\n\r\nFDCEFFcdefgj~a|{\u00BA-";

std::u16string textOf(Bytes bytes) {
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        if (bytes[i] & 0x80) {
            text.push_back(static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]));
        } else {
            text.push_back(kAlphabet[bytes[i + 1] % (sizeof kAlphabet / sizeof kAlphabet[0] - 1)]);
        }
    }
    return text;
}

void checkGroups(const dialogue::DecodedText& decoded) {
    std::size_t previousEnd = 0;
    for (const auto& group : decoded.groups) {
        if (group.at < previousEnd || group.at + 4 > decoded.text.size() ||
            decoded.text.substr(group.at, 4) != dialogue::CodeToText(group.word)) {
            std::abort();
        }
        previousEnd = group.at + 4;
    }
}

void readAndWrite(Bytes bytes) {
    for (const auto& piece : dialogue::SplitPieces(dialogue::DecodeTextBlock(bytes))) {
        (void)dialogue::EncodeText(piece);
        (void)dialogue::MeasurePiece(piece);
    }
    const auto decoded = dialogue::DecodeStoredText(bytes);
    checkGroups(decoded);
    (void)dialogue::EncodePieceForSave(decoded.text, decoded.groups);
}

void writeEdits(Bytes bytes) {
    const Bytes stored = bytes.first(bytes.size() / 2);
    const auto loaded = dialogue::DecodeStoredText(stored);
    const std::u16string edited = textOf(bytes.subspan(bytes.size() / 2));
    (void)dialogue::EncodeText(edited);
    const auto kept = dialogue::KeptGroups(loaded.text, loaded.groups, edited);
    for (const auto& group : kept) {
        if (group.at + 4 > edited.size()) {
            std::abort();
        }
    }
    const auto encoded = dialogue::EncodePieceForSave(edited, kept);
    if (encoded.refusal && encoded.refusal->position >= edited.size() + 7) {
        std::abort();
    }
}

void readImage(Bytes bytes) {
    if (bytes.size() < 3) {
        return;
    }
    const std::int16_t header = bytes[0] & 1 ? 512 : 0;
    const std::uint64_t tableOffset = (bytes[1] | bytes[2] << 8) % bytes.size();
    const auto table = dialogue::ScanTable(bytes, tableOffset);
    (void)dialogue::TableDamage(table, tableOffset, header);
    const auto dialogue = dialogue::ReadDialogue(bytes, header, table.offsets);
    if (!dialogue) {
        return;
    }
    std::vector<std::size_t> lengths;
    for (std::size_t k = 0; k < table.offsets.size(); ++k) {
        const auto& piece = dialogue->pieces[k];
        lengths.push_back(piece.loaded.bytes.size());
        const auto encoded = dialogue::EncodePieceForSave(piece.Text, piece.loaded.groups);
        (void)encoded;
    }
    const auto layout = dialogue::LayOutPieces(dialogue->blockStart, lengths);
    for (std::size_t k = 0; k < lengths.size(); ++k) {
        if (lengths[k] > 0 &&
            layout.offsets[k] / dialogue::kBankSize !=
                (layout.offsets[k] + lengths[k] - 1) / dialogue::kBankSize &&
            lengths[k] <= dialogue::kBankSize) {
            std::abort();
        }
    }
}

// An accepted script names only entries of the table, each once, and its
// texts hold line ends in pairs only.
void readScript(Bytes bytes) {
    if (bytes.empty()) {
        return;
    }
    const std::size_t entries = bytes[0] + 1u;
    const std::string_view script(reinterpret_cast<const char*>(bytes.data() + 1),
                                  bytes.size() - 1);
    const auto read = dialogue::ReadScript(script, entries);
    if (!read.problems.empty()) {
        return;
    }
    std::vector<bool> seen(entries);
    for (const auto& section : read.sections) {
        if (section.entry >= entries || seen[section.entry]) {
            std::abort();
        }
        seen[section.entry] = true;
        const std::u16string& text = section.text;
        std::size_t run = 0;
        for (std::size_t at = 0; at < text.size();) {
            if (text.compare(at, 2, u"\r\n") == 0) {
                ++run;
                at += 2;
                continue;
            }
            if (run % 2 != 0) {
                std::abort();
            }
            run = 0;
            ++at;
        }
        if (run % 2 != 0) {
            std::abort();
        }
    }
}

std::u16string withoutSpacing(std::u16string text) {
    std::erase_if(text, [](char16_t c) { return c == u'~' || c == u'\r' || c == u'\n'; });
    return text;
}

// Wrap only adds and removes spacing and page breaks: nothing else is lost.
void layOutAndWrap(Bytes bytes) {
    const std::u16string text = textOf(bytes.first(bytes.size() / 2));
    const std::u16string existing = textOf(bytes.subspan(bytes.size() / 2));
    (void)dialogue::LayOutBox(text, {}, existing);
    (void)dialogue::LayOutBox(text, existing);
    (void)dialogue::PagesNotShown(0, text);
    const std::u16string wrapped = dialogue::WrapText(text, existing);
    if (withoutSpacing(wrapped) != withoutSpacing(text)) {
        std::abort();
    }
}

// An accepted table maps each of its codes and characters both ways, and
// the codec writes a table character as its code.
void readCharacterTable(Bytes bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const auto table = dialogue::ReadCharacterTable(text, "fuzz.tbl");
    if (!table) {
        return;
    }
    for (std::uint16_t code = 0; code < dialogue::kFontCodes; ++code) {
        const auto character = table.value().CharacterOf(code);
        if (!character) {
            continue;
        }
        const auto stored = dialogue::EncodeText(std::u16string(1, *character), &table.value());
        if (table.value().CodeOf(*character) != code || stored.size() != 2 ||
            (stored[0] | stored[1] << 8) != code) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const Bytes bytes(data + 1, size - 1);
    switch (data[0] % 6) {
        case 0:
            readAndWrite(bytes);
            break;
        case 1:
            writeEdits(bytes);
            break;
        case 2:
            readImage(bytes);
            break;
        case 3:
            layOutAndWrap(bytes);
            break;
        case 4:
            readCharacterTable(bytes);
            break;
        default:
            readScript(bytes);
            break;
    }
    return 0;
}
