#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace dialoguewindow {

// The editor's own pictures: the text box drawn when first needed, the
// icons from the shared kit.
QImage TextBoxBackground();  // 398 x 106: the game's message box, text area from (8, 15)
QPixmap SavePicture();       // 32 x 32 each
QPixmap FindPicture();
QPixmap HelpPicture();
QIcon ProgramIcon();

}  // namespace dialoguewindow
