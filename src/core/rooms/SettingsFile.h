#pragma once

// The map editor's settings file: fixed 14-byte records of an 11-character
// key, one decimal digit and CR LF. Read once when the main window is made,
// rewritten (three records, 42 bytes) when it closes.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "core/image/FileGuard.h"
#include "core/image/Result.h"

namespace mapwindow {

inline constexpr std::size_t kSettingsRecordSize = 14;
inline constexpr std::size_t kSettingsKeySize = 11;
inline constexpr std::size_t kSettingsFileSize = 3 * kSettingsRecordSize;  // 42
inline constexpr std::string_view kSpriteSizeKey = "SPRITESIZE=";
inline constexpr std::string_view kPaintbrushKey = "PAINTBRUSH=";
inline constexpr std::string_view kPointerPopKey = "POINTERPOP=";

// The digits as read: '0' + n for a digit n; any other byte is kept as found.
struct SettingsDigits {
    char spriteSize = '0';
    char paintbrush = '0';
    char pointerPop = '0';
};

struct Settings {
    int cellSize = 16;
    bool paintbrushOn = false;
    bool pointerPopUpOn = false;
};

// The records recognised in `bytes`: at byte offsets 0, 14, 28, ... only;
// later records override earlier ones, other keys are skipped.
SettingsDigits ParseSettingsRecords(std::span<const std::uint8_t> bytes);

// The settings the digits stand for. SPRITESIZE digit 1 gives 32-pixel cells;
// anything but 1 gives 16, the only other size the window can lay out.
Settings SettingsFromDigits(const SettingsDigits& digits);

// The three records in their fixed order: 42 bytes.
std::vector<std::uint8_t> CanonicalSettingsBytes(const Settings& settings);

// Opens the file (creating it when missing); when it is shorter than 42
// bytes the three default records are appended after what it holds; then the
// records are read. A file that cannot be read or written yields a failure.
romimage::Result<SettingsDigits> ReadSettingsFile(const std::filesystem::path& path);

// Replaces the file with the three records; refused, with nothing written,
// when the file is `openImage`, the image the editor has open (if any), and
// when `guard` says another program changed it since it was read.
romimage::Status WriteSettingsFile(const std::filesystem::path& path, const Settings& settings,
                                   const std::filesystem::path& openImage = {},
                                   romimage::FileGuard* guard = nullptr);

}  // namespace mapwindow
