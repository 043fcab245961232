/*
 * The menu designer's main window shows a source picture and the menu picture side by side as cell
 * grids, with menus for opening, compiling, the image, zoom and undo. Mouse and key events on the
 * grids become edits of design_, each wrapped in BeginStep and endStep so it forms one undo step.
 * Most edits end by encoding the menu picture as BMP and saving it together with the design. The
 * design reports back through changed(), which refreshes the titles, the cursor, the status lines
 * and the undo captions. start() has to run first, because it keeps asking until a menu is open.
 */
#include "apps/Zarnick/Form1.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include "apps/Zarnick/DesignerColours.h"
#include "apps/Zarnick/DialogPictures.h"
#include "apps/Zarnick/InputForm.h"
#include "core/image/Version.h"
#include "core/menudesign/TileValues.h"
#include "widgets/CellPictureGrid.h"
#include "widgets/UndoActions.h"

namespace zarnick {

namespace {

const QString kMenuChooserCaption = QStringLiteral("Open MENU");
const QString kImageChooserCaption = QStringLiteral("Select Image");
const QStringList kMenuPatterns = {QStringLiteral("*.zkm")};
const QStringList kImagePatterns = {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"),
                                    QStringLiteral("*.jpeg"), QStringLiteral("*.gif")};
const QString kDecompilePrompt = QStringLiteral("Decompile what menu?");
const QString kDecompileTitle = QStringLiteral("Decompile");
// Zoom runs from 1x to kZooms; setZoom clamps to this range, and buildViewMenu makes one checkable
// item per step.
constexpr int kZooms = 3;
constexpr int kAreaSpacing = 32;

// Gives the undo captions their cell part; 37 becomes "Cell 37".
std::string cellNumber(int cell) {
    return "Cell " + std::to_string(cell);
}

QString fromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A title no wider than its picture area; the whole text in the tooltip.
void setTitle(QLabel* title, const QString& text) {
    // Elides against the label's current width, so fitAreas calls this again after it changes that
    // width.
    title->setText(title->fontMetrics().elidedText(text, Qt::ElideRight, title->width()));
    title->setToolTip(text);
}

// The menu picture at its fixed size: what a smaller picture lacks is the
// area's background, as a new menu's is.
QImage menuSized(const QImage& image) {
    // A null picture is passed on unchanged.
    if (image.isNull()) {
        return image;
    }
    QImage sized(menufile::kPictureWidth, menufile::kPictureHeight, QImage::Format_RGB32);
    sized.fill(kAreaBackground);
    QPainter painter(&sized);
    // Drawn at the top-left corner, a larger picture would be clipped to the fixed size, which is
    // why openMenu rejects such pictures first.
    painter.drawImage(0, 0, image);
    return sized;
}

}  // namespace

Form1::Form1(std::filesystem::path menusFolder, DesignerDialogs& dialogs,
             romimage::Messages& messages, QWidget* parent)
    : QMainWindow(parent), design_(std::move(menusFolder)), dialogs_(dialogs), messages_(messages) {
    setWindowTitle(QStringLiteral("Zarnick"));
    buildMenus();
    buildAreas();
    // Set once the design is built, so the image chooser first opens in the menus folder.
    sourceFolder_ = fromPath(design_.folder().path());
    design_.onChanged([this](const Change& change) { changed(change); });
}

// Dispatches on the Change variant's alternative. Each branch refreshes what that kind of change
// can affect, and the undo captions are refreshed after every change.
void Form1::changed(const Change& change) {
    if (std::holds_alternative<MenuOpened>(change)) {
        setTitle(menuTitle_,
                 QStringLiteral("Menu: %1").arg(QString::fromStdString(design_.name())));
        showStatus();
    } else if (std::holds_alternative<CellSelected>(change)) {
        // The menu cursor follows a selection wherever it was made, including a hover over the
        // source with a modifier held.
        areas_[Menu]->moveCursorTo(squareOf(design_.selectedCell()));
        showStatus();
    } else if (std::holds_alternative<CellChanged>(change)) {
        showStatus();
    } else if (const auto* applied = std::get_if<StepApplied>(&change)) {
        // The menu picture as the step left its file.
        for (const FileState& file : applied->files) {
            // Only the picture file matters to the window; the step's other files are left to the
            // design.
            if (file.file != design_.pictureFile()) {
                continue;
            }
            QImage picture;
            // No bytes means the file did not exist at that step, so the area gets a null picture.
            if (file.bytes) {
                picture.loadFromData(file.bytes->data(), static_cast<int>(file.bytes->size()));
            }
            areas_[Menu]->setPicture(menuSized(picture));
        }
        showStatus();
    }
    refreshUndo();
}

void Form1::refreshUndo() {
    // Does nothing until buildMenus has created the undo actions.
    if (undoActions_ != nullptr) {
        undoActions_->refresh(design_.history().undoName(), design_.history().redoName());
    }
}

void Form1::endStep() {
    // Closes the step opened by BeginStep, so its changes form one undo entry, then updates the
    // captions.
    design_.EndStep();
    refreshUndo();
}

void Form1::undoStep() {
    // A failed undo or redo is shown, and the captions are still refreshed from the history as it
    // now stands.
    if (auto undone = design_.Undo(); !undone) {
        showError(undone.failure());
    }
    refreshUndo();
}

void Form1::redoStep() {
    if (auto redone = design_.Redo(); !redone) {
        showError(redone.failure());
    }
    refreshUndo();
}

// Gives the top-left pixel of a cell's square, unzoomed: cell = row * kMenuColumns + column maps
// to (column * kCellPixels, row * kCellPixels).
QPoint Form1::squareOf(int cell) {
    return {cell % menufile::kMenuColumns * menufile::kCellPixels,
            cell / menufile::kMenuColumns * menufile::kCellPixels};
}

void Form1::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open"));
    open->setShortcut(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] { Open(); });
    file->addSeparator();
    connect(file->addAction(QStringLiteral("&Compile")), &QAction::triggered, this,
            [this] { compileMenu(); });
    connect(file->addAction(QStringLiteral("&Decompile")), &QAction::triggered, this,
            [this] { decompileMenu(); });
    file->addSeparator();
    QAction* exit = file->addAction(QStringLiteral("&Exit"));
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // The Edit menu's undo and redo items are made by widgets::UndoActions; refreshUndo keeps
    // their captions in step with the design's history.
    undoActions_ = new widgets::UndoActions(
        this, edit, [this] { undoStep(); }, [this] { redoStep(); });

    QMenu* image = menuBar()->addMenu(QStringLiteral("&Image"));
    connect(image->addAction(QStringLiteral("&Change")), &QAction::triggered, this,
            [this] { changeImage(); });
    buildViewMenu();

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(help->addAction(QStringLiteral("&About ZK")), &QAction::triggered, this,
            [this] { showAbout(); });

    // The popup is a child of the window, so action() finds its Delete item along with the menu
    // bar's items.
    popUp_ = new QMenu(QStringLiteral("&Menu Right Click"), this);
    connect(popUp_->addAction(QStringLiteral("&Delete")), &QAction::triggered, this,
            [this] { deleteCell(); });
}

