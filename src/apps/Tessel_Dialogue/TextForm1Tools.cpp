// The editor's tools beside the original window: the box preview, lengths,
// wrapping, going to an entry, replacing, scripts and the entry lines.

#include <QAction>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextBlock>

#include <algorithm>
#include <array>
#include <filesystem>
#include <variant>

#include "apps/Tessel_Dialogue/BoxPreview.h"
#include "apps/Tessel_Dialogue/OpenSave.h"
#include "apps/Tessel_Dialogue/ReplaceDialog.h"
#include "apps/Tessel_Dialogue/TextForm1.h"
#include "apps/Tessel_Dialogue/WindowTexts.h"
#include "core/dialogue/DialogueScript.h"
#include "core/dialogue/EditorTexts.h"
#include "core/dialogue/PageCheck.h"
#include "core/dialogue/TextBox.h"
#include "core/image/ImagePaths.h"
#include "core/image/RawFile.h"
#include "widgets/Text.h"

namespace dialoguewindow {

namespace {

// The list keeps the offset read at load as its text; what it shows is the
// fuller line held in this role.
constexpr int kEntryLineRole = Qt::UserRole + 1;

// Each list item is drawn with the fuller line held in kEntryLineRole; an item without that role
// is still drawn with its own text, the offset read at load.
class EntryLineDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    // The base call fills in font, colours and the rest from the item first, so only the drawn
    // text is swapped and the item's foreground and tooltip still apply.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant line = index.data(kEntryLineRole);
        if (line.isValid()) {
            option->text = line.toString();
        }
    }
};

constexpr int kFirstWords = 24;        // characters of text an entry line shows
constexpr int kListGrowth = 200;       // how much wider the list gets first
// Added to the preview's column so the preview's scroll bar does not cover the page when the
// content is taller than the area.
constexpr int kPreviewScrollBar = 18;  // room for the preview's scroll bar

// Shared by the pages line and by the list items of entries with a page fault, so both show the
// same red.
const QColor kPageFaultColour(255, 96, 96);

constexpr std::array<std::u16string_view, 4> kQuestionMarks = {u"^2", u"^3", u"^4", u"^5"};

// True when the text holds any of the four markers anywhere; showPreview then takes the next piece
// as the answers.
bool isQuestion(const std::u16string& text) {
    return std::any_of(kQuestionMarks.begin(), kQuestionMarks.end(), [&](std::u16string_view mark) {
        return text.find(mark) != std::u16string::npos;
    });
}

// Whether the texts fit into the block; a text refused for another reason
// still leaves room.
bool fitsBlock(const dialogue::DialogueLengths& lengths) {
    // For example, fits false with blockFree 12 counts as fitting, because the refusal is not
    // about length; only fits false with blockFree 0 is a length refusal.
    return lengths.fits || lengths.blockFree > 0;
}

// Cuts the name at its first NUL, so "a.txt" followed by a NUL and more comes back as "a.txt"; a
// name without a NUL is returned unchanged.
QString untilNul(QString name) {
    const qsizetype nul = name.indexOf(QChar(u'\0'));
    if (nul >= 0) {
        name.truncate(nul);
    }
    return name;
}

}  // namespace

QString Grouped(std::size_t number) {
    return widgets::QText(dialogue::GroupedNumber(number));
}

QString SaveReport(std::size_t changedEntries, std::size_t bytesFree) {
    return widgets::QText(dialogue::SaveSummary(changedEntries, bytesFree));
}

// Only a count of exactly 1 takes the singular: 0 gives "Replaced 0 occurrences".
QString ReplaceReport(std::size_t count) {
    return QStringLiteral("Replaced %1 %2")
        .arg(Grouped(count))
        .arg(count == 1 ? QStringLiteral("occurrence") : QStringLiteral("occurrences"));
}

