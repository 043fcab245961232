/*
 * Builds and runs the map editor window: the view grid with its scroll bars, the picker pages of
 * menu tiles, the tool frame and the status strip, all placed by fixed geometry from a MapLayout.
 * The window drives a session object. Scrolling sets the session's origin and reads its window of
 * cells again, and picking a tile stores the values that painting uses. Opening, restoring or
 * patching an area goes through the session, and then showAreaSteps resets the widgets. Cell
 * pictures are copied from the picker pages, so LoadMenus must fill the pages before DrawCells can
 * draw real tiles.
 */
#include "apps/Tessel/mapwindow/MapWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include "apps/Tessel/mapwindow/MapStatusBar.h"
#include "apps/Tessel/mapwindow/ProgramPictures.h"
#include "apps/Tessel/mapwindow/RestorePointsDialog.h"
#include "core/rooms/AreaFields.h"
#include "core/rooms/CellCaption.h"
#include "core/rooms/ViewWindow.h"
#include "widgets/CellPictureGrid.h"
#include "widgets/MenuPictures.h"
#include "widgets/ProgramFolder.h"
#include "widgets/SolidityColours.h"

namespace mapwindow {

namespace {

const QColor kPickerRed(128, 0, 0);
const QColor kButtonGrey(224, 224, 224);
const QColor kFocusYellow(255, 255, 150);
constexpr const char* kTitle = rooms::messages::kTitle;
constexpr int kHorizontalPageStep = 16;
constexpr int kVerticalPageStep = 8;

const QString kSnapshot = QStringLiteral("&Snapshot");
const QString kMapshot = QStringLiteral("&Mapshot");
const QString kMakeNullMenu = QStringLiteral("&Make Null Menu");
const QString kPaintbrush = QStringLiteral("&Paintbrush");
const QString kPointerPopUp = QStringLiteral("&Pointer Pop-Up");
const QString kSetPassword = QStringLiteral("&Set Password");
const QString kMakePatch = QStringLiteral("Make Pa&tch\u2026");
const QString kRestorePoints = QStringLiteral("&Restore Points\u2026");
const QString kView = QStringLiteral("&View");
const QString kView16 = QStringLiteral("&16x16");
const QString kView32 = QStringLiteral("&32x32");

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Copies a layout rectangle onto a widget; the position is relative to the widget's parent.
void place(QWidget* widget, const Rect& r) {
    widget->setGeometry(r.x, r.y, r.width, r.height);
}

QColor solidityColour(std::uint8_t value) {
    return widgets::SolidityColour(rooms::SolidityPicture(value));
}

}  // namespace

static QString AskForPassword(QWidget* parent) {
    return QInputDialog::getText(
        parent, QStringLiteral("Enter ROM Password."),
        QStringLiteral("What password for this ROM?\nCANCEL for no password."));
}

// All three places sit in the program's own files folder. The settings file takes the executable's
// base name with .ini, and menus is a subfolder.
ProgramPlaces ProgramPlaces::ofThisProgram() {
    const QFileInfo program(QCoreApplication::applicationFilePath());
    const std::filesystem::path folder = widgets::OwnFilesFolder();
    return {folder, folder / (program.completeBaseName().toStdString() + ".ini"), folder / "menus"};
}

// Order matters. The settings come first because the cell size decides the layout and the widget
// sizes. buildEditMenu needs the special menu and the view. buildStatusAndMarkers runs before
// applyLayout, which places statusBar_.
MapWindow::MapWindow(ProgramPlaces places, romimage::Messages& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      places_(std::move(places)),
      messages_(messages),
      session_(messages, places_.programFolder) {
    session_.onChanged([this](const rooms::SessionChange& change) { sessionChanged(change); });
    setWindowTitle(QStringLiteral("Tessel"));
    setWindowIcon(ProgramIcon());
    setColour(this, QPalette::Window, Qt::black);
    setAutoFillBackground(true);
    // Kept as a member function object so that the prompt can be replaced; by default it is the
    // input dialog below.
    passwordPrompt_ = AskForPassword;
    move(0, 0);
    readSettings();
    layout_ = LayOut(settings_.cellSize);
    buildWidgets();
    buildSpecialMenu();
    buildEditMenu();
    buildStatusAndMarkers();
    // Checks the View entry that matches the saved size; any size other than 32 checks the 16x16
    // entry.
    viewSizeActions_[settings_.cellSize == 32 ? 1 : 0]->setChecked(true);
    // Both toggles start off; the file's digits switch them on.
    if (settings_.paintbrushOn) {
        // Clearing the flag first lets runSpecialItem's toggle turn it back on, which also sets
        // the check mark and the cursor.
        settings_.paintbrushOn = false;
        runSpecialItem(kPaintbrush);
    }
    if (settings_.pointerPopUpOn) {
        settings_.pointerPopUpOn = false;
        runSpecialItem(kPointerPopUp);
    }
    applyLayout();
    LoadMenus();
    // No cell counts as hovered yet, so the first move over the view reports its cell.
    lastHoveredCell_ = kNoCell;
}

MapWindow::~MapWindow() = default;

// The guard remembers the settings path even when reading fails. On failure the error is shown and
// the default settings are used.
void MapWindow::readSettings() {
    auto digits = ReadSettingsFile(places_.settingsFile);
    settingsGuard_.remember(places_.settingsFile);
    if (!digits) {
        messages_.fail(kTitle, digits.error());
        settings_ = Settings{};
        return;
    }
    settings_ = SettingsFromDigits(digits.value());
}

void MapWindow::buildWidgets() {
    const int c = settings_.cellSize;
    view_ = new widgets::CellPictureGrid(rooms::kViewColumns, rooms::kViewRows, c, Qt::black, this);
    connect(view_, &widgets::CellPictureGrid::hovered, this, &MapWindow::viewHovered);
    connect(view_, &widgets::CellPictureGrid::pressed, this, &MapWindow::viewMousePressed);

    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    // Both bars start with no range; showAreaSteps sets the real maximums once an area is open.
    hScroll_->setRange(0, 0);
    vScroll_->setRange(0, 0);
    hScroll_->setPageStep(kHorizontalPageStep);
    vScroll_->setPageStep(kVerticalPageStep);
    connect(hScroll_, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(vScroll_, &QScrollBar::valueChanged, this, [this] { scrolled(); });

    rightFrame_ = new QWidget(this);
    pageStack_ = new QStackedWidget(rightFrame_);
    addPickerPage();

    toolFrame_ = new QWidget(rightFrame_);
    setColour(toolFrame_, QPalette::Window, Qt::black);
    toolFrame_->setAutoFillBackground(true);

    iScroll_ = new QScrollBar(Qt::Horizontal, toolFrame_);
    iScroll_->setRange(0, 0);
    iScroll_->setPageStep(1);
    // iScroll_ pages through the picker pages one at a time; showPage ignores numbers out of
    // range.
    connect(iScroll_, &QScrollBar::valueChanged, this, [this](int page) { showPage(page); });

    preview_ = new QLabel(toolFrame_);
    preview_->setToolTip(QStringLiteral("Preview of current tile"));
    preview_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    openButton_ = new QToolButton(toolFrame_);
    openButton_->setToolTip(QStringLiteral("Open From a Patch"));
    openButton_->setIcon(OpenButtonIcon());
    openButton_->hide();
    connect(openButton_, &QToolButton::clicked, this, [this] { OpenArea(); });

    patchButton_ = new QToolButton(toolFrame_);
    patchButton_->setToolTip(QStringLiteral("Patch to Game"));
    patchButton_->setIcon(PatchButtonIcon());
    patchButton_->setIconSize(QSize(28, 28));
    patchButton_->setEnabled(false);
    setColour(patchButton_, QPalette::Button, kButtonGrey);
    connect(patchButton_, &QToolButton::clicked, this, [this] { PatchToGame(); });

    customText_ = new QLineEdit(toolFrame_);
    // At most three digits, held by both the length limit and the validator; eventFilter also
    // drops other printable keys before they reach the box.
    customText_->setMaxLength(3);
    customText_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), customText_));
    QFont textFont(QStringLiteral("MS Sans Serif"));
    textFont.setStyleHint(QFont::SansSerif);
    textFont.setPixelSize(11);
    textFont.setBold(true);
    customText_->setFont(textFont);
    customText_->setFrame(false);
    customText_->setTextMargins(1, 0, 1, 0);
    setColour(customText_, QPalette::Base, Qt::white);
    setColour(customText_, QPalette::Text, Qt::black);
    customText_->installEventFilter(this);

