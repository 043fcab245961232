// The dialogue editor's Edit menu, driven offscreen on the sample image:
// Undo and Redo across entries, Revert Entry, and the keys in the text box.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "apps/Tessel_Dialogue/ShownSampleTest.h"
#include "apps/Tessel_Dialogue/TextForm1.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"

using namespace dialoguewindow;
using namespace testsupport;

namespace {

// What the box shows for a piece's text.
QString shown(const std::u16string& text) {
    // The box shows \n where the stored text holds \r\n.
    return QString::fromStdU16String(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace

// Each test starts from a freshly opened window on the untouched sample and closes it afterwards,
// so no undo history carries over between tests.
class TextForm1UndoTest : public dialoguetest::ShownSampleTest {
    Q_OBJECT

  private:
    std::u16string text(std::size_t entry) const { return store_->Pieces()[entry].Text; }

    // Entry `entry` shown, the box focused with its cursor at the end.
    void focusBox(int entry) {
        // The cursor is placed at the end so typed keys append to the entry, and the focus check
        // ensures the keys will reach the box.
        window_->selectEntry(entry);
        window_->textBox()->setFocus();
        window_->textBox()->moveCursor(QTextCursor::End);
        QVERIFY(window_->textBox()->hasFocus());
    }

  private slots:
    void initTestCase() { makeSample(); }

    void init() { openWindow(); }

    void cleanup() { closeWindow(); }

    void theEditMenuHoldsUndoRedoAndRevertEntry() {
        // The client area starts at 513 × 150, and the menu bar holds exactly File and then Edit.
        QCOMPARE(window_->clientArea()->size(), QSize(513, 150));
        QCOMPARE(window_->width(), 513);
        QVERIFY(window_->menuBar()->isVisible());
        QCOMPARE(window_->menuBar()->actions().size(), 2);
        QCOMPARE(window_->menuBar()->actions().front()->menu(), window_->fileMenu());
        QCOMPARE(window_->menuBar()->actions().back()->menu(), window_->editMenu());
        QCOMPARE(window_->editMenu()->title(), QStringLiteral("&Edit"));
        QStringList texts;
        for (QAction* action : window_->editMenu()->actions()) {
            texts << action->text();
        }
        // Separators show up as empty texts, so this list fixes both the order and where the
        // separators sit.
        QCOMPARE(texts, (QStringList{QStringLiteral("&Undo"), QStringLiteral("&Redo"), QString(),
                                     QStringLiteral("Revert &Entry"), QString(),
                                     QStringLiteral("&Wrap Text"), QStringLiteral("&Go to Entry…"),
                                     QStringLiteral("Re&place…")}));
        QCOMPARE(window_->undoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(window_->redoAction()->shortcuts(),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                      QKeySequence(Qt::CTRL | Qt::Key_Y)}));
        // Undo, Redo and Revert Entry all start disabled.
        for (QAction* action :
             {window_->undoAction(), window_->redoAction(), window_->revertAction()}) {
            QVERIFY(!action->isEnabled());
        }
        // The box's own undo is off, so Ctrl+Z in the box reaches the window's history, as the key
        // test below relies on.
        QVERIFY(!window_->textBox()->isUndoRedoEnabled());
    }

    void undoAndRedoCrossEntriesAndShowTheEntry() {
        const std::u16string three = text(3);
        const std::u16string seven = text(7);
        focusBox(3);
        QTest::keyClicks(window_->textBox(), QStringLiteral("ab"));
        QCOMPARE(text(3), three + u"ab");
        focusBox(7);
        QTest::keyClicks(window_->textBox(), QStringLiteral("x y"));
        QCOMPARE(text(7), seven + u"x~y");
        // Typing in entry 3 and then in entry 7 leaves two steps, and the undo label names the
        // newer one.
        QCOMPARE(window_->undoAction()->text(), QStringLiteral("&Undo Typing in entry 7"));

        window_->selectEntry(0);
        // Undo is triggered while entry 0 is shown: it undoes the latest step in entry 7, selects
        // that entry, titles the window "7", and relabels both actions for the next steps.
        window_->undoAction()->trigger();
        QCOMPARE(text(7), seven);
        QCOMPARE(text(3), three + u"ab");
        QCOMPARE(window_->pointerList()->currentRow(), 7);
        QCOMPARE(window_->windowTitle(), QStringLiteral("7"));
        QCOMPARE(window_->textBox()->toPlainText(), shown(seven));
        QCOMPARE(window_->undoAction()->text(), QStringLiteral("&Undo Typing in entry 3"));
        QCOMPARE(window_->redoAction()->text(), QStringLiteral("&Redo Typing in entry 7"));

        window_->undoAction()->trigger();
        QCOMPARE(text(3), three);
        QCOMPARE(window_->pointerList()->currentRow(), 3);
        QCOMPARE(window_->textBox()->toPlainText(), shown(three));
        // After both steps are undone, Undo is disabled.
        QVERIFY(!window_->undoAction()->isEnabled());

        window_->redoAction()->trigger();
        // Two redos reapply both edits in order, but the image file on disk is unchanged because
        // undo and redo never save.
        window_->redoAction()->trigger();
        QCOMPARE(text(3), three + u"ab");
        QCOMPARE(text(7), seven + u"x~y");
        QCOMPARE(window_->textBox()->toPlainText(), shown(seven + u"x~y"));
        QCOMPARE(ReadBytes(imagePath()), sample_);
    }

    void theKeysInTheFocusedBoxRunTheWindowsUndoAndRedo() {
        const std::u16string five = text(5);
        focusBox(5);
        QTest::keyClicks(window_->textBox(), QStringLiteral("hi"));
        // Ctrl+Z undoes, and both Ctrl+Shift+Z and Ctrl+Y redo, while focus stays in the text box.
        QTest::keyClick(window_->textBox(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(5), five);
        QCOMPARE(window_->textBox()->toPlainText(), shown(five));
        QTest::keyClick(window_->textBox(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(text(5), five + u"hi");
        QTest::keyClick(window_->textBox(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(5), five);
        QTest::keyClick(window_->textBox(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(text(5), five + u"hi");
        QCOMPARE(window_->textBox()->toPlainText(), shown(five + u"hi"));
    }

    void leavingTheBoxEndsTheTypingStep() {
        const std::u16string five = text(5);
        focusBox(5);
        // "a" and "b" are typed as one step; moving focus to the search field ends that step, so
        // "c" begins a new one and the first undo removes only "c".
        QTest::keyClicks(window_->textBox(), QStringLiteral("a"));
        QTest::keyClicks(window_->textBox(), QStringLiteral("b"));
        window_->searchText()->setFocus();
        focusBox(5);
        QTest::keyClicks(window_->textBox(), QStringLiteral("c"));
        window_->undo();
        QCOMPARE(text(5), five + u"ab");
        window_->undo();
        QCOMPARE(text(5), five);
    }

    void revertEntryPutsTheSavedTextBackAsOneStep() {
        const std::u16string four = text(4);
        focusBox(4);
        // Revert Entry is enabled only while the entry differs from its saved text.
        QVERIFY(!window_->revertAction()->isEnabled());
        QTest::keyClicks(window_->textBox(), QStringLiteral("xy"));
        QVERIFY(window_->revertAction()->isEnabled());
        // The revert is itself an undo step, so undoing it brings back "xy" and enables Revert
        // Entry again.
        window_->revertAction()->trigger();
        QCOMPARE(text(4), four);
        QCOMPARE(window_->textBox()->toPlainText(), shown(four));
        QVERIFY(!window_->revertAction()->isEnabled());
        QCOMPARE(window_->undoAction()->text(), QStringLiteral("&Undo Revert Entry"));
        window_->undoAction()->trigger();
        QCOMPARE(text(4), four + u"xy");
        QCOMPARE(window_->textBox()->toPlainText(), shown(four + u"xy"));
        QVERIFY(window_->revertAction()->isEnabled());
    }

    void saveEndsTheHistoryAndLaterUndoLeavesTheImage() {
        // A refused save keeps the step.
        window_->selectEntry(2);
        // The save of this text is refused with one message, yet the image stays as it was and the
        // typing step stays undoable.
        window_->textBox()->setPlainText(QStringLiteral("pasted space"));
        window_->save();
        QCOMPARE(messages_->shown.size(), std::size_t{1});
        messages_->shown.clear();
        QCOMPARE(ReadBytes(imagePath()), sample_);
        QCOMPARE(window_->undoAction()->text(), QStringLiteral("&Undo Typing in entry 2"));
        window_->undoAction()->trigger();

        focusBox(2);
        QTest::keyClicks(window_->textBox(), QStringLiteral("Q"));
        // A successful save writes the image and clears the whole history, so the Ctrl+Z and
        // Ctrl+Y that follow change neither the file nor the text.
        QTest::mouseClick(window_->saveCommand(), Qt::LeftButton);
        const Bytes written = ReadBytes(imagePath());
        QVERIFY(written != sample_);
        QVERIFY(!window_->undoAction()->isEnabled());
        QVERIFY(!window_->redoAction()->isEnabled());
        focusBox(2);
        QTest::keyClick(window_->textBox(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(window_->textBox(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(ReadBytes(imagePath()), written);
        QVERIFY(text(2).ends_with(u"Q"));
    }

    void anAddedEntryIsTakenBack() {
        // The yes/no question raised by the first table button press is answered yes; the image
        // read after that press is the one later compared.
        messages_->answers = {true};
        window_->tableButton();
        QCOMPARE(window_->tableCommand()->text(), QStringLiteral("Add Entry"));
        const Bytes moved = ReadBytes(imagePath());
        const int lines = window_->pointerList()->count();
        // The second press adds an entry, which becomes one undo step labelled Add Entry.
        window_->tableButton();
        QCOMPARE(window_->pointerList()->count(), lines + 1);
        QCOMPARE(window_->undoAction()->text(), QStringLiteral("&Undo Add Entry"));
        window_->selectEntry(lines);
        // Undoing the add removes the last row and selects the row before it; redo brings the row
        // back as "New" without writing the image.
        window_->undoAction()->trigger();
        QCOMPARE(window_->pointerList()->count(), lines);
        QCOMPARE(window_->pointerList()->currentRow(), lines - 1);
        QCOMPARE(window_->windowTitle(), QString::number(lines - 1));
        window_->redoAction()->trigger();
        QCOMPARE(window_->pointerList()->count(), lines + 1);
        QCOMPARE(window_->pointerList()->item(lines)->text(), QStringLiteral("New"));
        QCOMPARE(ReadBytes(imagePath()), moved);
    }
};

QTEST_MAIN(TextForm1UndoTest)
#include "TextForm1UndoTest.moc"
