// The door editor window's Edit menu (undo and redo of placements) and what
// it shows of where the doors lead, offscreen on the sample image after the
// map editor has made the ranch's working file.

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <memory>
#include <sstream>

#include "apps/Dorvane/DoorMapView.h"
#include "apps/Dorvane/PointerWindow.h"
#include "apps/Dorvane/RecordingPrompts.h"
#include "apps/Dorvane/SampleDoorsTest.h"
#include "apps/tessel-cli/MenusCommand.h"
#include "core/areaprops/RoomSession.h"
#include "core/doors/DoorMarkers.h"
#include "core/image/Messages.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "widgets/UndoActions.h"

using namespace dorvane;
using namespace dorvanetest;
using namespace testsupport;

// Each test gets freshly restored sample files from init, then works through the window's public
// accessors.
class DoorUndoWindowTest : public SampleDoorsTest {
    Q_OBJECT

  private:
    // A window with a new patch of the sample image open and the ranch in view.
    std::unique_ptr<PointerWindow> onTheRanch(RecordingPrompts& prompts,
                                              RecordingMessages& messages) const {
        auto w = withPatch(prompts, messages);
        w->ChooseMap(MapKind::Ranch);
        return w;
    }

    static QAction* undo(const PointerWindow& w) { return w.undoActions()->undoAction(); }
    static QAction* redo(const PointerWindow& w) { return w.undoActions()->redoAction(); }

    // A patch whose doors lead to known places: door 1 (the ranch's House)
    // to the ranch's tile (3, 5), door 31 (Cow Barn) to its tile (10, 2)
    // with both half-tile offsets, door 12 to the town; the rest nowhere.
    static PatchSlots knownPatch() {
        // Every slot starts at area 0x3F, x 8, y 8, which the list shows as "to area 3F, x 8, y
        // 8".
        PatchSlots records{};
        for (DoorRecord& slot : records) {
            slot.setDestination(0x3F, 8, 8);
        }
        // 0x38 and 0x58 are x 56 and y 88, the numbers door 1's list line shows.
        records[1].setDestination(0x00, 0x38, 0x58);
        // 0xB0 and 0x30 are x 176 and y 48, the numbers door 31's list line shows.
        records[31].setDestination(0x00, 0xB0, 0x30);
        // Area 0x04 is the town. Its door uses the same coordinates as door 1, so it appears as
        // the Church marker at (0x38, 0x58) only on the town map.
        records[12].setDestination(0x04, 0x38, 0x58);
        return records;
    }

  private slots:
    void initTestCase() { makeSample({0}); }

    void init() { restoreSample(); }

