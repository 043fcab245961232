// The menu designer's windows, driven offscreen with its modal pieces
// replaced by answers the tests give.

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <deque>
#include <functional>
#include <memory>
#include <sstream>

#include "apps/Zarnick/CF1.h"
#include "apps/Zarnick/DesignerDialogs.h"
#include "apps/Zarnick/Form1.h"
#include "apps/Zarnick/InputForm.h"
#include "apps/Zarnick/ZarnickFakes.h"
#include "apps/tessel-cli/MenusCommand.h"
#include "core/image/Messages.h"
#include "core/image/Version.h"
#include "core/menus/MenuFiles.h"
#include "core/sample/SampleImage.h"
#include "support/RecordingMessages.h"
#include "support/TempDir.h"
#include "widgets/CellPictureGrid.h"
#include "widgets/Icons.h"

using namespace zarnick;
using testsupport::ReadBytes;
using testsupport::RecordingMessages;
using testsupport::TempDir;
using testsupport::WriteBytes;
using namespace zarnicktest;

// Each slot drives a real Form1 or CF1 on a new temporary menus folder. FakeDialogs answers
// choosers and prompts from its queues, and RecordingMessages collects every message instead of
// showing it.
class ZarnickWindowTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<TempDir> dir_;
    std::filesystem::path menus_;
    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<RecordingMessages> messages_;

    // These helpers read the k-th recorded message. at() throws on an index past the end.
    QString shownTitle(std::size_t k) const {
        return QString::fromStdString(messages_->shown.at(k).title);
    }
    QString shownText(std::size_t k) const {
        return QString::fromStdString(messages_->shown.at(k).text);
    }
    bool shownAsError(std::size_t k) const {
        return messages_->shown.at(k).severity == romimage::Severity::Error;
    }

    // Queues one MakeNew answer for the chooser that start() shows. When files of that name
    // already exist, the same answer opens them, which the Null_Menu, Small and Full tests rely
    // on.
    std::unique_ptr<Form1> started(const QString& menu) {
        dialogs_->choices.push_back(makeNew(menu));
        auto window = std::make_unique<Form1>(menus_, *dialogs_, *messages_);
        if (!window->start()) {
            return nullptr;
        }
        window->show();
        return window;
    }

  private slots:
    // Qt Test calls init before each slot, so every test gets a new folder. init only names the
    // menus subfolder.
    void init() {
        dir_ = std::make_unique<TempDir>();
        menus_ = dir_->path() / "menus";
        dialogs_ = std::make_unique<FakeDialogs>();
        messages_ = std::make_unique<RecordingMessages>();
    }

    // With no answer queued, the fake chooser returns an empty result and start() fails. By then
    // start() has created the menus folder, set up one chooser for *.zkm with MAKE NEW allowed,
    // and written no file.
    void startUpWithoutAMenuEndsTheProgram() {
        Form1 window(menus_, *dialogs_, *messages_);
        QVERIFY(!window.start());
        QVERIFY(std::filesystem::is_directory(menus_));
        QCOMPARE(dialogs_->setups.size(), std::size_t{1});
        QCOMPARE(dialogs_->setups[0].caption, QStringLiteral("Open MENU"));
        QCOMPARE(dialogs_->setups[0].patterns, QStringList{QStringLiteral("*.zkm")});
        QVERIFY(dialogs_->setups[0].makeNewAllowed);
        QCOMPARE(dialogs_->setups[0].folder, qpath(menus_));
        QVERIFY(allOneColour(window.area(Form1::Source)->picture(), kBackground));
        QVERIFY(listing(menus_).empty());
    }

    void aMenuNamedAtStartOpensAsIfChosen() {
        std::filesystem::create_directories(menus_);
        // A cell's values are 27 digits. The file holds 88 cells, 8 columns by 11 rows of 16-pixel
        // squares on 128 by 176, so 2376 digits in all.
        const std::string cell = "001032002032017032018032007";
        std::string text(2376, '0');
        // Cell 3's text starts at offset 27*3 = 81.
        text.replace(27 * 3, 27, cell);
        WriteBytes(menus_ / "Barn.zkm", testsupport::BytesOf(text));
        const QImage picture = gradient(128, 176);
        QVERIFY(picture.save(qpath(menus_ / "Barn.bmp"), "BMP"));
        const Bytes pictureBytes = ReadBytes(menus_ / "Barn.bmp");
        // A path elsewhere stands for the menu of that name in the menus
        // folder, as in the chooser.
        for (const auto& named : {menus_ / "Barn.zkm", dir_->path() / "Barn.ZKM"}) {
            // Given a path, start() sets up no chooser. The path outside the menus folder, with
            // its upper-case extension, still opens Barn from the menus folder.
            Form1 window(menus_, *dialogs_, *messages_);
            QVERIFY(window.start(qpath(named)));
            QCOMPARE(window.design().name(), std::string("Barn"));
            QCOMPARE(window.design().cell(3), cell);
            QCOMPARE(window.area(Form1::Menu)->picture(), picture);
            QVERIFY(dialogs_->setups.empty());
        }
        // Opening writes nothing, and both files keep their bytes.
        QVERIFY(messages_->shown.empty());
        QVERIFY(ReadBytes(menus_ / "Barn.zkm") == testsupport::BytesOf(text));
        QVERIFY(ReadBytes(menus_ / "Barn.bmp") == pictureBytes);
    }

    void unattendedEveryMessageGoesToTheStreamAndNothingWaits() {
        std::filesystem::create_directories(menus_);
        WriteBytes(menus_ / "Big.zkm", testsupport::BytesOf(std::string(2376, '0')));
        // At 256 by 352, the picture is twice the menu's size each way, too large to open.
        QVERIFY(gradient(256, 352).save(qpath(menus_ / "Big.bmp"), "BMP"));
        const Bytes big = ReadBytes(menus_ / "Big.bmp");
        {
            std::ostringstream err;
            romimage::StreamMessages stream(err, "Zarnick");
            UnattendedDialogs unattended(stream);
            // UnattendedDialogs reports through the same stream, so both its chooser refusal and
            // the picture error are counted there.
            Form1 window(menus_, unattended, stream);
            QVERIFY(!window.start(qpath(menus_ / "Big.zkm")));
            // There are two messages: the 481 picture error, then the chooser refusal that follows
            // once the named menu cannot open.
            QCOMPARE(stream.count(), 2);
            const std::string said = err.str();
            QVERIFY2(said.find("Zarnick: This ERROR is brought to you by ") == 0, said.c_str());
            QVERIFY(said.find(":\nZarnick: \nZarnick: 481 = Not a picture that can be used (") !=
                    std::string::npos);
            QVERIFY(said.find("256 x 352 pixels") != std::string::npos);
            // Lines in the stream end in "\n" alone, unlike the "\r\n" of message-box text checked
            // in other tests.
            QVERIFY(said.find("\r") == std::string::npos);
            QVERIFY(said.find("Zarnick: Open MENU: nobody is there to choose") !=
                    std::string::npos);
        }
        // The refused picture keeps its bytes, and no other file appears.
        QVERIFY(ReadBytes(menus_ / "Big.bmp") == big);
        QCOMPARE(listing(menus_), (std::vector<std::string>{"Big.bmp", "Big.zkm"}));
        {
            // Nothing named: the chooser is not shown, and nothing opens.
            std::ostringstream err;
            romimage::StreamMessages stream(err, "Zarnick");
            UnattendedDialogs unattended(stream);
            Form1 window(menus_, unattended, stream);
            // With nothing named, the only message is the refusal to show the chooser.
            QVERIFY(!window.start());
            QCOMPARE(stream.count(), 1);
            QCOMPARE(err.str(), std::string("Zarnick: Open MENU: nobody is there to choose; give "
                                            "the menu on the command line\n"));
        }
        {
            // Once the picture is replaced by one of menu size, the same named menu opens without
            // any message.
            QVERIFY(gradient(128, 176).save(qpath(menus_ / "Big.bmp"), "BMP"));
            std::ostringstream err;
            romimage::StreamMessages stream(err, "Zarnick");
            UnattendedDialogs unattended(stream);
            Form1 window(menus_, unattended, stream);
            QVERIFY(window.start(qpath(menus_ / "Big.zkm")));
            QCOMPARE(stream.count(), 0);
            QVERIFY(err.str().empty());
        }
    }

    void aNewMenuWritesItsTwoFilesAndNothingElse() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Zarnick"));
        QCOMPARE(listing(menus_), (std::vector<std::string>{"Barn.bmp", "Barn.zkm"}));
        // A new menu's values are 2376 '0' digits, one byte each.
        QVERIFY(ReadBytes(menus_ / "Barn.zkm") == testsupport::BytesOf(std::string(2376, '0')));
        const QImage picture(qpath(menus_ / "Barn.bmp"));
        QCOMPARE(picture.size(), QSize(128, 176));
        QVERIFY(allOneColour(picture, kBackground));
        QVERIFY(messages_->shown.empty());
    }

    void anExistingMenuIsOpenedWhateverTheLetterCase() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        const std::string cell = "001032002032017032018032007";
        std::string text(2376, '0');
        text.replace(27 * 5, 27, cell);
        WriteBytes(menus_ / "Barn.zkm", testsupport::BytesOf(text));
        // The extension's letter case is ignored when naming a menu to open.
        QVERIFY(window->openMenu(QStringLiteral("Barn.ZKM")));
        QCOMPARE(window->design().name(), std::string("Barn"));
        QCOMPARE(window->design().cell(5), cell);

        // Spelt differently on disk: the files keep their spelling.
        std::filesystem::rename(menus_ / "Barn.zkm", menus_ / "BARN.ZKM");
        std::filesystem::rename(menus_ / "Barn.bmp", menus_ / "barn.Bmp");
        dialogs_->choices.push_back(makeNew(QStringLiteral("barn")));
        // The MakeNew answer "barn" finds the existing files despite their case. The design takes
        // the spelling on disk, "BARN".
        QVERIFY(window->Open());
        QCOMPARE(window->design().name(), std::string("BARN"));
        QCOMPARE(window->design().cell(5), cell);
        // The delete saves. The listing shows the save reused the names on disk rather than adding
        // new ones.
        window->deleteCell();  // a change, so a save
        QCOMPARE(listing(menus_), (std::vector<std::string>{"BARN.ZKM", "barn.Bmp"}));

        // Chosen in the chooser: the path is reduced to the name.
        dialogs_->choices.push_back({ChooserResult::Kind::Chosen, qpath(menus_ / "BARN.ZKM")});
        // A chosen path is reduced to its menu name, so the same files open again.
        QVERIFY(window->Open());
        QCOMPARE(listing(menus_), (std::vector<std::string>{"BARN.ZKM", "barn.Bmp"}));
        // Cancelling keeps the open menu.
        QVERIFY(!window->Open());
        QCOMPARE(window->design().name(), std::string("BARN"));
    }

    void aMenuWithoutPictureOpensOnTheBackgroundAndGetsOneAtTheNextSave() {
        std::filesystem::create_directories(menus_);
        WriteBytes(menus_ / "Null_Menu.zkm", testsupport::BytesOf(std::string(2376, '1')));
        // The answer carries the extension, and the existing Null_Menu.zkm is opened, not
        // replaced.
        auto window = started(QStringLiteral("Null_Menu.zkm"));
        QVERIFY(window);
        // Cell 87 is the last one, spanning offsets 2349 to 2375.
        QCOMPARE(window->design().cell(87), std::string(27, '1'));
        QVERIFY(allOneColour(window->area(Form1::Menu)->picture(), kBackground));
        QCOMPARE(listing(menus_), std::vector<std::string>{"Null_Menu.zkm"});
        // (3,3) selects cell 0. Deleting it is a change, so the save also writes the picture that
        // was missing, at menu size.
        hover(window->area(Form1::Menu), QPoint(3, 3));
        window->deleteCell();
        QCOMPARE(listing(menus_), (std::vector<std::string>{"Null_Menu.bmp", "Null_Menu.zkm"}));
        QCOMPARE(QImage(qpath(menus_ / "Null_Menu.bmp")).size(), QSize(128, 176));
    }

    void aSmallerPictureOpensOnTheBackground() {
        std::filesystem::create_directories(menus_);
        WriteBytes(menus_ / "Small.zkm", testsupport::BytesOf(std::string(2376, '0')));
        // The 64 by 64 picture fills only the top-left corner. (100,10) and (10,170) lie beyond
        // it, on the background.
        QImage small(64, 64, QImage::Format_RGB32);
        small.fill(Qt::red);
        QVERIFY(small.save(qpath(menus_ / "Small.bmp"), "BMP"));
        auto window = started(QStringLiteral("Small.zkm"));
        QVERIFY(window);
        const QImage& picture = window->area(Form1::Menu)->picture();
        QCOMPARE(picture.pixelColor(10, 10), QColor(Qt::red));
        QCOMPARE(picture.pixelColor(100, 10), kBackground);
        QCOMPARE(picture.pixelColor(10, 170), kBackground);
    }

    void aPressThatLeftThePictureEditsNothing() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        // A press the area reports from beyond its picture, as a held
        // button dragged outside does.
        for (const QPoint outside : {QPoint(20, 300), QPoint(20, -5), QPoint(200, 20)}) {
            // Each point lies outside 128 by 176, below, above or to the right. None may open a
            // value dialog.
            emit menuArea->pressed(outside, Qt::LeftButton, Qt::NoModifier);
        }
        QCOMPARE(dialogs_->valueDialogs, 0);
        QVERIFY(messages_->shown.empty());
    }

    void aPictureThatCannotBeUsedWholeIsRefusedAndNotOverwritten() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        // Encodes a gradient as BMP bytes in memory, so the cases can cut it short or give it any
        // size.
        const auto bitmapOf = [](int width, int height) {
            QByteArray bmp;
            QBuffer buffer(&bmp);
            buffer.open(QIODevice::WriteOnly);
            gradient(width, height).save(&buffer, "BMP");
            return Bytes(bmp.begin(), bmp.end());
        };
        const Bytes menuSized = bitmapOf(128, 176);
        const struct {
            const char* what;
            Bytes picture;
            const char* says;
        } cases[] = {
            {"damaged", testsupport::BytesOf("BM damaged"), "cut short"},
            {"cut short", Bytes(menuSized.begin(), menuSized.begin() + 621),
             "cut short: 621 bytes"},
            {"twice the size", bitmapOf(256, 352), "256 x 352 pixels, larger than a menu's"},
            {"one column too wide", bitmapOf(129, 176), "129 x 176 pixels"},
            {"one row too high", bitmapOf(128, 177), "128 x 177 pixels"},
        };
        // Each case rewrites Hay's files and reads Barn's. Opening Hay must then fail with one
        // error box and leave Barn open.
        for (const auto& c : cases) {
            messages_->shown.clear();
            WriteBytes(menus_ / "Hay.zkm", testsupport::BytesOf(std::string(2376, '2')));
            WriteBytes(menus_ / "Hay.bmp", c.picture);
            const Bytes values = ReadBytes(menus_ / "Barn.zkm");
            const Bytes picture = ReadBytes(menus_ / "Barn.bmp");
            QVERIFY2(!window->openMenu(QStringLiteral("Hay")), c.what);
            QCOMPARE(window->design().name(), std::string("Barn"));
            QCOMPARE(messages_->shown.size(), std::size_t{1});
            QCOMPARE(shownTitle(0), QStringLiteral("Errors with Ads"));
            QVERIFY(shownAsError(0));
            QVERIFY(shownText(0).startsWith(QStringLiteral("This ERROR is brought to you by ")));
            // The "481 = " code follows a blank line, with "\r\n" line ends as in a message box.
            QVERIFY2(shownText(0).contains(QStringLiteral(":\r\n\r\n481 = ")), c.what);
            QVERIFY2(shownText(0).contains(QString::fromLatin1(c.says)), qPrintable(shownText(0)));
            QVERIFY2(shownText(0).contains(qpath(menus_ / "Hay.bmp")), c.what);
            // Nothing written, now or by the next change of the open menu.
            window->deleteCell();
            // Hay's files keep their exact bytes, and the folder holds only these four files.
            QVERIFY(ReadBytes(menus_ / "Hay.bmp") == c.picture);
            QVERIFY(ReadBytes(menus_ / "Hay.zkm") == testsupport::BytesOf(std::string(2376, '2')));
            QVERIFY(ReadBytes(menus_ / "Barn.zkm") == values);
            QCOMPARE(listing(menus_),
                     (std::vector<std::string>{"Barn.bmp", "Barn.zkm", "Hay.bmp", "Hay.zkm"}));
            QVERIFY(ReadBytes(menus_ / "Barn.bmp") == picture);
        }
    }

    void aPictureOfMenuSizeOpensWhole() {
        std::filesystem::create_directories(menus_);
        WriteBytes(menus_ / "Full.zkm", testsupport::BytesOf(std::string(2376, '0')));
        const QImage full = gradient(128, 176);
        QVERIFY(full.save(qpath(menus_ / "Full.bmp"), "BMP"));
        auto window = started(QStringLiteral("Full.zkm"));
        QVERIFY(window);
        QCOMPARE(window->area(Form1::Menu)->picture(), full);
        QVERIFY(messages_->shown.empty());
    }

    void copyingFromTheSourcePlacesItsSquareAtTheMenuCursor() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        const QImage source = gradient(200, 100);
        QVERIFY(source.save(qpath(dir_->path() / "source.bmp")));
        dialogs_->choices.push_back(
            {ChooserResult::Kind::Chosen, qpath(dir_->path() / "source.bmp")});
        // The image chooser offers four picture patterns and no MAKE NEW.
        window->changeImage();
        const ChooserSetup& setup = dialogs_->setups.back();
        QCOMPARE(setup.caption, QStringLiteral("Select Image"));
        QCOMPARE(setup.patterns.join(QLatin1Char(';')), QStringLiteral("*.bmp;*.jpg;*.jpeg;*.gif"));
        QVERIFY(!setup.makeNewAllowed);
        widgets::CellPictureGrid* sourceArea = window->area(Form1::Source);
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        // Drawn from the top-left corner; below the picture the background.
        QCOMPARE(sourceArea->picture().pixelColor(10, 20), source.pixelColor(10, 20));
        QCOMPARE(sourceArea->picture().pixelColor(10, 150), kBackground);

        // (70,100) selects cell 52, whose square is at (64,96). The source cursor stays hidden
        // until the pointer is over the source.
        hover(menuArea, QPoint(70, 100));
        QVERIFY(!sourceArea->cursorVisible());
        QCOMPARE(menuArea->cursorPosition(), QPoint(64, 96));
        QCOMPARE(window->design().selectedCell(), 6 * 8 + 4);
        // Hovering the source moves only the source cursor, to (32,16). The menu selection stays
        // at 52.
        hover(sourceArea, QPoint(40, 20));
        QVERIFY(sourceArea->cursorVisible());
        QCOMPARE(sourceArea->cursorPosition(), QPoint(32, 16));
        QCOMPARE(menuArea->cursorPosition(), QPoint(64, 96));
        QCOMPARE(window->design().selectedCell(), 6 * 8 + 4);
        // The click copies the source square at (32,16) into the selected cell and saves the
        // picture. The saved BMP is converted to RGB32 before comparing.
        QTest::mouseClick(sourceArea, Qt::LeftButton, Qt::NoModifier, QPoint(40, 20));
        QCOMPARE(menuArea->cellPicture(QPoint(64, 96)), source.copy(32, 16, 16, 16));
        const QImage saved(qpath(menus_ / "Barn.bmp"));
        QCOMPARE(saved.copy(64, 96, 16, 16).convertToFormat(QImage::Format_RGB32),
                 source.copy(32, 16, 16, 16));
        // Values are not touched by a copy.
        QVERIFY(ReadBytes(menus_ / "Barn.zkm") == testsupport::BytesOf(std::string(2376, '0')));

        // With a modifier held the source cursor stays; the menu cursor follows.
        hover(sourceArea, QPoint(100, 50), Qt::ShiftModifier);
        QCOMPARE(sourceArea->cursorPosition(), QPoint(32, 16));
        // (100,50) moves the menu cursor to (96,48), so the selection becomes cell 3*8+6 = 30.
        QCOMPARE(menuArea->cursorPosition(), QPoint(96, 48));
        QCOMPARE(window->design().selectedCell(), 3 * 8 + 6);
        // A Ctrl click copies from the held source cursor at (32,16), not from the point clicked.
        QTest::mouseClick(sourceArea, Qt::LeftButton, Qt::ControlModifier, QPoint(101, 51));
        QCOMPARE(menuArea->cellPicture(QPoint(96, 48)), source.copy(32, 16, 16, 16));
        // A right press on the source does nothing.
        const Bytes before = ReadBytes(menus_ / "Barn.bmp");
        QTest::mouseClick(sourceArea, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(ReadBytes(menus_ / "Barn.bmp") == before);
        QVERIFY(messages_->shown.empty());

        // A menu's .zkm file is no picture. It gives error 481, and the source already shown
        // stays.
        dialogs_->choices.push_back({ChooserResult::Kind::Chosen, qpath(menus_ / "Barn.zkm")});
        window->changeImage();
        QCOMPARE(messages_->shown.size(), std::size_t{1});
        QVERIFY(shownText(0).contains(QStringLiteral("481 = ")));
        QCOMPARE(sourceArea->picture().pixelColor(10, 20), source.pixelColor(10, 20));
        // A bitmap cut short is refused too, rather than shown with whatever
        // memory held where it ends.
        const Bytes whole = ReadBytes(dir_->path() / "source.bmp");
        // The first 621 bytes of the bitmap are too few for its pixels.
        WriteBytes(dir_->path() / "cut.bmp", Bytes(whole.begin(), whole.begin() + 621));
        dialogs_->choices.push_back({ChooserResult::Kind::Chosen, qpath(dir_->path() / "cut.bmp")});
        window->changeImage();
        QCOMPARE(messages_->shown.size(), std::size_t{2});
        QVERIFY(shownText(1).contains(QStringLiteral("481 = ")));
        QVERIFY(shownText(1).contains(QStringLiteral("cut short: 621 bytes")));
        QCOMPARE(sourceArea->picture().pixelColor(10, 20), source.pixelColor(10, 20));
        // A missing file says so.
        dialogs_->choices.push_back(
            {ChooserResult::Kind::Chosen, qpath(dir_->path() / "none.bmp")});
        // A file that does not exist gives error 53.
        window->changeImage();
        QCOMPARE(messages_->shown.size(), std::size_t{3});
        QVERIFY(shownText(2).contains(QStringLiteral("53 = File not found")));
    }

    void theStatusLineAndTheCursorFollowTheDesignsCell() {
        std::filesystem::create_directories(menus_);
        std::string text(2376, '0');
        // Cell 9's values start at offset 27*9 = 243.
        text.replace(27 * 9, 27, "001032002032017032018032007");
        WriteBytes(menus_ / "Barn.zkm", testsupport::BytesOf(text));
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        hover(menuArea, QPoint(20, 20));  // cell 9
        QCOMPARE(window->design().selectedCell(), 9);
        QCOMPARE(menuArea->cursorPosition(), QPoint(16, 16));
        // Graphic lists the first eight values without leading zeros, and Object shows the ninth.
        QCOMPARE(window->statusLine()->text(),
                 QStringLiteral("Menu cell 9 (row 1, column 1)\nGraphic: 1 32 2 32 17 32 18 32\n"
                                "Object: 7"));
        // A pasted slot shows at once, though nothing is saved yet.
        emit menuArea->keyPressed(Qt::Key_F2, Qt::NoModifier);
        // F2, sent while cell 9 was selected, copied its values to slot 2. Pressing 2 on cell 87
        // pastes them there.
        hover(menuArea, QPoint(120, 170));  // cell 87
        emit menuArea->keyPressed(Qt::Key_2, Qt::NoModifier);
        QCOMPARE(window->design().cell(87), std::string("001032002032017032018032007"));
        QVERIFY(
            window->statusLine()->text().startsWith(QStringLiteral("Menu cell 87 (row 10, "
                                                                   "column 7)\nGraphic: 1 32")));
        // The paste changes only the design and the status line. Barn.zkm still holds the text
        // written before.
        QVERIFY(ReadBytes(menus_ / "Barn.zkm") == testsupport::BytesOf(text));
        QVERIFY(messages_->shown.empty());
    }

    void functionKeysCopyValuesAndDigitsPasteThemWithoutThePicture() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        // Cell 2's square at (32,0) gets a gradient, so the test can show that pasting values
        // leaves pictures alone.
        menuArea->setSquare(QPoint(32, 0), gradient(16, 16));
        dialogs_->onValueDialog = [](InputForm& form) {
            for (int k = 0; k < 9; ++k) {
                form.field(k)->setText(QString::number(k + 1));
            }
            form.setValuesButton()->click();
        };
        QTest::mouseClick(menuArea, Qt::LeftButton, Qt::NoModifier, QPoint(35, 3));  // cell 2
        const std::string cell2 = "001002003004005006007008009";
        QCOMPARE(window->design().cell(2), cell2);
        const Bytes saved = ReadBytes(menus_ / "Barn.zkm");
        const Bytes picture = ReadBytes(menus_ / "Barn.bmp");

        hover(menuArea, QPoint(35, 3));
        // F3 copies cell 2's values to slot 3. The digit 3 then pastes them into cell 13, at
        // column 5, row 1.
        QTest::keyClick(menuArea, Qt::Key_F3);
        hover(menuArea, QPoint(85, 20));  // cell 13
        QTest::keyClick(menuArea, Qt::Key_3);
        QCOMPARE(window->design().cell(13), cell2);
        // Cell 13's square stays background, because only values are pasted.
        QVERIFY(allOneColour(menuArea->cellPicture(QPoint(80, 16)), kBackground));
        // Neither the copy nor the paste saves anything.
        QVERIFY(ReadBytes(menus_ / "Barn.zkm") == saved);
        QVERIFY(ReadBytes(menus_ / "Barn.bmp") == picture);
        // The keypad's digits and unfilled slots.
        hover(menuArea, QPoint(5, 5));
        // The test expects a keypad 3 to leave cell 0 all zeros, even though slot 3 holds cell 2's
        // values.
        QTest::keyClick(menuArea, Qt::Key_3, Qt::KeypadModifier);
        QCOMPARE(window->design().cell(0), std::string(27, '0'));
        hover(menuArea, QPoint(35, 3));
        // Slot 7 was never filled, so pasting it leaves cell 2 empty in the design.
        QTest::keyClick(menuArea, Qt::Key_7);
        QCOMPARE(window->design().cell(2), std::string());
        // The next save writes both the pasted cell and the emptied one.
        hover(menuArea, QPoint(120, 170));
        // A delete at cell 87 saves the whole file. Cell 13 holds the pasted text, and the empty
        // cell 2 is written as 27 zeros.
        window->deleteCell();
        const Bytes after = ReadBytes(menus_ / "Barn.zkm");
        QCOMPARE(std::string(after.begin() + 27 * 13, after.begin() + 27 * 14), cell2);
        QCOMPARE(std::string(after.begin() + 27 * 2, after.begin() + 27 * 3), std::string(27, '0'));
    }

    void theValueDialogStoresValuesAndMirrorsTheSquare() {
        // A "Ranch_" name gives the dialog its palette picture.
        auto window = started(QStringLiteral("Ranch_Barn"));
        QVERIFY(window);
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        const QImage square = gradient(16, 16);
        menuArea->setSquare(QPoint(16, 32), square);
        // The lambda runs inside the click below, so a failing check returns from the lambda only.
        // It captures by reference because window and square outlive it.
        dialogs_->onValueDialog = [&](InputForm& form) {
            QVERIFY(form.hasPalettePicture());
            QCOMPARE(form.previewPicture().size(), QSize(50, 50));
            QCOMPARE(form.previewPicture().pixelColor(0, 0), square.pixelColor(0, 0));
            // The dialog is placed at the window frame's top-left corner.
            QCOMPARE(form.pos(), window->frameGeometry().topLeft());
            const int values[] = {1, 32, 2, 32, 17, 32, 18, 32, 7};
            for (int k = 0; k < 9; ++k) {
                form.field(k)->setText(QString::number(values[k]));
            }
            form.flipButton(0)->click();
            form.flipButton(1)->click();
            // After both flips, the preview's top-left shows the square's bottom-right pixel.
            QCOMPARE(form.previewPicture().pixelColor(0, 0), square.pixelColor(15, 15));
            form.setValuesButton()->click();
        };
        QTest::mouseClick(menuArea, Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));  // cell 17
        QCOMPARE(dialogs_->valueDialogs, 1);
        // Horizontal: 2 96 1 96 18 96 17 96; then vertical.
        const std::string expected = "018224017224002224001224007";
        QCOMPARE(window->design().cell(17), expected);
        // The cell's picture, both in the area and in the saved BMP, is mirrored both ways.
        QCOMPARE(menuArea->cellPicture(QPoint(16, 32)), square.mirrored(true, true));
        const Bytes saved = ReadBytes(menus_ / "Ranch_Barn.zkm");
        QCOMPARE(std::string(saved.begin() + 27 * 17, saved.begin() + 27 * 18), expected);
        QCOMPARE(QImage(qpath(menus_ / "Ranch_Barn.bmp"))
                     .copy(16, 32, 16, 16)
                     .convertToFormat(QImage::Format_RGB32),
                 square.mirrored(true, true));
    }

    void deleteEmptiesTheCellAndPaintsTheBlankTile() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        // Overwrites the values behind the open window and reopens it, so every cell starts as all
        // '1'.
        WriteBytes(menus_ / "Barn.zkm", testsupport::BytesOf(std::string(2376, '1')));
        QVERIFY(window->openMenu(QStringLiteral("Barn")));
        menuArea->setSquare(QPoint(48, 160), gradient(16, 16));
        // (50,161) is column 3, row 10, so this is cell 83. The right click shows the pop-up menu.
        QTest::mouseClick(menuArea, Qt::RightButton, Qt::NoModifier, QPoint(50, 161));  // cell 83
        QCOMPARE(window->popUpMenu()->title(), QStringLiteral("&Menu Right Click"));
        QVERIFY(window->popUpMenu()->isVisible());
        // The first action deletes the cell. hide() then closes the pop-up the right click left
        // shown.
        window->popUpMenu()->actions().constFirst()->trigger();
        window->popUpMenu()->hide();
        // Only cell 83 is emptied, and cell 82 keeps its '1's. The tile and the saved file change
        // to match.
        QCOMPARE(window->design().cell(83), std::string(27, '0'));
        QCOMPARE(window->design().cell(82), std::string(27, '1'));
        QVERIFY(allOneColour(menuArea->cellPicture(QPoint(48, 160)), kBackground));
        const Bytes saved = ReadBytes(menus_ / "Barn.zkm");
        QCOMPARE(std::string(saved.begin() + 27 * 83, saved.begin() + 27 * 84),
                 std::string(27, '0'));
    }

    void compileAndDecompileRoundTrip() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        window->area(Form1::Menu)->setSquare(QPoint(112, 160), gradient(16, 16));
        // Only field 8 changes, to 201, so cell 87 is no longer all zeros.
        dialogs_->onValueDialog = [](InputForm& form) {
            form.field(8)->setText(QStringLiteral("201"));
            form.setValuesButton()->click();
        };
        QTest::mouseClick(window->area(Form1::Menu), Qt::LeftButton, Qt::NoModifier,
                          QPoint(120, 170));
        window->action(QStringLiteral("&Compile"))->trigger();
        const Bytes values = ReadBytes(menus_ / "Barn.zkm");
        const Bytes picture = ReadBytes(menus_ / "Barn.bmp");
        const Bytes compiled = ReadBytes(menus_ / "Barn");
        // The compiled file is the value text, three bytes "XXX", then the BMP bytes, so its size
        // is 2376 + 3 + the picture's size.
        QCOMPARE(compiled.size(), values.size() + 3 + picture.size());
        QCOMPARE(std::string(compiled.begin() + 2376, compiled.begin() + 2379), std::string("XXX"));

        std::filesystem::remove(menus_ / "Barn.zkm");
        std::filesystem::remove(menus_ / "Barn.bmp");
        dialogs_->answers.push_back(QStringLiteral("Barn"));
        window->action(QStringLiteral("&Decompile"))->trigger();
        QCOMPARE(dialogs_->asked.back(),
                 (std::pair{QStringLiteral("Decompile what menu?"), QStringLiteral("Decompile")}));
        QVERIFY(ReadBytes(menus_ / "Barn.zkm") == values);
        QVERIFY(ReadBytes(menus_ / "Barn.bmp") == picture);
        std::filesystem::remove(menus_ / "Barn");
        // Compiling the restored files gives the same bytes again.
        window->compileMenu();
        QVERIFY(ReadBytes(menus_ / "Barn") == compiled);
        QVERIFY(messages_->shown.empty());

        // Cancelled or empty: nothing; a missing file: the error box.
        const auto before = listing(menus_);
        // A null text cancels the prompt, and an empty one is ignored. Neither shows a message or
        // changes a file.
        dialogs_->answers.push_back(QString());
        dialogs_->answers.push_back(QStringLiteral(""));
        window->decompileMenu();
        window->decompileMenu();
        QVERIFY(messages_->shown.empty());
        // A name without a compiled file gives error 53 in the "Errors with Ads" box.
        dialogs_->answers.push_back(QStringLiteral("Nothing Here"));
        window->decompileMenu();
        QCOMPARE(messages_->shown.size(), std::size_t{1});
        QCOMPARE(shownTitle(0), QStringLiteral("Errors with Ads"));
        QVERIFY(shownText(0).contains(QStringLiteral("53 = File not found")));
        QCOMPARE(listing(menus_), before);
        QCOMPARE(window->design().name(), std::string("Barn"));
    }

    void aboutNamesTheProgramAndItsVersion() {
        auto window = started(QStringLiteral("Barn"));
        QVERIFY(window);
        window->action(QStringLiteral("&About ZK"))->trigger();
        QCOMPARE(messages_->shown.size(), std::size_t{1});
        // The About text uses "\r\n" line ends, like the error boxes.
        QVERIFY(shownText(0).startsWith(QStringLiteral("Zarnick (ZK)\r\n     ")));
        // The suite's version, written the designer's way: "0.1.0" reads "0.10".
        const QString version = QStringLiteral("     %1.%2%3\r\n")
                                    .arg(romimage::kVersionMajor)
                                    .arg(romimage::kVersionMinor)
                                    .arg(romimage::kVersionPatch);
        QVERIFY(shownText(0).contains(version));
        QVERIFY(!shownAsError(0));
        QCOMPARE(shownTitle(0), QStringLiteral("About ZK"));
        // Each menu caption must name an existing action.
        for (const char* caption : {"&Open", "&Compile", "&Decompile", "&Exit", "&Change"}) {
            QVERIFY2(window->action(QString::fromLatin1(caption)), caption);
        }
    }

    void automaticMenusOpenEditAndCompile() {
        const Bytes image = cli::BuildSampleImage();
        WriteBytes(dir_->path() / "sample.smc", image);
        std::ostringstream out;
        std::ostringstream err;
        // Writes the automatic menus for the sample image into the menus folder, and the call must
        // return 0.
        QCOMPARE(cli::WriteAutoMenusInto((dir_->path() / "sample.smc").string(), menus_.string(),
                                         std::nullopt, out, err),
                 0);
        std::string first;
        // The listing is sorted, so this picks the alphabetically first .zkm file.
        for (const std::string& name : listing(menus_)) {
            if (name.size() > 4 && name.substr(name.size() - 4) == ".zkm") {
                first = name;
                break;
            }
        }
        QVERIFY(!first.empty());
        const std::string menu = first.substr(0, first.size() - 4);
        const Bytes values = ReadBytes(menus_ / first);
        const QImage original(qpath(menus_ / (menu + ".bmp")));
        auto window = started(QString::fromStdString(first));
        QVERIFY(window);
        QCOMPARE(window->design().name(), menu);
        // The opened picture matches the written BMP in the first square once both are RGB32.
        QCOMPARE(window->area(Form1::Menu)->picture().copy(0, 0, 16, 16),
                 original.convertToFormat(QImage::Format_RGB32).copy(0, 0, 16, 16));
        widgets::CellPictureGrid* menuArea = window->area(Form1::Menu);
        hover(menuArea, QPoint(1, 1));
        // F1 on cell 0 copies its values to slot 1.
        QTest::keyClick(menuArea, Qt::Key_F1);
        dialogs_->onValueDialog = [](InputForm& form) { form.setValuesButton()->click(); };
        // The click on cell 1 opens the value dialog, which accepts the fields as they are.
        QTest::mouseClick(menuArea, Qt::LeftButton, Qt::NoModifier, QPoint(17, 1));
        hover(menuArea, QPoint(17, 1));
        // Pasting slot 1 gives cell 1 cell 0's values.
        QTest::keyClick(menuArea, Qt::Key_1);
        window->compileMenu();
        QVERIFY(messages_->shown.empty());
        const menufile::MenuFolder folder(menus_);
        // readCompiled splits the compiled file back into its value text and picture.
        const auto compiled = folder.readCompiled(menu);
        QVERIFY(compiled.ok());
        QCOMPARE(compiled->valueText.size(), std::size_t{2376});
        // Cell 0 was never edited, so its 27 digits match the original file.
        QCOMPARE(compiled->valueText.substr(0, 27),
                 std::string(values.begin(), values.begin() + 27));
        QImage loaded;
        QVERIFY(loaded.loadFromData(compiled->picture.data(),
                                    static_cast<int>(compiled->picture.size()), "BMP"));
        QCOMPARE(loaded.size(), QSize(128, 176));
    }

    void theChooserListsOpensAndMakesNew() {
        std::filesystem::create_directories(menus_ / "sub");
        // Only names ending in .zkm, in any case, are listed. c.bmp, d.zkm.txt and sub are left
        // out, and A.ZKM sorts before b.zkm regardless of case.
        for (const char* name : {"b.zkm", "A.ZKM", "c.bmp", "d.zkm.txt"}) {
            WriteBytes(menus_ / name, Bytes{});
        }
        FakeDialogs dialogs;
        CF1 chooser({QStringLiteral("Open MENU"), qpath(menus_), {QStringLiteral("*.zkm")}, true},
                    dialogs);
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Open MENU"));
        QCOMPARE(chooser.files(), (QStringList{QStringLiteral("A.ZKM"), QStringLiteral("b.zkm")}));
        QCOMPARE(chooser.openButton()->text(), QStringLiteral("OPEN"));
        QCOMPARE(chooser.cancelButton()->text(), QStringLiteral("CANCEL"));
        QCOMPARE(chooser.makeNewButton()->text(), QStringLiteral("MAKE NEW"));
        chooser.openButton()->click();  // nothing selected: as CANCEL
        QCOMPARE(chooser.result().kind, ChooserResult::Kind::Cancelled);

        chooser.selectFile(QStringLiteral("b.zkm"));
        chooser.openButton()->click();
        QCOMPARE(chooser.result().kind, ChooserResult::Kind::Chosen);
        // The result is the full path of the chosen file.
        QCOMPARE(chooser.result().text, qpath(menus_ / "b.zkm"));

        // The first MAKE NEW gets a null answer, a cancelled prompt, so the result stays the
        // earlier Chosen. The second gets a name, kept as typed with its extension.
        dialogs.answers = {QString(), QStringLiteral("Barn.ZKM")};
        chooser.makeNewButton()->click();
        QCOMPARE(dialogs.asked.back(),
                 (std::pair{QStringLiteral("Menu Name?"), QStringLiteral("Menu Name?")}));
        QCOMPARE(chooser.result().kind, ChooserResult::Kind::Chosen);  // the prompt was cancelled
        chooser.makeNewButton()->click();
        QCOMPARE(chooser.result().kind, ChooserResult::Kind::MakeNew);
        QCOMPARE(chooser.result().text, QStringLiteral("Barn.ZKM"));

        chooser.setFolder(qpath(menus_ / "sub"));
        QVERIFY(chooser.files().isEmpty());

        CF1 images({QStringLiteral("Select Image"),
                    qpath(menus_),
                    {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                     QStringLiteral("*.gif")},
                    false},
                   dialogs);
        QCOMPARE(images.files(), QStringList{QStringLiteral("c.bmp")});
        // With makeNewAllowed false, MAKE NEW is disabled, and only c.bmp matches the picture
        // patterns.
        QVERIFY(!images.makeNewButton()->isEnabled());
    }

    void bothChoosersOpenTheirTreeAtTheirFolder() {
        // Deep enough that the folder lies far below the tree's first screen.
        std::filesystem::path deep = dir_->path();
        // Each level adds three sibling folders beside the path, such as a0, a1 and a2 next to a,
        // so the tree has many rows above the target.
        for (const char* step : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}) {
            deep /= step;
            for (int sibling = 0; sibling < 3; ++sibling) {
                std::filesystem::create_directories(deep.parent_path() /
                                                    (std::string(step) + std::to_string(sibling)));
            }
        }
        const std::filesystem::path folder = deep / "menus";
        std::filesystem::create_directories(folder);
        WriteBytes(folder / "Barn.zkm", testsupport::BytesOf(std::string(2376, '0')));
        FakeDialogs dialogs;
        for (const auto& [caption, patterns] :
             {std::pair{QStringLiteral("Open MENU"), QStringList{QStringLiteral("*.zkm")}},
              std::pair{QStringLiteral("Select Image"), QStringList{QStringLiteral("*.bmp")}}}) {
            // Both choosers open on the same deep folder, and both allow MAKE NEW here.
            CF1 chooser({caption, qpath(folder), patterns, true}, dialogs);
            chooser.show();
            QVERIFY(QTest::qWaitForWindowExposed(&chooser));
            // The tree fills in after the window shows, so the check is retried for up to 10
            // seconds.
            QTRY_VERIFY_WITH_TIMEOUT(chooser.startFolderShown(), 10000);
            QCOMPARE(chooser.folder(), qpath(folder));
            // The current item's parent is expanded, so the folder's own entry is visible.
            QVERIFY(
                chooser.folderTree()->isExpanded(chooser.folderTree()->currentIndex().parent()));
        }
    }
};

// Builds a main that runs each private slot, with init before each.
QTEST_MAIN(ZarnickWindowTest)
#include "ZarnickWindowTest.moc"
