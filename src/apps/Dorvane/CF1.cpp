#include "apps/Dorvane/CF1.h"

#include <memory>

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/image/ImagePaths.h"

namespace dorvane {

namespace {
constexpr int kRowsSettleMs = 150;
}

CF1::CF1(const QString& caption, const QString& pattern, const QString& folder, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);

    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QDir::rootPath());
    folderTree_ = new QTreeView(this);
    folderTree_->setModel(folders_);
    for (int column = 1; column < folders_->columnCount(); ++column) {
        folderTree_->hideColumn(column);
    }
    folderTree_->header()->hide();

    files_ = new QFileSystemModel(this);
    // No CaseSensitive flag: "*.SMC" also lists "farm.smc". Several
    // patterns are separated by ";".
    files_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    files_->setNameFilters(pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    files_->setNameFilterDisables(false);
    fileList_ = new QListView(this);
    fileList_->setModel(files_);

    cancelButton_ = new QPushButton(QStringLiteral("CANCEL"), this);
    cancelButton_->setAutoDefault(false);

    connect(folderTree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) {
                    showFolder(folders_->filePath(current));
                }
            });
    connect(fileList_, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid() && !files_->isDir(index)) {
            chosen_ = files_->filePath(index);
            accept();
        }
    });
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* lists = new QHBoxLayout;
    lists->addWidget(folderTree_, 1);
    lists->addWidget(fileList_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    resize(520, 340);

    const QString start = folder.isEmpty() || !QDir(folder).exists() ? QDir::currentPath() : folder;
    const QModelIndex startIndex = folders_->index(start);
    folderTree_->setCurrentIndex(startIndex);
    // The tree fills in the background: open each folder on the way to the
    // start folder as it is listed, then show the start folder.
    const QString startFolder = folders_->filePath(startIndex);
    const QString parentFolder = folders_->filePath(startIndex.parent());
    auto opening = std::make_shared<QMetaObject::Connection>();
    *opening =
        connect(folders_, &QFileSystemModel::directoryLoaded, this,
                [this, startFolder, parentFolder, opening](const QString& loaded) {
                    const QModelIndex index = folders_->index(loaded);
                    if (!startFolder.startsWith(loaded) || !index.isValid()) {
                        return;
                    }
                    folderTree_->expand(index);
                    if (loaded == parentFolder || loaded == startFolder) {
                        disconnect(*opening);
                        // The listed rows reach the tree a moment later.
                        QTimer::singleShot(kRowsSettleMs, this, [this, startFolder] {
                            const QModelIndex start = folders_->index(startFolder);
                            folderTree_->setCurrentIndex(start);
                            folderTree_->scrollTo(start, QAbstractItemView::PositionAtCenter);
                        });
                    }
                });
    showFolder(start);
}

void CF1::showFolder(const QString& folder) {
    fileList_->setRootIndex(files_->setRootPath(folder));
}

QString CF1::shownFolder() const {
    return files_->rootPath();
}

QString CF1::basePath() const {
    return QString::fromStdString(romimage::ImageBasePath(chosen_.toStdString()));
}

}  // namespace dorvane
