#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>

namespace widgets {

// One of the suite's icons, drawn as SVG (32 x 32) in the kit's resources:
// ":/icons/NAME.svg". A name the kit does not hold gives a null icon.
QIcon KitIcon(const QString& name);

// The icon at its drawn size, 32 x 32.
QPixmap KitPixmap(const QString& name);

// A 32 x 32 cursor drawn from an icon, its hot spot at (x, y).
QCursor KitCursor(const QString& name, int x, int y);

}  // namespace widgets
