// The door editor's windows, driven offscreen on the sample image after the
// map editor's room data core has made the ranch's and the town's working
// files.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>
#include <sstream>

#include "apps/Dorvane/DoorMapView.h"
#include "apps/Dorvane/DorvaneStartup.h"
#include "apps/Dorvane/PointerWindow.h"
#include "apps/Dorvane/Prompts.h"
#include "apps/Dorvane/RecordingPrompts.h"
#include "apps/Dorvane/SampleDoorsTest.h"
#include "apps/tessel-cli/MenusCommand.h"
#include "core/areaprops/RoomSession.h"
#include "core/doors/HelpTexts.h"
#include "core/image/Addressing.h"
#include "core/image/Messages.h"
#include "core/menus/MenuFiles.h"
#include "core/rooms/WorkingFileRecord.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "widgets/Icons.h"

using namespace dorvane;
using namespace dorvanetest;
using namespace testsupport;

namespace {

// Cuts one 16-by-16 cell out of a map picture that is 16 cells wide, so the cell index runs row by
// row: cell 37 is column 5, row 2, copied from x 80, y 32. The 224 cells the tests walk fill 14
// such rows.
QImage cellOf(const QImage& picture, int cell) {
    return picture.copy(cell % 16 * 16, cell / 16 * 16, 16, 16);
}

}  // namespace

// Each test builds its own window from the fixture's doubles: Prompts that answer the file chooser
// and area list from fields set beforehand, and Messages that record errors, questions and help
// texts for ErrorsOf, Recorded and HelpsOf to read back.
class PointerWindowTest : public SampleDoorsTest {
    Q_OBJECT

  private:
    // The menu squares the sample's compiled menus hold, decoded apart from
    // the window.
    QImage menuSquare(const std::string& menu, int cell) const {
        // The compiled menu is read straight from the sample's menu folder, not through the
        // window, so a cell the window draws wrongly cannot also be compared against itself.
        const auto compiled = menufile::ReadCompiled(ReadBytes(menus() / menu));
        const QImage picture =
            QImage::fromData(compiled->picture.data(), static_cast<int>(compiled->picture.size()));
        // A menu picture is 8 cells wide, not 16 like the map, so cell 10 is taken from x 32, y
        // 16. The square is turned into RGB32, the format the map cells are compared in, so equal
        // pixels compare equal.
        return picture.copy(cell % 8 * 16, cell / 8 * 16, 16, 16)
            .convertToFormat(QImage::Format_RGB32);
    }

  private slots:
    // QtTest runs this once before all tests. Areas 0 and 4 are the ranch and the town, so only
    // their working files, farm.QVR and farm.QVT, exist for the tests below.
    void initTestCase() {
        // The map editor opens the ranch and the town; the mountain stays unopened.
        makeSample({0, 4});
        QVERIFY(std::filesystem::exists(dir_->path() / "farm.QVR"));
        QVERIFY(std::filesystem::exists(dir_->path() / "farm.QVT"));
    }

    // QtTest calls this before every test function, so files that one test writes, such as the
    // patch or the patched image, do not carry into the next.
    void init() { restoreSample(); }

    // With no patch open, the map, the area actions and both patch-dependent buttons must stay
    // disabled, and calling the map's slots directly must change neither the title nor the target
    // square.
    void beforeAPatchNothingReacts() {
        auto [prompts, messages] = Doubles{};
        auto w = window(prompts, messages);
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Dorvane - Door Pointer Editor"));
        QVERIFY(!w->openAreaButton()->isEnabled());
        QVERIFY(!w->patchToGameButton()->isEnabled());
        QVERIFY(!w->map()->isEnabled());
        QVERIFY(!w->doorPages()->isVisible());
        QVERIFY(!w->horizontalScroll()->isEnabled());
        QVERIFY(!w->action(QStringLiteral("&Other Areas"))->isEnabled());
        // Cell 17 is column 1, row 1. The slots are called by hand because the disabled map would
        // swallow real mouse events.
        w->mapHovered(17);
        w->mapPressed(17, Qt::LeftButton);
        QCOMPARE(w->windowTitle(), QStringLiteral("Dorvane - Door Pointer Editor"));
        QVERIFY(!w->map()->target()->isVisible());
        QCOMPARE(w->pointerPatchButton()->toolTip(), QStringLiteral("Pointer Patch"));
        QVERIFY(!w->pointerPatchButton()->icon().isNull());
        QCOMPARE(w->pointerPatchButton()->icon().pixmap(32, 32).toImage(),
                 widgets::KitPixmap(QStringLiteral("key")).toImage());
        QCOMPARE(w->patchToGameButton()->icon().pixmap(32, 32).toImage(),
                 widgets::KitPixmap(QStringLiteral("cartridge")).toImage());
        QCOMPARE(w->openAreaButton()->toolTip(), QStringLiteral("Open Area"));
        QCOMPARE(w->patchToGameButton()->toolTip(), QStringLiteral("Patch to Game"));
        QCOMPARE(w->pointerPatchMenu()->title(), QStringLiteral("&Pointer Patch"));
        QCOMPARE(w->openAreaMenu()->title(), QStringLiteral("&Open Area"));
        // The first page is in front and door 0 chosen.
        QCOMPARE(w->doorPages()->currentIndex(), 0);
        // Door 0 is selected from the start, so the first press after a patch opens writes record
        // 0; the other-areas test relies on this.
        QCOMPARE(w->session().selectedDoor(), 0);
        QVERIFY(w->doorList(0)->font().bold());
        QVERIFY(ErrorsOf(messages).empty());
    }

