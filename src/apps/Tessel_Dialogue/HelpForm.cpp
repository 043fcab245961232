/*
 * Lays out the keyword cheat sheet as a fixed 393 x 464 grey window of absolutely placed widgets.
 * It holds word-wrapped labels, a read-only scrolling list of keywords, an italic dark-red note,
 * and the HELP picture. Every label gets its font from labelFont. Each widget gets an object name,
 * so label() and the getters can find them afterwards.
 */
#include "apps/Tessel_Dialogue/HelpForm.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "core/dialogue/EditorTexts.h"
#include "widgets/Text.h"

namespace dialoguewindow {

namespace {

// MS Sans Serif 12 pt, or the nearest the system has.
QFont labelFont() {
    QFont font;
    // The families are tried in this order. When none of them is installed, the SansSerif style
    // hint picks the fallback.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(12);
    return font;
}

}  // namespace

// Qt::Window makes the sheet a top-level window even when it has a parent, while the parent still
// owns it and deletes it.
HelpForm::HelpForm(const QPixmap& picture, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(widgets::QText(dialogue::kCheatSheetCaption));
    setFixedSize(393, 464);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    // Without autofill, the grey Window colour would not be painted behind the labels.
    setAutoFillBackground(true);

    // Each label is parented to the sheet, which owns it. The lambda returns the label so that a
    // caller can restyle it, as Label6 is below.
    auto addLabel = [&](const char* name, const QRect& place, std::string_view content) {
        auto* label = new QLabel(widgets::QText(content), this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(place);
        label->setFont(labelFont());
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return label;
    };
    addLabel("Label1", QRect(0, 0, 392, 39), dialogue::kCheatSheetIntro);
    addLabel("Label4", QRect(0, 48, 392, 20), dialogue::kCheatSheetNames);
    addLabel("Label3", QRect(0, 64, 392, 20), dialogue::kCheatSheetNumbers);

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(0, 88, 393, 177);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text1_->setReadOnly(true);
    // The keyword text is passed through WithLineFeeds so that its line ends suit the plain-text
    // box. The vertical scroll bar is always shown, and the horizontal one never, so long lines
    // wrap.
    text1_->setPlainText(widgets::WithLineFeeds(widgets::QText(dialogue::CheatSheetKeywords())));

    QLabel* lowerCase = addLabel("Label6", QRect(0, 264, 392, 20), dialogue::kCheatSheetLowerCase);
    QFont italic = labelFont();
    italic.setItalic(true);
    // The italic font replaces the plain one addLabel has just set.
    lowerCase->setFont(italic);
    QPalette darkRed = lowerCase->palette();
    darkRed.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lowerCase->setPalette(darkRed);

    picture1_ = new QLabel(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setGeometry(8, 312, 33, 33);
    picture1_->setPixmap(picture);
    picture1_->setAlignment(Qt::AlignCenter);

    addLabel("Label2", QRect(0, 344, 407, 60), dialogue::kCheatSheetLength);
    addLabel("Label5", QRect(0, 416, 407, 44), dialogue::kCheatSheetLineBreaks);
}

QLabel* HelpForm::label(const char* name) const {
    // findChild searches the sheet's children recursively by object name. It gives null when no
    // child has that name, e.g. label("Label7").
    return findChild<QLabel*>(QString::fromLatin1(name));
}

}  // namespace dialoguewindow
