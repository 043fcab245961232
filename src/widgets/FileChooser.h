#pragma once

#include <functional>
#include <optional>

#include <QDialog>
#include <QSize>
#include <QStringList>

class QFileSystemModel;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeView;

namespace widgets {

// How a program's file chooser looks and what it offers.
struct FileChooserSetup {
    QString caption;
    QString folder;        // where it starts
    QStringList patterns;  // file name patterns, any letter case
    // Starts in the current folder when `folder` is empty or missing.
    bool currentFolderWhenMissing = false;
    // The folder's path above the lists, and a title over each list.
    bool titled = false;
    // The tree shows the file system's root as its one top item.
    bool showRootItem = false;
    // The tree also opens the start folder itself, not only those above it.
    bool openStartFolder = false;
    // "OPEN" (the default button) beside "CANCEL"; without it "CANCEL"
    // stands alone on the right and a file is chosen by double-clicking it.
    bool openButton = false;
    // "MAKE NEW" on the right, enabled when allowed; it asks for a name.
    bool makeNewButton = false;
    bool makeNewAllowed = false;
    std::function<std::optional<QString>(QWidget* parent)> askNewName;
    QSize size;  // the chooser's first size; empty: as its lists need
};

// A folder tree beside the files of the chosen folder that match the
// patterns (in name order, letter case ignored). The tree opens down to the
// start folder as its listing arrives, until the user takes it over.
class FileChooser : public QDialog {
    Q_OBJECT
  public:
    enum class Outcome { Cancelled, Chosen, MakeNew };

    explicit FileChooser(FileChooserSetup setup, QWidget* parent = nullptr);

    Outcome outcome() const { return outcome_; }
    // The chosen file's full path; empty unless one was chosen.
    QString chosenFile() const { return outcome_ == Outcome::Chosen ? text_ : QString(); }
    // The name given to "MAKE NEW", as typed.
    QString newName() const { return outcome_ == Outcome::MakeNew ? text_ : QString(); }

    const QString& folder() const { return folder_; }
    // Shows `folder`'s matching files.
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
    void buildLayout();
    void followStartFolder();
    void showFolderInTree();
    void folderListed(const QString& listed);
    void openChosen();
    void makeNew();
    void finish(Outcome outcome, const QString& text);

    FileChooserSetup setup_;
    Outcome outcome_ = Outcome::Cancelled;
    QString text_;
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

// Letter case spelt out for each letter of each extension ("*.[sS][mM][cC]"),
// for file dialogs whose filters tell letter case apart.
QStringList CaseBlindPatterns(const QStringList& extensions);

// Asks with the platform's own file dialog (the same on every desktop) for
// one existing file matching `patterns`, starting in `folder` or, when that
// is empty, in the current folder. Cancelling gives an empty path.
QString ChooseExistingFile(QWidget* parent, const QString& caption, const QString& filterName,
                           const QStringList& patterns, const QString& folder);

}  // namespace widgets