// Tildes and CRLF pairs become spaces and simplified() folds whitespace runs. Text over 24
// characters is cut to 24, trimmed and ended with an ellipsis. The entry number is right-aligned
// in `digits` places, and the offset is left-aligned in 6 (the negative field width). With 120
// entries, entry 7 begins with "  7".
QString EntryListLine(std::size_t entry, std::size_t digits, const QString& offset,
                      const std::u16string& text) {
    QString words = QString::fromStdU16String(text);
    words.replace(u'~', u' ');
    words.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    words = words.simplified();
    if (words.size() > kFirstWords) {
        words = words.left(kFirstWords).trimmed() + QChar(0x2026);
    }
    return QStringLiteral("%1  %2  %3")
        .arg(entry, static_cast<int>(digits))
        .arg(offset, -6)
        .arg(words);
}

// Width grows by the preview's whole column plus the list's 200, which is what placeWidgets hands
// out before the text widens, so the text keeps its width. Height becomes two preview pages, each
// with a gap, plus two more gaps, measured against the original client height of 150.
QSize TextForm1::roomySize() const {
    const int extra = BoxPreview::kPageWidth + 2 * BoxPreview::kGap + kPreviewScrollBar;
    return size() + QSize(extra + kListGrowth, 2 * (BoxPreview::kPageHeight + BoxPreview::kGap) +
                                                   2 * BoxPreview::kGap - kClientSize.height());
}

