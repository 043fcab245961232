// The menu designer's Edit menu (undo and redo of its gestures), its zoom
// and the scrolled source picture, driven offscreen.

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

#include "apps/Zarnick/Form1.h"
#include "apps/Zarnick/ZarnickFakes.h"
#include "core/menus/MenuFiles.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "widgets/CellPictureGrid.h"
#include "widgets/UndoActions.h"

using namespace zarnick;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using testsupport::WriteBytes;
using namespace zarnicktest;

namespace {

// The menu's two files and the picture the window shows.
struct MenuState {
    // These are the raw bytes of Barn.zkm and Barn.bmp, so an undo must restore both files
    // exactly, byte for byte.
    Bytes values;
    Bytes picture;
    // The picture the menu area displays is compared as well as the files on disk.
    QImage shown;
    // The defaulted equality compares all three members, so one changed byte or pixel makes two
    // states unequal.
    bool operator==(const MenuState&) const = default;
};

}  // namespace

class ZarnickUndoZoomTest : public QObject {
    Q_OBJECT

  private:
    // Each of these is replaced in init() before every test slot, so each test starts in a new
    // folder with fresh fakes and no recorded messages.
    std::unique_ptr<TempDir> dir_;
    std::filesystem::path menus_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<RecordingMessages> messages_;

    // Queues two chooser answers, which are used in order: a MakeNew for start(), then the saved
    // source bitmap for changeImage(). Returns null when start() fails, so the caller's QVERIFY
    // stops the test.
    std::unique_ptr<Form1> started(const QImage& source) {
        dialogs_->choices.push_back(makeNew(QStringLiteral("Barn")));
        auto window = std::make_unique<Form1>(menus_, *dialogs_, *messages_);
        if (!window->start()) {
            return nullptr;
        }
        window->show();
        // The source bitmap lives outside the menus folder, so only Barn's two files are there.
        const std::filesystem::path file = dir_->path() / "source.bmp";
        source.save(qpath(file), "BMP");
        dialogs_->choices.push_back({ChooserResult::Kind::Chosen, qpath(file)});
        window->changeImage();
        return window;
    }
    // Reads both files fresh from disk on each call, so a state reflects what the last gesture
    // saved.
    MenuState state(const Form1& window) const {
        return {ReadBytes(menus_ / "Barn.zkm"), ReadBytes(menus_ / "Barn.bmp"),
                window.area(Form1::Menu)->picture()};
    }
    // The values dialog answered with `value` in every field, flipped as said.
    void answerValues(int value, bool flip) {
        // The lambda captures by copy because it runs later, when a menu click opens the value
        // dialog.
        dialogs_->onValueDialog = [value, flip](InputForm& form) {
            if (flip) {
                // The button is found by its object name. Flipping changes the cell's picture as
                // well as its values.
                form.findChild<QPushButton*>(QStringLiteral("Mirror1_0"))->click();
            }
            for (int k = 0; k < 9; ++k) {
                form.field(k)->setText(QString::number(value));
            }
            // Set Values accepts the dialog with the value in all nine fields.
            form.setValuesButton()->click();
        };
    }
    // The hover selects the target menu cell first. The click then copies the 16 by 16 source
    // square under sourcePixel into that cell.
    static void copyTo(Form1& window, QPoint menuPixel, QPoint sourcePixel) {
        hover(window.area(Form1::Menu), menuPixel);
        QTest::mouseClick(window.area(Form1::Source), Qt::LeftButton, Qt::NoModifier, sourcePixel);
    }
    static void deleteAt(Form1& window, QPoint menuPixel) {
        hover(window.area(Form1::Menu), menuPixel);
        // The pop-up's first action deletes the cell the hover selected.
        window.popUpMenu()->actions().constFirst()->trigger();
    }

  private slots:
    void init() {
        dir_ = std::make_unique<TempDir>();
        menus_ = dir_->path() / "menus";
        dialogs_ = std::make_unique<FakeDialogs>();
        messages_ = std::make_unique<RecordingMessages>();
    }

