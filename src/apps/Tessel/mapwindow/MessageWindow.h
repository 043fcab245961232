#pragma once

#include <QDialog>
#include <QTimer>

#include "core/image/Messages.h"
#include "core/rooms/MessageGlow.h"

class QFrame;
class QLabel;
class QPushButton;

namespace mapwindow {

// The editor's message window: one text, "OK", sized to the text, above all
// other windows, its background glowing green.
class MessageWindow : public QDialog {
    Q_OBJECT
  public:
    explicit MessageWindow(const QString& text, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    QFrame* frame() const { return frame_; }
    QPushButton* okButton() const { return ok_; }
    const MessageGlow& glow() const { return glow_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void arrange();
    void pulse();

    QFrame* frame_;
    QLabel* label_;
    QPushButton* ok_;
    QTimer pulseTimer_;
    MessageGlow glow_;
};

// Shows every message of the editor in a MessageWindow and waits for "OK".
// The window has one look whatever the message's severity and title; a
// question, which it cannot ask, gets a message box.
class MessageWindowMessages : public romimage::Messages {
  public:
    void show(romimage::Severity severity, const std::string& title,
              const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& question) override;
    romimage::Answer askYesNoCancel(const std::string& title, const std::string& question) override;
};

}  // namespace mapwindow
