// The map window's status bar, exit and door markers, and moving the view
// with the wheel and the keys, offscreen, on copies of the sample image.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "apps/Tessel/SampleFixture.h"
#include "apps/Tessel/mapwindow/MapMarkers.h"
#include "apps/Tessel/mapwindow/MapStatusBar.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/image/HexText.h"
#include "core/image/RawFile.h"
#include "core/rooms/MapLayout.h"
#include "core/rooms/MapStatus.h"
#include "core/rooms/WorkingFile.h"
#include "support/SampleData.h"
#include "widgets/CellPictureGrid.h"

using namespace mapwindow;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Area numbers for open() and SelectArea. The notes say which tests need which kind of area.
constexpr int kRanch = 0;        // 4 x 4 screens, stored plain
constexpr int kTown = 4;         // 4 x 4 screens, exits in ten slots
constexpr int kRoad = 12;        // stored compressed
constexpr int kSmallHouse = 21;  // stored compressed, one screen
// Space, middle dot, space: the separator between parts of a status line.
const QString kDot = QStringLiteral(" \u00B7 ");

// Two hex digits, as the status bar shows a byte.
QString hex(std::uint8_t byte) {
    return QString::fromStdString(romimage::PadHex(byte, 2));
}

// Moves the pointer with a real mouse event, so the view's own hover handling runs.
void hover(MapWindow& window, int cell) {
    QTest::mouseMove(window.view(), window.view()->cellRect(cell).center());
}

// Sends one wheel turn to the centre of target, carrying only a vertical angle delta. 120 is one
// notch, and a positive delta turns away from the user. sendEvent delivers it before returning.
void turnWheel(QWidget* target, int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(target->rect().center());
    QWheelEvent turn(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                     modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &turn);
}

// Found by its menu text. It is null if absent, which the tests check.
QAction* markersAction(MapWindow& window) {
    return window.specialAction(QStringLiteral("Show &Exits and Doors"));
}

// The first used exit slot of the open area and the view cell it lies on,
// once the view is moved to show it.
struct ShownExit {
    // -1 in both fields means no used exit could be shown.
    int slot = -1;
    int cell = -1;
};

// Each record's x and y are signed little-endian 16-bit values from bytes 4-5 and 6-7. Records
// with a negative coordinate or all bytes zero are skipped. The view is scrolled to put the exit's
// cell top-left, clamped to the bar maximums. Example: x = 24, y = 40 gives column 1, row 2;
// scrolled to (1, 2) it is view cell 0. The scroll stays where it was last set even if no exit
// fits.
ShownExit showFirstExit(MapWindow& window) {
    const auto& records = window.session().exitSlots();
    for (std::size_t k = 0; k < records.size(); ++k) {
        const rooms::ExitRecord& r = records[k];
        const int x = static_cast<std::int16_t>(r[4] | r[5] << 8);
        const int y = static_cast<std::int16_t>(r[6] | r[7] << 8);
        if (x < 0 || y < 0 || std::all_of(r.begin(), r.end(), [](auto b) { return b == 0; })) {
            continue;
        }
        const int column = x / 16;
        const int row = y / 16;
        const int left = std::min(column, window.horizontalScroll()->maximum());
        const int top = std::min(row, window.verticalScroll()->maximum());
        window.horizontalScroll()->setValue(left);
        window.verticalScroll()->setValue(top);
        // Clamping can leave the cell outside the 16 x 14 view. Only then is the next record
        // tried.
        if (column - left < 16 && row - top < 14) {
            return {static_cast<int>(k), (row - top) * 16 + column - left};
        }
    }
    return {};
}

}  // namespace

