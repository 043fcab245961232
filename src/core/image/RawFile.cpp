#include "core/image/RawFile.h"

#include <fcntl.h>
#include <cerrno>
#include <cstring>

#include "core/image/FileIo.h"

namespace romimage {

namespace {

constexpr mode_t kNewFileMode = 0644;

Error failure(const std::string& what, const std::filesystem::path& path, int error) {
    return Error{"Cannot " + what + " " + path.string() + ": " + std::strerror(error) + "."};
}

}  // namespace

Result<CompanionFile> CompanionFile::open(const std::filesystem::path& path) {
    fileio::Descriptor fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kNewFileMode));
    if (fd.get() < 0) {
        return failure("open", path, errno);
    }
    return CompanionFile(std::move(fd), path);
}

Status CompanionFile::write(std::uint64_t position, std::span<const std::uint8_t> bytes) {
    if (!fileio::WriteFully(fd_.get(), position, bytes)) {
        return failure("write", path_, errno);
    }
    return {};
}

Status WriteFileAt(const std::filesystem::path& path, std::uint64_t position,
                   std::span<const std::uint8_t> bytes) {
    auto file = CompanionFile::open(path);
    if (!file) {
        return Error{file.error()};
    }
    return file->write(position, bytes);
}

Status ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    fileio::Descriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode));
    if (fd.get() < 0) {
        return failure("open", path, errno);
    }
    if (!fileio::WriteFully(fd.get(), 0, bytes)) {
        return failure("write", path, errno);
    }
    return {};
}

Result<std::vector<std::uint8_t>> ReadFileAt(const std::filesystem::path& path,
                                             std::uint64_t position, std::size_t count) {
    const fileio::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return failure("open", path, errno);
    }
    std::vector<std::uint8_t> bytes(count, 0);
    if (fileio::ReadFully(fd.get(), position, bytes) < 0) {
        return failure("read", path, errno);
    }
    return bytes;  // what lies past the end stays zero
}

}  // namespace romimage
