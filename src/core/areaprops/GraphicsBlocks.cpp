/*
 * Lists the compressed graphics blocks and moves one block between the image and its graphics
 * file. Each entry's first six characters are its ROM offset, which GraphicsOffset parses and
 * which names the file through GraphicsFilePath; DecompressGraphics writes that file from the
 * image, and RecompressGraphics reads it back and packs it into the image at the same offset.
 * Outcomes from the compression binding become messages with error codes, and Unchanged counts as
 * success like Written.
 */
#include "core/areaprops/GraphicsBlocks.h"

#include <filesystem>
#include <system_error>

#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"
#include "core/rooms/CompressionBinding.h"

namespace areawindow {

namespace {

// The array is sized by kGraphicsBlockCount: more entries would not compile, and fewer would leave
// empty entries at the end, whose offset would parse as 0.
constexpr std::array<std::string_view, kGraphicsBlockCount> kList = {
    "090000 = Rain",
    "0902CB = Farm Stuff Fall",
    "091D10 = Farm Crops Fall",
    "093B03 = Farm Buildings Fall",
    "0953AB = Farm Stuff Spring/Summer",
    "098000 = Farm Crops Spring/Summer",
    "099E8E = Farm Buildings Spring/Summer",
    "09B736 = Farm Stuff Winter",
    "09D049 = Farm Crops Winter",
    "09E12B = Farm Buildings Winter",
    "0A0000 = Cave",
    "0B0000 = Church",
    "0B1437 = Flower Shop",
    "0B2D11 = Bar",
    "0B4489 = Bakery",
    "0B5C6D = Tool Shop",
    "0B8000 = Livestock Dealer",
    "0B9A88 = Fortune Teller",
    "0BB11A = ???",
    "0BB45F = outside town 1",
    "0BCD20 = outside town 2",
    "0BE7A2 = outside town 3",
    "0C0000 = outside town 4",
    "0C1A52 = outside town 5",
    "0C2EDB = festival 1 (harvest?)",
    "0C4C6B = Road",
    "0C641D = Road Winter",
    "0C8000 = outside town 6???",
    "0C9A74 = town 7",
    "0CAEC3 = flower festival",
    "0CC3F2 = easter festival?",
    "0CDCBD = town 8",
    "0D0000 = town 9",
    "0D1921 = town 10 (winter sunday)",
    "0D2EAB = night festival",
    "0D3F97 = font 1",
    "0D4489 = font 2 (japanese)",
    "0D4B41 = font 3 (more)",
    "0D5357 = Font & title(?)",
    "0D602D = Tool Shed",
    "0D8000 = Tool Shed Book",
    "0D8441 = ? (falling leaves?)",
    "0D86AD = Golden Hen",
    "0D9F53 = Workman's Cabin",
    "0DB76D = Summit 1",
    "0DCF8F = Summit 2",
    "0E0000 = bottom of beanstalk",
    "0E165F = mountain 1???",
    "0E240C = Barn/Coop",
    "100000 = jap font 1",
    "1008E9 = jap font 2",
    "101232 = Beta Ending 1",
    "102B1E = Beta Ending 2",
    "104AAF = Beta Ending 3",
    "106682 = Beta Ending 4"};

constexpr std::size_t kOffsetDigits = 6;

// Six zero-padded hex digits, the form offsets take in the list and in the messages below.
std::string hex6(std::uint32_t offset) {
    return romimage::PadHex(offset, static_cast<int>(kOffsetDigits));
}

}  // namespace

std::span<const std::string_view> GraphicsList() {
    return kList;
}

std::uint32_t GraphicsOffset(std::string_view entry) {
    // "0B1437 = Flower Shop" gives 0x0B1437; a start that does not parse as hex gives 0.
    return romimage::ParseHex(entry.substr(0, kOffsetDigits), romimage::HexField::Long).value_or(0);
}

romimage::Result<std::string> DecompressGraphics(const std::string& imagePath,
                                                 const std::string& basePath,
                                                 std::uint32_t offset) {
    using romimage::Error;
    using romimage::ErrorCode;
    // The same path RecompressGraphics reads, so an export and a later import meet at one file.
    const std::filesystem::path file = romimage::GraphicsFilePath(basePath, offset);
    const rooms::DecompressOutcome outcome = rooms::DecompressFromImage(imagePath, offset);
    switch (outcome.status) {
        case rooms::DecompressStatus::Ok:
            // One replace, exactly as long as the block: an earlier, longer
            // export must not leave its tail for the next recompression.
            if (auto written = romimage::ReplaceFile(file, outcome.data); !written) {
                return Error{written.error(), ErrorCode::Unwritable};
            }
            return "Decompressed graphics saved to:\r\n" + file.string();
        case rooms::DecompressStatus::OutputUnwritable:
            return Error{outcome.detail, ErrorCode::Unwritable};
        case rooms::DecompressStatus::ImageUnavailable:
            return Error{outcome.detail, ErrorCode::Unreadable};
        // A start past the image's end and data that cannot be decoded both fall through to the
        // general message below with ErrorCode::Damaged.
        case rooms::DecompressStatus::PastEnd:
        case rooms::DecompressStatus::Undecodable:
            break;
    }
    return Error{
        "Decompression failed.  Likely reason:  Start of the data may have been overwritten.",
        ErrorCode::Damaged};
}

romimage::Status RecompressGraphics(const romimage::KnownImage& image, const std::string& basePath,
                                    std::uint32_t offset) {
    using romimage::Error;
    using romimage::ErrorCode;
    const std::filesystem::path file = romimage::GraphicsFilePath(basePath, offset);
    std::error_code error;
    // A missing file counts as size 0, as does a size that could not be read because exists or
    // file_size set error.
    const auto size = std::filesystem::exists(file, error) ? std::filesystem::file_size(file, error)
                                                           : std::uintmax_t{0};
    if (error || size == 0) {
        // The empty or unmeasurable file is removed before refusing; any error from remove only
        // lands in error, which is not checked again.
        std::filesystem::remove(file, error);
        return Error{
            "NO FILE TO RECOMPRESS!\r\n\r\nYou apparently haven't decompressed/edited "
            "this entry yet.\r\nEither that or you have deleted the file.",
            ErrorCode::Unreadable};
    }
    const auto data = romimage::ReadFileAt(file, 0, static_cast<std::size_t>(size));
    if (!data) {
        return data.failure();
    }
    const rooms::RecompressOutcome outcome =
        rooms::RecompressIntoImage(image, offset, data.value(), "Import Graphics, " + hex6(offset));
    switch (outcome.status) {
        case rooms::RecompressStatus::Written:
        case rooms::RecompressStatus::Unchanged:  // the block there already holds the file
            return {};
        // newLength is the packed size of the file and oldLength the room the block had at that
        // offset.
        case rooms::RecompressStatus::DoesNotFit:
            return Error{"Recompress refused: the graphics need " +
                             std::to_string(outcome.newLength) + " bytes but only " +
                             std::to_string(outcome.oldLength) + " are free at " + hex6(offset) +
                             ". Simplify the graphics and try again.",
                         ErrorCode::Refused};
        case rooms::RecompressStatus::OldStreamUnreadable:
            return Error{"Recompress refused: the graphics at " + hex6(offset) +
                             " cannot be read, so they are not overwritten.",
                         ErrorCode::Damaged};
        case rooms::RecompressStatus::PastEnd:
            return Error{"Recompress refused: ROM offset " + hex6(offset) +
                             " lies past the end of the image.",
                         ErrorCode::OutOfRange};
        case rooms::RecompressStatus::ImageUnavailable:
            return Error{outcome.detail, ErrorCode::Unreadable};
        case rooms::RecompressStatus::CodecFailure:
            // A codec failure ends at the general message below, which gives no specific error
            // code.
            break;
    }
    return Error{"Recompression failed; the image is unchanged."};
}

}  // namespace areawindow
