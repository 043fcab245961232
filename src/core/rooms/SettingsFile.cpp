/*
 * Reads and writes the editor's settings as fixed-length key and digit records. ReadSettingsFile
 * first makes sure the file holds at least 42 bytes by appending the default records. It then
 * reads the file whole and hands the bytes to ParseSettingsRecords, which keeps the last digit
 * seen for each known key. SettingsFromDigits turns those digits into Settings. WriteSettingsFile
 * goes the other way through CanonicalSettingsBytes, writing the three records in one fixed order,
 * and refuses before writing anything when the path is the open image.
 */
#include "core/rooms/SettingsFile.h"

#include <system_error>

#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"

namespace mapwindow {

namespace {

// Writes one 14-byte record: the 11-character key, the digit, then CR LF. Three calls fill exactly
// kSettingsFileSize.
void appendRecord(std::vector<std::uint8_t>& out, std::string_view key, char digit) {
    out.insert(out.end(), key.begin(), key.end());
    out.push_back(static_cast<std::uint8_t>(digit));
    out.push_back('\r');
    out.push_back('\n');
}

// Compares the kSettingsKeySize bytes starting at `at` with `key`. The caller's loop bound keeps
// every byte read inside `bytes`.
bool keyAt(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view key) {
    for (std::size_t k = 0; k < kSettingsKeySize; ++k) {
        if (bytes[at + k] != static_cast<std::uint8_t>(key[k])) {
            return false;
        }
    }
    return true;
}

}  // namespace

SettingsDigits ParseSettingsRecords(std::span<const std::uint8_t> bytes) {
    SettingsDigits digits;
    // A record is recognised only when its key and digit lie inside the file.
    for (std::size_t at = 0; at + kSettingsKeySize < bytes.size(); at += kSettingsRecordSize) {
        // The digit sits at offset 11 of the record, straight after the key. For an unknown key it
        // is read and then dropped.
        const char digit = static_cast<char>(bytes[at + kSettingsKeySize]);
        if (keyAt(bytes, at, kSpriteSizeKey)) {
            digits.spriteSize = digit;
        } else if (keyAt(bytes, at, kPaintbrushKey)) {
            digits.paintbrush = digit;
        } else if (keyAt(bytes, at, kPointerPopKey)) {
            digits.pointerPop = digit;
        }
    }
    return digits;
}

Settings SettingsFromDigits(const SettingsDigits& digits) {
    Settings settings;
    settings.cellSize = digits.spriteSize == '1' ? 32 : 16;
    // Any byte other than '0' turns these two switches on, so a stray '2' reads as on.
    settings.paintbrushOn = digits.paintbrush != '0';
    settings.pointerPopUpOn = digits.pointerPop != '0';
    return settings;
}

std::vector<std::uint8_t> CanonicalSettingsBytes(const Settings& settings) {
    std::vector<std::uint8_t> out;
    out.reserve(kSettingsFileSize);
    // Any cell size other than 16 is written as '1', which SettingsFromDigits reads back as 32; a
    // size of 24 would therefore come back as 32.
    appendRecord(out, kSpriteSizeKey, settings.cellSize != 16 ? '1' : '0');
    appendRecord(out, kPaintbrushKey, settings.paintbrushOn ? '1' : '0');
    appendRecord(out, kPointerPopKey, settings.pointerPopUpOn ? '1' : '0');
    return out;
}

romimage::Result<SettingsDigits> ReadSettingsFile(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::exists(path, error) ? std::filesystem::file_size(path, error)
                                                           : std::uintmax_t{0};
    if (error) {
        return romimage::Error{"Cannot read the settings file " + path.string() + "."};
    }
    // A missing file counts as size 0, so the defaults are written from offset 0 and make up the
    // whole file.
    if (size < kSettingsFileSize) {
        const auto defaults = CanonicalSettingsBytes(Settings{});
        if (auto status = romimage::WriteFileAt(path, size, defaults); !status) {
            return romimage::Error{status.error()};
        }
    }
    // The size is taken again because the append above may have grown the file.
    const auto total = std::filesystem::file_size(path, error);
    if (error) {
        return romimage::Error{"Cannot read the settings file " + path.string() + "."};
    }
    auto bytes = romimage::ReadFileAt(path, 0, static_cast<std::size_t>(total));
    if (!bytes) {
        return romimage::Error{bytes.error()};
    }
    return ParseSettingsRecords(bytes.value());
}

romimage::Status WriteSettingsFile(const std::filesystem::path& path, const Settings& settings,
                                   const std::filesystem::path& openImage,
                                   romimage::FileGuard* guard) {
    if (std::string problem = romimage::OutputIsImageProblem(path, openImage); !problem.empty()) {
        return romimage::Error{std::move(problem)};
    }
    const auto bytes = CanonicalSettingsBytes(settings);
    return guard != nullptr ? guard->replace(path, bytes) : romimage::ReplaceFile(path, bytes);
}

}  // namespace mapwindow
