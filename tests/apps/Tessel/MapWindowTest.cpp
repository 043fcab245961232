// The map editor's windows, driven offscreen on the sample image.

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <sstream>

#include "apps/Tessel/SampleFixture.h"
#include "apps/Tessel/areawindow/Form2.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "apps/Tessel/mapwindow/MessageWindow.h"
#include "apps/Tessel/startup/ScreenshotRun.h"
#include "apps/Tessel/startup/TesselStartup.h"
#include "core/image/HexText.h"
#include "core/image/Messages.h"
#include "core/menus/MenuFiles.h"
#include "core/patches/PatchFiles.h"
#include "support/TempDir.h"
#include "widgets/CellPictureGrid.h"
#include "widgets/Icons.h"
#include "widgets/SplashWindow.h"

using namespace mapwindow;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

using testsupport::RecordingMessages;
using windowtest::BytesOf;

namespace {

// A compiled menu whose cell k holds bytes (first + k, 0, ..., 0) and value
// 7, its picture a different flat colour per cell.
Bytes compiledMenu(int first) {
    // The menu text is the 88 cell records back to back. Each record is eight tile bytes followed
    // by the value byte 7.
    std::string text;
    QImage picture(128, 176, QImage::Format_RGB32);
    for (int k = 0; k < 88; ++k) {
        text += menufile::CellText({static_cast<std::uint8_t>(first + k), 0, 0, 0, 0, 0, 0, 0, 7});
        // The picture starts black. Every pixel is then overwritten by the square-painting loop
        // below.
        picture.fill(Qt::black);
    }
    for (int k = 0; k < 88; ++k) {
        const QRect square(k % 8 * 16, k / 8 * 16, 16, 16);
        for (int y = square.top(); y <= square.bottom(); ++y) {
            for (int x = square.left(); x <= square.right(); ++x) {
                // The red channel carries the cell's tile byte, which lets a test identify a cell
                // by colour. For first = 100 and k = 10 the square is (110, 40, 200). first + k
                // must stay at or below 255.
                picture.setPixelColor(x, y, QColor(first + k, 40, 200));
            }
        }
    }
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    // The returned bytes are the menu text, then the literal "XXX", then the whole BMP file
    // written to memory.
    Bytes out = BytesOf(text + "XXX");
    out.insert(out.end(), bmp.begin(), bmp.end());
    return out;
}

}  // namespace

// Each private slot is one QtTest case, run in declaration order after initTestCase. The _data
// slots supply rows for the slot of the same name without the suffix.
class MapWindowTest : public QObject {
    Q_OBJECT

  private:
    // Made once in initTestCase and shared by every case. Each case copies the sample image into
    // its own TempDir, so nothing written by one case reaches another.
    std::unique_ptr<windowtest::SampleFolder> sample_;

    // Gives the program places rooted at the given folder, so settings and images land in that
    // test's temporary directory.
    ProgramPlaces placesIn(const std::filesystem::path& folder) const {
        return sample_->placesIn(folder);
    }

    // Returns a MapWindow with the sample image already open at the given area. Callers check that
    // the pointer is non-null before using it.
    std::unique_ptr<MapWindow> openSample(RecordingMessages& messages,
                                          const std::filesystem::path& folder, int area = 0) {
        return windowtest::OpenSample(*sample_, folder, messages, area);
    }

  private slots:
    void initTestCase() { sample_ = std::make_unique<windowtest::SampleFolder>(); }

    void cancellingEndsTheProgramWithoutTheMainWindow() {
        TempDir programDir;
        RecordingMessages messages;
        bool chooserAsked = false;
        // The chooser lambda returns an empty ImageChoice. That empty choice is what drives
        // startup to emit cancelled rather than opened.
        TesselStartup startup(
            placesIn(programDir.path()), messages,
            [&](QWidget*, const QString&) {
                chooserAsked = true;
                return ImageChoice{};
            },
            0);
        QSignalSpy cancelled(&startup, &TesselStartup::cancelled);
        QSignalSpy opened(&startup, &TesselStartup::opened);
        startup.start();
        QVERIFY(startup.splash()->isVisible());
        // Waits up to five seconds for the cancellation. The splash must be visible before it and
        // hidden after. The map window is either never created or never shown.
        QVERIFY(cancelled.wait(5000));
        QVERIFY(chooserAsked);
        QCOMPARE(opened.count(), 0);
        QVERIFY(!startup.splash()->isVisible());
        QVERIFY(!startup.mapWindow() || !startup.mapWindow()->isVisible());
    }

