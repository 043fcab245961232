/*
 * A modal dialog for picking a file: a folder tree built on a QFileSystemModel that lists only
 * folders, beside the files of the current folder that match the setup's name patterns. Any change
 * of the tree's current folder goes through setFolder, which refills the file list. At start,
 * followStartFolder sets opening_ and reacts to folder listings, row insertions and layout changes
 * to open the tree down to the start folder and keep it centred. A mouse press, wheel, key or the
 * user moving the tree's current item clears opening_ and ends that following. The buttons end in
 * finish, which stores outcome_ and text_ before closing, and two free helpers build case-blind
 * patterns and run a plain QFileDialog.
 */
#include "widgets/FileChooser.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace widgets {

namespace {
// Minimum size of the tree and the file list, used only when the chooser is titled.
constexpr int kListWidth = 220;
constexpr int kListHeight = 260;
}  // namespace

FileChooser::FileChooser(FileChooserSetup setup, QWidget* parent)
    : QDialog(parent), setup_(std::move(setup)) {
    setWindowTitle(setup_.caption);
    setModal(true);

    // Only folders and drives are listed, without "." and "..", and watching starts at the root so
    // the whole file system can be browsed.
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    tree_ = new QTreeView(this);
    tree_->setModel(folders_);
    if (!setup_.showRootItem) {
        // Making the root's index the tree's root hides the root item, so its children are the top
        // rows.
        tree_->setRootIndex(folders_->index(QDir::rootPath()));
    }
    // Only column 0, the name, stays visible; the model's other columns are hidden.
    for (int column = 1; column < folders_->columnCount(); ++column) {
        tree_->hideColumn(column);
    }
    tree_->header()->hide();
    list_ = new QListWidget(this);
    list_->setSortingEnabled(false);
    cancel_ = new QPushButton(QStringLiteral("CANCEL"), this);
    if (setup_.openButton) {
        open_ = new QPushButton(QStringLiteral("OPEN"), this);
        open_->setDefault(true);
        connect(open_, &QPushButton::clicked, this, [this] { openChosen(); });
    } else {
        // Without OPEN there is no default button, and turning off auto-default keeps CANCEL from
        // becoming the default when it has focus, so Enter does not cancel.
        cancel_->setAutoDefault(false);
    }
    if (setup_.makeNewButton) {
        makeNew_ = new QPushButton(QStringLiteral("MAKE NEW"), this);
        makeNew_->setEnabled(setup_.makeNewAllowed);
        connect(makeNew_, &QPushButton::clicked, this, [this] { makeNew(); });
    }
    // buildLayout places open_ and makeNew_ by testing them for null, so it must run after they
    // are made or left null.
    buildLayout();

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) {
                    return;
                }
                const QString chosen = folders_->filePath(current);
                // showFolderInTree also sets the current index, but to folder_ itself, so that
                // change is skipped here and opening_ stays set; only a move to some other folder
                // counts as the user's.
                if (chosen != folder_) {
                    // The user took over: the tree stops finding the start folder.
                    opening_ = false;
                    setFolder(chosen);
                }
            });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { openChosen(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(Outcome::Cancelled, {}); });

    QString start = setup_.folder;
    // Without currentFolderWhenMissing, a missing folder is still passed on, and setFolder then
    // shows an empty list.
    if (setup_.currentFolderWhenMissing && (start.isEmpty() || !QDir(start).exists())) {
        start = QDir::currentPath();
    }
    // setFolder must come first: followStartFolder looks up folder_ in the model.
    setFolder(start);
    followStartFolder();
}