    customButton_ = new QPushButton(QStringLiteral("C"), toolFrame_);
    customButton_->setToolTip(QStringLiteral("Custom Button"));
    QFont buttonFont(QStringLiteral("Comic Sans MS"));
    buttonFont.setStyleHint(QFont::SansSerif);  // where that face is missing
    buttonFont.setPixelSize(12);
    buttonFont.setBold(true);
    customButton_->setFont(buttonFont);
    setColour(customButton_, QPalette::Button, kButtonGrey);
    connect(customButton_, &QPushButton::clicked, this, [this] { applyCustomValue(); });

    specialButton_ = new QPushButton(QStringLiteral("Special"), toolFrame_);
    specialButton_->setToolTip(QStringLiteral("Special Features"));
    setColour(specialButton_, QPalette::Button, kButtonGrey);
    connect(specialButton_, &QPushButton::clicked, this,
            [this] { specialMenu_->popup(QCursor::pos()); });
    // Both buttons take the focus only by Tab, not by click, and share one flat grey style.
    for (QPushButton* button : {customButton_, specialButton_}) {
        button->setFocusPolicy(Qt::TabFocus);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: rgb(224, 224, 224); "
                           "border: 1px solid rgb(120, 120, 120); padding: 0; }"
                           "QPushButton:pressed { background: rgb(190, 190, 190); }"));
    }
}

