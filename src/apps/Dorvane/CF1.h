#pragma once

#include <QDialog>

class QFileSystemModel;
class QListView;
class QPushButton;
class QTreeView;

namespace dorvane {

// The door editor's file chooser: a folder tree, the files of the chosen
// folder that match the patterns ("*.SMC;*.SFC", in any letter case), and "CANCEL". A file
// is chosen by double-clicking it.
class CF1 : public QDialog {
    Q_OBJECT
  public:
    CF1(const QString& caption, const QString& pattern, const QString& folder,
        QWidget* parent = nullptr);

    // The chosen file's full path, and that path without its last four
    // characters (the extension); empty until a file is chosen.
    QString chosenFile() const { return chosen_; }
    QString basePath() const;

    void showFolder(const QString& folder);
    QString shownFolder() const;

    QTreeView* folderTree() const { return folderTree_; }
    QListView* fileList() const { return fileList_; }
    QFileSystemModel* fileModel() const { return files_; }
    QPushButton* cancelButton() const { return cancelButton_; }

  private:
    QFileSystemModel* folders_ = nullptr;
    QFileSystemModel* files_ = nullptr;
    QTreeView* folderTree_ = nullptr;
    QListView* fileList_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QString chosen_;
};

}  // namespace dorvane
