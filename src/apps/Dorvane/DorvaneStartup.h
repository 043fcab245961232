#pragma once

#include <filesystem>
#include <memory>

#include <QObject>
#include <QString>

#include "widgets/SplashWindow.h"

#include "core/image/Messages.h"

namespace dorvane {

class PointerWindow;
class Prompts;

// The door editor's start: the splash shows while the main window loads
// (its menus), and closes as soon as the main window appears.
class DorvaneStartup : public QObject {
    Q_OBJECT
  public:
    DorvaneStartup(std::filesystem::path menusFolder, Prompts& prompts,
                   romimage::Messages& messages, int splashMs = 1200);
    ~DorvaneStartup() override;

    // Shows the splash, then the main window; a path named on the command
    // line (an image or a pointer patch) is opened once the window shows.
    void start(const QString& openAtStart = QString());
    PointerWindow* window() const { return window_.get(); }
    widgets::SplashWindow* splash() const { return splash_.get(); }

  signals:
    void shown();

  private:
    void showWindow();

    std::filesystem::path menusFolder_;
    Prompts& prompts_;
    romimage::Messages& messages_;
    int splashMs_;
    QString openAtStart_;
    std::unique_ptr<widgets::SplashWindow> splash_;
    std::unique_ptr<PointerWindow> window_;
};

// The "menus" folder in the running program's own files folder.
std::filesystem::path MenusFolderOfThisProgram();

}  // namespace dorvane
