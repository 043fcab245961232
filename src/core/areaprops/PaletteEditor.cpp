/*
 * Reads, writes and exports the palettes an image holds, and turns pointer positions on the colour
 * gradient into channel values. openPalette checks the palette number, opens the image and looks
 * up where palette k lives through the palette table; ReadPalette turns the bytes found there into
 * PaletteCells, and WritePalette turns cells back into bytes and writes them at the same place.
 * TplBytes and WriteTplFile export cells to a separate file, and PaletteNames gives one display
 * name per palette number. PickFromGradient stands apart and shares no state with the rest.
 */
#include "core/areaprops/PaletteEditor.h"

#include <algorithm>

#include "core/graphics/RoomRenderer.h"
#include "core/graphics/SnesGraphics.h"
#include "core/image/Addressing.h"
#include "core/image/ImageFile.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"

namespace areawindow {

namespace {

// Index k holds palette k's display name, used in messages and write labels; entries that are bare
// numbers keep those numbers as their names.
constexpr std::array<std::string_view, 117> kNames = {"Ranch Spring Dawn",
                                                      "Ranch Spring Day",
                                                      "Ranch Spring Dusk",
                                                      "Ranch Summer Dawn",
                                                      "Ranch Summer Day",
                                                      "Ranch Summer Dusk",
                                                      "Ranch Evening (Spring/Summer)",
                                                      "Ranch Night (Spring/Summer)",
                                                      "Ranch Fall Dawn",
                                                      "Ranch Fall Day",
                                                      "Ranch Fall Dusk",
                                                      "Ranch Fall Evening",
                                                      "Ranch Fall Night",
                                                      "Ranch Winter Dawn",
                                                      "Ranch Winter Day",
                                                      "Ranch Winter Dusk",
                                                      "Ranch Winter Evening",
                                                      "Ranch Winter Night",
                                                      "Town Spring Day",
                                                      "Town Spring Dusk",
                                                      "Town Spring Evening",
                                                      "Town Spring Night",
                                                      "Town Summer Day",
                                                      "Town Summer Dusk",
                                                      "Town Summer Evening",
                                                      "Town Summer Night",
                                                      "Town Fall Day",
                                                      "Town Fall Dusk",
                                                      "Town Fall Evening",
                                                      "Town Fall Night",
                                                      "Town Winter Day",
                                                      "Town Winter Dusk",
                                                      "Town Winter Evening",
                                                      "Town Winter Night",
                                                      "22",
                                                      "23",
                                                      "24",
                                                      "25",
                                                      "26",
                                                      "Road Spring Dawn",
                                                      "Road Spring Day",
                                                      "Road Spring Dusk",
                                                      "Road Spring Evening",
                                                      "Road Spring Night",
                                                      "Road Summer Dawn",
                                                      "Road Summer Day",
                                                      "Road Summer Dusk",
                                                      "Road Summer Evening",
                                                      "Road Summer Night",
                                                      "Road Fall Dawn",
                                                      "Road Fall Day",
                                                      "Road Fall Dusk",
                                                      "Road Fall Evening",
                                                      "Road Fall Night",
                                                      "Road Winter Dawn",
                                                      "Road Winter Day",
                                                      "Road Winter Dusk",
                                                      "Road Winter Evening",
                                                      "Road Winter Night",
                                                      "Mountain Spring Day",
                                                      "Mountain Spring Dusk",
                                                      "Mountain Spring Evening",
                                                      "Mountain Spring Night",
                                                      "Mountain Summer Day",
                                                      "Mountain Summer Dusk",
                                                      "Mountain Summer Evening",
                                                      "Mountain Summer Night",
                                                      "Mountain Fall Day",
                                                      "Mountain Fall Dusk",
                                                      "Mountain Fall Evening",
                                                      "Mountain Fall Night",
                                                      "Mountain Winter Day",
                                                      "Mountain Winter Dusk",
                                                      "Mountain Winter Evening",
                                                      "Mountain Winter Night",
                                                      "House",
                                                      "4C",
                                                      "Mayor's Mansion",
                                                      "Church",
                                                      "Flower Shop",
                                                      "Bar",
                                                      "Bakery",
                                                      "Tool Shop",
                                                      "Livestock Dealer",
                                                      "Fortune Teller's",
                                                      "Toolshed",
                                                      "Barn/Coop",
                                                      "Cave",
                                                      "Workman's Cabin",
                                                      "Golden Hen",
                                                      "Summit Spring Day",
                                                      "Summit Spring Dusk",
                                                      "Summit Spring Evening",
                                                      "Summit Spring Night",
                                                      "Summit Summer Day",
                                                      "Summit Summer Dusk",
                                                      "Summit Summer Evening",
                                                      "Summit Summer Night",
                                                      "Summit Fall Day",
                                                      "Summit Fall Dusk",
                                                      "Summit Fall Evening",
                                                      "Summit Fall Night",
                                                      "Summit Winter Day",
                                                      "Summit Winter Dusk",
                                                      "Summit Winter Evening",
                                                      "Summit Winter Night",
                                                      "Summit First Sunset",
                                                      "Sprite Set Day",
                                                      "Sprite Set Night",
                                                      "Intro/Title",
                                                      "Orvella",
                                                      "Diary",
                                                      "Beta Endings",
                                                      "71",
                                                      "72",
                                                      "73",
                                                      "74"};
// Ties the name list to the palette count, so kNames[k] is valid for every k openPalette accepts.
static_assert(kNames.size() == static_cast<std::size_t>(snesgfx::kPaletteCount));

// The image, opened, and the ROM offset palette k's table entry points at.
struct OpenPalette {
    // Kept open so the caller reads or writes through the same image the offset was looked up in.
    romimage::ImageFile image;
    // A ROM offset; the image's filePosition turns it into a position in the file.
    std::uint32_t offset;
};

// Checks k before anything else, so callers can index kNames with k once this succeeds; an image
// that fails to open passes its error text on.
romimage::Result<OpenPalette> openPalette(const romimage::KnownImage& known, int k) {
    if (k < 0 || k >= snesgfx::kPaletteCount) {
        return romimage::Error{"There is no palette " + std::to_string(k) + "."};
    }
    auto image = known.open();
    if (!image) {
        return romimage::Error{image.error()};
    }
    // Read through the palette table of this opened image, so the offset follows that image's own
    // table entry.
    const std::uint32_t offset = snesgfx::PaletteOffset(image.value(), k);
    return OpenPalette{std::move(image).value(), offset};
}

}  // namespace

// The span covers all kPaletteCount names, in palette number order.
std::span<const std::string_view> PaletteNames() {
    return kNames;
}

romimage::Result<PaletteCells> ReadPalette(const std::string& imagePath, int k) {
    auto palette = openPalette(romimage::KnownImage(imagePath), k);
    if (!palette) {
        return romimage::Error{palette.error()};
    }
    const romimage::ImageFile& image = palette->image;
    // The table gives ROM offsets, while read and size work in file positions, hence the
    // conversion.
    const auto position = palette->image.filePosition(palette->offset);
    // The whole palette must lie inside the file; an entry pointing too near or past the end is
    // reported by palette name instead of being read short.
    if (position + snesgfx::kPaletteBytes > image.size()) {
        return romimage::Error{"The palette table points past the end of the image for palette " +
                               std::string(kNames[static_cast<std::size_t>(k)]) + "."};
    }
    const auto bytes = image.read(position, snesgfx::kPaletteBytes);
    PaletteCells cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Each colour is a little-endian 16-bit word: bytes 0x1F, 0x00 give 0x001F, which
        // SnesToChannels then splits into channels.
        cells[i] = romimage::SnesToChannels(
            static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8));
    }
    return cells;
}

