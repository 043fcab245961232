// The dialogue editor's tools, driven offscreen on the sample image: the box
// preview, Wrap Text, Replace All, pasting, Go to Entry, the find highlight,
// resizing, scripts, the lengths and the question on closing.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <filesystem>
#include <memory>
#include <sstream>

#include "apps/Tessel_Dialogue/BoxPreview.h"
#include "apps/Tessel_Dialogue/ReplaceDialog.h"
#include "apps/Tessel_Dialogue/ScriptedOpenSave.h"
#include "apps/Tessel_Dialogue/ShownSampleTest.h"
#include "apps/Tessel_Dialogue/TextForm1.h"
#include "apps/Tessel_Dialogue/WindowTexts.h"
#include "apps/tessel-cli/DialogueCommand.h"
#include "core/dialogue/DialogueLayout.h"
#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/GameFont.h"
#include "core/dialogue/TextBox.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

using namespace dialoguewindow;
using namespace testsupport;
using Kind = dialogue::BoxGlyph::Kind;

namespace {

// The letters of one line of a page, spaces as spaces.
QString lineText(const dialogue::BoxLine& line) {
    // Glyph texts are joined in order, so a preview line can be compared with a plain string or
    // with a line from LayOutBox.
    QString text;
    for (const auto& glyph : line.glyphs) {
        text += QString::fromStdU16String(glyph.text);
    }
    return text;
}

// Counts matches that do not overlap, because each search resumes just past the previous match:
// "the the" holds "the" twice, while "aaa" holds "aa" once.
int countOf(const std::u16string& text, const std::u16string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::u16string::npos;
         at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

}  // namespace

// Each test gets a fresh window on the untouched sample: initTestCase builds the sample once, init
// opens the window before every test, and cleanup closes it afterwards, so no edit carries over
// from one test to the next.
class TextForm1ToolsTest : public dialoguetest::ShownSampleTest {
    Q_OBJECT

  private:
    std::string path(const char* name) const { return (dir_->path() / name).string(); }
    // Reads the store rather than the box, so a check confirms that an edit made through the
    // window reached the entry itself.
    std::u16string text(std::size_t entry) const { return store_->Pieces()[entry].Text; }

    // Entry `entry` shown and emptied, the box focused.
    void emptyBox(int entry) {
        // The text is selected and deleted with a key press, so the emptying goes through the
        // window's typing path like any later keys, and the check ensures the typing that follows
        // starts from an empty entry.
        window_->selectEntry(entry);
        window_->textBox()->setFocus();
        window_->textBox()->selectAll();
        QTest::keyClick(window_->textBox(), Qt::Key_Delete);
        QCOMPARE(text(static_cast<std::size_t>(entry)), u"");
    }

    void typeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Keys go to whichever widget has focus, so shortcuts land where a user's key press would
        // land instead of on a chosen widget.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // The command-line dialogue command runs in-process on string streams; only its error stream
    // is returned, for comparison with what the window shows.
    int runCli(const std::vector<std::string>& args, std::string* said = nullptr) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = cli::DialogueCommand(args, out, err);
        if (said != nullptr) {
            *said = err.str();
        }
        return status;
    }

    // A snapshot of every entry's current text, taken in store order, so it can be compared whole
    // after an operation that should change nothing.
    std::vector<std::u16string> allTexts() const {
        std::vector<std::u16string> all;
        for (const auto& piece : store_->Pieces()) {
            all.push_back(piece.Text);
        }
        return all;
    }

  private slots:
    void initTestCase() { makeSample(); }

    void init() { openWindow(); }

    void cleanup() { closeWindow(); }