// Adds to menus and a list that must already exist, since mnuEdit_, mnuFile_ and pointerList1_ are
// used directly.
void TextForm1::buildToolMenus() {
    mnuEdit_->addSeparator();
    mnuWrap_ = mnuEdit_->addAction(QStringLiteral("&Wrap Text"), this, &TextForm1::wrapText);
    mnuWrap_->setObjectName(QStringLiteral("mnuWrap"));
    mnuWrap_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    mnuGoTo_ = mnuEdit_->addAction(QStringLiteral("&Go to Entry…"), this, &TextForm1::goToEntry);
    mnuGoTo_->setObjectName(QStringLiteral("mnuGoTo"));
    mnuGoTo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    mnuReplace_ = mnuEdit_->addAction(QStringLiteral("Re&place…"), this, &TextForm1::showReplace);
    mnuReplace_->setObjectName(QStringLiteral("mnuReplace"));
    mnuReplace_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuExport_ =
        mnuFile_->addAction(QStringLiteral("&Export Script…"), this, &TextForm1::exportScript);
    mnuExport_->setObjectName(QStringLiteral("mnuExport"));
    mnuImport_ =
        mnuFile_->addAction(QStringLiteral("&Import Script…"), this, &TextForm1::importScript);
    mnuImport_->setObjectName(QStringLiteral("mnuImport"));
    // The keys work wherever the focus is in the window.
    for (QAction* action : {mnuWrap_, mnuGoTo_, mnuReplace_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    // The list is the delegate's parent and so deletes it.
    pointerList1_->setItemDelegate(new EntryLineDelegate(pointerList1_));
    // The default prompt; setNumberPrompt can replace it. getInt keeps the value within 0 to last
    // and reports a cancel through ok, which becomes nullopt.
    numberPrompt_ = [this](int current, int last) -> std::optional<int> {
        bool ok = false;
        const int chosen = QInputDialog::getInt(this, QStringLiteral("Go to Entry"),
                                                QStringLiteral("Entry number (0 to %1):").arg(last),
                                                current, 0, last, 1, &ok);
        return ok ? std::optional<int>(chosen) : std::nullopt;
    };
}

// The three labels use an Ignored width and a zero minimum width, so a long message is clipped
// rather than widening the window. Only the pages line is red.
void TextForm1::buildStatusLines() {
    QPalette grey = palette();
    grey.setColor(QPalette::WindowText, QColor(220, 220, 220));
    lengthsLine_ = new QLabel(this);
    lengthsLine_->setObjectName(QStringLiteral("LengthsLine"));
    pagesLine_ = new QLabel(this);
    pagesLine_->setObjectName(QStringLiteral("PagesLine"));
    reportLine_ = new QLabel(this);
    reportLine_->setObjectName(QStringLiteral("ReportLine"));
    for (QLabel* line : {lengthsLine_, pagesLine_, reportLine_}) {
        line->setPalette(grey);
        line->setContentsMargins(4, 1, 4, 1);
        line->setMinimumWidth(0);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QPalette red = grey;
    red.setColor(QPalette::WindowText, kPageFaultColour);
    pagesLine_->setPalette(red);
}

// At the original client size, dx and dy are 0: the preview is hidden, every widget keeps its
// original place and the picture is not scaled. When dx is smaller than the preview's column, all
// of it goes to the preview and the list and text keep their widths. Only once the preview is full
// does the list get up to 200 more, and the text gets whatever is left.
void TextForm1::placeWidgets(QSize client) {
    // What the client area grew by goes to the preview first, then to the
    // list (for its entry lines), then to the text; the height to all.
    const int dx = std::max(0, client.width() - kClientSize.width());
    const int dy = std::max(0, client.height() - kClientSize.height());
    const int previewWidth =
        std::min(dx, BoxPreview::kPageWidth + 2 * BoxPreview::kGap + kPreviewScrollBar);
    const int listExtra = std::min(dx - previewWidth, kListGrowth);
    const int textExtra = dx - previewWidth - listExtra;
    pointerList1_->setGeometry(0, 0, 101 + listExtra, 132 + dy);
    command2_->setGeometry(0, 132 + dy, 101 + listExtra, 16);
    list1_->setGeometry(0, 16, 101 + listExtra, 100 + dy);
    // The background picture is stretched only once the client area has grown in either direction.
    picture1_->setScaledContents(dx > 0 || dy > 0);
    picture1_->setGeometry(112 + listExtra, 0, 398 + textExtra, 106 + dy);
    rtb1_->setGeometry(8, 15, 381 + textExtra, 79 + dy);
    command1_->move(112 + listExtra, 112 + dy);
    text1_->setGeometry(168 + listExtra, 113 + dy, 249 + textExtra, 35);
    command4_->move(416 + listExtra + textExtra, 112 + dy);
    command5_->move(474 + listExtra + textExtra, 112 + dy);
    // The preview sits right of the shifted original widgets, at 513 plus the list's and text's
    // extra width, and takes the client's full height.
    previewArea_->setGeometry(kClientSize.width() + listExtra + textExtra, 0, previewWidth,
                              client.height());
    previewArea_->setVisible(previewWidth > 0);
}

// No piece shown (-1) or an index past the pieces gives an empty box rather than reading out of
// range.
void TextForm1::showPreview() {
    const int shown = store_.ShownPiece();
    if (shown < 0 || static_cast<std::size_t>(shown) >= store_.Pieces().size()) {
        preview_->showBox({});
        return;
    }
    const auto& pieces = store_.Pieces();
    const std::u16string& text = pieces[static_cast<std::size_t>(shown)].Text;
    // A question's answers are the next entry's text.
    std::u16string answers;
    // A question in the last piece has no next piece, so it is shown without answers.
    if (isQuestion(text) && static_cast<std::size_t>(shown) + 1 < pieces.size()) {
        answers = pieces[static_cast<std::size_t>(shown) + 1].Text;
    }
    // The image's own text tells which edges part words.
    const auto saved = store_.SavedText(static_cast<std::size_t>(shown));
    // A piece with no saved text, such as a new entry, is laid out against an empty string.
    preview_->showBox(dialogue::LayOutBox(text, answers, saved.value_or(std::u16string())));
}

// One message per fault, each ended with a period and joined by two spaces. An unlisted shown
// piece clears the line. The tooltip repeats the text because the label may clip it.
void TextForm1::showPages() {
    const int shown = store_.ShownPiece();
    QString told;
    if (store_.IsListed(shown)) {
        const auto entry = static_cast<std::size_t>(shown);
        for (const auto& fault : dialogue::PagesNotShown(entry, store_.Pieces()[entry].Text)) {
            told += (told.isEmpty() ? QString() : QStringLiteral("  ")) +
                    widgets::QText(dialogue::PageFaultMessage(fault)) + QLatin1Char('.');
        }
    }
    pagesLine_->setText(told);
    pagesLine_->setToolTip(told);
}

// Checks every listed entry, counting them from the offsets read at load. The leading two spaces
// let the result be appended straight after the import report; with no faults it adds nothing.
QString TextForm1::pagesReport() const {
    const auto faults = dialogue::PagesNotShown(store_.Pieces(), store_.EntryOffsets().size());
    const std::string summary = dialogue::PagesNotShownSummary(faults);
    return summary.empty() ? QString() : QStringLiteral("  ") + widgets::QText(summary);
}

// Once loaded, the block figures always show; the "Entry N: … bytes." part appears only when the
// shown piece is a listed entry.
void TextForm1::showLengths() {
    if (!store_.loaded()) {
        lengthsLine_->clear();
        return;
    }
    const dialogue::DialogueLengths lengths = store_.lengths();
    QString line;
    if (store_.IsListed(store_.ShownPiece())) {
        line = QStringLiteral("Entry %1: %2 bytes.  ")
                   .arg(store_.ShownPiece())
                   .arg(Grouped(lengths.entryBytes));
    }
    line += QStringLiteral("Text block: %1 bytes used, %2 free")
                .arg(Grouped(lengths.blockUsed), Grouped(lengths.blockFree));
    if (!fitsBlock(lengths)) {
        line += QStringLiteral(" (the texts do not fit: SAVE is refused)");
    }
    lengthsLine_->setText(line);
}

// The lengths line is refreshed first, so the warning quotes current figures; the caller should go
// on only on true.
bool TextForm1::fitsBeforeSave() {
    // Other refusals (a character the game cannot store) are the save's to tell.
    if (fitsBlock(store_.lengths())) {
        return true;
    }
    showLengths();
    warn(std::string("The texts are longer than the text block has room for; nothing was "
                     "saved.\r\n\r\nShorten some entries first.  ") +
         lengthsLine_->text().toStdString());
    return false;
}

void TextForm1::report(const QString& text) {
    reportLine_->setText(text);
}

// The offset comes from the saved offsets when the row has one, else from the offsets read at
// load, else it is kNewEntry. The number width comes from the last row index: with 120 rows, "119"
// gives 3. Without faults the foreground is reset to an empty QVariant, so the default colour
// returns after a fault is cleared.
void TextForm1::showEntryLine(int row) {
    if (row < 0 || row >= pointerList1_->count()) {
        return;
    }
    const auto entry = static_cast<std::size_t>(row);
    const auto& saved = store_.SavedOffsets();
    const auto& read = store_.EntryOffsets();
    std::int64_t offset = entry < read.size() ? read[entry] : dialogue::kNewEntry;
    if (entry < saved.size()) {
        offset = saved[entry];
    }
    const std::size_t digits = QString::number(pointerList1_->count() - 1).size();
    const std::u16string& text =
        entry < store_.Pieces().size() ? store_.Pieces()[entry].Text : std::u16string();
    QListWidgetItem* item = pointerList1_->item(row);
    item->setData(
        kEntryLineRole,
        EntryListLine(entry, digits, QString::fromStdString(dialogue::EntryLine(offset)), text));
    // An entry with a page the game does not wholly show stands out.
    QString faults;
    if (entry < store_.Pieces().size()) {
        for (const auto& fault : dialogue::PagesNotShown(entry, text)) {
            faults += (faults.isEmpty() ? QString() : QStringLiteral("\n")) +
                      widgets::QText(dialogue::PageFaultMessage(fault));
        }
    }
    item->setData(Qt::ForegroundRole,
                  faults.isEmpty() ? QVariant() : QVariant(QBrush(kPageFaultColour)));
    item->setToolTip(faults);
}

// Rebuilds every row's line, colour and tooltip from the store.
void TextForm1::showEntryLines() {
    for (int row = 0; row < pointerList1_->count(); ++row) {
        showEntryLine(row);
    }
}

// Finds only the first match, case-insensitively, from the start of the box. An empty or missing
// search leaves the current selection and marks as they were.
void TextForm1::highlightMatch(const QString& wanted) {
    if (wanted.isEmpty()) {
        return;
    }
    const qsizetype at = rtb1_->toPlainText().indexOf(wanted, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return;
    }
    QTextCursor match(rtb1_->document());
    match.setPosition(static_cast<int>(at));
    match.setPosition(static_cast<int>(at + wanted.size()), QTextCursor::KeepAnchor);
    rtb1_->setTextCursor(match);
    // Marked also while the focus stays in the search box.
    QTextEdit::ExtraSelection marked;
    marked.cursor = match;
    marked.format.setBackground(QColor(255, 220, 60));
    marked.format.setForeground(Qt::black);
    rtb1_->setExtraSelections({marked});
}

// An entry counts as changed when it has no saved text at all, as a new entry does, or when it can
// be reverted. Only entries up to the number read at load are checked.
bool TextForm1::hasUnsavedChanges() const {
    for (std::size_t entry = 0; entry < store_.EntryOffsets().size(); ++entry) {
        if (!store_.SavedText(entry) || store_.CanRevert(entry)) {
            return true;
        }
    }
    return false;
}

// The box is stored first, so the wrap works on what was typed. The box is refreshed whether or
// not the wrap is refused.
void TextForm1::wrapText() {
    const int shown = store_.ShownPiece();
    if (!store_.IsListed(shown)) {
        return;
    }
    storeBox();
    if (const auto wrapped = store_.wrapEntry(static_cast<std::size_t>(shown)); !wrapped) {
        warn(wrapped.error());
    }
    refreshEdit();
}

// With no row selected, currentRow is -1 and the prompt starts at 0. The range is checked again
// because a replaced prompt may return any number.
void TextForm1::goToEntry() {
    const int count = pointerList1_->count();
    if (!store_.loaded() || count == 0 || !numberPrompt_) {
        return;
    }
    const auto chosen = numberPrompt_(std::max(0, pointerList1_->currentRow()), count - 1);
    if (chosen && *chosen >= 0 && *chosen < count) {
        selectEntry(*chosen);
        pointerList1_->scrollToItem(pointerList1_->item(*chosen));
    }
}

// The dialog is made once and tracked by a QPointer, so it is made anew only after it is
// destroyed. The connection is made only with a new dialog, so one request never runs replaceAll
// twice.
void TextForm1::showReplace() {
    if (!replaceDialog_) {
        replaceDialog_ = new ReplaceDialog(this);
        // Typed into the fields as into the window's own.
        replaceDialog_->findField()->installEventFilter(this);
        replaceDialog_->withField()->installEventFilter(this);
        connect(replaceDialog_, &ReplaceDialog::replaceAllRequested, this, &TextForm1::replaceAll);
    }
    if (rtb1_->textCursor().hasSelection()) {
        replaceDialog_->findField()->setText(rtb1_->textCursor().selectedText());
    }
    replaceDialog_->show();
    replaceDialog_->raise();
    replaceDialog_->activateWindow();
}

// An empty search is ignored. The box is stored first so its unsaved text is also replaced. The
// count goes to the report line and, when the dialog exists, to its outcome label too, since this
// may be called without the dialog.
void TextForm1::replaceAll(const QString& find, const QString& with, bool wholeWords) {
    if (!store_.loaded() || find.isEmpty()) {
        return;
    }
    storeBox();
    const auto replaced =
        store_.replaceAll(find.toStdU16String(), with.toStdU16String(), wholeWords);
    if (!replaced) {
        warn(replaced.error());
        return;
    }
    const QString told = ReplaceReport(replaced.value());
    report(told);
    if (replaceDialog_) {
        replaceDialog_->outcome()->setText(told);
    }
    refreshEdit();
}

// Every setting is reset on each call, because the chooser may be shared or set from outside. The
// dialog starts in the image's folder with no name. A cancel gives an empty string.
QString TextForm1::chooseScript(bool save) {
    chooser_->setFilter(QString::fromLatin1(kScriptFilter));
    chooser_->setFilterIndex(1);
    chooser_->setDefaultExt(QStringLiteral("txt"));
    chooser_->setDialogTitle(save ? QStringLiteral("Export Script")
                                  : QStringLiteral("Import Script"));
    chooser_->setFlags(save ? OpenSave::kOverwritePrompt : OpenSave::kFileMustExist);
    chooser_->setInitDir(QFileInfo(QString::fromStdString(store_.RomPath())).absolutePath());
    chooser_->setFileName(QString());
    if (const auto shown = save ? chooser_->ShowSave() : chooser_->ShowOpen(); !shown) {
        return {};
    }
    return untilNul(chooser_->FileName());
}

// The box is stored before choosing, so its unsaved text is exported. A path that
// OutputIsImageProblem objects to, such as one that names the image itself, is refused before
// anything is written.
void TextForm1::exportScript() {
    if (!store_.loaded()) {
        return;
    }
    storeBox();
    const QString path = chooseScript(true);
    if (path.isEmpty()) {
        return;
    }
    if (const std::string problem =
            romimage::OutputIsImageProblem(path.toStdString(), store_.RomPath());
        !problem.empty()) {
        warn(problem);
        return;
    }
    const std::size_t count = store_.EntryOffsets().size();
    const std::string script = dialogue::WriteScript(
        store_.Pieces(), count, std::filesystem::path(store_.RomPath()).filename().string());
    // The script's chars are passed as bytes with no copy; script must outlive the call.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(script.data());
    if (const auto written = romimage::ReplaceFile(path.toStdString(), {bytes, script.size()});
        !written) {
        warn(written.error());
        return;
    }
    report(QStringLiteral("Exported the texts of %1 entries to %2")
               .arg(Grouped(count), QFileInfo(path).fileName()));
}

// A damaged table is reported before any file dialog opens, so nothing is chosen or read.
void TextForm1::importScript() {
    if (!store_.loaded()) {
        return;
    }
    if (!store_.TableDamage().empty()) {
        warn(store_.TableDamage() + " Nothing was imported.");
        return;
    }
    const QString path = chooseScript(false);
    if (!path.isEmpty()) {
        applyScript(path);
    }
}

// The file is read, then parsed against the number of entries read at load. Only the first problem
// is told, with its line number, and no entry changes. The report joins the section count, the
// save's summary and any page faults.
void TextForm1::applyScript(const QString& path) {
    const auto bytes = dialogue::ReadScriptFile(path.toStdString());
    if (!bytes) {
        warn(bytes.error());
        return;
    }
    const auto script = dialogue::ReadScript(bytes.value(), store_.EntryOffsets().size());
    if (!script.problems.empty()) {
        const auto& first = script.problems.front();
        warn(path.toStdString() + ", line " + std::to_string(first.line) + ": " + first.message +
             " Nothing was imported.");
        return;
    }
    storeBox();
    // As the command line does: the texts go into the image at once, or
    // none of them, with the command line's words for a refusal.
    if (const auto saved = dialogue::ImportScript(store_, path.toStdString(), script.sections);
        !saved) {
        warn(saved.error());
        return;
    }
    report(QStringLiteral("Imported %1 entries. ").arg(Grouped(script.sections.size())) +
           SaveReport(store_.LastSave().changedEntries, store_.lengths().blockFree) +
           pagesReport());
}

}  // namespace dialoguewindow