void Form1::buildAreas() {
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kAreaSpacing);
    // Each Area's enum value serves as its grid column and as its object name suffix.
    for (Area which : {Source, Menu}) {
        auto* area = new widgets::CellPictureGrid(menufile::kMenuColumns, menufile::kMenuRows,
                                                  menufile::kCellPixels, kAreaBackground, central);
        area->setPictureFit(widgets::CellPictureGrid::Fit::TopLeft);
        area->setReportsKeys(true);
        // A press that moves out of the picture still reports; the window
        // ignores it.
        area->setReportsOutside(true);
        // Both areas start with a cursor shown; areaHovered hides the source cursor while the
        // pointer is on the menu.
        area->showCursor(true);
        area->setObjectName(QStringLiteral("Group1_%1").arg(which));
        areas_[which] = area;
        QWidget* shown = area;
        if (which == Source) {
            // A source picture larger than the menu is kept whole and scrolled.
            area->setPictureFit(widgets::CellPictureGrid::Fit::Grow);
            sourceView_ = new QScrollArea(central);
            sourceView_->setObjectName(QStringLiteral("SourceView"));
            sourceView_->setFrameShape(QFrame::NoFrame);
            // The scroll area takes the grid as its widget, so the grid's own size decides what
            // scrolls; fitAreas sizes the view around it.
            sourceView_->setWidget(area);
            shown = sourceView_;
        }
        // Both signals carry `which` along, so one handler serves both grids.
        connect(area, &widgets::CellPictureGrid::hovered, this,
                [this, which](QPoint pixel, Qt::KeyboardModifiers modifiers) {
                    areaHovered(which, pixel, modifiers);
                });
        connect(
            area, &widgets::CellPictureGrid::pressed, this,
            [this, which](QPoint pixel, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
                areaPressed(which, pixel, button, modifiers);
            });
        auto* title = new QLabel(central);
        title->setFixedWidth(menufile::kPictureWidth);
        grid->addWidget(title, 0, which, Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(shown, 1, which, Qt::AlignLeft | Qt::AlignTop);
        (which == Source ? sourceTitle_ : menuTitle_) = title;
    }
    // Only the menu grid's keys are handled, for the slot copies and pastes in menuKey.
    connect(areas_[Menu], &widgets::CellPictureGrid::keyPressed, this,
            [this](int key, Qt::KeyboardModifiers modifiers) { menuKey(key, modifiers); });
    sourceTitle_->setText(QStringLiteral("Source image"));
    // Two fixed lines, so that the window keeps its size whatever they say.
    status_ = new QLabel(central);
    // The height holds the three lines that showStatus writes, plus 4 pixels.
    status_->setFixedHeight(3 * status_->fontMetrics().lineSpacing() + 4);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addWidget(status_);
    // SetFixedSize makes the central widget follow its contents, so fitAreas can resize the window
    // by changing the views' sizes.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setCentralWidget(central);
    // Sizes the source view around the still empty areas.
    fitAreas();
}

