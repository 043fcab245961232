// Dorvane's windows that need no patch: the splash, the areas dialog Form1
// and the chooser CF1.

#include <QApplication>
#include <QComboBox>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <string>
#include <vector>

#include "apps/Dorvane/CF1.h"
#include "apps/Dorvane/DorvaneStartup.h"
#include "apps/Dorvane/Form1.h"
#include "apps/Dorvane/PointerWindow.h"
#include "apps/Dorvane/RecordingPrompts.h"
#include "support/TempDir.h"

using namespace dorvane;
using namespace dorvanetest;
using namespace testsupport;

// A plain QObject test: none of these windows needs the sample image or a patch.
class DorvaneDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void theSplashClosesWhenTheWindowAppears() {
        TempDir program;
        auto [prompts, messages] = Doubles{};
        // The menus folder lies inside a new temporary folder, so the startup does not use files
        // of a real installation.
        DorvaneStartup startup(program / "menus", prompts, messages, 0);
        QSignalSpy shown(&startup, &DorvaneStartup::shown);
        startup.start();
        QVERIFY(startup.splash()->isVisible());
        // Waits up to five seconds for the startup to signal that its window is shown.
        QVERIFY(shown.wait(5000));
        QVERIFY(startup.window()->isVisible());
        QVERIFY(!startup.splash()->isVisible());
        // Closed so the test leaves no window open.
        startup.window()->close();
    }

    void form1ChoosesAnAreaAndHasNoCloseBox() {
        QStringList helps;
        // The help callback only records the text it is given, so the test can inspect it.
        Form1 dialog([&](QWidget*, const QString& text) { helps << text; });
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Available Areas (to appear in)"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        // Combo indexes are not area numbers: entry 27 is area 31.
        QCOMPARE(dialog.areaList()->count(), 28);
        QCOMPARE(dialog.areaList()->itemText(0), QStringLiteral("00 = RANCH"));
        QCOMPARE(dialog.areaList()->itemText(27), QStringLiteral("31 = Mountain Top"));
        // OK stays disabled until an area has been activated.
        QVERIFY(!dialog.okButton()->isEnabled());
        QTest::mouseClick(dialog.helpButton(), Qt::LeftButton);
        QCOMPARE(helps.size(), 1);
        QVERIFY(helps[0].startsWith(QStringLiteral("1) Other AREAS can be chosen.")));
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.show();
        dialog.areaList()->setCurrentIndex(11);
        // setCurrentIndex does not emit activated, so the test emits it as a user's pick would.
        emit dialog.areaList()->activated(11);
        QVERIFY(dialog.okButton()->isEnabled());
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(dialog.chosenEntry(), std::optional<int>(11));
    }

    // Eleven nested folders, each level with three sibling folders, put the target far down the
    // tree, where it has to be scrolled into view.
    void cf1OpensItsTreeAtItsFolder() {
        TempDir root;
        std::filesystem::path deep = root.path();
        for (const char* step : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}) {
            deep /= step;
            for (int sibling = 0; sibling < 3; ++sibling) {
                std::filesystem::create_directories(deep.parent_path() /
                                                    (std::string(step) + std::to_string(sibling)));
            }
        }
        std::filesystem::create_directories(deep);
        CF1 chooser(QStringLiteral("Open what SMC file?"), QStringLiteral("*.SMC;*.SFC"),
                    qpath(deep));
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        QTreeView* tree = chooser.folderTree();
        // True only when the tree's current index is the deep folder and its row lies fully inside
        // the viewport.
        const auto shown = [&] {
            const QModelIndex current = tree->currentIndex();
            const QRect row = tree->visualRect(current);
            return current.isValid() &&
                   current.data(QFileSystemModel::FilePathRole).toString() == qpath(deep) &&
                   row.top() >= 0 && row.bottom() <= tree->viewport()->rect().bottom();
        };
        // QFileSystemModel loads folders in the background, so the check is retried for up to ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 10000);
        QCOMPARE(chooser.shownFolder(), qpath(deep));
    }

    void cf1ListsMatchingFilesAndChoosesByDoubleClick() {
        TempDir folder;
        // Only the first two names match the filter; the filter matches regardless of case, so
        // both .smc and .SFC are listed.
        for (const char* name : {"farm.smc", "other.SFC", "farm.DVP", "notes.txt"}) {
            WriteBytes(folder / name, Bytes{1});
        }
        CF1 chooser(QStringLiteral("Open what SMC file?"), QStringLiteral("*.SMC;*.SFC"),
                    qpath(folder.path()));
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Open what SMC file?"));
        QCOMPARE(chooser.cancelButton()->text(), QStringLiteral("CANCEL"));
        chooser.show();
        QListWidget* list = chooser.fileList();
        QCOMPARE(chooser.files(),
                 (QStringList{QStringLiteral("farm.smc"), QStringLiteral("other.SFC")}));
        const QList<QListWidgetItem*> farm =
            list->findItems(QStringLiteral("farm.smc"), Qt::MatchExactly);
        QCOMPARE(farm.size(), 1);
        QSignalSpy accepted(&chooser, &QDialog::accepted);
        const QPoint at = list->visualItemRect(farm.constFirst()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(chooser.chosenFile(), qpath(folder / "farm.smc"));
        // The base path is the chosen file's path without its extension.
        QCOMPARE(chooser.basePath(), qpath(folder / "farm"));

        CF1 cancelled(QStringLiteral("Open what pointer patch?"), QStringLiteral("*.DVP"),
                      qpath(folder.path()));
        QSignalSpy rejected(&cancelled, &QDialog::rejected);
        cancelled.show();
        // Cancel rejects the dialog and leaves no file chosen.
        QTest::mouseClick(cancelled.cancelButton(), Qt::LeftButton);
        QCOMPARE(rejected.count(), 1);
        QVERIFY(cancelled.chosenFile().isEmpty());
    }
};

QTEST_MAIN(DorvaneDialogsTest)
#include "DorvaneDialogsTest.moc"