    // The cases run in order on one window, so each gesture starts from the state the previous one
    // left after its redo. The Delete case, for one, removes what the flipped Set Values wrote.
    void eachGestureIsUndoneAndRedoneByteForByte() {
        auto window = started(gradient(128, 176));
        QVERIFY(window);
        QAction* undo = window->undoActions()->undoAction();
        QAction* redo = window->undoActions()->redoAction();
        QVERIFY(!undo->isEnabled());  // making the menu is no step
        QCOMPARE(window->action(QStringLiteral("&Undo")), undo);
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        const struct {
            const char* text;
            std::function<void(ZarnickUndoZoomTest&, Form1&)> gesture;
        } cases[] = {
            {"Copy to Cell 52",
             [](ZarnickUndoZoomTest&, Form1& w) { copyTo(w, QPoint(70, 100), QPoint(40, 20)); }},
            {"Set Values of Cell 17",
             [](ZarnickUndoZoomTest& t, Form1& w) {
                 t.answerValues(12, false);
                 // (20,40) is column 1, row 2 of the 16-pixel grid with eight cells a row, so this
                 // is cell 2*8+1 = 17.
                 QTest::mouseClick(w.area(Form1::Menu), Qt::LeftButton, Qt::NoModifier,
                                   QPoint(20, 40));
             }},
            {"Set Values of Cell 52",  // flipped: the picture changes too
             [](ZarnickUndoZoomTest& t, Form1& w) {
                 t.answerValues(7, true);
                 // (70,100) is column 4, row 6, so this is cell 6*8+4 = 52, the cell the copy case
                 // filled.
                 QTest::mouseClick(w.area(Form1::Menu), Qt::LeftButton, Qt::NoModifier,
                                   QPoint(70, 100));
             }},
            {"Delete Cell 52",
             [](ZarnickUndoZoomTest&, Form1& w) { deleteAt(w, QPoint(70, 100)); }},
        };
        for (const auto& c : cases) {
            // Cells 17 and 52 are also checked in memory, so undo must restore the design as well
            // as the files.
            const MenuState before = state(*window);
            const std::string cellsBefore = window->design().cell(17) + window->design().cell(52);
            c.gesture(*this, *window);
            const MenuState after = state(*window);
            // Each gesture must change something, or the restore checks would pass without testing
            // anything.
            QVERIFY2(!(after == before), c.text);
            // The undo caption names the pending step, for example "&Undo Copy to Cell 52".
            QCOMPARE(undo->text(), QStringLiteral("&Undo %1").arg(QLatin1String(c.text)));

            undo->trigger();
            QVERIFY2(state(*window) == before, c.text);
            QCOMPARE(window->design().cell(17) + window->design().cell(52), cellsBefore);
            QCOMPARE(redo->text(), QStringLiteral("&Redo %1").arg(QLatin1String(c.text)));
            redo->trigger();
            QVERIFY2(state(*window) == after, c.text);
            // After the single redo there is nothing left to redo.
            QVERIFY(!redo->isEnabled());
        }
        QVERIFY(messages_->shown.empty());
    }

    // Step A copies into cell 0 and step B into cell 1. B is undone, then step C deletes cell 0,
    // which drops B from the redo history. Two undos reach the start and two redos reach C, not B.
    void aStepAfterAnUndoneOneIsUndoneToo() {
        auto window = started(gradient(128, 176));
        QVERIFY(window);
        const MenuState start = state(*window);
        copyTo(*window, QPoint(1, 1), QPoint(40, 20));
        const MenuState afterA = state(*window);
        // (17,1) lies in column 1, so this copy goes to cell 1.
        copyTo(*window, QPoint(17, 1), QPoint(60, 60));
        window->undoStep();
        QVERIFY(state(*window) == afterA);
        deleteAt(*window, QPoint(1, 1));
        const MenuState afterC = state(*window);
        window->undoStep();
        QVERIFY(state(*window) == afterA);
        window->undoStep();
        QVERIFY(state(*window) == start);
        QVERIFY(!window->undoActions()->undoAction()->isEnabled());
        window->redoStep();
        window->redoStep();
        QVERIFY(state(*window) == afterC);
        QVERIFY(messages_->shown.empty());
    }

