// The rest of the shared kit: menu pictures, the file chooser, the icons,
// the splash and the solidity colours.

#include <QBuffer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <string>
#include <vector>

#include "core/menus/LoadedMenus.h"
#include "support/QtPaths.h"
#include "support/TempDir.h"
#include "widgets/FileChooser.h"
#include "widgets/Icons.h"
#include "widgets/MenuPictures.h"
#include "widgets/SolidityColours.h"
#include "widgets/SplashWindow.h"

using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Encodes the image as BMP into an in-memory QBuffer and copies the bytes out, the form in which a
// loaded menu holds its picture here.
std::vector<std::uint8_t> bmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return {bytes.begin(), bytes.end()};
}

using testsupport::qpath;

// Writes a single byte so that a file of that name exists; its contents do not matter to the
// chooser tests.
void touch(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> one{1};
    WriteBytes(path, one);
}

// Each name must load as an icon, exist as :/icons/<name>.svg and draw a mostly opaque 32×32
// pixmap.
const QStringList kIconNames = {
    QStringLiteral("cartridge"),
    QStringLiteral("dialogue"),
    QStringLiteral("dorvane"),
    QStringLiteral("find"),
    QStringLiteral("flip-horizontal"),
    QStringLiteral("flip-vertical"),
    QStringLiteral("folder-globe"),
    QStringLiteral("help"),
    QStringLiteral("key"),
    QStringLiteral("open"),
    QStringLiteral("paintbrush"),
    QStringLiteral("patch"),
    QStringLiteral("priority-off"),
    QStringLiteral("priority-on"),
    QStringLiteral("save"),
    QStringLiteral("tessel"),
};

}  // namespace

class WidgetKitTest : public QObject {
    Q_OBJECT

  private slots:
    // Ranch_A holds a real BMP. Ranch_B starts with 'B','M' but cannot be decoded, so it gets a
    // null picture and a message naming it. Ranch_C already carries its own problem text, so it
    // gets neither a picture nor a second message.
    void menuPicturesDecodeAndNameThePictureThatCannotBeRead() {
        QImage picture(128, 176, QImage::Format_RGB32);
        picture.fill(QColor(10, 20, 30));
        picture.setPixelColor(16 * 3 + 1, 16 * 2 + 1, QColor(200, 100, 0));
        menufile::LoadedMenus menus;
        menus.menus.push_back({"Ranch_A", {}, bmpBytes(picture), {}});
        menus.menus.push_back({"Ranch_B", {}, {'B', 'M', 0, 1, 2, 3}, {}});
        menus.menus.push_back({"Ranch_C", {}, {}, "The menu Ranch_C has no XXX marker."});
        const std::vector<widgets::MenuPicture> shown = widgets::LoadMenuPictures(menus);
        QCOMPARE(shown.size(), std::size_t{3});
        QCOMPARE(shown[0].picture.size(), QSize(128, 176));
        QVERIFY(shown[0].unreadable.empty());
        QVERIFY(shown[1].picture.isNull());
        QCOMPARE(shown[1].unreadable,
                 std::string("The picture of the menu Ranch_B cannot be read."));
        // A menu that could not be read reports itself; its picture adds nothing.
        QVERIFY(shown[2].picture.isNull());
        QVERIFY(shown[2].unreadable.empty());

        // The 128-wide picture holds 8 columns of 16-pixel cells, so cell 19 is row 2, column 3,
        // at pixel (48,32). The marked pixel (49,33) therefore shows at (1,1) of the cut-out cell.
        const QImage cell = widgets::MenuCellPicture(shown[0].picture, 2 * 8 + 3);
        QCOMPARE(cell.size(), QSize(16, 16));
        QCOMPARE(cell.pixelColor(1, 1), QColor(200, 100, 0));
        QCOMPARE(cell.pixelColor(0, 0), QColor(10, 20, 30));
    }

    // A file without the expected marker still loads as one menu with its problem set.
    // LoadMenuPictures then adds no message of its own. A folder that does not exist yields no
    // menus and so no pictures.
    void aDamagedOrMissingCompiledMenuGivesNoPictureAndOneMessage() {
        TempDir folder;
        const std::string text = "no marker here";
        WriteBytes(folder / "Ranch_Damaged", std::vector<std::uint8_t>(text.begin(), text.end()));
        const menufile::LoadedMenus loaded = menufile::LoadCompiledMenus(folder.path(), "ranch");
        QCOMPARE(loaded.menus.size(), std::size_t{1});
        QVERIFY(!loaded.menus[0].problem.empty());
        const auto shown = widgets::LoadMenuPictures(loaded);
        QCOMPARE(shown.size(), std::size_t{1});
        QVERIFY(shown[0].picture.isNull());
        QVERIFY(shown[0].unreadable.empty());

        const auto none =
            widgets::LoadMenuPictures(menufile::LoadCompiledMenus(folder / "missing", ""));
        QVERIFY(none.empty());
    }

