#pragma once

#include <QString>

class QWidget;

namespace dialoguewindow {

// How the dialogue editor tells and asks the user things: message boxes, or
// in the tests a recorder.
class DialogueMessages {
  public:
    virtual ~DialogueMessages() = default;
    // A message with an OK button.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

class MessageBoxes : public DialogueMessages {
  public:
    void inform(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace dialoguewindow
