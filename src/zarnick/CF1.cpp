/*
 * A modal chooser with a fixed look: a titled folder tree, a titled file list, a folder line, and
 * the OPEN, CANCEL and MAKE NEW buttons. Every change of the tree's current folder refills the
 * file list through setFolder. At start, the dialog selects the start folder and centres it once
 * its parent folder has been listed, or when the dialog is shown. Each way out stores result_
 * before accept or reject, and a name for MAKE NEW is asked through dialogs_.
 */
#include "zarnick/CF1.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarnick {

namespace {

// Passed as both text arguments of askText.
const QString kMenuNamePrompt = QStringLiteral("Menu Name?");

}  // namespace

CF1::CF1(const ChooserSetup& setup, DesignerDialogs& dialogs, QWidget* parent)
    : QDialog(parent), setup_(setup), dialogs_(dialogs) {
    setWindowTitle(setup_.caption);
    setModal(true);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());

    tree_ = new QTreeView(this);
    tree_->setModel(folders_);
    tree_->setRootIndex(folders_->index(QDir::rootPath()));
    for (int column = 1; column < folders_->columnCount(); ++column) {
        tree_->hideColumn(column);
    }
    tree_->header()->hide();
    tree_->setMinimumSize(220, 260);

    list_ = new QListWidget(this);
    list_->setMinimumSize(220, 260);
    list_->setSortingEnabled(false);

    open_ = new QPushButton(QStringLiteral("OPEN"), this);
    cancel_ = new QPushButton(QStringLiteral("CANCEL"), this);
    makeNew_ = new QPushButton(QStringLiteral("MAKE NEW"), this);
    // makeNew checks the same flag again, so a disabled button is not the only guard.
    makeNew_->setEnabled(setup_.makeNewAllowed);
    open_->setDefault(true);

    auto* lists = new QHBoxLayout;
    auto* treeColumn = new QVBoxLayout;
    treeColumn->addWidget(new QLabel(QStringLiteral("Folders:"), this));
    treeColumn->addWidget(tree_);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(
        QStringLiteral("Files (%1):").arg(setup_.patterns.join(QLatin1Char(';'))), this));
    listColumn->addWidget(list_);
    lists->addLayout(treeColumn);
    lists->addLayout(listColumn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(cancel_);
    buttons->addStretch();
    buttons->addWidget(makeNew_);
    folderLine_ = new QLabel(this);
    folderLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(folderLine_);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Any change of the current folder relists the files, including the one made by
                // showFolderInTree.
                if (current.isValid()) {
                    setFolder(folders_->filePath(current));
                }
            });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { openChosen(); });
    connect(open_, &QPushButton::clicked, this, [this] { openChosen(); });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        result_ = {};
        reject();
    });
    connect(makeNew_, &QPushButton::clicked, this, [this] { makeNew(); });

    // An empty folder lists the current folder, since QDir of an empty path is ".".
    setFolder(setup_.folder);
    const QModelIndex start = folders_->index(folder_);
    // When the folder is not in the model yet, nothing is selected here; showEvent tries again.
    if (start.isValid()) {
        tree_->setCurrentIndex(start);
        tree_->expand(start);
        // The folders above load in the background; show the start folder
        // once its parent's list is in.
        const QString parentFolder = QFileInfo(folder_).absolutePath();
        connect(folders_, &QFileSystemModel::directoryLoaded, this,
                [this, parentFolder](const QString& loaded) {
                    if (loaded == parentFolder) {
                        showFolderInTree();
                    }
                });
    }
}

void CF1::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    showFolderInTree();
}

void CF1::showFolderInTree() {
    const QModelIndex index = folders_->index(folder_);
    if (!index.isValid()) {
        return;
    }
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent()) {
        tree_->expand(parent);
    }
    tree_->setCurrentIndex(index);
    // The tree lays out the expanded folders on its next pass.
    QTimer::singleShot(0, tree_, [this, index] {
        tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    });
}

void CF1::setFolder(const QString& folder) {
    folder_ = QDir(folder).absolutePath();
    // folderLine_ always exists here, so it is not tested.
    folderLine_->setText(QDir::toNativeSeparators(folder_));
    list_->clear();
    QDir dir(folder_);
    dir.setNameFilters(setup_.patterns);
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    list_->addItems(dir.entryList());
}

QStringList CF1::files() const {
    QStringList names;
    for (int row = 0; row < list_->count(); ++row) {
        names << list_->item(row)->text();
    }
    return names;
}

void CF1::selectFile(const QString& name) {
    const auto found = list_->findItems(name, Qt::MatchExactly);
    list_->setCurrentItem(found.isEmpty() ? nullptr : found.constFirst());
}

void CF1::openChosen() {
    const QListWidgetItem* item = list_->currentItem();
    // With no selected file, OPEN or a double-click ends the dialog as a rejection with an empty
    // result.
    if (!item || !item->isSelected()) {
        result_ = {};
        reject();
        return;
    }
    result_ = {ChooserResult::Kind::Chosen, QDir(folder_).filePath(item->text())};
    accept();
}

void CF1::makeNew() {
    // Returns with the dialog still open when making new menus is not allowed, or when the asked
    // name is missing or blank. A name that is kept is passed on untrimmed.
    if (!setup_.makeNewAllowed) {
        return;
    }
    const auto name = dialogs_.askText(this, kMenuNamePrompt, kMenuNamePrompt);
    if (!name || name->trimmed().isEmpty()) {
        return;
    }
    result_ = {ChooserResult::Kind::MakeNew, *name};
    accept();
}

}  // namespace zarnick
