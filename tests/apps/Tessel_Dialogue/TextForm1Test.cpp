// The dialogue editor's windows, driven offscreen on the sample image.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <variant>

#include "apps/Tessel_Dialogue/DialoguePictures.h"
#include "apps/Tessel_Dialogue/DialogueStartup.h"
#include "apps/Tessel_Dialogue/HelpForm.h"
#include "apps/Tessel_Dialogue/OpenSave.h"
#include "apps/Tessel_Dialogue/ScriptedOpenSave.h"
#include "apps/Tessel_Dialogue/TextForm1.h"
#include "core/dialogue/CharacterTable.h"
#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/TextCodec.h"
#include "core/image/Addressing.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "widgets/Icons.h"
#include "widgets/Text.h"

using namespace dialoguewindow;
using namespace testsupport;

namespace {

// The texts the window told, and whether each
// came as a warning.
QStringList told(const RecordingMessages& messages) {
    // Turns each message the window showed into one string, in the order shown, so a whole run can
    // be compared against a QStringList at once.
    QStringList texts;
    for (const auto& shown : messages.shown) {
        texts << QString::fromStdString(shown.text);
    }
    return texts;
}

// Gives one flag per shown message, in the same order as told(): true when it came with Warning
// severity, false for any other severity, such as the "Back at start of text." notice.
QList<bool> warnings(const RecordingMessages& messages) {
    QList<bool> each;
    for (const auto& shown : messages.shown) {
        each << (shown.severity == romimage::Severity::Warning);
    }
    return each;
}

// The questions asked, each as "title|question".
QStringList asked(const RecordingMessages& messages) {
    // Title and text are joined with '|' so a test can check both halves with one comparison, as
    // the "Move pointer table?|" check does.
    QStringList questions;
    for (const auto& question : messages.asked) {
        questions << QString::fromStdString(question.title) + u'|' +
                         QString::fromStdString(question.text);
    }
    return questions;
}

// Converts with an explicit length because a string_view need not end in a terminating zero; the
// bytes are read as UTF-8.
QString q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The temporary folder and the sample bytes are built once in initTestCase; each test then writes
// its own fresh game.smc over the same path, so no test depends on what an earlier one saved.
class TextForm1Test : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempDir> dir_;
    Bytes sample_;

    // Every test and helper uses this one path, so each openWindow call overwrites the file the
    // previous test may have changed.
    std::string imagePath() const { return (dir_->path() / "game.smc").string(); }

    // A fresh copy of the sample (or of `image`), opened and loaded into a
    // window.
    std::unique_ptr<TextForm1> openWindow(dialogue::DialogueStore& store,
                                          RecordingMessages& messages) {
        // Uses the untouched sample built in initTestCase.
        return openWindow(store, messages, sample_);
    }
    // Writes `image` to game.smc, opens it into `store` and loads the dialogue into a new window;
    // it returns nullptr only when the image fails to open, which is why callers check the result
    // with QVERIFY before use.
    std::unique_ptr<TextForm1> openWindow(dialogue::DialogueStore& store,
                                          RecordingMessages& messages, const Bytes& image) {
        WriteBytes(imagePath(), image);
        if (!store.OpenImage(imagePath()).ok()) {
            return nullptr;
        }
        auto window = std::make_unique<TextForm1>(store, messages);
        window->LoadDialogue();
        return window;
    }

  private slots:
    // Runs once before all tests; the sample is built here a single time and copied for each test.
    void initTestCase() {
        dir_ = std::make_unique<TempDir>();
        sample_ = cli::BuildSampleImage();
    }

    // The chooser's path is left empty, so runDialog records the request and answers with nothing,
    // as if the person cancelled.
    void cancellingTheDialogSaysMustSelectRom() {
        RecordingMessages messages;
        ScriptedOpenSave chooser;
        DialogueStartup startup(messages, chooser);
        // A cancelled choice yields no window and exactly one warning.
        QCOMPARE(startup.start(), nullptr);
        QCOMPARE(told(messages), QStringList{QStringLiteral("Must select ROM")});
        QCOMPARE(warnings(messages), QList<bool>{true});
        // The dialog came up with its defaults, images with or without a
        // copier header listed first (the dialog's filters ignore case).
        QCOMPARE(chooser.seen.save, false);
        QCOMPARE(chooser.seen.nameFilters, (QStringList{QStringLiteral("SNES images (*.smc *.sfc)"),
                                                        QStringLiteral("All Files (*)")}));
        QCOMPARE(chooser.seen.filterIndex, 0);
        QVERIFY(chooser.seen.fileName.isEmpty());
    }

    // Passing false here keeps the dialog from being shown at all (the chooser's counter stays 0),
    // yet the same warning is still told.
    void withNobodyToAskTheDialogIsNotShown() {
        RecordingMessages messages;
        ScriptedOpenSave chooser;
        DialogueStartup startup(messages, chooser);
        QCOMPARE(startup.start(QString(), false), nullptr);
        QCOMPARE(chooser.shown, 0);
        QCOMPARE(told(messages), QStringList{QStringLiteral("Must select ROM")});
    }

