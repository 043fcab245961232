#include "apps/Tessel_Dialogue/TextForm1.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

#include <variant>

#include "apps/Tessel_Dialogue/DialoguePictures.h"
#include "apps/Tessel_Dialogue/HelpForm.h"
#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/PieceSearch.h"
#include "widgets/Text.h"

namespace dialoguewindow {

namespace {

QFont fontOf(const QStringList& families, QFont::StyleHint hint, qreal points) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    return font;
}

QFont courierNew(qreal points) {
    return fontOf({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("DejaVu Sans Mono")},
                  QFont::TypeWriter, points);
}

// The box shows line ends as the text box's own; the pieces keep CR LF.
QString shownText(const std::u16string& piece) {
    return widgets::WithLineFeeds(QString::fromStdU16String(piece));
}

const QColor kButtonColour(184, 154, 35);

}  // namespace

TextForm1::TextForm1(dialogue::DialogueStore& store, romimage::Messages& messages, QWidget* parent)
    : QWidget(parent), store_(store), messages_(messages) {
    setObjectName(QStringLiteral("TextForm1"));
    setWindowTitle(widgets::QText(dialogue::kEditorCaption));
    setWindowIcon(ProgramIcon());
    setFixedSize(513, 150);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    buildWidgets();
    // Every key typed anywhere in the window passes the key preview first.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    observer_ =
        store_.onChanged([this](const dialogue::DialogueChange& change) { changed(change); });
}

TextForm1::~TextForm1() {
    store_.stopObserving(observer_);
}

void TextForm1::changed(const dialogue::DialogueChange& change) {
    if (const auto* read = std::get_if<dialogue::DialogueRead>(&change)) {
        if (read->step == dialogue::DialogueRead::Step::PiecesLoaded) {
            showEntries();
        }
    } else if (const auto* selected = std::get_if<dialogue::PieceSelected>(&change)) {
        showPiece(selected->after);
    } else if (std::holds_alternative<dialogue::EntryAdded>(change)) {
        pointerList1_->addItem(widgets::QText(dialogue::kNewEntryLine));
    } else if (std::holds_alternative<dialogue::DialogueSaved>(change)) {
        showTableCommand();
        showSaved();
    }
}

void TextForm1::warn(const std::string& told) {
    messages_.warn(std::string(dialogue::kMessageTitle), told);
}