// QTest cases run in order. initTestCase runs once before them.
class MapStatusBarTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<windowtest::SampleFolder> sample_;

    std::unique_ptr<MapWindow> open(RecordingMessages& messages, const TempDir& dir,
                                    int area = kRanch) {
        return windowtest::OpenShownSample(*sample_, dir.path(), messages, area);
    }

  private slots:
    void initTestCase() { sample_ = std::make_unique<windowtest::SampleFolder>(); }

    void theBarLiesUnderTheWindowAndTheWindowGrowsByIt() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        // Layout for a 16-pixel cell, used for the view's expected place.
        const MapLayout l = LayOut(16);
        // The bar starts at 14 * 16 + 17 and spans 24 * 16 + 17 pixels. The window is exactly that
        // plus the bar's height tall, so the bar's last row is the window's.
        QCOMPARE(window->statusBar()->geometry(),
                 QRect(0, 14 * 16 + 17, 24 * 16 + 17, kStatusBarHeight));
        QCOMPARE(window->size(), QSize(24 * 16 + 17, 14 * 16 + 17 + kStatusBarHeight));
        QCOMPARE(window->statusBar()->geometry().bottom() + 1, window->height());
        QCOMPARE(window->view()->geometry(), QRect(l.view.x, l.view.y, l.view.width, 224));
        // Every line fits its text's height.
        for (QLabel* line :
             {window->statusBar()->positionLine(), window->statusBar()->contentsLine(),
              window->statusBar()->areaLine()}) {
            QVERIFY(line->height() >= line->fontMetrics().height());
        }
    }

    // Column 24, row 2: the value sits at 2 * 64 + 24 = 152. The tile's top four bytes start at
    // kTileTablePosition + 1024 + 96. Its lower four bytes lie one 64-cell line of four bytes, 256
    // bytes, further on.
    void theCellUnderThePointerWithItsPlaceBytesAndArea() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        window->horizontalScroll()->setValue(19);
        window->verticalScroll()->setValue(2);
        const std::string caption = window->windowTitle().toStdString();
        hover(*window, 5);

        // Column 19 + 5, row 2 of a ranch 4 screens (64 cells) wide.
        const Bytes file = ReadBytes(window->session().workingFilePath());
        const std::size_t value = 2 * 64 + 24;
        const std::size_t top = rooms::kTileTablePosition + 2 * 2 * 4 * 64 + 4 * 24;
        QString tiles = QStringLiteral("Tiles");
        for (const std::size_t at : {top, top + 1, top + 2, top + 3}) {
            tiles += " " + hex(file[at]);
        }
        tiles += QStringLiteral(" |");
        for (const std::size_t at : {top, top + 1, top + 2, top + 3}) {
            tiles += " " + hex(file[at + 4 * 64]);
        }
        // Column 24 lies in the second 16-column screen, hence screen 1,0. The value is shown in
        // decimal and then in hex.
        QCOMPARE(window->statusBar()->cellPosition(),
                 "Column 24, row 2" + kDot + "screen 1,0" + kDot + "value " +
                     QString::number(file[value]) + " (" + hex(file[value]) + ")");
        QVERIFY2(window->statusBar()->cellContents().startsWith(tiles),
                 qPrintable(window->statusBar()->cellContents()));
        QCOMPARE(window->statusBar()->area(), QStringLiteral("Area 0: Ranch (spring)"));
        // The caption still says what it always said.
        QVERIFY(window->windowTitle().startsWith(QStringLiteral("Tessel - ")));
        // Hovering also changes the caption, which keeps its "Tessel - " prefix.
        QVERIFY(window->windowTitle().toStdString() != caption);
    }

    void theAreaTextFollowsTheOpenArea() {
        TempDir dir;
        RecordingMessages messages;
        // Town area 5, then the small house, checks that the area line's text follows SelectArea.
        auto window = open(messages, dir, 5);
        QVERIFY(window);
        QCOMPARE(window->statusBar()->area(), QStringLiteral("Area 5: Town (summer)"));
        QVERIFY(window->SelectArea(kSmallHouse));
        QCOMPARE(window->statusBar()->area(), QStringLiteral("Area 21: Sm. House"));
    }

    void exitsAreMarkedOnTheirCellsAndToldOnHover() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir, kTown);
        QVERIFY(window);
        QVERIFY(markersAction(*window));
        QVERIFY(window->markersShown());
        const ShownExit exit = showFirstExit(*window);
        QVERIFY(exit.slot >= 0);
        // A reference to the overlay's list, so it sees the overlay's current markers.
        const auto& markers = window->markerOverlay()->markers();
        QVERIFY(std::find(markers.begin(), markers.end(),
                          ViewMarker{exit.cell, ViewMarker::Kind::Exit, exit.slot}) !=
                markers.end());
        // Door cells are those of values 192-201, and only those.
        const auto& values = window->session().view().cellValues;
        for (int cell = 0; cell < rooms::kViewCells; ++cell) {
            const bool door = values[static_cast<std::size_t>(cell)] >= 192 &&
                              values[static_cast<std::size_t>(cell)] <= 201;
            const bool marked =
                std::find(markers.begin(), markers.end(),
                          ViewMarker{cell, ViewMarker::Kind::Door, -1}) != markers.end();
            // A door marker, with slot -1, must sit on exactly the cells whose value is 192-201.
            QCOMPARE(marked, door);
        }
        // Hovering the exit's cell names its slot in the contents line.
        hover(*window, exit.cell);
        QVERIFY2(window->statusBar()->cellContents().contains(
                     QStringLiteral("exit %1: ").arg(exit.slot)),
                 qPrintable(window->statusBar()->cellContents()));
    }

    void togglingMarkersOffRemovesThemForTheRun() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir, kTown);
        QVERIFY(window);
        QAction* toggle = markersAction(*window);
        QVERIFY(toggle->isCheckable());
        // The action belongs to the window, so Ctrl+E works while the window has focus.
        QCOMPARE(toggle->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QVERIFY(window->actions().contains(toggle));
        QVERIFY(showFirstExit(*window).slot >= 0);
        QVERIFY(!window->markerOverlay()->markers().empty());
        QVERIFY(window->markerOverlay()->isVisible());

        toggle->trigger();
        QVERIFY(!window->markersShown());
        QVERIFY(window->markerOverlay()->markers().empty());
        QVERIFY(!window->markerOverlay()->isVisible());
        // Another area and another view keep them off.
        QVERIFY(window->SelectArea(kRanch));
        window->verticalScroll()->setValue(3);
        QVERIFY(window->markerOverlay()->markers().empty());

        toggle->trigger();
        QVERIFY(window->markersShown());
        QVERIFY(window->markerOverlay()->isVisible());
    }

    void snapshotsStayUnmarked() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir, kTown);
        QVERIFY(window);
        const ShownExit exit = showFirstExit(*window);
        QVERIFY(exit.slot >= 0);
        QVERIFY(!window->markerOverlay()->markers().empty());
        const QRect cell = window->view()->cellRect(exit.cell);
        // On the screen the exit's outline shows over the cell's picture...
        const QImage screen = window->view()->grab().toImage();
        // The grab includes the overlay, so the exit cell on screen differs from the bare picture.
        QVERIFY(screen.copy(cell) != window->view()->picture().copy(cell));

        window->Snapshot();
        const QImage snapshot(QString::fromStdString((dir / "Image1.bmp").string()));
        QVERIFY(!snapshot.isNull());
        // ... but the snapshot is the bare view, cell for cell.
        QCOMPARE(snapshot.convertToFormat(QImage::Format_RGB32),
                 window->view()->picture().convertToFormat(QImage::Format_RGB32));
        // The exit cell in the snapshot equals the window's own image of that cell.
        QCOMPARE(snapshot.copy(cell).convertToFormat(QImage::Format_RGB32),
                 window->cellImage(exit.cell).convertToFormat(QImage::Format_RGB32));
        QCOMPARE(messages.texts(), std::vector<std::string>{});
    }

    void theWheelAndTheKeysMoveTheScrollBars() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        QScrollBar* h = window->horizontalScroll();
        QScrollBar* v = window->verticalScroll();
        h->setValue(10);
        v->setValue(10);
        const int lines = QApplication::wheelScrollLines();

        // One notch scrolls by the system's wheel line count. Shift moves the horizontal bar
        // instead, and a positive delta moves it back.
        turnWheel(window->view(), -120, Qt::NoModifier);  // towards the user: down
        QCOMPARE(v->value(), 10 + lines);
        QCOMPARE(h->value(), 10);
        turnWheel(window->view(), 120, Qt::ShiftModifier);
        QCOMPARE(h->value(), 10 - lines);
        QCOMPARE(v->value(), 10 + lines);
        // The view read the window where the bars now stand.
        QCOMPARE(window->session().origin().h, static_cast<std::uint32_t>(10 - lines));

        h->setValue(10);
        v->setValue(10);
        struct Case {
            int key;
            int h;
            int v;
        } cases[] = {{Qt::Key_Right, 11, 10}, {Qt::Key_Left, 10, 10},     {Qt::Key_Down, 10, 11},
                     {Qt::Key_Up, 10, 10},    {Qt::Key_PageDown, 10, 18}, {Qt::Key_PageUp, 10, 10}};
        for (const Case& c : cases) {
            QTest::keyClick(window.get(), static_cast<Qt::Key>(c.key));
            QCOMPARE(h->value(), c.h);
            QCOMPARE(v->value(), c.v);
        }
        // Bar value 10 gives 10 * 4 * 16 = 640, the bar value times the ranch's 64 cells per row.
        QCOMPARE(window->session().origin().v, 10u * 4 * 16);
    }

    void keysStayWithTheCustomBoxWhileItHasTheFocus() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        QScrollBar* h = window->horizontalScroll();
        QScrollBar* v = window->verticalScroll();
        h->setValue(5);
        v->setValue(5);
        QLineEdit* box = window->customText();
        box->setFocus();
        QCOMPARE(window->focusWidget(), box);
        box->clear();
        QTest::keyClicks(box, QStringLiteral("12"));
        // With the box focused, none of these keys may reach the bars. The "8" typed after them
        // must still land in the box.
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Up}) {
            QTest::keyClick(box, key);
        }
        QTest::keyClicks(box, QStringLiteral("8"));
        QCOMPARE(h->value(), 5);
        QCOMPARE(v->value(), 5);
        QVERIFY(box->text().contains(QLatin1Char('8')));
    }

    void aPatchTellsItsOutcomeInTheBarNotInABox() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir, kRoad);
        QVERIFY(window);
        // Empty until a patch has run.
        QCOMPARE(window->statusBar()->patch(), QString());
        QVERIFY(window->PatchToGame());
        QCOMPARE(messages.texts(), std::vector<std::string>{});
        const auto& outcome = window->session().lastPatch();
        QVERIFY(outcome);
        QCOMPARE(window->statusBar()->patch(),
                 QString::fromStdString(rooms::PatchOutcomeText(*outcome)));
        // The outcome shows in the bar and no dialog appears.
        QVERIFY(window->statusBar()->patch().startsWith(QStringLiteral("Patched area 12: ")));
    }

    void aMovedMapTellsWhereItWent() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir, kSmallHouse);
        QVERIFY(window);
        rooms::RoomSession& session = window->session();
        // Another program's map in the working file, taken as it is.
        QVERIFY(romimage::WriteFileAt(session.workingFilePath(), rooms::kTileTablePosition,
                                      testsupport::RandomBytes(2048, 7)));
        QVERIFY(session.SelectAreaKeepingWorkingFile(kSmallHouse));
        // The answer to the move question the patch asks.
        messages.answers = {true};  // move it
        QVERIFY(window->PatchToGame());
        QCOMPARE(messages.asked.size(), std::size_t{1});
        QCOMPARE(messages.texts(), std::vector<std::string>{});
        // The bar gives the new place as six hex digits, at or past kExpansionStart.
        QCOMPARE(window->statusBar()->patch(), QStringLiteral("Patched area 21: moved to ") +
                                                   QString::fromStdString(romimage::PadHex(
                                                       session.descriptor()->tileTableOffset, 6)));
        QVERIFY(session.descriptor()->tileTableOffset >= rooms::kExpansionStart);

        // A refused patch clears it; the reason comes in a box.
        rooms::AreaFields fields = session.fields();
        // setAreaFields accepts the text, but the patch that follows is refused. The bar is then
        // emptied and the reason comes in one box.
        fields.scrollX = "XYZ";
        QVERIFY(session.setAreaFields(fields));
        QVERIFY(!window->PatchToGame());
        QCOMPARE(window->statusBar()->patch(), QString());
        QCOMPARE(messages.shown.size(), std::size_t{1});
    }
};

QTEST_MAIN(MapStatusBarTest)
#include "MapStatusBarTest.moc"
