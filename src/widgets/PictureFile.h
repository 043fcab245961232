#pragma once

#include <QImage>

#include <filesystem>

#include "core/image/Result.h"

namespace widgets {

// Saves a picture the way the suite writes every file: encoded in memory,
// then replaced as a whole (romimage::ReplaceFile), so that a failed save
// leaves the old file as it was. `format` is Qt's ("BMP", "PNG"); none means
// the one the file name's ending says, as QImage::save(path) guesses it.
romimage::Status SavePicture(const QImage& picture, const std::filesystem::path& path,
                             const char* format = nullptr);

}  // namespace widgets
