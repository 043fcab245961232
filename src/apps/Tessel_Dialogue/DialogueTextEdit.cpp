/*
 * Sends every paste and drop into the dialogue box through TypedForm. TypedForm first normalises
 * the text with PastedText, then converts its line ends with WithLineFeeds.
 */
#include "apps/Tessel_Dialogue/DialogueTextEdit.h"

#include <QMimeData>

#include "core/dialogue/TextBox.h"
#include "widgets/Text.h"

namespace dialoguewindow {

QString TypedForm(const QString& pasted) {
    return widgets::WithLineFeeds(
        QString::fromStdU16String(dialogue::PastedText(pasted.toStdU16String())));
}

DialogueTextEdit::DialogueTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void DialogueTextEdit::insertFromMimeData(const QMimeData* source) {
    // Nothing is inserted for a null source, non-text data or a read-only box. The base class's
    // handling is bypassed entirely.
    if (source == nullptr || !source->hasText() || isReadOnly()) {
        return;
    }
    insertPlainText(TypedForm(source->text()));
    ensureCursorVisible();
}

}  // namespace dialoguewindow
