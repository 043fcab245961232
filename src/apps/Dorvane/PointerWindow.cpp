/*
 * Lays out the door editor's main window at fixed pixel positions and keeps it in step with the
 * session. User actions call session methods, and the session's change notices come back through
 * changed, which updates the map, lists, markers, title and status lines for each kind of change.
 * Every failure goes to report, which shows an error box and then either continues or ends the
 * program through the prompts. The map, scroll bars and area and game buttons start disabled and
 * are enabled as a patch is opened and an area chosen.
 */
#include "apps/Dorvane/PointerWindow.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

#include "apps/Dorvane/DoorMapView.h"
#include "apps/Dorvane/DoorPictures.h"
#include "apps/Dorvane/Prompts.h"
#include "core/doors/HelpTexts.h"
#include "core/image/ImagePaths.h"
#include "core/menus/MenuFiles.h"
#include "widgets/MenuPictures.h"
#include "widgets/Text.h"
#include "widgets/UndoActions.h"

namespace dorvane {

namespace {

// The window's fixed layout, in pixels.
constexpr int kMargin = 8;
constexpr int kMapWidth = rooms::kViewColumns * DoorMapView::kCellPixels;  // 256
constexpr int kMapHeight = rooms::kViewRows * DoorMapView::kCellPixels;    // 224
constexpr int kBar = 17;
constexpr int kButton = 44;
// The picture buttons sit 7 pixels below the horizontal bar: 8 + 224 + 17 + 7 = 256.
constexpr int kButtonsTop = kMargin + kMapHeight + kBar + 7;
// The door panel starts right of the vertical bar: 8 + 256 + 17 + 11 = 292.
constexpr int kPanelLeft = kMargin + kMapWidth + kBar + 11;
constexpr int kPanelWidth = 220;
constexpr int kPageHeight = 286;
// The panel holds a page, a 6-pixel gap and the page bar, so it is 286 + 6 + 17 = 309 high. That
// puts the status line at 8 + 309 + 6 = 323.
constexpr int kPanelHeight = kPageHeight + 6 + kBar;
constexpr int kStatusTop = kMargin + kPanelHeight + 6;
constexpr int kStatusHeight = 18;
// Where the doors lead: a list right of the door pages.
constexpr int kListWidth = 400;
// 292 + 220 + 11 + 400 + 8 makes the window 931 pixels wide.
constexpr int kWindowWidth = kPanelLeft + kPanelWidth + 11 + kListWidth + kMargin;
// Which area the working file in view holds, under the status line.
constexpr int kWorkingFileTop = kStatusTop + kStatusHeight + 4;
// The working-file line sits at 323 + 18 + 4 = 345. The window is then 345 + 18 + 8 = 371 high
// before the menu bar.
constexpr int kWindowHeight = kWorkingFileTop + kStatusHeight + kMargin;

// The horizontal bar's value is the view's origin column and the vertical bar's is its origin row
// step. An arrow click moves them by 8 and 1, and a page by 16 and 2.
constexpr int kHorizontalStep = 8;
constexpr int kHorizontalPage = 16;
constexpr int kVerticalStep = 1;
constexpr int kVerticalPage = 2;

const QColor kChosenList(255, 255, 0);
const QColor kPageTitle(96, 56, 24);

// Images with and without a copier header; the chooser ignores letter case.
const QString kImagePatterns = QStringLiteral("*.SMC;*.SFC");
const QString kNew = QStringLiteral("&New");
const QString kOpen = QStringLiteral("&Open");
const QString kOtherAreas = QStringLiteral("&Other Areas");
const QString kRightHalf = QStringLiteral("Right 1/2 a tile");
const QString kDownHalf = QStringLiteral("Down 1/2 a tile");

// Marks the list that holds the chosen door with a yellow background and bold text. Other lists go
// back to white and normal weight.
void styleList(QComboBox* list, bool chosen) {
    QPalette palette = list->palette();
    palette.setColor(QPalette::Button, chosen ? kChosenList : QColor(Qt::white));
    palette.setColor(QPalette::Base, chosen ? kChosenList : QColor(Qt::white));
    list->setPalette(palette);
    QFont font = list->font();
    font.setBold(chosen);
    list->setFont(font);
}

QToolButton* pictureButton(QWidget* parent, const QIcon& icon, const QString& tip) {
    auto* button = new QToolButton(parent);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setToolTip(tip);
    button->setAutoRaise(false);
    return button;
}

}  // namespace

PointerWindow::PointerWindow(std::filesystem::path menusFolder, Prompts& prompts,
                             romimage::Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      menusFolder_(std::move(menusFolder)),
      prompts_(prompts),
      messages_(messages),
      unknownTile_(UnknownTilePicture()) {
    setWindowIcon(DorvaneIcon());
    setWindowTitle(widgets::QText(kInitialCaption));
    buildWidgets();
    setFixedSize(kWindowWidth, kWindowHeight);
    buildDoorsList();
    buildMenus();
    buildEditMenu();
    // The size is set again once the menus exist, adding the menu bar's height to the fixed
    // layout.
    setFixedSize(kWindowWidth, kWindowHeight + menuBar_->height());
    // The change handler is attached before LoadMenus, so any change notice that loading sends
    // reaches changed.
    session_.onChanged([this](const Change& change) { changed(change); });
    session_.LoadMenus(menusFolder_);
    // The first page in front, door 0 chosen.
    pageScroll_->setValue(0);
    // The first door is selected through the session, the same path a user's choice takes.
    ChooseDoor(0, 0);
}

PointerWindow::~PointerWindow() = default;

void PointerWindow::buildWidgets() {
    map_ = new DoorMapView(this);
    map_->setObjectName(QStringLiteral("Map"));
    map_->target()->setObjectName(QStringLiteral("Target"));
    map_->setGeometry(kMargin, kMargin, kMapWidth, kMapHeight);
    map_->setEnabled(false);
    // Hovering moves the cursor square and pressing places a door. Both do nothing until an area
    // is chosen.
    connect(map_, &DoorMapView::cellHovered, this, &PointerWindow::mapHovered);
    connect(map_, &DoorMapView::cellPressed, this, &PointerWindow::mapPressed);

    vScroll_ = new QScrollBar(Qt::Vertical, this);
    vScroll_->setGeometry(kMargin + kMapWidth, kMargin, kBar, kMapHeight);
    vScroll_->setSingleStep(kVerticalStep);
    vScroll_->setPageStep(kVerticalPage);
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    hScroll_->setGeometry(kMargin, kMargin + kMapHeight, kMapWidth, kBar);
    hScroll_->setSingleStep(kHorizontalStep);
    hScroll_->setPageStep(kHorizontalPage);
    for (QScrollBar* bar : {hScroll_, vScroll_}) {
        // Both bars start with an empty range and disabled, and areaChosen sets their range. Each
        // bar passes itself to scrolled so that it can be disabled while the view moves.
        bar->setRange(0, 0);
        bar->setEnabled(false);
        connect(bar, &QScrollBar::valueChanged, this, [this, bar] { scrolled(bar); });
    }

    halfTileButton_ = new QToolButton(this);
    halfTileButton_->setText(QStringLiteral("#"));
    halfTileButton_->setToolTip(QStringLiteral("Half-tile offsets"));
    halfTileButton_->setGeometry(kMargin + kMapWidth, kMargin + kMapHeight, kBar, kBar);

    patchFileButton_ = pictureButton(this, KeyIcon(), QStringLiteral("Pointer Patch"));
    openAreaButton_ = pictureButton(this, FolderGlobeIcon(), QStringLiteral("Open Area"));
    patchToGameButton_ = pictureButton(this, CartridgeIcon(), QStringLiteral("Patch to Game"));
    int left = kMargin;
    // The three buttons are 44 pixels wide with 4 pixels between them, at x 8, 56 and 104.
    for (QToolButton* button : {patchFileButton_, openAreaButton_, patchToGameButton_}) {
        button->setGeometry(left, kButtonsTop, kButton, kButton);
        left += kButton + 4;
    }
    openAreaButton_->setEnabled(false);
    patchToGameButton_->setEnabled(false);
    connect(patchToGameButton_, &QToolButton::clicked, this, &PointerWindow::PatchToGame);

    helpButton_ = new QPushButton(QStringLiteral("?"), this);
    helpButton_->setToolTip(QStringLiteral("Help"));
    // The help button's right edge lines up with the vertical bar's: 8 + 256 + 17 - 32 = 249, plus
    // its width of 32.
    helpButton_->setGeometry(kMargin + kMapWidth + kBar - 32, kButtonsTop + 8, 32, 28);
    connect(helpButton_, &QPushButton::clicked, this, [this] { showHelpText(kMainHelp); });

    status_ = new QLabel(this);
    status_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    status_->setIndent(4);
    status_->setGeometry(kMargin, kStatusTop, kWindowWidth - 2 * kMargin, kStatusHeight);
    workingFileLine_ = new QLabel(this);
    workingFileLine_->setObjectName(QStringLiteral("WorkingFile"));
    workingFileLine_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    workingFileLine_->setIndent(4);
    workingFileLine_->setGeometry(kMargin, kWorkingFileTop, kWindowWidth - 2 * kMargin,
                                  kStatusHeight);

    doorPanel_ = new QWidget(this);
    doorPanel_->setGeometry(kPanelLeft, kMargin, kPanelWidth, kPanelHeight);
    doorHint_ = new QLabel(
        QStringLiteral("The doors show here once a pointer patch is open and an area chosen."),
        doorPanel_);
    doorHint_->setGeometry(8, 8, kPanelWidth - 16, 60);
    doorHint_->setWordWrap(true);
    doorHint_->setEnabled(false);
    pages_ = new QStackedWidget(doorPanel_);
    pages_->setGeometry(0, 0, kPanelWidth, kPageHeight);
    // Page 0 holds lists 0 to kListsPerPage - 1 and page 1 holds the next kListsPerPage. These
    // page numbers are also the page bar's values.
    pages_->addWidget(buildDoorPage(DoorPage::ComingOutOf, 0));
    pages_->addWidget(buildDoorPage(DoorPage::Entering, kListsPerPage));
    pageScroll_ = new QScrollBar(Qt::Horizontal, doorPanel_);
    pageScroll_->setRange(0, 1);
    pageScroll_->setPageStep(1);
    pageScroll_->setToolTip(QStringLiteral("Coming OUT OF / ENTERING"));
    pageScroll_->setGeometry(kPanelWidth - 72, kPageHeight + 6, 72, kBar);
    pageLabel_ = new QLabel(QStringLiteral("OUT OF  |  ENTERING"), doorPanel_);
    pageLabel_->setGeometry(0, kPageHeight + 6, kPanelWidth - 80, kBar);
    pageLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(pageScroll_, &QScrollBar::valueChanged, pages_, &QStackedWidget::setCurrentIndex);
    // The pages and their bar stay hidden, with the hint showing instead, until areaChosen shows
    // them.
    pages_->hide();
    pageScroll_->hide();
    pageLabel_->hide();
}

QWidget* PointerWindow::buildDoorPage(DoorPage page, int firstList) {
    auto* frame = new QWidget;
    frame->setAutoFillBackground(true);
    const bool out = page == DoorPage::ComingOutOf;
    auto* title = new QLabel(widgets::QText(out ? kComingOutOfTitle : kEnteringTitle), frame);
    title->setGeometry(0, 0, kPanelWidth, 24);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAutoFillBackground(true);
    QPalette band = title->palette();
    band.setColor(QPalette::Window, kPageTitle);
    band.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(band);

    for (int k = 0; k < kListsPerPage; ++k) {
        // n counts lists across both pages. It indexes lists_ and is passed to ChooseDoor. List
        // n's entries are doors firstDoor onwards in order, so a combo position plus firstDoor
        // gives the door number.
        const int n = firstList + k;
        const DoorList& list = DoorLists()[static_cast<std::size_t>(n)];
        auto* label = new QLabel(widgets::QText(list.label), frame);
        label->setGeometry(8, 32 + 60 * k, kPanelWidth - 16, 18);
        auto* combo = new QComboBox(frame);
        combo->setGeometry(8, 52 + 60 * k, kPanelWidth - 16, 24);
        for (int d = 0; d < list.doorCount; ++d) {
            combo->addItem(widgets::QText(DoorAt(list.firstDoor + d)->name));
        }
        combo->setCurrentIndex(-1);
        combo->setMaxVisibleItems(list.doorCount);
        // A wheel turned over the lists on its way elsewhere chooses nothing.
        combo->setFocusPolicy(Qt::StrongFocus);
        // The window filters each list's events, and eventFilter stops wheel events there.
        combo->installEventFilter(this);
        styleList(combo, false);
        connect(combo, &QComboBox::activated, this,
                [this, n](int position) { ChooseDoor(n, position); });
        lists_[static_cast<std::size_t>(n)] = combo;
    }
    auto* help = new QPushButton(QStringLiteral("?"), frame);
    help->setToolTip(QStringLiteral("Help"));
    help->setGeometry(kPanelWidth - 36, kPageHeight - 30, 28, 26);
    connect(help, &QPushButton::clicked, this,
            [this, out] { showHelpText(out ? kComingOutOfHelp : kEnteringHelp); });
    // Slot 0 holds the coming-out-of page's help button and slot 1 the entering page's.
    pageHelp_[out ? 0 : 1] = help;
    return frame;
}

void PointerWindow::buildMenus() {
    patchFileMenu_ = new QMenu(QStringLiteral("&Pointer Patch"), this);
    connect(patchFileMenu_->addAction(kNew), &QAction::triggered, this, &PointerWindow::NewPatch);
    connect(patchFileMenu_->addAction(kOpen), &QAction::triggered, this, &PointerWindow::OpenPatch);

    openAreaMenu_ = new QMenu(QStringLiteral("&Open Area"), this);
    // There is one action per map kind, and each calls ChooseMap with its own kind.
    for (MapKind kind : kMapKinds) {
        connect(openAreaMenu_->addAction(widgets::QText(MapKindOf(kind).item)), &QAction::triggered,
                this, [this, kind] { ChooseMap(kind); });
    }
    openAreaMenu_->addSeparator();
    otherAreasAction_ = openAreaMenu_->addAction(kOtherAreas);
    // Other Areas stays disabled until the first move that comes from choosing an area.
    otherAreasAction_->setEnabled(false);
    connect(otherAreasAction_, &QAction::triggered, this, &PointerWindow::ChooseOtherArea);

    halfTileMenu_ = new QMenu(QStringLiteral("#"), this);
    QAction* right = halfTileMenu_->addAction(kRightHalf);
    QAction* down = halfTileMenu_->addAction(kDownHalf);
    for (QAction* half : {right, down}) {
        half->setCheckable(true);
        // A click only toggles the session's offset. halfTilesSet then sets both check marks from
        // the session, not from the click.
        connect(half, &QAction::triggered, this, [this, half, right] {
            if (half == right) {
                session_.ToggleRightHalfTile();
            } else {
                session_.ToggleDownHalfTile();
            }
        });
    }

    const std::pair<QToolButton*, QMenu*> popups[] = {{patchFileButton_, patchFileMenu_},
                                                      {openAreaButton_, openAreaMenu_},
                                                      {halfTileButton_, halfTileMenu_}};
    // Each tool button pops up its menu as soon as it is pressed, and the style sheet hides the
    // menu arrow.
    for (const auto& [button, menu] : popups) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    }
}

// Searches the three menus in order for an action whose text matches the caption exactly. The
// first match is returned, and nullptr means none matched.
QAction* PointerWindow::action(const QString& caption) const {
    for (QMenu* menu : {patchFileMenu_, openAreaMenu_, halfTileMenu_}) {
        for (QAction* item : menu->actions()) {
            if (item->text() == caption) {
                return item;
            }
        }
    }
    return nullptr;
}

void PointerWindow::changed(const Change& change) {
    if (const auto* loaded = std::get_if<MenusLoaded>(&change)) {
        loadMenus(*loaded);
    } else if (const auto* opened = std::get_if<PatchOpened>(&change)) {
        patchOpened();
        showNotice(opened->notice);
    } else if (std::holds_alternative<DoorSelected>(change)) {
        doorSelected();
    } else if (std::holds_alternative<HalfTilesSet>(change)) {
        halfTilesSet();
    } else if (const auto* moved = std::get_if<ViewMoved>(&change)) {
        showMarkers();
        // A move caused by choosing an area resets the bars and panels through areaChosen. Any
        // other move redraws the view and carries a placed square along with the map.
        if (moved->how == ViewMoved::How::AreaChosen) {
            otherAreasAction_->setEnabled(true);
            areaChosen();
        } else {
            DrawView();
            placedSquareFollowsTheMap();
            // The cell under the pointer shows another tile now.
            lastCell_ = -1;
        }
    } else if (std::holds_alternative<DoorPlaced>(change) ||
               std::holds_alternative<TakenFromImage>(change) ||
               std::holds_alternative<PatchedToGame>(change)) {
        // Placing a door, taking from the image and patching to the game all refresh the door
        // display the same way.
        doorsChanged();
    } else if (const auto* read = std::get_if<ImageRead>(&change)) {
        doorsChanged();
        showNotice(read->notice);
    } else if (std::holds_alternative<HistoryStepped>(change)) {
        historyStepped();
    }
    // Every change, whether handled above or not, ends here. The undo and redo names are
    // refreshed, and Take From Image is enabled only when the selected door has an image record.
    undoActions_->refresh(session_.undoName(), session_.redoName());
    takeFromImage_->setEnabled(session_.ImageRecordOf(session_.selectedDoor()).has_value());
}

void PointerWindow::loadMenus(const MenusLoaded& loaded) {
    menuPictures_.clear();
    // Problems from the session and from each unreadable menu are joined into one report,
    // separated by single spaces.
    std::string problems = loaded.problems;
    for (widgets::MenuPicture& menu : widgets::LoadMenuPictures(session_.menus())) {
        if (!menu.unreadable.empty()) {
            problems += (problems.empty() ? "" : " ") + menu.unreadable;
        }
        // Every menu's picture is kept, even one that failed to load, so a picture's index matches
        // its menu's place.
        menuPictures_.push_back(std::move(menu.picture));
    }
    if (!session_.HasMenus()) {
        setWindowTitle(widgets::QText(kNoMenusCaption));
    }
    showStatus();
    if (!problems.empty()) {
        // The error box comes after the status is set, so the status already shows the
        // missing-menus text while the box is open.
        report(FaultError(FaultKind::MenuUnreadable, Step::LoadMenus, problems));
    }
}

QImage PointerWindow::menuCell(std::size_t entry) const {
    // An entry numbers cells across all menus, so entry e is cell e % kCellsPerMenu of menu e /
    // kCellsPerMenu. If a menu had 64 cells, entry 130 would be cell 2 of menu 2.
    const std::size_t menu = entry / menufile::kCellsPerMenu;
    const auto cell = static_cast<int>(entry % menufile::kCellsPerMenu);
    // A menu beyond the loaded list, or one whose picture is null, shows the unknown tile.
    if (menu >= menuPictures_.size() || menuPictures_[menu].isNull()) {
        return unknownTile_;
    }
    return widgets::MenuCellPicture(menuPictures_[menu], cell);
}

void PointerWindow::DrawView() {
    for (int cell = 0; cell < rooms::kViewCells; ++cell) {
        const auto match = session_.MatchCell(cell);
        // Each view cell shows the menu cell the session matches to it, or the unknown tile when
        // nothing matches.
        map_->setCellPicture(cell, match ? menuCell(*match) : unknownTile_);
    }
    // Cell borders are drawn only while the view shows an other area.
    map_->setCellBorders(session_.otherArea());
}

void PointerWindow::NewPatch() {
    const QString chosen = prompts_.chooseFile(this, QStringLiteral("Open what SMC file?"),
                                               kImagePatterns, lastFolder_);
    // An empty choice means the chooser was cancelled, and nothing changes.
    if (chosen.isEmpty()) {
        return;
    }
    // The folder is remembered before opening, so the next chooser starts there even if opening
    // fails.
    lastFolder_ = QFileInfo(chosen).absolutePath();
    if (const auto opened = session_.NewPatch(chosen.toStdString()); !opened) {
        report(opened.failure());
    }
}

void PointerWindow::OpenPatch() {
    const QString chosen = prompts_.chooseFile(this, QStringLiteral("Open what pointer patch?"),
                                               QStringLiteral("*.DVP"), lastFolder_);
    if (chosen.isEmpty()) {
        return;
    }
    lastFolder_ = QFileInfo(chosen).absolutePath();
    // The patch is opened by the base path of the chosen file, as ImageBasePath gives it.
    if (const auto opened = session_.OpenPatch(romimage::ImageBasePath(chosen.toStdString()));
        !opened) {
        report(opened.failure());
    }
}

void PointerWindow::OpenAtStart(const QString& path) {
    lastFolder_ = QFileInfo(path).absolutePath();
    if (const auto opened = session_.OpenAtStart(path.toStdString()); !opened) {
        report(opened.failure());
    }
}

void PointerWindow::patchOpened() {
    // Opening a patch enables the area and game buttons and puts the patch file's name in the
    // title.
    openAreaButton_->setEnabled(true);
    patchToGameButton_->setEnabled(true);
    setWindowTitle(QStringLiteral("Dorvane - ") +
                   QFileInfo(QString::fromStdString(session_.patchPath())).fileName());
    showStatus();
    showDoorsList();
    showMarkers();
}

void PointerWindow::ChooseMap(MapKind kind) {
    if (const auto chosen = session_.ChooseMap(kind); !chosen) {
        report(chosen.failure());
    }
}

void PointerWindow::ChooseOtherArea() {
    // Other areas can be chosen only while an area is in view. Cancelling the dialog changes
    // nothing.
    if (!session_.AreaChosen()) {
        return;
    }
    const auto entry = prompts_.chooseArea(this);
    if (!entry) {
        return;
    }
    if (const auto chosen = session_.ChooseOtherArea(*entry); !chosen) {
        report(chosen.failure());
    }
}

void PointerWindow::areaChosen() {
    const MapKindInfo& info = MapKindOf(*session_.mapKind());
    {
        // Blocking the bars' signals stops these range and value changes from calling scrolled and
        // moving the view a second time.
        const QSignalBlocker blockH(hScroll_);
        const QSignalBlocker blockV(vScroll_);
        hScroll_->setRange(0, info.horizontalMaximum);
        vScroll_->setRange(0, info.verticalMaximum);
        hScroll_->setValue(session_.originColumn());
        vScroll_->setValue(session_.originRowStep());
    }
    DrawView();
    map_->setEnabled(true);
    doorHint_->hide();
    pages_->show();
    pageScroll_->show();
    pageLabel_->show();
    hScroll_->setEnabled(true);
    vScroll_->setEnabled(true);
    // The square stays hidden until the pointer moves over the new view. Resetting lastCell_ makes
    // that first hover take effect even on the old cell.
    lastCell_ = -1;
    map_->target()->hide();
    // The title shows the no-working-file caption when the view has no working file, and the
    // area's name otherwise.
    setWindowTitle(QString::fromStdString(session_.viewState() == ViewState::NoWorkingFile
                                              ? session_.NoWorkingFileCaption()
                                              : session_.areaName()));
    showStatus();
}

bool PointerWindow::eventFilter(QObject* watched, QEvent* event) {
    // A wheel event on any door list is ignored and stopped there, so the list's choice does not
    // change. Every other event goes on as usual.
    if (event->type() == QEvent::Wheel) {
        for (QComboBox* list : lists_) {
            if (watched == list) {
                event->ignore();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PointerWindow::placedSquareFollowsTheMap() {
    // A filled square marks a door that was just placed. After the view moves, movePlacedSquare
    // repositions it.
    if (map_->target()->filled()) {
        movePlacedSquare();
    }
}

void PointerWindow::scrolled(QScrollBar* bar) {
    // Scrolling does nothing until both a patch and an area exist.
    if (!session_.HasPatch() || !session_.AreaChosen()) {
        return;
    }
    // The bar that moved is disabled while ScrollTo runs and is enabled again afterwards, whether
    // or not the move succeeded.
    bar->setEnabled(false);
    const auto moved = session_.ScrollTo(hScroll_->value(), vScroll_->value());
    if (!moved) {
        // Abandoned: the bars show the origin the view still has.
        const QSignalBlocker blockH(hScroll_);
        const QSignalBlocker blockV(vScroll_);
        hScroll_->setValue(session_.originColumn());
        vScroll_->setValue(session_.originRowStep());
        lastCell_ = -1;
    }
    bar->setEnabled(true);
    // The failure is reported only after the bar is enabled again, so the bar is usable whether
    // the program goes on or ends.
    if (!moved) {
        report(moved.failure());
    }
}

void PointerWindow::halfTilesSet() {
    action(kRightHalf)->setChecked(session_.halfTiles().right);
    action(kDownHalf)->setChecked(session_.halfTiles().down);
    // Resetting lastCell_ makes the next hover place the square again with the new offsets.
    lastCell_ = -1;
}

void PointerWindow::ChooseDoor(int list, int position) {
    if (const auto selected = session_.SelectDoor(list, position); !selected) {
        report(selected.failure());
    }
}

void PointerWindow::doorSelected() {
    const int door = session_.selectedDoor();
    for (int n = 0; n < kDoorListCount; ++n) {
        const DoorList& list = DoorLists()[static_cast<std::size_t>(n)];
        // A list holds the door when the door lies in firstDoor to firstDoor + doorCount - 1. With
        // firstDoor 10 and doorCount 5 it holds doors 10 to 14, and door 12 is at position 2.
        const bool holds = door >= list.firstDoor && door < list.firstDoor + list.doorCount;
        QComboBox* combo = lists_[static_cast<std::size_t>(n)];
        styleList(combo, holds);
        // Setting the index in code does not emit activated, so this does not call ChooseDoor
        // again.
        if (holds && combo->currentIndex() != door - list.firstDoor) {
            combo->setCurrentIndex(door - list.firstDoor);
        }
    }
    showStatus();
    showDoorsList();
    showMarkers();
}

void PointerWindow::mapHovered(int cell) {
    // Hovers outside the view's cells, or over the same cell as last time, do nothing, so the
    // title is not rewritten on every move inside a cell.
    if (!session_.AreaChosen() || cell == lastCell_ || cell < 0 || cell >= rooms::kViewCells) {
        return;
    }
    lastCell_ = cell;
    TargetSquare* target = map_->target();
    target->setFilled(false);
    const HalfTileOffsets half = session_.halfTiles();
    // The square is shifted by kHalfTilePixels right or down for each half-tile offset that is on.
    target->move(map_->cellRect(cell).topLeft() +
                 QPoint(half.right ? kHalfTilePixels : 0, half.down ? kHalfTilePixels : 0));
    target->show();
    setWindowTitle(QString::fromStdString(session_.HoverCaption(cell)));
}

void PointerWindow::mapPressed(int cell, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !session_.AreaChosen()) {
        return;
    }
    mapHovered(cell);
    // The square is filled before PlaceDoor so that it shows where the door went. A refused
    // placement clears it again.
    map_->target()->setFilled(true);
    if (const auto placed = session_.PlaceDoor(cell); !placed) {
        map_->target()->setFilled(false);
        stepRefused(placed.failure(), "Place Door");
    }
}

void PointerWindow::showElided(QLabel* line, const QString& text) {
    // A text longer than the line ends in "…"; the tooltip holds it whole.
    const int room = line->contentsRect().width() - line->indent() - 4;
    line->setText(line->fontMetrics().elidedText(text, Qt::ElideRight, room));
    line->setToolTip(text);
}

void PointerWindow::showStatus() {
    QString text;
    if (!session_.HasMenus()) {
        text = QStringLiteral("No compiled menus in %1: every tile shows as unknown.")
                   .arg(QString::fromStdString(menusFolder_.string()));
    } else if (session_.viewState() == ViewState::NoWorkingFile) {
        text = QString::fromStdString(session_.NoWorkingFileCaption());
    } else if (session_.HasPatch()) {
        // The selected door's number is used as an index into the patch's slots to build its
        // summary.
        text = QString::fromStdString(
            DoorSummary(session_.selectedDoor(),
                        session_.patchSlots()[static_cast<std::size_t>(session_.selectedDoor())]));
    } else {
        text = QStringLiteral("Make or open a pointer patch with the key button.");
    }
    showElided(status_, text);
    showElided(workingFileLine_, QString::fromStdString(session_.WorkingFileNote()));
}

void PointerWindow::showHelpText(std::string_view text) {
    messages_.inform(kProgramName.toStdString(), std::string(text));
}

void PointerWindow::report(const romimage::Error& error) {
    // Once the program has ended, later failures are not shown.
    if (ended_) {
        return;
    }
    const ErrorBoxText box = errors_.Describe(error);
    messages_.fail(box.title, box.text);
    // Only an error whose description allows it asks whether to go on. Yes tells the describer and
    // keeps the program running, while No, or any error that cannot be continued, ends it.
    if (box.asksToContinue &&
        messages_.askYesNo(std::string(kContinueTitle), std::string(kContinueQuestion))) {
        errors_.Continued();
        return;
    }
    ended_ = true;
    prompts_.endProgram();
}

}  // namespace dorvane
