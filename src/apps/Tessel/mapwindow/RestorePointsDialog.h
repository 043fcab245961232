#pragma once

#include <QDialog>

#include "core/image/ImageFile.h"
#include "core/image/Messages.h"
#include "core/image/RestorePoints.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace mapwindow {

// The image's restore points, newest first: the user picks one and brings
// back the image as it was before that write. The listing and the restore
// are the core's; this only shows them and asks.
class RestorePointsDialog : public QDialog {
    Q_OBJECT
  public:
    RestorePointsDialog(romimage::KnownImage image, romimage::Messages& messages,
                        QWidget* parent = nullptr);

    // Reads the restore points afresh.
    void reload();
    // The selected restore point brought back, after asking; false when the
    // user said No or the restore was refused (and said why).
    bool restoreSelected();

    QTreeWidget* list() const { return list_; }
    QPushButton* restoreButton() const { return restoreButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    QLabel* note() const { return note_; }

  signals:
    // The image on disk is now the one `point` held.
    void restored(const romimage::RestorePoint& point);

  private:
    romimage::KnownImage image_;
    romimage::Messages& messages_;
    romimage::RestoreHistory history_;
    QTreeWidget* list_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* restoreButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace mapwindow
