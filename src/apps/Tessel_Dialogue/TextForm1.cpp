/*
 * Implements the dialogue editor's main window: a list of entry offsets, a text box over a picture
 * of the game's message frame, save, find and help buttons, a page preview, and three status
 * lines. The window keeps no copy of the dialogue. It edits through the DialogueStore and redraws
 * from the changes the store reports to changed(), so typing, undo, revert, adding, removing and
 * saving all reach the screen by one route. An event filter on the children hands undo keys to the
 * window and re-sends typed characters in the form PreviewCharacter gives.
 */
#include "apps/Tessel_Dialogue/TextForm1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

#include "apps/Tessel_Dialogue/BoxPreview.h"
#include "apps/Tessel_Dialogue/DialoguePictures.h"
#include "apps/Tessel_Dialogue/DialogueTextEdit.h"
#include "apps/Tessel_Dialogue/HelpForm.h"
#include "apps/Tessel_Dialogue/OpenSave.h"
#include "apps/Tessel_Dialogue/WindowTexts.h"
#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/PieceSearch.h"
#include "widgets/Text.h"

namespace dialoguewindow {

namespace {

// Takes the families in order of preference; the style hint chooses the kind of font when none of
// them is installed.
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

// Used as the picture buttons' background; their outset border is this colour made 25 percent
// lighter.
const QColor kButtonColour(184, 154, 35);

// The application's colours with every role set, so that the menu bar does
// not take the window's black.
QPalette ownPalette() {
    // Each colour is written back unchanged. Setting it still marks every role as explicitly set,
    // and that is what stops the menu bar inheriting the window's black.
    QPalette own = QApplication::palette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            own.setColor(g, r, own.color(g, r));
        }
    }
    return own;
}

}  // namespace

TextForm1::TextForm1(dialogue::DialogueStore& store, romimage::Messages& messages, QWidget* parent)
    : QWidget(parent), store_(store), messages_(messages) {
    setObjectName(QStringLiteral("TextForm1"));
    setWindowTitle(widgets::QText(dialogue::kEditorCaption));
    setWindowIcon(ProgramIcon());
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The widgets keep their places in a client area under the menu bar; it
    // starts at its least size, and what it grows by goes to the preview,
    // the list and the text (placeWidgets).
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setMinimumSize(kClientSize);
    client_->resize(kClientSize);
    // chooser_ points at the OpenSave the window owns through ownChooser_.
    ownChooser_ = std::make_unique<OpenSave>();
    chooser_ = ownChooser_.get();
    buildWidgets();
    // buildMenus runs after buildWidgets and itself calls refreshEdit, which needs the undo
    // actions, Revert and Wrap in place.
    buildMenus();
    buildStatusLines();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_, 1);
    layout->addWidget(lengthsLine_);
    layout->addWidget(pagesLine_);
    layout->addWidget(reportLine_);
    // Every key typed anywhere in the window passes the key preview first.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    // The observer is registered last, so no change arrives before the widgets exist. The
    // destructor stops it, because the lambda holds this.
    observer_ =
        store_.onChanged([this](const dialogue::DialogueChange& change) { changed(change); });
}

TextForm1::~TextForm1() {
    store_.stopObserving(observer_);
}

