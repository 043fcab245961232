#pragma once

// Pairs of ROMs, before and after an edit, that both patch formats must
// carry over byte for byte.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "support/SampleData.h"

namespace patchtest {

using Bytes = std::vector<std::uint8_t>;

struct EditCase {
    std::string name;
    Bytes source;
    Bytes target;
};

// Code-like random banks with stretches of zeros and of 0xFF, as a ROM has.
inline Bytes RomLike(std::size_t size, std::uint32_t seed) {
    Bytes rom = testsupport::RandomBytes(size, seed);
    for (std::size_t at = 0x3000; at + 0x800 <= size; at += 0x7000) {
        std::fill_n(rom.begin() + static_cast<std::ptrdiff_t>(at), 0x800,
                    at / 0x7000 % 2 == 0 ? 0 : 0xFF);
    }
    return rom;
}

inline std::vector<EditCase> EditCases() {
    constexpr std::size_t kSize = 0x20000;
    const Bytes base = RomLike(kSize, 7);
    std::vector<EditCase> cases;
    auto add = [&cases](std::string name, Bytes source, Bytes target) {
        cases.push_back({std::move(name), std::move(source), std::move(target)});
    };
    add("identical", base, base);
    Bytes scattered = base;
    for (std::size_t at = 5; at < kSize; at += 997) {
        scattered[at] ^= 0x5A;
    }
    add("scattered single bytes", base, scattered);
    Bytes close = base;
    for (std::size_t at = 0x100; at < 0x140; at += 3) {
        close[at] ^= 1;  // two unchanged bytes between changes
    }
    add("changes two bytes apart", base, close);
    Bytes longRun = base;
    const Bytes fresh = testsupport::RandomBytes(0x12000, 99);  // longer than one IPS record
    std::copy(fresh.begin(), fresh.end(), longRun.begin() + 0x4000);
    add("a long changed run", base, longRun);
    Bytes filled = base;
    std::fill_n(filled.begin() + 0x1001, 0x11000, 0xEA);  // longer than one run record
    add("a long run of one byte", base, filled);
    Bytes moved = base;
    std::copy_n(base.begin() + 0x1000, 0x4000, moved.begin() + 0x9003);
    add("a moved block", base, moved);
    Bytes swapped = base;
    std::copy_n(base.begin() + 0x8000, 0x2000, swapped.begin() + 0x10000);
    std::copy_n(base.begin() + 0x10000, 0x2000, swapped.begin() + 0x8000);
    add("two blocks swapped", base, swapped);
    Bytes longer = base;
    const Bytes tail = RomLike(0x10000, 3);
    longer.insert(longer.end(), tail.begin(), tail.end());
    longer[0x20] = 0x42;
    add("target longer", base, longer);
    Bytes padded = base;
    padded.resize(kSize + 0x18000, 0xFF);
    add("target longer, padded with FF", base, padded);
    Bytes shorter(base.begin(), base.begin() + 0x18000);
    shorter[0x17FFF] ^= 0xFF;
    add("target shorter", base, shorter);
    add("target shorter, otherwise the same", base, Bytes(base.begin(), base.begin() + 0x8000));
    add("from nothing", Bytes{}, base);
    add("to nothing", base, Bytes{});
    Bytes first = base;
    first[0] ^= 0xFF;
    first[kSize - 1] ^= 0xFF;
    add("first and last byte", base, first);
    return cases;
}

// Edits around offset 454F46, which an IPS record may not start at: the
// patch would end there.
inline std::vector<EditCase> EndMarkCases() {
    constexpr std::size_t kSize = 0x460000;
    constexpr std::size_t kMark = 0x454F46;
    const Bytes base = RomLike(kSize, 11);
    std::vector<EditCase> cases;
    auto edited = [&base](std::initializer_list<std::size_t> places) {
        Bytes target = base;
        for (const std::size_t at : places) {
            target[at] ^= 0x81;
        }
        return target;
    };
    cases.push_back({"one byte at the end mark", base, edited({kMark})});
    cases.push_back({"bytes from the end mark on", base, edited({kMark, kMark + 1, kMark + 2})});
    cases.push_back({"a byte before and at the end mark", base, edited({kMark - 1, kMark})});
    cases.push_back({"after a gap before the end mark", base, edited({kMark - 7, kMark})});
    Bytes run = base;
    std::fill_n(run.begin() + kMark, 100, 0x33);
    cases.push_back({"a run from the end mark", base, run});
    Bytes split = base;  // its second plain record would start at the mark
    const Bytes fresh = testsupport::RandomBytes(0x10100, 5);
    std::copy(fresh.begin(), fresh.end(), split.begin() + (kMark - 0xFFFF));
    cases.push_back({"a long record reaching the end mark", base, split});
    Bytes runSplit = base;  // its second run record would start at the mark
    std::fill_n(runSplit.begin() + (kMark - 0xFFFF), 0x10100, 0x44);
    cases.push_back({"a long run reaching the end mark", base, runSplit});
    return cases;
}

}  // namespace patchtest
