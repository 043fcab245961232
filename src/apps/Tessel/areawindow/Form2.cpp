/*
 * Shows the area tool window docked to the map window's right edge: an area and menu-set chooser,
 * five stacked pages picked by a scroll bar, and a help panel. User choices go to MapWindow and
 * its RoomSession. The session's change callback and the map's areaShown, areaPatched,
 * stepsChanged and closing signals refresh the pages, so edits made anywhere, including undo and
 * redo, show up here. A timer keeps the window docked, and an application-wide key filter lets
 * only upper-case hex digits be typed into its widgets. The window closes only after the map
 * window announces that it is closing.
 */
#include "apps/Tessel/areawindow/Form2.h"

#include <filesystem>
#include <system_error>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "apps/Tessel/areawindow/AreaPages.h"
#include "apps/Tessel/areawindow/PalettePage.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/areaprops/AreaPanelTexts.h"
#include "core/image/Addressing.h"
#include "core/rooms/AreaCatalogue.h"
#include "widgets/SolidityColours.h"
#include "widgets/Text.h"
#include "widgets/UndoActions.h"

namespace areawindow {

namespace {

// The dock poll period: the window follows the map window's moves within a tenth of a second.
constexpr int kDockMs = 100;
const QColor kWarningRed(255, 192, 192);
const QColor kHelpYellow(255, 255, 192);

// The border is drawn from 0 to 15 so that, with a one-pixel pen, it stays inside the 16-pixel
// square.
QIcon squareIcon(const QColor& colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 15, 15);
    return QIcon(pixmap);
}

// Only upper-case digits count here; eventFilter turns lower-case a to f into upper case before
// they reach a field.
bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

}  // namespace

