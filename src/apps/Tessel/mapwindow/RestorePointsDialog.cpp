/*
 * Lists the image's restore points as the core reads them and restores the one the user picks.
 * reload() rebuilds the rows in the order of history_.points, so a row's index is its point's
 * index, and restoreSelected() relies on this. restoreSelected() asks first, checks the listing
 * again before restoring, then reloads and reports. The note label under the list gathers errors,
 * damaged entries and the last restore's result, and hides when it has none.
 */
#include "apps/Tessel/mapwindow/RestorePointsDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/areaprops/RoomSession.h"
#include "widgets/Text.h"

namespace mapwindow {

namespace {

using widgets::QText;

constexpr int kNumberColumn = 0;
constexpr int kTimeColumn = 1;
constexpr int kActionColumn = 2;

}  // namespace

RestorePointsDialog::RestorePointsDialog(romimage::KnownImage image, romimage::Messages& messages,
                                         QWidget* parent)
    : QDialog(parent), image_(std::move(image)), messages_(messages) {
    // Only the file name is shown, in the title and in the intro.
    const QString name = QFileInfo(QText(image_.path().string())).fileName();
    setWindowTitle(QStringLiteral("Restore Points of ") + name);

    auto* intro = new QLabel(
        QStringLiteral("Every write keeps %1 as it was before it. Choose the write to go back "
                       "before:")
            .arg(name),
        this);
    intro->setWordWrap(true);

    list_ = new QTreeWidget(this);
    list_->setColumnCount(3);
    list_->setHeaderLabels(
        {QStringLiteral("Number"), QStringLiteral("Time"), QStringLiteral("Action")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->header()->setStretchLastSection(true);
    list_->header()->setSectionsMovable(false);
    // Wide enough for its texts before any row is there to measure.
    const QFontMetrics metrics = list_->fontMetrics();
    // No rows exist yet to size the columns from, so the widths come from the header text and a
    // sample time, padded by one and two line heights.
    list_->setColumnWidth(kNumberColumn,
                          metrics.horizontalAdvance(QStringLiteral("Number")) + metrics.height());
    list_->setColumnWidth(
        kTimeColumn,
        metrics.horizontalAdvance(QStringLiteral("0000-00-00 00.00.00")) + 2 * metrics.height());

    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(this);
    restoreButton_ = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::ActionRole);
    closeButton_ = buttons->addButton(QDialogButtonBox::Close);
    // Enabled only while a row is selected; reload() disables it again because clearing the list
    // drops the selection.
    restoreButton_->setEnabled(false);
    connect(restoreButton_, &QPushButton::clicked, this, [this] { restoreSelected(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemSelectionChanged, this,
            [this] { restoreButton_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { restoreSelected(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(list_, 1);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    resize(640, 380);
    reload();
}

void RestorePointsDialog::reload() {
    list_->clear();
    auto listed = romimage::ListRestorePoints(image_.path());
    // A failed listing leaves no rows, and its error text goes to the note.
    history_ = listed ? *listed : romimage::RestoreHistory{};
    for (const romimage::RestorePoint& point : history_.points) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(kNumberColumn, QString::number(point.number));
        item->setTextAlignment(kNumberColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(kTimeColumn, QText(point.time));
        item->setText(kActionColumn, QText(point.action));
        item->setToolTip(kActionColumn, QText(point.action));
    }
    restoreButton_->setEnabled(false);

    QStringList lines;
    if (!listed) {
        lines << QText(listed.error());
    } else if (history_.points.empty()) {
        lines << QStringLiteral(
            "There are no restore points yet: each write to the image will "
            "keep one.");
    }
    // Damaged entries follow any error or empty-list notice, one per line.
    for (const std::string& damaged : history_.damaged) {
        lines << QText(damaged);
    }
    note_->setText(lines.join(QLatin1Char('\n')));
    note_->setVisible(!lines.isEmpty());
}

bool RestorePointsDialog::restoreSelected() {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) {
        return false;
    }
    const int row = list_->indexOfTopLevelItem(selected.front());
    // The row must still index history_.points, which the rows were built from.
    if (row < 0 || static_cast<std::size_t>(row) >= history_.points.size()) {
        return false;
    }
    // Copied, since reload() below replaces history_.
    const romimage::RestorePoint point = history_.points[static_cast<std::size_t>(row)];
    if (!messages_.askYesNo(rooms::messages::kTitle,
                            "Bring back the image as it was before " + point.action + " at " +
                                point.time + "? The current image is kept as a restore point.")) {
        return false;
    }
    // Another write since the list was read numbers the points anew: never
    // bring back one the user did not choose.
    const auto now = romimage::ListRestorePoints(image_.path());
    // A failed listing counts as no points, so the check below refuses.
    const auto& points = now ? now->points : std::vector<romimage::RestorePoint>{};
    // The chosen point must sit at index number − 1 with the same time and action. For example,
    // number 3 is checked against points[2]; if a later write made a new point 1, the old third
    // point has moved and the comparison fails. A number of 0 wraps to a huge index and is refused
    // as well.
    const auto index = static_cast<std::size_t>(point.number - 1);
    if (index >= points.size() || points[index].time != point.time ||
        points[index].action != point.action) {
        messages_.fail(rooms::messages::kTitle,
                       "The restore points changed meanwhile. Nothing was restored; choose "
                       "again from the list as it is now.");
        reload();
        return false;
    }
    // Reloaded whether or not the restore worked, because a restore keeps the current image as a
    // new point and the numbers shift.
    const auto brought = romimage::RestoreImage(image_, point.number);
    reload();
    if (!brought) {
        messages_.fail(rooms::messages::kTitle, brought.error());
        return false;
    }
    const QString done = QStringLiteral("The image is back as it was before ") +
                         QText(point.action) + QStringLiteral(" at ") + QText(point.time) +
                         QStringLiteral(". Restore point 1 takes this back.");
    // Put in front of what reload() left in the note, so errors and damaged entries stay visible.
    note_->setText(note_->text().isEmpty() ? done : done + QLatin1Char('\n') + note_->text());
    note_->setVisible(true);
    // Listeners get what RestoreImage returned on success.
    emit restored(*brought);
    return true;
}

}  // namespace mapwindow
