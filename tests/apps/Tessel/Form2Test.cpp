// The area properties window beside the map window, offscreen, on copies of
// the sample image.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "apps/Tessel/SampleFixture.h"
#include "apps/Tessel/areawindow/AreaPages.h"
#include "apps/Tessel/areawindow/Form2.h"
#include "apps/Tessel/areawindow/HexField.h"
#include "apps/Tessel/areawindow/PalettePage.h"
#include "apps/Tessel/mapwindow/MapWindow.h"
#include "core/areaprops/AreaPanelTexts.h"
#include "core/image/Addressing.h"
#include "core/image/ColourWord.h"
#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"
#include "core/rooms/CompressionBinding.h"
#include "support/SampleData.h"
#include "support/TestRom.h"
#include "widgets/CellPictureGrid.h"

using namespace areawindow;
using mapwindow::MapWindow;
using namespace testsupport;

namespace {

// The two windows as the program shows them, on a copy of the sample.
struct Windows {
    // Declared first, so the temporary folder is made before the windows and removed only after
    // both are gone.
    TempDir dir;
    // One recorder for both windows, so a test sees the messages of either window in a single
    // list; it is declared before the windows and so outlives them.
    RecordingMessages messages;
    std::unique_ptr<MapWindow> map;
    // Declared after `map`, so it is destroyed first, since the form is built on a reference to
    // the map window.
    std::unique_ptr<Form2> form;

    // With a copier header the copy is named sample.smc, without one sample.sfc; the constructor
    // body then writes the image under that name and opens it in both windows.
    explicit Windows(const windowtest::SampleFolder& sample,
                     testsupport::CopierHeader header = testsupport::CopierHeader::With)
        : imageName(header == testsupport::CopierHeader::With ? "sample.smc" : "sample.sfc") {
        // The map window is given the sample's places as laid out in this copy's folder, so
        // nothing a test writes reaches the shared sample.
        map = std::make_unique<MapWindow>(sample.placesIn(dir.path()), messages);
        form = std::make_unique<Form2>(*map, messages);
        const Bytes& bytes = sample.imageBytes();
        // The sample's bytes start with a 512-byte copier header; that is cut off here and
        // `WriteImage` writes the bare ROM back with or without a header, as `header` asks.
        testsupport::WriteImage(dir / imageName, Bytes(bytes.begin() + 512, bytes.end()), header);
        // The map window opens the copy first, because the form reads everything through the map
        // window's session.
        map->setImage(QString::fromStdString(image().string()), QString());
        map->show();
        form->show();
        // Every test starts on area 0.
        form->chooseArea(0);
    }
    // Declared after the windows but set in the initializer list; members are initialized in
    // declaration order and all of them are ready before the constructor body, so `image()`
    // already has its name there.
    std::string imageName;
    std::filesystem::path image() const { return dir / imageName; }
    // Tests index this with ROM offsets and add the 512 header bytes back themselves when they
    // compare it with the file, so no copier header is in it.
    Bytes rom() const { return testsupport::TestRom::romOf(image()); }
};

}  // namespace

// Each slot builds its own `Windows`, so no edit or broken byte carries over to the next test.
class Form2Test : public QObject {
    Q_OBJECT

  private:
    // Made once in `initTestCase` and only read afterwards; each test's `Windows` copies it.
    std::unique_ptr<windowtest::SampleFolder> sample_;

  private slots:
    void initTestCase() { sample_ = std::make_unique<windowtest::SampleFolder>(); }

