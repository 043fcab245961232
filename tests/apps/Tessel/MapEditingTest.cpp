// Editing the map in the main window, offscreen, on copies of the sample image.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "apps/Tessel/SampleFixture.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/image/Addressing.h"
#include "core/image/ImagePaths.h"
#include "core/rooms/AreaCatalogue.h"
#include "core/rooms/CellCaption.h"
#include "core/rooms/WorkingFile.h"
#include "widgets/CellPictureGrid.h"

using namespace mapwindow;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using testsupport::WriteBytes;
using windowtest::BytesOf;
using Bytes = std::vector<std::uint8_t>;

namespace {

using windowtest::CellPlaces;
using windowtest::placesOf;

// Area numbers handed to open(), OpenSample and SelectArea. The notes on size and storage matter
// below: cell offsets assume the ranch and town are 64 cells wide, and the road's scroll range
// follows from its 2 x 2 screens.
constexpr int kRanch = 0;  // 4 x 4 screens, stored plain
constexpr int kTown = 4;   // 4 x 4 screens, stored plain
constexpr int kRoad = 12;  // 2 x 2 screens, stored compressed

// Crops the view's whole picture to one cell's rectangle. Tests can then compare what two cells
// draw pixel for pixel, or compare a cell before and after a press. This reads what the view
// currently shows, not the session's bytes, so it also catches a cell that was edited but not
// redrawn.
QImage shown(MapWindow& window, int cell) {
    return window.view()->picture().copy(window.view()->cellRect(cell));
}

}  // namespace

// Each private slot is one QTest case, run in order by QTEST_MAIN. initTestCase runs once before
// all of them, and a slot with a _data twin runs once per row of that table.
class MapEditingTest : public QObject {
    Q_OBJECT

  private:
    // Built once in initTestCase and shared by every test. Each test opens its own window against
    // its own TempDir, so edits and patches land in that directory.
    std::unique_ptr<windowtest::SampleFolder> sample_;

    // Opens the sample in the given area, ranch by default, with the window shown and the dialogs
    // recorded in messages. Every caller checks the result with QVERIFY before using it.
    std::unique_ptr<MapWindow> open(RecordingMessages& messages, const TempDir& dir,
                                    int area = kRanch) {
        return windowtest::OpenShownSample(*sample_, dir.path(), messages, area);
    }

    // Tests read this file's bytes just before and just after a press. The difference shows
    // exactly which bytes an edit wrote.
    std::filesystem::path workingFile(MapWindow& window) {
        return window.session().workingFilePath();
    }

  private slots:
    // Runs once before the first test, so every later slot can rely on sample_ being set.
    void initTestCase() { sample_ = std::make_unique<windowtest::SampleFolder>(); }

