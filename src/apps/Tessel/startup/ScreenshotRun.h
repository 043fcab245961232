#pragma once

#include <QObject>
#include <QString>

namespace romimage {
class StreamMessages;
}

namespace mapwindow {

class MapWindow;
class TesselStartup;

// A run that saves the main window as a picture and ends, for scripts.
// Nobody is there to answer a message: the editor's messages go to a
// stream, and a run that said anything saves no picture and ends
// with status 1.
class ScreenshotRun : public QObject {
    Q_OBJECT
  public:
    ScreenshotRun(TesselStartup& startup, romimage::StreamMessages& messages, QString picturePath,
                  int settleMs = 100);

    // 0 once the picture is saved and nothing was said, 1 otherwise (also
    // for a message while the windows closed).
    int status() const;

  signals:
    // The picture is saved (0) or given up (1); the windows are closing.
    void finished(int status);

  private:
    void opened(MapWindow* window);
    void save(MapWindow* window);
    void finish(MapWindow* window, int status);

    romimage::StreamMessages& messages_;
    QString picturePath_;
    int settleMs_;
    int status_ = 1;
};

}  // namespace mapwindow
