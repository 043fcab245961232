/*
 * Turns each loaded menu's encoded picture bytes into a QImage and cuts single cells out of such a
 * picture. A picture that does not decode is reported only when the menu has no problem of its
 * own.
 */
#include "widgets/MenuPictures.h"

#include "core/menus/MenuFiles.h"

namespace widgets {

std::vector<MenuPicture> LoadMenuPictures(const menufile::LoadedMenus& menus) {
    std::vector<MenuPicture> pictures;
    pictures.reserve(menus.menus.size());
    for (const menufile::LoadedMenu& menu : menus.menus) {
        MenuPicture shown;
        shown.picture =
            QImage::fromData(menu.picture.data(), static_cast<int>(menu.picture.size()));
        // A menu that already carries a problem keeps that as its only report.
        if (shown.picture.isNull() && menu.problem.empty()) {
            shown.unreadable = "The picture of the menu " + menu.name + " cannot be read.";
        }
        pictures.push_back(std::move(shown));
    }
    return pictures;
}

QImage MenuCellPicture(const QImage& picture, int cell) {
    // Cells run row by row: with 8 columns, cell 10 is column 10 % 8 = 2, row 10 / 8 = 1, and the
    // cell's size in pixels scales both to the square's corner.
    return picture.copy(cell % menufile::kMenuColumns * menufile::kCellPixels,
                        cell / menufile::kMenuColumns * menufile::kCellPixels,
                        menufile::kCellPixels, menufile::kCellPixels);
}

}  // namespace widgets
