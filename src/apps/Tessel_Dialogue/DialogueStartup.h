#pragma once

#include <memory>

#include <QString>

#include "core/dialogue/DialogueStore.h"
#include "core/image/Messages.h"

namespace dialoguewindow {

class OpenSave;
class TextForm1;

// The program's start: the open dialog picks the image (".smc" and ".sfc"
// images listed first, every file after them), which is opened; the editor
// window then loads the dialogue and shows. With no image the user is told
// "Must select ROM" and the program ends.
class DialogueStartup {
  public:
    DialogueStartup(romimage::Messages& messages, OpenSave& chooser);
    ~DialogueStartup();

    // The shown window, or nothing when the program is to end. An image path
    // given here stands for the dialog's choice; without one the dialog asks,
    // unless `mayAsk` is false (nobody is there to answer).
    TextForm1* start(const QString& imagePath = QString(), bool mayAsk = true);

    dialogue::DialogueStore& store() { return store_; }
    TextForm1* window() const { return window_.get(); }

  private:
    romimage::Messages& messages_;
    OpenSave& chooser_;
    dialogue::DialogueStore store_;
    std::unique_ptr<TextForm1> window_;
};

}  // namespace dialoguewindow