    // New asks for an image and builds a patch from it, and Open reads an existing patch; both
    // enable the area and patch buttons only once a patch is held.
    void newAndOpenAskTheChooserAndEnableTheButtons() {
        auto [prompts, messages] = Doubles{};
        auto w = window(prompts, messages);
        // Cancelling the chooser changes nothing.
        w->action(QStringLiteral("&New"))->trigger();
        // The chooser double returns an empty path until nextFile is set, so this first New works
        // as a cancel and must leave no patch and no file behind.
        QVERIFY(!w->session().HasPatch());
        QVERIFY(!std::filesystem::exists(patchPath()));

        prompts.nextFile = qpath(imagePath());
        w->action(QStringLiteral("&New"))->trigger();
        QCOMPARE(prompts.chooserCalls.back().title, QStringLiteral("Open what SMC file?"));
        QVERIFY(prompts.chooserCalls.back().text.startsWith(QStringLiteral("*.SMC;*.SFC|")));
        QVERIFY(w->openAreaButton()->isEnabled());
        QVERIFY(w->patchToGameButton()->isEnabled());
        const Bytes patch = ReadBytes(patchPath());
        // 464 bytes are 58 door records of 8 bytes each, the same 58 that the wheel test walks
        // record by record.
        QCOMPARE(patch.size(), std::size_t{464});
        // The patch's first record is copied from the image itself. Its file offset is computed
        // with the copier header counted in, because the sample image carries one.
        const auto first = romimage::FilePosition(0x3765, romimage::kCopierHeaderSize);
        QCOMPARE(Bytes(patch.begin(), patch.begin() + 8),
                 Bytes(image_.begin() + static_cast<std::ptrdiff_t>(first),
                       image_.begin() + static_cast<std::ptrdiff_t>(first + 8)));
        QCOMPARE(w->windowTitle(), QStringLiteral("Dorvane - farm.DVP"));

        prompts.nextFile = qpath(patchPath());
        w->action(QStringLiteral("&Open"))->trigger();
        QCOMPARE(prompts.chooserCalls.back().title, QStringLiteral("Open what pointer patch?"));
        // The chooser opens in the folder of the file chosen last.
        QCOMPARE(prompts.chooserCalls.back().text, QStringLiteral("*.DVP|") + qpath(dir_->path()));
        QCOMPARE(w->session().basePath(), (dir_->path() / "farm").string());
        QVERIFY(ErrorsOf(messages).empty());
    }

