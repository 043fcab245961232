// The menu designer's value dialog, driven offscreen.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "apps/Zarnick/InputForm.h"
#include "apps/Zarnick/ZarnickFakes.h"
#include "core/image/Messages.h"
#include "support/RecordingMessages.h"
#include "widgets/Icons.h"

using namespace zarnick;
using namespace zarnicktest;
using testsupport::RecordingMessages;

class InputFormTest : public QObject {
    Q_OBJECT

  private slots:
    // One dialog goes through its checks in order, and each step relies on the field texts the
    // step before left. The value text is nine three-digit fields, so "001" shows as "1" in field
    // 0 and "044" shows as "44" in field 1.
    void theValueDialogsEdgeCases() {
        RecordingMessages messages;
        // "Barn" gets no palette picture, as the next test's cases show. The 27 digits give the
        // starting fields, with palette option 3 checked.
        InputForm form(gradient(16, 16), "Barn", "001044002044017044018250007", messages);
        QVERIFY(!form.hasPalettePicture());
        QVERIFY(form.priorityShowsOn());
        QVERIFY(!form.priorityButton()->icon().isNull());
        QCOMPARE(form.priorityButton()->icon().pixmap(32, 32).toImage(),
                 widgets::KitPixmap(QStringLiteral("priority-on")).toImage());
        QCOMPARE(form.flipButton(0)->icon().pixmap(32, 32).toImage(),
                 widgets::KitPixmap(QStringLiteral("flip-horizontal")).toImage());
        QVERIFY(form.paletteOption(3)->isChecked());
        QCOMPARE(form.field(1)->text(), QStringLiteral("44"));
        QCOMPARE(form.field(0)->text(), QStringLiteral("1"));
        // Choosing palette option 5 changes fields 1 and 3 from 44 to 52. Field 7 stays at 250.
        form.paletteOption(5)->click();
        QCOMPARE(form.field(1)->text(), QStringLiteral("52"));
        QCOMPARE(form.field(3)->text(), QStringLiteral("52"));
        QCOMPARE(form.field(7)->text(), QStringLiteral("250"));  // would pass 255
        QVERIFY(form.paletteOption(5)->isChecked());
        // The final result below has fields 1, 3 and 5 at 20 and field 7 at 218, which is 32 below
        // 250. That matches field 1 falling from 52 to 20 here.
        form.priorityButton()->click();
        QVERIFY(!form.priorityShowsOn());
        QCOMPARE(form.field(1)->text(), QStringLiteral("20"));

        // Key clicks and focus checks need the form shown, exposed and active.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        form.field(4)->setFocus();
        QTest::keyClick(form.field(4), Qt::Key_A, Qt::ControlModifier);
        // Only the digits stay as typed, so "3x0.0" leaves "300". Set Values then rejects that as
        // outside 0 to 255.
        QTest::keyClicks(form.field(4), "3x0.0");
        QCOMPARE(form.field(4)->text(), QStringLiteral("300"));
        // Return moves focus to the next field instead of accepting the dialog.
        QTest::keyClick(form.field(4), Qt::Key_Return);
        QVERIFY(form.field(5)->hasFocus());
        // With field 4 out of range, Set Values records one information message and leaves no
        // result. The dialog stays open, field 4 gets focus and a yellow background, and field 5
        // stays white.
        form.setValuesButton()->click();
        QCOMPARE(messages.shown.size(), std::size_t{1});
        QCOMPARE(messages.shown[0].text, std::string("Values must be between 0 and 255"));
        QCOMPARE(messages.shown[0].title, std::string("Zarnick"));
        QVERIFY(messages.shown[0].severity == romimage::Severity::Information);
        QVERIFY(!form.result());
        QVERIFY(form.isVisible());
        QVERIFY(form.field(4)->hasFocus());
        QCOMPARE(form.field(4)->palette().color(QPalette::Base), QColor(255, 255, 150));
        QCOMPARE(form.field(5)->palette().color(QPalette::Base), QColor(255, 255, 255));
        // Neither Escape nor a close request closes it.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.close());
        form.reject();
        QVERIFY(form.isVisible());

        // With 17 in field 4, every field is valid. Enter from field 8 then accepts, and the
        // result rejoins the fields as three-digit groups, so "17" becomes "017".
        form.field(4)->clear();
        QTest::keyClicks(form.field(4), "17");
        form.field(8)->setFocus();
        QTest::keyClick(form.field(8), Qt::Key_Enter);
        QCOMPARE(form.result(), std::optional<std::string>("001020002020017020018218007"));
        QVERIFY(!form.isVisible());
    }

    void thePalettePictureFollowsTheMenuName() {
        RecordingMessages messages;
        // The names that get a picture differ in letter case and in what follows. "Ran" and
        // "Null_Menu" are near misses that must not get one.
        const std::pair<const char*, bool> cases[] = {
            {"Ranch_Auto 01", true}, {"MOUNTAIN", true}, {"town_shops", true},
            {"Barn", false},         {"Ran", false},     {"Null_Menu", false}};
        for (const auto& [name, picture] : cases) {
            // An empty value text leaves palette option 0 checked and field 8 at "0".
            InputForm form(gradient(16, 16), name, "", messages);
            QCOMPARE(form.hasPalettePicture(), picture);
            QVERIFY(form.paletteOption(0)->isChecked());
            QCOMPARE(form.field(8)->text(), QStringLiteral("0"));
        }
    }
};

// Builds a main that runs each private slot in turn.
QTEST_MAIN(InputFormTest)
#include "InputFormTest.moc"
