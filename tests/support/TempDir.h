#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempDir {
  public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
// The bytes of a text, as a file holding it has them.
inline std::vector<std::uint8_t> BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// An image or ROM as a write leaves it: the cartridge checksum made right
// (a copier header, told by the size, is skipped).
Bytes WithRightChecksum(Bytes image);
// True when the two agree everywhere but in the checksum's four bytes;
// `header` is the copier header's size (the ROM starts there).
bool SameButTheChecksum(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                        std::size_t header);

enum class CopierHeader { With, Without };

// An image file: the 512-byte copier header (zeros) followed by `rom`, or
// (Without) the ROM alone, as ".sfc" images are.
std::filesystem::path WriteImage(const std::filesystem::path& path,
                                 std::span<const std::uint8_t> rom,
                                 CopierHeader header = CopierHeader::With);

}  // namespace testsupport