    void choosingAnImageShowsTheWindowAndOpensTheRanch() {
        TempDir programDir;
        RecordingMessages messages;
        sample_->copyImageTo(programDir.path());
        // The chooser names the copied sample.smc, so startup opens a real image without a dialog.
        TesselStartup startup(
            placesIn(programDir.path()), messages,
            [&](QWidget*, const QString&) {
                return ChoiceFor(QString::fromStdString(programDir.path().string()),
                                 QStringLiteral("sample.smc"));
            },
            0);
        QSignalSpy opened(&startup, &TesselStartup::opened);
        startup.start();
        QVERIFY(opened.wait(10000));
        MapWindow* window = startup.mapWindow();
        QVERIFY(window->isVisible());
        QVERIFY(!startup.splash()->isVisible());
        // With no area asked for, the ranch is area 0.
        QCOMPARE(window->session().descriptor()->area, 0);
        QVERIFY(window->patchButton()->isEnabled());
        // The buttons' pictures come from the shared icons.
        QVERIFY(!window->patchButton()->icon().isNull());
        QCOMPARE(window->patchButton()->icon().pixmap(32, 32).toImage(),
                 widgets::KitPixmap(QStringLiteral("patch")).toImage());
        QVERIFY(messages.shown.empty());
        // The settings file was made with the defaults when the window was.
        QCOMPARE(ReadBytes(programDir / "Tessel.ini").size(), std::size_t{42});
        window->close();
    }

    void choiceNamesTheBaseAndDoesNotDoubleTheSeparator() {
        // With the folder "/" the image path must be "/Game.smc", not "//Game.smc". The base path
        // is the image path with its extension removed.
        const ImageChoice root = ChoiceFor(QStringLiteral("/"), QStringLiteral("Game.smc"));
        QCOMPARE(root.imagePath, QStringLiteral("/Game.smc"));
        QCOMPARE(root.basePath, QStringLiteral("/Game"));
        // The extension is removed whatever its letter case ("SMC" here).
        const ImageChoice folder = ChoiceFor(QStringLiteral("/roms"), QStringLiteral("Game.SMC"));
        QCOMPARE(folder.imagePath, QStringLiteral("/roms/Game.SMC"));
        QCOMPARE(folder.basePath, QStringLiteral("/roms/Game"));
        QCOMPARE(folder.folder, QStringLiteral("/roms"));
    }

    void layoutPositionsForBothCellSizes_data() {
        QTest::addColumn<int>("cellSize");
        QTest::newRow("16") << 16;
        QTest::newRow("32") << 32;
    }

    void layoutPositionsForBothCellSizes() {
        QFETCH(int, cellSize);
        TempDir programDir;
        // SPRITESIZE=1 selects 32-pixel cells and 0 selects 16-pixel cells. The other two toggles
        // are written off, so only the cell size varies between rows.
        WriteBytes(programDir / "Tessel.ini",
                   BytesOf(std::string("SPRITESIZE=") + (cellSize == 32 ? "1" : "0") +
                           "\r\nPAINTBRUSH=0\r\nPOINTERPOP=0\r\n"));
        RecordingMessages messages;
        MapWindow window(placesIn(programDir.path()), messages);
        const int c = cellSize;
        // The view is 16 by 14 cells, which is 224 cells numbered row by row. Cell 223 is
        // therefore the last one, at column 15 and row 13. With c = 16 that is the rectangle (240,
        // 208, 16, 16).
        QCOMPARE(window.view()->geometry(), QRect(0, 0, 16 * c, 14 * c));
        QCOMPARE(window.view()->cellRect(223), QRect(15 * c, 13 * c, c, c));
        // Both scroll bars are 17 pixels thick. They sit just right of the view and just below it.
        QCOMPARE(window.verticalScroll()->geometry(), QRect(16 * c, 0, 17, 14 * c));
        QCOMPARE(window.horizontalScroll()->geometry(), QRect(0, 14 * c, 16 * c, 17));
        // The right frame holds one 8 by 11 cell picker page and 64 more pixels of tools below it.
        // With c = 32 it is 256 wide and 416 tall, starting at x = 529.
        QCOMPARE(window.rightFrame()->geometry(), QRect(16 * c + 17, 0, 8 * c, 11 * c + 64));
        QCOMPARE(window.pickerPage(0)->size(), QSize(8 * c, 11 * c));
        QCOMPARE(window.toolFrame()->geometry().top(), 11 * c);
        QCOMPARE(window.pageScroll()->width(), 8 * c);
        QCOMPARE(window.specialButton()->geometry().right() + 1, 8 * c);
        // The status bar lies under everything else.
        QCOMPARE(window.size(), QSize(24 * c + 17, 14 * c + 17 + kStatusBarHeight));
        QVERIFY(window.specialAction(c == 16 ? QStringLiteral("&16x16") : QStringLiteral("&32x32"))
                    ->isChecked());
        // No area open: no page is filled and nothing may be patched yet.
        QCOMPARE(window.pickerPageCount(), 1);
        QVERIFY(!window.patchButton()->isEnabled());
    }