void Form1::buildViewMenu() {
    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    zooms_ = new QActionGroup(this);
    for (int zoom = 1; zoom <= kZooms; ++zoom) {
        QAction* item = view->addAction(QStringLiteral("Zoom &%1x").arg(zoom));
        item->setCheckable(true);
        // Only the item equal to the starting zoom_ is checked.
        item->setChecked(zoom == zoom_);
        // The item's data holds its zoom, so setZoom can recheck the items by value.
        item->setData(zoom);
        zooms_->addAction(item);
        connect(item, &QAction::triggered, this, [this, zoom] { setZoom(zoom); });
    }
    // Not Ctrl with a digit: the digits paste the value slots.
    zooms_->actions().constFirst()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    view->addSeparator();
    QAction* in = view->addAction(QStringLiteral("Zoom &In"));
    in->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // Zoom In and Zoom Out step by one and rely on setZoom's clamp at the ends.
    connect(in, &QAction::triggered, this, [this] { setZoom(zoom_ + 1); });
    QAction* out = view->addAction(QStringLiteral("Zoom &Out"));
    out->setShortcut(QKeySequence::ZoomOut);
    connect(out, &QAction::triggered, this, [this] { setZoom(zoom_ - 1); });
}

void Form1::setZoom(int zoom) {
    // The items are rechecked even when the zoom does not change, so stepping past 1x or kZooms
    // still leaves the item for the true zoom checked.
    zoom = std::clamp(zoom, 1, kZooms);
    for (QAction* item : zooms_->actions()) {
        item->setChecked(item->data().toInt() == zoom);
    }
    if (zoom == zoom_) {
        return;
    }
    zoom_ = zoom;
    for (widgets::CellPictureGrid* area : areas_) {
        area->setZoom(zoom_);
    }
    fitAreas();
    // The source cursor is kept in unzoomed pixels, so scaling it gives the cell's top-left in the
    // view; ensureVisible then aims at the cell's middle with a margin of one whole cell on each
    // side.
    const QPoint cursor = areas_[Source]->cursorPosition() * zoom_;
    const int half = menufile::kCellPixels * zoom_ / 2;
    sourceView_->ensureVisible(cursor.x() + half, cursor.y() + half, 2 * half, 2 * half);
}

