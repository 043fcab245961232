#pragma once

#include <QColor>

namespace zarnick {

// Both picture areas' background, and so a new menu's picture.
inline const QColor kAreaBackground(190, 175, 110);
inline const QColor kFocusYellow(255, 255, 150);
inline const QColor kFieldWhite(255, 255, 255);

}  // namespace zarnick