    void thePreviewFollowsEveryKeystroke() {
        emptyBox(4);
        // "Hi you" fits on one line, so there is one page, and its glyph 2 is the space between
        // "Hi" and "you".
        QTest::keyClicks(window_->textBox(), QStringLiteral("Hi you"));
        const dialogue::BoxLayout* box = &window_->preview()->shownBox();
        QCOMPARE(box->pages.size(), std::size_t{1});
        QCOMPARE(lineText(box->pages[0].lines[0]), QStringLiteral("Hi you"));
        QCOMPARE(box->pages[0].lines[0].glyphs[2].kind, Kind::Space);
        QVERIFY(!box->pages[0].lines[0].cutWord);
        // A word over the 28th column is cut and marked, one key later.
        QTest::keyClicks(window_->textBox(), QStringLiteral(" there, farmer Jack, hello"));
        box = &window_->preview()->shownBox();
        QVERIFY(box->pages[0].lines[0].cutWord);
        QCOMPARE(box->cutWords, std::size_t{1});
        // Each line break opens a page, as in the game.
        for (int line = 0; line < 3; ++line) {
            typeKey(Qt::Key_Return);
            typeKey(Qt::Key_Return);
            QTest::keyClicks(window_->textBox(), QStringLiteral("x"));
        }
        box = &window_->preview()->shownBox();
        QCOMPARE(box->pages.size(), std::size_t{4});
        // The preview must agree page for page with LayOutBox run on the stored text, so the
        // window and the core share one layout.
        const dialogue::BoxLayout laidOut = dialogue::LayOutBox(text(4));
        QCOMPARE(box->pages.size(), laidOut.pages.size());
        QCOMPARE(lineText(box->pages[1].lines[0]), lineText(laidOut.pages[1].lines[0]));
        // Every page except the last ends with a prompt.
        QVERIFY(box->pages[2].prompt);
        QVERIFY(!box->pages[3].prompt);
        // The preview draws every page, a thin gap between them.
        QCOMPARE(window_->preview()->sizeHint().height(),
                 4 * (BoxPreview::kPageHeight + BoxPreview::kGap) + BoxPreview::kGap);
    }

    void thePreviewDrawsTheGamesOwnFont() {
        QVERIFY(window_->preview()->drawsGameFont());
        QVERIFY(window_->reportLine()->text().isEmpty());
        // A font pointer outside the image: the preview's own letters, told once.
        closeWindow();
        dialogue::LongPointer outside{0x00, 0x80, 0xFF};
        std::copy(outside.begin(), outside.end(),
                  sample_.begin() + 512 + dialogue::kFontTableAt + 3);
        openWindow();
        QVERIFY(!window_->preview()->drawsGameFont());
        QVERIFY(window_->reportLine()->text().contains(
            QStringLiteral("The font's group 1 (codes 040 on) points at ROM 0x")));
        QVERIFY(window_->reportLine()->text().endsWith(
            QStringLiteral("outside the image. The preview draws its own letters.")));
        window_->selectEntry(3);
        QVERIFY(!window_->preview()->shownBox().pages.empty());
        // The sample is restored so the tests that follow compare against the untouched image.
        sample_ = cli::BuildSampleImage();
    }

    void pagesTheGameDoesNotShowAreMarkedAndTold() {
        emptyBox(5);
        QTest::keyClicks(window_->textBox(),
                         QStringLiteral("Your grandfather often spoke of you and of your family "
                                        "and we hope you will like the life on the farm."));
        // The list tooltip shows the same message without the closing period that the pages line
        // adds.
        const QString told = QStringLiteral(
            "Page 1 of entry 5 runs 18 columns past the box: the game will not show them");
        QCOMPARE(window_->pagesLine()->text(), told + QLatin1Char('.'));
        const dialogue::BoxLayout& box = window_->preview()->shownBox();
        // The overlong text fills four lines on page 1, and the fourth is flagged hidden.
        QCOMPARE(box.pages[0].lines.size(), std::size_t{4});
        QVERIFY(box.pages[0].lines[3].hidden);
        // The preview grows past one page's height to draw the hidden line.
        QVERIFY(window_->preview()->sizeHint().height() >
                BoxPreview::kPageHeight + 2 * BoxPreview::kGap);
        // The list row for entry 5 carries the warning as its tooltip and gets a foreground
        // colour, both cleared again once the page fits.
        const QListWidgetItem* line = window_->pointerList()->item(5);
        QCOMPARE(line->toolTip(), told);
        QVERIFY(line->data(Qt::ForegroundRole).isValid());

        // Saved all the same, and told.
        QTest::mouseClick(window_->saveCommand(), Qt::LeftButton);
        QVERIFY(window_->reportLine()->text().endsWith(
            QStringLiteral("1 entry has a page the game will not wholly show: 5.")));
        QVERIFY(!window_->hasUnsavedChanges());

        // Wrap makes every page fit.
        window_->selectEntry(5);
        // Ctrl+W breaks the text into pages with a blank line (\r\n\r\n), which gives two pages
        // and clears every warning.
        typeKey(Qt::Key_W, Qt::ControlModifier);
        QVERIFY(text(5).find(u"\r\n\r\n") != std::u16string::npos);
        QVERIFY(window_->pagesLine()->text().isEmpty());
        QVERIFY(window_->pointerList()->item(5)->toolTip().isEmpty());
        QVERIFY(!window_->pointerList()->item(5)->data(Qt::ForegroundRole).isValid());
        QCOMPARE(window_->preview()->shownBox().pages.size(), std::size_t{2});
    }

