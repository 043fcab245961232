// The shared cell-picture grid: its geometry, its cursor and borders, how it
// places pictures, and which pointer and key events it reports.

#include <QSignalSpy>
#include <QTest>

#include "widgets/CellPictureGrid.h"

using widgets::CellPictureGrid;

namespace {

// Each pixel's colour comes from its coordinates (red x*3, green y*5, blue x+y, each taken mod
// 256), so a test can tell which source pixel landed where.
QImage gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixelColor(x, y, QColor(x * 3 % 256, y * 5 % 256, (x + y) % 256));
        }
    }
    return image;
}

}  // namespace

class CellPictureGridTest : public QObject {
    Q_OBJECT

  private slots:
    // 16 columns of 32-pixel cells and 14 rows give 512×448. A cell is row * columns + column, so
    // (70,40) is column 2, row 1, cell 18. Points off the grid clamp: (-5,-5) goes to cell 0 and
    // (9999,9999) to cell 223. snapped rounds down to a cell corner and clamps too, so (600,-3)
    // gives (480,0).
    void cellsMapPixelsRowByRowAndClampOutside() {
        CellPictureGrid grid(16, 14, 32, Qt::black);
        QCOMPARE(grid.size(), QSize(512, 448));
        QCOMPARE(grid.picture().size(), QSize(512, 448));
        QCOMPARE(grid.cellAt(QPoint(0, 0)), 0);
        QCOMPARE(grid.cellAt(QPoint(31, 31)), 0);
        QCOMPARE(grid.cellAt(QPoint(32, 0)), 1);
        QCOMPARE(grid.cellAt(QPoint(70, 40)), 16 + 2);
        QCOMPARE(grid.cellAt(QPoint(-5, -5)), 0);
        QCOMPARE(grid.cellAt(QPoint(9999, 9999)), 16 * 14 - 1);
        QCOMPARE(grid.cellRect(17), QRect(32, 32, 32, 32));
        QCOMPARE(grid.snapped(QPoint(70, 40)), QPoint(64, 32));
        QCOMPARE(grid.snapped(QPoint(600, -3)), QPoint(480, 0));
    }

    // moveCursorTo snaps (40,20) to the corner (32,16) of its 16-pixel cell. The shown cursor has
    // a black outer ring from (32,16) to (47,31) and a white ring one pixel in, and it leaves the
    // cell's middle at (40,24) showing the background.
    void theCursorIsBlackOutsideAndWhiteInside() {
        CellPictureGrid grid(8, 11, 16, QColor(128, 0, 0));
        QVERIFY(!grid.cursorVisible());
        grid.moveCursorTo(QPoint(40, 20));
        QCOMPARE(grid.cursorPosition(), QPoint(32, 16));
        QCOMPARE(grid.grab().toImage().pixelColor(32, 16), QColor(128, 0, 0));
        grid.showCursor(true);
        const QImage shown = grid.grab().toImage();
        QCOMPARE(shown.pixelColor(32, 16), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(47, 31), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(33, 17), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(46, 30), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(40, 24), QColor(128, 0, 0));
        // The cursor is drawn over the picture, never into it.
        QCOMPARE(grid.picture().pixelColor(32, 16), QColor(128, 0, 0));
    }

    // Borders are off by default. With 16-pixel cells, x 16 and x 31 are cell edges and take the
    // border colour, while x 20 is inside a cell and keeps the background.
    void bordersOutlineEveryCellInTheirColour() {
        CellPictureGrid grid(4, 2, 16, Qt::white);
        grid.setBorderColour(QColor(0, 0, 255));
        QVERIFY(!grid.cellBorders());
        QCOMPARE(grid.grab().toImage().pixelColor(16, 5), QColor(Qt::white));
        grid.setCellBorders(true);
        const QImage shown = grid.grab().toImage();
        QCOMPARE(shown.pixelColor(16, 5), QColor(0, 0, 255));
        QCOMPARE(shown.pixelColor(31, 5), QColor(0, 0, 255));
        QCOMPARE(shown.pixelColor(20, 5), QColor(Qt::white));
    }

