#include "apps/Zarnick/CF1.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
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

namespace zarnick {

namespace {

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
                if (!current.isValid()) {
                    return;
                }
                const QString chosen = folders_->filePath(current);
                if (chosen != folder_) {
                    // The user took over: the tree stops finding the start folder.
                    opening_ = false;
                    setFolder(chosen);
                }
            });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { openChosen(); });
    connect(open_, &QPushButton::clicked, this, [this] { openChosen(); });
    connect(cancel_, &QPushButton::clicked, this, [this] {
        result_ = {};
        reject();
    });
    connect(makeNew_, &QPushButton::clicked, this, [this] { makeNew(); });

    setFolder(setup_.folder);
    // The tree is filled in the background, one folder at a time, and a
    // folder can only be opened once it is listed: each folder on the way
    // down is opened as its listing arrives, until the start folder shows.
    opening_ = true;
    connect(folders_, &QFileSystemModel::directoryLoaded, this, &CF1::folderListed);
    // Rows listed (and sorted) later move the start folder down: it is
    // centred again after each such change, once the tree has laid it out.
    const auto centreLater = [this] {
        QTimer::singleShot(0, this, [this] {
            const QModelIndex start = folders_->index(folder_);
            if (opening_ && start.isValid()) {
                tree_->scrollTo(start, QAbstractItemView::PositionAtCenter);
            }
        });
    };
    connect(folders_, &QAbstractItemModel::rowsInserted, this, centreLater);
    connect(folders_, &QAbstractItemModel::layoutChanged, this, centreLater);
    tree_->viewport()->installEventFilter(this);
    tree_->installEventFilter(this);
    tree_->verticalScrollBar()->installEventFilter(this);
    showFolderInTree();
}

bool CF1::startFolderShown() const {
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

void CF1::folderListed(const QString& listed) {
    if (!opening_) {
        return;
    }
    const QString below = listed.endsWith(QLatin1Char('/')) ? listed : listed + QLatin1Char('/');
    if (listed == folder_ || folder_.startsWith(below)) {
        showFolderInTree();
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
    tree_->expand(index);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

bool CF1::eventFilter(QObject* watched, QEvent* event) {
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

void CF1::setFolder(const QString& folder) {
    folder_ = QDir(folder).absolutePath();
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
    if (!item || !item->isSelected()) {
        result_ = {};
        reject();
        return;
    }
    result_ = {ChooserResult::Kind::Chosen, QDir(folder_).filePath(item->text())};
    accept();
}

void CF1::makeNew() {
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