void TextForm1::changed(const dialogue::DialogueChange& change) {
    // Only the read's PiecesLoaded step fills the list; other read steps go straight to the redraw
    // at the end.
    if (const auto* read = std::get_if<dialogue::DialogueRead>(&change)) {
        if (read->step == dialogue::DialogueRead::Step::PiecesLoaded) {
            showEntries();
        }
    } else if (const auto* selected = std::get_if<dialogue::PieceSelected>(&change)) {
        showPiece(selected->after);
    } else if (const auto* edited = std::get_if<dialogue::EntryTextEdited>(&change)) {
        // Typing is already in the box; an undo or a revert is not.
        if (static_cast<int>(edited->entry) == store_.ShownPiece() &&
            boxText().toStdU16String() != edited->after) {
            showText(edited->after);
            rtb1_->moveCursor(QTextCursor::End);
        }
        showEntryLine(static_cast<int>(edited->entry));
    } else if (std::holds_alternative<dialogue::EntryAdded>(change)) {
        // New entries are appended, so the new entry's row is count - 1.
        pointerList1_->addItem(widgets::QText(dialogue::kNewEntryLine));
        showEntryLine(pointerList1_->count() - 1);
    } else if (const auto* removed = std::get_if<dialogue::EntryRemoved>(&change)) {
        {
            // Signals are blocked so that taking the row out does not reach entryChanged, which
            // would store the box and select a piece mid-removal.
            const QSignalBlocker quiet(pointerList1_);
            delete pointerList1_->takeItem(static_cast<int>(removed->entry));
        }
        // A negative shownAfter means there is no piece to show after the removal.
        if (removed->shownAfter >= 0) {
            showPiece(removed->shownAfter);
        }
    } else if (std::holds_alternative<dialogue::DialogueSaved>(change)) {
        // After a save, the button caption, the saved-offsets list and the entry lines are brought
        // in line with the store.
        showTableCommand();
        showSaved();
        showEntryLines();
    }
    // A step of many changes redraws once, at its last.
    if (store_.MoreToTell()) {
        return;
    }
    // These four depend on the whole dialogue, so they run once per reported step rather than once
    // per change.
    refreshEdit();
    showPreview();
    showLengths();
    showPages();
}

// Every warning from the window carries the editor's message title.
void TextForm1::warn(const std::string& told) {
    messages_.warn(std::string(dialogue::kMessageTitle), told);
}

// Creates the widgets at fixed places in the client area. Their positions match the frame picture,
// and the preview starts with no width.
void TextForm1::buildWidgets() {
    pointerList1_ = new QListWidget(client_);
    pointerList1_->setObjectName(QStringLiteral("PointerList1"));
    pointerList1_->setGeometry(0, 0, 101, 132);
    pointerList1_->setFont(courierNew(9.75));
    connect(pointerList1_, &QListWidget::currentRowChanged, this, &TextForm1::entryChanged);

    command2_ = new QPushButton(widgets::QText(dialogue::kMoveTableCaption), client_);
    command2_->setObjectName(QStringLiteral("Command2"));
    command2_->setGeometry(0, 132, 101, 16);
    connect(command2_, &QPushButton::clicked, this, &TextForm1::tableButton);

    // List1 is kept hidden; showSaved fills it with the offsets of the last save.
    list1_ = new QListWidget(client_);
    list1_->setObjectName(QStringLiteral("List1"));
    list1_->setGeometry(0, 16, 101, 100);
    list1_->setFont(courierNew(9.75));
    list1_->hide();

    picture1_ = new QLabel(client_);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setGeometry(112, 0, 398, 106);
    // The text box is a child of the picture, so its position (8, 15) is measured inside the
    // frame, where the picture's text area begins.
    picture1_->setPixmap(QPixmap::fromImage(TextBoxBackground()));

    rtb1_ = new DialogueTextEdit(picture1_);
    rtb1_->setObjectName(QStringLiteral("RTB1"));
    rtb1_->setGeometry(8, 15, 381, 79);
    rtb1_->setFont(courierNew(15.75));
    rtb1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rtb1_->setFrameShape(QFrame::NoFrame);
    // Tab moves the focus on instead of typing a tab character into the entry.
    rtb1_->setTabChangesFocus(true);
    // Undo is the window's, across entries: the box keeps none of its own.
    rtb1_->setUndoRedoEnabled(false);
    // The box stays hidden until revealBox shows it, the first time an entry is chosen or found.
    rtb1_->hide();
    // showing_ is set while showText fills the box, so text the program puts in is not stored back
    // as a user edit.
    connect(rtb1_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) {
            storeBox();
        }
    });

    // Each picture button is 36 x 36 at y 112 and shows a 32 x 32 icon. It has a coloured outset
    // border that turns inset while the button is pressed.
    auto pictureButton = [&](const char* name, const QPixmap& picture, int x,
                             std::string_view tip) {
        auto* button = new QPushButton(client_);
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

    text1_ = new QLineEdit(client_);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(168, 113, 249, 35);
    text1_->setFont(fontOf({QStringLiteral("Comic Sans MS"), QStringLiteral("DejaVu Sans")},
                           QFont::SansSerif, 12));

    command4_ = pictureButton("Command4", FindPicture(), 416, dialogue::kFindTip);
    connect(command4_, &QPushButton::clicked, this, &TextForm1::find);
    command5_ = pictureButton("Command5", HelpPicture(), 474, dialogue::kHelpTip);
    connect(command5_, &QPushButton::clicked, this, &TextForm1::showHelp);

    previewArea_ = new QScrollArea(client_);
    previewArea_->setObjectName(QStringLiteral("PreviewArea"));
    previewArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    previewArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    previewArea_->setFrameShape(QFrame::NoFrame);
    previewArea_->setBackgroundRole(QPalette::Window);
    // The preview has no parent here; setWidget gives the scroll area ownership of it.
    preview_ = new BoxPreview;
    previewArea_->setWidget(preview_);
    // The preview area starts at the client's right edge with zero width, hidden, until
    // placeWidgets gives it the room the client gains.
    previewArea_->setGeometry(kClientSize.width(), 0, 0, kClientSize.height());
    previewArea_->hide();
}