void TextForm1::buildWidgets() {
    pointerList1_ = new QListWidget(this);
    pointerList1_->setObjectName(QStringLiteral("PointerList1"));
    pointerList1_->setGeometry(0, 0, 101, 132);
    pointerList1_->setFont(courierNew(9.75));
    connect(pointerList1_, &QListWidget::currentRowChanged, this, &TextForm1::entryChanged);

    command2_ = new QPushButton(widgets::QText(dialogue::kMoveTableCaption), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(0, 132, 101, 16);
    connect(command2_, &QPushButton::clicked, this, &TextForm1::tableButton);

    list1_ = new QListWidget(this);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setGeometry(0, 16, 101, 100);
    list1_->setFont(courierNew(9.75));
    list1_->hide();

    picture1_ = new QLabel(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setGeometry(112, 0, 398, 106);
    picture1_->setPixmap(QPixmap::fromImage(TextBoxBackground()));

    rtb1_ = new QPlainTextEdit(picture1_);
    rtb1_->setObjectName(QStringLiteral("RTB1"));
    rtb1_->setGeometry(8, 15, 381, 79);
    rtb1_->setFont(courierNew(15.75));
    rtb1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rtb1_->setFrameShape(QFrame::NoFrame);
    rtb1_->setTabChangesFocus(true);
    rtb1_->hide();

    auto pictureButton = [&](const char* name, const QPixmap& picture, int x,
                             std::string_view tip) {
        auto* button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(x, 112, 36, 36);
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(32, 32));
        button->setToolTip(widgets::QText(tip));
        button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 2px "
                                             "outset %2; } QPushButton:pressed { border-style: "
                                             "inset; }")
                                  .arg(kButtonColour.name(), kButtonColour.lighter(125).name()));
        return button;
    };
    command1_ = pictureButton("Command1", SavePicture(), 112, dialogue::kSaveTip);
    connect(command1_, &QPushButton::clicked, this, &TextForm1::save);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(168, 113, 249, 35);
    text1_->setFont(fontOf({QStringLiteral("Comic Sans MS"), QStringLiteral("DejaVu Sans")},
                           QFont::SansSerif, 12));

    command4_ = pictureButton("Command4", FindPicture(), 416, dialogue::kFindTip);
    connect(command4_, &QPushButton::clicked, this, &TextForm1::find);
    command5_ = pictureButton("Command5", HelpPicture(), 474, dialogue::kHelpTip);
    connect(command5_, &QPushButton::clicked, this, &TextForm1::showHelp);

    // The menus stay off the screen (File and Edit hold no command); F3 finds
    // wherever the focus is in the window.
    for (const auto& [name, caption] :
         {std::pair{"mnuFile", "&File"}, std::pair{"mnuEdit", "&Edit"}}) {
        auto* menu = new QMenu(QString::fromLatin1(caption), this);
        menu->setObjectName(QString::fromLatin1(name));
    }
    mnuFind_ = new QAction(widgets::QText(dialogue::kFindMenu), this);
    mnuFind_->setObjectName(QStringLiteral("mnuFind"));
    mnuFind_->setShortcut(QKeySequence(Qt::Key_F3));
    mnuFind_->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuFind_);
    connect(mnuFind_, &QAction::triggered, this, &TextForm1::find);
}

void TextForm1::LoadDialogue() {
    romimage::Status status = store_.ScanPointerTable();
    if (status) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        status = store_.LoadPieces();
        QGuiApplication::restoreOverrideCursor();
    }
    if (!status) {
        for (QWidget* button : {static_cast<QWidget*>(command1_), static_cast<QWidget*>(command2_),
                                static_cast<QWidget*>(command4_)}) {
            button->setEnabled(false);
        }
        mnuFind_->setEnabled(false);
        std::string told = status.error();
        if (!store_.TableDamage().empty()) {
            told += "\r\n\r\n" + store_.TableDamage();
        }
        warn(told);
        return;
    }
    // The entries read can be viewed; saving, moving and adding are refused.
    if (!store_.TableDamage().empty()) {
        warn(store_.TableDamage());
    }
}

void TextForm1::showEntries() {
    pointerList1_->clear();
    for (const std::int32_t offset : store_.EntryOffsets()) {
        pointerList1_->addItem(QString::fromStdString(dialogue::EntryLine(offset)));
    }
    showTableCommand();
}

void TextForm1::showTableCommand() {
    command2_->setText(widgets::QText(store_.AddsEntries() ? dialogue::kAddEntryCaption
                                                           : dialogue::kMoveTableCaption));
}

void TextForm1::selectEntry(int row) {
    {
        const QSignalBlocker quiet(pointerList1_);
        pointerList1_->setCurrentRow(row);
    }
    entryChanged(row);
}

void TextForm1::revealBox() {
    if (rtb1_->isHidden()) {
        // The box takes the colour of the picture behind its top-left corner.
        QPalette colours = rtb1_->palette();
        colours.setColor(QPalette::Base, TextBoxBackground().pixelColor(rtb1_->pos()));
        rtb1_->setPalette(colours);
        rtb1_->show();
    }
}

void TextForm1::entryChanged(int row) {
    revealBox();
    storeBox();
    if (row < 0) {
        if (pointerList1_->count() > 0) {
            selectEntry(0);
        }
        return;
    }
    store_.SelectPiece(static_cast<std::size_t>(row));
}

