#include "apps/Tessel_Dialogue/DialogueStartup.h"

#include "apps/Tessel_Dialogue/OpenSave.h"
#include "apps/Tessel_Dialogue/TextForm1.h"
#include "core/dialogue/EditorTexts.h"

namespace dialoguewindow {

DialogueStartup::DialogueStartup(romimage::Messages& messages, OpenSave& chooser)
    : messages_(messages), chooser_(chooser) {}

DialogueStartup::~DialogueStartup() = default;

TextForm1* DialogueStartup::start(const QString& imagePath, bool mayAsk) {
    QString chosen = imagePath;
    if (chosen.isEmpty() && mayAsk) {
        // Images with a copier header (".smc") or without (".sfc"), in any
        // letter case: the dialog's name filters ignore case.
        chooser_.setFilter(
            QStringLiteral("SNES images (*.smc, *.sfc)|*.smc;*.sfc|All Files (*.*)|*.*"));
        chooser_.ShowOpen();
        chosen = chooser_.FileName();
        const qsizetype nul = chosen.indexOf(QChar(u'\0'));
        if (nul >= 0) {
            chosen.truncate(nul);
        }
    }
    if (!chosen.isEmpty()) {
        if (const auto opened = store_.OpenImage(chosen.toStdString()); !opened) {
            messages_.warn(std::string(dialogue::kMessageTitle), opened.error());
        }
    }
    if (store_.RomPath().empty()) {
        messages_.warn(std::string(dialogue::kMessageTitle), std::string(dialogue::kMustSelectRom));
        return nullptr;
    }
    window_ = std::make_unique<TextForm1>(store_, messages_);
    window_->LoadDialogue();
    window_->show();
    // Wide enough for the box preview beside the original window.
    window_->resize(window_->roomySize());
    return window_.get();
}

}  // namespace dialoguewindow
