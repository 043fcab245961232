#pragma once

// Every modal piece the menu designer shows, behind one interface, so that
// the windows can be driven by tests without a dialog blocking them.

#include <optional>
#include <ostream>

#include <QString>
#include <QStringList>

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
    virtual void showMessage(QWidget* parent, const QString& title, const QString& text,
                             bool error) = 0;
    // Shows the value dialog and returns once it has closed.
    virtual void runValueDialog(InputForm& form) = 0;
};

// The real, modal ones.
class StandardDialogs : public DesignerDialogs {
  public:
    ChooserResult chooseFile(QWidget* parent, const ChooserSetup& setup) override;
    std::optional<QString> askText(QWidget* parent, const QString& prompt,
                                   const QString& title) override;
    void showMessage(QWidget* parent, const QString& title, const QString& text,
                     bool error) override;
    void runValueDialog(InputForm& form) override;
};

// For a run that nobody watches (--screenshot): every message goes to the
// stream, and whatever would wait for a person gives up at once, saying so.
class UnattendedDialogs : public DesignerDialogs {
  public:
    explicit UnattendedDialogs(std::ostream& err) : err_(err) {}

    ChooserResult chooseFile(QWidget* parent, const ChooserSetup& setup) override;
    std::optional<QString> askText(QWidget* parent, const QString& prompt,
                                   const QString& title) override;
    void showMessage(QWidget* parent, const QString& title, const QString& text,
                     bool error) override;
    void runValueDialog(InputForm& form) override;

    // How many messages were written.
    int messages() const { return messages_; }

  private:
    void say(const QString& text);

    std::ostream& err_;
    int messages_ = 0;
};

}  // namespace zarnick
