/*
 * Writes files by replacing them whole through a temporary file beside the target and a rename,
 * and reads them whole or in part. writeTemporary makes, fills, sets the permissions of and
 * optionally flushes the temporary, and renameOver puts it in place. ReplaceFile does both for one
 * file, with a flush per file. ReplaceFiles writes every temporary first, flushes them together
 * through flushAll, then renames them in order. CompanionFile gathers writes in memory and hands
 * them to ReplaceFile on commit. failingStep, shared by every step, lets a test make one chosen
 * step fail.
 */
#include "core/image/RawFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "core/image/FileIo.h"

namespace romimage {

namespace {

constexpr mode_t kNewFileMode = 0644;

// The countdown to the step that fails; 0 or less means no step fails. It is atomic because writes
// on several threads pass through stepFails.
std::atomic<int> failingStep{0};

// True when the test seam makes this step fail (errno then says why).
bool stepFails() {
    int left = failingStep.load();
    while (left > 0) {
        // The compare-exchange takes one off only if no other thread changed the count meanwhile;
        // otherwise `left` is reloaded and the loop tries again. With step 3, the first two calls
        // return false and the third sets EIO and returns true. That leaves 0, so no later step
        // fails.
        if (failingStep.compare_exchange_weak(left, left - 1)) {
            if (left == 1) {
                errno = EIO;
                return true;
            }
            return false;
        }
    }
    return false;
}

Error failure(const std::string& what, const std::filesystem::path& path, int error) {
    // Every failure carries ErrorCode::Unwritable and the system's text for the errno saved by the
    // caller.
    return Error{"Cannot " + what + " " + path.string() + ": " + std::strerror(error) + ".",
                 ErrorCode::Unwritable};
}

// The file a write replaces: a link's target, so that the link stays a link.
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code error;
    // A path that is no link, or a link whose target cannot be resolved, comes back as given. The
    // rename then replaces that path itself.
    if (std::filesystem::is_symlink(path, error)) {
        auto target = std::filesystem::canonical(path, error);
        if (!error) {
            return target;
        }
    }
    return path;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    // A bare "game.smc" lies in the current folder.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

// Makes the rename itself durable; a folder that cannot be flushed (some
// file systems refuse) does not undo a rename that happened.
void flushFolder(const std::filesystem::path& folder) {
    const fileio::Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

void FailFileStepForTesting(int step) {
    failingStep.store(step);
}

namespace {

// The new contents of `path` in a temporary file beside it, with the file's
// permissions; flushed to the disk when `flush` says so. Nothing is left
// behind on a failure.
Result<std::filesystem::path> writeTemporary(const std::filesystem::path& path,
                                             std::span<const std::uint8_t> bytes, bool flush) {
    const std::filesystem::path target = resolved(path);
    const std::filesystem::path folder = folderOf(target);
    // The temporary lies in the target's own folder, so the rename never crosses file systems. For
    // "/roms/game.smc" the pattern is "/roms/.game.smc.XXXXXX", and mkstemp fills in the X's in
    // `pattern` itself. The leading dot is what the restore-point scan skips.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // The seam is checked before the system call, so a failing step skips the call and leaves
    // errno at EIO.
    const int created = stepFails() ? -1 : ::mkstemp(pattern.data());
    if (created < 0) {
        return failure("create a temporary file for", path, errno);
    }
    const std::filesystem::path temporary = pattern;
    fileio::Descriptor fd(created);
    // Saves errno before closing and unlinking can change it. It then closes the descriptor by
    // replacing it, and removes the temporary so nothing is left behind.
    const auto abandon = [&](const std::string& what) {
        const int error = errno;
        fd = fileio::Descriptor(-1);
        ::unlink(temporary.c_str());
        return failure(what, path, error);
    };
    if (stepFails() || !fileio::WriteFully(fd.get(), 0, bytes)) {
        return abandon("write");
    }
    struct stat info {};
    // A new file gets the usual rw-r--r--; mkstemp's own rw------- would hide
    // it from other users.
    const mode_t mode = ::stat(target.c_str(), &info) == 0 ? info.st_mode & 07777 : kNewFileMode;
    if (stepFails() || ::fchmod(fd.get(), mode) != 0) {
        return abandon("keep the permissions of");
    }
    // Only ReplaceFile asks for a flush here. ReplaceFiles passes false and flushes all its
    // temporaries later in flushAll.
    if (flush && (stepFails() || ::fsync(fd.get()) != 0)) {
        return abandon("flush");
    }
    // Closing by hand lets a failing close, which can report a delayed write error, fail the
    // write. release below keeps the Descriptor from closing it a second time.
    if (stepFails() || ::close(fd.get()) != 0) {
        fd = fileio::Descriptor(-1);
        ::unlink(temporary.c_str());
        return failure(flush ? "flush" : "write", path, errno);
    }
    fd.release();
    return temporary;
}

Status renameOver(const std::filesystem::path& temporary, const std::filesystem::path& path) {
    // rename replaces the target in one step, so readers see the old file or the new one. On
    // failure the temporary is removed.
    if (stepFails() || ::rename(temporary.c_str(), resolved(path).c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return failure("replace", path, error);
    }
    return {};
}

// Up to this many new files are flushed one by one; more, with one flush of
// their file system, where a flush per file would wait for the disk each
// time (a first restore point of a 4 MiB image is 128 files).
constexpr std::size_t kFlushedOneByOne = 8;

// More than eight temporaries: one syncfs per distinct folder flushes the whole file system
// holding it. The 128 blocks of a first 4 MiB restore point take this path. Up to eight: each
// temporary is opened again and fsynced by itself.
Status flushAll(std::span<const std::filesystem::path> temporaries,
                std::span<const FileContents> files,
                std::span<const std::filesystem::path> folders) {
    if (temporaries.size() > kFlushedOneByOne) {
        for (const auto& folder : folders) {
            const fileio::Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (stepFails() || fd.get() < 0 || ::syncfs(fd.get()) != 0) {
                return failure("flush the files of", folder, errno);
            }
        }
        return {};
    }
    for (std::size_t i = 0; i < temporaries.size(); ++i) {
        const fileio::Descriptor fd(::open(temporaries[i].c_str(), O_RDONLY | O_CLOEXEC));
        if (stepFails() || fd.get() < 0 || ::fsync(fd.get()) != 0) {
            // The message names the file being replaced, not its temporary.
            return failure("flush", files[i].path, errno);
        }
    }
    return {};
}

}  // namespace

// The order is: write and flush the temporary, rename it over the file, then flush the folder so
// the rename lasts. A failing folder flush is not reported.
Status ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const auto temporary = writeTemporary(path, bytes, true);
    if (!temporary) {
        return temporary.failure();
    }
    if (auto renamed = renameOver(*temporary, path); !renamed) {
        return renamed;
    }
    // Resolved again so that a link's target folder is flushed, the one the rename changed.
    flushFolder(folderOf(resolved(path)));
    return {};
}

Status ReplaceFiles(std::span<const FileContents> files) {
    std::vector<std::filesystem::path> temporaries;
    // Unlinks the temporaries from index `from` on. Those before it have already been renamed into
    // place and must stay.
    const auto dropTemporaries = [&](std::size_t from) {
        for (std::size_t i = from; i < temporaries.size(); ++i) {
            ::unlink(temporaries[i].c_str());
        }
    };
    // Every temporary is written before any rename, so a failure here leaves every file as it was.
    for (const FileContents& file : files) {
        auto temporary = writeTemporary(file.path, file.bytes, false);
        if (!temporary) {
            dropTemporaries(0);
            return temporary.failure();
        }
        temporaries.push_back(std::move(temporary).value());
    }
    std::vector<std::filesystem::path> folders;
    // Each folder is listed once, so each is flushed or synced once even when many files share it.
    for (const FileContents& file : files) {
        const auto folder = folderOf(resolved(file.path));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    if (auto flushed = flushAll(temporaries, files, folders); !flushed) {
        dropTemporaries(0);
        return flushed;
    }
    // Renames go in the order of `files`. If the third of five fails, the first two are already
    // new and renameOver has removed the third temporary. dropTemporaries(3) then removes the
    // fourth and the fifth.
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (auto renamed = renameOver(temporaries[i], files[i].path); !renamed) {
            dropTemporaries(i + 1);
            return renamed;
        }
    }
    for (const auto& folder : folders) {
        flushFolder(folder);
    }
    return {};
}

// The buffer is sized from fstat and then cut to the count ReadFully reports, so a file that
// shrank meanwhile gives fewer bytes.
Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    const fileio::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return Error{"Cannot open " + path.string() + ": " + std::strerror(errno) + ".",
                     ErrorCode::Unreadable};
    }
    struct stat info {};
    // Only a regular file is read; a folder or a device is refused.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return Error{"Cannot read " + path.string() + ": it is not a file.", ErrorCode::Unreadable};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size), 0);
    const long long got = fileio::ReadFully(fd.get(), 0, bytes);
    if (got < 0) {
        return Error{"Cannot read " + path.string() + ": " + std::strerror(errno) + ".",
                     ErrorCode::Unreadable};
    }
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

Result<CompanionFile> CompanionFile::open(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        // A missing file opens empty with `existed_` false. changed() is then true, so a commit
        // creates the file even after no writes.
        return CompanionFile({}, path, false);
    }
    auto bytes = ReadWholeFile(path);
    if (!bytes) {
        return bytes.failure();
    }
    return CompanionFile(std::move(bytes).value(), path, true);
}

void CompanionFile::write(std::uint64_t position, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;  // nothing to put, so the file does not grow either
    }
    // A 10-byte file written with 4 bytes at position 16 gives end 20. The file grows to 20 bytes,
    // bytes 10 to 15 are zero, and 16 to 19 hold the new bytes.
    const auto end = static_cast<std::size_t>(position) + bytes.size();
    if (end > bytes_.size()) {
        bytes_.resize(end, 0);
    }
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position));
}

