// Undo and redo, painting by dragging and the rectangle selection in the map
// window, driven by the mouse and the keys, offscreen, on copies of the
// sample image.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "apps/Tessel/SampleFixture.h"
#include "apps/Tessel/areawindow/AreaPages.h"
#include "apps/Tessel/areawindow/Form2.h"
#include "apps/Tessel/areawindow/HexField.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/areaprops/AreaPanelTexts.h"
#include "core/image/HexText.h"
#include "core/rooms/ExitPlacement.h"
#include "core/rooms/WorkingFile.h"
#include "widgets/CellPictureGrid.h"
#include "widgets/UndoActions.h"

using namespace mapwindow;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;
using Tile = menufile::CellBytes;

namespace {

using windowtest::CellPlaces;
using windowtest::placesOf;

// The area numbers passed to Run as the area to open; kRanch is the one most tests paint, and
// kTown is used where opening a ranch would change what a patch writes.
constexpr int kRanch = 0;        // 4 x 4 screens, stored plain
constexpr int kTown = 4;         // 4 x 4 screens, stored plain
// Screens per area row, used with placesOf to turn a view cell into file offsets; with 16 cells
// per screen a ranch row is 64 cells wide.
constexpr int kRanchWidth = 4;   // screens
constexpr int kRanchDoor = 196;  // places the exit of slot 2
// The exit slot whose record the door value changes; eachPressIsOneStep expects this slot, and
// only with that value, to differ after the press.
constexpr int kDoorSlot = 2;

// What painting a cell writes, into a copy of the working file.
void put(Bytes& file, const CellPlaces& p, const Tile& tile, std::uint8_t value) {
    // The cell's value byte and its eight tile bytes sit at the offsets placesOf gives, so
    // expected files are built by writing them one by one; at() makes an offset past the file end
    // throw instead of writing past the buffer.
    file.at(p.value) = value;
    for (std::size_t k = 0; k < 8; ++k) {
        file.at(p.tiles[k]) = tile[k];
    }
}

// The exit records as the session holds them, into a copy of the working file.
void putExits(Bytes& file, const std::vector<rooms::ExitRecord>& exits) {
    // Records are laid end to end from kExitRecordPosition, each at k times its own size, so slot
    // 2 of records of size n starts at kExitRecordPosition + 2n.
    for (std::size_t k = 0; k < exits.size(); ++k) {
        std::copy(exits[k].begin(), exits[k].end(),
                  file.begin() + static_cast<std::ptrdiff_t>(rooms::kExitRecordPosition +
                                                             k * exits[k].size()));
    }
}

QString plain(const QAction* action) {
    // Drops the mnemonic marker, so "&Undo Paint (1 cell)" compares as "Undo Paint (1 cell)".
    return action->text().remove(QLatin1Char('&'));
}

// Presses, drags and moves go to the widget as the mouse sends them.
void pressAt(QWidget* widget, QPoint at, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mousePress(widget, button, modifiers, at);
}

void releaseAt(QWidget* widget, QPoint at, Qt::MouseButton button,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseRelease(widget, button, modifiers, at);
}

void moveTo(QWidget* widget, QPoint at) {
    QTest::mouseMove(widget, at);
}

// A move with no button held and the keys `modifiers` held (or let go):
// through the window, as the platform reports it, since the widget form of a
// move takes no keys.
void hoverWith(QWidget* widget, QPoint at, Qt::KeyboardModifiers modifiers) {
    // The event goes to the top-level window's platform handle, so the point is mapped from the
    // widget's coordinates into the window's; sent to the widget instead, Shift would not reach
    // the paintbrush.
    QTest::mouseEvent(QTest::MouseMove, widget->window()->windowHandle(), Qt::NoButton, modifiers,
                      widget->mapTo(widget->window(), at));
}

void clickAt(QWidget* widget, QPoint at, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // A click is a press then a release at the same point, so the view sees a stroke that opens
    // and closes on one cell.
    pressAt(widget, at, button, modifiers);
    releaseAt(widget, at, button, modifiers);
}

QPoint centre(const MapWindow& window, int cell) {
    // cellRect is in picture coordinates, so its centre is scaled by the zoom to land in the
    // widget; at zoom 2 a centre of (24, 8) becomes (48, 16).
    return window.view()->cellRect(cell).center() * window.view()->zoom();
}

QImage shown(const MapWindow& window, int cell) {
    // The part of the view's picture covering the cell, in one pixel format so it compares equal
    // to drawn() when the view was redrawn.
    return window.view()
        ->picture()
        .copy(window.view()->cellRect(cell))
        .convertToFormat(QImage::Format_RGB32);
}

QImage drawn(const MapWindow& window, int cell) {
    // A fresh rendering of the cell from the session's current bytes; shown() equal to this means
    // the view on screen is up to date.
    return window.cellImage(cell).convertToFormat(QImage::Format_RGB32);
}

// Each view cell's tile and value.
std::vector<std::pair<Tile, std::uint8_t>> cellsOf(const rooms::ViewBuffers& view) {
    // A snapshot of all kViewCells cells, compared whole to show that an undo left the view's
    // buffers as they were.
    std::vector<std::pair<Tile, std::uint8_t>> cells;
    for (int cell = 0; cell < rooms::kViewCells; ++cell) {
        cells.emplace_back(view.cellBytes(cell), view.cellValues[static_cast<std::size_t>(cell)]);
    }
    return cells;
}

// A main window on a copy of the sample image, shown and active.
struct Run {
    // Declared before window, so the window is destroyed before its temporary folder goes away.
    TempDir dir;
    RecordingMessages messages;
    std::unique_ptr<MapWindow> window;