    void ctrlWWrapsAndCtrlZTakesItBack() {
        emptyBox(6);
        QTest::keyClicks(window_->textBox(),
                         QStringLiteral("The rain helps the crops grow well this week."));
        const std::u16string typed = text(6);
        QVERIFY(window_->preview()->shownBox().cutWords > 0);
        // Ctrl+W must give exactly what WrapText gives for the typed text, update the box to
        // match, and leave no cut word.
        typeKey(Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(text(6), dialogue::WrapText(typed));
        QVERIFY(text(6) != typed);
        QCOMPARE(window_->textBox()->toPlainText(), QString::fromStdU16String(text(6)));
        QCOMPARE(window_->preview()->shownBox().cutWords, std::size_t{0});
        // One Ctrl+Z restores both the store and the box, so the wrap is a single undo step.
        typeKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(6), typed);
        QCOMPARE(window_->textBox()->toPlainText(), QString::fromStdU16String(typed));
    }

    void replaceAllCountsAndIsOneUndoStep_data() {
        // Each test row runs once with whole-word matching off and once with it on.
        QTest::addColumn<bool>("wholeWords");
        QTest::newRow("anywhere") << false;
        QTest::newRow("whole words") << true;
    }

    void replaceAllCountsAndIsOneUndoStep() {
        QFETCH(bool, wholeWords);
        std::vector<std::u16string> before;
        int anywhere = 0;
        int expected = 0;
        for (std::size_t entry = 0; entry < store_->EntryOffsets().size(); ++entry) {
            before.push_back(text(entry));
            anywhere += countOf(text(entry), u"the");
            // The expected count comes from ReplaceInText with the same options the dialog is
            // given, while the raw substring count serves as an upper bound.
            expected += static_cast<int>(
                dialogue::ReplaceInText(text(entry), u"the", u"teh", {}, wholeWords).count);
        }
        // More than one match is needed, so that undoing them all together shows that Replace All
        // is a single step.
        QVERIFY(expected > 1);
        // Whole-word matching must skip some occurrences, for example inside "there", while
        // matching anywhere must take every one.
        QCOMPARE(expected < anywhere, wholeWords);
        // Ctrl+H opens the replace dialog, which the window then exposes for filling in.
        typeKey(Qt::Key_H, Qt::ControlModifier);
        ReplaceDialog* dialog = window_->replaceDialog();
        QVERIFY(dialog && dialog->isVisible());
        dialog->findField()->setText(QStringLiteral("the"));
        dialog->withField()->setText(QStringLiteral("teh"));
        dialog->wholeWordsBox()->setChecked(wholeWords);
        QTest::mouseClick(dialog->replaceAllButton(), Qt::LeftButton);
        // The count is shown with Grouped formatting, both in the dialog and on the window's
        // report line.
        const QString told = QStringLiteral("Replaced %1 occurrences")
                                 .arg(Grouped(static_cast<std::size_t>(expected)));
        QCOMPARE(dialog->outcome()->text(), told);
        QCOMPARE(window_->reportLine()->text(), told);
        int left = 0;
        for (std::size_t entry = 0; entry < before.size(); ++entry) {
            left += countOf(text(entry), u"the");
        }
        // Only the replaced occurrences disappear, so the raw count drops by exactly the expected
        // number.
        QCOMPARE(left, anywhere - expected);
        // A single undo puts every entry back and leaves nothing more to undo.
        window_->undoAction()->trigger();
        for (std::size_t entry = 0; entry < before.size(); ++entry) {
            QCOMPARE(text(entry), before[entry]);
        }
        QVERIFY(!window_->undoAction()->isEnabled());
    }

