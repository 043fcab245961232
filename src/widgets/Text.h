#pragma once

#include <QString>

#include <string_view>

namespace widgets {

// The core's UTF-8 texts as the windows show them.
inline QString QText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Texts keep the game tools' CR LF line ends; a label or a box wants line
// feeds.
inline QString WithLineFeeds(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

}  // namespace widgets
