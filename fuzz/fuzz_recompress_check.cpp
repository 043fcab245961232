// Arbitrary image bytes and data for RecompressIntoImage: whatever lies at the
// offset, the image never changes length, a refusal changes no byte, and a
// written stream decodes to the data without touching what follows it (but
// the checksum every write makes right).

#include <unistd.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/image/Checksum.h"
#include "core/image/RestorePoints.h"
#include "core/lzss/Lzss.h"
#include "core/rooms/CompressionBinding.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string& imagePath() {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("tessel-fuzz-" + std::to_string(::getpid()) + ".smc"))
                                        .string();
    // Registered once the path exists, so it runs before the path is destroyed.
    static const bool cleanUp =
        std::atexit([] {
            std::filesystem::remove(imagePath());
            std::filesystem::remove_all(romimage::HistoryFolder(imagePath()));
        }) == 0;
    (void)cleanUp;
    return path;
}

void writeFile(const Bytes& bytes) {
    std::ofstream out(imagePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

Bytes readFile() {
    std::ifstream in(imagePath(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    // Layout of an input: offset (1 byte, ROM offset 0-255), split (2 bytes),
    // then the ROM, then the data to recompress.
    if (size < 3) {
        return 0;
    }
    const std::uint32_t romOffset = input[0];
    const std::size_t split = std::min<std::size_t>(input[1] | input[2] << 8, size - 3);
    const Bytes rom(input + 3, input + 3 + split);
    const Bytes data(input + 3 + split, input + size);

    Bytes image(512, 0);
    image.insert(image.end(), rom.begin(), rom.end());
    writeFile(image);

    const auto result =
        rooms::RecompressIntoImage(romimage::KnownImage(imagePath()), romOffset, data, "Fuzz");
    const Bytes after = readFile();
    if (after.size() != image.size()) {
        std::abort();
    }
    if (!result.written()) {
        if (after != image) {
            std::abort();
        }
        return 0;
    }
    if (result.newLength > result.oldLength) {
        std::abort();
    }
    const std::size_t start = 512 + romOffset;
    const auto decoded = lzss::decode(std::span(after).subspan(start));
    if (!decoded.ok() || decoded.data != data || decoded.consumed != result.newLength) {
        std::abort();
    }
    for (std::size_t i = 0; i < after.size(); ++i) {
        // A write also makes the cartridge checksum right.
        const bool checksum = i >= 512 + romimage::kChecksumComplementOffset &&
                              i < 512 + romimage::kChecksumOffset + 2;
        if ((i < start || i >= start + result.newLength) && !checksum && after[i] != image[i]) {
            std::abort();
        }
    }
    return 0;
}
