/*
 * Keeps, for each file path, the size and content hash of the file as this program last saw it. It
 * refuses a write or removal when the file on disk no longer matches. Callers remember a file when
 * they read it. replace, replaceAll and remove then check first, write, and store the new state,
 * so the next check passes without reading the file back.
 */
#include "core/image/FileGuard.h"

#include <system_error>
#include <vector>

#include "core/image/ContentHash.h"

namespace romimage {

std::string ChangedByAnotherProgramMessage(const std::string& file) {
    return file +
           " was changed on disk by another program after it was opened. Open it again and redo "
           "the change.";
}

std::string FileGuard::key(const std::filesystem::path& path) {
    std::error_code error;
    // Where the path cannot be made absolute it is used as given. Lexical normalising makes a/./b
    // and a/b one entry, though links are not resolved.
    const auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal().string();
}

// Nothing when the file exists but cannot be read: a guard that cannot look
// must not let a write through.
std::optional<FileGuard::Seen> FileGuard::onDisk(const std::filesystem::path& path) {
    std::error_code error;
    // A missing file is remembered as Seen{}, which equals what remove stores.
    if (!std::filesystem::exists(path, error)) {
        if (error) {
            return std::nullopt;
        }
        return Seen{};
    }
    const auto bytes = ReadWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return Seen{true, bytes->size(), ContentHash(*bytes)};
}

void FileGuard::remember(const std::filesystem::path& path) {
    if (const auto seen = onDisk(path)) {
        seen_[key(path)] = *seen;
    } else {
        // An unreadable file is dropped, so the guard no longer objects to writing it.
        seen_.erase(key(path));
    }
}

void FileGuard::rememberBytes(const std::filesystem::path& path,
                              std::span<const std::uint8_t> bytes) {
    seen_[key(path)] = Seen{true, bytes.size(), ContentHash(bytes)};
}

void FileGuard::forget(const std::filesystem::path& path) {
    seen_.erase(key(path));
}

bool FileGuard::knows(const std::filesystem::path& path) const {
    return seen_.contains(key(path));
}

Status FileGuard::check(const std::filesystem::path& path) const {
    const auto known = seen_.find(key(path));
    if (known == seen_.end()) {
        return {};
    }
    const auto now = onDisk(path);
    // A file that cannot be read now counts as changed.
    if (!now || *now != known->second) {
        return Error{ChangedByAnotherProgramMessage(path.string()), ErrorCode::Refused};
    }
    return {};
}

Status FileGuard::replace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (auto same = check(path); !same) {
        return same;
    }
    if (auto written = ReplaceFile(path, bytes); !written) {
        return written;
    }
    rememberBytes(path, bytes);
    return {};
}

Status FileGuard::replaceAll(std::span<const FileContents> files) {
    for (const FileContents& file : files) {
        // All checks come before any write, so one changed file leaves the whole set unwritten.
        if (auto same = check(file.path); !same) {
            return same;
        }
    }
    if (auto written = ReplaceFiles(files); !written) {
        // Some may have been replaced: take each as it now is.
        for (const FileContents& file : files) {
            remember(file.path);
        }
        return written;
    }
    for (const FileContents& file : files) {
        rememberBytes(file.path, file.bytes);
    }
    return {};
}

Status FileGuard::remove(const std::filesystem::path& path) {
    if (auto same = check(path); !same) {
        return same;
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error) {
        return Error{"Cannot remove " + path.string() + ": " + error.message() + ".",
                     ErrorCode::Unwritable};
    }
    // The file is remembered as missing, so a file that another program later creates at this path
    // is refused.
    seen_[key(path)] = Seen{};
    return {};
}

}  // namespace romimage
