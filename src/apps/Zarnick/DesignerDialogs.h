#pragma once

// Every modal piece the menu designer shows that is no message, behind one
// interface, so that the windows can be driven by tests without a dialog
// blocking them. Messages go through romimage::Messages.

#include <optional>

#include <QString>
#include <QStringList>

#include "core/image/Messages.h"

class QWidget;

namespace zarnick {

class InputForm;

// How the file chooser is set up: the menu chooser or the image chooser.
struct ChooserSetup {
    QString caption;
    QString folder;        // where it starts
    QStringList patterns;  // file patterns, any letter case
    bool makeNewAllowed = true;
};

struct ChooserResult {
    enum class Kind { Cancelled, Chosen, MakeNew };
    Kind kind = Kind::Cancelled;
    QString text;  // Chosen: the file's full path; MakeNew: the name as typed
};

class DesignerDialogs {
  public:
    virtual ~DesignerDialogs() = default;
    virtual ChooserResult chooseFile(QWidget* parent, const ChooserSetup& setup) = 0;
    // A line of text; nothing when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& prompt,
                                           const QString& title) = 0;
    // Shows the value dialog and returns once it has closed.
    virtual void runValueDialog(InputForm& form) = 0;
};

// The real, modal ones.
class StandardDialogs : public DesignerDialogs {
  public:
    ChooserResult chooseFile(QWidget* parent, const ChooserSetup& setup) override;
    std::optional<QString> askText(QWidget* parent, const QString& prompt,
                                   const QString& title) override;
    void runValueDialog(InputForm& form) override;
};

// For a run that nobody watches (--screenshot): whatever would wait for a
// person gives up at once, saying so in `messages`.
class UnattendedDialogs : public DesignerDialogs {
  public:
    explicit UnattendedDialogs(romimage::Messages& messages) : messages_(messages) {}

    ChooserResult chooseFile(QWidget* parent, const ChooserSetup& setup) override;
    std::optional<QString> askText(QWidget* parent, const QString& prompt,
                                   const QString& title) override;
    void runValueDialog(InputForm& form) override;

  private:
    void say(const QString& text);

    romimage::Messages& messages_;
};

inline const QString kProgramName = QStringLiteral("Zarnick");

}  // namespace zarnick
