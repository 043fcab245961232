/*
 * Helpers for tests that make, write and read image files in a throwaway folder, and that compare
 * images while allowing for the cartridge checksum. The checksum helpers find the ROM inside an
 * image from its size alone.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "core/image/Checksum.h"

namespace testsupport {

namespace {

std::size_t headerOf(std::size_t size) {
    // A size 512 above a multiple of 0x8000 marks a copier header: 0x200200 gives 512, and
    // 0x200000 gives 0.
    return size % 0x8000 == 512 ? 512 : 0;
}

}  // namespace

Bytes WithRightChecksum(Bytes image) {
    // Only the ROM part is passed, so the header bytes stay as they were.
    romimage::FixChecksum(std::span(image).subspan(headerOf(image.size())));
    return image;
}

bool SameButTheChecksum(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                        std::size_t header) {
    if (a.size() != b.size()) {
        return false;
    }
    // The four skipped bytes start at the complement's offset inside the ROM, moved along by the
    // header's size.
    const std::size_t from = header + romimage::kChecksumComplementOffset;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if ((i < from || i >= from + 4) && a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessel-test-XXXXXX").string();
    // mkdtemp fills in the Xs in place and creates the folder, so the pattern then holds the
    // folder's path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open or a failed write leaves the stream failed, so one check covers both.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

std::filesystem::path WriteImage(const std::filesystem::path& path,
                                 std::span<const std::uint8_t> rom, CopierHeader header) {
    // The copier header's bytes are all zero.
    std::vector<std::uint8_t> image(header == CopierHeader::With ? 512 : 0, 0);
    image.insert(image.end(), rom.begin(), rom.end());
    WriteBytes(path, image);
    return path;
}

}  // namespace testsupport
