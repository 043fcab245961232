// The door editor window and the image as it is now, offscreen on the sample
// image: doors the map editor patched meanwhile show both destinations once
// the window is activated, can be taken from the image, and "Patch to Game"
// asks before writing over a door both changed.

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "apps/Dorvane/PointerWindow.h"
#include "apps/Dorvane/RecordingPrompts.h"
#include "apps/Dorvane/SampleDoorsTest.h"
#include "core/doors/DoorMarkers.h"
#include "core/image/Addressing.h"
#include "core/image/FileGuard.h"
#include "core/image/ImageFile.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "widgets/UndoActions.h"

using namespace dorvane;
using namespace dorvanetest;
using namespace testsupport;

namespace {

// Cell index in a grid 16 cells wide: row 13, column 10 gives 13 * 16 + 10 = 218. Pressing it
// moves the chosen door to x 168, y 216, as the conflict message below shows.
constexpr int kCell_168_216 = 13 * 16 + 10;  // x 168, y 216 of the ranch

// File offset of a door's record: the door's image offset is converted past the copier header with
// romimage::FilePosition.
std::size_t DoorPosition(int door) {
    return static_cast<std::size_t>(
        romimage::FilePosition(DoorAt(door)->romOffset, romimage::kCopierHeaderSize));
}

// Copies the 8 record bytes at that offset, so the image must reach at least that far.
DoorRecord RecordIn(const Bytes& image, int door) {
    DoorRecord record;
    std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(DoorPosition(door)), 8,
                record.bytes.begin());
    return record;
}

}  // namespace

// Shares the sample image through SampleDoorsTest. init restores it before each test, so every
// test starts from the same image, patch and base files.
class DoorImageWindowTest : public SampleDoorsTest {
    Q_OBJECT

  private:
    // The map editor patches door 1 (the ranch's House exit) to x 88, y 104.
    DoorRecord tesselPatchesTheHouseExit() const {
        // Starts from the image's own record, so only the destination differs from the sample.
        DoorRecord theirs = RecordIn(image_, 1);
        theirs.setDestination(0x00, 88, 104);
        const std::vector<romimage::ImageWrite> batch = {
            {DoorPosition(1), {theirs.bytes.begin(), theirs.bytes.end()}}};
        auto file = romimage::ImageFile::open(imagePath());
        // Writes through ImageFile, as the map editor would. qFatal stops the run, because every
        // later comparison would be meaningless without this write.
        if (!file || !file->write(batch, "Patch to Game, area 0")) {
            qFatal("the image could not be written");
        }
        return theirs;
    }

    // A window with a new patch of the sample, whose House door leads to
    // Maria's Room, x 200, y 216, and the ranch in view.
    std::unique_ptr<PointerWindow> onTheRanch(RecordingPrompts& prompts,
                                              RecordingMessages& messages) const {
        // Nothing is chosen in the lists yet, so Take from Image starts disabled.
        auto w = withPatch(prompts, messages);
        w->ChooseMap(MapKind::Ranch);
        return w;
    }

    static void activate(PointerWindow& w) {
        // Sends the activation event directly, so no real window focus is needed. Activation is
        // what makes the window read the image again.
        QEvent activated(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activated);
    }

    static QString houseLine(const PointerWindow& w) { return w.doorsList()->item(1)->text(); }

  private slots:
    void initTestCase() { makeSample({0}); }

    void init() { restoreSample(); }

    // Traces the change through the list: the line shows nothing new until activation, then gets
    // the image's destination as a suffix.
    void theListShowsBothDestinationsOnceActivated() {
        auto [prompts, messages] = Doubles{};
        auto w = onTheRanch(prompts, messages);
        const QString ours =
            QStringLiteral("OUT OF the RANCH's House: to Maria's Room, x 200, y 216");
        QCOMPARE(houseLine(*w), ours);
        tesselPatchesTheHouseExit();
        // The window has not yet reread the image, so the line is still the patch's own
        // destination.
        QCOMPARE(houseLine(*w), ours);  // not read again yet
        QVERIFY(!w->takeFromImageAction()->isEnabled());
        activate(*w);
        QCOMPARE(houseLine(*w), ours + QStringLiteral(" (image: to RANCH, x 88, y 104)"));
        // It stands out from the doors nobody else changed.
        QVERIFY(w->doorsList()->item(1)->foreground() != w->doorsList()->item(2)->foreground());
        // Only the chosen door's record can be taken.
        QVERIFY(!w->takeFromImageAction()->isEnabled());
        // Choosing list 0, position 1 selects door 1, which is the only door whose record differs,
        // so the action becomes enabled.
        chooseList(*w, 0, 1);
        QVERIFY(w->takeFromImageAction()->isEnabled());
        QVERIFY(messages.shown.empty());
    }

