#pragma once

#include "widgets/FileChooser.h"

namespace dorvane {

// The door editor's file chooser: a folder tree, the files of the chosen
// folder that match the patterns ("*.SMC;*.SFC", in any letter case), and
// "CANCEL". A file is chosen by double-clicking it.
class CF1 : public widgets::FileChooser {
    Q_OBJECT
  public:
    CF1(const QString& caption, const QString& pattern, const QString& folder,
        QWidget* parent = nullptr);

    // The chosen file's path without its last four characters (the
    // extension); empty until a file is chosen.
    QString basePath() const;

    void showFolder(const QString& folder) { setFolder(folder); }
    QString shownFolder() const { return folder(); }
};

}  // namespace dorvane