void TextForm1::buildMenus() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuBar"));
    menuBar_->setPalette(ownPalette());
    mnuFile_ = menuBar_->addMenu(QStringLiteral("&File"));
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    mnuEdit_ = menuBar_->addMenu(widgets::QText(dialogue::kEditMenu));
    mnuEdit_->setObjectName(QStringLiteral("mnuEdit"));
    // Undo and Redo go to the store through undo() and redo(), so one history covers every entry.
    undoActions_ = new widgets::UndoActions(
        this, mnuEdit_, [this] { undo(); }, [this] { redo(); });
    mnuEdit_->addSeparator();
    mnuRevert_ = mnuEdit_->addAction(widgets::QText(dialogue::kRevertEntryMenu));
    mnuRevert_->setObjectName(QStringLiteral("mnuRevert"));
    connect(mnuRevert_, &QAction::triggered, this, &TextForm1::revertEntry);
    buildToolMenus();
    // Sets the enabled state of Undo, Redo, Revert and Wrap once before anything is loaded;
    // nothing is shown yet, so Revert and Wrap are disabled.
    refreshEdit();

    // F3 finds wherever the focus is in the window.
    mnuFind_ = new QAction(widgets::QText(dialogue::kFindMenu), this);
    mnuFind_->setObjectName(QStringLiteral("mnuFind"));
    mnuFind_->setShortcut(QKeySequence(Qt::Key_F3));
    // As a window shortcut added to the window itself rather than to a menu, F3 fires whichever
    // child has the focus.
    mnuFind_->setShortcutContext(Qt::WindowShortcut);
    addAction(mnuFind_);
    connect(mnuFind_, &QAction::triggered, this, &TextForm1::find);
}