    // The upper-case patterns still match farm.smc, b.smc and Other.SFC. notes.txt, x.smc.bak and
    // the folder sub.smc are left out. The order b, farm, Other ignores letter case. A plain setup
    // has no OPEN or MAKE NEW button and no labels. Moving to the empty folder sub.smc empties the
    // list.
    void theChooserListsMatchingFilesInNameOrderAnyLetterCase() {
        TempDir folder;
        for (const char* name : {"farm.smc", "Other.SFC", "b.smc", "notes.txt", "x.smc.bak"}) {
            touch(folder / name);
        }
        std::filesystem::create_directories(folder / "sub.smc");
        widgets::FileChooserSetup setup;
        setup.caption = QStringLiteral("Open what SMC file?");
        setup.folder = qpath(folder.path());
        setup.patterns = {QStringLiteral("*.SMC"), QStringLiteral("*.SFC")};
        widgets::FileChooser chooser(setup);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Open what SMC file?"));
        QCOMPARE(chooser.files(), (QStringList{QStringLiteral("b.smc"), QStringLiteral("farm.smc"),
                                               QStringLiteral("Other.SFC")}));
        QCOMPARE(chooser.folder(), qpath(folder.path()));
        // Plain: "CANCEL" alone, no folder line, no titles.
        QVERIFY(!chooser.openButton());
        QVERIFY(!chooser.makeNewButton());
        QCOMPARE(chooser.cancelButton()->text(), QStringLiteral("CANCEL"));
        QVERIFY(chooser.findChildren<QLabel*>().isEmpty());

        chooser.setFolder(qpath(folder / "sub.smc"));
        QVERIFY(chooser.files().isEmpty());
    }