    void pastedTextIsTypedText() {
        const std::u16string eight = text(8);
        window_->selectEntry(8);
        window_->textBox()->setFocus();
        window_->textBox()->moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(QStringLiteral("a b-c\nd\te"));
        typeKey(Qt::Key_V, Qt::ControlModifier);
        // Pasted text is converted as typed text is: space and tab become "~", "-" becomes "_",
        // and a line break becomes \r\n.
        QCOMPARE(text(8), eight + u"a~b_c\r\nd~e");
        // One step, as typing is.
        window_->undoAction()->trigger();
        QCOMPARE(text(8), eight);
    }

    void goToEntryShowsTheNumberGiven() {
        std::vector<int> lasts;
        std::optional<int> answer = 42;
        // The number prompt is scripted: it records the highest entry number it is offered and
        // returns whatever `answer` currently holds.
        window_->setNumberPrompt([&](int, int last) {
            lasts.push_back(last);
            return answer;
        });
        typeKey(Qt::Key_G, Qt::ControlModifier);
        // An answer of 42 selects row 42, titles the window "42" and shows that entry's text with
        // \n for \r\n.
        QCOMPARE(window_->pointerList()->currentRow(), 42);
        QCOMPARE(window_->windowTitle(), QStringLiteral("42"));
        QCOMPARE(window_->textBox()->toPlainText(),
                 QString::fromStdU16String(text(42)).replace(QStringLiteral("\r\n"),
                                                             QStringLiteral("\n")));
        // With no answer (as on a cancel) the shown entry stays 42.
        answer.reset();
        window_->goToAction()->trigger();
        QCOMPARE(window_->shownPiece(), 42);
        // Both calls offer 1175 as the last number.
        QCOMPARE(lasts, (std::vector<int>{1175, 1175}));
    }

    void findMarksTheMatchInTheText() {
        // "THE" is searched for in upper case, and the check finds the hit with a case-insensitive
        // search, so find ignores case.
        window_->searchText()->setText(QStringLiteral("THE"));
        window_->find();
        const int hit = window_->shownPiece();
        QVERIFY(hit >= 0);
        const QString shown = window_->textBox()->toPlainText();
        const qsizetype at = shown.indexOf(QStringLiteral("the"), 0, Qt::CaseInsensitive);
        QVERIFY(at >= 0);
        const QTextCursor cursor = window_->textBox()->textCursor();
        // The cursor selects the first match in the shown text, and one extra selection marks it.
        QCOMPARE(static_cast<qsizetype>(cursor.selectionStart()), at);
        QCOMPARE(cursor.selectedText(), shown.mid(at, 3));
        QCOMPARE(window_->textBox()->extraSelections().size(), 1);
        // Another entry shown: the mark goes.
        window_->selectEntry(hit + 1);
        QVERIFY(window_->textBox()->extraSelections().isEmpty());
    }

    void resizingGrowsTheTextAndThePreview() {
        // At the starting size the text box is 381 × 79 and the preview is hidden.
        QCOMPARE(window_->textBox()->size(), QSize(381, 79));
        QVERIFY(!window_->previewArea()->isVisible());
        const QSize first = window_->size();
        // The window grows by 900 × 200; the text box takes the full 200 of added height, and the
        // preview appears at least one page wide.
        window_->resize(first + QSize(900, 200));
        // QTRY waits, because the layout settles only after the resize events are processed.
        QTRY_VERIFY(window_->textBox()->width() > 381);
        QCOMPARE(window_->textBox()->height(), 79 + 200);
        QVERIFY(window_->previewArea()->isVisible());
        QVERIFY(window_->previewArea()->width() >= BoxPreview::kPageWidth);
        QVERIFY(window_->pointerList()->width() > 101);
        // The original size is also the least.
        window_->resize(100, 50);
        QTRY_COMPARE(window_->clientArea()->size(), TextForm1::kClientSize);
        QCOMPARE(window_->textBox()->geometry(), QRect(8, 15, 381, 79));
    }

