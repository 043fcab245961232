#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "apps/Tessel_Dialogue/HelpForm.h"
#include "apps/Tessel_Dialogue/ReplaceDialog.h"
#include "core/dialogue/DialogueStore.h"
#include "core/image/Messages.h"
#include "widgets/UndoActions.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QKeyEvent;
class QPushButton;
class QScrollArea;

namespace dialoguewindow {

class BoxPreview;
class OpenSave;

// The dialogue editor's window: the pointer table's entries on the left, the
// selected entry's text in the message box beside them, and below it SAVE,
// the search text, Find and HELP. The table button moves the table once, or
// adds entries after that. The Edit menu takes text edits back and puts an
// entry's saved text back, wraps it, goes to an entry and replaces text in
// every entry; the File menu exports and imports scripts. Beside the text,
// the entry as the game's box shows it; under it the lengths and what the
// last save did. It changes the dialogue only through the store's
// operations and redraws from what they tell.
class TextForm1 : public QWidget {
    Q_OBJECT
  public:
    // The client area's first and least size; the original widgets keep
    // their places in it until it grows.
    static constexpr QSize kClientSize{513, 150};

    TextForm1(dialogue::DialogueStore& store, romimage::Messages& messages,
              QWidget* parent = nullptr);
    ~TextForm1() override;

    // Reads the table and the text block (busy cursor meanwhile) and fills
    // the list; a failure is told and leaves the window empty.
    void LoadDialogue();

    // Selects entry `row`, storing the box's text into the piece it shows
    // first, as a click in the list does; also when `row` is already
    // selected.
    void selectEntry(int row);
    // SAVE and Move Table keep the shown entry; a refusal that finds an
    // entry's text at fault shows that entry instead.
    void save();         // SAVE
    void tableButton();  // "Move Table" or "Add Entry"
    void find();         // Find, F3
    void showHelp();     // HELP
    void undo();         // Edit > Undo, Ctrl+Z
    void redo();         // Edit > Redo, Ctrl+Shift+Z or Ctrl+Y
    void revertEntry();  // Edit > Revert Entry
    void wrapText();     // Edit > Wrap Text, Ctrl+W
    void goToEntry();    // Edit > Go to Entry, Ctrl+G
    void showReplace();  // Edit > Replace, Ctrl+H
    // Replaces `find` with `with` in every entry, with `wholeWords` only
    // where no letter or digit touches it: one undo step.
    void replaceAll(const QString& find, const QString& with, bool wholeWords = false);
    void exportScript();  // File > Export Script
    // File > Import Script: the script's texts saved at once, the shown
    // entry kept; refused, every entry stays as it was.
    void importScript();
    // Whether any entry's text differs from what the image holds.
    bool hasUnsavedChanges() const;

    // Asks for an entry number from 0 to `last`; nothing when cancelled.
    using NumberPrompt = std::function<std::optional<int>(int current, int last)>;
    void setNumberPrompt(NumberPrompt prompt) { numberPrompt_ = std::move(prompt); }
    // The file dialog for scripts; the window's own until replaced.
    void setChooser(OpenSave& chooser) { chooser_ = &chooser; }
    // A size that shows the original widgets and the box preview beside them.
    QSize roomySize() const;

    // The piece the box shows, -1 before the first selection.
    int shownPiece() const { return store_.ShownPiece(); }
    HelpForm* helpForm() const { return helpForm_; }

    QListWidget* pointerList() const { return pointerList1_; }
    QListWidget* savedList() const { return list1_; }
    QPushButton* tableCommand() const { return command2_; }
    QLabel* textPicture() const { return picture1_; }
    QPlainTextEdit* textBox() const { return rtb1_; }
    QPushButton* saveCommand() const { return command1_; }
    QLineEdit* searchText() const { return text1_; }
    QPushButton* findCommand() const { return command4_; }
    QPushButton* helpCommand() const { return command5_; }
    QAction* findAction() const { return mnuFind_; }
    // The area under the menu bar that holds every other widget.
    QWidget* clientArea() const { return client_; }
    QMenuBar* menuBar() const { return menuBar_; }
    QMenu* editMenu() const { return mnuEdit_; }
    QAction* undoAction() const { return undoActions_->undoAction(); }
    QAction* redoAction() const { return undoActions_->redoAction(); }
    QAction* revertAction() const { return mnuRevert_; }
    QAction* wrapAction() const { return mnuWrap_; }
    QAction* goToAction() const { return mnuGoTo_; }
    QAction* replaceAction() const { return mnuReplace_; }
    QMenu* fileMenu() const { return mnuFile_; }
    QAction* exportAction() const { return mnuExport_; }
    QAction* importAction() const { return mnuImport_; }
    BoxPreview* preview() const { return preview_; }
    QScrollArea* previewArea() const { return previewArea_; }
    QLabel* lengthsLine() const { return lengthsLine_; }
    QLabel* reportLine() const { return reportLine_; }
    // The shown entry's pages that the game does not wholly show.
    QLabel* pagesLine() const { return pagesLine_; }
    ReplaceDialog* replaceDialog() const { return replaceDialog_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWidgets();
    void buildMenus();
    void buildToolMenus();
    void buildStatusLines();
    void placeWidgets(QSize client);
    void showPreview();
    void showLengths();
    void showPages();
    QString pagesReport() const;
    void showEntryLine(int row);
    void showEntryLines();
    void highlightMatch(const QString& wanted);
    bool fitsBeforeSave();
    void showFault();
    void report(const QString& text);
    QString chooseScript(bool save);
    void applyScript(const QString& path);
    void refreshEdit();
    void showText(const std::u16string& text);
    bool isUndoKey(const QKeyEvent& key) const;
    void changed(const dialogue::DialogueChange& change);
    void entryChanged(int row);
    void revealBox();
    void showPiece(int piece);
    void showEntries();
    void showTableCommand();
    void storeBox();
    void showSaved();
    void warn(const std::string& text);
    QString boxText() const;

    dialogue::DialogueStore& store_;
    romimage::Messages& messages_;
    std::size_t observer_ = 0;

    QListWidget* pointerList1_ = nullptr;
    QPushButton* command2_ = nullptr;
    QListWidget* list1_ = nullptr;
    QLabel* picture1_ = nullptr;
    QPlainTextEdit* rtb1_ = nullptr;
    QPushButton* command1_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPushButton* command4_ = nullptr;
    QPushButton* command5_ = nullptr;
    QAction* mnuFind_ = nullptr;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    widgets::UndoActions* undoActions_ = nullptr;
    QAction* mnuRevert_ = nullptr;
    QAction* mnuWrap_ = nullptr;
    QAction* mnuGoTo_ = nullptr;
    QAction* mnuReplace_ = nullptr;
    QMenu* mnuFile_ = nullptr;
    QAction* mnuExport_ = nullptr;
    QAction* mnuImport_ = nullptr;
    QScrollArea* previewArea_ = nullptr;
    BoxPreview* preview_ = nullptr;
    QLabel* lengthsLine_ = nullptr;
    QLabel* pagesLine_ = nullptr;
    QLabel* reportLine_ = nullptr;
    QPointer<ReplaceDialog> replaceDialog_;
    NumberPrompt numberPrompt_;
    std::unique_ptr<OpenSave> ownChooser_;
    OpenSave* chooser_ = nullptr;
    // The box is being filled from the store: its change is not an edit.
    bool showing_ = false;
    QPointer<HelpForm> helpForm_;
};

}  // namespace dialoguewindow
