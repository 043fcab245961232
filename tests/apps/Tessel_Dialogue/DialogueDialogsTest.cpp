// The dialogue editor's open dialog and message boxes, offscreen.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "apps/Tessel_Dialogue/OpenSave.h"
#include "apps/Tessel_Dialogue/ScriptedOpenSave.h"
#include "core/dialogue/EditorTexts.h"
#include "widgets/MessageBoxes.h"

using namespace dialoguewindow;

// Drives the real message boxes and a scripted open/save dialog, checking the texts, icons and
// properties the dialogue editor relies on.
class DialogueDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // Shows one box of each kind, a warning and then an information box. The timer is needed
    // because warn and inform do not return until their modal box is answered.
    void errorsShowTheWarningIconAndNewsTheInformationIcon() {
        widgets::MessageBoxes boxes;
        for (const bool warning : {true, false}) {
            QMessageBox::Icon seen = QMessageBox::NoIcon;
            QString text;
            QString title;
            // Answers the box as soon as it is up.
            QTimer poll;
            // Every 10 ms it looks for the active modal widget. Once that is a QMessageBox, it
            // records the icon, text and title and clicks Ok, which lets warn or inform return.
            connect(&poll, &QTimer::timeout, [&] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    seen = box->icon();
                    text = box->text();
                    title = box->windowTitle();
                    box->button(QMessageBox::Ok)->click();
                }
            });
            // The timer is local to each pass of the loop, so it stops when that pass ends and
            // never answers the next box.
            poll.start(10);
            if (warning) {
                boxes.warn(std::string(dialogue::kMessageTitle), "Refused.\r\nNothing was saved.");
            } else {
                boxes.inform(std::string(dialogue::kMessageTitle),
                             std::string(dialogue::kBackAtStart));
            }
            QCOMPARE(title, QStringLiteral("Tessel_Dialogue"));
            QCOMPARE(seen, warning ? QMessageBox::Warning : QMessageBox::Information);
            // The warning's \r\n must come back as a single \n in the box's text.
            QCOMPARE(text, warning ? QStringLiteral("Refused.\nNothing was saved.")
                                   : QStringLiteral("Back at start of text."));
        }
    }

    // Starts from the default properties, then checks how a |-separated filter is stored as
    // NUL-separated pairs ending in a double NUL.
    void openSaveKeepsItsProperties() {
        ScriptedOpenSave dialog;
        QCOMPARE(dialog.Filter(), QStringLiteral("All Files (*.*)|*.*"));
        QCOMPARE(dialog.storedFilter(), QStringLiteral("All Files (*.*)") + QChar(u'\0') +
                                            QStringLiteral("*.*") + QChar(u'\0') + QChar(u'\0'));
        QCOMPARE(dialog.InitDir(), QStringLiteral("C:\\"));
        QCOMPARE(dialog.MaxFileSize(), qint16{260});
        QCOMPARE(dialog.FilterIndex(), qint16{1});
        QCOMPARE(dialog.CancelError(), false);
        QCOMPARE(dialog.Flags(), qint32{0});
        QCOMPARE(dialog.hWnd(), qint32{0});

        // A trailing | is dropped: Filter() gives the text back without it, while the stored form
        // still ends in two NULs.
        dialog.setFilter(QStringLiteral("Images|*.smc;*.sfc|"));
        QCOMPARE(dialog.storedFilter(), QStringLiteral("Images") + QChar(u'\0') +
                                            QStringLiteral("*.smc;*.sfc") + QChar(u'\0') +
                                            QChar(u'\0'));
        QCOMPARE(dialog.Filter(), QStringLiteral("Images|*.smc;*.sfc"));

        // Cancelling leaves everything; with CancelError it fails (32755).
        QVERIFY(dialog.ShowOpen().ok());
        QVERIFY(dialog.FileName().isEmpty());
        // The stored filter reaches Qt in its own form: the name with its patterns in brackets,
        // the semicolons turned into spaces.
        QCOMPARE(dialog.seen.nameFilters, QStringList{QStringLiteral("Images (*.smc *.sfc)")});
        dialog.setCancelError(true);
        const romimage::Status cancelled = dialog.ShowSave();
        QVERIFY(!cancelled.ok());
        QCOMPARE(cancelled.error(), std::string("Cancel was selected"));
        QCOMPARE(OpenSave::kCancelNumber, 32755);
        QVERIFY(dialog.seen.save);
        QVERIFY(dialog.FileName().isEmpty());

        // A choice: the path padded with NULs, its name and extension.
        dialog.path = QStringLiteral("/roms/Farm Game.smc");
        dialog.filterIndex = 0;
        // The script's filterIndex of 0 comes back as FilterIndex 1 below.
        QVERIFY(dialog.ShowOpen().ok());
        const QString name = dialog.FileName();
        // 261 characters are the 260 of MaxFileSize plus one, with NULs after the path.
        QCOMPARE(name.size(), 261);
        QCOMPARE(name.left(name.indexOf(QChar(u'\0'))), QStringLiteral("/roms/Farm Game.smc"));
        QCOMPARE(dialog.FileTitle(), QStringLiteral("Farm Game.smc"));
        // In the 19-character path "/roms/Farm Game.smc" the dot sits at index 15, so the
        // extension starts at 16.
        QCOMPARE(dialog.FileExt(), qint16{16});
        QCOMPARE(dialog.FilterIndex(), qint16{1});
        // The next dialog starts with that file.
        QVERIFY(dialog.ShowOpen().ok());
        // The path just chosen is offered as the starting file the next time.
        QCOMPARE(dialog.seen.fileName, QStringLiteral("/roms/Farm Game.smc"));

        // A path longer than MaxFileSize fails like a cancel.
        dialog.setMaxFileSize(10);
        dialog.setCancelError(false);
        dialog.path = QStringLiteral("/a/much/longer/path.smc");
        QVERIFY(dialog.ShowOpen().ok());
        QCOMPARE(dialog.FileTitle(), QStringLiteral("Farm Game.smc"));
    }
};

// Builds the application and runs each private slot as a test.
QTEST_MAIN(DialogueDialogsTest)
#include "DialogueDialogsTest.moc"