    void undoIsRefusedWhenAFileChangedOnDisk() {
        auto window = started(gradient(128, 176));
        QVERIFY(window);
        copyTo(*window, QPoint(1, 1), QPoint(40, 20));
        // Another program's bytes replace Barn.bmp after the copy saved it.
        const Bytes elsewhere = testsupport::BytesOf("drawn by another program");
        WriteBytes(menus_ / "Barn.bmp", elsewhere);
        const Bytes values = ReadBytes(menus_ / "Barn.zkm");
        const QImage shown = window->area(Form1::Menu)->picture();
        // The undo is refused. One message names the changed file, and neither file is rewritten.
        // The shown picture stays, and the step keeps its place and caption on the undo stack.
        window->undoActions()->undoAction()->trigger();
        QCOMPARE(messages_->shown.size(), std::size_t{1});
        const QString text = QString::fromStdString(messages_->shown[0].text);
        QVERIFY2(text.contains(QStringLiteral(
                     " was changed on disk by another program after it was opened.")),
                 qPrintable(text));
        QVERIFY(text.contains(qpath(menus_ / "Barn.bmp")));
        QVERIFY(ReadBytes(menus_ / "Barn.bmp") == elsewhere);
        QVERIFY(ReadBytes(menus_ / "Barn.zkm") == values);
        QCOMPARE(window->area(Form1::Menu)->picture(), shown);
        // (1,1) is in cell 0, hence the caption.
        QCOMPARE(window->undoActions()->undoAction()->text(),
                 QStringLiteral("&Undo Copy to Cell 0"));
    }

    void zoomedClicksPickTheSameCells() {
        const QImage source = gradient(128, 176);
        auto window = started(source);
        QVERIFY(window);
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        widgets::CellPictureGrid* sourceArea = window->area(Form1::Source);
        // Every value dialog sets all nine fields to 3, so each menu click below leaves "003" nine
        // times.
        answerValues(3, false);
        int dialogs = 0;
        for (int zoom : {1, 2, 3}) {
            window->action(QStringLiteral("Zoom &%1x").arg(zoom))->trigger();
            QCOMPARE(window->zoom(), zoom);
            // The menu area grows with the zoom: 128 by 176 picture pixels become 384 by 528
            // screen pixels at zoom 3.
            QCOMPARE(menuArea->size(), QSize(128, 176) * zoom);
            QVERIFY(window->action(QStringLiteral("Zoom &%1x").arg(zoom))->isChecked());
            // The points include cell edges: (0,15) and (15,0) are the last row and column of cell
            // 0, and (127,175) is the last pixel of cell 87.
            for (const QPoint pixel : {QPoint(0, 15), QPoint(15, 0), QPoint(35, 3), QPoint(70, 100),
                                       QPoint(127, 175), QPoint(96, 47)}) {
                const int cell = menufile::CellAtPixel(pixel.x(), pixel.y());
                // The cursor sits at the cell's top-left, so (70,100) gives (64,96).
                const QPoint square(pixel.x() / 16 * 16, pixel.y() / 16 * 16);
                // Anywhere on the zoomed pixel, its last screen pixel too.
                const QPoint screen = pixel * zoom + QPoint(zoom - 1, zoom - 1);
                // At zoom 3, pixel (70,100) is hit at screen (212,302). Dividing by 3 and dropping
                // the remainder gives (70,100) again.
                QTest::mouseMove(menuArea, screen);
                QCOMPARE(window->design().selectedCell(), cell);
                QCOMPARE(menuArea->cursorPosition(), square);
                // A click at the same screen point on the source picks the source square with the
                // same picture coordinates. The copy goes into the menu cell the hover chose.
                QTest::mouseClick(sourceArea, Qt::LeftButton, Qt::NoModifier, screen);
                QCOMPARE(sourceArea->cursorPosition(), square);
                QCOMPARE(menuArea->cellPicture(square), source.copy(QRect(square, QSize(16, 16))));
                QTest::mouseClick(menuArea, Qt::LeftButton, Qt::NoModifier, screen);
                // Each menu click opens exactly one value dialog.
                QCOMPARE(dialogs_->valueDialogs, ++dialogs);
                QCOMPARE(window->design().cell(cell), std::string("003003003003003003003003003"));
                // lastMousePosition is in picture pixels, not screen pixels.
                QCOMPARE(window->lastMousePosition(), pixel);
            }
        }
        // From zoom 3, Zoom Out gives 2. The first Zoom In gives 3, and the second leaves it at 3.
        window->action(QStringLiteral("Zoom &Out"))->trigger();
        QCOMPARE(window->zoom(), 2);
        window->action(QStringLiteral("Zoom &In"))->trigger();
        window->action(QStringLiteral("Zoom &In"))->trigger();
        QCOMPARE(window->zoom(), 3);
        QVERIFY(messages_->shown.empty());
    }

