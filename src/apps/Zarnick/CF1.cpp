/*
 * Builds a shared widgets::FileChooser set up for the designer and turns its outcome into a
 * ChooserResult. setupFor copies the caller's caption, folder, patterns and makeNewAllowed,
 * switches on the title, start folder, open and make-new buttons, and sends the name prompt
 * through the given DesignerDialogs.
 */
#include "apps/Zarnick/CF1.h"

namespace zarnick {

namespace {

const QString kMenuNamePrompt = QStringLiteral("Menu Name?");

widgets::FileChooserSetup setupFor(const ChooserSetup& setup, DesignerDialogs& dialogs) {
    widgets::FileChooserSetup shared;
    shared.caption = setup.caption;
    shared.folder = setup.folder;
    shared.patterns = setup.patterns;
    shared.titled = true;
    shared.openStartFolder = true;
    shared.openButton = true;
    shared.makeNewButton = true;
    shared.makeNewAllowed = setup.makeNewAllowed;
    // The lambda keeps a reference to dialogs, so that object must outlive the chooser.
    shared.askNewName = [&dialogs](QWidget* parent) {
        return dialogs.askText(parent, kMenuNamePrompt, kMenuNamePrompt);
    };
    return shared;
}

}  // namespace

CF1::CF1(const ChooserSetup& setup, DesignerDialogs& dialogs, QWidget* parent)
    : widgets::FileChooser(setupFor(setup, dialogs), parent) {}

ChooserResult CF1::result() const {
    switch (outcome()) {
        case Outcome::Chosen:
            return {ChooserResult::Kind::Chosen, chosenFile()};
        case Outcome::MakeNew:
            return {ChooserResult::Kind::MakeNew, newName()};
        case Outcome::Cancelled:
            break;
    }
    // A cancel falls through to the default result, which is Kind::Cancelled with empty text.
    return {};
}

}  // namespace zarnick