// Each item is handled by its caption through runSpecialItem, so these caption constants are also
// the keys matched there and in specialAction.
void MapWindow::buildSpecialMenu() {
    specialMenu_ = new QMenu(QStringLiteral("&Special Features"), this);
    auto add = [this](QMenu* menu, const QString& caption) {
        QAction* action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, [this, caption] { runSpecialItem(caption); });
        return action;
    };
    for (const QString& caption : {kSnapshot, kMapshot, kMakeNullMenu}) {
        add(specialMenu_, caption);
    }
    specialMenu_->addSeparator();
    add(specialMenu_, kPaintbrush)->setCheckable(true);
    add(specialMenu_, kPointerPopUp)->setCheckable(true);
    specialMenu_->addSeparator();
    add(specialMenu_, kSetPassword);
    add(specialMenu_, kMakePatch);
    add(specialMenu_, kRestorePoints);
    QMenu* viewMenu = specialMenu_->addMenu(kView);
    // The group makes the two size entries exclusive.
    auto* sizes = new QActionGroup(viewMenu);
    viewSizeActions_[0] = add(viewMenu, kView16);
    viewSizeActions_[1] = add(viewMenu, kView32);
    for (QAction* action : viewSizeActions_) {
        action->setCheckable(true);
        sizes->addAction(action);
    }
}

// Searches the top level and one submenu level deep, matching the exact text including the
// ampersand. Returns null when nothing matches.
QAction* MapWindow::specialAction(const QString& caption) const {
    for (QAction* action : specialMenu_->actions()) {
        if (action->text() == caption) {
            return action;
        }
        if (QMenu* sub = action->menu()) {
            for (QAction* inner : sub->actions()) {
                if (inner->text() == caption) {
                    return inner;
                }
            }
        }
    }
    return nullptr;
}