Status CompanionFile::commit() {
    if (!changed()) {
        return {};
    }
    if (auto replaced = ReplaceFile(path_, bytes_); !replaced) {
        return replaced;
    }
    // After a commit the disk holds `bytes_`, so a second commit with no writes in between does
    // nothing.
    opened_ = bytes_;
    existed_ = true;
    return {};
}

Status WriteFileAt(const std::filesystem::path& path, std::uint64_t position,
                   std::span<const std::uint8_t> bytes) {
    // Even a one-byte write reads the whole file, changes it in memory and replaces it whole.
    auto file = CompanionFile::open(path);
    if (!file) {
        return file.failure();
    }
    file->write(position, bytes);
    return file->commit();
}

Result<std::vector<std::uint8_t>> ReadFileAt(const std::filesystem::path& path,
                                             std::uint64_t position, std::size_t count) {
    const fileio::Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return Error{"Cannot open " + path.string() + ": " + std::strerror(errno) + ".",
                     ErrorCode::Unreadable};
    }
    // Zero-filled first: whatever ReadFully cannot fill past the end of the file reads as zero.
    std::vector<std::uint8_t> bytes(count, 0);
    if (fileio::ReadFully(fd.get(), position, bytes) < 0) {
        return Error{"Cannot read " + path.string() + ": " + std::strerror(errno) + ".",
                     ErrorCode::Unreadable};
    }
    return bytes;  // what lies past the end stays zero
}

}  // namespace romimage
