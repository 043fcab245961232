#pragma once

#include <QPlainTextEdit>

namespace dialoguewindow {

// The message box's text box: pasted or dropped text is put in as if it had
// been typed, so that its spaces, hyphens and line ends take the editor's
// forms.
class DialogueTextEdit : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit DialogueTextEdit(QWidget* parent = nullptr);

  protected:
    void insertFromMimeData(const QMimeData* source) override;
};

// Text from the clipboard in the forms the editor writes, with the box's
// own line ends.
QString TypedForm(const QString& pasted);

}  // namespace dialoguewindow