    // The user moves door 1 to x 168, y 216, then the image is changed underneath. No answer is
    // queued for the first question, and that click must write none of the three files.
    void theConflictIsAskedAndNoWritesNothing() {
        auto [prompts, messages] = Doubles{};
        auto w = onTheRanch(prompts, messages);
        chooseList(*w, 0, 1);
        w->mapPressed(kCell_168_216, Qt::LeftButton);
        tesselPatchesTheHouseExit();
        const Bytes theirs = ReadBytes(imagePath());
        const Bytes patch = ReadBytes(patchPath());
        const Bytes base = ReadBytes(basePath());

        QTest::mouseClick(w->patchToGameButton(), Qt::LeftButton);
        // The window asks only once, naming both destinations in area 0.
        QCOMPARE(messages.asked.size(), std::size_t{1});
        QCOMPARE(messages.asked[0].title, std::string("Patch to Game"));
        QCOMPARE(messages.asked[0].text,
                 std::string("Door 1 (OUT OF the RANCH's House) was changed in the image by "
                             "another program (to area 0, x 88, y 104); yours is area 0, x 168, "
                             "y 216. Write yours?"));
        // Image, patch and base are each compared byte for byte with their state before the click.
        QVERIFY(ReadBytes(imagePath()) == theirs);
        QVERIFY(ReadBytes(patchPath()) == patch);
        QVERIFY(ReadBytes(basePath()) == base);
        // The image was read before the patch: the list shows its record.
        QVERIFY(houseLine(*w).endsWith(QStringLiteral(" (image: to RANCH, x 88, y 104)")));

        // A queued yes lets the second click through; it asks again, so two questions are
        // recorded.
        messages.answers.push_back(true);
        QTest::mouseClick(w->patchToGameButton(), Qt::LeftButton);
        QCOMPARE(messages.asked.size(), std::size_t{2});
        // The expected image is the other program's bytes with our 8-byte record spliced in at
        // door 1; WithRightChecksum then recomputes the checksum.
        Bytes expected = theirs;
        const DoorRecord& ours = w->session().patchSlots()[1];
        std::copy(ours.bytes.begin(), ours.bytes.end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(DoorPosition(1)));
        QVERIFY(ReadBytes(imagePath()) == WithRightChecksum(expected));
        // After the write the image matches the patch, so the line loses its "(image: ...)"
        // suffix.
        QCOMPARE(houseLine(*w), QStringLiteral("OUT OF the RANCH's House: to RANCH, x 168, y 216"));
        QVERIFY(messages.shown.empty());
    }

    // Taking the image's record is one undoable step that changes both the patch file and the base
    // file.
    void takeFromImageIsUndone() {
        auto [prompts, messages] = Doubles{};
        auto w = onTheRanch(prompts, messages);
        const DoorRecord theirs = tesselPatchesTheHouseExit();
        activate(*w);
        chooseList(*w, 0, 1);
        const Bytes patch = ReadBytes(patchPath());
        const Bytes base = ReadBytes(basePath());
        const QString both = houseLine(*w);

        // The patch slot becomes the image's record exactly. The two then agree, so the line shows
        // one destination and the action turns off.
        w->takeFromImageAction()->trigger();
        QVERIFY(w->session().patchSlots()[1] == theirs);
        QCOMPARE(houseLine(*w), QStringLiteral("OUT OF the RANCH's House: to RANCH, x 88, y 104"));
        QVERIFY(!w->takeFromImageAction()->isEnabled());
        QAction* undo = w->undoActions()->undoAction();
        // The undo text names the door by its short name, "House".
        QCOMPARE(undo->text(), QStringLiteral("&Undo Take House from Image"));
        const Bytes takenPatch = ReadBytes(patchPath());
        const Bytes takenBase = ReadBytes(basePath());

        // Undo must restore both files and the two-destination line, and turn Take from Image back
        // on.
        undo->trigger();
        QVERIFY(ReadBytes(patchPath()) == patch);
        QVERIFY(ReadBytes(basePath()) == base);
        QCOMPARE(houseLine(*w), both);
        QVERIFY(w->takeFromImageAction()->isEnabled());
        w->undoActions()->redoAction()->trigger();
        QVERIFY(ReadBytes(patchPath()) == takenPatch);
        QVERIFY(ReadBytes(basePath()) == takenBase);
        // Nothing of the user's is left to write: the image stays.
        const Bytes image = ReadBytes(imagePath());
        // After the redo, door 1 in the patch equals the image, so PatchToGame neither writes nor
        // asks.
        w->PatchToGame();
        QVERIFY(ReadBytes(imagePath()) == image);
        QVERIFY(messages.asked.empty());
        QVERIFY(messages.shown.empty());
    }

    // An empty patch is saved and its base file is removed once, before the loop. The first
    // opening expects one Information message and the second expects none, so the message is only
    // given while the base is missing.
    void anOldPatchIsToldOnceWhereItsBaseCameFrom() {
        savePatch(PatchSlots{});
        std::filesystem::remove(basePath());
        for (const std::size_t told : {std::size_t{1}, std::size_t{0}}) {
            auto [prompts, messages] = Doubles{};
            auto w = window(prompts, messages);
            prompts.nextFile = qpath(patchPath());
            w->action(QStringLiteral("&Open"))->trigger();
            QCOMPARE(messages.shown.size(), told);
            if (told == 1) {
                QVERIFY(messages.shown[0].severity == romimage::Severity::Information);
                QCOMPARE(messages.shown[0].text,
                         patchPath().string() +
                             " has no record of the image it was made from; its base was taken "
                             "from the image as it is now.");
            }
        }
    }

    // A patch file rewritten elsewhere as 472 bytes of 0x44 must survive the next placement. One
    // warning is shown, and prompts.ended staying 0 shows the program did not end.
    void aSaveOverAPatchChangedOnDiskIsRefused() {
        auto [prompts, messages] = Doubles{};
        auto w = withPatch(prompts, messages);
        w->ChooseMap(MapKind::Ranch);
        const Bytes theirs(472, 0x44);
        WriteBytes(patchPath(), theirs);
        w->mapPressed(20, Qt::LeftButton);
        QVERIFY(ReadBytes(patchPath()) == theirs);
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QVERIFY(messages.shown[0].severity == romimage::Severity::Warning);
        QCOMPARE(messages.shown[0].text,
                 romimage::ChangedByAnotherProgramMessage(patchPath().string()));
        QCOMPARE(prompts.ended, 0);
    }
};

QTEST_MAIN(DoorImageWindowTest)
#include "DoorImageWindowTest.moc"
