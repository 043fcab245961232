/*
 * Writes the automatic menus of an image into a folder: the arguments are checked, the folder is
 * made, BuildAutoMenus derives the menus, and for each menu a value file, a BMP picture and a
 * compiled file go through MenuFolder. Problems BuildAutoMenus reports are printed on out and do
 * not stop the run; only an empty menu set does.
 */
#include "apps/tessel-cli/MenusCommand.h"

#include <QBuffer>
#include <QImage>

#include <algorithm>

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/AutoMenus.h"
#include "apps/tessel-cli/CliApp.h"
#include "core/image/ImagePaths.h"

namespace cli {

namespace {

std::vector<std::uint8_t> bmpBytes(const std::vector<snesgfx::Pixel>& pixels) {
    QImage picture(menufile::kPictureWidth, menufile::kPictureHeight, QImage::Format_RGB32);
    for (int y = 0; y < menufile::kPictureHeight; ++y) {
        // Row y starts at y times kPictureWidth in the flat pixel vector.
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * menufile::kPictureWidth,
                    menufile::kPictureWidth, reinterpret_cast<QRgb*>(picture.scanLine(y)));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The BMP is encoded from an RGB888 copy into the in-memory buffer, whose bytes become the
    // result.
    picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

}  // namespace

int WriteAutoMenus(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // Only two operands, or four with --palette third, are accepted; --palette before the folder
    // is refused.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "--palette")) {
        err << "tessel-cli: menus takes IMAGE MENUSDIR [--palette K]\n";
        return kExitUsage;
    }
    std::optional<int> palette;
    if (args.size() == 4) {
        // Without the option the palette stays empty and BuildAutoMenus gets nullopt.
        palette = ParseNumber(args[3], 0, snesgfx::kPaletteCount - 1);
        if (!palette) {
            err << "tessel-cli: '" << args[3] << "' is not a palette number from 0 to "
                << snesgfx::kPaletteCount - 1 << "\n";
            return kExitUsage;
        }
    }
    return WriteAutoMenusInto(args[0], args[1], palette, out, err);
}

int WriteAutoMenusInto(const std::string& imagePath, const std::string& menusFolder,
                       std::optional<int> palette, std::ostream& out, std::ostream& err) {
    std::error_code error;
    // With an error code, a folder that already exists is no error.
    std::filesystem::create_directories(menusFolder, error);
    if (error) {
        return fail(err, "cannot make the folder " + menusFolder + ".");
    }
    const AutoMenuSet set = BuildAutoMenus(imagePath, palette);
    for (const auto& problem : set.problems) {
        out << "Problem: " << problem << "\n";
    }
    if (set.menus.empty()) {
        return fail(err, "no area of " + imagePath + " could be made into menus.");
    }
    const menufile::MenuFolder folder(menusFolder);
    // Checked for every file before the first is written: all or none.
    for (const AutoMenu& menu : set.menus) {
        for (const auto& file : {folder.valueFile(menu.name), folder.pictureFile(menu.name),
                                 folder.compiledFile(menu.name)}) {
            if (const std::string problem = romimage::OutputIsImageProblem(file, imagePath);
                !problem.empty()) {
                return fail(err, problem);
            }
        }
    }
    for (const AutoMenu& menu : set.menus) {
        // All three steps run, in order, before any status is looked at; the first failing one is
        // reported and later menus are not written.
        for (const auto& status :
             {folder.writeValues(menu.name, menu.values),
              folder.writePicture(menu.name, bmpBytes(menu.picture)), folder.compile(menu.name)}) {
            if (!status) {
                return fail(err, status.error());
            }
        }
        const auto cells = std::count_if(menu.values.cells.begin(), menu.values.cells.end(),
                                         [](const std::string& cell) { return !cell.empty(); });
        out << "Wrote menu " << menu.name << ": " << cells << " cells.\n";
    }
    return kExitOk;
}

}  // namespace cli
