#pragma once

#include <optional>
#include <ostream>

#include <QString>

class QWidget;

namespace dorvane {

// Everything modal the door editor shows, in one replaceable place, so that
// tests drive the windows without a dialog blocking them.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // A help text, with the information icon.
    virtual void showHelp(QWidget* parent, const QString& text) = 0;
    // The error box, with the error icon.
    virtual void showError(QWidget* parent, const QString& title, const QString& text) = 0;
    // Yes or No.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& question) = 0;
    // Ends the program: the error box's last word.
    virtual void endProgram() = 0;
    // The chooser: the full path of the file chosen in it, or empty.
    virtual QString chooseFile(QWidget* parent, const QString& caption, const QString& pattern,
                               const QString& folder) = 0;
    // The available areas dialog: the entry chosen, or nothing.
    virtual std::optional<int> chooseArea(QWidget* parent) = 0;
};

// The real thing: message boxes, the chooser CF1 and the dialog Form1.
class ModalPrompts : public Prompts {
  public:
    void showHelp(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override;
    void endProgram() override;
    QString chooseFile(QWidget* parent, const QString& caption, const QString& pattern,
                       const QString& folder) override;
    std::optional<int> chooseArea(QWidget* parent) override;
};

// For a run that nobody watches (--screenshot): every message goes to the
// stream, whatever would wait for a person gives up at once and says so, and
// the error box's question is answered No, which ends the program.
class UnattendedPrompts : public Prompts {
  public:
    explicit UnattendedPrompts(std::ostream& err) : err_(err) {}

    void showHelp(QWidget* parent, const QString& text) override;
    void showError(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& question) override;
    void endProgram() override;
    QString chooseFile(QWidget* parent, const QString& caption, const QString& pattern,
                       const QString& folder) override;
    std::optional<int> chooseArea(QWidget* parent) override;

    // How many messages were written.
    int messages() const { return messages_; }

  private:
    void say(const QString& text);

    std::ostream& err_;
    int messages_ = 0;
};

// Texts keep CR LF line ends; the message boxes want plain line feeds.
QString ShownText(const QString& text);

inline const QString kProgramName = QStringLiteral("Dorvane");

}  // namespace dorvane