    // The same ROM is written twice, once bare and once with the 512-byte copier header, to check
    // that both are read at the same table places and that saving keeps the header.
    void anImageWithoutHeaderOpensAndMovesItsTableAtItsPlaces() {
        // The sample's ROM as a real one begins (program code, not zeros),
        // once as "GAME.SFC" without a header and once with one.
        Bytes rom(sample_.begin() + 512, sample_.end());
        // Only the first two bytes are changed, so the image does not begin with zeros and still
        // holds the sample's table and text.
        rom[0] = 0x78;
        rom[1] = 0x18;
        const auto bare = testsupport::WriteImage(dir_->path() / "GAME.SFC", rom,
                                                  testsupport::CopierHeader::Without);
        const auto headed = testsupport::WriteImage(dir_->path() / "Game.Smc", rom);
        RecordingMessages messages;
        // Two yes answers: one for each image's "Move pointer table?" question asked by
        // tableButton below.
        messages.answers = {true, true};
        // Startups and choosers live in vectors until the test ends, so the first window and its
        // store can still be inspected after the second image is opened.
        std::vector<std::unique_ptr<DialogueStartup>> startups;
        std::vector<std::unique_ptr<ScriptedOpenSave>> choosers;
        for (const auto& image : {bare, headed}) {
            choosers.push_back(std::make_unique<ScriptedOpenSave>());
            choosers.back()->path = QString::fromStdString(image.string());
            startups.push_back(std::make_unique<DialogueStartup>(messages, *choosers.back()));
            TextForm1* window = startups.back()->start();
            QVERIFY(window != nullptr);
            // Both images list 1176 entries with the same first offset, which shows the header is
            // skipped when reading the table.
            QCOMPARE(window->pointerList()->count(), 1176);
            QCOMPARE(window->pointerList()->item(0)->text(), QStringLiteral("1B0000"));
            // On each image: edit entry 9, save, then press the table command, which asks to move
            // the table and, given yes, moves it.
            window->selectEntry(9);
            window->textBox()->setPlainText(QStringLiteral("Edited."));
            window->save();
            window->tableButton();
        }
        // Any shown message fails the test and prints every message text.
        QVERIFY2(told(messages).isEmpty(), qPrintable(told(messages).join(u'\n')));
        QCOMPARE(asked(messages).size(), 2);
        // The bare image is asked about $1ACB70 and $19BF6; the headed one below about $1ACD70,
        // which is 0x200 (512) higher, so the question states file offsets that include the
        // header.
        QVERIFY(asked(messages)[0].contains(QStringLiteral("prefered location ($1ACB70)?")));
        QVERIFY(asked(messages)[0].contains(QStringLiteral("The old pointer table ($19BF6)")));
        QVERIFY(asked(messages)[1].contains(QStringLiteral("prefered location ($1ACD70)?")));
        const Bytes withHeader = ReadBytes(headed);
        const Bytes without = ReadBytes(bare);
        // The headed file is exactly 512 bytes longer and its bytes after the header equal the
        // bare file, so both images received the same writes at the same ROM places.
        QCOMPARE(without.size() + 512, withHeader.size());
        QVERIFY(std::equal(without.begin(), without.end(), withHeader.begin() + 512));
        // The saved file differs from the ROM that was written, so the edit and the move did reach
        // the disk.
        QVERIFY(without != rom);
        QCOMPARE(startups[0]->store().Pieces()[9].Text, u"Edited.");
        // After a successful move the table command changes from "Move Table" to "Add Entry".
        QCOMPARE(startups[0]->window()->tableCommand()->text(), QStringLiteral("Add Entry"));
    }

    // Opening through the chooser leaves the window shown but with no entry selected and the text
    // box hidden.
    void choosingTheImageShowsTheWindowWithNothingSelected() {
        WriteBytes(imagePath(), sample_);
        RecordingMessages messages;
        ScriptedOpenSave chooser;
        chooser.path = QString::fromStdString(imagePath());
        DialogueStartup startup(messages, chooser);
        TextForm1* window = startup.start();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QVERIFY(told(messages).isEmpty());
        QCOMPARE(window->windowTitle(), QStringLiteral("Tessel Dialogue Editor"));
        QCOMPARE(window->pointerList()->count(), 1176);
        QCOMPARE(window->pointerList()->item(0)->text(), QStringLiteral("1B0000"));
        QCOMPARE(window->pointerList()->currentRow(), -1);
        QVERIFY(window->textBox()->isHidden());
        QCOMPARE(window->tableCommand()->text(), QStringLiteral("Move Table"));
        QCOMPARE(window->shownPiece(), -1);
        // No busy cursor is left set once startup has finished.
        QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
        window->close();
    }

