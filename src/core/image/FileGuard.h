#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "core/image/RawFile.h"
#include "core/image/Result.h"

namespace romimage {

// "FILE was changed on disk by another program after it was opened. Open it
// again and redo the change."
std::string ChangedByAnotherProgramMessage(const std::string& file);

// The one check every program makes before it writes a file that it writes
// whole (working files and their records, pointer patches, menu files,
// palette files, settings): the file must still be as this program last read
// or wrote it. A file the guard has not seen yet, or has forgotten, may be
// written.
class FileGuard {
  public:
    // The file as it is on disk now; a missing file is remembered as missing.
    void remember(const std::filesystem::path& path);
    // The file as these bytes, just read or written by this program.
    void rememberBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // Takes the file as it will be next time, whatever it holds.
    void forget(const std::filesystem::path& path);
    bool knows(const std::filesystem::path& path) const;

    // Refused, with ChangedByAnotherProgramMessage and ErrorCode::Refused,
    // when the file is no longer as remembered.
    Status check(const std::filesystem::path& path) const;
    // Checks, replaces the file (ReplaceFile) and remembers its new bytes.
    Status replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // Checks every file first, then replaces them all (ReplaceFiles).
    Status replaceAll(std::span<const FileContents> files);
    // Checks, removes the file and remembers it as missing.
    Status remove(const std::filesystem::path& path);

  private:
    struct Seen {
        bool exists = false;
        std::uint64_t size = 0;
        std::uint64_t hash = 0;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    static std::string key(const std::filesystem::path& path);
    static std::optional<Seen> onDisk(const std::filesystem::path& path);

    std::map<std::string, Seen> seen_;
};

}  // namespace romimage
