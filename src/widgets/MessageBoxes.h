#pragma once

#include <QPointer>
#include <QString>

#include "core/image/Messages.h"

class QWidget;

namespace widgets {

// The suite's messages as modal message boxes, with the icon that matches
// the message's severity, over the window given (or the active one).
class MessageBoxes : public romimage::Messages {
  public:
    explicit MessageBoxes(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // Which answer Enter gives to a question; No unless set.
    void setYesByDefault(bool yes) { yesByDefault_ = yes; }

    void show(romimage::Severity severity, const std::string& title,
              const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& question) override;
    romimage::Answer askYesNoCancel(const std::string& title, const std::string& question) override;

  private:
    QWidget* parentWindow() const;

    QPointer<QWidget> parent_;
    bool yesByDefault_ = false;
};

}  // namespace widgets