    // Saving with no real edit must leave the file byte for byte as it was, even when two entries
    // share one piece.
    void unchangedSaveOfSharedPiecesWritesNothing() {
        // Entry 3 shows entry 50's piece: saving without an edit must not
        // lay the pieces between them out anew.
        Bytes image = sample_;
        // 512 bytes of header plus the table offset; entries are three bytes each, so table + 150
        // is entry 50 and table + 9 is entry 3.
        const std::size_t table = 512 + 0x19BF6;
        // Entry 3's three pointer bytes become a copy of entry 50's, so both entries name the same
        // piece.
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(table + 150), 3,
                    image.begin() + static_cast<std::ptrdiff_t>(table + 9));
        dialogue::DialogueStore store;
        RecordingMessages messages;
        const auto opened = openWindow(store, messages, image);
        QVERIFY(opened);
        TextForm1& window = *opened;
        // Visiting every row shows each entry and stores its unchanged box text back, which is the
        // path that could otherwise mark pieces as edited.
        for (int row = 0; row < window.pointerList()->count(); ++row) {
            window.pointerList()->setCurrentRow(row);
        }
        window.save();
        QVERIFY2(told(messages).isEmpty(), qPrintable(told(messages).join(u'\n')));
        // The store reports that this save wrote nothing to the file.
        QVERIFY(!store.LastSave().wrote);
        QCOMPARE(ReadBytes(imagePath()), image);
        QCOMPARE(window.savedList()->count(), 1176);
        // The saved list shows the same offset for entry 3 as the pointer list shows for entry 50,
        // the piece they share.
        QCOMPARE(window.savedList()->item(3)->text(), window.pointerList()->item(50)->text());
    }

    void aDamagedTableIsToldAndNothingIsWritten() {
        // The same damaged entry is checked once in the table's first location and once in the
        // moved one.
        for (const bool moved : {false, true}) {
            Bytes image = sample_;
            image[512 + 0x19BF6 + 3 * 5 + 2] = 0x00;  // entry 5's bank
            if (moved) {
                // Copies the first six entries, damaged one included, to the other table location
                // and writes the same three bytes at two places, so the image opens as one whose
                // table was already moved; the "Add Entry" text checked below shows it was taken
                // as moved.
                std::copy_n(image.begin() + 512 + 0x19BF6, 3 * 6, image.begin() + 512 + 0x1ACB70);
                for (const std::size_t at : {0x19399u, 0x193A3u}) {
                    image[512 + at] = 0x70;
                    image[512 + at + 1] = 0xCB;
                    image[512 + at + 2] = 0xB5;
                }
            }
            dialogue::DialogueStore store;
            RecordingMessages messages;
            const auto opened = openWindow(store, messages, image);
            QVERIFY(opened);
            TextForm1& window = *opened;
            // Said at opening; the entries read can still be viewed.
            QCOMPARE(told(messages).size(), 1);
            const QString damage = told(messages).front();
            QVERIFY2(
                damage.startsWith(QStringLiteral("The pointer table seems damaged at entry 5 (")),
                qPrintable(damage));
            QVERIFY(damage.endsWith(QStringLiteral("; 5 entries were read.")));
            QCOMPARE(warnings(messages), QList<bool>{true});
            QCOMPARE(window.pointerList()->count(), 5);
            window.selectEntry(2);
            window.textBox()->setPlainText(QStringLiteral("Edited"));

            // Both the save and the table command are refused with the same damage text as a
            // warning; no question is asked even though a yes answer is queued, and the file stays
            // unchanged.
            window.save();
            messages.answers = {true};
            window.tableButton();
            // Three messages: the one at opening, one from save and one from tableButton.
            QCOMPARE(told(messages).size(), 3);
            QVERIFY(asked(messages).isEmpty());
            for (const QString& told : told(messages).mid(1)) {
                QVERIFY2(told.startsWith(damage), qPrintable(told));
            }
            QCOMPARE(warnings(messages), (QList<bool>{true, true, true}));
            QCOMPARE(window.pointerList()->count(), 5);
            QCOMPARE(window.tableCommand()->text(),
                     moved ? QStringLiteral("Add Entry") : QStringLiteral("Move Table"));
            QCOMPARE(ReadBytes(imagePath()), image);
        }
    }

    // Runs the built program with --screenshot and checks that every case ends by itself with an
    // exit code and a line on standard error, instead of waiting on a dialog.
    void screenshotRunsNeverWaitForAPerson() {
        const QString program =
            QCoreApplication::applicationDirPath() + QStringLiteral("/Tessel_Dialogue");
        // The test is skipped, not failed, when the program is not found next to the test binary.
        if (!QFileInfo::exists(program)) {
            QSKIP("Tessel_Dialogue is not built beside the tests");
        }
        Bytes damaged = sample_;
        // Same damage as in aDamagedTableIsToldAndNothingIsWritten: entry 5's bank byte set to
        // zero.
        damaged[512 + 0x19BF6 + 3 * 5 + 2] = 0x00;
        // The first entry points past the end: a message of two parts, each
        // line of it led by the program's name.
        Bytes broken = sample_;
        // Entry 0's third pointer byte is changed so that the first entry points beyond the image.
        broken[512 + 0x19BF6 + 2] = 0xF0;
        const QString dir = QString::fromStdString(dir_->path().string());
        const QString picture = dir + QStringLiteral("/shot.png");
        // One program run: the bytes put at game.smc (none leaves the file as the previous case
        // wrote it), the arguments, the expected exit code and a text expected inside standard
        // error (empty means not checked).
        struct Case {
            const char* name;
            std::optional<Bytes> image;  // written to game.smc
            QStringList args;
            int status;
            QString said;  // a line standard error holds
        };
        // The image path itself is also used as a screenshot target in the last case, which must
        // be refused.
        const QString image = QString::fromStdString(imagePath());
        const std::vector<Case> cases = {
            {"sample", sample_, {image, QStringLiteral("--screenshot"), picture}, 0, QString()},
            {"damaged table",
             damaged,
             {image, QStringLiteral("--screenshot"), picture},
             1,
             QStringLiteral("Tessel_Dialogue: The pointer table seems damaged at entry 5 (")},
            {"broken table",
             broken,
             {image, QStringLiteral("--screenshot"), picture},
             1,
             QStringLiteral("Tessel_Dialogue: \nTessel_Dialogue: The pointer table seems damaged "
                            "at entry 1 (")},
            {"not an image",
             Bytes(1000, 1),
             {image, QStringLiteral("--screenshot"), picture},
             1,
             QStringLiteral("Tessel_Dialogue: Must select ROM")},
            {"no image",
             std::nullopt,
             {QStringLiteral("--screenshot"), picture},
             1,
             QStringLiteral("Tessel_Dialogue: Must select ROM")},
            {"picture over the image",
             sample_,
             {image, QStringLiteral("--screenshot"), image},
             1,
             QStringLiteral("Tessel_Dialogue: Refused: ")},
        };
        for (const Case& c : cases) {
            // Removing the picture first makes the existence check below reflect only this run.
            QFile::remove(picture);
            if (c.image) {
                WriteBytes(imagePath(), *c.image);
            }
            QProcess run;
            run.start(program, c.args);
            // 120000 ms is two minutes; a run that stopped to wait for a person would time out
            // here and fail with the case's name.
            QVERIFY2(run.waitForFinished(120000), c.name);
            const QString err = QString::fromUtf8(run.readAllStandardError());
            // A crash counts as a failure even if the exit code happened to match.
            QVERIFY2(run.exitStatus() == QProcess::NormalExit, c.name);
            QVERIFY2(run.exitCode() == c.status,
                     qPrintable(QString::fromLatin1(c.name) + u' ' + err));
            QVERIFY2(c.said.isEmpty() || err.contains(c.said),
                     qPrintable(QString::fromLatin1(c.name) + u' ' + err));
            // A picture is written exactly when the run succeeds with status 0.
            QCOMPARE(QFileInfo::exists(picture), c.status == 0);
            if (c.image) {
                // Whatever the outcome, the image file is left unchanged, including when the
                // picture path names the image itself.
                QCOMPARE(ReadBytes(imagePath()), *c.image);
            }
        }
    }

    // Checks fixed pixel geometry, fonts, icons, tooltips and menus of the window right after
    // loading.
    void layoutFontsAndPictures() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        QCOMPARE(window->clientArea()->size(), QSize(513, 150));
        QCOMPARE(window->pointerList()->geometry(), QRect(0, 0, 101, 132));
        QCOMPARE(window->tableCommand()->geometry(), QRect(0, 132, 101, 16));
        QCOMPARE(window->savedList()->geometry(), QRect(0, 16, 101, 100));
        // The saved list sits inside the pointer list's area and starts hidden.
        QVERIFY(window->savedList()->isHidden());
        QCOMPARE(window->textPicture()->geometry(), QRect(112, 0, 398, 106));
        QCOMPARE(window->textBox()->geometry(), QRect(8, 15, 381, 79));
        QCOMPARE(window->saveCommand()->geometry(), QRect(112, 112, 36, 36));
        QCOMPARE(window->searchText()->geometry(), QRect(168, 113, 249, 35));
        QCOMPARE(window->findCommand()->geometry(), QRect(416, 112, 36, 36));
        QCOMPARE(window->helpCommand()->geometry(), QRect(474, 112, 36, 36));
        QCOMPARE(window->saveCommand()->toolTip(), QStringLiteral("SAVE"));
        QCOMPARE(window->findCommand()->toolTip(), QStringLiteral("Find (F3)"));
        QCOMPARE(window->helpCommand()->toolTip(), QStringLiteral("HELP"));
        QVERIFY(!window->saveCommand()->icon().isNull());
        // The button icons are compared as images against the same named kit pixmaps at 32x32.
        QCOMPARE(window->saveCommand()->icon().pixmap(32, 32).toImage(),
                 widgets::KitPixmap(QStringLiteral("save")).toImage());
        QCOMPARE(window->helpCommand()->icon().pixmap(32, 32).toImage(),
                 widgets::KitPixmap(QStringLiteral("help")).toImage());
        QCOMPARE(window->palette().color(QPalette::Window), QColor(Qt::black));
        QCOMPARE(window->textBox()->font().pointSizeF(), 15.75);
        QCOMPARE(window->pointerList()->font().pointSizeF(), 9.75);
        QCOMPARE(window->searchText()->font().pointSizeF(), 12.0);
        QCOMPARE(window->findAction()->shortcut(), QKeySequence(Qt::Key_F3));
        QCOMPARE(window->findAction()->text(), QStringLiteral("&Find"));
        QCOMPARE(window->findChild<QMenu*>(QStringLiteral("mnuFile"))->title(),
                 QStringLiteral("&File"));
        QCOMPARE(window->findChild<QMenu*>(QStringLiteral("mnuFile"))->actions().size(), 2);
        QCOMPARE(window->findChild<QMenu*>(QStringLiteral("mnuEdit"))->title(),
                 QStringLiteral("&Edit"));
        // The first selection shows the box in the colour behind its corner.
        window->selectEntry(3);
        QVERIFY(!window->textBox()->isHidden());
        // The box's base colour is taken from the background picture at (8, 15), the same point as
        // the box's top-left corner within the picture.
        QCOMPARE(window->textBox()->palette().color(QPalette::Base),
                 TextBoxBackground().pixelColor(8, 15));
        // The title becomes the selected entry's number.
        QCOMPARE(window->windowTitle(), QStringLiteral("3"));
    }

    void keyPreviewTypesTildeAndUnderscore() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        window->show();
        // Entry 0 is selected so the text box is visible and editable before typing.
        window->selectEntry(0);
        window->textBox()->clear();
        // Typing "a b-c" gives "a~b_c": a space arrives as a tilde and a minus as an underscore,
        // in both the text box and the search field.
        QTest::keyClicks(window->textBox(), QStringLiteral("a b-c"));
        QCOMPARE(window->textBox()->toPlainText(), QStringLiteral("a~b_c"));
        QTest::keyClicks(window->searchText(), QStringLiteral("a b-c"));
        QCOMPARE(window->searchText()->text(), QStringLiteral("a~b_c"));
    }

    void selectingStoresTheBoxAndSaveKeepsTheShownEntry() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        window->show();
        window->pointerList()->setCurrentRow(5);
        QCOMPARE(window->windowTitle(), QStringLiteral("5"));
        // The box holds line feeds; after saving, the store holds the same text with "\r\n" line
        // ends.
        window->textBox()->setPlainText(QStringLiteral("Edited~text.\n\nSecond~line."));
        // Clicking SAVE must not change which entry is shown or what its box holds.
        QTest::mouseClick(window->saveCommand(), Qt::LeftButton);
        QVERIFY2(told(messages).isEmpty(), qPrintable(told(messages).join(u'\n')));
        QCOMPARE(window->windowTitle(), QStringLiteral("5"));
        QCOMPARE(window->pointerList()->currentRow(), 5);
        QCOMPARE(window->textBox()->toPlainText(), QStringLiteral("Edited~text.\n\nSecond~line."));
        QCOMPARE(store.Pieces()[5].Text, u"Edited~text.\r\n\r\nSecond~line.");
        // The saved list is filled with all 1176 offsets after the save.
        QCOMPARE(window->savedList()->count(), 1176);
        QCOMPARE(window->savedList()->item(0)->text(), QStringLiteral("1B0000"));
        // Still the offsets read at load in the visible list.
        QCOMPARE(window->pointerList()->item(6)->text(),
                 QString::fromStdString(dialogue::EntryLine(store.EntryOffsets()[6])));

        // A fresh store reads the written file in the order open, scan the table, load pieces;
        // entry 5 holds the edit and entry 4 is unchanged.
        dialogue::DialogueStore reread;
        QVERIFY(reread.OpenImage(imagePath()).ok() && reread.ScanPointerTable().ok() &&
                reread.LoadPieces().ok());
        QCOMPARE(reread.Pieces()[5].Text, u"Edited~text.\r\n\r\nSecond~line.");
        QCOMPARE(reread.Pieces()[4].Text, store.Pieces()[4].Text);
    }

    void everyTextPassesTheBoxUnchanged() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        // Every character of the game's font, line breaks and keywords.
        std::u16string all = u"=you #profit ^2\r\n\r\n~0123456789\r\n\r\n\r\n\r\n";
        // Codes 0 through 0x73 are converted to their text, giving every character of the font.
        for (std::uint16_t word = 0; word < 0x74; ++word) {
            all += dialogue::CodeToText(word);
        }
        // Selecting entry 1 and then leaving it stores the box back into the store; the text must
        // come back identical.
        store.EditText(1, all);
        window->selectEntry(1);
        window->selectEntry(2);
        QCOMPARE(store.Pieces()[1].Text, all);
        // Showing and storing every entry, then saving, changes no byte.
        for (int row = 0; row < window->pointerList()->count(); ++row) {
            window->pointerList()->setCurrentRow(row);
        }
        // Entry 1 is reset to the text it was loaded with, so the save should reproduce the sample
        // exactly.
        store.EditText(1, store.Pieces()[1].loaded.text);
        window->selectEntry(3);
        window->save();
        QVERIFY2(told(messages).isEmpty(), qPrintable(told(messages).join(u'\n')));
        // Byte-for-byte identical to the sample proves that no text was altered by passing through
        // the box.
        QCOMPARE(ReadBytes(imagePath()), sample_);
    }

    void everyActionIsOneOperationOfTheStore() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        std::vector<dialogue::DialogueChange> changes;
        // The returned id is what stopObserving takes below; until then every change is recorded
        // in order.
        const std::size_t id = store.onChanged(
            [&](const dialogue::DialogueChange& change) { changes.push_back(change); });

        // Selecting a row is one change, a PieceSelected ending at 5.
        window->pointerList()->setCurrentRow(5);
        QCOMPARE(changes.size(), std::size_t{1});
        QCOMPARE(std::get<dialogue::PieceSelected>(changes[0]).after, 5);

        // Leaving an edited entry: its text, then the selection.
        const std::u16string before = store.Pieces()[5].Text;
        window->textBox()->setPlainText(QStringLiteral("Edited."));
        // Leaving the edited entry yields two changes in this order: the text edit of entry 5 with
        // its old and new text, then the selection from 5 to 6.
        window->pointerList()->setCurrentRow(6);
        QCOMPARE(changes.size(), std::size_t{3});
        const auto& edited = std::get<dialogue::EntryTextEdited>(changes[1]);
        QCOMPARE(edited.entry, std::size_t{5});
        QVERIFY(edited.before == before);
        QVERIFY(edited.after == u"Edited.");
        const auto& selected = std::get<dialogue::PieceSelected>(changes[2]);
        QCOMPARE(selected.before, 5);
        QCOMPARE(selected.after, 6);

        // Leaving an entry unedited changes no text.
        window->selectEntry(7);
        QCOMPARE(changes.size(), std::size_t{4});
        QVERIFY(std::holds_alternative<dialogue::PieceSelected>(changes[3]));

        // SAVE: one save, the shown entry kept.
        window->save();
        QCOMPARE(changes.size(), std::size_t{5});
        QVERIFY(std::holds_alternative<dialogue::DialogueSaved>(changes[4]));
        QCOMPARE(window->shownPiece(), 7);
        QVERIFY(told(messages).isEmpty());
        store.stopObserving(id);

        // The window shows what the store holds, whoever changed it.
        QVERIFY(store.SelectPiece(9).ok());
        QCOMPARE(window->shownPiece(), 9);
        QCOMPARE(window->pointerList()->currentRow(), 9);
        QCOMPARE(window->windowTitle(), QStringLiteral("9"));
        // The box shows the store's text with each "\r\n" turned into "\n".
        QCOMPARE(window->textBox()->toPlainText(),
                 QString::fromStdU16String(store.Pieces()[9].Text)
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }

    void refusedSaveSaysWhyAndWritesNothing() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        window->selectEntry(2);
        // The text holds a plain space (U+0020), which differs from the tilde the game uses.
        window->textBox()->setPlainText(QStringLiteral("pasted space"));
        // Moving to entry 9 stores entry 2's text first, so the save below meets it.
        window->selectEntry(9);
        window->save();
        // The entry named is shown, the cursor where its fault is.
        QCOMPARE(window->shownPiece(), 2);
        QCOMPARE(window->pointerList()->currentRow(), 2);
        QCOMPARE(window->textBox()->textCursor().position(), 6);
        QCOMPARE(told(messages).size(), 1);
        QCOMPARE(told(messages).front(),
                 QStringLiteral("Entry 2 holds the character \" \" (U+0020), which the game "
                                "cannot store. Nothing was saved."));
        QCOMPARE(warnings(messages), QList<bool>{true});
        QCOMPARE(messages.shown.front().title, std::string("Tessel_Dialogue"));
        // One warning titled with the program's name, and the file is left as the sample.
        QCOMPARE(ReadBytes(imagePath()), sample_);
    }

    void searchIgnoresCaseAndWrapsToTheStart() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        window->show();
        const auto& pieces = store.Pieces();
        std::vector<int> withYes;
        // Entries whose text holds "Yes" with that exact case; searching for "yes" must land on
        // them, so the search ignores case.
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            if (QString::fromStdU16String(pieces[k].Text).contains(QStringLiteral("Yes"))) {
                withYes.push_back(static_cast<int>(k));
            }
        }
        QVERIFY(withYes.size() >= 2);
        window->searchText()->setText(QStringLiteral("yes"));
        // With nothing selected yet, the first find lands on the first entry holding the text.
        QTest::mouseClick(window->findCommand(), Qt::LeftButton);
        QCOMPARE(window->pointerList()->currentRow(), withYes[0]);
        QCOMPARE(window->windowTitle(), QString::number(withYes[0]));
        window->find();
        QCOMPARE(window->pointerList()->currentRow(), withYes[1]);

        // From the last match nothing further: back to entry 0 with the message.
        window->selectEntry(withYes.back());
        window->find();
        QCOMPARE(window->pointerList()->currentRow(), 0);
        QCOMPARE(told(messages), QStringList{QStringLiteral("Back at start of text.")});
        QCOMPARE(warnings(messages), QList<bool>{false});

        // An empty search finds the next piece that is not empty.
        store.EditText(1, u"");
        window->searchText()->clear();
        window->selectEntry(0);
        window->find();
        QCOMPARE(window->pointerList()->currentRow(), 2);
    }

    void f3SearchesFromAnyWidget() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        window->show();
        window->activateWindow();
        // The window must be active for the F3 shortcut to reach it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->searchText()->setFocus();
        window->searchText()->setText(QStringLiteral("diary"));
        // F3 pressed while the search field has focus still runs the find, landing past entry 0 on
        // an entry whose text holds "diary".
        QTest::keyClick(window->searchText(), Qt::Key_F3);
        QVERIFY(window->pointerList()->currentRow() > 0);
        QVERIFY(
            QString::fromStdU16String(
                store.Pieces()[static_cast<std::size_t>(window->pointerList()->currentRow())].Text)
                .contains(QStringLiteral("diary")));
    }

    void moveTableAsksAndThenAddsEntries() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        // An empty answer list is taken as No, so the table is not moved and nothing is written.
        messages.answers.clear();  // No
        QTest::mouseClick(window->tableCommand(), Qt::LeftButton);
        QCOMPARE(asked(messages).size(), 1);
        // The question is exactly the text MoveTableQuestion gives for this image's header size;
        // with the header, the locations read $1ACD70 and $19DF6.
        QCOMPARE(asked(messages).front(), QStringLiteral("Move pointer table?|") +
                                              q(dialogue::MoveTableQuestion(store.HeaderSize())));
        QVERIFY(asked(messages).front().contains(QStringLiteral("prefered location ($1ACD70)?")));
        QVERIFY(asked(messages).front().contains(QStringLiteral("The old pointer table ($19DF6)")));
        QCOMPARE(ReadBytes(imagePath()), sample_);
        QCOMPARE(window->tableCommand()->text(), QStringLiteral("Move Table"));

        // This time yes: the table moves, the file changes, the button becomes "Add Entry" and
        // entry 7 stays selected.
        messages.answers = {true};
        window->selectEntry(7);
        window->tableButton();
        QVERIFY2(told(messages).isEmpty(), qPrintable(told(messages).join(u'\n')));
        QCOMPARE(window->tableCommand()->text(), QStringLiteral("Add Entry"));
        QVERIFY(ReadBytes(imagePath()) != sample_);
        QCOMPARE(window->windowTitle(), QStringLiteral("7"));
        QCOMPARE(window->pointerList()->currentRow(), 7);

        // Adding: a "New" line, nothing written until SAVE, then one entry more.
        const Bytes moved = ReadBytes(imagePath());
        // The second press asks again and adds a "New" entry in the list only; the file is
        // unchanged until SAVE.
        window->tableButton();
        QCOMPARE(asked(messages).size(), 2);
        QCOMPARE(window->pointerList()->count(), 1177);
        QCOMPARE(window->pointerList()->item(1176)->text(), QStringLiteral("New"));
        QCOMPARE(ReadBytes(imagePath()), moved);
        // The added entry's text is "New", and the save writes it as entry 1176.
        window->pointerList()->setCurrentRow(1176);
        QCOMPARE(window->textBox()->toPlainText(), QStringLiteral("New"));
        window->save();
        QVERIFY2(told(messages).isEmpty(), qPrintable(told(messages).join(u'\n')));

        // Reading the file anew finds 1177 entries with "New" at the end.
        dialogue::DialogueStore reread;
        QVERIFY(reread.OpenImage(imagePath()).ok() && reread.ScanPointerTable().ok() &&
                reread.LoadPieces().ok());
        QCOMPARE(reread.EntryOffsets().size(), std::size_t{1177});
        QCOMPARE(reread.Pieces()[1176].Text, u"New");
        // A window opened on the moved table only adds entries.
        RecordingMessages others;
        // A window loaded on an image with the moved table offers only "Add Entry".
        TextForm1 again(reread, others);
        again.LoadDialogue();
        QCOMPARE(again.tableCommand()->text(), QStringLiteral("Add Entry"));
    }

    void aBrokenTableIsToldAndLeavesTheWindowEmpty() {
        Bytes broken = sample_;
        // The first entry points past the end of the image.
        broken[512 + 0x19BF6 + 2] = 0xF0;
        dialogue::DialogueStore store;
        RecordingMessages messages;
        const auto opened = openWindow(store, messages, broken);
        QVERIFY(opened);
        TextForm1& window = *opened;
        QCOMPARE(told(messages).size(), 1);
        QVERIFY(told(messages).front().startsWith(QStringLiteral("The first entry")));
        QCOMPARE(warnings(messages), QList<bool>{true});
        // Nothing is listed, and SAVE, Find and the table command are disabled; calling save
        // anyway writes nothing.
        QCOMPARE(window.pointerList()->count(), 0);
        QVERIFY(!window.saveCommand()->isEnabled());
        QVERIFY(!window.findCommand()->isEnabled());
        QVERIFY(!window.tableCommand()->isEnabled());
        window.save();
        QCOMPARE(ReadBytes(imagePath()), broken);
    }

    void aCharacterTableTypesItsCodesAndABrokenOneIsToldOnce() {
        const auto folder = dir_->path() / "table";
        std::filesystem::create_directories(folder);
        const std::string image = (folder / "game.smc").string();
        const std::string table = (folder / "game.tbl").string();
        // Opens the image in the table folder; the window is made in any case, but loaded and set
        // to entry 0 only when the image opens.
        const auto open = [&](dialogue::DialogueStore& store, RecordingMessages& messages) {
            auto window = std::make_unique<TextForm1>(store, messages);
            if (store.OpenImage(image).ok()) {
                window->LoadDialogue();
                window->selectEntry(0);
            }
            return window;
        };
        // Entry 0's first letter typed as "é": stored as 00C6, the table's code.
        const std::size_t entry0 =
            512 + romimage::LoRomToOffset(sample_[512 + 0x19BF6], sample_[512 + 0x19BF6 + 1],
                                          sample_[512 + 0x19BF6 + 2]);
        Bytes typed = sample_;
        // The expected result: entry 0's first code replaced by 0x00C6 stored low byte first, with
        // the checksum recomputed.
        typed[entry0] = 0xC6;
        typed[entry0 + 1] = 0x00;
        typed = WithRightChecksum(typed);
        WriteBytes(image, sample_);
        // The character table, placed beside the image with the same base name, maps code 00C6 to
        // "é".
        WriteBytes(table, BytesOf("00C6=\xC3\xA9\r\n"));
        RecordingMessages messages;
        {
            dialogue::DialogueStore store;
            const auto window = open(store, messages);
            const std::u16string text = store.Pieces()[0].Text;
            // The first code of entry 0 as stored, low byte first.
            const auto word =
                static_cast<std::uint16_t>(sample_[entry0] | sample_[entry0 + 1] << 8);
            // The store decoded that code as its usual character, since the table does not touch
            // it.
            QCOMPARE(dialogue::CharToCode(text[0]), std::optional(word));
            // The box gets "é" in place of the first character; saving must write 00C6 there and
            // change nothing else but the checksum.
            window->textBox()->setPlainText(
                widgets::WithLineFeeds(QString::fromStdU16String(u"\u00E9" + text.substr(1))));
            window->save();
            QCOMPARE(ReadBytes(image), typed);
        }
        {
            dialogue::DialogueStore store;
            const auto window = open(store, messages);
            // Reopened, the code 00C6 reads back as "é" through the table.
            QVERIFY(window->textBox()->toPlainText().startsWith(u'\u00E9'));
        }
        QVERIFY2(told(messages).isEmpty(), qPrintable(told(messages).join(u'\n')));

        // A table that cannot be used: told once, its code shown as code text.
        WriteBytes(table, BytesOf("00C6=\xC3\xA9\r\n0000=\xC3\xBC\r\n"));
        dialogue::DialogueStore store;
        const auto window = open(store, messages);
        QCOMPARE(told(messages),
                 QStringList{q(table +
                               ", line 2: The code 0000 is already the character \"a\" "
                               "(U+0061).\r\n\r\n" +
                               std::string(dialogue::kTableNotUsed))});
        QCOMPARE(warnings(messages), QList<bool>{true});
        // Without the table, entry 0's unknown code is shown as code text instead of "é".
        QVERIFY(window->textBox()->toPlainText().startsWith(QStringLiteral("C600")));
        window->selectEntry(1);
        // Leaving entry 0 and saving tells nothing more and leaves the file as the earlier save
        // wrote it.
        window->save();
        QCOMPARE(told(messages).size(), 1);
        QCOMPARE(ReadBytes(image), typed);
    }

    void helpShowsTheCheatSheetOnce() {
        dialogue::DialogueStore store;
        RecordingMessages messages;
        auto window = openWindow(store, messages);
        QVERIFY(window);
        window->show();
        // The HELP button opens the cheat sheet; calling showHelp again keeps the same form and
        // never makes a second one.
        QTest::mouseClick(window->helpCommand(), Qt::LeftButton);
        HelpForm* help = window->helpForm();
        QVERIFY(help != nullptr);
        QVERIFY(help->isVisible());
        window->showHelp();
        QCOMPARE(window->helpForm(), help);
        QCOMPARE(window->findChildren<HelpForm*>().size(), 1);

        QCOMPARE(help->windowTitle(), QStringLiteral("Dialogue Cheat Sheet"));
        QCOMPARE(help->size(), QSize(393, 464));
        QCOMPARE(help->palette().color(QPalette::Window), QColor(192, 192, 192));
        // The keyword list shown equals CheatSheetKeywords with "\r\n" turned into "\n", 58 line
        // feeds in all.
        QString list = q(dialogue::CheatSheetKeywords());
        list.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(help->keywordList()->toPlainText(), list);
        QVERIFY(list.startsWith(QStringLiteral("=you . . . YOUr name\n=dog . . . DOG's name\n")));
        QVERIFY(
            list.contains(QStringLiteral("\n                         =day, the #num=num of "
                                         "=sea\n                           (Monday, the 1st "
                                         "of Spring)\n")));
        QVERIFY(list.contains(
            QStringLiteral("^4 . . .  will ask a QUESTION with 4 possible answers.\n")));
        QVERIFY(list.endsWith(QStringLiteral("is already in the game.\n")));
        QCOMPARE(list.count(u'\n'), 58);
        QCOMPARE(help->label("Label4")->text(),
                 QStringLiteral("\"=\" is always for something's name"));
        QCOMPARE(help->label("Label3")->text(),
                 QStringLiteral("\"#\" is always for a number/amount."));
        QLabel* lowerCase = help->label("Label6");
        QVERIFY(lowerCase->font().italic());
        QCOMPARE(lowerCase->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        // The cheat sheet's picture is the same image as the HELP button's icon.
        QCOMPARE(help->picture()->pixmap().toImage(),
                 window->helpCommand()->icon().pixmap(32, 32).toImage());

        // Closing the editor closes the cheat sheet too.
        window->close();
        QVERIFY(!help->isVisible());
    }

    void searchFindsPiecesAfterTheListedOnes() {
        // One piece no entry points at, just after the listed text.
        Bytes image = sample_;
        // A first store is used only to find where the listed text ends.
        dialogue::DialogueStore probe;
        WriteBytes(imagePath(), image);
        QVERIFY(probe.OpenImage(imagePath()).ok() && probe.ScanPointerTable().ok() &&
                probe.LoadPieces().ok());
        // With 1176 entries the last index is 1175; end is 512 plus its offset plus its byte
        // length, the first byte after the listed text.
        const std::size_t last = probe.EntryOffsets().size() - 1;
        const std::size_t end = 512 + static_cast<std::size_t>(probe.EntryOffsets()[last]) +
                                probe.Pieces()[last].loaded.bytes.size();
        // The piece is encoded by the same codec and written there, so no entry points at it.
        const Bytes orphan = dialogue::EncodeText(u"Zebra\r\n***\r\n");
        std::copy(orphan.begin(), orphan.end(), image.begin() + static_cast<std::ptrdiff_t>(end));
        dialogue::DialogueStore store;
        RecordingMessages messages;
        const auto opened = openWindow(store, messages, image);
        QVERIFY(opened);
        TextForm1& window = *opened;
        // The store holds 1177 pieces though the list shows 1176 entries.
        QCOMPARE(store.Pieces().size(), std::size_t{1177});
        window.searchText()->setText(QStringLiteral("zebra"));
        window.find();
        // The found piece is shown with no row selected and a read-only box, since no entry owns
        // it.
        QCOMPARE(window.shownPiece(), 1176);
        QCOMPARE(window.windowTitle(), QStringLiteral("1176"));
        QCOMPARE(window.pointerList()->currentRow(), -1);
        QVERIFY(window.textBox()->isReadOnly());
        QCOMPARE(window.textBox()->toPlainText(), QStringLiteral("Zebra"));
        // The next find wraps to entry 0 and tells "Back at start of text."; the box becomes
        // editable again.
        window.find();
        QCOMPARE(window.pointerList()->currentRow(), 0);
        QVERIFY(!window.textBox()->isReadOnly());

        // Adding an entry while that piece is shown: it moves up, and leaving
        // it stores nothing into the new entry.
        // (The table is moved first: only a moved table takes more entries.)
        messages.answers = {true};
        window.tableButton();
        QCOMPARE(window.tableCommand()->text(), QStringLiteral("Add Entry"));
        QCOMPARE(store.Pieces().size(), std::size_t{1177});
        window.find();
        QCOMPARE(window.shownPiece(), 1176);
        // Adding an entry while the unlisted piece is shown tells nothing new (the only message is
        // still the earlier wrap), and the piece is now 1177 while the title still reads 1176.
        window.tableButton();
        QCOMPARE(told(messages), QStringList{QStringLiteral("Back at start of text.")});
        QCOMPARE(window.shownPiece(), 1177);
        QCOMPARE(window.windowTitle(), QStringLiteral("1176"));
        // Leaving that piece for the new entry stores nothing into it: entry 1176 stays "New" and
        // piece 1177 stays "Zebra".
        window.selectEntry(1176);
        QCOMPARE(store.Pieces()[1176].Text, u"New");
        QCOMPARE(window.textBox()->toPlainText(), QStringLiteral("New"));
        QCOMPARE(store.Pieces()[1177].Text, u"Zebra");
    }
};

// Creates the application the tests need for their widgets and runs every private slot in order.
QTEST_MAIN(TextForm1Test)
#include "TextForm1Test.moc"
