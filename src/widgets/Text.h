#pragma once

#include <QString>

#include <string_view>

namespace widgets {

// The core's UTF-8 texts as the windows show them.
inline QString QText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace widgets
