/*
 * Checks what the map editor does with edits never written into the game image. It covers the
 * "Patch to Game first?" question on closing, on changing the view size and on choosing another
 * area. It also covers the offer to keep edits left in the working file sample.CMP by an earlier
 * run, and the question asked when another program changed an exit in the image. A typical test
 * edits one cell of the small house, then either closes the window or opens a second MapWindow on
 * the same folder, as a later run would. RecordingMessages supplies yes/no answers through answers
 * and three-way ones through threeWayAnswers, and records every question.
 */
#include <QAction>
#include <QComboBox>
#include <QTest>

#include <memory>
#include <sstream>

#include "apps/Tessel/SampleFixture.h"
#include "apps/Tessel/areawindow/Form2.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/image/ImageFile.h"
#include "core/image/Messages.h"
#include "core/image/RawFile.h"
#include "core/rooms/WorkingFileRecord.h"
#include "support/TempDir.h"

using namespace mapwindow;
using romimage::Answer;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using Bytes = std::vector<std::uint8_t>;

// Registers Answer with Qt's meta-type system so that QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(romimage::Answer)

namespace {

// Two buildings of the sample, kept in the one working file "sample.CMP".
constexpr int kSmallHouse = 21;
constexpr int kMediumHouse = 22;
// Area 0 is also OpenSample's default, and it is the area whose exit the last test edits.
constexpr int kRanch = 0;
// Written into cell 0 and looked for later, to show which map a run sees.
constexpr std::uint8_t kEditedValue = 0x5A;

// Reads the record kept for sample.CMP and returns only its state. That state is Edited after an
// unpatched close and Clean once the edits are patched or the area is loaded afresh.
rooms::RecordState cmpState(const TempDir& dir) {
    return rooms::ReadRecord((dir / "sample.CMP").string()).record.state;
}

// Only the texts are kept, so a test can compare the whole sequence of questions at once.
std::vector<std::string> questions(const RecordingMessages& messages) {
    std::vector<std::string> texts;
    for (const auto& asked : messages.asked) {
        texts.push_back(asked.text);
    }
    return texts;
}

}  // namespace