void MapWindow::runSpecialItem(const QString& caption) {
    if (caption == kPaintbrush) {
        // The flag, the check mark and the cursor are changed together here, so they cannot drift
        // apart.
        settings_.paintbrushOn = !settings_.paintbrushOn;
        specialAction(kPaintbrush)->setChecked(settings_.paintbrushOn);
        setCursor(settings_.paintbrushOn ? PaintbrushCursor() : NormalCursor());
    } else if (caption == kPointerPopUp) {
        settings_.pointerPopUpOn = !settings_.pointerPopUpOn;
        specialAction(kPointerPopUp)->setChecked(settings_.pointerPopUpOn);
    } else if (caption == kSnapshot) {
        Snapshot();
    } else if (caption == kMapshot) {
        Mapshot();
    } else if (caption == kMakeNullMenu) {
        MakeNullMenu();
    } else if (caption == kSetPassword) {
        SetPassword();
    } else if (caption == kMakePatch) {
        MakePatch();
    } else if (caption == kRestorePoints) {
        RestorePoints();
    } else if (caption == kView16 || caption == kView32) {
        // The new size is laid out at the next start.
        const int before = settings_.cellSize;
        settings_.cellSize = caption == kView16 ? 16 : 32;
        if (!close()) {
            settings_.cellSize = before;  // the user stayed: so does the size
        }
        // Both check marks are set again from the size kept, so the menu does not show the clicked
        // entry after a cancel.
        viewSizeActions_[0]->setChecked(settings_.cellSize == 16);
        viewSizeActions_[1]->setChecked(settings_.cellSize == 32);
    }
}

void MapWindow::applyLayout() {
    const MapLayout& l = layout_;
    place(view_, l.view);
    place(vScroll_, l.vScroll);
    place(hScroll_, l.hScroll);
    place(rightFrame_, l.rightFrame);
    place(pageStack_, l.pickerPage);
    place(toolFrame_, l.toolFrame);
    place(iScroll_, l.iScroll);
    place(preview_, l.preview);
    place(openButton_, l.openButton);
    place(patchButton_, l.patchButton);
    place(customText_, l.customText);
    place(customButton_, l.customButton);
    place(specialButton_, l.specialButton);
    place(statusBar_, l.statusBar);
    // The window takes the layout's fixed size, which is why a new cell size takes effect only at
    // the next start.
    setFixedSize(l.window.width, l.window.height);
}

widgets::CellPictureGrid* MapWindow::addPickerPage() {
    auto* page =
        new widgets::CellPictureGrid(kPickerColumns, kPickerRows, settings_.cellSize, kPickerRed);
    // Each page captures its number when it is made. That number stays equal to its index in
    // pages_ and in the stack because LoadMenus removes pages only from the back.
    const int number = static_cast<int>(pages_.size());
    connect(page, &widgets::CellPictureGrid::hovered, this,
            [this, number](QPoint pixel, Qt::KeyboardModifiers) { pickerHovered(number, pixel); });
    connect(page, &widgets::CellPictureGrid::pressed, this,
            [this, number](QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers) {
                pickerPressed(number, pixel, button);
            });
    pages_.push_back(page);
    pageStack_->addWidget(page);
    return page;
}

int MapWindow::frontPage() const {
    return pageStack_->currentIndex();
}

void MapWindow::showPage(int page) {
    if (page >= 0 && page < pickerPageCount()) {
        pageStack_->setCurrentIndex(page);
    }
}

void MapWindow::setImage(const QString& imagePath, const QString& folder) {
    session_.SetImage(imagePath.toStdString());
    rememberedFolder_ = folder;
    setWindowTitle(QStringLiteral("Tessel: ") + QFileInfo(imagePath).fileName());
}

