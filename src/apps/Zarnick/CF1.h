#pragma once

#include "apps/Zarnick/DesignerDialogs.h"
#include "widgets/FileChooser.h"

namespace zarnick {

// The designer's file chooser: a folder tree, the list of the chosen folder's
// files that match the patterns, and "OPEN", "CANCEL", "MAKE NEW". "MAKE NEW"
// asks for a menu name ("Menu Name?"); a cancelled or empty answer leaves the
// chooser open.
class CF1 : public widgets::FileChooser {
    Q_OBJECT
  public:
    CF1(const ChooserSetup& setup, DesignerDialogs& dialogs, QWidget* parent = nullptr);

    ChooserResult result() const;
};

}  // namespace zarnick
