#pragma once

// Dialogue images for the store's tests: built piece by piece, or the sample
// image with its table changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/DialogueStore.h"
#include "core/image/Addressing.h"
#include "core/sample/SampleImage.h"
#include "support/DialogueReference.h"
#include "support/TempDir.h"

namespace dialoguetest {

using dialogue::DialogueStore;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;
using Words = std::vector<std::uint16_t>;

constexpr std::uint32_t kRomSize = 0x200000;
constexpr std::uint32_t kBlock = 0x1B0000;

// Stored words of a plain text of letters and "~".
inline Words words(std::u16string_view text, std::uint16_t end = 0xFFFF) {
    Words out;
    for (char16_t c : text) {
        out.push_back(c == u'~'                ? 0x00B1
                      : c >= u'a' && c <= u'z' ? static_cast<std::uint16_t>(c - u'a')
                                               : static_cast<std::uint16_t>(0x1A + (c - u'A')));
    }
    out.push_back(end);
    return out;
}

inline Words question(std::u16string_view text, std::uint16_t answers) {
    Words out = words(text, 0xFFFE);
    out.push_back(answers);
    return out;
}

// A 2 MiB image with its dialogue: each piece at its own ROM offset, the
// table's entries pointing at the listed ones.
struct DialogueImage {
    struct Placed {
        std::uint32_t at;
        Words words;
    };
    std::vector<Placed> listed;
    std::vector<Placed> other;  // text no entry points at
    std::int16_t header = 512;
    std::uint32_t tableAt = dialogue::kOriginalTable;

    // Pieces one after another from `at`.
    static std::vector<Placed> inARow(std::uint32_t at, const std::vector<Words>& pieces) {
        std::vector<Placed> out;
        for (const Words& piece : pieces) {
            out.push_back({at, piece});
            at += static_cast<std::uint32_t>(piece.size() * 2);
        }
        return out;
    }

    Bytes build() const {
        Bytes rom(kRomSize, 0);
        auto put = [&](std::uint32_t at, const Bytes& bytes) {
            std::copy(bytes.begin(), bytes.end(), rom.begin() + at);
        };
        for (const auto& piece : listed) {
            if (!piece.words.empty()) {
                put(piece.at, testsupport::StoredWords(piece.words));
            }
        }
        for (const auto& piece : other) {
            put(piece.at, testsupport::StoredWords(piece.words));
        }
        for (std::size_t k = 0; k < listed.size(); ++k) {
            const auto entry = dialogue::OffsetToLoRom(listed[k].at);
            put(tableAt + 3 * static_cast<std::uint32_t>(k), {entry.begin(), entry.end()});
        }
        const auto address = dialogue::OffsetToLoRom(tableAt);
        put(dialogue::kTableAddressAt, {address.begin(), address.end()});
        put(dialogue::kTableAddressCopyAt, {address.begin(), address.end()});
        Bytes file(static_cast<std::size_t>(header), 0);
        if (header != 0) {
            file[0] = 0x00;
            file[1] = 0x01;
        }
        file.insert(file.end(), rom.begin(), rom.end());
        return file;
    }
};

// The sample's ROM as a real one begins: with program code, not zeros, so
// that nothing can take its first word for a copier header's.
inline Bytes sampleRom() {
    const Bytes sample = cli::BuildSampleImage();
    Bytes rom(sample.begin() + 512, sample.end());
    rom[0] = 0x78;
    rom[1] = 0x18;
    return rom;
}

// The sample image with entry `from` pointing at entry `to`'s piece.
inline Bytes sharingSample(std::size_t from, std::size_t to) {
    Bytes image = cli::BuildSampleImage();
    const std::size_t table = 512 + dialogue::kOriginalTable;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(table + 3 * to), 3,
                image.begin() + static_cast<std::ptrdiff_t>(table + 3 * from));
    return image;
}

// The sample image with pointers stored in the table's other form, without
// the bits the game ignores: address bit 15 of every `every`-th entry, and
// with `banks` bank bit 7 too (which the scan needs alike in all entries).
inline Bytes otherFormSample(std::size_t every, bool banks) {
    Bytes image = cli::BuildSampleImage();
    for (std::size_t k = 0; k < dialogue::kOriginalEntries; ++k) {
        const std::size_t at = 512 + dialogue::kOriginalTable + 3 * k;
        if (k % every == 0) {
            image[at + 1] &= 0x7F;
        }
        if (banks) {
            image[at + 2] &= 0x7F;
        }
    }
    return image;
}

class DialogueStoreTest : public ::testing::Test {
  protected:
    std::string write(const Bytes& file) {
        WriteBytes(path(), file);
        return path().string();
    }
    std::filesystem::path path() const { return dir_ / "game.smc"; }

    // Opens, scans and loads; the test fails if any step does.
    void load(DialogueStore& store) {
        ASSERT_TRUE(store.OpenImage(path().string()).ok());
        ASSERT_TRUE(store.ScanPointerTable().ok());
        const auto loaded = store.LoadPieces();
        ASSERT_TRUE(loaded.ok()) << loaded.error();
    }

    std::uint32_t entryAt(const Bytes& file, std::int16_t header, std::uint32_t tableAt,
                          std::size_t k) {
        const std::size_t at = header + tableAt + 3 * k;
        return romimage::LoRomToOffset(file[at], file[at + 1], file[at + 2]);
    }

    TempDir dir_;
};

}  // namespace dialoguetest