void Form1::fitAreas() {
    const QSize menu = areas_[Menu]->size();
    const QSize source = areas_[Source]->size();
    // As large as the menu, or twice as wide for a wider picture; scroll bars
    // beside it only where the picture is larger.
    const QSize room(source.width() > menu.width() ? 2 * menu.width() : menu.width(),
                     menu.height());
    const bool across = source.width() > room.width();
    const bool down = source.height() > room.height();
    // Each bar is either always on or always off, so the fixed size computed below counts it
    // exactly.
    const int bar = sourceView_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    sourceView_->setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    sourceView_->setVerticalScrollBarPolicy(down ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    sourceView_->setFixedSize(std::min(source.width(), room.width()) + (down ? bar : 0),
                              std::min(source.height(), room.height()) + (across ? bar : 0));
    sourceTitle_->setFixedWidth(sourceView_->width());
    menuTitle_->setFixedWidth(menu.width());
    // Once a title is set, the tooltip holds its full text, so the title is elided again for the
    // new width.
    if (!menuTitle_->toolTip().isEmpty()) {
        setTitle(menuTitle_, menuTitle_->toolTip());
    }
    // The status width spans both areas and the gap between them.
    status_->setFixedWidth(sourceView_->width() + menu.width() + kAreaSpacing);
    centralWidget()->adjustSize();
    adjustSize();
}

// Pixels are unzoomed picture coordinates; areaPressed scales them by zoom_ only when it maps them
// to the screen.
bool Form1::onPicture(Area area, QPoint pixel) const {
    return areas_[area]->picture().rect().contains(pixel);
}

// Matches the caption exactly, ampersand included (for example "&Delete"), across every QMenu
// child including the popup; the first match wins.
QAction* Form1::action(const QString& caption) const {
    for (QMenu* menu : findChildren<QMenu*>()) {
        for (QAction* item : menu->actions()) {
            if (item->text() == caption) {
                return item;
            }
        }
    }
    return nullptr;
}

bool Form1::start(const QString& chosen) {
    // A folder that cannot be made is reported, but start goes on to the chooser anyway.
    if (auto made = design_.MakeFolder(); !made) {
        showError(made.failure());
    }
    // Both areas are empty before any menu is opened.
    for (widgets::CellPictureGrid* area : areas_) {
        area->setPicture(QImage());
    }
    if (!chosen.isEmpty()) {
        openMenu(chosen);
    }
    // A menu is always open while the window shows: ask until one opens or
    // the user gives up.
    while (!design_.isOpen()) {
        const ChooserResult choice = askForMenu();
        if (choice.kind == ChooserResult::Kind::Cancelled) {
            return false;
        }
        // A menu that fails to open shows its error, and the loop asks again.
        openMenu(choice.text);
    }
    return true;
}

ChooserResult Form1::askForMenu() {
    // The menu chooser always starts in the menus folder and allows a new name.
    return dialogs_.chooseFile(
        this, {kMenuChooserCaption, fromPath(design_.folder().path()), kMenuPatterns, true});
}

bool Form1::Open() {
    const ChooserResult choice = askForMenu();
    if (choice.kind == ChooserResult::Kind::Cancelled) {
        return false;
    }
    return openMenu(choice.text);
}

bool Form1::openMenu(const QString& chosen) {
    // Turns the chooser's text, a path or a typed new name, into a menu name; a rejected name ends
    // here with its error.
    const auto name = ChosenMenuName(chosen.toStdString());
    if (!name) {
        showError(name.failure());
        return false;
    }
    if (const auto existing = design_.existingMenu(name.value())) {
        // The picture first: a menu is only switched once both files read.
        const std::filesystem::path pictureFile = design_.folder().pictureFile(*existing);
        QImage picture;
        if (QFileInfo::exists(fromPath(pictureFile))) {
            if (auto read = readPicture(fromPath(pictureFile), picture); !read) {
                showError(read.failure());
                return false;
            }
            // Never cut down: the next save would keep only the top-left part.
            if (auto fits = PictureSizeProblem(pictureFile, picture.width(), picture.height());
                !fits) {
                showError(fits.failure());
                return false;
            }
        }
        // A missing picture is the background colour until the next save.
        const QImage shown = menuSized(picture);
        // A failed Open returns before the new picture is shown, so the previous menu's picture
        // stays on screen.
        if (auto opened = design_.Open(*existing); !opened) {
            showError(opened.failure());
            return false;
        }
        areas_[Menu]->setPicture(shown);
    } else {
        // A name with no existing menu starts a new one.
        if (auto started = design_.StartNew(name.value()); !started) {
            showError(started.failure());
            return false;
        }
        areas_[Menu]->setPicture(QImage());
        // Saving at once gives the new menu its files right away.
        save();
    }
    return true;
}

void Form1::changeImage() {
    const ChooserResult choice =
        dialogs_.chooseFile(this, {kImageChooserCaption, sourceFolder_, kImagePatterns, false});
    if (choice.kind == ChooserResult::Kind::Chosen) {
        loadSourceImage(choice.text);
    }
}

romimage::Status Form1::readPicture(const QString& path, QImage& picture) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that exists but will not open is CannotRead; one that does not exist is
        // FileMissing.
        return DesignError(QFileInfo::exists(path) ? ErrorCode::CannotRead : ErrorCode::FileMissing,
                           path.toStdString());
    }
    QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    // A bitmap cut short would load with leftover memory where it ends.
    if (auto problem =
            PictureFileProblem(path.toStdString(), {data, static_cast<std::size_t>(bytes.size())});
        !problem) {
        return problem;
    }
    // Decoding uses the bytes that were just checked, not a second read of the file.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    if (!reader.read(&picture)) {
        // With no format given, QImageReader tells the format from the content, not from the
        // extension.
        return DesignError(ErrorCode::BadPicture, path.toStdString());
    }
    // A default Status means success.
    return {};
}