    void theChooserChoosesCancelsAndMakesNew() {
        TempDir folder;
        touch(folder / "Barn.zkm");
        std::vector<QWidget*> askedOver;
        std::vector<std::optional<QString>> answers = {std::nullopt, QStringLiteral("  "),
                                                       QStringLiteral("Coop")};
        widgets::FileChooserSetup setup;
        setup.caption = QStringLiteral("Open MENU");
        setup.folder = qpath(folder.path());
        setup.patterns = {QStringLiteral("*.zkm")};
        setup.titled = true;
        setup.openButton = true;
        setup.makeNewButton = true;
        setup.makeNewAllowed = true;
        // Hands out the prepared answers in order and records the parent each question was asked
        // over.
        setup.askNewName = [&](QWidget* parent) {
            askedOver.push_back(parent);
            auto answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        widgets::FileChooser chooser(setup);
        QCOMPARE(chooser.openButton()->text(), QStringLiteral("OPEN"));
        QVERIFY(chooser.openButton()->isDefault());
        QStringList labels;
        for (const QLabel* label : chooser.findChildren<QLabel*>()) {
            labels << label->text();
        }
        QVERIFY(labels.contains(QStringLiteral("Folders:")));
        QVERIFY(labels.contains(QStringLiteral("Files (*.zkm):")));
        QVERIFY(labels.contains(QDir::toNativeSeparators(qpath(folder.path()))));

        QSignalSpy rejected(&chooser, &QDialog::rejected);
        // With no file selected, OPEN rejects the dialog and leaves the outcome Cancelled with no
        // chosen file.
        chooser.openButton()->click();  // nothing selected: as CANCEL
        QCOMPARE(rejected.count(), 1);
        QCOMPARE(chooser.outcome(), widgets::FileChooser::Outcome::Cancelled);
        QVERIFY(chooser.chosenFile().isEmpty());

        chooser.selectFile(QStringLiteral("Barn.zkm"));
        chooser.openButton()->click();
        QCOMPARE(chooser.outcome(), widgets::FileChooser::Outcome::Chosen);
        QCOMPARE(chooser.chosenFile(), qpath(folder / "Barn.zkm"));

        // A cancelled or blank name leaves the earlier Chosen outcome in place. Only "Coop"
        // switches to MakeNew, and it also clears the chosen file. All three questions are asked
        // over the chooser itself.
        chooser.makeNewButton()->click();  // cancelled
        chooser.makeNewButton()->click();  // blank
        QCOMPARE(chooser.outcome(), widgets::FileChooser::Outcome::Chosen);
        chooser.makeNewButton()->click();
        QCOMPARE(chooser.outcome(), widgets::FileChooser::Outcome::MakeNew);
        QCOMPARE(chooser.newName(), QStringLiteral("Coop"));
        QVERIFY(chooser.chosenFile().isEmpty());
        QCOMPARE(askedOver, (std::vector<QWidget*>(3, &chooser)));

        setup.makeNewAllowed = false;
        widgets::FileChooser refused(setup);
        QVERIFY(!refused.makeNewButton()->isEnabled());
    }

    // A missing folder is kept as given unless currentFolderWhenMissing is set; then the current
    // path is used. With that flag set, an empty folder also falls back to the current path.
    void aMissingStartFolderFallsBackOnlyWhenAskedTo() {
        widgets::FileChooserSetup setup;
        setup.folder = QStringLiteral("/no/such/folder/here");
        setup.patterns = {QStringLiteral("*.smc")};
        QCOMPARE(widgets::FileChooser(setup).folder(), setup.folder);
        setup.currentFolderWhenMissing = true;
        QCOMPARE(widgets::FileChooser(setup).folder(), QDir::currentPath());
        setup.folder.clear();
        QCOMPARE(widgets::FileChooser(setup).folder(), QDir::currentPath());
    }

    // The folder tree loads in the background, so the test waits up to ten seconds for the start
    // folder to show. The start folder's parent is expanded either way. The start folder itself,
    // which has an inner folder to expand, opens only when openStartFolder is true.
    void theTreeOpensDownToTheStartFolderAndOpensItOnlyWhenAsked() {
        TempDir root;
        const std::filesystem::path start = root / "a" / "b" / "start";
        std::filesystem::create_directories(start / "inner");
        for (const bool open : {false, true}) {
            widgets::FileChooserSetup setup;
            setup.folder = qpath(start);
            setup.patterns = {QStringLiteral("*.smc")};
            setup.openStartFolder = open;
            widgets::FileChooser chooser(setup);
            chooser.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            QTRY_VERIFY_WITH_TIMEOUT(chooser.startFolderShown(), 10000);
            const QModelIndex current = chooser.folderTree()->currentIndex();
            QVERIFY(chooser.folderTree()->isExpanded(current.parent()));
            QCOMPARE(chooser.folderTree()->isExpanded(current), open);
        }
    }

    // Each letter becomes a bracket holding its lower and upper case, digits and the dot stay as
    // they are, and a star goes in front.
    void caseBlindPatternsSpellOutEachLetter() {
        QCOMPARE(widgets::CaseBlindPatterns({QStringLiteral(".smc"), QStringLiteral(".s1c")}),
                 (QStringList{QStringLiteral("*.[sS][mM][cC]"), QStringLiteral("*.[sS]1[cC]")}));
    }

    // More than 100 of the 1024 pixels must be fully opaque, so an icon that draws nothing fails.
    // An unknown name gives a null icon.
    void everyIconLoadsFromTheResources() {
        for (const QString& name : kIconNames) {
            const QIcon icon = widgets::KitIcon(name);
            QVERIFY2(!icon.isNull(), qPrintable(name));
            QVERIFY2(!icon.availableSizes().isEmpty(), qPrintable(name));
            QVERIFY2(QFile::exists(QStringLiteral(":/icons/%1.svg").arg(name)), qPrintable(name));
            const QImage drawn = widgets::KitPixmap(name).toImage();
            QCOMPARE(drawn.size(), QSize(32, 32));
            int opaque = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    opaque += qAlpha(drawn.pixel(x, y)) == 255 ? 1 : 0;
                }
            }
            QVERIFY2(opaque > 100, qPrintable(name));
        }
        QVERIFY(widgets::KitIcon(QStringLiteral("no-such-icon")).isNull());
    }

    void iconsKeepTheirColours() {
        // A few pixels well inside flat parts of the drawings.
        QCOMPARE(widgets::KitPixmap(QStringLiteral("tessel")).toImage().pixelColor(0, 0),
                 QColor(72, 152, 56));
        QCOMPARE(widgets::KitPixmap(QStringLiteral("tessel")).toImage().pixelColor(31, 31),
                 QColor(56, 104, 200));
        QCOMPARE(widgets::KitPixmap(QStringLiteral("open")).toImage().pixelColor(16, 18),
                 QColor(230, 190, 80));
        QCOMPARE(widgets::KitPixmap(QStringLiteral("help")).toImage().pixelColor(6, 16),
                 QColor(60, 170, 70));
        QCOMPARE(widgets::KitPixmap(QStringLiteral("cartridge")).toImage().pixelColor(16, 22),
                 QColor(200, 40, 40));
    }

    // The hot spot given, (0,31), is kept, and the cursor's pixmap is 32×32.
    void theCursorKeepsItsHotSpot() {
        const QCursor cursor = widgets::KitCursor(QStringLiteral("paintbrush"), 0, 31);
        QCOMPARE(cursor.hotSpot(), QPoint(0, 31));
        QCOMPARE(cursor.pixmap().size(), QSize(32, 32));
    }

    // The window takes the picture's size, has no frame, is a splash-screen window, and shows the
    // picture at its centre.
    void theSplashIsThePictureAlone() {
        QImage picture(307, 204, QImage::Format_RGB32);
        picture.fill(QColor(1, 2, 3));
        widgets::SplashWindow splash(picture);
        QCOMPARE(splash.size(), QSize(307, 204));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(splash.windowType(), Qt::SplashScreen);
        QCOMPARE(splash.grab().toImage().pixelColor(150, 100), QColor(1, 2, 3));
    }

    // Index 7 gives the same colour as index 2.
    void solidityHasThreeColours() {
        QCOMPARE(widgets::kSolidityPictures, 3);
        QCOMPARE(widgets::SolidityColour(0), QColor(255, 255, 255));
        QCOMPARE(widgets::SolidityColour(1), QColor(0, 0, 0));
        QCOMPARE(widgets::SolidityColour(2), QColor(255, 102, 0));
        QCOMPARE(widgets::SolidityColour(7), QColor(255, 102, 0));
    }
};

QTEST_MAIN(WidgetKitTest)
#include "WidgetKitTest.moc"
