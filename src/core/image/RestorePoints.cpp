/*
 * Keeps whole copies of an image as restore points in a ".history" folder beside it, sharing 32
 * KiB blocks named by their content hash. KeepRestorePoint stores the blocks not yet held and
 * writes a text file listing their hashes, then prunes old points and unused blocks. scan reads
 * and orders every point file, numbering them from 1 for the newest. RestorePointBytes joins a
 * point's blocks back into the image, and RestoreImage writes those bytes through the image file
 * while holding the image's lock. Each point file ends in a check line that hashes the text before
 * it, so a damaged or partial file is passed over.
 */
#include "core/image/RestorePoints.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <sstream>

#include "core/image/ContentHash.h"
#include "core/image/ImageFile.h"
#include "core/image/ImageLock.h"
#include "core/image/RawFile.h"

namespace romimage {

namespace {

namespace fs = std::filesystem;

// Restore points share blocks of this size: a write that changes a few
// places costs a few blocks.
constexpr std::size_t kBlockSize = 0x8000;
// Shared by every point of one image; scan and prune rely on this name.
constexpr const char* kBlocksFolder = "blocks";
constexpr const char* kFirstLine = "Tessel restore point";
// Longer actions are cut to this many bytes before they enter the point file and its name.
constexpr std::size_t kLongestAction = 120;

// One restore point as read from or about to be written to its file. `blocks` holds one hash per
// block of the image, in order.
struct PointFile {
    fs::path file;
    std::uint64_t sequence = 0;
    RestorePoint point;
    std::uint64_t blockSize = 0;
    std::vector<std::uint64_t> blocks;
};

// Sixteen lowercase hex digits, zero-padded, most significant first: 0x1f gives
// "000000000000001f".
std::string hex16(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return text;
}

// Only exactly sixteen lowercase hex digits parse. Other names in the blocks folder are not taken
// for blocks, and prune leaves them alone.
std::optional<std::uint64_t> parseHex16(const std::string& text) {
    if (text.size() != 16) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

// At most 19 digits, so stoull never overflows: 19 nines stay below 2^64. Leading zeros are
// accepted.
std::optional<std::uint64_t> parseNumber(const std::string& text) {
    if (text.empty() || text.size() > 19 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoull(text);
}

fs::path blockPath(const fs::path& folder, std::uint64_t hash) {
    return folder / kBlocksFolder / hex16(hash);
}

std::string now() {
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H.%M.%S", &local);
    return text;
}

// The action as it can stand in a file name: one line, no folder separator.
std::string nameable(std::string_view action) {
    // Applied both when a point is kept and again in pointText, so the action line can never break
    // the file's line format.
    std::string name(action.substr(0, kLongestAction));
    for (char& c : name) {
        if (c == '/' || c == '\n' || c == '\r' || c == '\0') {
            c = ' ';
        }
    }
    return name;
}

// The layout readPoint expects: the first line, then sequence, time, action, size and block in
// that order, then one hex16 hash per block. "check " and the hash of all the text before it come
// last.
std::string pointText(const PointFile& point) {
    std::ostringstream text;
    text << kFirstLine << "\nsequence " << point.sequence << "\ntime " << point.point.time
         << "\naction " << nameable(point.point.action) << "\nsize " << point.point.size
         << "\nblock " << point.blockSize << "\n";
    for (const std::uint64_t hash : point.blocks) {
        text << hex16(hash) << "\n";
    }
    std::string body = text.str();
    return body + "check " +
           hex16(ContentHash(
               std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()))) +
           "\n";
}

// A restore point file read back; nothing when it is damaged in any way.
std::optional<PointFile> readPoint(const fs::path& file) {
    const auto bytes = ReadWholeFile(file);
    // A point file over 1 MiB is taken as damaged without being parsed.
    if (!bytes || bytes->size() > (1U << 20)) {
        return std::nullopt;
    }
    const std::string text(bytes->begin(), bytes->end());
    // The check line is the last line, so rfind finds it even if an earlier line contains "check
    // ". The hash covers every byte before it.
    const auto check = text.rfind("check ");
    if (check == std::string::npos ||
        text.substr(check) !=
            "check " + hex16(ContentHash(std::span(bytes->data(), check))) + "\n") {
        return std::nullopt;
    }
    std::istringstream lines(text.substr(0, check));
    std::string line;
    std::map<std::string, std::string> fields;
    PointFile point;
    point.file = file;
    if (!std::getline(lines, line) || line != kFirstLine) {
        return std::nullopt;
    }
    // Each of the five fields must come in this order, led by its key and one space.
    for (const char* key : {"sequence", "time", "action", "size", "block"}) {
        const std::string lead = std::string(key) + " ";
        if (!std::getline(lines, line) || !line.starts_with(lead)) {
            return std::nullopt;
        }
        fields[key] = line.substr(lead.size());
    }
    const auto sequence = parseNumber(fields["sequence"]);
    const auto size = parseNumber(fields["size"]);
    const auto blockSize = parseNumber(fields["block"]);
    // A block size of 0 is refused before the division below.
    if (!sequence || !size || !blockSize || *blockSize == 0) {
        return std::nullopt;
    }
    while (std::getline(lines, line)) {
        const auto hash = parseHex16(line);
        if (!hash) {
            return std::nullopt;
        }
        point.blocks.push_back(*hash);
    }
    // The count must be the size divided by the block size, rounded up. 0x10001 bytes in
    // 0x8000-byte blocks need 3 hashes; an empty image needs none.
    if (point.blocks.size() != (*size + *blockSize - 1) / *blockSize) {
        return std::nullopt;
    }
    point.sequence = *sequence;
    point.point.time = fields["time"];
    point.point.action = fields["action"];
    point.point.size = *size;
    point.blockSize = *blockSize;
    return point;
}

struct Scan {
    std::vector<PointFile> points;  // newest first
    std::vector<std::string> damaged;
};

Result<Scan> scan(const fs::path& folder) {
    Scan found;
    std::error_code error;
    // A missing folder is an empty history, not a failure.
    if (!fs::exists(folder, error)) {
        return found;
    }
    fs::directory_iterator entries(folder, error);
    if (error) {
        return Error{
            "Cannot read the history folder " + folder.string() + ": " + error.message() + ".",
            ErrorCode::Unreadable};
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".") || name == kBlocksFolder) {
            continue;  // a write's temporary file, or the shared blocks
        }
        if (auto point = readPoint(entry.path())) {
            found.points.push_back(std::move(*point));
        } else {
            found.damaged.push_back("The restore point " + entry.path().string() +
                                    " is damaged; it is not used.");
        }
    }
    std::sort(found.points.begin(), found.points.end(), [](const PointFile& a, const PointFile& b) {
        // Two programs may number a point alike: the later name wins.
        return a.sequence != b.sequence ? a.sequence > b.sequence : a.file > b.file;
    });
    for (std::size_t i = 0; i < found.points.size(); ++i) {
        // Numbers come from this scan alone, so keeping a new point moves every older point's
        // number up by one.
        found.points[i].point.number = static_cast<int>(i + 1);
    }
    // Sorted so that the damaged files are reported in the same order each time.
    std::sort(found.damaged.begin(), found.damaged.end());
    return found;
}

// Drops the oldest restore points beyond the newest 100 and beyond 64 MiB,
// then every block no restore point uses. A failure here costs disk space,
// never the write.
void prune(const fs::path& folder, std::vector<PointFile>& points) {
    // Walks from newest to oldest, adding each point's text size plus the blocks no newer point
    // has counted. It stops at kRestorePointsKept points, or when the bytes would pass
    // kRestorePointBytesKept, but always keeps the newest. If a newer point uses blocks A and B
    // and an older one uses B and C, the older adds only C. `fresh` counts a block repeated within
    // one point once.
    std::set<std::uint64_t> used;
    std::uint64_t total = 0;
    std::size_t kept = 0;
    for (; kept < points.size() && kept < kRestorePointsKept; ++kept) {
        std::uint64_t added = pointText(points[kept]).size();
        std::set<std::uint64_t> fresh;
        for (const std::uint64_t hash : points[kept].blocks) {
            if (!used.contains(hash) && fresh.insert(hash).second) {
                added += points[kept].blockSize;
            }
        }
        if (kept > 0 && total + added > kRestorePointBytesKept) {
            break;
        }
        total += added;
        used.insert(fresh.begin(), fresh.end());
    }
    std::error_code ignored;
    for (std::size_t i = kept; i < points.size(); ++i) {
        fs::remove(points[i].file, ignored);
    }
    points.resize(kept);
    // Removes every block file whose name parses and that no kept point lists; errors are ignored.
    for (const auto& entry : fs::directory_iterator(folder / kBlocksFolder, ignored)) {
        const auto hash = parseHex16(entry.path().filename().string());
        if (hash && !used.contains(*hash)) {
            fs::remove(entry.path(), ignored);
        }
    }
}

// A block already kept is used again only when it still holds what its name
// says; a damaged one is written anew.
bool holds(const fs::path& file, std::span<const std::uint8_t> block) {
    std::error_code error;
    // The size is checked before the file is read. A block file that is missing, of the wrong size
    // or holding other bytes is written anew rather than reused.
    if (!fs::is_regular_file(file, error) || fs::file_size(file, error) != block.size()) {
        return false;
    }
    const auto kept = ReadWholeFile(file);
    return kept && std::equal(kept->begin(), kept->end(), block.begin(), block.end());
}

// Stores the blocks of `image` the folder does not hold yet, all flushed to
// the disk together; their hashes, in order.
Result<std::vector<std::uint64_t>> keepBlocks(const fs::path& folder,
                                              std::span<const std::uint8_t> image) {
    std::vector<std::uint64_t> hashes;
    std::vector<FileContents> fresh;
    std::set<std::uint64_t> seen;
    // Steps of 32 KiB; the last block may be shorter. 0x10001 bytes give blocks of 0x8000, 0x8000
    // and 1.
    for (std::size_t at = 0; at < image.size(); at += kBlockSize) {
        const auto block = image.subspan(at, std::min(kBlockSize, image.size() - at));
        const std::uint64_t hash = ContentHash(block);
        hashes.push_back(hash);
        const fs::path file = blockPath(folder, hash);
        std::error_code error;
        // `seen` is filled before the disk check, so a block repeated within the image is checked
        // and stored only once, but its hash is still listed at every place.
        if (!seen.insert(hash).second || holds(file, block)) {
            continue;
        }
        fresh.push_back({file, block});
    }
    // When every block is already held, `fresh` is empty and ReplaceFiles writes nothing and
    // succeeds.
    if (auto kept = ReplaceFiles(fresh); !kept) {
        return kept.failure();
    }
    return hashes;
}

}  // namespace

