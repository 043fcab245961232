// The map editor's restore points: listed, brought back, and the open area
// read again from the image brought back.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

#include "apps/Tessel/SampleFixture.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "apps/Tessel/mapwindow/RestorePointsDialog.h"
#include "core/image/ImageFile.h"
#include "core/image/RestorePoints.h"
#include "support/TempDir.h"

using namespace mapwindow;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Every test opens this area. The first test reads the same number back in the listed action text
// "Patch to Game, area 4".
constexpr int kTown = 4;  // stored plain: a changed cell is always patched
// Two different eight-byte tiles, so a cell painted with one can be told apart from a cell painted
// with the other.
const menufile::CellBytes kFirstTile{1, 2, 3, 4, 5, 6, 7, 8};
const menufile::CellBytes kSecondTile{9, 10, 11, 12, 13, 14, 15, 16};

}  // namespace

// Each test works on its own copy of the sample in its own TempDir, so restore points made by one
// test never show up in another. Only the SampleFolder is shared.
class RestorePointsDialogTest : public QObject {
    Q_OBJECT

  private:
    // Null until initTestCase runs; the tests rely on Qt Test calling that slot first.
    std::unique_ptr<windowtest::SampleFolder> sample_;

    // Paints view cell `cell` and patches the area: one write of the image.
    static void paintAndPatch(MapWindow& window, int cell, const menufile::CellBytes& tile) {
        // A failed QVERIFY returns only from this helper. The calling test goes on with its later
        // checks, but it is already marked failed.
        QVERIFY(window.session().paintCell(cell, tile, 0x10));
        QVERIFY(window.PatchToGame());
    }

    static RestorePointsDialog* openDialog(MapWindow& window) {
        // Looks the action up by its exact menu text, ellipsis included. A null result makes the
        // caller's QVERIFY(dialog) fail instead of crashing.
        QAction* action = window.specialAction(QStringLiteral("&Restore Points\u2026"));
        if (!action) {
            return nullptr;
        }
        action->trigger();
        // The dialog is fetched from the window only after the trigger; the tests then check that
        // it is visible.
        return window.restorePointsDialog();
    }

    static void select(RestorePointsDialog& dialog, int row) {
        // Selecting a row enables the restore button. Row 0 holds the newest point, as the
        // numbering in the first test shows.
        dialog.list()->setCurrentItem(dialog.list()->topLevelItem(row));
    }

  private slots:
    // Qt Test calls this once before any test, so the sample image and its menus are built once
    // per program.
    void initTestCase() { sample_ = std::make_unique<windowtest::SampleFolder>(); }

    // Two patches make two restore points. Restoring the older one must give back the bytes from
    // before the first patch, not merely those from before the second.
    void restoringTheOlderPointBringsBackTheImageAndTheArea() {
        TempDir dir;
        RecordingMessages messages;
        auto window = windowtest::OpenSample(*sample_, dir.path(), messages, kTown);
        QVERIFY(window);
        const std::filesystem::path image = dir / "sample.smc";
        const Bytes original = ReadBytes(image);
        paintAndPatch(*window, 20, kFirstTile);
        const Bytes afterFirst = ReadBytes(image);
        paintAndPatch(*window, 21, kSecondTile);
        // Confirms the second patch really wrote, so the image has two distinct earlier states to
        // tell apart.
        QVERIFY(ReadBytes(image) != afterFirst);

        RestorePointsDialog* dialog = openDialog(*window);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QTreeWidget* list = dialog->list();
        // One row per patch, newest first: two patches give two rows.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Number"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Time"));
        QCOMPARE(list->headerItem()->text(2), QStringLiteral("Action"));
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("1"));
        QCOMPARE(list->topLevelItem(1)->text(2), QStringLiteral("Patch to Game, area 4"));
        // The note is hidden when points exist, and the restore button stays off until a row is
        // selected.
        QVERIFY(!dialog->note()->isVisibleTo(dialog));
        QVERIFY(!dialog->restoreButton()->isEnabled());

        // The older point: the image as it was before the first patch.
        select(*dialog, 1);
        QVERIFY(dialog->restoreButton()->isEnabled());
        const QString time = list->topLevelItem(1)->text(1);
        // One yes answer is queued for the confirmation that the restore asks.
        messages.answers = {true};
        QTest::mouseClick(dialog->restoreButton(), Qt::LeftButton);
        // Exactly one question is asked. It quotes the row's action and time and promises to keep
        // the current image, which is why the list grows to three rows below.
        QCOMPARE(messages.asked.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(messages.asked[0].text),
                 QStringLiteral("Bring back the image as it was before Patch to Game, area 4 at ") +
                     time + QStringLiteral("? The current image is kept as a restore point."));
        // No message was shown, so the restore went through without an error.
        QCOMPARE(messages.texts(), std::vector<std::string>{});
        QCOMPARE(windowtest::Differences(ReadBytes(image), original), std::string());