    Run(const windowtest::SampleFolder& sample, int area) {
        // The sample is opened inside this run's own folder, so each test edits its own copy and
        // the shared sample stays as built.
        window = windowtest::OpenSample(sample, dir.path(), messages, area);
        if (window) {
            window->show();
            window->activateWindow();
        }
    }
    // Key clicks go to the active window, so tests wait for activation; a window that failed to
    // open also gives false.
    bool ready() { return window && QTest::qWaitForWindowActive(window.get()); }
    MapWindow& w() { return *window; }
    const rooms::ViewBuffers& view() { return window->session().view(); }
    Bytes working() const { return ReadBytes(window->session().workingFilePath()); }
    // The game image the patch button writes, as opposed to the working file that painting and
    // undo change.
    Bytes image() const { return ReadBytes(dir / "sample.smc"); }
    QAction* undo() const { return window->undoActions()->undoAction(); }
    QAction* redo() const { return window->undoActions()->redoAction(); }
    // Ctrl is the default, so keys(Qt::Key_Z) is Ctrl+Z; pass Qt::NoModifier for a bare key such
    // as Escape.
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(window.get(), key, modifiers);
    }
    void scrollTo(int column, int row) {
        // Scroll values pick the first area column and row in view; placesOf is given the same
        // pair to find a view cell's bytes.
        window->horizontalScroll()->setValue(column);
        window->verticalScroll()->setValue(row);
    }
    // Picks view cell `cell` with a right click.
    void pick(int cell) { clickAt(window->view(), centre(*window, cell), Qt::RightButton); }
    // Chooses picker entries until one whose tile no cell of `cells` has and
    // whose value places no exit; false when none does.
    bool chooseTileUnlike(const std::vector<int>& cells) {
        widgets::CellPictureGrid* page = window->pickerPage(0);
        for (int entry = 0; entry < kPickerColumns * kPickerRows; ++entry) {
            // Each entry is clicked as a user would, so selectedTile and selectedValue are
            // whatever the window sets from a picker click.
            clickAt(page, page->cellRect(entry).center() * page->zoom(), Qt::LeftButton);
            const bool unlike = std::none_of(cells.begin(), cells.end(), [this](int cell) {
                return view().cellBytes(cell) == window->selectedTile();
            });
            // A tile no path cell has means every cell really changes, so step counts such as "12
            // cells" hold; a value with no exit template keeps put() enough to build the expected
            // bytes.
            if (unlike && !ExitTemplateFor(rooms::AreaKind::Ranch, window->selectedValue())) {
                return true;
            }
        }
        // Every entry was tried; the caller's QVERIFY then fails the test.
        return false;
    }
    // A view cell from `first` on whose tile and value both differ from the
    // selected ones.
    int cellUnlikeSelection(int first) {
        // Both must differ so the cell changes under a paint and under Shift+left, which writes
        // the value only.
        for (int cell = first; cell < rooms::kViewCells; ++cell) {
            if (view().cellBytes(cell) != window->selectedTile() &&
                view().cellValues[static_cast<std::size_t>(cell)] != window->selectedValue()) {
                return cell;
            }
        }
        // No such cell in the view; callers check for -1 before clicking.
        return -1;
    }
};

// Each argument is read once into a local, so working() reads the file once; do-while(false) lets
// the macro stand as one statement after an if, and the failure message lists the differing bytes.
#define COMPARE_BYTES(actual, expected)                              \
    do {                                                             \
        const Bytes a_ = (actual);                                   \
        const Bytes e_ = (expected);                                 \
        QVERIFY2(a_ == e_, windowtest::Differences(a_, e_).c_str()); \
    } while (false)

}  // namespace

