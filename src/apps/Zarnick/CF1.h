#pragma once

#include <QDialog>

#include "apps/Zarnick/DesignerDialogs.h"

class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace zarnick {

// The designer's file chooser: a folder tree, the list of the chosen folder's
// files that match the patterns, and "OPEN", "CANCEL", "MAKE NEW". "MAKE NEW"
// asks for a menu name ("Menu Name?"); a cancelled or empty answer leaves the
// chooser open.
class CF1 : public QDialog {
    Q_OBJECT
  public:
    CF1(const ChooserSetup& setup, DesignerDialogs& dialogs, QWidget* parent = nullptr);

    const ChooserResult& result() const { return result_; }
    const QString& folder() const { return folder_; }
    // Shows `folder`'s matching files, in name order.
    void setFolder(const QString& folder);
    QStringList files() const;
    void selectFile(const QString& name);

    QTreeView* folderTree() const { return tree_; }
    QListWidget* fileList() const { return list_; }
    QPushButton* openButton() const { return open_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* makeNewButton() const { return makeNew_; }
    // Whether the tree shows the folder: every folder above it open, it
    // current and its row in view.
    bool startFolderShown() const;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showFolderInTree();
    void folderListed(const QString& listed);
    void openChosen();
    void makeNew();

    ChooserSetup setup_;
    DesignerDialogs& dialogs_;
    ChooserResult result_;
    QString folder_;
    bool opening_ = false;
    QFileSystemModel* folders_ = nullptr;
    QLabel* folderLine_ = nullptr;
    QTreeView* tree_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* makeNew_ = nullptr;
};

}  // namespace zarnick