    void theKeyFilterLetsOnlyHexDigitsIn() {
        Windows w(*sample_);
        // Key clicks reach the field only once the window is exposed and active; both waits are
        // needed before focus is set.
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        HexField* field = w.form->propertiesPage()->scrollX();
        field->clear();
        w.form->activateWindow();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("a"));
        // A lower-case hex digit is shown upper-case.
        QCOMPARE(field->text(), QStringLiteral("A"));
        QTest::keyClicks(field, QStringLiteral("g -"));
        // The letter g, the space and the minus are all dropped, and the text stays as it was.
        QCOMPARE(field->text(), QStringLiteral("A"));
        QTest::keyClicks(field, QStringLiteral("1f"));
        QCOMPARE(field->text(), QStringLiteral("A1F"));
        // Moving and deleting keep working.
        QTest::keyClick(field, Qt::Key_Left);
        // After Left the cursor sits between 1 and F, so Backspace removes the 1, giving AF.
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(field->text(), QStringLiteral("AF"));
        // The cursor is now between A and F, so Delete removes the F.
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(field->text(), QStringLiteral("A"));
        // Four digits at most.
        QTest::keyClicks(field, QStringLiteral("12345"));
        // Typed at the end of A, the digits 1, 2 and 3 fill the field to four and the 4 and 5 are
        // dropped.
        QCOMPARE(field->text(), QStringLiteral("A123"));
        // The map window's own fields are not filtered.
        QVERIFY(w.messages.shown.empty());
    }

    // QRect's right() is left + width - 1, so left + width is the first column past the map's
    // frame; the form is expected there at the frame's top. QTRY waits up to a second, because the
    // form follows the move through events.
    void theWindowDocksToTheMapWindowsRight() {
        Windows w(*sample_);
        w.map->move(120, 70);
        QTRY_COMPARE_WITH_TIMEOUT(
            w.form->pos(),
            QPoint(w.map->frameGeometry().left() + w.map->frameGeometry().width(),
                   w.map->frameGeometry().top()),
            1000);
    }

    void theFirstPageChangeLoadsThePaletteAndStatisticsOnce() {
        Windows w(*sample_);
        PalettePage* palette = w.form->palettePage();
        StatisticsPage* stats = w.form->statisticsPage();
        // Before any page change nothing is read: no palette is selected, the statistics are empty
        // and the help box still holds its warning.
        QCOMPARE(palette->paletteList()->currentIndex(), -1);
        QVERIFY(stats->field(0)->text().isEmpty());
        QVERIFY(w.form->helpBox()->text().startsWith(QStringLiteral("Warning:")));
        // The page bar's value is the page, so setting it is a page change.
        w.form->pageScroll()->setValue(kStatisticsPage);
        QCOMPARE(w.form->currentPage(), kStatisticsPage);
        QCOMPARE(palette->paletteList()->currentIndex(), 0);
        QCOMPARE(palette->paletteList()->currentText(), QStringLiteral("Ranch Spring Dawn"));
        // The field shows the word as four upper-case hex digits.
        QCOMPARE(stats->field(0)->text(), QStringLiteral("001E"));  // the sample's 300 money
        QCOMPARE(w.form->helpBox()->text(),
                 QStringLiteral("All values are in hex, except in the date."));
        // Later changes read nothing again.
        stats->field(0)->setText(QStringLiteral("0BAD"));
        // The field and palette 5 are changed by hand; if a later page change read the image
        // again, it would overwrite both.
        palette->loadPalette(5);
        w.form->pageScroll()->setValue(kPalettePage);
        w.form->pageScroll()->setValue(kPropertiesPage);
        QCOMPARE(palette->paletteList()->currentIndex(), 5);
        QCOMPARE(stats->field(0)->text(), QStringLiteral("0BAD"));
        // The help box follows the page on every change, not only on the first.
        QVERIFY(w.form->helpBox()->text().startsWith(QStringLiteral("All values are hex values")));
        w.form->pageScroll()->setValue(kPalettePage);
        // 0x39FD + 0x200 = 0x3BFD: in this image, which has a copier header, the help names the
        // palette pointer's position in the file.
        QVERIFY(w.form->helpBox()->text().contains(QStringLiteral("($3BFD).")));
    }

    // The first page change reads the first palette; here that fails, and
    // its message waits for the user while the arrow of the page bar is
    // held down. The bar must not step on meanwhile, and the help text must
    // be the shown page's.
    void aMessageOfTheFirstPageChangeHoldsThePageBar() {
        Windows w(*sample_);
        {
            Bytes image = ReadBytes(w.image());
            // The file position of the palette pointer in the headered copy; the three bytes there
            // are the pointer that is read on the first page change.
            const auto entry = romimage::FilePosition(0x39FD, romimage::kCopierHeaderSize);
            image[entry] = image[entry + 1] = image[entry + 2] = 0xFF;  // past the end
            WriteBytes(w.image(), image);
        }
        QScrollBar* bar = w.form->pageScroll();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // Both start at values the hook must overwrite, so a hook that never ran fails the checks
        // below.
        bool enabledWhileShown = true;
        int pageWhileShown = -1;
        // The hook runs while the message is up, before the press handler returns; during its wait
        // events are processed, so a repeating arrow would move the bar then.
        w.messages.whileShown = [&](const RecordingMessages::Shown&) {
            enabledWhileShown = bar->isEnabled();
            // Long enough for a held arrow to repeat several times.
            QTest::qWait(900);
            pageWhileShown = bar->value();
        };
        // Four pixels in from the right end at mid height lies on the right arrow of the
        // horizontal bar.
        const QPoint rightArrow(bar->width() - 4, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, rightArrow);
        QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, rightArrow);
        // The failed read is reported exactly once, although the arrow is held through the wait.
        QCOMPARE(w.messages.shown.size(), std::size_t{1});
        // One step of the arrow reaches kTilePage, and the bar must still be there after the wait.
        QCOMPARE(pageWhileShown, kTilePage);
        QCOMPARE(bar->value(), kTilePage);
        QCOMPARE(w.form->currentPage(), kTilePage);
        // The box shows the tile page's help with LF line ends, so the text's CRLF pairs are
        // turned to LF before comparing.
        QCOMPARE(w.form->helpBox()->text(),
                 QString::fromStdString(PageHelpText(kTilePage)).replace("\r\n", "\n"));
        // The bar was disabled while the message was up and is enabled again afterwards.
        QVERIFY(!enabledWhileShown);
        QVERIFY(bar->isEnabled());
    }

    void theGradientPicksGreenAndBlueAtTheRedOfTheSlider() {
        Windows w(*sample_);
        w.form->showPage(kPalettePage);
        PalettePage* palette = w.form->palettePage();
        palette->selectCell(37);
        palette->redSlider()->setValue(10);
        // The click at (30, 45) gives green 10 and blue 15, with red kept from the slider.
        QTest::mouseClick(palette->gradient(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 45));
        const romimage::Channels picked = palette->cells()[37];
        QCOMPARE(picked, (romimage::Channels{10, 10, 15}));
        // In the SNES word, blue 15 << 10 = 0x3C00, green 10 << 5 = 0x140 and red 10 = 0xA add up
        // to 0x3D4A.
        QCOMPARE(romimage::RgbToSnes(romimage::ChannelsToRgb(picked)).word, std::uint16_t{0x3D4A});
        // The marker is drawn 8 pixels up and to the left of the point clicked: (30, 45) gives
        // (22, 37).
        QCOMPARE(palette->gradient()->marker(), QPoint(22, 37));
        // The grid shows each 5-bit channel times 8: 10 gives 80 and 15 gives 120.
        QCOMPARE(palette->grid()->colourAt(37), QColor(80, 80, 120));
        // A drag past the corner clamps.
        palette->pickFromGradient(QPoint(500, -20), true);
        // The point is held at the corner; by the 8-pixel offset that is (93, 0), where green is
        // at its most, 31, and blue is 0.
        QCOMPARE(palette->gradient()->marker(), QPoint(85, -8));
        QCOMPARE(palette->cells()[37], (romimage::Channels{10, 31, 0}));
        // Another palette keeps the selected cell, and the sliders follow it.
        palette->loadPalette(3);
        QCOMPARE(palette->selectedCell(), 37);
        QCOMPARE(palette->redSlider()->value(), int(palette->cells()[37].red));
    }

    void savingAnUnchangedPaletteChangesNoBitButBit15() {
        Windows w(*sample_);
        w.form->showPage(kPalettePage);
        const Bytes before = w.rom();
        QTest::mouseClick(w.form->palettePage()->saveToRom(), Qt::LeftButton);
        const Bytes after = w.rom();
        for (std::size_t k = 0; k < before.size(); ++k) {
            if (before[k] != after[k]) {
                // Any byte that differs may differ only in bit 7, the top bit of a colour word's
                // high byte.
                QCOMPARE(before[k] ^ after[k], 0x80);
            }
        }
        QVERIFY(w.messages.shown.empty());
    }

    void theTplFileBesideTheImage() {
        Windows w(*sample_);
        w.form->showPage(kPalettePage);
        // A longer file with other content already stands where the palette is saved.
        WriteBytes(w.dir / "sample.tpl", Bytes(2000, 1));
        QTest::mouseClick(w.form->palettePage()->saveToTpl(), Qt::LeftButton);
        const auto path = w.dir / "sample.tpl";
        // The old 2000 bytes are gone, so the file is replaced rather than written into.
        QCOMPARE(ReadBytes(path).size(), std::size_t{388});
        QCOMPARE(w.messages.texts(),
                 std::vector<std::string>{"Palette saved to:\r\n" + path.string()});
    }

    void graphicsGoOutAndComeBackUnchanged() {
        Windows w(*sample_);
        w.form->showPage(kGraphicsPage);
        GraphicsPage* page = w.form->graphicsPage();
        // The list's fifth entry; the file it is saved to is named after its offset.
        page->graphicsList()->setCurrentIndex(4);  // 0953AB = Farm Stuff Spring/Summer
        const Bytes before = ReadBytes(w.image());
        page->findChild<QPushButton*>(QStringLiteral("DecompressCommand1"))->click();
        const auto gfx = w.dir / "sample_0953AB.GFX";
        QCOMPARE(w.messages.texts(),
                 std::vector<std::string>{"Decompressed graphics saved to:\r\n" + gfx.string()});
        QVERIFY(std::filesystem::file_size(gfx) > 0);
        page->findChild<QPushButton*>(QStringLiteral("RecompressCommand1"))->click();
        // Still one message, the decompress note, so a successful recompress reports nothing, and
        // the unchanged file gives back the same image bytes.
        QCOMPARE(w.messages.shown.size(), std::size_t{1});
        QCOMPARE(ReadBytes(w.image()), before);

        // Noise does not fit where the block was: refused, image kept.
        WriteBytes(gfx, testsupport::RandomBytes(std::filesystem::file_size(gfx), 5));
        page->findChild<QPushButton*>(QStringLiteral("RecompressCommand1"))->click();
        QCOMPARE(w.messages.shown.size(), std::size_t{2});
        QVERIFY(w.messages.texts().back().rfind("Recompress refused:", 0) == 0);
        QCOMPARE(ReadBytes(w.image()), before);
    }

    // A graphics file whose size is not the block's is stored only when the
    // user says so; one larger than any block is refused without a question.
    void recompressAsksWhenTheFileIsNotTheBlocksSize() {
        Windows w(*sample_);
        w.form->showPage(kGraphicsPage);
        GraphicsPage* page = w.form->graphicsPage();
        page->graphicsList()->setCurrentIndex(4);  // 0953AB = Farm Stuff Spring/Summer
        constexpr std::uint32_t kOffset = 0x0953AB;
        page->findChild<QPushButton*>(QStringLiteral("DecompressCommand1"))->click();
        const auto gfx = w.dir / "sample_0953AB.GFX";
        const Bytes data = ReadBytes(gfx);
        QVERIFY(data.size() > 64);
        bool answer = false;
        auto recompress = [&] {
            // The queued answer is consumed by the question; it is cleared afterwards so that,
            // when no question is asked, it cannot answer a later one.
            w.messages.answers = {answer};
            page->findChild<QPushButton*>(QStringLiteral("RecompressCommand1"))->click();
            w.messages.answers.clear();
        };
        auto asked = [&] {
            std::vector<std::string> questions;
            for (const auto& question : w.messages.asked) {
                questions.push_back(question.text);
            }
            return questions;
        };
        const Bytes before = ReadBytes(w.image());
        w.messages.shown.clear();

        // One tile shorter: asked; No changes nothing.
        const Bytes shorter(data.begin(), data.end() - 32);
        WriteBytes(gfx, shorter);
        recompress();
        // GroupedDecimal writes sizes with comma groups, as in 65,536.
        const std::string n = romimage::GroupedDecimal(shorter.size());
        QCOMPARE(asked(), std::vector<std::string>{
                              "sample_0953AB.GFX holds " + n + " bytes; the block unpacks to " +
                              romimage::GroupedDecimal(data.size()) + ". Store " + n + " bytes?"});
        // Answering No leaves the image and the file as they were and shows no message.
        QCOMPARE(w.messages.asked.front().title, std::string("Recompress into ROM"));
        QCOMPARE(ReadBytes(w.image()), before);
        QCOMPARE(ReadBytes(gfx), shorter);
        QVERIFY(w.messages.shown.empty());

        // 65,536 bytes: refused, saying why, and nothing asked.
        WriteBytes(gfx, Bytes(65536, 0));
        recompress();
        // Still one question, the one asked earlier: a file over 65,535 bytes is refused before
        // anything is asked.
        QCOMPARE(asked().size(), std::size_t{1});
        QCOMPARE(w.messages.texts(),
                 std::vector<std::string>{
                     "sample_0953AB.GFX holds 65,536 bytes; a compressed block unpacks to at "
                     "most 65,535.\r\nNothing was stored: make the file smaller and try again."});
        QCOMPARE(ReadBytes(w.image()), before);
        QCOMPARE(ReadBytes(gfx).size(), std::size_t{65536});

        // Yes stores it: the block unpacks to the shorter data, and nothing
        // outside its stream changed.
        w.messages.shown.clear();
        WriteBytes(gfx, shorter);
        // The same shorter file again, but this time answered Yes.
        answer = true;
        recompress();
        QCOMPARE(asked().size(), std::size_t{2});
        QVERIFY(w.messages.shown.empty());
        // The block is read back from the image at its offset to check what was stored.
        const auto stream = rooms::DecompressFromImage(w.image().string(), kOffset);
        QCOMPARE(stream.data, shorter);
        QVERIFY(stream.streamLength > 0);
        // Where the stream starts in the headered file.
        const auto from = static_cast<std::ptrdiff_t>(
            romimage::FilePosition(kOffset, romimage::kCopierHeaderSize));
        const auto length = static_cast<std::ptrdiff_t>(stream.streamLength);
        Bytes outside = ReadBytes(w.image());
        // Copying the old bytes over the new stream's range leaves only the stream itself as a
        // possible difference; both images then get a correct checksum, so a changed checksum
        // alone does not count.
        std::copy(before.begin() + from, before.begin() + from + length, outside.begin() + from);
        outside = testsupport::WithRightChecksum(outside);
        const Bytes fixedBefore = testsupport::WithRightChecksum(before);
        QVERIFY2(outside == fixedBefore, windowtest::Differences(outside, fixedBefore).c_str());
    }

    // The palette file and a graphics file that are links to the image are
    // refused, and the image is untouched.
    void filesBesideTheImageThatAreTheImageAreRefused() {
        Windows w(*sample_);
        w.form->showPage(kPalettePage);
        const Bytes before = ReadBytes(w.image());
        // Both output names become symbolic links to the image itself.
        std::filesystem::create_symlink(w.image(), w.dir / "sample.tpl");
        std::filesystem::create_symlink(w.image(), w.dir / "sample_090000.GFX");
        QTest::mouseClick(w.form->palettePage()->saveToTpl(), Qt::LeftButton);
        // The graphics page's default entry writes the second link's name.
        w.form->graphicsPage()
            ->findChild<QPushButton*>(QStringLiteral("DecompressCommand1"))
            ->click();  // 090000 = Rain
        // Each refusal names the output path and the image, once per output, and nothing is
        // written through the link.
        QCOMPARE(w.messages.texts(),
                 (std::vector<std::string>{
                     romimage::OutputIsImageProblem(w.dir / "sample.tpl", w.image()),
                     romimage::OutputIsImageProblem(w.dir / "sample_090000.GFX", w.image())}));
        const Bytes after = ReadBytes(w.image());
        QVERIFY2(after == before, windowtest::Differences(after, before).c_str());
    }

    // The palette, statistics and password writes land at their ROM offsets
    // in an image with or without a copier header, and nothing else changes.
    void writesOnAnImageWithOrWithoutACopierHeader_data() {
        // Each row runs the test once, with `header` set as the row says.
        QTest::addColumn<bool>("header");
        QTest::newRow("with a copier header") << true;
        QTest::newRow("without") << false;
    }

    void writesOnAnImageWithOrWithoutACopierHeader() {
        QFETCH(bool, header);
        Windows w(*sample_,
                  header ? testsupport::CopierHeader::With : testsupport::CopierHeader::Without);
        const Bytes before = ReadBytes(w.image());
        // The ROM is 0x200000 bytes, plus 512 when a copier header is written.
        QCOMPARE(before.size(), std::size_t{0x200000} + (header ? 512 : 0));
        // The ROM as it was; each step below changes this copy as the write should, and the whole
        // image is compared at the end.
        Bytes rom = w.rom();

        w.form->showPage(kPalettePage);  // palette 0, and the statistics
        PalettePage* palette = w.form->palettePage();
        // The help names the pointer's place in the file: 0x39FD without a header, 0x39FD + 0x200
        // = 0x3BFD with one.
        QCOMPARE(w.form->helpBox()->text().contains(header ? QStringLiteral("($3BFD).")
                                                           : QStringLiteral("($39FD).")),
                 true);
        palette->selectCell(3);
        palette->redSlider()->setValue(10);
        // The same point at red 10 as in the gradient test, so cell 3 becomes 0x3D4A.
        palette->pickFromGradient(QPoint(30, 45), false);  // 0x3D4A
        QTest::mouseClick(palette->saveToRom(), Qt::LeftButton);
        // The palette pointer's three bytes at ROM 0x39FD give the palette's ROM offset.
        const std::uint32_t paletteAt =
            romimage::LoRomToOffset(rom[0x39FD], rom[0x39FE], rom[0x39FF]);
        for (std::size_t k = 0; k < 128; ++k) {
            // 128 colour words; each high byte is at an odd offset, and its bit 7 is bit 15 of the
            // word.
            rom[paletteAt + 2 * k + 1] &= 0x7F;  // bit 15 is written clear
        }
        // Cell 3's word is at 3 × 2 = 6, low byte first.
        rom[paletteAt + 6] = 0x4A;
        rom[paletteAt + 7] = 0x3D;

        StatisticsPage* stats = w.form->statisticsPage();
        QCOMPARE(stats->field(0)->text(), QStringLiteral("001E"));
        stats->field(0)->setText(QStringLiteral("01F4"));
        stats->findChild<QPushButton*>(QStringLiteral("SaveStatsCommand1"))->click();
        // 0x01F4 stored low byte first.
        rom[0x1AB0E] = 0xF4;
        rom[0x1AB0F] = 0x01;

        // The prompt is replaced so that no dialog waits for a user.
        w.map->setPasswordPrompt([](QWidget*) { return QStringLiteral("abc"); });
        w.map->SetPassword();  // then patches the ranch, as it stands
        const Bytes stored = windowtest::BytesOf("c0ab000000");
        std::copy(stored.begin(), stored.end(), rom.begin() + 0x1FFE00);
        rom[0x1EECEE] = '0';

        // The file keeps its original copier header in front of the ROM, and the checksum is
        // expected to be right.
        Bytes expected = rom;
        if (header) {
            expected.insert(expected.begin(), before.begin(), before.begin() + 512);
        }
        expected = testsupport::WithRightChecksum(expected);
        const Bytes after = ReadBytes(w.image());
        QVERIFY2(after == expected, windowtest::Differences(after, expected).c_str());
        // Only the note that the ranch count is not written.
        QCOMPARE(w.messages.shown.size(), std::size_t{1});
    }

    void statisticsAreSavedAsShown() {
        Windows w(*sample_);
        w.form->showPage(kStatisticsPage);
        StatisticsPage* stats = w.form->statisticsPage();
        // An emptied field is written as zero.
        stats->field(1)->setText(QString());  // Wood emptied
        stats->field(0)->setText(QStringLiteral("01F4"));
        stats->season()->setCurrentIndex(3);
        w.form->statisticsPage()
            ->findChild<QPushButton*>(QStringLiteral("SaveStatsCommand1"))
            ->click();
        const Bytes rom = w.rom();
        QCOMPARE(rom[0x1AB0E], std::uint8_t{0xF4});
        QCOMPARE(rom[0x1AB0F], std::uint8_t{0x01});
        QCOMPARE(rom[0x1AA45], std::uint8_t{0});
        QCOMPARE(rom[0x1AA46], std::uint8_t{0});
        // The season's list position is the byte stored.
        QCOMPARE(rom[kSeasonOffset], std::uint8_t{3});
        QVERIFY(w.messages.shown.empty());
    }

    void tilePropertiesAreRememberedAndPatched() {
        Windows w(*sample_);
        w.form->showPage(kTilePage);
        TilePropertiesPage* page = w.form->tilePage();
        QCOMPARE(page->tileList()->currentRow(), 0);
        // With four bytes per tile, tile 0x1A's bytes start at 0x1A × 4 = 0x68.
        page->tileList()->setCurrentRow(0x1A);
        const auto& block = w.map->session().propertyBlock();
        for (int k = 0; k < 4; ++k) {
            QCOMPARE(page->field(k)->text(), QString::fromStdString(romimage::PadHex(
                                                 block[static_cast<std::size_t>(0x68 + k)], 2)));
        }
        // Field 2 is byte 0x6A; one digit is stored as 0x07.
        page->field(2)->setText(QStringLiteral("7"));
        page->rememberButton()->click();
        // Remember writes straight into the session's block.
        QCOMPARE(block[0x6A], std::uint8_t{0x07});
        // Typed but not remembered: lost when another tile is shown.
        page->field(0)->setText(QStringLiteral("EE"));
        page->tileList()->setCurrentRow(0x1B);
        page->tileList()->setCurrentRow(0x1A);
        QCOMPARE(page->field(0)->text(), QString::fromStdString(romimage::PadHex(block[0x68], 2)));

        // Patching writes the block at its ROM offset, so the remembered byte is in the game.
        QVERIFY(w.map->PatchToGame());
        const std::uint32_t blockAt = w.map->session().descriptor()->propertyBlockOffset;
        QCOMPARE(w.rom()[blockAt + 0x6A], std::uint8_t{0x07});
    }

    // What the pages' fields and sliders change goes to the session at once,
    // each change told once.
    void pageEditsGoThroughTheSession() {
        Windows w(*sample_);
        rooms::RoomSession& session = w.map->session();
        std::vector<rooms::ChangeKind> heard;
        // Every change the session announces is recorded, to check each edit is told once.
        session.onChanged(
            [&](const rooms::SessionChange& change) { heard.push_back(change.kind); });
        w.form->propertiesPage()->scrollX()->setText(QStringLiteral("0230"));
        QCOMPARE(session.fields().scrollX, std::string("0230"));
        QCOMPARE(heard, std::vector<rooms::ChangeKind>{rooms::ChangeKind::AreaFields});
        QCOMPARE(w.form->propertiesPage()->scrollX()->text(), QStringLiteral("0230"));

        heard.clear();
        w.form->showPage(kPalettePage);
        PalettePage* palette = w.form->palettePage();
        palette->selectCell(37);
        QVERIFY(heard.empty());
        // The value is chosen to differ from the slider's current one, so setting it is a real
        // change.
        const int red = palette->redSlider()->value() == 10 ? 11 : 10;
        palette->redSlider()->setValue(red);
        QCOMPARE(heard, std::vector<rooms::ChangeKind>{rooms::ChangeKind::PaletteColour});
        QCOMPARE(int(session.palette()[37].red), red);
        // The grid shows the channel times 8.
        QCOMPARE(palette->grid()->colourAt(37).red(), red * 8);

        heard.clear();
        w.form->menuSetList()->setCurrentText(QStringLiteral("House_"));
        // Qt emits activated only on user actions, not on setCurrentText, so it is emitted here by
        // hand.
        emit w.form->menuSetList()->activated(w.form->menuSetList()->currentIndex());
        QCOMPARE(session.menuSetPrefix(), std::string("House_"));
        QCOMPARE(heard, std::vector<rooms::ChangeKind>{rooms::ChangeKind::MenuSet});
        QVERIFY(w.messages.shown.empty());
    }

    void patchReadsThePropertiesPageBack() {
        Windows w(*sample_);
        PropertiesPage* page = w.form->propertiesPage();
        QCOMPARE(page->roomData1Pointer()->text(), QStringLiteral("80E000"));
        // The room data pointer is shown but cannot be edited.
        QVERIFY(page->roomData1Pointer()->isReadOnly());
        page->scrollX()->clear();
        page->allowTime()->setChecked(false);
        QVERIFY(w.map->PatchToGame());
        const std::uint32_t header = w.map->session().descriptor()->headerOffset;
        const Bytes rom = w.rom();
        // The emptied scroll field is written as zero into header bytes 10 and 11.
        QCOMPARE(rom[header + 10], std::uint8_t{0});
        QCOMPARE(rom[header + 11], std::uint8_t{0});
        // The unchecked box clears bit 0x20 of header byte 1.
        QCOMPARE(rom[header + 1] & 0x20, 0);
    }

    void choosingAnAreaOpensItAndAFaultyOneKeepsTheOpenArea() {
        Windows w(*sample_);
        w.form->chooseArea(21);
        QCOMPARE(w.map->session().descriptor()->area, 21);
        QCOMPARE(w.form->menuSetList()->currentText(), QStringLiteral("House_"));
        QCOMPARE(w.form->tilePage()->pointer()->text(), QStringLiteral("132400"));
        QCOMPARE(w.form->propertiesPage()->tablePointer()->text(), QStringLiteral("12145C"));

        // Break area 30's header links in the image: it is refused.
        const std::uint32_t header = 0xE780 - 0x8000;
        {
            Bytes image = ReadBytes(w.image());
            // Forty bytes, from 15 to 54 of area 30's header, are zeroed in the file.
            for (std::size_t k = 15; k < 15 + 40; ++k) {
                image[romimage::FilePosition(header, romimage::kCopierHeaderSize) + k] = 0;
            }
            WriteBytes(w.image(), image);
        }
        // The list is moved to 30 first, so the test sees it put back to 21 after the refusal.
        w.form->areaList()->setCurrentIndex(30);
        w.form->chooseArea(30);
        QCOMPARE(w.messages.texts(),
                 std::vector<std::string>{"Faulty room data.\r\nRoom will not be opened."});
        QCOMPARE(w.map->session().descriptor()->area, 21);
        QCOMPARE(w.form->areaList()->currentIndex(), 21);
    }

    void theSolidityCheckRedrawsTheView() {
        Windows w(*sample_);
        w.form->solidityCheck()->setChecked(true);
        QVERIFY(w.map->solidityMode());
        const QImage view = w.map->view()->picture();
        const std::uint8_t value = w.map->session().view().cellValues[0];
        // The first cell is white for 0xA0 or 0xA8, black for 0xA1 and orange for any other value;
        // pixel (3, 3) lies in that cell.
        const QColor expected = value == 0xA0 || value == 0xA8 ? QColor(Qt::white)
                                : value == 0xA1                ? QColor(Qt::black)
                                                               : QColor(255, 102, 0);
        QCOMPARE(view.pixelColor(3, 3), expected);
    }

    void closingTheMapWindowClosesThisOne() {
        Windows w(*sample_);
        QVERIFY(w.form->isVisible());
        // By itself it stays for the whole run.
        QVERIFY(!w.form->close());
        QVERIFY(w.form->isVisible());
        // Closing the map window hides the form as well.
        w.map->close();
        QVERIFY(!w.form->isVisible());
    }
};

// QTEST_MAIN creates the application object and runs each private slot in turn, initTestCase
// first.
QTEST_MAIN(Form2Test)
#include "Form2Test.moc"