class MapUndoTest : public QObject {
    Q_OBJECT

  private:
    // Built once in initTestCase and shared; every Run opens its own copy, so one test's edits
    // never reach another.
    std::unique_ptr<windowtest::SampleFolder> sample_;

  private slots:
    void initTestCase() { sample_ = std::make_unique<windowtest::SampleFolder>(); }

    void undoAndRedoLiveInTheEditMenu() {
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        QMenu* edit = nullptr;
        // The Edit menu is found by its text among the special menu's submenus; when no entry
        // matches, edit stays null and the QVERIFY fails.
        for (QAction* action : run.w().specialMenu()->actions()) {
            if (action->menu() != nullptr && action->text() == QStringLiteral("&Edit")) {
                edit = action->menu();
            }
        }
        QVERIFY(edit);
        QVERIFY(edit->actions().contains(run.undo()));
        QVERIFY(edit->actions().contains(run.redo()));
        QCOMPARE(run.undo()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        // A freshly opened window has no steps, so both actions start disabled.
        QVERIFY(!run.undo()->isEnabled());
        QVERIFY(!run.redo()->isEnabled());
        QVERIFY(run.w().specialAction(QStringLiteral("Select &Rectangle"))->isCheckable());
    }

    // 17 to 19 one by one, one move to 24, then one diagonal move to 92: every
    // cell on the way is painted, once, as one step.
    void aDragPaintsEveryCellOnItsWayAsOneStep() {
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.scrollTo(0, 0);
        // Cells 17 to 19 step one at a time; 19 to 24 is one move that also paints 20 to 23; 24 to
        // 92 adds 17 each step (one row down, one column right) through 41, 58 and 75, twelve
        // cells in all.
        const std::vector<int> path = {17, 18, 19, 20, 21, 22, 23, 24, 41, 58, 75, 92};
        QVERIFY(run.chooseTileUnlike(path));
        const Tile tile = w.selectedTile();
        // Taken before the stroke so the undo can be checked against the view buffers as well as
        // the file.
        const std::vector<std::pair<Tile, std::uint8_t>> cellsBefore = cellsOf(run.view());
        const Bytes before = run.working();
        Bytes expected = before;
        for (const int cell : path) {
            // The map is scrolled to (0, 0), so view cells map to area cells with no offset.
            put(expected, placesOf(cell, 0, 0, kRanchWidth), tile, w.selectedValue());
        }

        pressAt(w.view(), centre(w, 17), Qt::LeftButton);
        // Only four moves are sent; the cells between them must be filled in by the view itself.
        for (const int cell : {18, 19, 24, 92}) {
            moveTo(w.view(), centre(w, cell));
        }
        // Still held: the open stroke is what Undo would take back.
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (12 cells)"));
        releaseAt(w.view(), centre(w, 92), Qt::LeftButton);
        COMPARE_BYTES(run.working(), expected);
        for (const int cell : path) {
            QCOMPARE(run.view().cellBytes(cell), tile);
            QCOMPARE(shown(w, cell), drawn(w, cell));
        }
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (12 cells)"));
        QVERIFY(!run.redo()->isEnabled());

        // Ctrl+Z takes back all twelve cells at once, since the stroke was one step.
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        QVERIFY(cellsOf(run.view()) == cellsBefore);
        for (const int cell : path) {
            QCOMPARE(shown(w, cell), drawn(w, cell));
        }
        QVERIFY(!run.undo()->isEnabled());
        QCOMPARE(plain(run.redo()), QStringLiteral("Redo Paint (12 cells)"));

        // Redo answers to both Ctrl+Shift+Z and Ctrl+Y; each is tried once between undos.
        run.keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        COMPARE_BYTES(run.working(), expected);
        QCOMPARE(shown(w, 58), drawn(w, 58));
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        run.keys(Qt::Key_Y);
        COMPARE_BYTES(run.working(), expected);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (12 cells)"));
        // No message box appeared during any of it.
        QVERIFY(run.messages.shown.empty());
    }

    // A drag that leaves the map and comes back goes on from where it left;
    // an undo while the button is still held ends it.
    void aDragOutAndBackAndAnUndoWhileHeld() {
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.scrollTo(0, 0);
        // The first stroke covers 17 to 21, the second 50 to 54, but the second is cut short by
        // the undo.
        const std::vector<int> cells = {17, 18, 19, 20, 21, 50, 51, 52, 53, 54};
        QVERIFY(run.chooseTileUnlike(cells));
        const Bytes before = run.working();
        pressAt(w.view(), centre(w, 17), Qt::LeftButton);
        // The pointer leaves the map with the button held; the stroke stays open.
        moveTo(w.view(), QPoint(-20, 20));
        // Coming back at 21, the stroke continues from 17, so 18 to 20 are painted too: five
        // cells.
        moveTo(w.view(), centre(w, 21));
        // Released off the map; the stroke still ends and is recorded.
        releaseAt(w.view(), QPoint(-30, 5), Qt::LeftButton);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (5 cells)"));
        const Bytes painted = run.working();

        // A second stroke on another row, 50 to 52 so far.
        pressAt(w.view(), centre(w, 50), Qt::LeftButton);
        moveTo(w.view(), centre(w, 52));
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (3 cells)"));
        // Undo while the button is held takes back the open three-cell stroke and ends it, so the
        // file returns to the state after the first stroke.
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), painted);
        // These moves and the release belong to no stroke now, so 53 and 54 stay unpainted.
        moveTo(w.view(), centre(w, 54));
        releaseAt(w.view(), centre(w, 54), Qt::LeftButton);
        COMPARE_BYTES(run.working(), painted);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (5 cells)"));
        // The undone stroke is offered for redo with its three cells.
        QCOMPARE(plain(run.redo()), QStringLiteral("Redo Paint (3 cells)"));
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        QVERIFY(run.messages.shown.empty());
    }

    // The map's own presses, each one step taken back exactly.
    void eachPressIsOneStep_data() {
        // Buttons and modifiers are stored as int so they fit QTest columns; the test casts them
        // back.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        // An empty step means the press must change nothing and leave Undo disabled.
        QTest::addColumn<int>("value");  // a custom value first; -1: the picked one
        QTest::addColumn<QString>("step");
        QTest::newRow("left paints")
            << int(Qt::LeftButton) << int(Qt::NoModifier) << -1 << QStringLiteral("Paint (1 cell)");
        QTest::newRow("left with a door value places its exit")
            << int(Qt::LeftButton) << int(Qt::NoModifier) << kRanchDoor
            << QStringLiteral("Paint (1 cell)");
        // Right click picks the cell's tile and value; it writes nothing.
        QTest::newRow("right picks")
            << int(Qt::RightButton) << int(Qt::NoModifier) << -1 << QString();
        // Shift+left writes only the value 160, keeping the cell's tile.
        QTest::newRow("shift+left sets the value") << int(Qt::LeftButton) << int(Qt::ShiftModifier)
                                                   << 160 << QStringLiteral("Set Value (1 cell)");
        QTest::newRow("middle paints") << int(Qt::MiddleButton) << int(Qt::NoModifier) << -1
                                       << QStringLiteral("Paint (1 cell)");
    }

    void eachPressIsOneStep() {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, value);
        QFETCH(QString, step);
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.scrollTo(0, 0);
        // Picking cell 0 gives a known tile and value to paint with.
        run.pick(0);
        QVERIFY(!run.undo()->isEnabled());  // a pick is no step
        if (value >= 0) {
            // The custom value goes in through the text field and its button, as a user enters it.
            w.customText()->setText(QString::number(value));
            QTest::mouseClick(w.customButton(), Qt::LeftButton);
            QCOMPARE(int(w.selectedValue()), value);
        }
        const Tile tile = w.selectedTile();
        // The search starts at cell 17 and takes the first cell that differs from the selection in
        // both tile and value.
        const int cell = run.cellUnlikeSelection(17);
        QVERIFY(cell >= 0);
        const Tile oldTile = run.view().cellBytes(cell);
        // Saved to show the door press changes slot kDoorSlot and that undo restores every slot.
        const std::vector<rooms::ExitRecord> exitsBefore = w.session().exitSlots();
        const Bytes before = run.working();

        clickAt(w.view(), centre(w, cell), static_cast<Qt::MouseButton>(button),
                static_cast<Qt::KeyboardModifiers>(modifiers));
        const Bytes after = run.working();
        if (step.isEmpty()) {
            COMPARE_BYTES(after, before);
            // A right click made the target cell's tile the selection.
            QCOMPARE(w.selectedTile(), oldTile);
            QVERIFY(!run.undo()->isEnabled());
            return;
        }
        const bool valueOnly = modifiers == int(Qt::ShiftModifier);
        Bytes expected = before;
        // Shift+left keeps the old tile, so the expected bytes get the old tile and the selected
        // value.
        put(expected, placesOf(cell, 0, 0, kRanchWidth), valueOnly ? oldTile : tile,
            w.selectedValue());
        // The session's slots after the click are written into the expectation, so a door value's
        // new exit record is counted as part of the step.
        putExits(expected, w.session().exitSlots());
        COMPARE_BYTES(after, expected);
        // The exit slot changed exactly when the painted value was the door value.
        QCOMPARE(w.session().exitSlots()[kDoorSlot] != exitsBefore[kDoorSlot], value == kRanchDoor);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo ") + step);

        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        QVERIFY(w.session().exitSlots() == exitsBefore);
        QCOMPARE(run.view().cellBytes(cell), oldTile);
        // The view was redrawn for the restored cell.
        QCOMPARE(shown(w, cell), drawn(w, cell));
        QVERIFY(!run.undo()->isEnabled());
        run.keys(Qt::Key_Y);
        COMPARE_BYTES(run.working(), after);
        QCOMPARE(shown(w, cell), drawn(w, cell));
        QVERIFY(run.messages.shown.empty());
    }

    // With the paintbrush on, the moves while Shift is held are one stroke;
    // letting go of Shift ends it.
    void aPaintbrushStrokeIsOneStep() {
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.scrollTo(0, 0);
        // With the paintbrush on, moves with Shift held paint without any button.
        w.specialAction(QStringLiteral("&Paintbrush"))->trigger();
        const std::vector<int> first = {50, 51, 52, 53};
        const std::vector<int> second = {60, 61};
        std::vector<int> all = first;
        all.insert(all.end(), second.begin(), second.end());
        // Cell 200 is the resting point between strokes; it must not be painted.
        all.push_back(200);
        QVERIFY(run.chooseTileUnlike(all));
        // Saved to show that a move without Shift paints nothing.
        const Tile untouched = run.view().cellBytes(200);
        const Bytes before = run.working();
        for (const int cell : first) {
            hoverWith(w.view(), centre(w, cell), Qt::ShiftModifier);
            QCOMPARE(run.view().cellBytes(cell), w.selectedTile());
        }
        // Letting go of Shift ends the first stroke; the undo text then names its four cells.
        hoverWith(w.view(), centre(w, 200), Qt::NoModifier);
        QCOMPARE(run.view().cellBytes(200), untouched);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (4 cells)"));
        const Bytes afterFirst = run.working();
        for (const int cell : second) {
            hoverWith(w.view(), centre(w, cell), Qt::ShiftModifier);
        }
        // The second stroke of two cells ends the same way and becomes its own step.
        hoverWith(w.view(), centre(w, 200), Qt::NoModifier);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (2 cells)"));

        // Steps are taken back newest first: the two-cell stroke, then the four-cell one.
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), afterFirst);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (4 cells)"));
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        for (const int cell : all) {
            QCOMPARE(shown(w, cell), drawn(w, cell));
        }
        QVERIFY(!run.undo()->isEnabled());
        QVERIFY(run.messages.shown.empty());
    }

    // While Select Rectangle is on a left drag selects; copy, paste at the
    // pointer and fill are one step each.
    void aSelectionIsCopiedPastedAndFilled() {
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.scrollTo(0, 0);
        const Bytes opened = run.working();
        // Ctrl+R turns Select Rectangle on; left drags now select instead of painting.
        run.keys(Qt::Key_R);
        QVERIFY(w.selecting());
        pressAt(w.view(), centre(w, 17), Qt::LeftButton);
        moveTo(w.view(), centre(w, 34));
        moveTo(w.view(), centre(w, 51));
        releaseAt(w.view(), centre(w, 51), Qt::LeftButton);
        QVERIFY(w.selection());
        // Cell 17 is row 1, column 1 and cell 51 is row 3, column 3, so the rectangle is 3 by 3
        // from (1, 1).
        QCOMPARE(w.selection()->left(), 1);
        QCOMPARE(w.selection()->top(), 1);
        QCOMPARE(w.selection()->columns(), 3);
        QCOMPARE(w.selection()->rows(), 3);
        // Selecting writes nothing and is no step.
        COMPARE_BYTES(run.working(), opened);
        QVERIFY(!run.undo()->isEnabled());

        run.keys(Qt::Key_C);
        QCOMPARE(w.copiedCells().columns, 3);
        QCOMPARE(w.copiedCells().rows, 3);
        std::vector<std::pair<Tile, std::uint8_t>> source;
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                // Row-major, the same order the copied cells are expected to be pasted in.
                const int cell = 17 + 16 * r + c;
                source.emplace_back(run.view().cellBytes(cell),
                                    run.view().cellValues[static_cast<std::size_t>(cell)]);
            }
        }

        // The copied cells at the pointer: cells 100-102, 116-118, 132-134.
        moveTo(w.view(), centre(w, 100));
        // A failing QVERIFY in checkPaste returns only from it, hence the check right after.
        checkPaste(run, source, 100, 3, 3, 0, 0);
        if (QTest::currentTestFailed()) {
            return;
        }

        // At the area's bottom-right corner only 2 x 2 of them fit.
        const int right = w.horizontalScroll()->maximum();
        // Scrolled to the far corner of the area, so the view's cell offsets differ from the
        // area's.
        const int bottom = w.verticalScroll()->maximum();
        run.scrollTo(right, bottom);
        // The selection is cleared once its cells leave the view.
        QVERIFY(!w.selection());  // the selected cells scrolled away
        // Row 12, column 14: only two columns and two rows of the view remain, so only 2 x 2 of
        // the copied cells fit.
        moveTo(w.view(), centre(w, 16 * 12 + 14));
        checkPaste(run, source, 16 * 12 + 14, 2, 2, right, bottom);
        if (QTest::currentTestFailed()) {
            return;
        }

        // Fill: the selected tile and value into every selected cell.
        run.scrollTo(0, 0);
        // Cell 33 is row 2, column 1 and 68 is row 4, column 4: four columns by three rows, twelve
        // cells.
        const std::vector<int> filled = {33, 34, 35, 36, 49, 50, 51, 52, 65, 66, 67, 68};
        // Every filled cell changes, so the step names all twelve.
        QVERIFY(run.chooseTileUnlike(filled));
        // Select Rectangle is still on, so this drag makes a new selection instead of painting.
        pressAt(w.view(), centre(w, 33), Qt::LeftButton);
        moveTo(w.view(), centre(w, 68));
        releaseAt(w.view(), centre(w, 68), Qt::LeftButton);
        const Bytes before = run.working();
        Bytes expected = before;
        for (const int cell : filled) {
            put(expected, placesOf(cell, 0, 0, kRanchWidth), w.selectedTile(), w.selectedValue());
        }
        run.keys(Qt::Key_F);
        COMPARE_BYTES(run.working(), expected);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Fill (12 cells)"));
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        for (const int cell : filled) {
            QCOMPARE(shown(w, cell), drawn(w, cell));
        }
        run.keys(Qt::Key_Y);
        COMPARE_BYTES(run.working(), expected);

        // Escape clears the selection; Ctrl+R again turns Select Rectangle off.
        run.keys(Qt::Key_Escape, Qt::NoModifier);
        QVERIFY(!w.selection());
        run.keys(Qt::Key_R);
        QVERIFY(!w.selecting());
        QVERIFY(run.messages.shown.empty());
    }

    // "Patch to Game" is no step: an undo after it changes the working file
    // only.
    void anUndoAfterAPatchLeavesTheImage() {
        Run run(*sample_, kTown);  // a ranch's patch adds a note
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.pick(0);
        const int cell = run.cellUnlikeSelection(17);
        QVERIFY(cell >= 0);
        const Bytes before = run.working();
        clickAt(w.view(), centre(w, cell), Qt::LeftButton);
        // The patch writes the working file's data into the game image in the run's folder.
        QTest::mouseClick(w.patchButton(), Qt::LeftButton);
        const Bytes patched = run.image();
        // Shows the patch really changed the image, so the check after the undo means something.
        QVERIFY(patched != sample_->imageBytes());
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        // The undo reached the working file only; the patched image stays as written.
        COMPARE_BYTES(run.image(), patched);
        QCOMPARE(shown(w, cell), drawn(w, cell));
        QVERIFY(run.messages.shown.empty());
    }

    // A cell scrolled out of view comes back in the working file, and shows
    // when it is in view again.
    void anUndoOutOfViewShowsWhenScrolledBack() {
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.scrollTo(0, 0);
        run.pick(0);
        const int cell = run.cellUnlikeSelection(17);
        QVERIFY(cell >= 0);
        const Tile oldTile = run.view().cellBytes(cell);
        const QImage oldPicture = shown(w, cell);
        const Bytes before = run.working();
        clickAt(w.view(), centre(w, cell), Qt::LeftButton);
        QVERIFY(run.view().cellBytes(cell) != oldTile);

        // The painted cell is now out of view.
        run.scrollTo(32, 0);
        const auto away = cellsOf(run.view());
        const QImage awayPicture = w.view()->picture().convertToFormat(QImage::Format_RGB32);
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        // The view's buffers and picture keep showing the scrolled-to part; the undone cell is not
        // drawn over it.
        QVERIFY(cellsOf(run.view()) == away);
        QCOMPARE(w.view()->picture().convertToFormat(QImage::Format_RGB32), awayPicture);

        run.scrollTo(0, 0);
        // Scrolling back reads the restored bytes, so the old tile and picture show again.
        QCOMPARE(run.view().cellBytes(cell), oldTile);
        QCOMPARE(shown(w, cell), oldPicture);
        run.keys(Qt::Key_Y);
        QCOMPARE(run.view().cellBytes(cell), w.selectedTile());
        QCOMPARE(shown(w, cell), drawn(w, cell));
        QVERIFY(run.messages.shown.empty());
    }

    void anUndoIsRefusedWhenTheWorkingFileChangedOnDisk() {
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.pick(0);
        const int cell = run.cellUnlikeSelection(17);
        QVERIFY(cell >= 0);
        clickAt(w.view(), centre(w, cell), Qt::LeftButton);
        const auto painted = cellsOf(run.view());
        Bytes elsewhere = run.working();
        // Flipping one byte makes the file on disk differ from what the session holds.
        elsewhere.at(100) ^= 0xFF;  // another program's edit
        WriteBytes(w.session().workingFilePath(), elsewhere);

        run.keys(Qt::Key_Z);
        // The undo is refused with one error message instead of overwriting the outside edit.
        QCOMPARE(run.messages.shown.size(), std::size_t{1});
        QCOMPARE(run.messages.shown.front().severity, romimage::Severity::Error);
        COMPARE_BYTES(run.working(), elsewhere);
        // Nothing was undone: the file keeps the outside edit, the view the paint, and the step
        // stays on offer.
        QVERIFY(cellsOf(run.view()) == painted);
        QCOMPARE(plain(run.undo()), QStringLiteral("Undo Paint (1 cell)"));
        QVERIFY(!run.redo()->isEnabled());
    }

    // The area window's Undo takes back its own edits and shows them.
    void theAreaWindowUndoesTilePropertiesAndAreaFields() {
        TempDir dir;
        RecordingMessages messages;
        auto map = windowtest::OpenSample(*sample_, dir.path(), messages, kRanch);
        QVERIFY(map);
        // Form2 edits the same session as the map window.
        areawindow::Form2 form(*map, messages);
        map->show();
        form.show();
        form.chooseArea(kRanch);
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const rooms::RoomSession& session = map->session();

        form.showPage(areawindow::kTilePage);
        areawindow::TilePropertiesPage* page = form.tilePage();
        page->tileList()->setCurrentRow(0x1A);
        const Bytes block = session.propertyBlock();
        // Byte 0x6A is what field 2 shows: the four fields show bytes 0x68 to 0x6B.
        const std::uint8_t old = block[0x6A];
        // 7 or 8, whichever differs from the old byte, so the edit is a change.
        page->field(2)->setText(QString::number(old == 7 ? 8 : 7));
        page->rememberButton()->click();
        QVERIFY(session.propertyBlock() != block);
        // Another row is chosen so the undo can be seen to bring row 0x1A back.
        page->tileList()->setCurrentRow(0x05);

        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(session.propertyBlock() == block);
        QCOMPARE(page->tileList()->currentRow(), 0x1A);
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(page->field(k)->text(), QString::fromStdString(romimage::PadHex(
                                                 block[static_cast<std::size_t>(0x68 + k)], 2)));
        }
        QTest::keyClick(&form, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(int(session.propertyBlock()[0x6A]), old == 7 ? 8 : 7);
        // Redo shows the value in two digits, as 07 or 08.
        QCOMPARE(page->field(2)->text(), QStringLiteral("0%1").arg(old == 7 ? 8 : 7));

        areawindow::PropertiesPage* fields = form.propertiesPage();
        const QString scrollX = fields->scrollX()->text();
        const rooms::AreaFields before = session.fields();
        // Setting the text writes the session's fields at once, with no button.
        fields->scrollX()->setText(QStringLiteral("0230"));
        QCOMPARE(session.fields().scrollX, std::string("0230"));
        // The step is on the map window's undo actions, so the two windows share one undo history.
        QCOMPARE(plain(map->undoActions()->undoAction()), QStringLiteral("Undo Area Fields"));
        QTest::keyClick(&form, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(session.fields() == before);
        QCOMPARE(fields->scrollX()->text(), scrollX);
        QVERIFY(messages.shown.empty());
    }

    // A thousand cells, most out of view, come back in one undo, and the
    // view shows them as a fresh read draws them.
    void aThousandCellStepIsRedrawnWhenUndone() {
        Run run(*sample_, kRanch);
        QVERIFY(run.ready());
        MapWindow& w = run.w();
        run.scrollTo(0, 0);
        QVERIFY(run.chooseTileUnlike({0, 15, 100, 223}));
        const QImage opened = w.view()->picture().convertToFormat(QImage::Format_RGB32);
        const Bytes before = run.working();
        std::vector<rooms::AreaCellEdit> edits;
        for (std::uint32_t row = 0; row < 25; ++row) {
            for (std::uint32_t column = 0; column < 40; ++column) {
                // Rows of 64 cells (4 screens of 16): row 2, column 5 is 2 * 64 + 5 + 1 = 134. 25
                // rows of 40 cells make 1000 edits.
                edits.push_back(
                    {row * kRanchWidth * 16 + column + 1, w.selectedTile(), w.selectedValue()});
            }
        }
        rooms::RoomSession& session = w.session();
        // beginStep and endStep group the edits into one step; the undo text starts with the
        // step's name.
        session.beginStep("Paste");
        QVERIFY(session.paintAreaCells(edits));
        session.endStep();
        // Only the prefix is checked, the count after it is left open.
        QCOMPARE(plain(run.undo()).left(11), QStringLiteral("Undo Paste "));
        for (const int cell : {0, 15, 100, 223}) {
            QCOMPARE(shown(w, cell), drawn(w, cell));
        }

        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        QCOMPARE(w.view()->picture().convertToFormat(QImage::Format_RGB32), opened);
        const QImage undone = w.view()->picture().convertToFormat(QImage::Format_RGB32);
        // A fresh read and full redraw must give the same picture as the undo left.
        session.ReadWindow();
        w.DrawCells(MapWindow::kAllCells);
        QCOMPARE(w.view()->picture().convertToFormat(QImage::Format_RGB32), undone);
        for (const int cell : {0, 15, 100, 223}) {
            QCOMPARE(shown(w, cell), drawn(w, cell));
        }
        run.keys(Qt::Key_Y);
        for (const int cell : {0, 15, 100, 223}) {
            QCOMPARE(run.view().cellBytes(cell), w.selectedTile());
            // After redo each checked cell holds the selected tile and looks like cell 0.
            QCOMPARE(shown(w, cell), shown(w, 0));
        }
        QVERIFY(run.messages.shown.empty());
    }

  private:
    // Ctrl+V with the pointer on `at` writes the copied cells' first
    // `columns` x `rows` there, one step, taken back and done again exactly.
    void checkPaste(Run& run, const std::vector<std::pair<Tile, std::uint8_t>>& source, int at,
                    int columns, int rows, int column, int row) {
        const Bytes before = run.working();
        Bytes expected = before;
        // The step counts only cells that really change: nine cells with two already equal give
        // "Undo Paste (7 cells)".
        int changed = 0;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                // The copied block is three wide, so a 2 x 2 paste takes entries 0, 1, 3 and 4.
                const auto& [tile, value] = source[static_cast<std::size_t>(3 * r + c)];
                const int cell = at + 16 * r + c;
                changed += run.view().cellBytes(cell) != tile ||
                           run.view().cellValues[static_cast<std::size_t>(cell)] != value;
                // Offsets use the current scroll column and row, since the view may not start at
                // the area's corner.
                put(expected, placesOf(cell, column, row, kRanchWidth), tile, value);
            }
        }
        // A paste that changed nothing would test no step.
        QVERIFY(changed > 0);
        run.keys(Qt::Key_V);
        COMPARE_BYTES(run.working(), expected);
        QCOMPARE(
            plain(run.undo()),
            QStringLiteral("Undo Paste (%1 cell%2)").arg(changed).arg(changed == 1 ? "" : "s"));
        run.keys(Qt::Key_Z);
        COMPARE_BYTES(run.working(), before);
        // The cell under the pointer is redrawn after undo and again after redo.
        QCOMPARE(shown(run.w(), at), drawn(run.w(), at));
        run.keys(Qt::Key_Y);
        COMPARE_BYTES(run.working(), expected);
        QCOMPARE(shown(run.w(), at), drawn(run.w(), at));
    }
};

// Creates the application and runs each private slot in turn; the moc include below builds the
// Q_OBJECT code for this class defined in a .cpp file.
QTEST_MAIN(MapUndoTest)
#include "MapUndoTest.moc"