void TextForm1::LoadDialogue() {
    romimage::Status status = store_.ScanPointerTable();
    if (status) {
        // The wait cursor is restored straight after loading, failed or not, because the status is
        // checked only afterwards.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        status = store_.LoadPieces();
        QGuiApplication::restoreOverrideCursor();
    }
    if (!status) {
        // The help button stays enabled, since the cheat sheet needs nothing loaded. Save, move
        // and find are turned off.
        for (QWidget* button : {static_cast<QWidget*>(command1_), static_cast<QWidget*>(command2_),
                                static_cast<QWidget*>(command4_)}) {
            button->setEnabled(false);
        }
        mnuFind_->setEnabled(false);
        std::string told = status.error();
        // Table damage, when the store found any, is appended below the error after a blank line.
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
    // The texts were read without it, and are edited and saved so.
    if (!store_.CharacterTableProblem().empty()) {
        warn(store_.CharacterTableProblem() + "\r\n\r\n" + std::string(dialogue::kTableNotUsed));
    }
    // Letters as the game draws them; without its font, the preview's own.
    if (auto font = store_.ReadFont(); font) {
        // The store's character table is passed along so that the preview can also draw the user's
        // own characters.
        preview_->setGameFont(std::move(font.value()), &store_.Characters());
    } else {
        report(widgets::QText(font.error() + " The preview draws its own letters."));
    }
}

void TextForm1::showEntries() {
    // One line per offset, in the store's order, so a row number equals the entry's index;
    // entryChanged and showPiece rely on that.
    pointerList1_->clear();
    for (const std::int32_t offset : store_.EntryOffsets()) {
        pointerList1_->addItem(QString::fromStdString(dialogue::EntryLine(offset)));
    }
    showEntryLines();
    showTableCommand();
}

void TextForm1::showTableCommand() {
    // One button serves two purposes, adding an entry or moving the table, and its caption follows
    // AddsEntries.
    command2_->setText(widgets::QText(store_.AddsEntries() ? dialogue::kAddEntryCaption
                                                           : dialogue::kMoveTableCaption));
}

void TextForm1::selectEntry(int row) {
    {
        // Setting the row quietly and then calling entryChanged makes the selection run exactly
        // once, even when the row was already current and no signal would fire.
        const QSignalBlocker quiet(pointerList1_);
        pointerList1_->setCurrentRow(row);
    }
    entryChanged(row);
}

void TextForm1::revealBox() {
    if (rtb1_->isHidden()) {
        // The box takes the colour of the picture behind its top-left corner.
        QPalette colours = rtb1_->palette();
        // This runs only on the first reveal; the colour is read from a freshly painted background
        // at the box's own position.
        colours.setColor(QPalette::Base, TextBoxBackground().pixelColor(rtb1_->pos()));
        rtb1_->setPalette(colours);
        rtb1_->show();
    }
}

void TextForm1::entryChanged(int row) {
    revealBox();
    // The box is stored before switching, so the text typed into the previous entry is kept.
    storeBox();
    // When there is no current row, e.g. after the list was cleared, the first entry is chosen if
    // there is one.
    if (row < 0) {
        if (pointerList1_->count() > 0) {
            selectEntry(0);
        }
        return;
    }
    // The store reports PieceSelected, and changed() then shows the piece through showPiece.
    store_.SelectPiece(static_cast<std::size_t>(row));
}

void TextForm1::showPiece(int piece) {
    {
        const QSignalBlocker quiet(pointerList1_);
        // A piece past the listed entries leaves the list with no selection.
        pointerList1_->setCurrentRow(store_.IsListed(piece) ? piece : -1);
    }
    showText(store_.Pieces()[static_cast<std::size_t>(piece)].Text);
    // A piece after the listed ones can be found but is never saved.
    rtb1_->setReadOnly(!store_.IsListed(piece));
    // The window title becomes the shown piece's number.
    setWindowTitle(QString::number(piece));
}

void TextForm1::storeBox() {
    const int shown = store_.ShownPiece();
    // Pieces that are not listed are never edited, matching the read-only box showPiece sets for
    // them.
    if (!store_.IsListed(shown)) {
        return;
    }
    std::u16string typed = boxText().toStdU16String();
    // An edit is made only when the text differs, so calling this with nothing changed makes no
    // edit.
    if (typed != store_.Pieces()[static_cast<std::size_t>(shown)].Text) {
        store_.EditText(static_cast<std::size_t>(shown), std::move(typed));
    }
}

void TextForm1::showText(const std::u16string& text) {
    showing_ = true;
    // Clearing the extra selections drops the highlight left by a previous find.
    rtb1_->setExtraSelections({});
    rtb1_->setPlainText(shownText(text));
    showing_ = false;
}

void TextForm1::refreshEdit() {
    undoActions_->refresh(store_.UndoName(), store_.RedoName());
    const int shown = store_.ShownPiece();
    // Revert is offered only for a listed piece the store can revert; Wrap only for a listed
    // piece.
    mnuRevert_->setEnabled(store_.IsListed(shown) &&
                           store_.CanRevert(static_cast<std::size_t>(shown)));
    mnuWrap_->setEnabled(store_.IsListed(shown));
}

void TextForm1::undo() {
    // A failed undo is warned about. A successful one reaches the box through the change the store
    // reports.
    if (const auto undone = store_.Undo(); !undone) {
        warn(undone.error());
    }
    refreshEdit();
}

void TextForm1::redo() {
    if (const auto redone = store_.Redo(); !redone) {
        warn(redone.error());
    }
    refreshEdit();
}

void TextForm1::revertEntry() {
    const int shown = store_.ShownPiece();
    if (!store_.IsListed(shown)) {
        return;
    }
    if (const auto reverted = store_.RevertEntry(static_cast<std::size_t>(shown)); !reverted) {
        warn(reverted.error());
    }
    refreshEdit();
}

QString TextForm1::boxText() const {
    // The raw text: plain text would turn the game's no-break space (a
    // character of its own) into a space.
    QString raw = rtb1_->document()->toRawText();
    // Each paragraph or line break becomes CR LF; e.g. two lines "A" and "B" come back as
    // "A\r\nB", the form the pieces keep.
    raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    raw.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return raw;
}

void TextForm1::save() {
    if (!store_.loaded()) {
        return;
    }
    // The shown entry stays shown, so that what a refusal names is in view.
    storeBox();
    if (!fitsBeforeSave()) {
        return;
    }
    if (const auto saved = store_.SaveDialogue(); !saved) {
        // showFault selects the refused entry and puts the cursor where the store refused it, then
        // the reason is warned about.
        showFault();
        warn(saved.error());
        return;
    }
    // The report gives the count of changed entries and the store's blockFree length, followed by
    // the page report.
    report(SaveReport(store_.LastSave().changedEntries, store_.lengths().blockFree) +
           pagesReport());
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
    // In adding mode the button appends an entry and asks nothing.
    if (store_.AddsEntries()) {
        if (const auto added = store_.AddEntry(); !added) {
            warn(added.error());
        }
        return;
    }
    // A table cut short by a damaged entry is not moved: that would clear
    // the entries the scan did not read.
    if (!store_.TableDamage().empty()) {
        // With table damage, MoveTable is called without the question; any error it returns is
        // warned about.
        if (const auto moved = store_.MoveTable(); !moved) {
            warn(moved.error());
        }
        return;
    }
    // The question names the header size. Answering No leaves everything as it was.
    if (!messages_.askYesNo(std::string(dialogue::kMoveTableTitle),
                            dialogue::MoveTableQuestion(store_.HeaderSize()))) {
        return;
    }
    // The box is stored only after Yes, so the move works on the text as shown.
    storeBox();
    if (const auto moved = store_.MoveTable(); !moved) {
        showFault();
        warn(moved.error());
    }
}

void TextForm1::showFault() {
    const auto& fault = store_.RefusedAt();
    // Nothing is done when there is no refusal or when it names an entry that is not listed.
    if (!fault || !store_.IsListed(static_cast<int>(fault->entry))) {
        return;
    }
    const int row = static_cast<int>(fault->entry);
    selectEntry(row);
    pointerList1_->scrollToItem(pointerList1_->item(row));
    if (fault->position) {
        // The box shows each CR LF as one line end.
        const std::u16string& text = store_.Pieces()[fault->entry].Text;
        // The store's position counts CR LF as two units, while the box counts one line end. For
        // example, position 5 in "Hi\r\nyo" takes "Hi\r\ny", which shows as "Hi\ny", so the cursor
        // goes to 4. std::min keeps a position past the end inside the text.
        const QString before = shownText(text.substr(0, std::min(*fault->position, text.size())));
        QTextCursor cursor = rtb1_->textCursor();
        cursor.setPosition(static_cast<int>(before.size()));
        rtb1_->setTextCursor(cursor);
    }
}

void TextForm1::find() {
    if (!store_.loaded()) {
        return;
    }
    const QString wanted = text1_->text();
    // The search starts from the shown piece and ignores case. An empty search is passed to
    // FindNextPiece as its own flag.
    const auto hit = dialogue::FindNextPiece(
        store_.Pieces(), store_.ShownPiece(), wanted.isEmpty(), [&](const std::u16string& piece) {
            return QString::fromStdU16String(piece).contains(wanted, Qt::CaseInsensitive);
        });
    // With no further hit, the first entry is shown again and the user is told the search is back
    // at the start.
    if (!hit) {
        selectEntry(0);
        messages_.inform(std::string(dialogue::kMessageTitle), std::string(dialogue::kBackAtStart));
        return;
    }
    const int piece = static_cast<int>(*hit);
    if (store_.IsListed(piece)) {
        selectEntry(piece);
    } else {
        // A piece after the last listed entry: shown, read only, with no line selected.
        revealBox();
        storeBox();
        store_.SelectPiece(*hit);
    }
    highlightMatch(wanted);
}

void TextForm1::showHelp() {
    // The sheet is made once, with the help button's own picture, and reused on every later click.
    if (!helpForm_) {
        helpForm_ = new HelpForm(command5_->icon().pixmap(32, 32), this);
    }
    helpForm_->show();
}

bool TextForm1::isUndoKey(const QKeyEvent& key) const {
    // The key combination is compared with every shortcut of the Undo and Redo actions, so a
    // second shortcut counts too.
    const QKeySequence pressed(key.keyCombination());
    return undoAction()->shortcuts().contains(pressed) ||
           redoAction()->shortcuts().contains(pressed);
}

bool TextForm1::eventFilter(QObject* watched, QEvent* event) {
    // Resizes of the client area redistribute its room among the widgets.
    if (watched == client_ && event->type() == QEvent::Resize) {
        placeWidgets(client_->size());
    }
    if (watched == rtb1_) {
        if (event->type() == QEvent::FocusOut) {
            // Leaving the box ends the typing step.
            store_.EndTyping();
            refreshEdit();
        } else if (event->type() == QEvent::ShortcutOverride &&
                   isUndoKey(*static_cast<QKeyEvent*>(event))) {
            // The box would keep the key for its own undo; the window's
            // Undo and Redo take it.
            event->ignore();
            // Ignoring the override and returning true stops the box from claiming the key, so the
            // key reaches the window's Undo and Redo shortcuts.
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString typed = key->text();
        // Only presses that carry a single character are considered. A character that
        // PreviewCharacter changes is re-sent as a new press with the changed character, keeping
        // the modifiers, the repeat flag and the count, and the original press is swallowed.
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
    if (store_.loaded() && hasUnsavedChanges()) {
        // The three-way question is asked only when a loaded dialogue has unsaved changes.
        const auto answer =
            messages_.askYesNoCancel(std::string(dialogue::kMessageTitle), kUnsavedQuestion);
        if (answer == romimage::Answer::Yes) {
            save();
        }
        // Closing goes ahead only when nothing is lost by it.
        if (answer == romimage::Answer::Cancel ||
            (answer == romimage::Answer::Yes && hasUnsavedChanges())) {
            event->ignore();
            return;
        }
    }
    // Closing the editor ends the program: the cheat sheet goes with it.
    if (helpForm_) {
        // The cheat sheet is a top-level window of its own, so it is closed explicitly here.
        helpForm_->close();
    }
    QWidget::closeEvent(event);
}

}  // namespace dialoguewindow