    // The default fit stretches 8×8 over a 32×32 grid, so each source pixel covers a 4×4 block:
    // (4,4) through (7,7) all come from (1,1). TopLeft copies the 8×7 picture unscaled at the
    // origin, so (8,6), one pixel right of it, shows the background.
    void picturesAreStretchedOrPlacedTopLeft() {
        const QImage quarter = gradient(8, 8);
        CellPictureGrid stretched(2, 2, 16, Qt::black);
        stretched.setPicture(quarter);
        QCOMPARE(stretched.picture().pixelColor(31, 31), quarter.pixelColor(7, 7));
        QCOMPARE(stretched.picture().pixelColor(4, 4), quarter.pixelColor(1, 1));
        QCOMPARE(stretched.picture().pixelColor(7, 7), quarter.pixelColor(1, 1));

        const QImage small = gradient(8, 7);

        CellPictureGrid placed(2, 2, 16, QColor(190, 175, 110));
        placed.setPictureFit(CellPictureGrid::Fit::TopLeft);
        placed.setPicture(small);
        QCOMPARE(placed.picture().pixelColor(7, 6), small.pixelColor(7, 6));
        QCOMPARE(placed.picture().pixelColor(8, 6), QColor(190, 175, 110));
        // A null picture leaves the background.
        placed.setPicture(QImage());
        QCOMPARE(placed.picture().pixelColor(0, 0), QColor(190, 175, 110));
    }

    // In a 4-column grid, cell 5 is row 1, column 1, at pixel (16,16). Cell 6 spans x 32..47 and y
    // 16..31, which includes (40,20). setSquare takes a pixel point, so (0,32) names cell 8.
    void cellsAreDrawnFilledAndCopied() {
        CellPictureGrid grid(4, 4, 16, Qt::black);
        const QImage square = gradient(16, 16);
        grid.setCellPicture(5, square);
        QCOMPARE(grid.cellPicture(QPoint(16, 16)), square);
        grid.fillCell(6, QColor(255, 102, 0));
        QCOMPARE(grid.picture().pixelColor(40, 20), QColor(255, 102, 0));
        grid.setSquare(QPoint(0, 32), square.mirrored(true, false));
        QCOMPARE(grid.cellPicture(QPoint(0, 32)), square.mirrored(true, false));
        // A picture of another size is scaled into its cell.
        grid.setCellPicture(0, gradient(32, 32).scaled(32, 32));
        QCOMPARE(grid.cellPicture(QPoint(0, 0)).size(), QSize(16, 16));
    }

    // hovered carries the pixel and cellHovered the cell number: (40,20) is cell 18. pressed
    // carries point, button and modifiers as arguments 0, 1 and 2. cellPressed carries cell and
    // button: (250,220) is column 15, row 13, cell 223. The widget must be shown for QTest mouse
    // events to reach it.
    void thePointerIsReportedByPixelAndByCell() {
        CellPictureGrid grid(16, 14, 16, Qt::black);
        QSignalSpy hovered(&grid, &CellPictureGrid::hovered);
        QSignalSpy cellHovered(&grid, &CellPictureGrid::cellHovered);
        QSignalSpy pressed(&grid, &CellPictureGrid::pressed);
        QSignalSpy cellPressed(&grid, &CellPictureGrid::cellPressed);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QTest::mouseMove(&grid, QPoint(40, 20));
        QTRY_COMPARE(hovered.count(), 1);
        QCOMPARE(hovered.last().at(0).toPoint(), QPoint(40, 20));
        QCOMPARE(cellHovered.last().at(0).toInt(), 16 + 2);
        QTest::mouseClick(&grid, Qt::RightButton, Qt::ShiftModifier, QPoint(250, 220));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed.last().at(1).value<Qt::MouseButton>(), Qt::RightButton);
        QCOMPARE(pressed.last().at(2).value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
        QCOMPARE(cellPressed.last().at(0).toInt(), 13 * 16 + 15);
        QCOMPARE(cellPressed.last().at(1).value<Qt::MouseButton>(), Qt::RightButton);
    }

    // A 2×2 grid of 16-pixel cells is 32 wide, so x 40 lies outside. sendEvent delivers the event
    // without showing the widget. Even with setReportsOutside on, only the pixel signal fires; no
    // cell signal does.
    void outsideTheGridOnlyReportsWhenAskedToAndNeverByCell() {
        CellPictureGrid grid(2, 2, 16, Qt::black);
        QSignalSpy hovered(&grid, &CellPictureGrid::hovered);
        QSignalSpy cellHovered(&grid, &CellPictureGrid::cellHovered);
        QMouseEvent outside(QEvent::MouseMove, QPointF(40, 5), QPointF(40, 5), Qt::NoButton,
                            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&grid, &outside);
        QCOMPARE(hovered.count(), 0);
        grid.setReportsOutside(true);
        QApplication::sendEvent(&grid, &outside);
        QCOMPARE(hovered.count(), 1);
        QCOMPARE(hovered.last().at(0).toPoint(), QPoint(40, 5));
        QCOMPARE(cellHovered.count(), 0);
    }

