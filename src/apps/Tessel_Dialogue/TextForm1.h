#pragma once

#include <QPointer>
#include <QWidget>

#include "apps/Tessel_Dialogue/HelpForm.h"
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

namespace dialoguewindow {

// The dialogue editor's window: the pointer table's entries on the left, the
// selected entry's text in the message box beside them, and below it SAVE,
// the search text, Find and HELP. The table button moves the table once, or
// adds entries after that. The Edit menu takes text edits back and puts an
// entry's saved text back. It changes the dialogue only through the store's
// operations and redraws from what they tell.
class TextForm1 : public QWidget {
    Q_OBJECT
  public:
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
    void save();         // SAVE
    void tableButton();  // "Move Table" or "Add Entry"
    void find();         // Find, F3
    void showHelp();     // HELP
    void undo();         // Edit > Undo, Ctrl+Z
    void redo();         // Edit > Redo, Ctrl+Shift+Z or Ctrl+Y
    void revertEntry();  // Edit > Revert Entry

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

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildWidgets();
    void buildMenus();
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
    // The box is being filled from the store: its change is not an edit.
    bool showing_ = false;
    QPointer<HelpForm> helpForm_;
};

}  // namespace dialoguewindow