    void aLargeSourceScrollsAndItsFarCellsCanBePicked() {
        const QImage source = gradient(600, 500);
        auto window = started(source);
        QVERIFY(window);
        widgets::CellPictureGrid* sourceArea = window->area(Form1::Source);
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        // The 600 by 500 source is padded to whole 16-pixel cells, 38 by 32 of them or 608 by 512.
        // The background fills the strips.
        QCOMPARE(sourceArea->picture().size(), QSize(608, 512));
        QCOMPARE(sourceArea->picture().copy(0, 0, 600, 500), source);
        QCOMPARE(sourceArea->picture().pixelColor(605, 505), kBackground);
        for (int zoom : {1, 2}) {
            window->setZoom(zoom);
            QScrollArea* view = window->sourceView();
            // At both zooms the viewport is smaller than the area, so the scroll bars must bring
            // the far corner into view.
            QVERIFY(view->viewport()->width() < sourceArea->width());
            QVERIFY(view->viewport()->height() < sourceArea->height());
            QCOMPARE(view->horizontalScrollBar()->maximum(),
                     sourceArea->width() - view->viewport()->width());
            view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            // Scrolled to both maximums, the area's last pixel lands on the viewport's last pixel.
            QCOMPARE(sourceArea->mapTo(view->viewport(),
                                       QPoint(sourceArea->width() - 1, sourceArea->height() - 1)),
                     QPoint(view->viewport()->width() - 1, view->viewport()->height() - 1));
            // (120,170) is column 7, row 10, so this is cell 10*8+7 = 87, scaled by the zoom to
            // screen pixels.
            hover(menuArea, QPoint(120, 170) * zoom);  // cell 87
            // The far corner: with a modifier it names no menu cell.
            hover(sourceArea, QPoint(590, 490) * zoom, Qt::ShiftModifier);
            // The Shift hover over the source left the menu selection at 87.
            QCOMPARE(window->design().selectedCell(), 87);
            QTest::mouseClick(sourceArea, Qt::LeftButton, Qt::NoModifier, QPoint(590, 490) * zoom);
            // (590,490) rounds down to the square at (576,480). That square lands in cell 87 at
            // (112,160), both on screen and in the saved BMP.
            QCOMPARE(sourceArea->cursorPosition(), QPoint(576, 480));
            QCOMPARE(menuArea->cellPicture(QPoint(112, 160)), source.copy(576, 480, 16, 16));
            QCOMPARE(window->lastMousePosition(), QPoint(120, 170));
            QCOMPARE(QImage(qpath(menus_ / "Barn.bmp"))
                         .copy(112, 160, 16, 16)
                         .convertToFormat(QImage::Format_RGB32),
                     source.copy(576, 480, 16, 16));
            // Undoing the copy lets the next zoom start from the same menu.
            window->undoStep();
        }
        // A menu-sized source needs no scrolling.
        dialogs_->choices.push_back(
            {ChooserResult::Kind::Chosen, qpath(dir_->path() / "small.bmp")});
        // The file is written after its chooser answer was queued, which works because only
        // changeImage reads it.
        QVERIFY(gradient(100, 100).save(qpath(dir_->path() / "small.bmp"), "BMP"));
        window->setZoom(1);
        window->changeImage();
        // A 100 by 100 source is shown on a picture of the menu's size, so neither scroll bar has
        // any range.
        QCOMPARE(sourceArea->picture().size(), QSize(128, 176));
        QCOMPARE(window->sourceView()->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(window->sourceView()->verticalScrollBar()->maximum(), 0);
        QVERIFY(messages_->shown.empty());
    }
};

QTEST_MAIN(ZarnickUndoZoomTest)
#include "ZarnickUndoZoomTest.moc"