// Shares one SampleFolder built in initTestCase. Every test makes its own TempDir, so working
// files never carry over from one test to the next.
class UnpatchedEditsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<windowtest::SampleFolder> sample_;

    // The sample in `dir` with the small house open and one cell edited.
    std::unique_ptr<MapWindow> editedHouse(const TempDir& dir, RecordingMessages& messages) {
        auto window = windowtest::OpenSample(*sample_, dir.path(), messages, kSmallHouse);
        if (window) {
            // The window is shown because several tests check isVisible after trying to close it.
            window->show();
            if (!window->session().setCellValue(0, kEditedValue)) {
                return nullptr;
            }
        }
        return window;
    }

    // A run that edits the small house and closes without patching it.
    bool leaveEditsUnpatched(const TempDir& dir) {
        RecordingMessages messages;
        auto window = editedHouse(dir, messages);
        if (!window) {
            return false;
        }
        // Answering No to the close question closes without patching. The edit is then left only
        // in the working file, marked Edited.
        messages.threeWayAnswers = {Answer::No};
        return window->close();
    }

    // Another run of the editor on the image already in `dir`.
    std::unique_ptr<MapWindow> secondRun(const TempDir& dir, romimage::Messages& messages) {
        // Unlike OpenSample, this copies no image and opens no area. It finds the image and
        // working file the earlier run left behind, and the caller chooses the area.
        auto window = std::make_unique<MapWindow>(sample_->placesIn(dir.path()), messages);
        window->setImage(QString::fromStdString((dir / "sample.smc").string()),
                         QString::fromStdString(dir.path().string()));
        return window;
    }

  private slots:
    void initTestCase() { sample_ = std::make_unique<windowtest::SampleFolder>(); }

    // An untouched window closes without asking anything.
    void closingWithoutEditsAsksNothing() {
        TempDir dir;
        RecordingMessages messages;
        auto window = windowtest::OpenSample(*sample_, dir.path(), messages, kSmallHouse);
        QVERIFY(window);
        window->show();
        QVERIFY(window->close());
        QVERIFY(messages.asked.empty());
    }

    // The three answers to the close question: only Cancel keeps the window open, and only Yes
    // writes the image.
    void closingAsksToPatchFirst_data() {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("patched");
        QTest::newRow("Cancel stays") << Answer::Cancel << false << false;
        QTest::newRow("No closes, edits kept") << Answer::No << true << false;
        QTest::newRow("Yes patches and closes") << Answer::Yes << true << true;
    }

    void closingAsksToPatchFirst() {
        QFETCH(Answer, answer);
        QFETCH(bool, closed);
        QFETCH(bool, patched);
        TempDir dir;
        RecordingMessages messages;
        auto window = editedHouse(dir, messages);
        QVERIFY(window);
        // Every answer must leave the working file's bytes unchanged; with Yes, only the image and
        // the recorded state change.
        const Bytes working = ReadBytes(dir / "sample.CMP");
        messages.threeWayAnswers = {answer};
        QCOMPARE(window->close(), closed);
        // The question is asked exactly once whatever the answer, with the program's name as its
        // title.
        QCOMPARE(questions(messages), std::vector<std::string>{"Patch to Game first?"});
        QCOMPARE(messages.asked.front().title, std::string("Tessel"));
        QCOMPARE(window->isVisible(), !closed);
        // The image differs from the sample exactly when Yes was given.
        QCOMPARE(ReadBytes(dir / "sample.smc") != sample_->imageBytes(), patched);
        QCOMPARE(cmpState(dir), patched ? rooms::RecordState::Clean : rooms::RecordState::Edited);
        QCOMPARE(ReadBytes(dir / "sample.CMP"), working);
        // No answer leads to an error or notice being shown.
        QVERIFY(messages.shown.empty());
        if (patched) {
            // What went in is the edited map: a new run finds it in the image.
            RecordingMessages again;
            auto next = secondRun(dir, again);
            // A later run opens the small house without asking anything, unlike after an unpatched
            // close, and reads the edited value from the image.
            QVERIFY(next->SelectArea(kSmallHouse));
            QVERIFY(again.asked.empty());
            QCOMPARE(next->session().view().cellValues[0], kEditedValue);
        }
    }

    // Overwriting 16 bytes of the working file behind the session's back makes the Yes patch fail
    // with the changed-on-disk message. A failed patch must keep the window open and the image
    // untouched.
    void aRefusedPatchCancelsTheClose() {
        TempDir dir;
        RecordingMessages messages;
        auto window = editedHouse(dir, messages);
        QVERIFY(window);
        romimage::WriteFileAt(dir / "sample.CMP", 5000, Bytes(16, 0xEE));
        messages.threeWayAnswers = {Answer::Yes};
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QCOMPARE(messages.texts(), std::vector<std::string>{romimage::ChangedOnDiskMessage(
                                       (dir / "sample.CMP").string())});
        QCOMPARE(ReadBytes(dir / "sample.smc"), sample_->imageBytes());
    }

    void aViewSizeChangeThatIsCancelledKeepsTheSize() {
        TempDir dir;
        RecordingMessages messages;
        auto window = editedHouse(dir, messages);
        QVERIFY(window);
        const int size = window->settings().cellSize;
        // Picks whichever size is not the current one, so the action really asks for a change.
        const QString other = size == 16 ? QStringLiteral("&32x32") : QStringLiteral("&16x16");
        messages.threeWayAnswers = {Answer::Cancel};
        window->specialAction(other)->trigger();
        QVERIFY(window->isVisible());
        QCOMPARE(window->settings().cellSize, size);
        // Cancel also leaves the other size's menu item unchecked.
        QVERIFY(!window->specialAction(other)->isChecked());
        QCOMPARE(questions(messages), std::vector<std::string>{"Patch to Game first?"});
    }

    // Uses the area window Form2 rather than SelectArea. Cancel keeps the small house open with
    // its edit. No opens the ranch and leaves the edits marked Edited in the working file, with
    // the image untouched.
    void choosingAnotherAreaAsksFirst() {
        TempDir dir;
        RecordingMessages messages;
        MapWindow window(sample_->placesIn(dir.path()), messages);
        window.setImage(sample_->copyImageTo(dir.path()), QString());
        areawindow::Form2 areas(window, messages);
        areas.chooseArea(kSmallHouse);
        QCOMPARE(window.session().descriptor()->area, kSmallHouse);
        QVERIFY(window.session().setCellValue(0, kEditedValue));
        messages.threeWayAnswers = {Answer::Cancel};
        areas.chooseArea(kRanch);
        QCOMPARE(window.session().descriptor()->area, kSmallHouse);
        // The combo box index is compared with the area number directly, so here the list's index
        // and the area coincide.
        QCOMPARE(areas.areaList()->currentIndex(), kSmallHouse);
        QCOMPARE(window.session().view().cellValues[0], kEditedValue);

        messages.threeWayAnswers = {Answer::No};
        areas.chooseArea(kRanch);
        QCOMPARE(window.session().descriptor()->area, kRanch);
        QCOMPARE(cmpState(dir), rooms::RecordState::Edited);
        QCOMPARE(questions(messages),
                 (std::vector<std::string>{"Patch to Game first?", "Patch to Game first?"}));
        QCOMPARE(ReadBytes(dir / "sample.smc"), sample_->imageBytes());
    }

    // Crosses the area chosen with the answer given. Keeping the edits always opens area 21, even
    // when 22 was chosen; declining loads the chosen area afresh.
    void openingAnAreaOffersUnpatchedEdits_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("opened");
        QTest::newRow("same area, kept") << kSmallHouse << true << kSmallHouse;
        QTest::newRow("same area, loaded afresh") << kSmallHouse << false << kSmallHouse;
        QTest::newRow("other area, its edits kept") << kMediumHouse << true << kSmallHouse;
        QTest::newRow("other area, loaded") << kMediumHouse << false << kMediumHouse;
    }

    void openingAnAreaOffersUnpatchedEdits() {
        QFETCH(int, chosen);
        QFETCH(bool, keep);
        QFETCH(int, opened);
        TempDir dir;
        // A first run leaves area 21 edited and unpatched in sample.CMP.
        QVERIFY(leaveEditsUnpatched(dir));
        const Bytes edited = ReadBytes(dir / "sample.CMP");
        RecordingMessages messages;
        messages.answers = {keep};
        auto window = secondRun(dir, messages);
        QVERIFY(window->SelectArea(chosen));
        // The question names area 21, the area holding the edits, whichever area was chosen.
        QCOMPARE(questions(messages),
                 std::vector<std::string>{"Area 21 has edits that were not patched. Keep them?"});
        QCOMPARE(window->session().descriptor()->area, opened);
        QCOMPARE(window->session().hasUnpatchedEdits(), keep);
        if (keep) {
            QCOMPARE(ReadBytes(dir / "sample.CMP"), edited);
            QCOMPARE(window->session().view().cellValues[0], kEditedValue);
            QCOMPARE(cmpState(dir), rooms::RecordState::Edited);
        } else {
            // Declining replaces the working file with the chosen area read from the image,
            // recorded as Clean.
            QVERIFY(ReadBytes(dir / "sample.CMP") != edited);
            QCOMPARE(rooms::ReadRecord((dir / "sample.CMP").string()).record.area, chosen);
            QCOMPARE(cmpState(dir), rooms::RecordState::Clean);
        }
        // No path writes the image: keeping or dropping the edits touches only the working file.
        QCOMPARE(ReadBytes(dir / "sample.smc"), sample_->imageBytes());
    }

    // goOn is the answer to the question. True agrees to load over the other image's edits; false
    // keeps them.
    void editsOfAnotherImageWithTheSameNameAreNotLoadedOver_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("kept") << false;
        QTest::newRow("thrown away") << true;
    }

    void editsOfAnotherImageWithTheSameNameAreNotLoadedOver() {
        QFETCH(bool, goOn);
        TempDir dir;
        QVERIFY(leaveEditsUnpatched(dir));
        const Bytes edited = ReadBytes(dir / "sample.CMP");
        // The same ROM without its copier header, "sample.sfc": the same
        // working files.
        const Bytes headered = ReadBytes(dir / "sample.smc");
        // subspan(512) drops the copier header, so the new file holds the same image without it.
        testsupport::WriteBytes(dir / "sample.sfc", std::span(headered).subspan(512));
        RecordingMessages messages;
        messages.answers = {goOn};
        auto window = std::make_unique<MapWindow>(sample_->placesIn(dir.path()), messages);
        window->setImage(QString::fromStdString((dir / "sample.sfc").string()),
                         QString::fromStdString(dir.path().string()));
        // SelectArea succeeds only if the user agrees to go on. No refuses the area and leaves
        // sample.CMP as it was.
        QCOMPARE(window->SelectArea(kMediumHouse), goOn);
        QCOMPARE(messages.asked.size(), std::size_t{1});
        // Only a fixed part of the question is matched, because the text goes on with the path the
        // edits were loaded from.
        QVERIFY(messages.asked[0].text.find("holds edits of area 21 that were not patched, "
                                            "loaded from ") != std::string::npos);
        QCOMPARE(ReadBytes(dir / "sample.CMP") == edited, !goOn);
    }

    void aRunNobodyWatchesKeepsTheEdits() {
        // A screenshot run answers its questions No; for these edits No
        // would throw them away.
        TempDir dir;
        QVERIFY(leaveEditsUnpatched(dir));
        const Bytes edited = ReadBytes(dir / "sample.CMP");
        std::ostringstream lines;
        // StreamMessages writes each question into `lines` instead of asking anyone. The checks
        // below show that this unattended run keeps the working file's bytes and its Edited state.
        romimage::StreamMessages unattended(lines, "Tessel");
        auto window = secondRun(dir, unattended);
        QVERIFY(window->SelectArea(kSmallHouse));
        QVERIFY(lines.str().find("Area 21 has edits that were not patched. Keep them?") !=
                std::string::npos);
        QCOMPARE(ReadBytes(dir / "sample.CMP"), edited);
        QCOMPARE(cmpState(dir), rooms::RecordState::Edited);
    }

    // The door editor moved the house door while the ranch was open and its
    // door was moved here too: "Patch to Game" asks, No writes nothing, Yes
    // writes the user's exit and keeps everything else the image holds.
    void anExitBothChangedIsAskedAboutBeforeAnythingIsWritten() {
        TempDir dir;
        RecordingMessages messages;
        auto window = windowtest::OpenSample(*sample_, dir.path(), messages, kRanch);
        QVERIFY(window);
        window->show();
        // Value 193 on a cell of the view: the house door's exit.
        QVERIFY(window->session().placeExit(12 * 16 + 10, 193).ok());
        const auto& ours = window->session().exitSlots()[1];
        // Bytes 4 and 5 are read as a little-endian x and bytes 6 and 7 as y. For example, bytes
        // 88 and 0 give x 88.
        const int x = ours[4] | ours[5] << 8;
        const int y = ours[6] | ours[7] << 8;
        const std::filesystem::path image = dir / "sample.smc";
        // The image position of the exit's 8-byte record. The test writes there as the other
        // program and later reads the same 8 bytes back.
        constexpr std::uint64_t kExit1 = 0x200 + 0x373D;
        {
            auto other = romimage::ImageFile::open(image);
            QVERIFY(other.ok());
            Bytes record = other->read(kExit1, 8);
            // Only the low bytes of x and y change, to 88 and 104, the numbers the question must
            // quote.
            record[4] = 88;
            record[6] = 104;
            QVERIFY(other->write(kExit1, record, "Dorvane").ok());
        }
        const Bytes theirs = ReadBytes(image);

        messages.answers = {false};
        // With a No answer, PatchToGame returns false before writing anything. The image keeps the
        // other program's bytes, and the edits stay unpatched.
        QVERIFY(!window->PatchToGame());
        QCOMPARE(messages.asked.size(), std::size_t{1});
        const std::string& question = messages.asked[0].text;
        QVERIFY2(question.starts_with("Exit 1 of the Ranch was changed in the image by another "
                                      "program (to area ") &&
                     question.ends_with(", x 88, y 104); yours is x " + std::to_string(x) + ", y " +
                                        std::to_string(y) + ". Write yours?"),
                 question.c_str());
        QCOMPARE(ReadBytes(image), theirs);
        QVERIFY(window->session().hasUnpatchedEdits());

        messages.answers = {true};
        QVERIFY(window->PatchToGame());
        const Bytes written = ReadBytes(image);
        // Yes writes the user's record over theirs: the 8 bytes at kExit1 must equal the session's
        // slot exactly.
        QCOMPARE(Bytes(written.begin() + kExit1, written.begin() + kExit1 + 8),
                 Bytes(ours.begin(), ours.end()));
        QVERIFY(!window->session().hasUnpatchedEdits());
    }
};

// Builds the application and runs each private slot as a test, with initTestCase first.
QTEST_MAIN(UnpatchedEditsTest)
#include "UnpatchedEditsTest.moc"
