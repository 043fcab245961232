/*
 * Runs the render command: checks the arguments, loads one area's graphics from the image with the
 * chosen palette, draws them with RenderRoom and saves the result as a PNG. Every check that can
 * refuse comes before the picture is saved, so a refused run writes no picture.
 */
#include "apps/tessel-cli/RenderCommand.h"

#include <QImage>

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/CliApp.h"
#include "core/graphics/RoomRenderer.h"
#include "core/image/ImagePaths.h"
#include "core/rooms/AreaCatalogue.h"
#include "widgets/PictureFile.h"

namespace cli {

int RenderArea(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // Accepts exactly IMAGE AREA OUT, or those three followed by --palette and a number; a lone
    // --palette or any other fourth word is a usage error.
    if (args.size() != 3 && !(args.size() == 5 && args[3] == "--palette")) {
        err << "tessel-cli: render takes IMAGE AREA OUT.png [--palette K]\n";
        return kExitUsage;
    }
    const auto area = ParseAreaNumber(args[1]);
    if (!area) {
        err << "tessel-cli: '" << args[1] << "' is not an area number from 0 to 45\n";
        return kExitUsage;
    }
    // The area's own palette unless --palette names another, which must lie in 0 to kPaletteCount
    // - 1.
    int palette = snesgfx::DefaultPalette(*area);
    if (args.size() == 5) {
        const auto chosen = ParseNumber(args[4], 0, snesgfx::kPaletteCount - 1);
        if (!chosen) {
            err << "tessel-cli: '" << args[4] << "' is not a palette number from 0 to "
                << snesgfx::kPaletteCount - 1 << "\n";
            return kExitUsage;
        }
        palette = *chosen;
    }
    // Checked before anything is loaded, so the picture is never written over the image it is
    // drawn from.
    if (const std::string problem = romimage::OutputIsImageProblem(args[2], args[0]);
        !problem.empty()) {
        return fail(err, problem);
    }
    const auto graphics = snesgfx::LoadRoomGraphics(args[0], *area, palette);
    if (!graphics) {
        return fail(err, graphics.error());
    }
    // These problems are reported but do not stop the run; only a missing tile table or palette
    // below does.
    for (const auto& problem : graphics->problems) {
        out << "Problem: " << problem << "\n";
    }
    // A picture of nothing but black would pass for the room.
    const bool noTable = graphics->tileTable.empty();
    if (noTable || !graphics->paletteRead) {
        const std::string what = noTable && !graphics->paletteRead ? "tile table and palette"
                                 : noTable                         ? "tile table"
                                                                   : "palette";
        return fail(err, "area " + std::to_string(*area) + " was not drawn: its " + what +
                             " could not be read. No picture was written.");
    }
    const snesgfx::RenderedRoom room = snesgfx::RenderRoom(graphics.value());
    if (room.width == 0 || room.height == 0) {
        return fail(err, "area " + std::to_string(*area) + " is 0 screens wide or high.");
    }
    QImage picture(room.width, room.height, QImage::Format_RGB32);
    for (int y = 0; y < room.height; ++y) {
        // Room pixels are stored row after row, width per row: row 2 of a 256-pixel-wide room
        // starts at index 512.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::copy_n(room.pixels.begin() + static_cast<std::ptrdiff_t>(y) * room.width, room.width,
                    line);
    }
    if (!widgets::SavePicture(picture, args[2], "PNG")) {
        return fail(err, "cannot write " + args[2] + ".");
    }
    out << "Drew area " << *area << " (" << rooms::AreaName(*area) << ") with palette " << palette
        << ": " << room.width << " x " << room.height << " pixels in " << args[2] << ".\n";
    return kExitOk;
}

}  // namespace cli
