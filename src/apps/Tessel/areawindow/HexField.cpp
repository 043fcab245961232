/*
 * Builds the hex field: a length cap and a hex-digit validator limit input, a textEdited handler
 * upper-cases what is typed or pasted, and a locked field turns grey and takes focus by click
 * only.
 */
#include "apps/Tessel/areawindow/HexField.h"

#include <QRegularExpressionValidator>

namespace areawindow {

HexField::HexField(int digits, bool editable, QWidget* parent) : QLineEdit(parent) {
    setMaxLength(digits);
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,%1}").arg(digits)), this));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            // setText moves the cursor to the end, so its place is saved and put back.
            const int at = cursorPosition();
            setText(text.toUpper());
            setCursorPosition(at);
        }
    });
    setReadOnly(!editable);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, editable ? QColor(255, 255, 255) : QColor(192, 192, 192));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setFocusPolicy(editable ? Qt::StrongFocus : Qt::ClickFocus);
    // The width fits `digits` wide 'D' glyphs plus 12 pixels of margin.
    const int width = fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('D'))) + 12;
    setFixedWidth(width);
}

}  // namespace areawindow