    void scriptsRoundTripAsTheCommandLineDoes() {
        // ScriptedOpenSave supplies the file path in place of a dialog and records whether the
        // request was to save or to open.
        ScriptedOpenSave chooser;
        window_->setChooser(chooser);
        chooser.path = QString::fromStdString(path("window.txt"));
        window_->exportAction()->trigger();
        QVERIFY(chooser.seen.save);
        // The script names the image: the copy has the same name.
        std::filesystem::create_directories(dir_->path() / "cli");
        const std::string copy = path("cli/game.smc");
        WriteBytes(copy, sample_);
        QCOMPARE(runCli({"export", copy, path("cli.txt")}), 0);
        // The window's export and the command line's export of a same-named copy must produce
        // identical bytes.
        QCOMPARE(ReadBytes(path("window.txt")), ReadBytes(path("cli.txt")));

        // An edited script goes in as the command line puts it in.
        std::string script;
        for (const auto byte : ReadBytes(path("window.txt"))) {
            script += static_cast<char>(byte);
        }
        // "[5]\r\n" is five characters long, so the insertion lands at the very start of entry 5's
        // text.
        const auto at = script.find("[5]\r\n");
        QVERIFY(at != std::string::npos);
        script.insert(at + 5, "Translated~");
        WriteBytes(path("edited.txt"), BytesOf(script));
        // The same script is imported by the command line into the copy and by the window into its
        // image, and the two image files must then match byte for byte.
        QCOMPARE(runCli({"import", path("edited.txt"), copy}), 0);
        chooser.path = QString::fromStdString(path("edited.txt"));
        window_->selectEntry(5);
        window_->importAction()->trigger();
        // The import asks to open a file, not to save one.
        QVERIFY(!chooser.seen.save);
        QCOMPARE(ReadBytes(imagePath()), ReadBytes(copy));
        QVERIFY(ReadBytes(imagePath()) != sample_);
        QVERIFY(text(5).starts_with(u"Translated~"));
        // The entry shown stays shown, with its new text.
        QCOMPARE(window_->shownPiece(), 5);
        QCOMPARE(window_->pointerList()->currentRow(), 5);
        QVERIFY(window_->textBox()->toPlainText().startsWith(QStringLiteral("Translated~")));
        // The report states the import count followed by the same text a save report gives.
        QCOMPARE(window_->reportLine()->text(), QStringLiteral("Imported 1,176 entries. ") +
                                                    SaveReport(1, store_->lengths().blockFree));
    }

    void aRefusedImportLeavesEveryEntryAsItWas_data() {
        QTest::addColumn<bool>("tooLong");
        QTest::newRow("more than the block holds") << true;
        QTest::newRow("a character with no stored form") << false;
    }