    void theViewShowsMenuPicturesWhereKeysMatchAndBlackElsewhere() {
        TempDir programDir;
        RecordingMessages messages;
        auto window = openSample(messages, programDir.path());
        QVERIFY(window);
        QVERIFY(window->pickerPageCount() >= 1);
        // A cell that no menu knows.
        auto& session = window->session();
        // Paints cell 20 with tile bytes no menu holds and keeps its current value. The only
        // expected change is that cell 20 stops matching.
        QVERIFY(session.paintCell(20, {1, 2, 3, 4, 5, 6, 7, 8}, session.view().cellValues[20]));
        const int c = window->settings().cellSize;
        int matched = 0;
        // Every unmatched cell must be pure black. Every matched cell must equal the picker square
        // of its menu entry.
        for (int i = 0; i < 224; ++i) {
            const QImage shown = window->view()->picture().copy(window->view()->cellRect(i));
            const auto match = session.MatchCell(i);
            if (i == 20) {
                QVERIFY(!match);
            }
            if (!match) {
                QImage black(c, c, QImage::Format_RGB32);
                black.fill(Qt::black);
                QCOMPARE(shown, black);
                continue;
            }
            ++matched;
            // Menu entries are numbered 88 to a page. Match 98 gives page 1 and cell 10, which is
            // copied from (2c, 1c) of that page's picture.
            const auto page = static_cast<int>(*match / 88);
            const auto k = static_cast<int>(*match % 88);
            const QImage expected =
                window->pickerPage(page)->picture().copy(k % 8 * c, k / 8 * c, c, c);
            QCOMPARE(shown, expected);
        }
        // All of the sample's 224 cells match some menu except cell 20.
        QCOMPARE(matched, 223);
    }

    void solidityModeShowsThreeColours() {
        TempDir programDir;
        RecordingMessages messages;
        auto window = openSample(messages, programDir.path());
        QVERIFY(window);
        auto& session = window->session();
        // The expected colours are: 0xA0 and 0xA8 white, 0xA1 black, and 0x00 and 0xC5 the orange
        // (255, 102, 0). Cells 0 to 4 take these values in order.
        const std::uint8_t values[] = {0xA0, 0xA8, 0xA1, 0x00, 0xC5};
        const QColor colours[] = {Qt::white, Qt::white, Qt::black, QColor(255, 102, 0),
                                  QColor(255, 102, 0)};
        for (int k = 0; k < 5; ++k) {
            QVERIFY(session.setCellValue(k, values[k]));
        }
        window->setSolidityMode(true);
        // Redraws before sampling. Both the centre and the corner pixel are checked, so each cell
        // must be filled wholly with its colour.
        window->DrawCells(255);
        for (int k = 0; k < 5; ++k) {
            const QRect cell = window->view()->cellRect(k);
            // Compares the colour at the centre of cell k with the colour expected for values[k].
            QCOMPARE(window->view()->picture().pixelColor(cell.center()), colours[k]);
            QCOMPARE(window->view()->picture().pixelColor(cell.topLeft()), colours[k]);
        }
    }