    // setReportsKeys turns the focus policy from NoFocus to StrongFocus. keyPressed then carries
    // the key and its modifiers.
    void keysAreReportedOnlyWhenAskedFor() {
        CellPictureGrid grid(2, 2, 16, Qt::black);
        QSignalSpy keys(&grid, &CellPictureGrid::keyPressed);
        QCOMPARE(grid.focusPolicy(), Qt::NoFocus);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(&grid, &f1);
        QCOMPARE(keys.count(), 0);
        grid.setReportsKeys(true);
        QCOMPARE(grid.focusPolicy(), Qt::StrongFocus);
        QKeyEvent five(QEvent::KeyPress, Qt::Key_5, Qt::ControlModifier);
        QApplication::sendEvent(&grid, &five);
        QCOMPARE(keys.count(), 1);
        QCOMPARE(keys.last().at(0).toInt(), int(Qt::Key_5));
        QCOMPARE(keys.last().at(1).value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    }

    // Zoom scales the widget but not the picture. Every screen pixel maps back by whole-number
    // division: at zoom 3, screen points (105,60) to (107,62) all give (35,20). The last screen
    // pixel at each zoom maps to picture (127,175), which is column 7, row 10, cell 87. The grab
    // comparison at a block's last pixel shows each picture pixel drawn as a flat block.
    void aZoomedGridReportsPicturePixelsAndDrawsWithoutSmoothing() {
        CellPictureGrid grid(8, 11, 16, Qt::black);
        grid.setPicture(gradient(128, 176));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy hovered(&grid, &CellPictureGrid::hovered);
        QSignalSpy pressed(&grid, &CellPictureGrid::cellPressed);
        for (int zoom : {1, 2, 3}) {
            grid.setZoom(zoom);
            QCOMPARE(grid.size(), QSize(128, 176) * zoom);
            QCOMPARE(grid.picture().size(), QSize(128, 176));
            // Every screen pixel of a zoomed picture pixel names that pixel.
            for (int d = 0; d < zoom; ++d) {
                QTest::mouseMove(&grid, QPoint(35, 20) * zoom + QPoint(d, d));
                QVERIFY(!hovered.isEmpty());
                QCOMPARE(hovered.takeLast().at(0).toPoint(), QPoint(35, 20));
            }
            QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier,
                              QPoint(127, 175) * zoom + QPoint(zoom - 1, zoom - 1));
            QVERIFY(!pressed.isEmpty());
            QCOMPARE(pressed.takeLast().at(0).toInt(), 87);
            grid.moveCursor(QPoint(32, 16));
            const QImage shown = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), QSize(128, 176) * zoom);
            QCOMPARE(shown.pixelColor(QPoint(100, 150) * zoom + QPoint(zoom - 1, 0)),
                     grid.picture().pixelColor(100, 150));
        }
        // A zoom below 1 is stored as 1.
        grid.setZoom(0);
        QCOMPARE(grid.zoom(), 1);
    }

    // Growing for 300×200 takes ceil(300/16) = 19 columns and ceil(200/16) = 13 rows; pixels
    // beyond the picture, up to 304×208, stay black. (299,199) snaps to (288,192). A 20×20 picture
    // brings the grid back to its first 8×11, which is 128×176, and the cursor clamps to the last
    // cell corner at (112,160).
    void aGrowingGridHoldsAPictureWholeAndNeverShrinksBelowItsFirstSize() {
        CellPictureGrid grid(8, 11, 16, Qt::black);
        grid.setPictureFit(CellPictureGrid::Fit::Grow);
        const QImage large = gradient(300, 200);
        grid.setPicture(large);
        QCOMPARE(grid.columns(), 19);
        QCOMPARE(grid.rows(), 13);
        QCOMPARE(grid.picture().copy(0, 0, 300, 200), large);
        QCOMPARE(grid.picture().pixel(302, 203), qRgb(0, 0, 0));
        grid.moveCursorTo(QPoint(299, 199));
        QCOMPARE(grid.cursorPosition(), QPoint(288, 192));
        grid.setPicture(gradient(20, 20));
        QCOMPARE(grid.size(), QSize(128, 176));
        QCOMPARE(grid.cursorPosition(), QPoint(112, 160));
    }
};

QTEST_MAIN(CellPictureGridTest)
#include "CellPictureGridTest.moc"