void FileChooser::buildLayout() {
    auto* lists = new QHBoxLayout;
    // Titled: a "Folders:" label and a "Files (…):" label, for example "Files (*.[sS][mM][cC]):".
    // Untitled: the two lists share the width equally through stretch factor 1.
    if (setup_.titled) {
        tree_->setMinimumSize(kListWidth, kListHeight);
        list_->setMinimumSize(kListWidth, kListHeight);
        auto* treeColumn = new QVBoxLayout;
        treeColumn->addWidget(new QLabel(QStringLiteral("Folders:"), this));
        treeColumn->addWidget(tree_);
        auto* listColumn = new QVBoxLayout;
        listColumn->addWidget(new QLabel(
            QStringLiteral("Files (%1):").arg(setup_.patterns.join(QLatin1Char(';'))), this));
        listColumn->addWidget(list_);
        lists->addLayout(treeColumn);
        lists->addLayout(listColumn);
    } else {
        lists->addWidget(tree_, 1);
        lists->addWidget(list_, 1);
    }
    auto* buttons = new QHBoxLayout;
    // With OPEN the buttons sit on the left; without it CANCEL is pushed to the right. MAKE NEW
    // always goes last.
    if (open_) {
        buttons->addWidget(open_);
        buttons->addWidget(cancel_);
        buttons->addStretch();
    } else {
        buttons->addStretch();
        buttons->addWidget(cancel_);
    }
    if (makeNew_) {
        buttons->addWidget(makeNew_);
    }
    auto* layout = new QVBoxLayout(this);
    if (setup_.titled) {
        // folderLine_ exists only when titled, so setFolder tests it for null.
        folderLine_ = new QLabel(this);
        folderLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(folderLine_);
    }
    layout->addLayout(lists);
    layout->addLayout(buttons);
    // An empty size leaves the dialog at the size its layout asks for.
    if (!setup_.size.isEmpty()) {
        resize(setup_.size);
    }
}

void FileChooser::followStartFolder() {
    // The tree is filled in the background, one folder at a time, and a
    // folder can only be opened once it is listed: each folder on the way
    // down is opened as its listing arrives, until the start folder shows.
    opening_ = true;
    // The connection stays in place; folderListed ignores listings once opening_ is cleared.
    connect(folders_, &QFileSystemModel::directoryLoaded, this, &FileChooser::folderListed);
    // Rows listed (and sorted) later move the start folder down: it is
    // centred again after each such change, once the tree has laid it out.
    const auto centreLater = [this] {
        QTimer::singleShot(0, this, [this] {
            const QModelIndex start = folders_->index(folder_);
            // This does nothing once the user has taken over, or while the start folder is not yet
            // in the model.
            if (opening_ && start.isValid()) {
                tree_->scrollTo(start, QAbstractItemView::PositionAtCenter);
            }
        });
    };
    connect(folders_, &QAbstractItemModel::rowsInserted, this, centreLater);
    connect(folders_, &QAbstractItemModel::layoutChanged, this, centreLater);
    // Mouse presses and wheel turns reach the viewport, keys reach the tree, and scroll bar drags
    // reach the scroll bar, so all three are watched to catch the user taking over.
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    tree_->verticalScrollBar()->installEventFilter(this);
    showFolderInTree();
}

// Returns false when the folder is not yet in the model. Every ancestor must be expanded, except
// the tree's root index, which is never drawn as a row. The folder must also be current, and its
// row must lie fully inside the viewport: a row whose top is at -5 counts as not shown.
bool FileChooser::startFolderShown() const {
    const QModelIndex index = folders_->index(folder_);
    if (!index.isValid()) {
        return false;
    }
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        if (!tree_->isExpanded(parent) && parent != tree_->rootIndex()) {
            return false;
        }
    }
    const QRect row = tree_->visualRect(index);
    return tree_->currentIndex() == index && row.top() >= 0 &&
           row.bottom() <= tree_->viewport()->rect().bottom();
}

void FileChooser::folderListed(const QString& listed) {
    if (!opening_) {
        return;
    }
    // The trailing slash stops a sibling from matching. With folder_ "/home/ann/maps", the listing
    // "/home" becomes "/home/" and matches, while "/home/an" becomes "/home/an/" and does not. "/"
    // already ends in a slash.
    const QString below = listed.endsWith(QLatin1Char('/')) ? listed : listed + QLatin1Char('/');
    if (listed == folder_ || folder_.startsWith(below)) {
        showFolderInTree();
    }
}

void FileChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs again once the dialog is shown, so the centring uses the viewport's shown size.
    showFolderInTree();
}

void FileChooser::showFolderInTree() {
    const QModelIndex index = folders_->index(folder_);
    // When the folder is not yet in the model, there is nothing to do; a later listing calls this
    // again.
    if (!index.isValid()) {
        return;
    }
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        // Expanding each ancestor asks the model to list it, and that listing comes back through
        // folderListed.
        tree_->expand(parent);
    }
    if (setup_.openStartFolder) {
        tree_->expand(index);
    }
    // This fires currentChanged with folder_'s own path, which the handler ignores.
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

bool FileChooser::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            // The user took over the tree: it no longer seeks the start folder.
            opening_ = false;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

void FileChooser::setFolder(const QString& folder) {
    // A relative path is resolved against the current folder: "maps" in "/home/ann" becomes
    // "/home/ann/maps". The tree is not moved.
    folder_ = QDir(folder).absolutePath();
    if (folderLine_) {
        folderLine_->setText(QDir::toNativeSeparators(folder_));
    }
    list_->clear();
    QDir dir(folder_);
    dir.setNameFilters(setup_.patterns);
    // Only readable regular files are listed; folders and hidden files are left out.
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    list_->addItems(dir.entryList());
}

QStringList FileChooser::files() const {
    QStringList names;
    for (int row = 0; row < list_->count(); ++row) {
        names << list_->item(row)->text();
    }
    return names;
}

void FileChooser::selectFile(const QString& name) {
    const auto found = list_->findItems(name, Qt::MatchExactly);
    // A name that is not in the list clears the current item. An item that is current but not
    // selected does not count in openChosen.
    list_->setCurrentItem(found.isEmpty() ? nullptr : found.constFirst());
}

void FileChooser::openChosen() {
    const QListWidgetItem* item = list_->currentItem();
    // OPEN or a double-click with nothing selected closes the dialog as cancelled.
    if (!item || !item->isSelected()) {
        finish(Outcome::Cancelled, {});
        return;
    }
    finish(Outcome::Chosen, QDir(folder_).filePath(item->text()));
}

void FileChooser::makeNew() {
    // Returns with the dialog still open when making new files is not allowed, no asker is set,
    // the asker returns nothing, or the name is blank. A name that is kept is passed on untrimmed.
    if (!setup_.makeNewAllowed || !setup_.askNewName) {
        return;
    }
    const auto name = setup_.askNewName(this);
    if (!name || name->trimmed().isEmpty()) {
        return;
    }
    finish(Outcome::MakeNew, *name);
}

void FileChooser::finish(Outcome outcome, const QString& text) {
    // The outcome and text are stored before accept or reject, so they are ready when exec
    // returns.
    outcome_ = outcome;
    text_ = text;
    if (outcome == Outcome::Cancelled) {
        reject();
    } else {
        accept();
    }
}

// Each extension is expected to carry its dot: ".smc" becomes "*.[sS][mM][cC]". Characters that
// are not letters are copied as they are, and an empty extension gives "*".
QStringList CaseBlindPatterns(const QStringList& extensions) {
    QStringList patterns;
    for (const QString& extension : extensions) {
        QString pattern = QStringLiteral("*");
        for (const QChar c : extension) {
            pattern +=
                c.isLetter() ? QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper()) : QString(c);
        }
        patterns << pattern;
    }
    return patterns;
}

QString ChooseExistingFile(QWidget* parent, const QString& caption, const QString& filterName,
                           const QStringList& patterns, const QString& folder) {
    QFileDialog dialog(parent, caption);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // This is Qt's own dialog. HideNameFilterDetails shows only the filter's name, for example
    // "Maps", and not its pattern list "(*.a *.b)".
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(QStringLiteral("%1 (%2)").arg(filterName, patterns.join(' ')));
    dialog.setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    if (parent) {
        dialog.move(parent->pos());
    }
    // Returns an empty string when the dialog is cancelled or nothing is selected; otherwise
    // returns the first selected path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace widgets