    void scrollingReadsTheWindowAtTheNewOrigin() {
        TempDir programDir;
        RecordingMessages messages;
        auto window = openSample(messages, programDir.path());
        QVERIFY(window);
        // The horizontal bar moves one cell per step across (screensWide - 1) * 16 positions.
        const unsigned sw = window->session().descriptor()->header.screensWide();
        QCOMPARE(window->horizontalScroll()->maximum(), static_cast<int>((sw - 1) * 16));
        window->horizontalScroll()->setValue(0);
        window->verticalScroll()->setValue(0);
        // Cell 17 of the view is read at origin (0, 0) as the reference for the shift.
        const auto cornerBefore = window->session().view().cellNumbers[17];
        window->verticalScroll()->setValue(2);
        window->horizontalScroll()->setValue(3);
        QCOMPARE(window->session().origin().h, 3u);
        // A vertical step moves one row of the whole map, which is screensWide * 16 cells. With sw
        // = 4, a value of 2 gives v = 128 and cell 17 reads number + 3 + 128.
        QCOMPARE(window->session().origin().v, 2 * sw * 16);
        QCOMPARE(window->session().view().cellNumbers[17], cornerBefore + 3 + 2 * sw * 16);
        QVERIFY(window->horizontalScroll()->isEnabled());
    }