bool Form1::loadSourceImage(const QString& path) {
    QImage image;
    if (auto read = readPicture(path, image); !read) {
        showError(read.failure());
        return false;
    }
    areas_[Source]->setPicture(image);
    // A wider or taller source changes the view's size and its scroll bars.
    fitAreas();
    sourceFolder_ = QFileInfo(path).absolutePath();
    setTitle(sourceTitle_, QFileInfo(path).fileName());
    // The tooltip becomes the full path, replacing the file name that setTitle put there.
    sourceTitle_->setToolTip(path);
    return true;
}

void Form1::compileMenu() {
    if (auto compiled = design_.Compile(); !compiled) {
        showError(compiled.failure());
    }
}

void Form1::decompileMenu() {
    // A cancel or an empty answer does nothing; any other name is passed to the design.
    const auto typed = dialogs_.askText(this, kDecompilePrompt, kDecompileTitle);
    if (!typed || typed->isEmpty()) {
        return;
    }
    if (auto written = design_.Decompile(typed->toStdString()); !written) {
        showError(written.failure());
    }
}

void Form1::showAbout() {
    messages_.inform(
        std::string(kAboutTitle),
        AboutText(romimage::kVersionMajor, romimage::kVersionMinor, romimage::kVersionPatch));
}

void Form1::deleteCell() {
    // The cell comes from lastMouse_, which areaPressed's hover set to the point of the
    // right-click that opened the popup.
    const int cell = menufile::CellAtPixel(lastMouse_.x(), lastMouse_.y());
    design_.BeginStep("Delete " + cellNumber(cell));
    if (auto cleared = design_.ClearCell(cell); !cleared) {
        // On failure the step is still closed before the error shows, so no step is left open.
        endStep();
        showError(cleared.failure());
        return;
    }
    // The blank tile goes into the selected cell's square, and save then writes the picture and
    // values inside the same step, so one undo reverts both.
    areas_[Menu]->setSquare(squareOf(design_.selectedCell()), BlankTile());
    save();
    endStep();
}

void Form1::areaHovered(Area area, QPoint pixel, Qt::KeyboardModifiers modifiers) {
    if (!onPicture(area, pixel)) {
        return;
    }
    // Focus follows the pointer, so key presses go to the area under it.
    areas_[area]->setFocus(Qt::MouseFocusReason);
    // The far squares of a large source picture name no menu cell.
    const bool overMenuSquare = onPicture(Menu, pixel);
    if (overMenuSquare) {
        // lastMouse_ only ever holds a point on the menu picture, because it is turned into a menu
        // cell by CellAtPixel.
        lastMouse_ = pixel;
    }
    // The cell is only used where the pixel lies on the menu picture: always for the menu area,
    // and for the source only when overMenuSquare is true.
    const int cell = menufile::CellAtPixel(pixel.x(), pixel.y());
    if (area == Menu) {
        // While the pointer is on the menu, the source cursor is hidden and the selection follows
        // the pointer.
        areas_[Source]->showCursor(false);
        design_.SelectCell(cell);
    } else {
        areas_[Source]->showCursor(true);
        // With a modifier held the source cursor stays where it is, and the
        // menu cursor follows the pointer instead.
        if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
            if (overMenuSquare) {
                design_.SelectCell(cell);
            }
        } else {
            areas_[Source]->moveCursorTo(pixel);
        }
    }
    showStatus();
}

void Form1::areaPressed(Area area, QPoint pixel, Qt::MouseButton button,
                        Qt::KeyboardModifiers modifiers) {
    // A press that began inside and moved out of the picture names no cell.
    if (!onPicture(area, pixel)) {
        return;
    }
    // The hover runs first, so the selected cell and the source cursor match the pressed point
    // before anything acts on them.
    areaHovered(area, pixel, modifiers);
    if (area == Source) {
        if (button == Qt::LeftButton) {
            // Only the left button copies from the source; other buttons there do nothing.
            copySquareFromSource();
        }
        return;
    }
    if (button == Qt::LeftButton) {
        editCell(pixel);
    } else if (button == Qt::RightButton) {
        // The grid's pixel is unzoomed, so it is scaled by zoom_ before it is mapped to the
        // screen.
        popUp_->popup(areas_[Menu]->mapToGlobal(pixel * zoom_));
    }
}

