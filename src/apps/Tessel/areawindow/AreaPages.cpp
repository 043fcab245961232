/*
 * Builds four of the area window's pages as group boxes. Each page lays out its hex fields, lists
 * and buttons and sends the user's actions to a shared RoomSession, reporting a returned error
 * through a Messages object. PropertiesPage holds no session: it fills its fields from AreaFields
 * handed to show() and reports user edits only through its edited signal. The other three pages
 * keep references to the session and the messages object, so both must outlive the pages. They
 * call session methods whose result holds either a value or an error text, and they pass that
 * error text to messages_.fail under kTitle.
 */
#include "apps/Tessel/areawindow/AreaPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "apps/Tessel/areawindow/HexField.h"
#include "core/areaprops/AreaPanelTexts.h"
#include "core/areaprops/GraphicsBlocks.h"
#include "core/areaprops/GraphicsTransfer.h"
#include "core/areaprops/RoomSession.h"
#include "core/image/HexText.h"
#include "core/image/Messages.h"
#include "widgets/Text.h"

namespace areawindow {

namespace {

// The label is parented to the page, so Qt deletes it along with the page; no pointer to it is
// kept.
QLabel* label(const QString& caption, QWidget* parent) {
    return new QLabel(caption, parent);
}

// kTitle is the caption of every failure and information box on these pages; only the recompress
// question uses its own caption.
constexpr const char* kTitle = rooms::messages::kTitle;
constexpr const char* kRecompressQuestion = "Recompress into ROM";

// setText would reset the cursor and selection even when the text is the same, so the text is
// compared first and left alone when equal.
void setTextIfOther(QLineEdit* field, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (field->text() != shown) {
        field->setText(shown);
    }
}

}  // namespace

// ---- page 0 ---------------------------------------------------------------

PropertiesPage::PropertiesPage(QWidget* parent)
    : QGroupBox(widgets::QText(kPageCaptions[kPropertiesPage]), parent),
      roomData_(new HexField(6, false, this)),
      objectPointer_(new HexField(6, false, this)),
      tablePointer_(new HexField(6, false, this)),
      allowTime_(new QCheckBox(QStringLiteral("Allow Time"), this)),
      scrollX_(new HexField(4, true, this)),
      scrollY_(new HexField(4, true, this)),
      screensWide_(new HexField(2, true, this)),
      screensHigh_(new HexField(2, true, this)) {
    for (HexField* field : {scrollX_, scrollY_}) {
        field->setToolTip(QString::fromLatin1(kScrollTooltip));
    }
    for (HexField* field : {screensWide_, screensHigh_}) {
        field->setToolTip(QString::fromLatin1(kScreensTooltip));
    }
    auto* layout = new QGridLayout(this);
    // Each pair takes the next grid row: captions go in column 0 and fields in column 1, so the
    // seven pairs fill rows 0 to 6, and Allow Time takes row 7 across both columns.
    const std::pair<const char*, QWidget*> rows[] = {{"Room Data 1 Pointer", roomData_},
                                                     {"Tile Object Pointer", objectPointer_},
                                                     {"Tile Table Pointer", tablePointer_},
                                                     {"Scroll X", scrollX_},
                                                     {"Scroll Y", scrollY_},
                                                     {"Screens Wide", screensWide_},
                                                     {"Screens High", screensHigh_}};
    int row = 0;
    for (const auto& [caption, field] : rows) {
        layout->addWidget(label(QString::fromLatin1(caption), this), row, 0);
        layout->addWidget(field, row, 1, Qt::AlignLeft);
        ++row;
    }
    layout->addWidget(allowTime_, row, 0, 1, 2);
    // The empty stretching column 2 keeps the fields at their own widths on the left, and the
    // stretching row below Allow Time pushes every row to the top.
    layout->setColumnStretch(2, 1);
    layout->setRowStretch(row + 1, 1);
    // showing_ is true only while show() fills the fields, so values put in by the program are
    // never reported as user edits.
    auto changed = [this] {
        if (!showing_) {
            emit edited();
        }
    };
    // Only the four header fields and the check box report changes; the three pointer fields are
    // shown but never reported.
    for (HexField* field : {scrollX_, scrollY_, screensWide_, screensHigh_}) {
        connect(field, &QLineEdit::textChanged, this, changed);
    }
    connect(allowTime_, &QCheckBox::stateChanged, this, changed);
}

// showing_ covers the check box too, because setCheckState emits stateChanged when the state
// changes. Any CheckState other than Checked is shown unchecked.
void PropertiesPage::show(const rooms::AreaFields& fields) {
    showing_ = true;
    setTextIfOther(roomData_, fields.roomData1Pointer);
    setTextIfOther(objectPointer_, fields.tileObjectPointer);
    setTextIfOther(tablePointer_, fields.tileTablePointer);
    allowTime_->setCheckState(fields.allowTime == rooms::CheckState::Checked ? Qt::Checked
                                                                             : Qt::Unchecked);
    setTextIfOther(scrollX_, fields.scrollX);
    setTextIfOther(scrollY_, fields.scrollY);
    setTextIfOther(screensWide_, fields.screensWide);
    setTextIfOther(screensHigh_, fields.screensHigh);
    showing_ = false;
}

// Only the check box and the four header fields are filled in; the pointer members of the returned
// AreaFields keep their default values.
rooms::AreaFields PropertiesPage::typed() const {
    rooms::AreaFields fields;
    fields.allowTime = allowTime_->checkState() == Qt::Checked ? rooms::CheckState::Checked
                                                               : rooms::CheckState::Unchecked;
    fields.scrollX = scrollX_->text().toStdString();
    fields.scrollY = scrollY_->text().toStdString();
    fields.screensWide = screensWide_->text().toStdString();
    fields.screensHigh = screensHigh_->text().toStdString();
    return fields;
}

// ---- page 1 ---------------------------------------------------------------

TilePropertiesPage::TilePropertiesPage(rooms::RoomSession& session, romimage::Messages& messages,
                                       QWidget* parent)
    : QGroupBox(widgets::QText(kPageCaptions[kTilePage]), parent),
      session_(session),
      messages_(messages),
      pointer_(new HexField(6, false, this)),
      list_(new QListWidget(this)),
      remember_(new QPushButton(QStringLiteral("Remember This Tile's Properties"), this)) {
    pointer_->setToolTip(QString::fromLatin1(kPropertyPointerTooltip));
    // The list row equals the tile number, and showTile and remember rely on that; each entry is
    // the number as two hex digits.
    for (int t = 0; t < kTileListEntries; ++t) {
        list_->addItem(QString::fromStdString(romimage::PadHex(static_cast<std::uint32_t>(t), 2)));
    }
    list_->setFixedWidth(56);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label(QStringLiteral("Tile Properties Pointer"), this), 0, 0, 1, 2);
    layout->addWidget(pointer_, 0, 2, Qt::AlignLeft);
    layout->addWidget(list_, 1, 0, 6, 1);
    // Byte k takes grid row 1 + k. With four bytes, as the header describes, rows 1 to 4 hold the
    // fields and the remember button sits under them in row 5.
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        auto*& field = fields_[static_cast<std::size_t>(k)];
        field = new HexField(2, true, this);
        layout->addWidget(label(QStringLiteral("Byte %1").arg(k), this), 1 + k, 1);
        layout->addWidget(field, 1 + k, 2, Qt::AlignLeft);
    }
    layout->addWidget(remember_, 5, 1, 1, 3, Qt::AlignLeft);
    layout->setColumnStretch(3, 1);
    layout->setRowStretch(6, 1);
    // Qt reports row -1 when no row is current, and showTile ignores it.
    connect(list_, &QListWidget::currentRowChanged, this, &TilePropertiesPage::showTile);
    connect(remember_, &QPushButton::clicked, this, &TilePropertiesPage::remember);
}