    void pickerPressSelectsTheEntryUnderThePointer() {
        // Two menus of the ranch set and a 32-pixel view.
        TempDir programDir;
        TempDir menus;
        // The two menu names share the Ranch_ prefix. Both become picker pages, and the second
        // page's tooltip is its file name.
        WriteBytes(menus / "Ranch_One", compiledMenu(0));
        WriteBytes(menus / "Ranch_Two", compiledMenu(100));
        WriteBytes(menus / "Ranch_Two.zkm", BytesOf(std::string(2376, '1')));
        // SPRITESIZE=1 gives 32-pixel cells, which the click coordinates below depend on.
        WriteBytes(programDir / "Tessel.ini",
                   BytesOf("SPRITESIZE=1\r\nPAINTBRUSH=0\r\nPOINTERPOP=0\r\n"));
        ProgramPlaces places = placesIn(programDir.path());
        places.menusFolder = menus.path();
        RecordingMessages messages;
        auto window = std::make_unique<MapWindow>(places, messages);
        window->setImage(sample_->copyImageTo(programDir.path()), QString());
        // SelectArea must succeed on area 0 before the picker pages are counted.
        QVERIFY(window->SelectArea(0));
        QVERIFY(window);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->pickerPageCount(), 2);
        QCOMPARE(window->pickerPage(1)->toolTip(), QStringLiteral("Ranch_Two"));
        // With two pages, the page scroll bar runs from 0 to 1.
        QCOMPARE(window->pageScroll()->maximum(), 1);
        // Opening the area selected the first cell of the first page.
        QCOMPARE(window->selectedTile(), (menufile::CellBytes{0, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(window->selectedValue(), std::uint8_t{7});

        // Moving the page scroll bar brings page 1 to the front, so the click lands on the second
        // menu.
        window->pageScroll()->setValue(1);
        QCOMPARE(window->frontPage(), 1);
        QTest::mouseMove(window->pickerPage(1), QPoint(70, 40));
        // At 32 pixels, point (70, 40) is column 70 / 32 = 2 and row 40 / 32 = 1, which is cell 1
        // * 8 + 2 = 10. On page 1 that is entry 98. Ranch_Two starts at 100, so its first byte is
        // 110 and the cursor snaps to (64, 32).
        QTest::mouseClick(window->pickerPage(1), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
        // Entry 98: page 1, row 1, column 2, i.e. cell 10 of the second menu.
        QCOMPARE(window->selectedTile(), (menufile::CellBytes{110, 0, 0, 0, 0, 0, 0, 0}));
        QVERIFY(window->pickerPage(1)->cursorVisible());
        QCOMPARE(window->pickerPage(1)->cursorPosition(), QPoint(64, 32));
        // Selecting from the picker hides the map cursor. The preview takes the chosen cell's flat
        // colour (110, 40, 200).
        QVERIFY(!window->view()->cursorVisible());
        const QImage preview = window->preview()->pixmap().toImage();
        QCOMPARE(preview.pixelColor(5, 5), QColor(110, 40, 200));
        // Other buttons select nothing.
        QTest::mouseClick(window->pickerPage(1), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(window->selectedTile()[0], std::uint8_t{110});
    }

    void hoveringACellShowsTheMapCursorAndItsBytes() {
        TempDir programDir;
        RecordingMessages messages;
        auto window = openSample(messages, programDir.path());
        QVERIFY(window);
        window->show();
        // Gives cell 17 known bytes and the value 200, so the caption's content can be predicted.
        QVERIFY(window->session().paintCell(17, {1, 2, 3, 4, 5, 6, 7, 8}, 200));
        window->viewHovered(window->view()->cellRect(17).center());
        // The caption lists the eight bytes comma-separated, then three spaces, then the value in
        // braces.
        QCOMPARE(window->windowTitle(), QStringLiteral("Tessel - 1, 2, 3, 4, 5, 6, 7, 8   {200}"));
        QCOMPARE(window->lastHoveredCell(), 17);
        QVERIFY(window->view()->cursorVisible());
        QCOMPARE(window->view()->cursorPosition(), window->view()->cellRect(17).topLeft());
        // Moving inside the same cell does not rewrite the caption.
        window->setWindowTitle(QStringLiteral("kept"));
        // The top-left corner is still cell 17, so the caption written just before must survive.
        window->viewHovered(window->view()->cellRect(17).topLeft());
        QCOMPARE(window->windowTitle(), QStringLiteral("kept"));
    }

    void customValueMustBeAByte_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("refused");
        QTest::newRow("255") << QStringLiteral("255") << 255 << false;
        // 256 exceeds a byte, so it is refused with one message and the value stays as before.
        // Empty text is accepted as 0 with no message.
        QTest::newRow("256") << QStringLiteral("256") << 0 << true;
        QTest::newRow("empty") << QString() << 0 << false;
        // Non-digits are dropped before parsing, so "1x2" becomes 12.
        QTest::newRow("letters dropped") << QStringLiteral("1x2") << 12 << false;
    }

    void customValueMustBeAByte() {
        QFETCH(QString, typed);
        QFETCH(int, selected);
        QFETCH(bool, refused);
        TempDir programDir;
        RecordingMessages messages;
        auto window = openSample(messages, programDir.path());
        QVERIFY(window);
        window->show();
        window->customText()->setFocus();
        const int before = window->selectedValue();
        // Typing and then Return commits the value through the line edit, exactly as a user would.
        QTest::keyClicks(window->customText(), typed);
        QTest::keyClick(window->customText(), Qt::Key_Return);
        // A refused entry must leave the value as it was before typing.
        QCOMPARE(static_cast<int>(window->selectedValue()), refused ? before : selected);
        if (refused) {
            QCOMPARE(messages.shown.size(), std::size_t{1});
            QCOMPARE(messages.texts().front(),
                     std::string("Custom value must be between 0 and 255"));
        } else {
            QVERIFY(messages.shown.empty());
        }
    }

    void togglesAndViewSizeAreSavedOnClose() {
        TempDir programDir;
        // The file starts with PAINTBRUSH and has an extra OTHERRECORD line. The saved file must
        // come back in a fixed order with only the three known keys.
        WriteBytes(programDir / "Tessel.ini",
                   BytesOf("PAINTBRUSH=1\r\nSPRITESIZE=0\r\nPOINTERPOP=0\r\nOTHERRECORD=1\r\n"));
        RecordingMessages messages;
        auto window = std::make_unique<MapWindow>(placesIn(programDir.path()), messages);
        QVERIFY(window->specialAction(QStringLiteral("&Paintbrush"))->isChecked());
        QVERIFY(window->settings().paintbrushOn);
        // While the paintbrush is on, the window uses a bitmap cursor.
        QCOMPARE(window->cursor().shape(), Qt::BitmapCursor);
        window->specialAction(QStringLiteral("&Pointer Pop-Up"))->trigger();
        QVERIFY(window->specialAction(QStringLiteral("&Pointer Pop-Up"))->isChecked());
        window->show();
        // Switching the cell size closes the window. Closing writes the toggles and the new size:
        // SPRITESIZE=1, paintbrush kept on, pointer pop-up turned on just before.
        window->specialAction(QStringLiteral("&32x32"))->trigger();
        QVERIFY(!window->isVisible());
        QCOMPARE(ReadBytes(programDir / "Tessel.ini"),
                 BytesOf("SPRITESIZE=1\r\nPAINTBRUSH=1\r\nPOINTERPOP=1\r\n"));
    }

    void everySpecialFeatureIsThere() {
        TempDir programDir;
        RecordingMessages messages;
        MapWindow window(placesIn(programDir.path()), messages);
        // The captions include the menu accelerators and the ellipsis character, because
        // specialAction finds actions by their exact text.
        for (const char* caption :
             {"&Snapshot", "&Mapshot", "&Make Null Menu", "&Paintbrush", "&Pointer Pop-Up",
              "&Set Password", "Make Pa&tch\u2026", "&16x16", "&32x32"}) {
            QAction* action = window.specialAction(QString::fromUtf8(caption));
            QVERIFY2(action != nullptr && action->isEnabled(), caption);
        }
        QVERIFY(window.specialButton()->isEnabled());
    }

    void patchRefusalsReachTheMessageWindow() {
        TempDir programDir;
        RecordingMessages messages;
        MapWindow window(placesIn(programDir.path()), messages);
        window.setImage(sample_->copyImageTo(programDir.path()), QString());
        // Area 21 is opened, then its scrollY field is set to "FF00". The patch button must refuse
        // with a message starting "Scroll Y high byte must stay".
        QVERIFY(window.SelectArea(21));
        rooms::AreaFields fields = window.session().fields();
        fields.scrollY = "FF00";
        QVERIFY(window.session().setAreaFields(fields));
        QTest::mouseClick(window.patchButton(), Qt::LeftButton);
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QVERIFY(messages.texts().front().rfind("Scroll Y high byte must stay", 0) == 0);
        // A refused patch leaves the image file byte for byte as copied.
        QCOMPARE(ReadBytes(programDir / "sample.smc"), sample_->imageBytes());
    }

    // The patch goes from the chosen original to the open image; the
    // original's copier header and the open image's lack of one play no part.
    void makePatchWritesThePatchFromTheOriginal() {
        TempDir dir;
        RecordingMessages messages;
        const Bytes originalImage = sample_->imageBytes();
        WriteBytes(dir / "original.smc", originalImage);
        // The edited image drops the original's 512-byte copier header. One byte is inverted and
        // another set past 0x100000, so the patch has two separate changes to carry.
        Bytes edited(originalImage.begin() + 512, originalImage.end());
        edited[0x1234] ^= 0xFF;
        edited[0x100000] = 0x42;
        WriteBytes(dir / "hack.sfc", edited);
        MapWindow window(placesIn(dir.path()), messages);
        window.setImage(QString::fromStdString((dir / "hack.sfc").string()), QString());
        // The picker answers from a queue. The first question gets the original image and the
        // second gets the patch path.
        std::vector<FileQuestion> asked;
        std::vector<QString> answers = {QString::fromStdString((dir / "original.smc").string()),
                                        QString::fromStdString((dir / "hack.ips").string())};
        window.setFilePicker([&](QWidget*, const FileQuestion& question) {
            asked.push_back(question);
            const QString answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        });
        window.specialAction(QStringLiteral("Make Pa&tch\u2026"))->trigger();

        QCOMPARE(asked.size(), std::size_t{2});
        QVERIFY(!asked[0].save);
        QCOMPARE(asked[0].filter, QStringLiteral("Images (*.smc *.sfc *.SMC *.SFC)"));
        QVERIFY(asked[1].save);
        // The save question offers BPS first and suggests hack.bps beside the open image. The
        // answer chooses .ips, and the format follows the chosen name.
        QCOMPARE(asked[1].filter, QStringLiteral("BPS patch (*.bps);;IPS patch (*.ips)"));
        QCOMPARE(
            asked[1].start,
            QDir(QString::fromStdString(dir.path().string())).filePath(QStringLiteral("hack.bps")));
        const Bytes patch = ReadBytes(dir / "hack.ips");
        // The only message reports the patch size with digits grouped, then the path.
        QCOMPARE(messages.texts(),
                 std::vector<std::string>{"Wrote a " + romimage::GroupedDecimal(patch.size()) +
                                          "-byte IPS patch " + (dir / "hack.ips").string() + "."});
        QCOMPARE(messages.shown.front().severity, romimage::Severity::Information);
        // Applying the patch to the headered original must reproduce the header followed by the
        // edited bytes. This shows the header survives while the changes land at their headerless
        // offsets.
        QVERIFY(patches::ApplyPatchFile(dir / "hack.ips", dir / "original.smc", dir / "out.smc"));
        Bytes expected(originalImage.begin(), originalImage.begin() + 512);
        expected.insert(expected.end(), edited.begin(), edited.end());
        QVERIFY(ReadBytes(dir / "out.smc") == expected);
    }

    void makePatchStopsAtCancelAndReportsRefusals() {
        TempDir dir;
        RecordingMessages messages;
        MapWindow window(placesIn(dir.path()), messages);
        const QString image = sample_->copyImageTo(dir.path());
        window.setImage(image, QString());
        int questions = 0;
        // An empty answer to the first question ends MakePatch at once, with no further question
        // and no message.
        window.setFilePicker([&](QWidget*, const FileQuestion&) {
            ++questions;
            return QString();
        });
        window.MakePatch();
        QCOMPARE(questions, 1);
        QVERIFY(messages.shown.empty());

        // A patch name of neither format: refused, nothing written.
        window.setFilePicker([&](QWidget*, const FileQuestion& question) {
            // Open questions get the image itself and the save question gets note.txt. Its
            // extension names neither patch format, so MakePatch refuses with an Error and writes
            // nothing.
            return question.save ? QString::fromStdString((dir / "note.txt").string()) : image;
        });
        window.MakePatch();
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QCOMPARE(messages.shown.front().severity, romimage::Severity::Error);
        QVERIFY(messages.texts().front().rfind("Cannot tell the patch format of ", 0) == 0);
        QVERIFY(!std::filesystem::exists(dir / "note.txt"));
        QVERIFY(ReadBytes(dir / "sample.smc") == sample_->imageBytes());
    }

    // A run that only saves a picture never waits for a person: a message
    // goes to the stream, and then there is no picture and the status is 1.
    void aScreenshotRunNeverWaits_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<int>("status");
        // An empty string in this column means the stream must stay empty and a picture must be
        // written.
        QTest::addColumn<QString>("said");  // the start of what the stream holds
        QTest::newRow("the sample") << QStringLiteral("sample") << 0 << QString();
        QTest::newRow("a file that is not an image")
            << QStringLiteral("not an image") << 1 << QStringLiteral("Tessel: The file ");
        QTest::newRow("a faulty room") << QStringLiteral("faulty") << 1
                                       << QStringLiteral(
                                              "Tessel: Faulty room data.\n"
                                              "Tessel: Room will not be opened.\n");
        QTest::newRow("the picture would be the image")
            << QStringLiteral("picture is image") << 1 << QStringLiteral("Tessel: Refused: ");
    }

    void aScreenshotRunNeverWaits() {
        QFETCH(QString, image);
        QFETCH(int, status);
        QFETCH(QString, said);
        TempDir programDir;
        Bytes bytes = sample_->imageBytes();
        if (image == QStringLiteral("not an image")) {
            // Cutting the image to 100000 bytes makes it unreadable as an image, so the stream
            // must start with "Tessel: The file ".
            bytes.resize(100000);
        } else if (image == QStringLiteral("faulty")) {
            // The ranch's header links broken (its header lies at ROM 6000).
            std::fill_n(bytes.begin() + 512 + 0x6000 + 15, 40, 0);
        }
        WriteBytes(programDir / "game.smc", bytes);
        // Naming the image itself as the picture path makes the run refuse, leaving the image
        // unwritten.
        const auto picture = image == QStringLiteral("picture is image") ? programDir / "game.smc"
                                                                         : programDir / "shot.png";
        std::ostringstream err;
        romimage::StreamMessages messages(err, "Tessel");
        TesselStartup startup(
            placesIn(programDir.path()), messages,
            [&](QWidget*, const QString&) {
                return ChoiceFor(QString::fromStdString(programDir.path().string()),
                                 QStringLiteral("game.smc"));
            },
            0);
        // The run attaches to startup before start, so it sees the opened window and reports
        // through the same stream messages.
        ScreenshotRun run(startup, messages, QString::fromStdString(picture.string()), 0);
        QSignalSpy finished(&run, &ScreenshotRun::finished);
        startup.start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(run.status(), status);
        // The finished signal carries the status as its first argument, and it must equal
        // run.status().
        QCOMPARE(finished.front().front().toInt(), status);
        QVERIFY(!startup.mapWindow()->isVisible());
        const QString text = QString::fromStdString(err.str());
        if (said.isEmpty()) {
            QVERIFY2(text.isEmpty(), qPrintable(text));
            // On success the saved picture has exactly the map window's size, although the window
            // was never shown.
            QCOMPARE(QImage(QString::fromStdString(picture.string())).size(),
                     startup.mapWindow()->size());
        } else {
            QVERIFY2(text.startsWith(said), qPrintable(text));
            QVERIFY(!std::filesystem::exists(programDir / "shot.png"));
        }
        const Bytes after = ReadBytes(programDir / "game.smc");
        // Whatever the outcome, the image file must be unchanged. Differences lists the bytes that
        // differ if it is not.
        QVERIFY2(after == bytes, windowtest::Differences(after, bytes).c_str());
    }

    void theChooserListsSmcAndSfcImagesInAnyLetterCase() {
        TempDir dir;
        for (const char* name :
             {"a.smc", "b.SMC", "c.sfc", "d.SFC", "e.Sfc", "f.txt", "g.smc.bak", "h.sf"}) {
            WriteBytes(dir / name, BytesOf("x"));
        }
        const QStringList listed = QDir(QString::fromStdString(dir.path().string()))
                                       .entryList(ImageNamePatterns(), QDir::Files, QDir::Name);
        QCOMPARE(listed, (QStringList{"a.smc", "b.SMC", "c.sfc", "d.SFC", "e.Sfc"}));
    }

    void theMessageWindowFollowsItsText() {
        MessageWindow one(QStringLiteral("One line of text"));
        MessageWindow two(QStringLiteral("One line of text\r\nand a second, longer line of text"));
        // One label line's height is the yardstick for how much taller the two-line window must
        // be, allowing 2 pixels of slack.
        const int lineHeight = one.label()->height();
        // The window is 32 pixels wider than its label.
        QCOMPARE(one.width(), one.label()->width() + 32);
        QVERIFY(two.width() > one.width());
        QVERIFY(two.height() >= one.height() + lineHeight - 2);
        // CR LF pairs in the text are shown as single line breaks.
        QCOMPARE(two.label()->text(),
                 QStringLiteral("One line of text\nand a second, longer line of text"));
        // "OK" is centred under the text.
        const QRect ok = one.okButton()->geometry();
        // The OK button is centred under the frame to within one pixel and lies below the label.
        QVERIFY(qAbs(ok.center().x() - one.frame()->width() / 2) <= 1);
        QVERIFY(ok.top() > one.label()->geometry().bottom());
        QCOMPARE(one.okButton()->text(), QStringLiteral("OK"));
        QVERIFY(one.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(one.isModal());
    }

    void theMessageWindowGlows() {
        MessageWindow window(QStringLiteral("Glow"));
        // Accepts after 200 ms so exec returns, leaving time for the glow to rise above 0.
        QTimer::singleShot(200, &window, &QDialog::accept);
        window.exec();
        QVERIFY(window.glow().level() > 0);
        const QColor background = window.palette().color(QPalette::Window);
        // The background's green channel follows the glow level and its red channel is half of it.
        QCOMPARE(background.green(), window.glow().level());
        QCOMPARE(background.red(), window.glow().level() / 2);
    }
};

QTEST_MAIN(MapWindowTest)
#include "MapWindowTest.moc"