romimage::Status WritePalette(const romimage::KnownImage& image, int k, const PaletteCells& cells) {
    // Fails before any conversion when k is out of range or the image cannot be opened.
    auto palette = openPalette(image, k);
    if (!palette) {
        return romimage::Error{palette.error()};
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(snesgfx::kPaletteBytes);
    // Each cell goes from channels to RGB to a 16-bit word, stored low byte first, the same order
    // ReadPalette reads.
    for (const romimage::Channels& c : cells) {
        const std::uint16_t word = romimage::RgbToSnes(romimage::ChannelsToRgb(c)).word;
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    // Written at the position the table entry gives, with a label naming the palette, e.g. "Save
    // Palette, Bar".
    if (const auto written = palette->image.write(
            palette->image.filePosition(palette->offset), bytes,
            "Save Palette, " + std::string(kNames[static_cast<std::size_t>(k)]));
        !written) {
        // The write's own message and error code are kept, prefixed to say the palette was not
        // saved.
        return romimage::Error{"Palette not saved: " + written.error(), written.code()};
    }
    return {};
}

std::vector<std::uint8_t> TplBytes(const PaletteCells& cells) {
    // Four header bytes, the letters T, P, L and a zero, then red, green and blue for each cell: n
    // cells make 4 + 3n bytes.
    std::vector<std::uint8_t> bytes = {'T', 'P', 'L', 0};
    for (const romimage::Channels& c : cells) {
        // Converted with ChannelsToRgb, the same step WritePalette takes before packing a word.
        const romimage::Rgb rgb = romimage::ChannelsToRgb(c);
        bytes.insert(bytes.end(), {rgb.red, rgb.green, rgb.blue});
    }
    return bytes;
}

romimage::Status WriteTplFile(const std::filesystem::path& path, const std::filesystem::path& image,
                              const PaletteCells& cells, romimage::FileGuard* guard) {
    // Refuses to write the export onto the image file itself.
    if (std::string problem = romimage::OutputIsImageProblem(path, image); !problem.empty()) {
        return romimage::Error{std::move(problem)};
    }
    const auto bytes = TplBytes(cells);
    // With a guard the replacement goes through it; without one the file is replaced directly.
    return guard != nullptr ? guard->replace(path, bytes) : romimage::ReplaceFile(path, bytes);
}

// Maps a point on the gradient to green from x and blue from y, each being the coordinate divided
// by kGradientStep and clamped to 0..kChannelTop, and places the marker kMarkerOffset up and left
// of the point.
GradientPick PickFromGradient(int x, int y, bool dragging) {
    // While dragging, the point itself is held on the gradient: a negative coordinate becomes 0
    // and one whose step lies past kChannelTop becomes 93, so the marker cannot leave it. Without
    // dragging only the channels are clamped and the marker follows the raw point.
    if (dragging) {
        const int last = kChannelTop * kGradientStep;  // 93
        x = x < 0 ? 0 : (x / kGradientStep > kChannelTop ? last : x);
        y = y < 0 ? 0 : (y / kGradientStep > kChannelTop ? last : y);
    }
    GradientPick pick;
    // This clamp covers the case without dragging, e.g. x = -4 still gives green 0 while markerX
    // stays -4 - kMarkerOffset.
    pick.green = std::clamp(x / kGradientStep, 0, kChannelTop);
    pick.blue = std::clamp(y / kGradientStep, 0, kChannelTop);
    pick.markerX = x - kMarkerOffset;
    pick.markerY = y - kMarkerOffset;
    return pick;
}

}  // namespace areawindow
