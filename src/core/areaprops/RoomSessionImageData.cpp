// The map session's edits of what the area window keeps in the image itself:
// palettes, starting statistics, the password and graphics blocks.

#include <algorithm>
#include <system_error>

#include "core/areaprops/GraphicsBlocks.h"
#include "core/areaprops/RomPassword.h"
#include "core/areaprops/RoomSession.h"
#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"

namespace rooms {

using romimage::Error;
using romimage::ErrorCode;
using Bytes = std::vector<std::uint8_t>;

namespace {

constexpr const char* kPasswordNotAscii =
    "The password may hold only the letters, digits and signs of plain ASCII.";
constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kLastPrintable = 0x7E;

// The whole image as it stands; nothing when it cannot be read.
std::optional<Bytes> imageBytes(const std::string& path) {
    // A failed read becomes an empty optional rather than an error, because writeImage only uses
    // these bytes to list differences and must still report a change it could not measure.
    auto bytes = romimage::ReadWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::move(bytes).value();
}

}  // namespace

// This is the first guard in most methods below. It gives a Refused error when no image is open
// and an empty (successful) status otherwise.
romimage::Status RoomSession::checkImage() const {
    if (!HasImage()) {
        return Error{"No image is open.", ErrorCode::Refused};
    }
    return {};
}

// Reads the whole image file before and after running `write`, so `change.edits` lists the bytes
// the write altered. If either read fails, the change is still returned and announced, but with no
// edits. A failed write returns its failure before anything is announced.
template <class Write>
romimage::Result<ImageChange> RoomSession::writeImage(ChangeKind kind, Write write) {
    const auto before = imageBytes(imagePath_);
    // Listeners hear nothing when the write itself fails.
    if (auto status = write(); !status) {
        return status.failure();
    }
    const auto after = imageBytes(imagePath_);
    ImageChange change;
    // Both snapshots are needed to diff; with either missing, `edits` stays empty.
    if (before && after) {
        change.edits = ImageDifferences(*before, *after);
    }
    notify({kind, change});
    return change;
}

// ---- palettes ------------------------------------------------------------------

romimage::Status RoomSession::loadPalette(int k) {
    // Any later palette write or colour edit needs a palette loaded here first.
    if (auto status = checkImage(); !status) {
        return status;
    }
    // The palette is read from the file at imagePath_, so unsaved in-memory state plays no part.
    auto cells = areawindow::ReadPalette(imagePath_, k);
    if (!cells) {
        return cells.failure();
    }
    // paletteIndex_ changes only after a successful read, so a failed load keeps the previously
    // open palette and its edits.
    paletteIndex_ = k;
    palette_ = cells.value();
    // paletteBase_ is the palette as read, which writePalette compares with the file before
    // overwriting it.
    paletteBase_ = palette_;
    return {};
}

romimage::Result<PaletteColourChange> RoomSession::setPaletteColour(int cell,
                                                                    romimage::Channels colour) {
    // A negative paletteIndex_ means no palette has been loaded yet.
    if (paletteIndex_ < 0) {
        return Error{"No palette is loaded.", ErrorCode::Refused};
    }
    // Valid cells run from 0 to kPaletteCells - 1.
    if (cell < 0 || cell >= areawindow::kPaletteCells) {
        return Error{"There is no palette colour " + std::to_string(cell) + ".",
                     ErrorCode::OutOfRange};
    }
    // Each channel is compared only against its upper bound kChannelTop.
    if (colour.red > areawindow::kChannelTop || colour.green > areawindow::kChannelTop ||
        colour.blue > areawindow::kChannelTop) {
        return Error{
            "A colour channel runs from 0 to " + std::to_string(areawindow::kChannelTop) + ".",
            ErrorCode::OutOfRange};
    }
    // The change is built from `held` before the assignment, so its `before` keeps the old colour.
    // The reference edits palette_ in place.
    auto& held = palette_[static_cast<std::size_t>(cell)];
    const PaletteColourChange change{paletteIndex_, cell, held, colour};
    held = colour;
    // This is announced even when the colour is unchanged; record() drops such no-op colour
    // changes when building undo steps.
    notify({ChangeKind::PaletteColour, change});
    return change;
}

romimage::Result<ImageChange> RoomSession::writePalette() {
    if (auto status = checkImage(); !status) {
        return status.failure();
    }
    if (paletteIndex_ < 0) {
        return Error{"No palette is loaded.", ErrorCode::Refused};
    }
    // The colours are written over the palette as loaded: one another
    // program changed meanwhile would be undone.
    const auto now = areawindow::ReadPalette(imagePath_, paletteIndex_);
    if (!now) {
        return now.failure();
    }
    // A palette that differs from the one loaded means the file changed under the session, so the
    // write is refused rather than overwriting it.
    if (now.value() != paletteBase_) {
        return Error{romimage::ChangedOnDiskMessage(
                         imagePath_, ", where palette " + std::to_string(paletteIndex_) + " lies"),
                     ErrorCode::Refused};
    }
    auto change = writeImage(ChangeKind::Palette, [&] {
        return areawindow::WritePalette(image_, paletteIndex_, palette_);
    });
    if (change) {
        // The base is refreshed from the file so the next save's comparison matches what was
        // actually written; palette_ is used when that read fails.
        const auto written = areawindow::ReadPalette(imagePath_, paletteIndex_);
        paletteBase_ = written ? written.value() : palette_;
    }
    return change;
}

romimage::Result<std::string> RoomSession::writePaletteFile() {
    if (auto status = checkImage(); !status) {
        return status.failure();
    }
    // The palette file path is derived from basePath_, and it holds palette_ with any unsaved
    // colour edits, not the palette in the image.
    const std::string path = romimage::PaletteFilePath(basePath_);
    if (auto status = areawindow::WriteTplFile(path, imagePath_, palette_, &guard_); !status) {
        return status.failure();
    }
    return path;
}

// ---- starting statistics -------------------------------------------------------

romimage::Result<areawindow::StartingStatistics> RoomSession::readStartingStatistics() {
    if (auto status = checkImage(); !status) {
        return status.failure();
    }
    // statistics_ is set only on a successful read; only then does writeStartingStatistics check
    // the file for outside changes.
    auto stats = areawindow::ReadStartingStatistics(imagePath_);
    if (stats) {
        statistics_ = stats.value();
    }
    return stats;
}

romimage::Result<ImageChange> RoomSession::writeStartingStatistics(
    const areawindow::StartingStatistics& stats) {
    if (auto status = checkImage(); !status) {
        return status.failure();
    }
    // Season and weekday must index kSeasons and kWeekdays, and day must lie in [0, kDayCount). An
    // absent weekday is not checked.
    if (stats.season < 0 || stats.season >= static_cast<int>(areawindow::kSeasons.size()) ||
        stats.day < 0 || stats.day >= areawindow::kDayCount ||
        (stats.weekday && (*stats.weekday < 0 ||
                           *stats.weekday >= static_cast<int>(areawindow::kWeekdays.size())))) {
        return Error{"The starting date names no season, weekday or day of the calendar.",
                     ErrorCode::OutOfRange};
    }
    // When the statistics were never read, there is nothing to compare against and the write goes
    // ahead unchecked.
    if (statistics_) {
        // Written over the statistics as read: another program's change to
        // them would be undone.
        const auto now = areawindow::ReadStartingStatistics(imagePath_);
        if (!now) {
            return now.failure();
        }
        if (now.value() != *statistics_) {
            return Error{
                romimage::ChangedOnDiskMessage(imagePath_, ", where the starting statistics lie"),
                ErrorCode::Refused};
        }
    }
    auto change = writeImage(ChangeKind::Statistics,
                             [&] { return areawindow::WriteStartingStatistics(image_, stats); });
    if (change) {
        // As the image now holds them, for the next save's check.
        auto written = areawindow::ReadStartingStatistics(imagePath_);
        // If the re-read fails, the statistics just written stand in as the base.
        statistics_ = written ? written.value() : stats;
    }
    return change;
}

// ---- password ------------------------------------------------------------------

romimage::Result<ImageChange> RoomSession::storePassword(const std::string& answer) {
    if (auto status = checkImage(); !status) {
        return status.failure();
    }
    // Every byte must be printable ASCII. An empty answer passes, since all_of over no bytes is
    // true.
    const bool plain = std::all_of(answer.begin(), answer.end(), [](char c) {
        const auto byte = static_cast<std::uint8_t>(c);
        return byte >= kFirstPrintable && byte <= kLastPrintable;
    });
    if (!plain) {
        return Error{kPasswordNotAscii, ErrorCode::InvalidInput};
    }
    // The plan is written even when it carries a complaint; the warning comes first.
    const mapwindow::PasswordPlan plan = mapwindow::PlanPassword(answer);
    if (plan.complaint) {
        // Said before the empty password is stored in its place.
        messages_.warn(messages::kTitle, *plan.complaint);
    }
    return writeImage(ChangeKind::Password, [&] { return mapwindow::WritePassword(image_, plan); });
}

// ---- graphics blocks -----------------------------------------------------------

namespace {

// Accepts an offset only if it equals the start of an entry in GraphicsList, found by a linear
// search. The refusal shows the offset as six hex digits.
romimage::Status checkBlock(std::uint32_t offset) {
    const auto list = areawindow::GraphicsList();
    const bool listed = std::any_of(list.begin(), list.end(), [&](std::string_view entry) {
        return areawindow::GraphicsOffset(entry) == offset;
    });
    if (!listed) {
        return Error{"No graphics block starts at " + romimage::PadHex(offset, 6) + ".",
                     ErrorCode::InvalidInput};
    }
    return {};
}

}  // namespace

// Export only reads the image, so it goes through no writeImage and announces nothing.
romimage::Result<std::string> RoomSession::exportGraphics(std::uint32_t offset) {
    if (auto status = checkImage(); !status) {
        return status.failure();
    }
    if (auto status = checkBlock(offset); !status) {
        return status.failure();
    }
    return areawindow::ExportGraphics(imagePath_, basePath_, offset);
}

// Being const, this reports guard failures inside the plan as a Refuse step carrying the error,
// rather than as a failed Result.
areawindow::ImportPlan RoomSession::planGraphicsImport(std::uint32_t offset) const {
    if (auto status = checkImage(); !status) {
        return {areawindow::ImportPlan::Step::Refuse, status.error()};
    }
    if (auto status = checkBlock(offset); !status) {
        return {areawindow::ImportPlan::Step::Refuse, status.error()};
    }
    return areawindow::PlanGraphicsImport(imagePath_, basePath_, offset);
}

// The block is rebuilt into image_ from the files under basePath_, and the bytes that change are
// reported through writeImage.
romimage::Result<ImageChange> RoomSession::importGraphics(std::uint32_t offset) {
    if (auto status = checkImage(); !status) {
        return status.failure();
    }
    if (auto status = checkBlock(offset); !status) {
        return status.failure();
    }
    return writeImage(ChangeKind::GraphicsBlock,
                      [&] { return areawindow::RecompressGraphics(image_, basePath_, offset); });
}

}  // namespace rooms