// The blocker stops setCurrentRow from calling showTile on its own. The explicit showTile(0) still
// redraws from the new area's block when row 0 was already current, because then no signal would
// fire at all.
void TilePropertiesPage::areaOpened(const QString& pointerText) {
    pointer_->setText(pointerText);
    const QSignalBlocker block(list_);
    list_->setCurrentRow(0);
    showTile(0);
}

void TilePropertiesPage::showTile(int tile) {
    if (tile < 0) {
        return;
    }
    // The texts come from the property block the session holds in memory, so they show unpatched
    // edits as well.
    const auto texts = TilePropertyTexts(session_.propertyBlock(), tile);
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        fields_[static_cast<std::size_t>(k)]->setText(
            QString::fromStdString(texts[static_cast<std::size_t>(k)]));
    }
}

// The typed texts go to the session as they stand and are not checked here; the session decides
// whether they are valid, and a refusal is shown as a failure. If no row is selected, nothing
// happens.
void TilePropertiesPage::remember() {
    const int tile = list_->currentRow();
    if (tile < 0) {
        return;
    }
    std::array<std::string, kTilePropertyBytes> texts;
    for (int k = 0; k < kTilePropertyBytes; ++k) {
        texts[static_cast<std::size_t>(k)] =
            fields_[static_cast<std::size_t>(k)]->text().toStdString();
    }
    if (auto change = session_.setTileProperties(tile, texts); !change) {
        messages_.fail(kTitle, change.error());
    }
}

