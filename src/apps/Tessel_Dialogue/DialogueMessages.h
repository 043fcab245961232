#pragma once

#include <QString>

class QWidget;

namespace dialoguewindow {

// How the dialogue editor tells and asks the user things: message boxes, the
// standard error stream when a script takes a screenshot, or in the tests a
// recorder.
class DialogueMessages {
  public:
    virtual ~DialogueMessages() = default;
    // A message with an OK button that only informs.
    virtual void inform(QWidget* parent, const QString& text) = 0;
    // Something failed or was refused: the same, with the warning icon.
    virtual void warn(QWidget* parent, const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
};

class MessageBoxes : public DialogueMessages {
  public:
    void inform(QWidget* parent, const QString& text) override;
    void warn(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
};

// For a run that nobody watches (--screenshot): every message is a line on
// standard error, every question is answered No, and the run counts them so
// that it can end as failed instead of saving a picture.
class StandardErrorMessages : public DialogueMessages {
  public:
    void inform(QWidget* parent, const QString& text) override;
    void warn(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    int count() const { return count_; }

  private:
    void print(const QString& text);
    int count_ = 0;
};

}  // namespace dialoguewindow