// Returns true when the area may be left: nothing is open, nothing is unpatched, the answer is No,
// or the patch after Yes succeeds. Cancel, or a failed patch, keeps the area.
bool MapWindow::leaveOpenArea() {
    if (!session_.descriptor() || !session_.hasUnpatchedEdits()) {
        return true;
    }
    switch (messages_.askYesNoCancel(kTitle, rooms::messages::kPatchFirst)) {
        case romimage::Answer::Yes:
            return PatchToGame();
        case romimage::Answer::No:
            return true;  // the edits stay in the working file, marked edited
        case romimage::Answer::Cancel:
            break;
    }
    return false;
}

// Steps in order: leave the open area, then answer the question about edits on other images, then
// decide whether to keep this area's unpatched edits. Only then is an area loaded.
bool MapWindow::SelectArea(int area) {
    if (!leaveOpenArea()) {
        return false;
    }
    // Loading would throw away edits the working file keeps: they may be
    // opened instead.
    // A run nobody watches keeps them: it must not lose the user's work.
    if (const std::string question = session_.OtherImagesEditsQuestion(area);
        !question.empty() && (!messages_.askYesNo(kTitle, question) || !messages_.attended())) {
        return false;
    }
    std::optional<int> kept = session_.UnpatchedEditsFor(area);
    // Declining drops the kept edits only in an attended run; an unattended run keeps them and
    // opens them.
    if (kept && !messages_.askYesNo(kTitle, rooms::messages::KeepEditsQuestion(*kept)) &&
        messages_.attended()) {
        kept.reset();
    }
    // With kept edits, the area given by UnpatchedEditsFor opens on its working file; otherwise
    // the requested area is read fresh.
    const int opening = kept.value_or(area);
    const bool opened = accepted(kept ? session_.SelectAreaKeepingWorkingFile(opening)
                                      : session_.SelectArea(opening));
    // An area whose working file could not be written is open all the same
    // (its patch is refused): the window shows it.
    if (!opened && !(session_.descriptor() && session_.descriptor()->area == opening)) {
        return false;
    }
    // Reached on success, and also when the session has the area open despite a failed result.
    showAreaSteps();
    return opened;
}

void MapWindow::RestorePoints() {
    if (!session_.HasImage()) {
        return;
    }
    // The dialog is made when none exists and reused otherwise; it deletes itself when closed.
    if (!restoreDialog_) {
        restoreDialog_ = new RestorePointsDialog(session_.knownImage(), messages_, this);
        restoreDialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(restoreDialog_, &RestorePointsDialog::restored, this,
                [this] { takeRestoredImage(); });
    }
    // Each opening reloads the list of restore points before the dialog is shown.
    restoreDialog_->reload();
    restoreDialog_->open();
    restoreDialog_->raise();
}

RestorePointsDialog* MapWindow::restorePointsDialog() const {
    return restoreDialog_;
}

void MapWindow::takeRestoredImage() {
    // With no area open there is nothing to read again: the session's image
    // moved on with the restore, which went through it.
    if (!session_.descriptor()) {
        return;
    }
    const int area = session_.descriptor()->area;
    // Without unpatched edits the area is read again from the restored image. With them, Yes also
    // reads it again, while No keeps the working file.
    const bool drop =
        !session_.hasUnpatchedEdits() ||
        messages_.askYesNo(
            kTitle, "Area " + std::to_string(area) +
                        " has changes that are not patched to the game. Read it again from the "
                        "restored image and drop them?\r\nNo keeps its map and exits as they are "
                        "in the working file; its fields and tile properties are read again.");
    // Straight to the session: the user has answered for the edits already.
    accepted(drop ? session_.SelectArea(area) : session_.SelectAreaKeepingWorkingFile(area));
    showAreaSteps();
}

// Runs from the open button: the session's OpenArea result goes to accepted, and the widgets reset
// as they do for a selected area.
void MapWindow::OpenArea() {
    if (!session_.descriptor()) {
        return;
    }
    accepted(session_.OpenArea());
    showAreaSteps();
}