        // The restore is listed as a point of its own, and the area was read
        // again: the painted cells are gone from the view.
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(0)->text(2), QStringLiteral("Restore to before ") + time +
                                                     QStringLiteral(" Patch to Game, area 4"));
        // The cells are compared with the painted tiles rather than with the sample's bytes. The
        // view was read again from the restored image, so neither painted cell survives.
        QVERIFY(window->session().view().cellBytes(20) != kFirstTile);
        QVERIFY(window->session().view().cellBytes(21) != kSecondTile);
        // Re-reading the area leaves nothing unpatched.
        QVERIFY(!window->session().hasUnpatchedEdits());

        // Later writes of the session are not refused as a change by someone else.
        paintAndPatch(*window, 22, kFirstTile);
        QCOMPARE(messages.texts(), std::vector<std::string>{});
        // reload reads the points again, so the new patch shows up as the fourth row.
        dialog->reload();
        QCOMPARE(list->topLevelItemCount(), 4);
    }

    // Answering No to the confirmation makes restoreSelected return false and leaves the image
    // byte for byte as it was.
    void answeringNoOrARefusedRestoreLeavesTheImage() {
        TempDir dir;
        RecordingMessages messages;
        auto window = windowtest::OpenSample(*sample_, dir.path(), messages, kTown);
        QVERIFY(window);
        const std::filesystem::path image = dir / "sample.smc";
        paintAndPatch(*window, 20, kFirstTile);
        const Bytes patched = ReadBytes(image);
        RestorePointsDialog* dialog = openDialog(*window);
        QVERIFY(dialog);
        select(*dialog, 0);
        messages.answers = {false};
        QVERIFY(!dialog->restoreSelected());
        QCOMPARE(ReadBytes(image), patched);

        // Another program wrote the image meanwhile: its write is listed, and
        // a restore to before it is the user's to choose, itself kept as a
        // restore point.
        {
            // A second ImageFile opened on the same path plays the other program. The inner scope
            // ends its life before the dialog reloads.
            auto other = romimage::ImageFile::open(image);
            QVERIFY(other.ok());
            QVERIFY(other->write(0x300, Bytes{0x77}, "Other program").ok());
        }
        const Bytes changed = ReadBytes(image);
        dialog->reload();
        // Two rows now: the editor's patch and the other program's write.
        QCOMPARE(dialog->list()->topLevelItemCount(), 2);
        select(*dialog, 1);
        // Points are numbered from the newest, with 1 the latest, so point 2 matches row 1. Its
        // bytes are what the restore must produce.
        const auto earlier = romimage::RestorePointBytes(image, 2);
        QVERIFY(earlier.ok());
        messages.answers = {true};
        QVERIFY(dialog->restoreSelected());
        QCOMPARE(ReadBytes(image), earlier.value());
        // The restore itself became point 1 and holds the other program's image, so that write can
        // still be brought back.
        QCOMPARE(romimage::RestorePointBytes(image, 1).value(), changed);
    }

    // With painted but unpatched cells, a restore asks a second question. Answering No to dropping
    // the edits lets the image go back while the edits stay.
    void unpatchedEditsAreKeptWhenTheUserSaysSo() {
        TempDir dir;
        RecordingMessages messages;
        auto window = windowtest::OpenSample(*sample_, dir.path(), messages, kTown);
        QVERIFY(window);
        const std::filesystem::path image = dir / "sample.smc";
        const Bytes original = ReadBytes(image);
        paintAndPatch(*window, 20, kFirstTile);
        // Cell 30 is painted but never patched.
        QVERIFY(window->session().paintCell(30, kSecondTile, 0x11));
        QVERIFY(window->session().hasUnpatchedEdits());
        RestorePointsDialog* dialog = openDialog(*window);
        QVERIFY(dialog);
        select(*dialog, 0);
        messages.answers = {true, false};  // restore: yes; drop the edits: no
        QVERIFY(dialog->restoreSelected());
        QCOMPARE(messages.asked.size(), std::size_t{2});
        // Only the words "not patched" are matched, so the rest of the second question's wording
        // is free.
        QVERIFY(messages.asked[1].text.find("not patched") != std::string::npos);
        QCOMPARE(windowtest::Differences(ReadBytes(image), original), std::string());
        // The working file keeps both cells; the next patch writes them.
        QCOMPARE(window->session().view().cellBytes(30), kSecondTile);
        QCOMPARE(window->session().view().cellBytes(20), kFirstTile);
        // Because the edits were kept, the session still counts them as unpatched, unlike the
        // first test, where the area was read again.
        QVERIFY(window->session().hasUnpatchedEdits());
    }

    // A freshly copied image has had no patch, so it has no restore points. The dialog says so in
    // its note and offers nothing to restore.
    void anImageWithoutRestorePointsSaysSo() {
        TempDir dir;
        RecordingMessages messages;
        auto window = windowtest::OpenSample(*sample_, dir.path(), messages, kTown);
        QVERIFY(window);
        RestorePointsDialog* dialog = openDialog(*window);
        QVERIFY(dialog);
        QCOMPARE(dialog->list()->topLevelItemCount(), 0);
        QVERIFY(dialog->note()->isVisibleTo(dialog));
        QVERIFY(dialog->note()->text().contains(QStringLiteral("no restore points")));
        QVERIFY(!dialog->restoreButton()->isEnabled());
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test, initTestCase first. The
// moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(RestorePointsDialogTest)
#include "RestorePointsDialogTest.moc"