// CustomizeWindowHint with only TitleHint gives a title bar without close, minimise or maximise
// buttons.
Form2::Form2(mapwindow::MapWindow& map, romimage::Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint),
      map_(map),
      messages_(messages),
      areaList_(new QComboBox(this)),
      menuSetList_(new QComboBox(this)),
      solidity_(new QCheckBox(QStringLiteral("Show Solidity Instead of Graphics"), this)),
      pages_(new QStackedWidget(this)),
      pageScroll_(new QScrollBar(Qt::Horizontal, this)),
      help_(new QLabel(this)) {
    setWindowTitle(QString::fromLatin1(kWindowCaption));
    auto& session = map_.session();
    properties_ = new PropertiesPage(this);
    tiles_ = new TilePropertiesPage(session, messages_, this);
    graphics_ = new GraphicsPage(session, messages_, this);
    palette_ = new PalettePage(session, messages_, this);
    statistics_ = new StatisticsPage(session, messages_, this);
    // Changes made elsewhere, such as undo and redo in the map window, reach the pages through
    // this callback.
    session.onChanged([this](const rooms::SessionChange& change) { sessionChanged(change); });
    // The map window's steps, from here too: this window's edits are among them.
    auto* steps = new widgets::UndoActions(
        this, nullptr, [this] { map_.undoStep(); }, [this] { map_.redoStep(); });
    // The undo and redo labels follow the map window's steps; the first refresh below fills them
    // before any signal arrives.
    connect(&map_, &mapwindow::MapWindow::stepsChanged, steps, [this, steps] {
        steps->refresh(map_.session().undoName(), map_.session().redoName());
    });
    steps->refresh(map_.session().undoName(), map_.session().redoName());

    // The AREA frame.
    auto* area = new QGroupBox(QStringLiteral("AREA"), this);
    // The list index equals the area number, which chooseArea and areaShown use in both
    // directions.
    for (int i = 0; i < rooms::kAreaCount; ++i) {
        const auto name = rooms::AreaName(i);
        areaList_->addItem(widgets::QText(name));
    }
    areaList_->setMaxVisibleItems(24);
    for (const std::string_view prefix : rooms::MenuSetPrefixes()) {
        menuSetList_->addItem(widgets::QText(prefix));
    }
    menuSetList_->setMaxVisibleItems(18);
    menuSetList_->setToolTip(
        QStringLiteral("Menu set: the tile picker pages of the next area opened"));
    auto* areaLayout = new QGridLayout(area);
    areaLayout->addWidget(areaList_, 0, 0, 1, 3);
    areaLayout->addWidget(menuSetList_, 1, 0, 1, 3);
    areaLayout->addWidget(solidity_, 2, 0, 1, 3);
    // There is one button per solidTiles_ entry, coloured by SolidityColour(k). The tooltip names
    // the values each colour marks, and k of 2 or more covers every other value.
    for (std::size_t k = 0; k < solidTiles_.size(); ++k) {
        auto* button = new QToolButton(area);
        button->setIcon(squareIcon(widgets::SolidityColour(static_cast<int>(k))));
        button->setText(QStringLiteral("Solid Tile"));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setToolTip(k == 0   ? QStringLiteral("Values A0 and A8")
                           : k == 1 ? QStringLiteral("Value A1")
                                    : QStringLiteral("Every other value"));
        solidTiles_[k] = button;
        areaLayout->addWidget(button, 3, static_cast<int>(k));
    }

    // The order sets the page indexes used by showPage and PageHelpText: 0 properties, 1 tiles, 2
    // graphics, 3 palette, 4 statistics.
    for (QWidget* page :
         std::initializer_list<QWidget*>{properties_, tiles_, graphics_, palette_, statistics_}) {
        pages_->addWidget(page);
    }
    pageScroll_->setRange(0, kPageCount - 1);
    pageScroll_->setPageStep(1);
    pageScroll_->setToolTip(QStringLiteral("Pages"));

    help_->setWordWrap(true);
    help_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help_->setMargin(4);
    help_->setAutoFillBackground(true);
    help_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* helpArea = new QScrollArea(this);
    helpArea->setWidget(help_);
    helpArea->setWidgetResizable(true);
    helpArea->setFixedHeight(236);  // the opening warning whole

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(area);
    layout->addWidget(pages_, 1);
    layout->addWidget(pageScroll_);
    layout->addWidget(helpArea);
    setFixedWidth(380);

    // Open: the first area and graphics entry, the warning, page 0.
    areaList_->setCurrentIndex(0);
    // The opening warning uses the large bold red style; page help replaces it on the first page
    // change.
    showHelp(QString::fromStdString(WarningText()), true);
    pages_->setCurrentIndex(0);

    // activated fires only on user choices, so the program's own setCurrentIndex calls here and in
    // areaShown do not loop back.
    connect(areaList_, &QComboBox::activated, this, &Form2::chooseArea);
    connect(menuSetList_, &QComboBox::activated, this, &Form2::chooseMenuSet);
    connect(properties_, &PropertiesPage::edited, this, &Form2::storeAreaFields);
    connect(solidity_, &QCheckBox::toggled, this, [this](bool on) {
        map_.setSolidityMode(on);
        map_.DrawCells(mapwindow::MapWindow::kAllCells);
    });
    connect(pageScroll_, &QScrollBar::valueChanged, this, &Form2::showPage);
    connect(&map_, &mapwindow::MapWindow::areaShown, this, &Form2::areaShown);
    // After a patch the shown fields and the current tile are read back from the session.
    connect(&map_, &mapwindow::MapWindow::areaPatched, this, [this] {
        properties_->show(map_.session().fields());
        if (const int tile = tiles_->tileList()->currentRow(); tile >= 0) {
            tiles_->showTile(tile);
        }
    });
    // mapClosing_ must be set before close(), since closeEvent refuses every other close.
    connect(&map_, &mapwindow::MapWindow::closing, this, [this] {
        mapClosing_ = true;
        close();
    });
    connect(&dockTimer_, &QTimer::timeout, this, &Form2::dock);
    dockTimer_.start(kDockMs);
    // The filter sees key presses for every widget in the application; eventFilter itself limits
    // it to this window.
    qApp->installEventFilter(this);
}

int Form2::currentPage() const {
    return pages_->currentIndex();
}

// If the map refuses the area, the list goes back to the open area, or stays on the requested one
// when no area has been opened yet (openArea_ below 0).
void Form2::chooseArea(int area) {
    if (!map_.SelectArea(area)) {
        // The open area stays, and the list says so.
        const QSignalBlocker block(areaList_);
        areaList_->setCurrentIndex(openArea_ >= 0 ? openArea_ : area);
    }
}

// With no room open there is nothing to show. openArea_ is kept so that chooseArea can fall back
// to it.
void Form2::areaShown() {
    const auto& room = map_.session().descriptor();
    if (!room) {
        return;
    }
    openArea_ = room->area;
    {
        const QSignalBlocker block(areaList_);
        areaList_->setCurrentIndex(openArea_);
    }
    const rooms::AreaFields& fields = map_.session().fields();
    properties_->show(fields);
    menuSetList_->setCurrentText(QString::fromStdString(map_.session().menuSetPrefix()));
    tiles_->areaOpened(QString::fromStdString(fields.tilePropertiesPointer));
}

void Form2::storeAreaFields() {
    if (!map_.session().descriptor()) {
        return;  // nothing open yet: the fields show nothing to keep
    }
    if (auto change = map_.session().setAreaFields(properties_->typed()); !change) {
        messages_.fail(rooms::messages::kTitle, change.error());
    }
}