// Resets every widget for a newly opened area. It sets the scroll ranges from the session, clears
// the hover, stroke and selection, reloads the menus, draws all cells and picks the first picker
// entry. Last of all it moves to the area's own starting scroll.
void MapWindow::showAreaSteps() {
    patchButton_->setEnabled(true);
    specialButton_->setEnabled(true);
    {
        // The blockers keep these range and value changes from calling scrolled, which would read
        // and redraw the window before the area is fully set up.
        const QSignalBlocker blockV(vScroll_);
        const QSignalBlocker blockH(hScroll_);
        vScroll_->setValue(0);
        hScroll_->setValue(0);
        hScroll_->setRange(0, session_.horizontalScrollMaximum());
        vScroll_->setRange(0, session_.verticalScrollMaximum());
    }
    areaOpen_ = true;
    forgetHoveredCell();
    endStroke();
    clearSelection();  // also tells the Edit menu that the steps are gone
    // areaOpen_ is set before LoadMenus because the menu filter depends on it.
    LoadMenus();
    DrawCells(kAllCells);
    pages_.front()->moveCursor({0, 0});
    // Picks the entry at pixel (1,1) of page 0, so the selected tile and the preview match the
    // cursor just moved to (0,0).
    pickerPressed(0, {1, 1}, Qt::LeftButton);
    iScroll_->setRange(0, pickerPageCount() - 1);
    iScroll_->setValue(0);
    showPage(0);
    const rooms::AreaFields& fields = session_.fields();
    // Set with signals on, so each change runs scrolled and reads the window at the starting
    // position.
    hScroll_->setValue(rooms::InitialScroll(fields.scrollX, hScroll_->maximum()));
    vScroll_->setValue(rooms::InitialScroll(fields.scrollY, vScroll_->maximum()));
    emit areaShown();
}

// Runs on each change of either view scroll bar. It moves the session's origin, hides the picker
// cursors, reads the new window and redraws it.
void MapWindow::scrolled() {
    if (!session_.HasImage() || !session_.descriptor()) {
        return;
    }
    session_.SetOrigin(hScroll_->value(), vScroll_->value());
    for (widgets::CellPictureGrid* page : pages_) {
        page->showCursor(false);
    }
    // When a bar sent the change, that bar stays disabled while the window is read and redrawn;
    // called with no sender, nothing is disabled.
    auto* bar = qobject_cast<QScrollBar*>(sender());
    if (bar) {
        bar->setEnabled(false);
    }
    session_.ReadWindow();
    DrawCells(kAllCells);
    forgetHoveredCell();
    // The selection is of view cells: they now show other cells.
    if (selection_) {
        clearSelection();
    }
    if (bar) {
        bar->setEnabled(true);
    }
}

void MapWindow::forgetHoveredCell() {
    // Other cells stand where the pointer was: the next move over the view
    // names the cell under it, even the same view cell.
    lastHoveredCell_ = kNoCell;
}

// Keeps page 0 and deletes the others, then fills one page for each loaded menu. Menus are
// filtered by the session's menu-set prefix and by whether an area is open. Problems from reading
// the menus or their pictures are gathered and shown once as a single warning.
void MapWindow::LoadMenus() {
    const std::string filter = MenuPrefixFilter(session_.menuSetPrefix(), areaOpen_);
    for (widgets::CellPictureGrid* page : pages_) {
        page->showCursor(false);
    }
    while (pages_.size() > 1) {
        widgets::CellPictureGrid* page = pages_.back();
        pages_.pop_back();
        pageStack_->removeWidget(page);
        // removeWidget does not delete the page, so it is deleted here.
        delete page;
    }
    iScroll_->setRange(0, 0);

    menus_ = menufile::LoadCompiledMenus(places_.menusFolder, filter);
    const std::vector<widgets::MenuPicture> pictures = widgets::LoadMenuPictures(menus_);
    QStringList problems;
    for (std::size_t p = 0; p < menus_.menus.size(); ++p) {
        const menufile::LoadedMenu& menu = menus_.menus[p];
        widgets::CellPictureGrid* page = p == 0 ? pages_.front() : addPickerPage();
        page->setToolTip(QString::fromStdString(menu.name));
        if (!menu.problem.empty()) {
            problems << QString::fromStdString(menu.problem);
        }
        if (!pictures[p].unreadable.empty()) {
            problems << QString::fromStdString(pictures[p].unreadable);
        }
        page->setPicture(pictures[p].picture);
    }
    // The session gets the menu entries so that it can match view cells to picker entries, as
    // cellImage uses.
    session_.SetMenuEntries(menus_.entries);
    if (!problems.isEmpty()) {
        messages_.warn(kTitle, problems.join(QStringLiteral("\r\n")).toStdString());
    }
}

