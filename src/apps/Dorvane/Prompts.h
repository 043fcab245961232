#pragma once

#include <optional>

#include <QString>

#include "core/image/Messages.h"

class QWidget;

namespace dorvane {

// The door editor's dialogs that are no message, in one replaceable place, so
// that tests drive the windows without a dialog blocking them. Messages and
// questions go through romimage::Messages.
class Prompts {
  public:
    virtual ~Prompts() = default;

    // Ends the program: the error box's last word.
    virtual void endProgram() = 0;
    // The chooser: the full path of the file chosen in it, or empty.
    virtual QString chooseFile(QWidget* parent, const QString& caption, const QString& pattern,
                               const QString& folder) = 0;
    // The available areas dialog: the entry chosen, or nothing.
    virtual std::optional<int> chooseArea(QWidget* parent) = 0;
};

// Prompts that say what they have to say through the suite's messages, and
// end the program by hiding its windows and leaving with a failure.
class PromptsWithMessages : public Prompts {
  public:
    explicit PromptsWithMessages(romimage::Messages& messages) : messages_(messages) {}
    void endProgram() override;

  protected:
    romimage::Messages& messages_;
};

// The real thing: the chooser CF1 and the dialog Form1, whose help goes to
// the messages.
class ModalPrompts : public PromptsWithMessages {
  public:
    using PromptsWithMessages::PromptsWithMessages;
    QString chooseFile(QWidget* parent, const QString& caption, const QString& pattern,
                       const QString& folder) override;
    std::optional<int> chooseArea(QWidget* parent) override;
};

// For a run that nobody watches (--screenshot): whatever would wait for a
// person gives up at once and says so in the messages.
class UnattendedPrompts : public PromptsWithMessages {
  public:
    using PromptsWithMessages::PromptsWithMessages;
    QString chooseFile(QWidget* parent, const QString& caption, const QString& pattern,
                       const QString& folder) override;
    std::optional<int> chooseArea(QWidget* parent) override;
};

inline const QString kProgramName = QStringLiteral("Dorvane");

}  // namespace dorvane
