/*
 * Waits for the startup's opened signal, lets the map window settle for settleMs, then saves a
 * grab of it to picturePath_ and closes it. Any message written to the stream, at any point, makes
 * the result 1.
 */
#include "apps/Tessel/startup/ScreenshotRun.h"

#include <QTimer>

#include "apps/Tessel/mapwindow/MapWindow.h"
#include "apps/Tessel/startup/TesselStartup.h"
#include "core/image/ImagePaths.h"
#include "core/image/Messages.h"
#include "widgets/PictureFile.h"

namespace mapwindow {

// Parented to the startup, so it lives as long as the startup does.
ScreenshotRun::ScreenshotRun(TesselStartup& startup, romimage::StreamMessages& messages,
                             QString picturePath, int settleMs)
    : QObject(&startup),
      messages_(messages),
      picturePath_(std::move(picturePath)),
      settleMs_(settleMs) {
    connect(&startup, &TesselStartup::opened, this, &ScreenshotRun::opened);
}

int ScreenshotRun::status() const {
    return messages_.count() > 0 ? 1 : status_;
}

void ScreenshotRun::opened(MapWindow* window) {
    // If messages already came in, the run finishes at once. Otherwise the delayed save has the
    // window as its context, so the save is dropped if the window is destroyed first.
    if (messages_.count() > 0) {
        finish(window, 1);
        return;
    }
    // Let the window paint once before it is saved.
    QTimer::singleShot(settleMs_, window, [this, window] { save(window); });
}

void ScreenshotRun::save(MapWindow* window) {
    if (messages_.count() > 0) {
        finish(window, 1);
        return;
    }
    // A non-empty problem text from checking the picture path against the open image's path stops
    // the run before anything is written.
    const std::string problem =
        romimage::OutputIsImageProblem(picturePath_.toStdString(), window->session().imagePath());
    if (!problem.empty()) {
        messages_.fail(rooms::messages::kTitle, problem);
        finish(window, 1);
        return;
    }
    if (!widgets::SavePicture(window->grab().toImage(), picturePath_.toStdString())) {
        messages_.fail(rooms::messages::kTitle, "Cannot write " + picturePath_.toStdString() + ".");
        finish(window, 1);
        return;
    }
    finish(window, 0);
}

void ScreenshotRun::finish(MapWindow* window, int status) {
    // Stored before the signal, so its receivers already read this status.
    status_ = status;
    emit finished(status);
    window->close();
}

}  // namespace mapwindow