// ---- page 2 ---------------------------------------------------------------

GraphicsPage::GraphicsPage(rooms::RoomSession& session, romimage::Messages& messages,
                           QWidget* parent)
    : QGroupBox(widgets::QText(kPageCaptions[kGraphicsPage]), parent),
      session_(session),
      messages_(messages),
      list_(new QComboBox(this)) {
    // chosenOffset maps the selected entry's text back through GraphicsOffset, so the list must
    // keep the exact texts from GraphicsList.
    for (const std::string_view entry : GraphicsList()) {
        list_->addItem(widgets::QText(entry));
    }
    list_->setCurrentIndex(0);
    list_->setMaxVisibleItems(20);
    auto* decompress = new QPushButton(QStringLiteral("Decompress from ROM"), this);
    auto* recompress = new QPushButton(QStringLiteral("Recompress into ROM"), this);
    // The object names let QObject::findChild reach the buttons, which are not kept as members.
    decompress->setObjectName(QStringLiteral("DecompressCommand1"));
    recompress->setObjectName(QStringLiteral("RecompressCommand1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(decompress);
    layout->addWidget(recompress);
    layout->addStretch();
    connect(decompress, &QPushButton::clicked, this, &GraphicsPage::decompress);
    connect(recompress, &QPushButton::clicked, this, &GraphicsPage::recompress);
}

std::uint32_t GraphicsPage::chosenOffset() const {
    return GraphicsOffset(list_->currentText().toStdString());
}

// With no image open, the button does nothing and no message is shown. On success the session
// returns a text, which is shown as information.
void GraphicsPage::decompress() {
    if (!session_.HasImage()) {
        return;
    }
    const auto saved = session_.exportGraphics(chosenOffset());
    if (saved) {
        messages_.inform(kTitle, saved.value());
    } else {
        messages_.fail(kTitle, saved.error());
    }
}

// The plan has three outcomes: Refuse shows its text as a failure and stops, Ask puts its text in
// a yes/no question where No stops, and any other step imports straight away.
void GraphicsPage::recompress() {
    if (!session_.HasImage()) {
        return;
    }
    const ImportPlan plan = session_.planGraphicsImport(chosenOffset());
    if (plan.step == ImportPlan::Step::Refuse) {
        messages_.fail(kTitle, plan.text);
        return;
    }
    if (plan.step == ImportPlan::Step::Ask && !messages_.askYesNo(kRecompressQuestion, plan.text)) {
        return;
    }
    if (auto change = session_.importGraphics(chosenOffset()); !change) {
        messages_.fail(kTitle, change.error());
    }
}

// ---- page 4 ---------------------------------------------------------------

StatisticsPage::StatisticsPage(rooms::RoomSession& session, romimage::Messages& messages,
                               QWidget* parent)
    : QGroupBox(widgets::QText(kPageCaptions[kStatisticsPage]), parent),
      session_(session),
      messages_(messages),
      season_(new QComboBox(this)),
      weekday_(new QComboBox(this)),
      day_(new QComboBox(this)) {
    auto* layout = new QGridLayout(this);
    auto* stats = label(QStringLiteral("STATS"), this);
    auto* love = label(QStringLiteral("LOVE"), this);
    QFont heading = stats->font();
    heading.setBold(true);
    stats->setFont(heading);
    love->setFont(heading);
    layout->addWidget(stats, 0, 0, 1, 2);
    layout->addWidget(love, 0, 3, 1, 2);
    // The first five stat fields fill column 0 and 1 under STATS, and the rest restart at row 1 in
    // column 3 and 4 under LOVE. For example, k = 7 gives row 1 + 7 % 5 = 3 and column 3.
    const auto fields = StatFields();
    constexpr std::size_t kLeftColumn = 5;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        fields_[k] = new HexField(fields[k].digits, true, this);
        const int row = 1 + static_cast<int>(k % kLeftColumn);
        const int column = k < kLeftColumn ? 0 : 3;
        layout->addWidget(label(widgets::QText(fields[k].label), this), row, column);
        layout->addWidget(fields_[k], row, column + 1, Qt::AlignLeft);
    }
    // The x10 note sits in column 2 beside the first field in the left column.
    layout->addWidget(label(QStringLiteral(" x10"), this), 1, 2);
    for (const std::string_view name : kWeekdays) {
        weekday_->addItem(widgets::QText(name));
    }
    // Day entries are decimal, zero-padded to two digits, from 00 up to kDayCount - 1, so the
    // index equals the day.
    for (int d = 0; d < kDayCount; ++d) {
        day_->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    }
    for (const std::string_view name : kSeasons) {
        season_->addItem(widgets::QText(name));
    }
    auto* date = new QHBoxLayout;
    date->addWidget(label(QStringLiteral("Date"), this));
    date->addWidget(weekday_);
    date->addWidget(day_);
    date->addWidget(season_);
    date->addStretch();
    layout->addLayout(date, 6, 0, 1, 5);
    auto* save = new QPushButton(QStringLiteral("Save"), this);
    save->setObjectName(QStringLiteral("SaveStatsCommand1"));
    layout->addWidget(save, 7, 0, 1, 2);
    layout->setColumnStretch(5, 1);
    layout->setRowStretch(8, 1);
    connect(save, &QPushButton::clicked, this, &StatisticsPage::save);
}

// If the read fails, the fields keep what they showed before. A missing weekday sets index -1,
// which leaves the combo box with no selection.
void StatisticsPage::read() {
    auto stats = session_.readStartingStatistics();
    if (!stats) {
        messages_.fail(kTitle, stats.error());
        return;
    }
    for (std::size_t k = 0; k < kStatFieldCount; ++k) {
        fields_[k]->setText(QString::fromStdString(stats->texts[k]));
    }
    season_->setCurrentIndex(stats->season);
    weekday_->setCurrentIndex(stats->weekday.value_or(-1));
    day_->setCurrentIndex(stats->day);
}

// With no image open, Save does nothing. An unselected season or day has index -1 and is stored as
// 0, while an unselected weekday leaves stats.weekday empty.
void StatisticsPage::save() {
    if (!session_.HasImage()) {
        return;
    }
    StartingStatistics stats;
    for (std::size_t k = 0; k < kStatFieldCount; ++k) {
        stats.texts[k] = fields_[k]->text().toStdString();
    }
    stats.season = std::max(0, season_->currentIndex());
    if (weekday_->currentIndex() >= 0) {
        stats.weekday = weekday_->currentIndex();
    }
    // The byte as read stands while no weekday is chosen.
    const auto& held = session_.startingStatistics();
    // If the statistics were never read, the session holds none and the byte is stored as 0.
    stats.weekdayByte = held ? held->weekdayByte : 0;
    stats.day = std::max(0, day_->currentIndex());
    if (auto change = session_.writeStartingStatistics(stats); !change) {
        messages_.fail(kTitle, change.error());
    }
}

}  // namespace areawindow