    // A press edits through the session: it is told once of the cell, and
    // the patched image is byte for byte the one the session's own edits give.
    void aPressEditsThroughTheSession() {
        // One pass presses the cell and the other calls the session's own placeExit and paintCell.
        // images and told keep each pass's patched image and change kinds, and the two passes must
        // match.
        std::vector<Bytes> images;
        std::vector<std::vector<rooms::ChangeKind>> told;
        for (const bool byPress : {true, false}) {
            TempDir dir;
            RecordingMessages messages;
            auto window = open(messages, dir, kTown);
            QVERIFY(window);
            rooms::RoomSession& session = window->session();
            std::vector<rooms::ChangeKind> heard;
            // The lambda captures heard by reference. heard, the window and its session all live
            // only for this loop pass, so the subscription never outlives the vector.
            session.onChanged(
                [&](const rooms::SessionChange& change) { heard.push_back(change.kind); });
            // A right press with no modifier only picks, so the session must not report any change
            // yet.
            window->viewPressed(0, Qt::RightButton, Qt::NoModifier);  // picks cell 0
            QVERIFY(heard.empty());
            // Starts at cell 1 and takes the first cell whose bytes differ from the picked tile,
            // so painting it is a real change. If every cell up to kViewCells matches, the check
            // below fails the test.
            int cell = 1;
            while (cell < rooms::kViewCells &&
                   session.view().cellBytes(cell) == window->selectedTile()) {
                ++cell;
            }
            QVERIFY(cell < rooms::kViewCells);
            // The else branch is the sequence a plain left press is expected to amount to: place
            // the exit for the selected value, then paint tile and value.
            if (byPress) {
                window->viewPressed(cell, Qt::LeftButton, Qt::NoModifier);
            } else {
                QVERIFY(session.placeExit(cell, window->selectedValue()));
                QVERIFY(session.paintCell(cell, window->selectedTile(), window->selectedValue()));
            }
            // Exactly one Cell change, and it is the last one heard. A second notification or a
            // trailing change of another kind fails here.
            QCOMPARE(std::count(heard.begin(), heard.end(), rooms::ChangeKind::Cell), 1);
            QCOMPARE(heard.back(), rooms::ChangeKind::Cell);
            QCOMPARE(session.view().cellBytes(cell), window->selectedTile());
            QCOMPARE(shown(*window, cell), shown(*window, 0));
            // Patching must succeed without any dialog. The image written into dir is then kept
            // for the comparison after the loop.
            QVERIFY(window->PatchToGame());
            QCOMPARE(messages.texts(), std::vector<std::string>{});
            images.push_back(ReadBytes(dir / "sample.smc"));
            told.push_back(heard);
        }
        // The two paths must report the same change kinds. The image must really differ from the
        // sample, and the two patched images must be identical. Differences gives empty text when
        // they match.
        QCOMPARE(told[0], told[1]);
        QVERIFY(images[0] != sample_->imageBytes());
        QCOMPARE(windowtest::Differences(images[0], images[1]), std::string());
    }

    void pressesPickPaintAndSetValuesAtTheCellsPlace() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        // Column 3, row 2, so view cells do not map to the area origin. placesOf gets these same
        // two values plus 4, the ranch's width in screens.
        window->horizontalScroll()->setValue(3);
        window->verticalScroll()->setValue(2);
        // A reference, so it shows every later edit without being fetched again.
        const auto& view = window->session().view();

        // Pick cell 5: hover first, so that the caption names it.
        window->viewHovered(window->view()->cellRect(5).center());
        window->viewPressed(5, Qt::RightButton, Qt::NoModifier);
        // The pick copies cell 5's eight tile bytes and its value. The preview's corner pixel must
        // match the cell as drawn.
        QCOMPARE(window->selectedTile(), view.cellBytes(5));
        QCOMPARE(window->selectedValue(), view.cellValues[5]);
        QCOMPARE(window->preview()->pixmap().toImage().pixelColor(0, 0),
                 shown(*window, 5).pixelColor(0, 0));

        // Paint cell 40 with it: exactly its nine bytes change.
        const Bytes before = ReadBytes(workingFile(*window));
        window->viewPressed(40, Qt::LeftButton, Qt::NoModifier);
        const Bytes after = ReadBytes(workingFile(*window));
        const CellPlaces p = placesOf(40, 3, 2, 4);
        // Only the value byte and the eight tile bytes may change. A write anywhere else in the
        // working file makes the comparison below fail.
        Bytes expected = before;
        expected[p.value] = view.cellValues[5];
        const auto tile = view.cellBytes(5);
        for (std::size_t k = 0; k < 8; ++k) {
            expected[p.tiles[k]] = tile[k];
        }
        QCOMPARE(after, expected);
        QCOMPARE(shown(*window, 40), shown(*window, 5));