void Form1::copySquareFromSource() {
    // Copies the source cell under the source cursor into the selected menu cell, then saves
    // inside the same step.
    design_.BeginStep("Copy to " + cellNumber(design_.selectedCell()));
    areas_[Menu]->setSquare(squareOf(design_.selectedCell()),
                            areas_[Source]->cellPicture(areas_[Source]->cursorPosition()));
    save();
    endStep();
}

void Form1::editCell(QPoint pixel) {
    const int cell = menufile::CellAtPixel(pixel.x(), pixel.y());
    // The selection equals `cell` here, because areaPressed hovered over the same pixel first.
    const QPoint square = squareOf(design_.selectedCell());
    InputForm form(areas_[Menu]->cellPicture(square), design_.name(), design_.cell(cell), messages_,
                   this);
    // Depending on the dialogs object, the form is run modally or refused at once.
    dialogs_.runValueDialog(form);
    // No result means the dialog was left without values, and nothing changes.
    if (!form.result()) {
        return;
    }
    design_.BeginStep("Set Values of " + cellNumber(cell));
    if (auto set = design_.SetCell(cell, *form.result()); !set) {
        endStep();
        showError(set.failure());
        return;
    }
    // Flips change only the picture: the square is mirrored in place after the values are set.
    if (form.horizontalFlip() || form.verticalFlip()) {
        areas_[Menu]->setSquare(square, areas_[Menu]->cellPicture(square).mirrored(
                                            form.horizontalFlip(), form.verticalFlip()));
    }
    save();
    endStep();
}

void Form1::menuKey(int key, Qt::KeyboardModifiers modifiers) {
    const int cell = menufile::CellAtPixel(lastMouse_.x(), lastMouse_.y());
    // F1 to F8 copy the cell's values into slots 1 to 8, outside any undo step.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F8) {
        design_.CopyToSlot(key - Qt::Key_F1 + 1, cell);
    } else if (key >= Qt::Key_1 && key <= Qt::Key_8 && !(modifiers & Qt::KeypadModifier)) {
        // Only the values: the picture and the files wait for the next save.
        const int slot = key - Qt::Key_1 + 1;
        design_.BeginStep("Paste Slot " + std::to_string(slot) + " into " + cellNumber(cell));
        design_.PasteSlot(slot, cell);
        endStep();
    }
}

bool Form1::save() {
    // Encodes the menu picture as BMP in memory and passes those bytes to design_.Save, which
    // writes the files.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // If encoding fails, it stops before anything is written.
    if (!areas_[Menu]->picture().save(&buffer, "BMP")) {
        showError(DesignError(ErrorCode::PictureNotSaved, design_.pictureFile().string()));
        return false;
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(bmp.constData());
    if (auto saved = design_.Save({bytes, static_cast<std::size_t>(bmp.size())}); !saved) {
        showError(saved.failure());
        return false;
    }
    return true;
}

void Form1::showError(const romimage::Error& error) {
    // Every error goes through messages_.fail, so it appears as a box or as printed text,
    // depending on the Messages the window was given.
    messages_.fail(std::string(kErrorBoxTitle), ErrorBoxText(error, PickSponsor()));
}

void Form1::showStatus() {
    // The status is left empty while no menu is open.
    if (!design_.isOpen()) {
        status_->clear();
        return;
    }
    const int cell = design_.selectedCell();
    const TileValues values = TileValues::FromCellText(design_.cell(cell));
    QStringList bytes;
    // Every field but the last is listed as Graphic, and the last one is Object; cell 37, for
    // example, shows row 37 / kMenuColumns and column 37 % kMenuColumns.
    for (int k = 0; k + 1 < kFieldCount; ++k) {
        bytes << QString::number(values.field(k));
    }
    status_->setText(QStringLiteral("Menu cell %1 (row %2, column %3)\nGraphic: %4\nObject: %5")
                         .arg(cell)
                         .arg(cell / menufile::kMenuColumns)
                         .arg(cell % menufile::kMenuColumns)
                         .arg(bytes.join(QLatin1Char(' ')))
                         .arg(values.field(kFieldCount - 1)));
}

}  // namespace zarnick