void Form2::chooseMenuSet() {
    if (auto change = map_.session().chooseMenuSet(menuSetList_->currentText().toStdString());
        !change) {
        messages_.fail(rooms::messages::kTitle, change.error());
    }
}

// Only area-field and tile-property changes are shown here; every other kind is ignored.
// setCurrentRow already redraws through currentRowChanged, but the explicit showTile also covers a
// row that was already current.
void Form2::sessionChanged(const rooms::SessionChange& change) {
    if (change.kind == rooms::ChangeKind::AreaFields) {
        properties_->show(map_.session().fields());
    } else if (change.kind == rooms::ChangeKind::TileProperties) {
        // An undone or redone entry is shown, as the user left it.
        const int tile = std::get<rooms::TilePropertiesChange>(change.detail).tile;
        if (tiles_->tileList()->currentRow() != tile) {
            tiles_->tileList()->setCurrentRow(tile);
        }
        tiles_->showTile(tile);
    }
}

// Called from anywhere other than the bar, setValue re-enters through valueChanged with a matching
// value and does the work there.
void Form2::showPage(int page) {
    if (page < 0 || page >= kPageCount) {
        return;
    }
    if (pageScroll_->value() != page) {
        pageScroll_->setValue(page);  // comes back here through the scroll bar
        return;
    }
    pages_->setCurrentIndex(page);
    // The first page change reads the first palette and the statistics, once.
    if (palette_->paletteList()->currentIndex() < 0 && !firstReadRunning_) {
        firstReadRunning_ = true;
        // A message of the reading waits for the user: meanwhile a held
        // arrow of the disabled bar stops stepping.
        const bool hadFocus = pageScroll_->hasFocus();
        pageScroll_->setEnabled(false);
        palette_->loadPalette(0);
        statistics_->read();
        pageScroll_->setEnabled(true);
        if (hadFocus) {
            pageScroll_->setFocus();
        }
        firstReadRunning_ = false;
        // The bar may have moved all the same: show its page.
        page = pageScroll_->value();
        pages_->setCurrentIndex(page);
    }
    showHelp(QString::fromStdString(PageHelpText(page, imageHeaderSize())), false);
}

// If the image file's size cannot be read, or CopierHeaderFor gives no answer for it,
// kCopierHeaderSize is used.
std::uint32_t Form2::imageHeaderSize() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(map_.session().imagePath(), error);
    const auto header = error ? std::nullopt : romimage::CopierHeaderFor(size);
    return header.value_or(romimage::kCopierHeaderSize);
}

// A warning is 12-point bold on red, and page help is 8-point plain on yellow; both use black
// text.
void Form2::showHelp(const QString& text, bool warning) {
    QFont font = help_->font();
    font.setPointSize(warning ? 12 : 8);
    font.setBold(warning);
    help_->setFont(font);
    QPalette colours = help_->palette();
    colours.setColor(QPalette::Window, warning ? kWarningRed : kHelpYellow);
    colours.setColor(QPalette::WindowText, Qt::black);
    help_->setPalette(colours);
    help_->setText(widgets::WithLineFeeds(text));
}

// Every close the user asks for is ignored; only the map window's closing lets this window go.
void Form2::closeEvent(QCloseEvent* event) {
    if (mapClosing_) {
        event->accept();
    } else {
        event->ignore();
    }
}

// The target is one pixel past the map frame's right edge: a frame with left 100 and width 800
// puts this window at x 900. The window is moved only when its position differs.
void Form2::dock() {
    const QRect main = map_.frameGeometry();
    const QPoint target(main.left() + main.width(), main.top());
    if (pos() != target) {
        move(target);
    }
}

// Only key presses in widgets of this window are looked at; everything else goes on unchanged.
bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) {
        return QWidget::eventFilter(watched, event);
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Only typed characters are filtered: moving, deleting, copying and
    // pasting keep working.
    if (text.isEmpty() || !text.at(0).isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return false;
    }
    const QChar c = text.at(0);
    if (isHexDigit(c)) {
        return false;
    }
    // A lower-case a to f is sent again as upper case with Shift added. That copy passes this
    // filter as a hex digit, and the original is dropped. For example, b arrives as B, while g or
    // a space is simply swallowed.
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) {
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers() | Qt::ShiftModifier,
                        QString(c.toUpper()), key->isAutoRepeat(),
                        static_cast<ushort>(key->count()));
        QCoreApplication::sendEvent(watched, &upper);
    }
    return true;
}

}  // namespace areawindow