    void aRefusedImportLeavesEveryEntryAsItWas() {
        QFETCH(bool, tooLong);
        std::string script = "[5]\r\nHello\r\n";
        if (tooLong) {
            // Each entry could hold its text; all of them do not fit.
            const std::size_t needed = store_->lengths().blockFree / 2 + 1;
            for (std::size_t given = 0, entry = 10; given < needed; given += 10000, ++entry) {
                script += "[" + std::to_string(entry) + "]\r\n" + std::string(10000, 'a') + "\r\n";
            }
        } else {
            script += "[6]\r\nso-so\r\n";
        }
        WriteBytes(path("refused.txt"), BytesOf(script));
        const std::string copy = path("copy.smc");
        WriteBytes(copy, sample_);
        std::string said;
        QVERIFY(runCli({"import", path("refused.txt"), copy}, &said) != 0);
        // The refused command-line import leaves the copy exactly as the sample was.
        QCOMPARE(ReadBytes(copy), sample_);

        // An edit made before stays, and so does its undo step.
        emptyBox(3);
        // An unsaved edit in entry 3 is made first, so the test can show that a refused import
        // touches neither it nor its undo step.
        QTest::keyClicks(window_->textBox(), QStringLiteral("Mine"));
        window_->selectEntry(7);
        const auto before = allTexts();
        const QString undoText = window_->undoAction()->text();
        ScriptedOpenSave chooser;
        window_->setChooser(chooser);
        chooser.path = QString::fromStdString(path("refused.txt"));
        window_->importAction()->trigger();

        // The refusal is shown once and must read exactly like the command line's error, minus the
        // "tessel-cli: " prefix and the newline.
        QCOMPARE(messages_->shown.size(), std::size_t{1});
        const std::string told = messages_->shown.front().text;
        messages_->shown.clear();
        QCOMPARE("tessel-cli: " + told + "\n", said);
        QVERIFY2(told.find(tooLong ? " bytes too many." : ", line 4: Entry 6 holds") !=
                     std::string::npos,
                 told.c_str());
        // Nothing changes after the refusal: entry texts, undo label, image file, shown entry, and
        // box text all stay as they were, and the report line stays empty.
        QVERIFY(allTexts() == before);
        QCOMPARE(text(3), u"Mine");
        QCOMPARE(window_->undoAction()->text(), undoText);
        QCOMPARE(ReadBytes(imagePath()), sample_);
        QCOMPARE(window_->shownPiece(), 7);
        QCOMPARE(window_->textBox()->toPlainText(),
                 QString::fromStdU16String(text(7)).replace(QStringLiteral("\r\n"),
                                                            QStringLiteral("\n")));
        QVERIFY(window_->reportLine()->text().isEmpty());
    }

    void closingWithUnsavedChangesAsksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saves");
        QTest::newRow("Cancel stays")
            << static_cast<int>(romimage::Answer::Cancel) << false << false;
        QTest::newRow("No discards") << static_cast<int>(romimage::Answer::No) << true << false;
        QTest::newRow("Yes saves") << static_cast<int>(romimage::Answer::Yes) << true << true;
    }

    void closingWithUnsavedChangesAsksFirst() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, saves);
        // Nothing changed: no question.
        window_->close();
        QVERIFY(messages_->asked.empty());
        window_->show();
        emptyBox(9);
        QTest::keyClicks(window_->textBox(), QStringLiteral("Closing time"));
        // The one question asked is answered from this list.
        messages_->threeWayAnswers = {static_cast<romimage::Answer>(answer)};
        window_->close();
        QCOMPARE(messages_->asked.size(), std::size_t{1});
        // The window stays open only when the answer is Cancel.
        QCOMPARE(window_->isVisible(), !closes);
        // What a save of the same edit writes, made apart.
        const std::string other = path("other.smc");
        WriteBytes(other, sample_);
        // A separate store applies the same edit (the typed space stored as "~") and saves to
        // another file, so the window's file can be compared with a known save.
        dialogue::DialogueStore apart;
        QVERIFY(apart.OpenImage(other).ok() && apart.ScanPointerTable().ok() &&
                apart.LoadPieces().ok());
        QVERIFY(apart.EditText(9, u"Closing~time").ok());
        QVERIFY(apart.SaveDialogue().ok());
        QCOMPARE(ReadBytes(imagePath()), saves ? ReadBytes(other) : sample_);
        // Answering No closes the window without saving, so the edit remains unsaved and the
        // window still reports changes.
        QCOMPARE(window_->hasUnsavedChanges(), !saves);
    }

    void saveReportsWhatItDid() {
        emptyBox(11);
        QTest::keyClicks(window_->textBox(), QStringLiteral("Short"));
        QTest::mouseClick(window_->saveCommand(), Qt::LeftButton);
        const dialogue::DialogueLengths lengths = store_->lengths();
        QCOMPARE(window_->reportLine()->text(),
                 QStringLiteral("Saved: 1 entry changed, %1 bytes free")
                     .arg(Grouped(lengths.blockFree)));
        QVERIFY(window_->reportLine()->text().contains(u','));
        // A second save with nothing changed reports 0 entries.
        QTest::mouseClick(window_->saveCommand(), Qt::LeftButton);
        QVERIFY(window_->reportLine()->text().startsWith(QStringLiteral("Saved: 0 entries")));
    }

    void lengthsFollowTheText() {
        emptyBox(12);
        const dialogue::DialogueLengths empty = store_->lengths();
        QVERIFY(window_->lengthsLine()->text().startsWith(
            QStringLiteral("Entry 12: %1 bytes.").arg(empty.entryBytes)));
        QTest::keyClicks(window_->textBox(), QStringLiteral("ab"));
        const dialogue::DialogueLengths typed = store_->lengths();
        // Two typed letters add 4 bytes to the entry.
        QCOMPARE(typed.entryBytes, empty.entryBytes + 4);
        QVERIFY(window_->lengthsLine()->text().contains(
            QStringLiteral("%1 bytes used, %2 free")
                .arg(Grouped(typed.blockUsed), Grouped(typed.blockFree))));
    }

    void aSaveThatCannotFitIsRefusedBeforeTrying() {
        window_->selectEntry(13);
        const std::size_t free = store_->lengths().blockFree;
        // Setting as many letters as there are free bytes overflows the block, because each letter
        // costs more than one byte.
        window_->textBox()->setPlainText(QString(static_cast<qsizetype>(free), u'a'));
        QVERIFY(!store_->lengths().fits);
        QVERIFY(window_->lengthsLine()->text().contains(QStringLiteral("do not fit")));
        // Free space is reported as zero rather than negative once the text does not fit.
        QCOMPARE(store_->lengths().blockFree, std::size_t{0});
        // The save is refused before anything is written: one message appears, the image is
        // untouched, and no report is given.
        QTest::mouseClick(window_->saveCommand(), Qt::LeftButton);
        QCOMPARE(messages_->shown.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(messages_->shown[0].text)
                    .contains(QStringLiteral("nothing was saved")));
        messages_->shown.clear();
        QCOMPARE(ReadBytes(imagePath()), sample_);
        QVERIFY(window_->reportLine()->text().isEmpty());
    }

    void theListShowsNumbersOffsetsAndFirstWords() {
        const QAbstractItemModel* model = window_->pointerList()->model();
        // Each row's full line is kept under Qt::UserRole + 1: the entry number right-aligned in
        // four characters, two spaces, the row's item text, then the first words with spaces shown
        // as spaces.
        const QString line = model->index(12, 0).data(Qt::UserRole + 1).toString();
        QVERIFY2(
            line.startsWith(QStringLiteral("  12  ") + window_->pointerList()->item(12)->text()),
            qPrintable(line));
        QVERIFY(!line.contains(u'~'));
        // After a save that moves texts the line follows the new offset.
        emptyBox(2);
        QTest::keyClicks(window_->textBox(), QStringLiteral("Now longer than before it was"));
        // The item text is left-aligned in six characters (arg with -6), and the first words are
        // cut at 24 characters with "…" appended: "Now longer than before i" is 24.
        QCOMPARE(model->index(2, 0).data(Qt::UserRole + 1).toString(),
                 QStringLiteral("   2  %1  Now longer than before i…")
                     .arg(window_->pointerList()->item(2)->text(), -6));
        // The save moves the texts after entry 2, so entry 12's line takes its new offset from
        // EntryLine while the row's item text still matches characters 6 to 11 of the old line.
        window_->save();
        const QString moved = model->index(12, 0).data(Qt::UserRole + 1).toString();
        QVERIFY(moved.contains(
            QString::fromStdString(dialogue::EntryLine(store_->SavedOffsets()[12]))));
        QVERIFY(moved != line);
        QCOMPARE(window_->pointerList()->item(12)->text(), line.mid(6, 6).trimmed());
    }
};

QTEST_MAIN(TextForm1ToolsTest)
#include "TextForm1ToolsTest.moc"
