#pragma once

// For the window tests only: the one piece of test support that needs Qt.

#include <QString>

#include <filesystem>

namespace testsupport {

inline QString qpath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace testsupport
