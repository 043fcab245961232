#include "widgets/Icons.h"

#include <QFile>
#include <QPixmap>

// The kit is a static library: its resources are registered by hand, once,
// before the first icon is looked up.
static void registerKitIcons() {
    Q_INIT_RESOURCE(icons);
}

namespace widgets {

namespace {

constexpr int kIconPixels = 32;

void ensureRegistered() {
    static const bool registered = [] {
        registerKitIcons();
        return true;
    }();
    (void)registered;
}

}  // namespace

QIcon KitIcon(const QString& name) {
    ensureRegistered();
    const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
    if (!QFile::exists(path)) {
        return {};
    }
    // Drawn once at its own size and at twice that for dense screens: the
    // icon lists both as available and scales between them, as pictures do.
    const QIcon drawing(path);
    QIcon icon(drawing.pixmap(kIconPixels, kIconPixels));
    icon.addPixmap(drawing.pixmap(2 * kIconPixels, 2 * kIconPixels));
    return icon;
}

QPixmap KitPixmap(const QString& name) {
    return KitIcon(name).pixmap(kIconPixels, kIconPixels);
}

QCursor KitCursor(const QString& name, int x, int y) {
    return QCursor(KitPixmap(name), x, y);
}

}  // namespace widgets