// "roms/game.smc" keeps its history in "roms/game.smc.history".
fs::path HistoryFolder(const fs::path& image) {
    return image.parent_path() / (image.filename().string() + ".history");
}

Result<fs::path> KeepRestorePoint(const fs::path& image, std::span<const std::uint8_t> before,
                                  std::string_view action) {
    const fs::path folder = HistoryFolder(image);
    std::error_code error;
    // Makes the history folder and its blocks folder in one call.
    fs::create_directories(folder / kBlocksFolder, error);
    if (error) {
        return Error{
            "Cannot make the history folder " + folder.string() + ": " + error.message() + ".",
            ErrorCode::Unwritable};
    }
    auto found = scan(folder);
    if (!found) {
        return found.failure();
    }
    PointFile point;
    // One past the newest readable point; damaged files do not count.
    point.sequence = found->points.empty() ? 1 : found->points.front().sequence + 1;
    point.point.time = now();
    point.point.action = nameable(action);
    point.point.size = before.size();
    point.blockSize = kBlockSize;
    auto blocks = keepBlocks(folder, before);
    if (!blocks) {
        return blocks.failure();
    }
    point.blocks = std::move(blocks).value();
    const std::string stem = point.point.time + " " + point.point.action;
    fs::path file = folder / stem;
    // A name already taken gets " (2)", then " (3)", and so on.
    for (int copy = 2; fs::exists(file, error); ++copy) {
        file = folder / (stem + " (" + std::to_string(copy) + ")");
    }
    const std::string text = pointText(point);
    // The blocks reach the disk before the point file that lists them. A kill in between leaves
    // only unused blocks, which a later prune removes.
    if (auto written = ReplaceFile(
            file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        !written) {
        return written.failure();
    }
    point.file = file;
    // Put first, as the newest, so prune counts it before any older point. Pruning runs after the
    // point is on disk, and its failures are ignored.
    found->points.insert(found->points.begin(), std::move(point));
    prune(folder, found->points);
    return file;
}

Result<RestoreHistory> ListRestorePoints(const fs::path& image) {
    auto found = scan(HistoryFolder(image));
    if (!found) {
        return found.failure();
    }
    RestoreHistory history;
    for (const PointFile& point : found->points) {
        history.points.push_back(point.point);
    }
    history.damaged = std::move(found->damaged);
    return history;
}

// The number is looked up in a fresh scan, so it means the order at the time of this call.
Result<std::vector<std::uint8_t>> RestorePointBytes(const fs::path& image, int number) {
    const fs::path folder = HistoryFolder(image);
    auto found = scan(folder);
    if (!found) {
        return found.failure();
    }
    if (number < 1 || static_cast<std::size_t>(number) > found->points.size()) {
        return Error{"There is no restore point " + std::to_string(number) + " of " +
                         image.string() + "; it has " + std::to_string(found->points.size()) + ".",
                     ErrorCode::OutOfRange};
    }
    const PointFile& point = found->points[static_cast<std::size_t>(number) - 1];
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(point.point.size));
    for (const std::uint64_t hash : point.blocks) {
        const auto block = ReadWholeFile(blockPath(folder, hash));
        // Each block is hashed again, so a block file changed on disk is caught rather than
        // restored.
        if (!block || ContentHash(*block) != hash) {
            return Error{"The restore point " + point.file.string() +
                             " is damaged: a block it needs is missing or changed.",
                         ErrorCode::Damaged};
        }
        bytes.insert(bytes.end(), block->begin(), block->end());
    }
    // A point whose joined blocks differ in length from its recorded size is refused.
    if (bytes.size() != point.point.size) {
        return Error{"The restore point " + point.file.string() + " is damaged: it holds " +
                         std::to_string(bytes.size()) + " bytes, not " +
                         std::to_string(point.point.size) + ".",
                     ErrorCode::Damaged};
    }
    return bytes;
}

Result<RestorePoint> RestoreImage(const KnownImage& image, int number) {
    // The point read and the image it replaces are the same ones the write
    // sees: no other writer comes between.
    const auto lock = ImageLock::take(image.path());
    if (!lock) {
        return lock.failure();
    }
    // The lock held from above keeps other writers from changing the history between this listing
    // and the read below. The index into `listed` relies on the range that RestorePointBytes has
    // just checked.
    auto listed = ListRestorePoints(image.path());
    if (!listed) {
        return listed.failure();
    }
    auto bytes = RestorePointBytes(image.path(), number);
    if (!bytes) {
        return bytes.failure();
    }
    const RestorePoint point = listed->points[static_cast<std::size_t>(number) - 1];
    auto file = image.open();
    if (!file) {
        return file.failure();
    }
    // The action text names the time and action of the point restored.
    if (auto written = file->replace(std::move(bytes).value(),
                                     "Restore to before " + point.time + " " + point.action);
        !written) {
        return written.failure();
    }
    return point;
}

}  // namespace romimage