// Entries fill the pages in order, row by row. The entry number divided by kEntriesPerPage gives
// the page, and the remainder gives the column and row on it; with, say, 8 columns and 64 entries
// per page, entry 70 is page 1, column 6, row 0. The picture is read back from that page's grid.
QImage MapWindow::menuCell(std::size_t entry) const {
    const auto page = static_cast<int>(entry / kEntriesPerPage);
    const auto onPage = static_cast<int>(entry % kEntriesPerPage);
    const int c = settings_.cellSize;
    return pages_.at(static_cast<std::size_t>(page))
        ->cellPicture({onPage % kPickerColumns * c, onPage / kPickerColumns * c});
}

// In solidity mode the cell is one flat colour taken from its value. Otherwise the session matches
// the cell to a menu entry and copies that entry's picker picture. A match on a page that is not
// loaded, or no match at all, gives black.
QImage MapWindow::cellImage(int cell) const {
    const int c = settings_.cellSize;
    QImage square(c, c, QImage::Format_RGB32);
    if (solidityMode_) {
        square.fill(solidityColour(session_.view().cellValues[static_cast<std::size_t>(cell)]));
        return square;
    }
    const auto match = session_.MatchCell(cell);
    if (match && *match / kEntriesPerPage < pages_.size()) {
        return menuCell(*match);
    }
    square.fill(Qt::black);  // no menu knows this cell
    return square;
}

void MapWindow::DrawCells(int cell) {
    // kAllCells redraws the whole view; any other value redraws one cell, and an index outside the
    // view is ignored.
    const int first = cell == kAllCells ? 0 : cell;
    const int last = cell == kAllCells ? rooms::kViewCells - 1 : cell;
    if (first < 0 || last >= rooms::kViewCells) {
        return;
    }
    for (int i = first; i <= last; ++i) {
        view_->setCellPicture(i, cellImage(i));
    }
    // The status strip and the markers are refreshed after every redraw, even of a single cell.
    refreshStatusAndMarkers();
}

void MapWindow::setSolidityMode(bool on) {
    solidityMode_ = on;
}