    // Every cell of the ranch view that the session can match against a menu must show that menu's
    // square, and any cell it cannot match must show the unknown tile.
    void theViewDrawsKnownCellsFromTheMenus() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->action(QStringLiteral("&Ranch"))->trigger();
        QVERIFY(w->map()->isEnabled());
        QVERIFY(w->doorPages()->isVisibleTo(w.get()));
        // Cell borders stay off on a main map; they turn on only when another area is stored over
        // it, as the other-areas test shows.
        QVERIFY(!w->map()->cellBorders());
        const auto& names = w->session().menus().menus;
        int known = 0;
        for (int cell = 0; cell < 224; ++cell) {
            const auto match = w->session().MatchCell(cell);
            const QImage shown = cellOf(w->map()->picture(), cell);
            if (!match) {
                QCOMPARE(shown, w->unknownTile().convertToFormat(QImage::Format_RGB32));
                continue;
            }
            ++known;
            // A match index counts 88 cells per menu: match 200 is cell 24 of menu 2, whose name
            // picks the compiled file to cut from.
            QCOMPARE(shown, menuSquare(names[*match / 88].name, static_cast<int>(*match % 88)));
        }
        // The sample's menus hold every cell its ranch uses.
        QCOMPARE(known, 224);
        QCOMPARE(w->windowTitle(), QStringLiteral("RANCH"));
        QVERIFY(ErrorsOf(messages).empty());
    }

    // The worked example: door 14, "Bar" in list 2, is placed on the ranch one vertical step down,
    // and the record, the status line and the patched image are all checked.
    void theDoorFourteenExample() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->action(QStringLiteral("&Ranch"))->trigger();
        w->pageScroll()->setValue(0);
        // chooseList picks item 4 of door list 2; the selection is made on the lists, never by a
        // door number.
        chooseList(*w, 2, 4);  // "Bar" in list 2
        QCOMPARE(w->session().selectedDoor(), 14);
        for (int list = 0; list < 8; ++list) {
            QComboBox* combo = w->doorList(list);
            QCOMPARE(combo->font().bold(), list == 2);
            // Only the list that holds the chosen door is bold with a yellow button face; the
            // other seven stay white.
            QCOMPARE(combo->palette().color(QPalette::Button),
                     list == 2 ? QColor(255, 255, 0) : QColor(Qt::white));
        }
        // One vertical step moves the origin down six rows, so the view's row 2 is map row 8.
        w->verticalScroll()->setValue(1);
        QCOMPARE(w->session().originRowStep(), 1);
        QCOMPARE(w->session().originColumn(), 0);
        const QRect cell = w->map()->cellRect(2 * 16 + 5);
        QTest::mouseMove(w->map(), cell.center());
        // The title shows the destination as little-endian hex pairs. Column 5 gives X 5 × 16 + 8
        // = 88 = 0x0058, and row 2 + 6 = 8 gives Y 8 × 16 + 8 = 136 = 0x0088. QTRY_VERIFY waits
        // until the mouse move has been processed.
        QTRY_VERIFY(w->windowTitle().endsWith(QStringLiteral("5800 8800")));
        QCOMPARE(w->windowTitle(), QStringLiteral("RANCH . . . 5800 8800"));
        QVERIFY(w->map()->target()->isVisible());
        QCOMPARE(w->map()->target()->pos(), cell.topLeft());
        // Hovering only outlines the square; it fills in once a door is placed.
        QVERIFY(!w->map()->target()->filled());
        // Other buttons do nothing.
        QTest::mouseClick(w->map(), Qt::RightButton, Qt::NoModifier, cell.center());
        QCOMPARE(ReadBytes(patchPath()).size(), std::size_t{464});
        QTest::mouseClick(w->map(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QVERIFY(w->map()->target()->filled());
        const Bytes patch = ReadBytes(patchPath());
        // After the left click the patch is 472 bytes, 59 records of 8.
        QCOMPARE(patch.size(), std::size_t{472});
        // Record 14 starts at byte 8 × 14 = 112. Byte 0 holds the area code, 0x00 for the ranch,
        // and bytes 4 to 7 hold X and Y as the little-endian words 58 00 and 88 00.
        const Bytes record(patch.begin() + 8 * 14, patch.begin() + 8 * 14 + 8);
        QCOMPARE(record[0], std::uint8_t{0x00});
        QCOMPARE(Bytes(record.begin() + 4, record.end()), (Bytes{0x58, 0x00, 0x88, 0x00}));
        QCOMPARE(w->statusLine()->text(),
                 QStringLiteral("Coming OUT OF the TOWN's Bar: area 00, X 0058, Y 0088"));
        // Moving to another cell empties the square again.
        QTest::mouseMove(w->map(), w->map()->cellRect(0).center());
        QTRY_VERIFY(!w->map()->target()->filled());

        // "Patch to Game" writes the door table, and nothing else.
        QTest::mouseClick(w->patchToGameButton(), Qt::LeftButton);
        const Bytes patched = ReadBytes(imagePath());
        // The only expected change to the image is door 14's record at its place in the door
        // table, plus whatever checksum WithRightChecksum computes for the new bytes.
        Bytes expected = image_;
        std::copy(record.begin(), record.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(romimage::FilePosition(
                                         0x3895, romimage::kCopierHeaderSize)));
        QVERIFY(patched == testsupport::WithRightChecksum(expected));
        QVERIFY(ErrorsOf(messages).empty());
    }

    // Another area keeps the current map's picture as the backdrop, turns on cell borders and
    // stores its own area code into the records placed on it.
    void otherAreasKeepTheMapAndStoreTheirCode() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->action(QStringLiteral("&Ranch"))->trigger();
        const QImage ranch = w->map()->picture();
        // An empty answer stands for Escape in the area list, so the ranch's code 0x00 must stay.
        prompts.nextArea = std::nullopt;  // Escape: nothing changes
        w->action(QStringLiteral("&Other Areas"))->trigger();
        QCOMPARE(w->session().areaCode(), std::uint8_t{0x00});
        // Item 11 of the list is the area whose code is 0x1C. The map kind stays Ranch, since the
        // backdrop is still the ranch.
        prompts.nextArea = 11;  // "1C = Flower Shop"
        w->action(QStringLiteral("&Other Areas"))->trigger();
        QCOMPARE(prompts.areaAsked, 2);
        QCOMPARE(w->session().areaCode(), std::uint8_t{0x1C});
        QCOMPARE(w->session().areaName(), std::string("FLOWER SHOP"));
        QCOMPARE(w->session().mapKind(), std::optional<MapKind>(MapKind::Ranch));
        QCOMPARE(w->map()->picture(), ranch);
        QVERIFY(w->map()->cellBorders());
        w->mapHovered(18);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("FLOWER SHOP . . . ")));
        w->mapPressed(18, Qt::LeftButton);
        // Door 0 is still selected, so the press writes code 0x1C into byte 0 of record 0, the
        // first byte of the patch file.
        QCOMPARE(ReadBytes(patchPath())[0], std::uint8_t{0x1C});
        // Back to a main map: its code again, cells without borders.
        w->action(QStringLiteral("&Town"))->trigger();
        QCOMPARE(w->session().areaCode(), std::uint8_t{0x04});
        QVERIFY(!w->map()->cellBorders());
    }

    // The scroll bars take their range and steps from the chosen map: columns move 8 per step and
    // 16 per page, and rows move one step of six rows per step and two per page.
    void scrollBarsFollowTheMapKind() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        // Before any area: nothing moves.
        w->horizontalScroll()->setValue(8);
        QCOMPARE(w->session().originColumn(), 0);
        w->action(QStringLiteral("&Ranch"))->trigger();
        QVERIFY(w->horizontalScroll()->isEnabled());
        QCOMPARE(w->horizontalScroll()->maximum(), 48);
        QCOMPARE(w->verticalScroll()->maximum(), 8);
        QCOMPARE(w->horizontalScroll()->singleStep(), 8);
        QCOMPARE(w->horizontalScroll()->pageStep(), 16);
        QCOMPARE(w->verticalScroll()->singleStep(), 1);
        QCOMPARE(w->verticalScroll()->pageStep(), 2);
        // One single step to the right moves the origin by the bar's singleStep, here 8 columns.
        w->horizontalScroll()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(w->session().originColumn(), 8);
        w->horizontalScroll()->setValue(40);
        w->verticalScroll()->setValue(7);
        // With the horizontal bar at 40 and the vertical at 7, view cell 0 is map column 40 and
        // row 7 × 6 = 42.
        QCOMPARE(w->session().TileOf(0).column, 40);
        QCOMPARE(w->session().TileOf(0).row, 42);
        // The mountain's maxima are smaller, 32 and 6. QScrollBar clamps the values 40 and 7 down
        // to them, and the session follows the clamped values.
        w->action(QStringLiteral("&Mountain"))->trigger();
        QCOMPARE(w->horizontalScroll()->maximum(), 32);
        QCOMPARE(w->verticalScroll()->maximum(), 6);
        QCOMPARE(w->horizontalScroll()->value(), 32);
        QCOMPARE(w->session().originColumn(), 32);
        QCOMPARE(w->session().originRowStep(), 6);
        QVERIFY(w->horizontalScroll()->isEnabled());
        QVERIFY(ErrorsOf(messages).empty());
    }

    // Without a working file for the mountain, each of the 224 cells shows the unknown tile, and
    // the title and the status line both say why.
    void aMapTheMapEditorHasNotOpenedShowsUnknownTiles() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->action(QStringLiteral("&Mountain"))->trigger();
        for (int cell = 0; cell < 224; ++cell) {
            QCOMPARE(cellOf(w->map()->picture(), cell),
                     w->unknownTile().convertToFormat(QImage::Format_RGB32));
        }
        QCOMPARE(
            w->windowTitle(),
            QStringLiteral("MOUNTAIN . . . no map to show: open the mountain in Tessel first"));
        QCOMPARE(w->statusLine()->text(), w->windowTitle());
        QVERIFY(ErrorsOf(messages).empty());
        // Viewing the mountain must not create its working file.
        QVERIFY(!std::filesystem::exists(dir_->path() / "farm.QVM"));
    }

    // The working-file line compares the record beside farm.QVR with the map in view: same image
    // and area, edited or not, a different area number, or a different image each give their own
    // tooltip.
    void theWorkingFileLineSaysWhichAreaTheMapHolds() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->show();
        QVERIFY(w->workingFileLine()->text().isEmpty());
        // The real record is kept here and written back after the loop, so the later Town and
        // Mountain checks see the sample's own record.
        const std::string qvr = (dir_->path() / "farm.QVR").string();
        const Bytes record = ReadBytes(rooms::RecordPath(qvr));
        const std::string image = rooms::CanonicalImagePath(imagePath().string());
        const std::string other = rooms::CanonicalImagePath((dir_->path() / "farm.sfc").string());
        // Each case rewrites the record and reselects the ranch, since the line is worked out when
        // an area is chosen.
        const struct {
            rooms::WorkingFileRecord record;
            std::string line;
        } cases[] = {
            {{image, 0, rooms::RecordState::Clean, std::nullopt}, "farm.QVR holds area 0, Ranch"},
            {{image, 0, rooms::RecordState::Edited, std::nullopt},
             "farm.QVR holds area 0, Ranch, with unpatched edits"},
            {{image, 1, rooms::RecordState::Clean, std::nullopt},
             "farm.QVR holds area 1, Ranch; not area 0, Ranch, which this map is"},
            {{other, 0, rooms::RecordState::Clean, std::nullopt},
             "farm.QVR holds area 0, Ranch; loaded from " + other + ", not from " + image},
        };
        for (const auto& c : cases) {
            QVERIFY(rooms::WriteRecord(qvr, c.record));
            w->action(QStringLiteral("&Ranch"))->trigger();
            QCOMPARE(w->workingFileLine()->toolTip().toStdString(), c.line);
        }
        WriteBytes(rooms::RecordPath(qvr), record);
        w->action(QStringLiteral("&Town"))->trigger();
        // For the town the line's text, not just its tooltip, gives farm.QVT and area 4.
        QCOMPARE(w->workingFileLine()->text(), QStringLiteral("farm.QVT holds area 4, Town"));
        // A map the map editor has not opened has no working file to speak of.
        w->action(QStringLiteral("&Mountain"))->trigger();
        QVERIFY(w->workingFileLine()->text().isEmpty());
        QVERIFY(ErrorsOf(messages).empty());
    }

    // An empty temporary folder has no menus folder at all, which the window reports in its title
    // rather than as an error; New and Town still work, with unknown tiles.
    void withoutMenusEveryTileIsUnknown() {
        TempDir empty;
        auto [prompts, messages] = Doubles{};
        PointerWindow w(empty / "menus", prompts, messages);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("Dorvane - no compiled menus found: every tile shows as unknown"));
        prompts.nextFile = qpath(imagePath());
        w.action(QStringLiteral("&New"))->trigger();
        w.action(QStringLiteral("&Town"))->trigger();
        // Cells 0, 100 and 223 are the first, one in the middle and the last of the 224.
        for (int cell : {0, 100, 223}) {
            QCOMPARE(cellOf(w.map()->picture(), cell),
                     w.unknownTile().convertToFormat(QImage::Format_RGB32));
        }
        QVERIFY(w.statusLine()->text().startsWith(QStringLiteral("No compiled menus in ")));
        QVERIFY(ErrorsOf(messages).empty());
    }

    // Two unreadable menus must come out as a single error naming both files, and the queued Yes
    // keeps the program running.
    void aBrokenMenuIsReportedOnce() {
        TempDir folder;
        std::filesystem::create_directories(folder / "menus");
        // Three bytes are far too short to be a compiled menu.
        WriteBytes(folder / "menus" / "Ranch_Broken", Bytes{'0', '0', '1'});
        WriteBytes(folder / "menus" / "Town_Broken", Bytes{'0', '0', '1'});
        auto [prompts, messages] = Doubles{};
        messages.answers.push_back(true);  // "Try to continue?" Yes
        PointerWindow w(folder / "menus", prompts, messages);
        QCOMPARE(ErrorsOf(messages).size(), std::size_t{1});
        QVERIFY(ErrorsOf(messages)[0].text.startsWith(QStringLiteral("Tessel Error 0.9.1\r\n[")));
        QVERIFY(ErrorsOf(messages)[0].text.contains(QStringLiteral("Ranch_Broken")));
        QVERIFY(ErrorsOf(messages)[0].text.contains(QStringLiteral("Town_Broken")));
        QCOMPARE(prompts.ended, 0);
    }

    // A menu whose picture is cut short is reported with the number of bytes it holds, and none of
    // its cells may be used for matching.
    void aMenuWhosePictureIsCutShortIsReportedAndDrawsNothing() {
        TempDir folder;
        std::filesystem::copy(menus(), folder / "menus");
        const Bytes ranch = ReadBytes(menus() / "Ranch_Auto 01");
        // A truncated copy, loaded first: its cells must not claim the ranch.
        WriteBytes(folder / "menus" / "Aaa_Cut", Bytes(ranch.begin(), ranch.begin() + 2379 + 621));
        auto [prompts, messages] = Doubles{};
        PointerWindow w(folder / "menus", prompts, messages);
        QCOMPARE(ErrorsOf(messages).size(), std::size_t{1});
        QVERIFY(ErrorsOf(messages)[0].text.startsWith(QStringLiteral("Tessel Error 0.9.1\r\n[")));
        QVERIFY(ErrorsOf(messages)[0].text.contains(
            QStringLiteral("The picture of the menu Aaa_Cut is cut short: 621 bytes")));
        prompts.nextFile = qpath(imagePath());
        w.action(QStringLiteral("&New"))->trigger();
        w.action(QStringLiteral("&Ranch"))->trigger();
        QCOMPARE(w.session().menus().menus[0].name, std::string("Aaa_Cut"));
        for (int cell = 0; cell < 224; ++cell) {
            const auto match = w.session().MatchCell(cell);
            QVERIFY(match);
            // Every cell still matches, but each match is 88 or more, so none falls in menu 0, the
            // cut one.
            QVERIFY(*match >= 88);
            QCOMPARE(cellOf(w.map()->picture(), cell),
                     menuSquare(w.session().menus().menus[*match / 88].name,
                                static_cast<int>(*match % 88)));
        }
    }

    // The same sample without its 512-byte copier header must give the same patch, and placing a
    // door must write at the record's own offset in the headerless file.
    void aHeaderlessCopyOfTheSampleTakesItsDoorsAtTheirPlaces() {
        // The sample without its copier header, as an ".sfc" image.
        TempDir folder;
        const Bytes headerless(image_.begin() + 512, image_.end());
        WriteBytes(folder / "farm.sfc", headerless);
        auto [prompts, messages] = Doubles{};
        auto w = window(prompts, messages);
        prompts.nextFile = qpath(folder / "farm.sfc");
        w->action(QStringLiteral("&New"))->trigger();
        QVERIFY(ErrorsOf(messages).empty());
        // The same records as the sample with its header gives.
        prompts.nextFile = qpath(imagePath());
        // This second window uses the same prompts with nextFile now set to the headered sample,
        // so its patch lands at patchPath for the comparison.
        auto withHeader = window(prompts, messages);
        withHeader->action(QStringLiteral("&New"))->trigger();
        QVERIFY(ReadBytes(folder / "farm.DVP") == ReadBytes(patchPath()));
        // An unchanged patch leaves the image as it was.
        QTest::mouseClick(w->patchToGameButton(), Qt::LeftButton);
        // Patching with no door changed leaves the headerless file byte for byte as it was.
        QVERIFY(ReadBytes(folder / "farm.sfc") == headerless);

        w->action(QStringLiteral("&Ranch"))->trigger();
        chooseList(*w, 2, 4);  // door 14
        // With no scrolling, cell 2 × 16 + 5 gives X 0x58 and Y 2 × 16 + 8 = 40 = 0x28, which the
        // checks at the end expect.
        w->mapPressed(2 * 16 + 5, Qt::LeftButton);
        QTest::mouseClick(w->patchToGameButton(), Qt::LeftButton);
        QVERIFY(ErrorsOf(messages).empty());
        const DoorRecord& record = w->session().patchSlots()[14];
        Bytes expected = headerless;
        std::copy(record.bytes.begin(), record.bytes.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(DoorAt(14)->romOffset));
        QVERIFY(ReadBytes(folder / "farm.sfc") == testsupport::WithRightChecksum(expected));
        // The headered image in the sample folder must be untouched by writing to the headerless
        // one.
        QVERIFY(ReadBytes(imagePath()) == image_);
        QCOMPARE(record.x(), std::uint16_t{0x58});
        QCOMPARE(record.y(), std::uint16_t{0x28});
    }

    // Wheel turns over the door lists must neither change their items nor move the selection away
    // from door 14.
    void theWheelOverADoorListChoosesNoDoor() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        w->action(QStringLiteral("&Ranch"))->trigger();
        chooseList(*w, 2, 4);  // "Bar"
        QCOMPARE(w->session().selectedDoor(), 14);
        for (int list : {2, 0, 1}) {
            QComboBox* combo = w->doorList(list);
            const int before = combo->currentIndex();
            for (int step = 0; step < 2; ++step) {
                // One notch up and one notch down, twice over, on the chosen list and on two
                // others.
                for (const int delta : {-120, 120}) {
                    const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
                    QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, delta),
                                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(combo, &wheel);
                }
            }
            QCOMPARE(combo->currentIndex(), before);
            QCOMPARE(w->session().selectedDoor(), 14);
        }
        // The next click on the map places the door that was chosen.
        const Bytes before = ReadBytes(patchPath());
        w->mapPressed(5 * 16 + 3, Qt::LeftButton);
        const Bytes after = ReadBytes(patchPath());
        // Only record 14 may change. Every other one of the 58 records must be byte for byte as
        // before the press.
        for (int door = 0; door < 58; ++door) {
            const bool same = std::equal(before.begin() + 8 * door, before.begin() + 8 * door + 8,
                                         after.begin() + 8 * door);
            QCOMPARE(same, door != 14);
        }
    }

    // The filled square is tied to a map tile, not to a view cell, so scrolling moves it with the
    // map until the tile leaves the view.
    void thePlacedSquareFollowsTheMapAsItScrolls() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->action(QStringLiteral("&Ranch"))->trigger();
        QAction* down = w->action(QStringLiteral("Down 1/2 a tile"));
        // The half-tile down offset puts the square 8 pixels below the cell's top-left corner.
        down->trigger();
        const int cell = 9 * 16 + 12;  // column 12, row 9
        w->mapHovered(cell);
        w->mapPressed(cell, Qt::LeftButton);
        TargetSquare* target = w->map()->target();
        QVERIFY(target->filled());
        QCOMPARE(target->pos(), w->map()->cellRect(cell).topLeft() + QPoint(0, 8));
        // Eight columns to the right, one step (six rows) down: the tile is
        // now in column 4, row 3 of the view.
        w->horizontalScroll()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        w->verticalScroll()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(target->filled());
        QVERIFY(target->isVisibleTo(w.get()));
        QCOMPARE(target->pos(), w->map()->cellRect(3 * 16 + 4).topLeft() + QPoint(0, 8));
        // Out of view: no square; back in view it does not come back, as the
        // pointer has moved on.
        w->horizontalScroll()->setValue(16);
        QVERIFY(!target->isVisibleTo(w.get()));
        QVERIFY(!target->filled());
        QVERIFY(ErrorsOf(messages).empty());
    }

    // A patch already beside the image given at start is opened as it is, with no chooser and no
    // writes to either file.
    void anImageNamedAtStartOpensItsPatch() {
        // 472 bytes of 0x33 are 59 records the New path would never produce, so the file shows
        // that it was read, not rebuilt.
        WriteBytes(dir_->path() / "farm.DVP", Bytes(472, 0x33));
        auto [prompts, messages] = Doubles{};
        DorvaneStartup startup(menus(), prompts, messages, 0);
        QSignalSpy shown(&startup, &DorvaneStartup::shown);
        startup.start(qpath(imagePath()));
        // shown is emitted once the window is up; the wait gives up after 5000 ms.
        QVERIFY(shown.wait(5000));
        PointerWindow* w = startup.window();
        QVERIFY(w->session().HasPatch());
        QVERIFY(w->openAreaButton()->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("Dorvane - farm.DVP"));
        QVERIFY(prompts.chooserCalls.empty());
        QVERIFY(ReadBytes(patchPath()) == Bytes(472, 0x33));
        QVERIFY(ReadBytes(imagePath()) == image_);
        w->close();
    }

    // Without a person, each error and question goes to the stream with the program's name before
    // each line, and the run ends; the stub only counts those ends.
    void unattendedEveryMessageGoesToTheStreamAndEndsTheRun() {
        // Ending the run is left out here: a test has no run to end.
        class KeptRunning : public UnattendedPrompts {
          public:
            using UnattendedPrompts::UnattendedPrompts;
            void endProgram() override { ++ended; }
            int ended = 0;
        };
        std::ostringstream err;
        romimage::StreamMessages messages(err, "Dorvane");
        KeptRunning prompts(messages);
        PointerWindow w(menus(), prompts, messages);
        // Constructing the window with the sample's menus reports nothing.
        QCOMPARE(messages.count(), 0);
        w.OpenAtStart(qpath(dir_->path() / "farm.txt"));
        QVERIFY(w.ended());
        QCOMPARE(prompts.ended, 1);
        // Two messages: the error and the "Try to continue?" question it raises.
        QCOMPARE(messages.count(), 2);
        const std::string said = err.str();
        QVERIFY2(said.find("Dorvane: Tessel Error 0.12.4\nDorvane: [Not an image") == 0,
                 said.c_str());
        // The error text's CRLF line breaks are written to the stream as plain line feeds.
        QVERIFY(said.find("\r") == std::string::npos);
        QVERIFY(said.find("\nDorvane: Try to continue?\n") != std::string::npos);
        // What would wait for a person gives up at once.
        QVERIFY(prompts
                    .chooseFile(&w, QStringLiteral("Open what SMC file?"),
                                QStringLiteral("*.SMC;*.SFC"), QString())
                    .isEmpty());
        QVERIFY(!prompts.chooseArea(&w));
        QCOMPARE(messages.count(), 4);
        QVERIFY(err.str().ends_with(
            "Dorvane: Open what SMC file? nobody is there to choose; give the image on the "
            "command line\nDorvane: Available Areas (to appear in): nobody is there to choose\n"));
        QVERIFY(ReadBytes(imagePath()) == image_);
        QVERIFY(!std::filesystem::exists(patchPath()));
    }

    // The right and down half-tile items are checkable toggles. Each adds 8 pixels to the square
    // and 8 to the destination on its axis: column 3 gives X 3 × 16 + 8 + 8 = 64 = 0x40.
    void halfTileItemsMoveTheSquareAndTheDestination() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->action(QStringLiteral("&Ranch"))->trigger();
        QAction* right = w->action(QStringLiteral("Right 1/2 a tile"));
        QAction* down = w->action(QStringLiteral("Down 1/2 a tile"));
        QVERIFY(right->isCheckable() && !right->isChecked());
        right->trigger();
        QVERIFY(right->isChecked());
        w->mapHovered(5 * 16 + 3);
        QCOMPARE(w->map()->target()->pos(),
                 w->map()->cellRect(5 * 16 + 3).topLeft() + QPoint(8, 0));
        QCOMPARE(w->windowTitle(), QStringLiteral("RANCH . . . 4000 5800"));
        down->trigger();
        // Hovering the same cell again shows the new offset without the pointer leaving the cell:
        // Y goes from 0x58 to 5 × 16 + 8 + 8 = 96 = 0x60.
        w->mapHovered(5 * 16 + 3);  // the same cell: the new offset shows at once
        QCOMPARE(w->map()->target()->pos(),
                 w->map()->cellRect(5 * 16 + 3).topLeft() + QPoint(8, 8));
        QCOMPARE(w->windowTitle(), QStringLiteral("RANCH . . . 4000 6000"));
        w->mapPressed(5 * 16 + 3, Qt::LeftButton);
        const Bytes patch = ReadBytes(patchPath());
        // Bytes 4 to 7 of record 0 hold X 0x40 and Y 0x60.
        QCOMPARE(Bytes(patch.begin() + 4, patch.begin() + 8), (Bytes{0x40, 0x00, 0x60, 0x00}));
        right->trigger();
        QVERIFY(!right->isChecked());
        QVERIFY(!w->session().halfTiles().right);
    }

    // The town has two door pages, so the page bar's maximum is 1, and its value picks the page
    // shown in the stack.
    void thePageScrollBarBringsAPageToTheFront() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->action(QStringLiteral("&Town"))->trigger();
        QCOMPARE(w->pageScroll()->maximum(), 1);
        w->pageScroll()->setValue(1);
        QCOMPARE(w->doorPages()->currentIndex(), 1);
        // List 7, item 6 is door 57; list 2 loses its bold because it no longer holds the chosen
        // door.
        chooseList(*w, 7, 6);  // ENTERING, "(BUILDINGS)": "Toolshed's Backdoor"
        QCOMPARE(w->session().selectedDoor(), 57);
        QVERIFY(!w->doorList(2)->font().bold());
        QCOMPARE(w->doorList(5)->count(), 5);
        QCOMPARE(w->doorList(5)->itemText(2), QStringLiteral("Cave(mountain)"));
    }

    // The main help button and each page's help button show their fixed texts, in the order
    // clicked.
    void helpButtonsShowTheirTexts() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->action(QStringLiteral("&Ranch"))->trigger();
        QTest::mouseClick(w->helpButton(), Qt::LeftButton);
        QTest::mouseClick(w->pageHelpButton(0), Qt::LeftButton);
        QTest::mouseClick(w->pageHelpButton(1), Qt::LeftButton);
        QCOMPARE(HelpsOf(messages).size(), 3);
        QCOMPARE(HelpsOf(messages)[0], QString::fromUtf8(kMainHelp.data(), kMainHelp.size()));
        QVERIFY(HelpsOf(messages)[0].contains(QStringLiteral("\r\n - - - ")));
        QCOMPARE(HelpsOf(messages)[1],
                 QString::fromUtf8(kComingOutOfHelp.data(), kComingOutOfHelp.size()));
        QCOMPARE(HelpsOf(messages)[2],
                 QString::fromUtf8(kEnteringHelp.data(), kEnteringHelp.size()));
    }

    // 480 bytes are 60 records, over the 59 a patch may hold. The first error asks whether to
    // continue; a second error ends the program without asking.
    void aTooLongPatchIsReportedAndASecondErrorEndsTheProgram() {
        const Bytes tooLong(480, 0x11);
        WriteBytes(patchPath(), tooLong);
        auto [prompts, messages] = Doubles{};
        // One Yes is queued for the first question; the second error never asks, so the count of
        // questions stays at one.
        messages.answers.push_back(true);  // "Try to continue?" Yes
        auto w = window(prompts, messages);
        prompts.nextFile = qpath(patchPath());
        w->action(QStringLiteral("&Open"))->trigger();
        QCOMPARE(ErrorsOf(messages).size(), std::size_t{1});
        QCOMPARE(ErrorsOf(messages)[0].title, QStringLiteral("DARN IT ALL TO HECK!"));
        QVERIFY(ErrorsOf(messages)[0].text.startsWith(QStringLiteral(
            "Tessel Error 0.5.4\r\n[The pointer patch holds more than 59 entries: ")));
        QVERIFY(ErrorsOf(messages)[0].text.contains(
            QStringLiteral("]\r\n\r\n...Squish the bugs...\r\n")));
        QCOMPARE(Recorded(messages.asked).size(), std::size_t{1});
        QCOMPARE(Recorded(messages.asked)[0].title, QStringLiteral("Continue?"));
        QCOMPARE(Recorded(messages.asked)[0].text, QStringLiteral("Try to continue?"));
        QCOMPARE(prompts.ended, 0);
        // The error box's flag stays set after the first error, which is how a later error is
        // treated as the second.
        QVERIFY(w->errorBox().errorFlag());
        // Abandoned: no patch open, the file as it was.
        QVERIFY(!w->session().HasPatch());
        QVERIFY(!w->openAreaButton()->isEnabled());
        // The rejected file is left as it was.
        QCOMPARE(ReadBytes(patchPath()), tooLong);
        // "New" over it is refused too, and this second error ends the program.
        prompts.nextFile = qpath(imagePath());
        w->action(QStringLiteral("&New"))->trigger();
        QCOMPARE(ErrorsOf(messages).size(), std::size_t{2});
        QCOMPARE(ErrorsOf(messages)[1].title, QStringLiteral("NOT AGAIN!"));
        QVERIFY(ErrorsOf(messages)[1].text.startsWith(QStringLiteral("Tessel Error 1.5.3\r\n")));
        QCOMPARE(Recorded(messages.asked).size(), std::size_t{1});
        QCOMPARE(prompts.ended, 1);
        QVERIFY(w->ended());
        // The refused New must not overwrite the too-long patch either.
        QCOMPARE(ReadBytes(patchPath()), tooLong);
    }

    // No answer is queued for the question, and the test expects the run to end at the first
    // error, a missing patch file.
    void answeringNoEndsTheProgramAtTheFirstError() {
        auto [prompts, messages] = Doubles{};
        auto w = window(prompts, messages);
        prompts.nextFile = qpath(dir_->path() / "none.DVP");
        w->action(QStringLiteral("&Open"))->trigger();
        QCOMPARE(ErrorsOf(messages).size(), std::size_t{1});
        QVERIFY(ErrorsOf(messages)[0].text.startsWith(
            QStringLiteral("Tessel Error 0.1.4\r\n[File not found: ")));
        QCOMPARE(prompts.ended, 1);
    }

    // A patch opens without its image, but Patch to Game then reports the missing image and must
    // not create one.
    void aMissingImageIsReportedAtPatchToGame() {
        TempDir alone;
        auto [prompts, messages] = Doubles{};
        auto w = window(prompts, messages);
        WriteBytes(alone / "lone.DVP", Bytes(464, 0));
        prompts.nextFile = qpath(alone / "lone.DVP");
        w->action(QStringLiteral("&Open"))->trigger();
        QVERIFY(ErrorsOf(messages).empty());
        QTest::mouseClick(w->patchToGameButton(), Qt::LeftButton);
        QCOMPARE(ErrorsOf(messages).size(), std::size_t{1});
        QVERIFY(ErrorsOf(messages)[0].text.startsWith(QStringLiteral("Tessel Error 0.1.6\r\n")));
        QVERIFY(!std::filesystem::exists(alone / "lone.SMC"));
    }

    // A working file that cannot be read blocks choosing that area, and a scroll that needs to
    // reread the ranch's file is undone on the bar as well as in the session.
    void aFailedScrollPutsTheBarBack() {
        TempDir folder;
        WriteBytes(folder / "farm.SMC", image_);
        // A folder with the working file's name exists but cannot be read as a file.
        std::filesystem::create_directories(folder / "farm.QVT");  // cannot be read
        auto [prompts, messages] = Doubles{};
        messages.answers.push_back(true);  // "Try to continue?" Yes
        auto w = window(prompts, messages);
        prompts.nextFile = qpath(folder / "farm.SMC");
        w->action(QStringLiteral("&New"))->trigger();
        w->action(QStringLiteral("&Town"))->trigger();
        QCOMPARE(ErrorsOf(messages).size(), std::size_t{1});
        QVERIFY(ErrorsOf(messages)[0].text.startsWith(QStringLiteral("Tessel Error 0.3.7\r\n")));
        QVERIFY(!w->session().AreaChosen());
        QVERIFY(!w->map()->isEnabled());
        // With the ranch in view, a scroll that cannot be read is undone.
        std::filesystem::copy_file(dir_->path() / "farm.QVR", folder / "farm.QVR");
        w->action(QStringLiteral("&Ranch"))->trigger();
        QVERIFY(w->session().AreaChosen());
        std::filesystem::remove(folder / "farm.QVR");
        // The ranch's file is swapped for a folder after the area is chosen, so only the next
        // scroll, which has to read it again, fails.
        std::filesystem::create_directories(folder / "farm.QVR");
        w->horizontalScroll()->setValue(16);
        QCOMPARE(ErrorsOf(messages).size(), std::size_t{2});
        // The bar is put back at 0 and stays enabled, in step with the session's origin.
        QCOMPARE(w->horizontalScroll()->value(), 0);
        QVERIFY(w->horizontalScroll()->isEnabled());
        QCOMPARE(w->session().originColumn(), 0);
    }
};

// QTEST_MAIN builds the QApplication and runs the test slots; the moc include that follows is
// needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(PointerWindowTest)
#include "PointerWindowTest.moc"