    // The menu bar holds only Edit: undo, redo, a separator and Take from Image, in that order.
    void theEditMenuUndoesAndRedoesAPlacement() {
        auto [prompts, messages] = Doubles{};
        auto w = onTheRanch(prompts, messages);
        QCOMPARE(w->menuBar()->actions().size(), 1);
        QCOMPARE(w->editMenu()->title(), QStringLiteral("&Edit"));
        const QList<QAction*> edits = w->editMenu()->actions();
        QCOMPARE(edits.size(), 4);
        QCOMPARE(edits.mid(0, 2), (QList<QAction*>{undo(*w), redo(*w)}));
        QVERIFY(edits[2]->isSeparator());
        QCOMPARE(edits[3], w->takeFromImageAction());
        QCOMPARE(edits[3]->text(), QStringLiteral("Take from Image"));
        QVERIFY(!edits[3]->isEnabled());
        QCOMPARE(undo(*w)->shortcut(), QKeySequence(QKeySequence::Undo));
        QCOMPARE(redo(*w)->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
        QVERIFY(!undo(*w)->isEnabled());

        const Bytes fresh = ReadBytes(patchPath());
        const DoorRecord before = w->session().patchSlots()[2];
        chooseList(*w, 0, 2);
        // Choosing list 0, position 2 selects door 2, and the press places it at cell 37. The
        // patch file is written at once, which is why its bytes change here.
        w->mapPressed(37, Qt::LeftButton);
        const Bytes placed = ReadBytes(patchPath());
        const DoorRecord after = w->session().patchSlots()[2];
        QVERIFY(placed != fresh);
        QCOMPARE(undo(*w)->text(), QStringLiteral("&Undo Place Cow Barn"));
        QVERIFY(undo(*w)->isEnabled());
        QVERIFY(!redo(*w)->isEnabled());

        // The target is shown first, so the test can see undo hide it.
        w->map()->target()->show();
        // Undo must restore the file bytes, the slot, the target and the list line, and leave
        // nothing further to undo.
        undo(*w)->trigger();
        QCOMPARE(ReadBytes(patchPath()), fresh);
        QVERIFY(w->session().patchSlots()[2] == before);
        QVERIFY(!w->map()->target()->filled());
        QVERIFY(w->map()->target()->isHidden());
        QCOMPARE(redo(*w)->text(), QStringLiteral("&Redo Place Cow Barn"));
        QVERIFY(!undo(*w)->isEnabled());
        QCOMPARE(w->doorsList()->item(2)->text(), QString::fromStdString(DoorListText(2, before)));

        redo(*w)->trigger();
        QCOMPARE(ReadBytes(patchPath()), placed);
        QVERIFY(w->session().patchSlots()[2] == after);
        QVERIFY(w->map()->target()->filled());
        // Redo puts the target back at cell 37's top-left corner.
        QCOMPARE(w->map()->target()->pos(), w->map()->cellRect(37).topLeft());
        QCOMPARE(w->doorsList()->item(2)->text(), QString::fromStdString(DoorListText(2, after)));
        QVERIFY(messages.shown.empty());
    }

    // Patch to Game is not an undo step: undo reverts only the placement in the patch file and
    // leaves the written image as it is.
    void patchToGameIsNotTakenBack() {
        auto [prompts, messages] = Doubles{};
        auto w = onTheRanch(prompts, messages);
        const Bytes fresh = ReadBytes(patchPath());
        chooseList(*w, 0, 1);
        w->mapPressed(20, Qt::LeftButton);
        w->PatchToGame();
        const Bytes patched = ReadBytes(imagePath());
        QVERIFY(patched != image_);
        QVERIFY(undo(*w)->isEnabled());
        undo(*w)->trigger();
        QCOMPARE(ReadBytes(patchPath()), fresh);
        QCOMPARE(ReadBytes(imagePath()), patched);
        QVERIFY(messages.shown.empty());
    }

    void aPatchChangedOnDiskIsNotWrittenOver() {
        auto [prompts, messages] = Doubles{};
        auto w = onTheRanch(prompts, messages);
        chooseList(*w, 0, 1);
        w->mapPressed(20, Qt::LeftButton);
        const Bytes theirs(472, 0x11);
        // The patch is replaced on disk behind the window, so the undo below must refuse to write.
        WriteBytes(patchPath(), theirs);
        undo(*w)->trigger();
        QCOMPARE(ReadBytes(patchPath()), theirs);
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QVERIFY(messages.shown[0].severity == romimage::Severity::Warning);
        QCOMPARE(messages.shown[0].title, std::string("Undo"));
        QVERIFY(messages.shown[0].text.find("changed on disk by another program") !=
                std::string::npos);
        // The refused step stays on the stack and can be retried; the program does not end.
        QVERIFY(undo(*w)->isEnabled());
        QCOMPARE(prompts.ended, 0);
    }

    // Opening a patch clears the undo history, so no step can act on a file other than the one it
    // was made on.
    void openingAPatchForgetsTheSteps() {
        auto [prompts, messages] = Doubles{};
        auto w = onTheRanch(prompts, messages);
        chooseList(*w, 0, 1);
        w->mapPressed(20, Qt::LeftButton);
        QVERIFY(undo(*w)->isEnabled());
        prompts.nextFile = qpath(patchPath());
        w->action(QStringLiteral("&Open"))->trigger();
        QVERIFY(!undo(*w)->isEnabled());
        QVERIFY(!redo(*w)->isEnabled());
    }

    void theMapMarksTheDoorsThatLeadIntoTheArea() {
        auto [prompts, messages] = Doubles{};
        // With no patch open, the doors list is empty.
        auto w = std::make_unique<PointerWindow>(menus(), prompts, messages);
        QCOMPARE(w->doorsList()->count(), 0);
        savePatch(knownPatch());
        prompts.nextFile = qpath(patchPath());
        w->action(QStringLiteral("&Open"))->trigger();
        w->ChooseMap(MapKind::Ranch);
        using Marker = DoorMarkerLayer::Marker;
        // Only doors leading into area 0 are marked: door 1 as House and door 31 as Cow Barn. Door
        // 12 leads to the town and gets no marker here.
        QCOMPARE(w->map()->markers()->markers(),
                 (std::vector<Marker>{{QPoint(0x38, 0x58), QStringLiteral("House"), false},
                                      {QPoint(0xB0, 0x30), QStringLiteral("Cow Barn"), false}}));
        // Choosing list 4, position 4 selects door 31, so only its marker gets the chosen flag.
        chooseList(*w, 4, 4);  // door 31, ENTERING the RANCH's Cow Barn
        QCOMPARE(w->map()->markers()->markers(),
                 (std::vector<Marker>{{QPoint(0x38, 0x58), QStringLiteral("House"), false},
                                      {QPoint(0xB0, 0x30), QStringLiteral("Cow Barn"), true}}));
        // The chosen door's marker stays wherever the pointer goes.
        w->mapHovered(100);
        // Hovering moves the pointer but leaves the chosen flag on door 31's marker.
        w->mapHovered(101);
        QVERIFY(w->map()->markers()->markers()[1].chosen);
        // Scrolled eight columns on, only the Cow Barn's tile is in view.
        w->horizontalScroll()->setValue(8);
        QCOMPARE(
            w->map()->markers()->markers(),
            (std::vector<Marker>{{QPoint(0xB0 - 128, 0x30), QStringLiteral("Cow Barn"), true}}));
        w->ChooseMap(MapKind::Town);
        // No marker is in view while scrolled; back at column 0, door 12's Church appears at x
        // 0x38, y 0x58.
        QCOMPARE(w->map()->markers()->markers(), std::vector<Marker>{});
        w->horizontalScroll()->setValue(0);
        QCOMPARE(w->map()->markers()->markers(),
                 (std::vector<Marker>{{QPoint(0x38, 0x58), QStringLiteral("Church"), false}}));
        QVERIFY(messages.shown.empty());
    }

    // Area 0 is shown by name, hex coordinates are shown in decimal, and area 3F has no name, so
    // it is printed as "area 3F".
    void theListSaysWhereEachDoorLeads() {
        auto [prompts, messages] = Doubles{};
        auto w = std::make_unique<PointerWindow>(menus(), prompts, messages);
        savePatch(knownPatch());
        prompts.nextFile = qpath(patchPath());
        w->action(QStringLiteral("&Open"))->trigger();
        QCOMPARE(w->doorsList()->count(), kDoorCount);
        QVERIFY(w->doorsList()->isEnabled());
        QCOMPARE(w->doorsList()->item(1)->text(),
                 QStringLiteral("OUT OF the RANCH's House: to RANCH, x 56, y 88"));
        QCOMPARE(w->doorsList()->item(31)->text(),
                 QStringLiteral("ENTERING the RANCH's Cow Barn: to RANCH, x 176, y 48"));
        QCOMPARE(w->doorsList()->item(57)->text(),
                 QStringLiteral("ENTERING (BUILDINGS) Toolshed's Backdoor: to area 3F, x 8, y 8"));
        // Opening a patch selects row 0 of the list.
        QCOMPARE(w->doorsList()->currentRow(), 0);
    }

    void doubleClickingADoorChoosesIt() {
        auto [prompts, messages] = Doubles{};
        auto w = std::make_unique<PointerWindow>(menus(), prompts, messages);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        prompts.nextFile = qpath(imagePath());
        w->action(QStringLiteral("&New"))->trigger();
        w->ChooseMap(MapKind::Ranch);
        // For each door: the combo list that holds it, its index in that list, and the page
        // showing that list.
        struct Case {
            int door;
            int list;
            int position;
            int page;
        };
        // Door 40 is on page 1, while doors 14 and 3 are on page 0.
        for (const Case& c : {Case{14, 2, 4, 0}, Case{40, 5, 4, 1}, Case{3, 0, 3, 0}}) {
            QListWidget* list = w->doorsList();
            list->scrollToItem(list->item(c.door));
            const QRect rect = list->visualItemRect(list->item(c.door));
            // A double click is a press, a release and a second press.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            // The double click must select the door in the session, in its combo list and on its
            // page, and keep the list row on it.
            QCOMPARE(w->session().selectedDoor(), c.door);
            QCOMPARE(w->doorList(c.list)->currentIndex(), c.position);
            QCOMPARE(w->doorPages()->currentIndex(), c.page);
            QCOMPARE(list->currentRow(), c.door);
        }
        QVERIFY(messages.shown.empty());
    }
};

QTEST_MAIN(DoorUndoWindowTest)
#include "DoorUndoWindowTest.moc"
