/*
 * Encodes a QImage in memory in a format taken from the argument or from the file name's ending.
 * The bytes are then written through romimage::ReplaceFile, and its status is returned.
 */
#include "widgets/PictureFile.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <span>
#include <string>

#include "core/image/RawFile.h"

namespace widgets {

namespace {

// A given format wins. Otherwise the ending loses its dot and is lowercased: "map.PNG" gives
// "png". A name with no ending gives an empty format.
QByteArray formatOf(const std::filesystem::path& path, const char* format) {
    if (format != nullptr) {
        return QByteArray(format);
    }
    std::string ending = path.extension().string();
    if (!ending.empty()) {
        ending.erase(0, 1);
    }
    return QByteArray::fromStdString(ending).toLower();
}

}  // namespace

romimage::Status SavePicture(const QImage& picture, const std::filesystem::path& path,
                             const char* format) {
    const QByteArray kind = formatOf(path, format);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // Fails on an empty format, or when QImage::save cannot encode the picture in that format.
    // Nothing is written in either case.
    if (kind.isEmpty() || !picture.save(&buffer, kind.constData())) {
        return romimage::Error{
            "Cannot write " + path.string() + ": the picture cannot be saved as " +
                (kind.isEmpty() ? std::string("a picture") : kind.toStdString()) + ".",
            romimage::ErrorCode::Unwritable};
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(encoded.constData());
    return romimage::ReplaceFile(path, std::span(bytes, static_cast<std::size_t>(encoded.size())));
}

}  // namespace widgets