        // Shift-left sets only the value, and the cell is not drawn again,
        // not even where its solidity colour would change. (A value of
        // 192-201 would place an exit too.)
        window->customText()->setText(QStringLiteral("160"));
        window->applyCustomValue();
        window->setSolidityMode(true);
        window->DrawCells(41);
        // Precondition: 160 would draw differently from the cell's current value. An unchanged
        // picture therefore proves no redraw happened.
        QVERIFY(rooms::SolidityPicture(view.cellValues[41]) != rooms::SolidityPicture(160));
        const QImage picture41 = shown(*window, 41);
        const Bytes beforeValue = ReadBytes(workingFile(*window));
        // Shift with the left button writes only the value byte. Tile bytes and the picture must
        // stay as they were.
        window->viewPressed(41, Qt::LeftButton, Qt::ShiftModifier);
        Bytes expectedValue = beforeValue;
        expectedValue[placesOf(41, 3, 2, 4).value] = 160;
        QCOMPARE(ReadBytes(workingFile(*window)), expectedValue);
        QCOMPARE(view.cellValues[41], std::uint8_t{160});
        QCOMPARE(shown(*window, 41), picture41);
        // Leaves the window in the mode it was opened in.
        window->setSolidityMode(false);
    }

    // One row per press on cell 100 after cell 0 was picked. painted says whether the tile and the
    // working file must change. Of these rows, right+shift is the only one expected to leave both
    // alone.
    void buttonsAndModifiersChooseTheAction_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("painted");
        QTest::newRow("left") << int(Qt::LeftButton) << int(Qt::NoModifier) << true;
        QTest::newRow("left+ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier) << true;
        QTest::newRow("left+alt") << int(Qt::LeftButton) << int(Qt::AltModifier) << true;
        QTest::newRow("left+shift+ctrl")
            << int(Qt::LeftButton) << int(Qt::ShiftModifier | Qt::ControlModifier) << true;
        QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::NoModifier) << true;
        QTest::newRow("right+ctrl") << int(Qt::RightButton) << int(Qt::ControlModifier) << true;
        QTest::newRow("right+alt") << int(Qt::RightButton) << int(Qt::AltModifier) << true;
        QTest::newRow("right+shift") << int(Qt::RightButton) << int(Qt::ShiftModifier) << false;
    }

    void buttonsAndModifiersChooseTheAction() {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, painted);
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        window->viewHovered(window->view()->cellRect(0).center());
        // A plain right press picks, and is the only action not listed in the table.
        window->viewPressed(0, Qt::RightButton, Qt::NoModifier);  // pick cell 0
        const auto tile = window->session().view().cellBytes(0);
        // Precondition: cells 0 and 100 differ in tile or value. Otherwise a paint could not be
        // told apart from no action.
        QVERIFY(tile != window->session().view().cellBytes(100) ||
                window->session().view().cellValues[0] != window->session().view().cellValues[100]);
        const Bytes before = ReadBytes(workingFile(*window));
        window->viewPressed(100, static_cast<Qt::MouseButton>(button),
                            static_cast<Qt::KeyboardModifiers>(modifiers));
        // Both the view bytes and the working file must change exactly when the row says painted.
        QCOMPARE(window->session().view().cellBytes(100) == tile, painted);
        QCOMPARE(ReadBytes(workingFile(*window)) != before, painted);
        // The presses must leave the window with no last hovered cell, even though the pointer
        // hovered cell 0 earlier.
        QCOMPARE(window->lastHoveredCell(), MapWindow::kNoCell);
    }

    // A pick takes the pressed cell's tile and value, whatever the caption
    // still shows: after the view moved under a pointer that stayed in one
    // view cell, after another area was opened, and before the pointer
    // entered the map at all.
    void aPickTakesThePressedCell_data() {
        // scroll moves the view from column 0 to 16. open switches from the ranch to the town.
        // none changes nothing and hovers nowhere before the pick.
        QTest::addColumn<QString>("change");
        QTest::newRow("scrolled") << QStringLiteral("scroll");
        QTest::newRow("another area opened") << QStringLiteral("open");
        QTest::newRow("no hover before") << QStringLiteral("none");
    }

    void aPickTakesThePressedCell() {
        QFETCH(QString, change);
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        const auto& view = window->session().view();
        // The view before and after the change, and a cell whose tile it changes.
        auto before = [&] {
            if (change == QStringLiteral("scroll")) {
                window->horizontalScroll()->setValue(0);
            } else if (change == QStringLiteral("open")) {
                QVERIFY(window->SelectArea(kRanch));
            }
        };
        auto after = [&] {
            if (change == QStringLiteral("scroll")) {
                window->horizontalScroll()->setValue(16);
            } else if (change == QStringLiteral("open")) {
                QVERIFY(window->SelectArea(kTown));
            }
        };
        before();
        // Copied by value, because view is a reference that after() changes.
        const rooms::ViewBuffers first = view;
        after();
        // Finds the first cell whose tile differs between the two states, so a stale caption would
        // name the wrong tile. With none the loop never runs and cell stays 0.
        int cell = 0;
        while (change != QStringLiteral("none") && cell < rooms::kViewCells &&
               first.cellBytes(cell) == view.cellBytes(cell)) {
            ++cell;
        }
        QVERIFY(cell < rooms::kViewCells);
        const QPoint inside = window->view()->cellRect(cell).center();
        const auto index = static_cast<std::size_t>(cell);
        // The pointer is hovered in the old state, the view changes under it, then it moves within
        // the same cell. The caption must follow what the cell shows now.
        if (change != QStringLiteral("none")) {
            before();
            window->viewHovered(inside);
            after();
            // The pointer moves inside the same view cell: the caption names
            // what it shows now.
            window->viewHovered(inside + QPoint(1, 1));
            QCOMPARE(window->windowTitle().toStdString(),
                     CellCaption(view.cellBytes(cell), view.cellValues[index]));
        }
        window->viewPressed(cell, Qt::RightButton, Qt::NoModifier);
        QCOMPARE(window->selectedTile(), view.cellBytes(cell));
        QCOMPARE(window->selectedValue(), view.cellValues[index]);
        // The preview must equal the cell's picture scaled to the preview's size with
        // nearest-pixel scaling. Both sides are converted to RGB32 so pixel formats cannot cause a
        // mismatch.
        const QImage preview =
            window->preview()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(preview, shown(*window, cell)
                              .scaled(preview.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                              .convertToFormat(QImage::Format_RGB32));
        // Painting reproduces the picked cell.
        const int target = cell == 100 ? 101 : 100;
        window->viewPressed(target, Qt::LeftButton, Qt::NoModifier);
        QCOMPARE(view.cellBytes(target), view.cellBytes(cell));
        QCOMPARE(shown(*window, target), shown(*window, cell));
    }

    void thePaintbrushPaintsWhileShiftIsHeld() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        // Turns on paintbrush mode, in which hovering with Shift alone paints the selected tile.
        window->specialAction(QStringLiteral("&Paintbrush"))->trigger();
        window->viewHovered(window->view()->cellRect(0).center());
        window->viewPressed(0, Qt::RightButton, Qt::NoModifier);
        const auto tile = window->selectedTile();
        const auto& view = window->session().view();
        // Without Shift the pointer only moves.
        const auto untouched = view.cellBytes(33);
        window->viewHovered(window->view()->cellRect(33).center(), Qt::NoModifier);
        QCOMPARE(view.cellBytes(33), untouched);
        // Each hover with Shift alone must paint, one cell after another: cells 50 through 55.
        for (int cell = 50; cell < 56; ++cell) {
            window->viewHovered(window->view()->cellRect(cell).center(), Qt::ShiftModifier);
            QCOMPARE(view.cellBytes(cell), tile);
        }
        // Shift with another modifier does not paint.
        const auto before = view.cellBytes(200);
        // Precondition: cell 200 differs from the tile, so an unwanted paint would show.
        QVERIFY(before != tile);
        window->viewHovered(window->view()->cellRect(200).center(),
                            Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(view.cellBytes(200), before);
    }

    // A door tile moves its exit: only the record's position changes, and
    // its first four bytes stay as the image holds them unless all are zero.
    void aDoorMovesOnlyItsExitsPosition_data() {
        // value and slot are paired per row: placing that value is expected to write that exit
        // slot of the area. head is what the slot's first four bytes hold before the press.
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("slot");
        QTest::addColumn<Bytes>("head");  // put into the image first; empty: as the sample has it
        QTest::addColumn<Bytes>("expected");  // the head after placing
        QTest::newRow("ranch door, the sample's head")
            << kRanch << 196 << 2 << Bytes{} << Bytes{29, 2, 0, 1};
        QTest::newRow("a real town door")
            << kTown << 193 << 1 << Bytes{4, 3, 0, 1} << Bytes{4, 3, 0, 1};
        QTest::newRow("an unused town slot takes the template")
            << kTown << 199 << 7 << Bytes{0, 0, 0, 0} << Bytes{4, 0, 0, 1};
    }

    void aDoorMovesOnlyItsExitsPosition() {
        QFETCH(int, area);
        QFETCH(int, value);
        QFETCH(int, slot);
        QFETCH(Bytes, head);
        QFETCH(Bytes, expected);
        TempDir dir;
        RecordingMessages messages;
        // Built directly rather than through open(), because the image is altered on disk before
        // setImage reads it.
        MapWindow window(sample_->placesIn(dir.path()), messages);
        const QString imagePath = sample_->copyImageTo(dir.path());
        const auto kind = area == kTown ? rooms::AreaKind::Town : rooms::AreaKind::Ranch;
        // Looks up the slot's offset for the area kind in ExitSlotOffsets. It is then converted,
        // with the copier header size, to a position in the file.
        const auto recordAt = static_cast<std::ptrdiff_t>(
            romimage::FilePosition(rooms::ExitSlotOffsets(kind)[static_cast<std::size_t>(slot)],
                                   romimage::kCopierHeaderSize));
        Bytes image = ReadBytes(dir / "sample.smc");
        // An empty head copies nothing, so the sample's own bytes stay.
        std::copy(head.begin(), head.end(), image.begin() + recordAt);
        // Where the record stood before: the place moves, so it must differ.
        image[static_cast<std::size_t>(recordAt) + 4] = 0x77;
        WriteBytes(dir / "sample.smc", image);
        window.setImage(imagePath, QString());
        QVERIFY(window.SelectArea(area));
        window.show();
        // At the origin, view cell 17 is area row 1, column 1.
        window.horizontalScroll()->setValue(0);
        window.verticalScroll()->setValue(0);
        window.customText()->setText(QString::number(value));
        window.applyCustomValue();
        // Cell 17: area row 1, column 1 of a room 1024 pixels wide: (16, 16),
        // the exit at (24, 40).
        window.viewPressed(17, Qt::LeftButton, Qt::ShiftModifier);
        // Patches through the button, as a user would.
        QTest::mouseClick(window.patchButton(), Qt::LeftButton);

        // The expected record is the head followed by x = 24 and y = 40, each as a little-endian
        // 16-bit pair (24, 0 and 40, 0).
        Bytes record = expected;
        record.insert(record.end(), {24, 0, 40, 0});
        Bytes after = image;
        std::copy(record.begin(), record.end(), after.begin() + recordAt);
        // The press also gave the cell its value.
        const auto& room = window.session().descriptor();
        // Row 1 of a 64-cell row plus column 1 gives 64 + 1 = 65 bytes into the object map.
        after[romimage::FilePosition(room->objectMapOffset + 64 + 1, romimage::kCopierHeaderSize)] =
            static_cast<std::uint8_t>(value);
        // The patched image is expected to carry a right checksum, so the expected bytes get one
        // too. On mismatch QVERIFY2 prints the differing bytes.
        after = testsupport::WithRightChecksum(after);
        const Bytes written = ReadBytes(dir / "sample.smc");
        QVERIFY2(written == after, windowtest::Differences(written, after).c_str());
    }

    void thePointerPopUpShowsTheCellsCentre() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        window->horizontalScroll()->setValue(0);
        window->verticalScroll()->setValue(0);
        // Turns on the pop-up so that a Shift-right press shows the cell's centre in a message.
        window->specialAction(QStringLiteral("&Pointer Pop-Up"))->trigger();
        window->viewPressed(0, Qt::RightButton, Qt::ShiftModifier);
        // Cell 0 with the view at the top-left is expected to give exactly this text, with CR LF
        // between the two lines.
        QCOMPARE(messages.texts(), std::vector<std::string>{"HOR = 0800\r\nVER = 0800"});
    }

    void theNullMenuHoldsTheViewsTopLeftBlock() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        // Stale content at the menu path must be replaced, not appended to.
        WriteBytes(window->nullMenuPath(), BytesOf("old content that must go"));
        window->specialAction(QStringLiteral("&Pointer Pop-Up"))->trigger();
        window->specialAction(QStringLiteral("&Make Null Menu"))->trigger();
        const Bytes written = ReadBytes(window->nullMenuPath());
        // 2376 = 88 entries x 27 bytes.
        QCOMPARE(written.size(), std::size_t{2376});
        const auto& view = window->session().view();
        // 88 cells as 11 rows of 8, taken from the left of a view 16 cells wide. For example, k =
        // 9 gives cell 16 * 1 + 1 = 17. Each entry is CellText of the cell's eight tile bytes with
        // its value in slot 8.
        for (int k = 0; k < 88; ++k) {
            const int cell = 16 * (k / 8) + k % 8;
            menufile::CellValues values{};
            const auto bytes = view.cellBytes(cell);
            std::copy(bytes.begin(), bytes.end(), values.begin());
            values[8] = view.cellValues[static_cast<std::size_t>(cell)];
            const std::string text = menufile::CellText(values);
            QCOMPARE(std::string(written.begin() + 27 * k, written.begin() + 27 * (k + 1)), text);
        }
        QCOMPARE(messages.shown.size(), std::size_t{88});  // one pop-up a press
        // Deleted so later tests do not find the menu file.
        std::filesystem::remove(window->nullMenuPath());
    }

    // The null menu and the settings file are written by the editor on its
    // own: neither may be the open image.
    void filesTheEditorWritesAreNeverTheImage_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("null menu") << QStringLiteral("null menu");
        QTest::newRow("settings") << QStringLiteral("settings");
    }

    void filesTheEditorWritesAreNeverTheImage() {
        QFETCH(QString, file);
        TempDir dir;
        TempDir menus;
        RecordingMessages messages;
        // A separate menus folder, so the null menu's own path can be made to coincide with the
        // image.
        ProgramPlaces places = sample_->placesIn(dir.path());
        places.menusFolder = menus.path();
        // For the null menu, the image is copied to where the menu would be written. For settings,
        // the settings file is pointed at the image.
        const auto image =
            file == QStringLiteral("null menu") ? menus / "Null_Menu.zkm" : dir / "sample.smc";
        if (file == QStringLiteral("settings")) {
            places.settingsFile = image;
        }
        WriteBytes(image, sample_->imageBytes());
        {
            MapWindow window(places, messages);
            window.setImage(QString::fromStdString(image.string()), QString());
            QVERIFY(window.SelectArea(kRanch));
            window.show();
            if (file == QStringLiteral("null menu")) {
                window.MakeNullMenu();
            }
            window.close();
        }
        const Bytes after = ReadBytes(image);
        QVERIFY2(after == sample_->imageBytes(),
                 windowtest::Differences(after, sample_->imageBytes()).c_str());
        // Exactly one message is expected, naming the image as both output and image.
        QCOMPARE(messages.texts(),
                 std::vector<std::string>{romimage::OutputIsImageProblem(image, image)});
    }

    void theNullMenuNeedsAnOpenImage() {
        TempDir dir;
        TempDir menus;
        RecordingMessages messages;
        ProgramPlaces places = sample_->placesIn(dir.path());
        places.menusFolder = menus.path();
        MapWindow window(places, messages);
        // No image was set, so no menu file may appear.
        window.MakeNullMenu();
        QVERIFY(!std::filesystem::exists(window.nullMenuPath()));
    }

    void aSnapshotIsTheViewInTheLowestFreeNumber() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir);
        QVERIFY(window);
        // Numbers 1 and 3 are taken, so the snapshot must use 2, the lowest free one.
        WriteBytes(dir / "Image1.bmp", BytesOf("BM"));
        WriteBytes(dir / "Image3.bmp", BytesOf("BM"));
        window->specialAction(QStringLiteral("&Snapshot"))->trigger();
        const QImage saved(QString::fromStdString((dir / "Image2.bmp").string()));
        // 256 x 224 is the view itself: 16 x 14 cells of 16 pixels.
        QCOMPARE(saved.size(), QSize(256, 224));
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 window->view()->picture().convertToFormat(QImage::Format_RGB32));
        QVERIFY(messages.shown.empty());
    }

    void aMapshotCoversTheAreaAtAQuarterScale() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir, kRoad);
        QVERIFY(window);
        // The road is 32 cells each way and the view shows 16 x 14, so both bars end at 16.
        QCOMPARE(window->horizontalScroll()->maximum(), 16);
        QCOMPARE(window->verticalScroll()->maximum(), 16);
        window->horizontalScroll()->setValue(0);
        window->verticalScroll()->setValue(0);
        // Each view is reduced to a quarter, 64 x 56, the size each block takes in the mapshot.
        const QImage topLeft = window->view()->picture().scaled(64, 56, Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation);
        window->horizontalScroll()->setValue(16);
        window->verticalScroll()->setValue(16);
        const QImage bottomRight = window->view()->picture().scaled(64, 56, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation);

        window->specialAction(QStringLiteral("&Mapshot"))->trigger();
        QCOMPARE(messages.texts(), std::vector<std::string>{"MapShot Completed!"});
        const QImage saved = QImage(QString::fromStdString((dir / "Image1.bmp").string()))
                                 .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(saved.size(), QSize(128, 128));
        // The first block, at view (0, 0), is drawn at the picture's top-left.
        QCOMPARE(saved.copy(0, 0, 64, 56), topLeft.convertToFormat(QImage::Format_RGB32));
        // The last block is the one at (16, 16): rows 16-29, drawn at y = 64.
        QCOMPARE(saved.copy(64, 64, 64, 56), bottomRight.convertToFormat(QImage::Format_RGB32));
        // Area rows 30 and 31 are never in view: the bottom 8 pixel rows stay black.
        for (int y = 120; y < 128; ++y) {
            // Every 9th column of those rows is sampled.
            for (int x = 0; x < 128; x += 9) {
                QCOMPARE(saved.pixelColor(x, y), QColor(Qt::black));
            }
        }
        // The view ends at the top-left corner.
        QCOMPARE(window->horizontalScroll()->value(), 0);
        QCOMPARE(window->verticalScroll()->value(), 0);
        // The session's origin must be back at 0, 0 too, not only the bars.
        QCOMPARE(window->session().origin().h, 0u);
        QCOMPARE(window->session().origin().v, 0u);
    }

    void aMapshotWithNoFreeNumberSavesNothingAndSaysSo() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir, kRoad);
        QVERIFY(window);
        // Images 1 to 255 all exist, leaving no free number.
        for (int n = 1; n <= 255; ++n) {
            WriteBytes(dir / ("Image" + std::to_string(n) + ".bmp"), BytesOf("BM"));
        }
        window->Mapshot();
        QCOMPARE(messages.shown.size(), std::size_t{1});
        // rfind from position 0 succeeds only at 0, so this checks that the text starts with the
        // phrase.
        QVERIFY(messages.texts().front().rfind("No picture was saved", 0) == 0);
        // Image1.bmp keeps its 2 bytes, so nothing was overwritten.
        QCOMPARE(ReadBytes(dir / "Image1.bmp"), BytesOf("BM"));
    }

    void thePasswordIsWrittenThenTheAreaPatched() {
        TempDir dir;
        RecordingMessages messages;
        auto window = open(messages, dir, kRoad);
        QVERIFY(window);
        // Replaces the password dialog with a fixed answer, so the test runs offscreen without
        // input.
        window->setPasswordPrompt([](QWidget*) { return QStringLiteral("abc"); });
        window->specialAction(QStringLiteral("&Set Password"))->trigger();
        Bytes image = ReadBytes(dir / "sample.smc");
        // Ten bytes at 0x200000 must hold exactly this text after "abc" is set. The next check
        // expects a '0' at 0x1EEEEE.
        QCOMPARE(Bytes(image.begin() + 0x200000, image.begin() + 0x20000A), BytesOf("c0ab000000"));
        QCOMPARE(image[0x1EEEEE], std::uint8_t{'0'});
        QVERIFY(messages.shown.empty());

        // Eleven characters are too long. The ten-byte field is expected to end up as ten spaces,
        // with one message.
        window->setPasswordPrompt([](QWidget*) { return QStringLiteral("ABCDEFGHIJK"); });
        window->SetPassword();
        image = ReadBytes(dir / "sample.smc");
        QCOMPARE(Bytes(image.begin() + 0x200000, image.begin() + 0x20000A), BytesOf("          "));
        QCOMPARE(messages.texts(),
                 std::vector<std::string>{"Password must be less than 10 characters long!"});

        messages.shown.clear();
        // A non-ASCII character must leave the file byte for byte as it was, with one message.
        window->setPasswordPrompt([](QWidget*) { return QStringLiteral("p\u00e4ss"); });
        const Bytes kept = ReadBytes(dir / "sample.smc");
        window->SetPassword();
        QCOMPARE(ReadBytes(dir / "sample.smc"), kept);
        QCOMPARE(messages.shown.size(), std::size_t{1});
    }

    void aPasswordOnAShortImageWritesNothing() {
        TempDir dir;
        RecordingMessages messages;
        // 0x100000 bytes, so the image ends before the password's place at 0x200000.
        const Bytes shortImage(0x100000, 0);
        WriteBytes(dir / "short.smc", shortImage);
        MapWindow window(sample_->placesIn(dir.path()), messages);
        window.setImage(QString::fromStdString((dir / "short.smc").string()), QString());
        window.setPasswordPrompt([](QWidget*) { return QStringLiteral("abc"); });
        window.SetPassword();
        QCOMPARE(ReadBytes(dir / "short.smc"), shortImage);
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QVERIFY(messages.texts().front().rfind("Password not written", 0) == 0);
    }

    void aMapThatOutgrowsItsPlaceMovesOnlyWhenTheUserSaysSo_data() {
        QTest::addColumn<bool>("move");
        // The answer given to the single question: false declines the move, true accepts it.
        QTest::newRow("No writes nothing") << false;
        QTest::newRow("Yes moves it") << true;
    }

    void aMapThatOutgrowsItsPlaceMovesOnlyWhenTheUserSaysSo() {
        QFETCH(bool, move);
        constexpr int kSmallHouse = 21;
        TempDir dir;
        RecordingMessages messages;
        // Opened without showing the window. The small house is compressed and one screen large.
        auto window = windowtest::OpenSample(*sample_, dir.path(), messages, kSmallHouse);
        QVERIFY(window);
        // Cells no stream of its place can hold, as many edits would leave.
        for (int cell = 0; cell < 14 * 16; ++cell) {
            const auto byte = static_cast<std::uint8_t>(cell * 37 + 11);
            QVERIFY(window->session().paintCell(cell, {byte, 1, byte, 2, 3, byte, 4, 5}, 0x10));
        }
        const Bytes before = ReadBytes(dir / "sample.smc");
        // Queued as the answer to the question the patch is expected to ask.
        messages.answers = {move};
        QTest::mouseClick(window->patchButton(), Qt::LeftButton);
        QCOMPARE(messages.asked.size(), std::size_t{1});
        QVERIFY2(messages.asked[0].text.find("Move it to the image's expansion area?") !=
                     std::string::npos,
                 messages.asked[0].text.c_str());
        QVERIFY(messages.shown.empty());
        const Bytes after = ReadBytes(dir / "sample.smc");
        // Declining writes nothing and leaves the edits pending.
        if (!move) {
            QVERIFY(after == before);
            QVERIFY(window->session().hasUnpatchedEdits());
            return;
        }
        // Accepting grows the image to 512 bytes plus 0x400000. The area's tile table then starts
        // at or past 0x200000.
        QCOMPARE(after.size(), std::size_t{512 + 0x400000});
        QVERIFY(!window->session().hasUnpatchedEdits());
        QVERIFY(window->session().descriptor()->tileTableOffset >= 0x200000u);
    }
};

QTEST_MAIN(MapEditingTest)
#include "MapEditingTest.moc"