// Scales without smoothing, so the tile keeps hard pixel edges, and ignores the aspect ratio to
// fill the preview box.
void MapWindow::setPreview(const QImage& square) {
    preview_->setPixmap(
        QPixmap::fromImage(square.scaled(layout_.preview.width, layout_.preview.height,
                                         Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

// Hovering a picker page hides the view's cursor and the cursors of the other pages, then snaps
// this page's cursor to the cell under the pointer.
void MapWindow::pickerHovered(int page, QPoint pixel) {
    if (page < 0 || page >= pickerPageCount()) {
        return;
    }
    view_->showCursor(false);
    for (int p = 0; p < pickerPageCount(); ++p) {
        if (p != page) {
            pages_[static_cast<std::size_t>(p)]->showCursor(false);
        }
    }
    const int c = settings_.cellSize;
    widgets::CellPictureGrid* grid = pages_[static_cast<std::size_t>(page)];
    grid->moveCursor({PickerColumn(pixel.x(), c) * c, PickerRow(pixel.y(), c) * c});
    grid->showCursor(true);
}

// Only a left click on a loaded page, with an image open, picks a tile. The entry's text splits
// into nine values: the first eight become the selected tile and the ninth the selected value. A
// click past the last entry uses an empty text.
void MapWindow::pickerPressed(int page, QPoint pixel, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !session_.HasImage() || page < 0 || page >= pickerPageCount()) {
        return;
    }
    const int c = settings_.cellSize;
    const std::size_t entry = PickerEntry(page, pixel.x(), pixel.y(), c);
    const std::string text = entry < menus_.entries.size() ? menus_.entries[entry] : std::string();
    const menufile::CellValues values = SplitCellText(text);
    std::copy(values.begin(), values.begin() + 8, selectedTile_.begin());
    selectedValue_ = values[8];
    widgets::CellPictureGrid* grid = pages_[static_cast<std::size_t>(page)];
    grid->moveCursor({PickerColumn(pixel.x(), c) * c, PickerRow(pixel.y(), c) * c});
    setPreview(grid->cellPicture(grid->cursorPosition()));
    update();
}

// Patches in a loop. Each refusal that is a question is asked, the answer changes the argument
// that caused it, and the patch is tried again. The scope guard shows the outcome in the status
// strip on every return path.
bool MapWindow::PatchToGame() {
    if (!session_.HasImage() || !session_.descriptor()) {
        return false;
    }
    const auto told = qScopeGuard([this] { showPatchOutcome(); });
    auto move = rooms::MoveRoom::Refused;
    auto conflicts = romimage::Conflicts::Ask;
    // Each refusal that is a question (records both sides changed, a map
    // that must move) is asked once; No, and a run nobody watches, writes
    // nothing.
    for (;;) {
        const auto patched = session_.PatchToGame(move, conflicts);
        // Only NeedsMove and Conflict are questions; any other error leaves the loop through
        // accepted.
        const bool question = patched.code() == romimage::ErrorCode::NeedsMove ||
                              patched.code() == romimage::ErrorCode::Conflict;
        if (patched.ok() || !question) {
            if (patched.ok()) {
                emit areaPatched();
            }
            return accepted(patched);
        }
        if (!messages_.askYesNo(kTitle, patched.error()) || !messages_.attended()) {
            return false;
        }
        if (patched.code() == romimage::ErrorCode::Conflict) {
            conflicts = romimage::Conflicts::WriteOurs;
        } else {
            move = rooms::MoveRoom::Allowed;
        }
    }
}

// Handles keys and focus for the custom value box only; every other event, and any event the box
// lets through, goes to the base filter.
bool MapWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == customText_) {
        switch (event->type()) {
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                    applyCustomValue();
                    return true;
                }
                // Typed characters other than digits are dropped; editing
                // and moving keys keep working.
                const QString text = key->text();
                const bool typed = !text.isEmpty() && text.at(0).isPrint();
                // Eats the key only when it is a printable non-digit; Return and Enter apply the
                // value instead.
                return typed && !text.at(0).isDigit();
            }
            case QEvent::FocusIn:
                setColour(customText_, QPalette::Base, kFocusYellow);
                // Deferred with a zero timer so that the text is selected after the line edit has
                // handled the focus event itself.
                QTimer::singleShot(0, customText_, &QLineEdit::selectAll);
                break;
            case QEvent::FocusOut:
                setColour(customText_, QPalette::Base, Qt::white);
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Cancelling the unpatched-edits question keeps the window open. Otherwise the settings file is
// written with the current settings and image path; a write failure is shown but does not stop the
// close.
void MapWindow::closeEvent(QCloseEvent* event) {
    if (!leaveOpenArea()) {
        event->ignore();
        return;
    }
    if (auto status = WriteSettingsFile(places_.settingsFile, settings_, session_.imagePath(),
                                        &settingsGuard_);
        !status) {
        messages_.fail(kTitle, status.error());
    }
    emit closing();
    event->accept();
}

}  // namespace mapwindow