void TextForm1::showPiece(int piece) {
    {
        const QSignalBlocker quiet(pointerList1_);
        pointerList1_->setCurrentRow(store_.IsListed(piece) ? piece : -1);
    }
    rtb1_->setPlainText(shownText(store_.Pieces()[static_cast<std::size_t>(piece)].Text));
    // A piece after the listed ones can be found but is never saved.
    rtb1_->setReadOnly(!store_.IsListed(piece));
    setWindowTitle(QString::number(piece));
}

void TextForm1::storeBox() {
    const int shown = store_.ShownPiece();
    if (!store_.IsListed(shown)) {
        return;
    }
    std::u16string typed = boxText().toStdU16String();
    if (typed != store_.Pieces()[static_cast<std::size_t>(shown)].Text) {
        store_.EditText(static_cast<std::size_t>(shown), std::move(typed));
    }
}

QString TextForm1::boxText() const {
    // The raw text: plain text would turn the game's no-break space (a
    // character of its own) into a space.
    QString raw = rtb1_->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    raw.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return raw;
}

void TextForm1::save() {
    if (!store_.loaded()) {
        return;
    }
    selectEntry(0);
    if (const auto saved = store_.SaveDialogue(); !saved) {
        warn(saved.error());
    }
}

void TextForm1::showSaved() {
    list1_->clear();
    for (const std::uint32_t offset : store_.SavedOffsets()) {
        list1_->addItem(QString::fromStdString(dialogue::EntryLine(offset)));
    }
}

void TextForm1::tableButton() {
    if (!store_.loaded()) {
        return;
    }
    if (store_.AddsEntries()) {
        if (const auto added = store_.AddEntry(); !added) {
            warn(added.error());
        }
        return;
    }
    // A table cut short by a damaged entry is not moved: that would clear
    // the entries the scan did not read.
    if (!store_.TableDamage().empty()) {
        if (const auto moved = store_.MoveTable(); !moved) {
            warn(moved.error());
        }
        return;
    }
    if (!messages_.askYesNo(std::string(dialogue::kMoveTableTitle),
                            dialogue::MoveTableQuestion(store_.HeaderSize()))) {
        return;
    }
    selectEntry(0);
    if (const auto moved = store_.MoveTable(); !moved) {
        warn(moved.error());
    }
}

void TextForm1::find() {
    if (!store_.loaded()) {
        return;
    }
    const QString wanted = text1_->text();
    const auto hit = dialogue::FindNextPiece(
        store_.Pieces(), store_.ShownPiece(), wanted.isEmpty(), [&](const std::u16string& piece) {
            return QString::fromStdU16String(piece).contains(wanted, Qt::CaseInsensitive);
        });
    if (!hit) {
        selectEntry(0);
        messages_.inform(std::string(dialogue::kMessageTitle), std::string(dialogue::kBackAtStart));
        return;
    }
    const int piece = static_cast<int>(*hit);
    if (store_.IsListed(piece)) {
        selectEntry(piece);
        return;
    }
    // A piece after the last listed entry: shown, read only, with no line selected.
    revealBox();
    storeBox();
    store_.SelectPiece(*hit);
}

void TextForm1::showHelp() {
    if (!helpForm_) {
        helpForm_ = new HelpForm(command5_->icon().pixmap(32, 32), this);
    }
    helpForm_->show();
}

bool TextForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        if (typed.size() == 1) {
            const char16_t shown = dialogue::PreviewCharacter(typed[0].unicode());
            if (shown != typed[0].unicode()) {
                QKeyEvent changed(
                    QEvent::KeyPress, shown == u'~' ? Qt::Key_AsciiTilde : Qt::Key_Underscore,
                    key->modifiers(), QString(QChar(shown)), key->isAutoRepeat(), key->count());
                QCoreApplication::sendEvent(watched, &changed);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextForm1::closeEvent(QCloseEvent* event) {
    // Closing the editor ends the program: the cheat sheet goes with it.
    if (helpForm_) {
        helpForm_->close();
    }
    QWidget::closeEvent(event);
}

}  // namespace dialoguewindow
