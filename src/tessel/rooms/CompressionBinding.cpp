/*
 * Connects the Packer codec to the image: it decompresses into memory or into a file, and
 * recompresses only when the new stream fits where the old one lies. decompressWith opens the
 * packer and leaves it open, so every public function here closes it after use.
 * PrepareRecompression first decodes the old stream with that same packer to learn its length,
 * then compresses the new data. RecompressIntoImage writes the prepared stream through a
 * separately opened ImageFile after the packer is closed.
 */
#include "tessel/rooms/CompressionBinding.h"

#include "romimage/Addressing.h"
#include "romimage/ImageFile.h"
#include "romimage/RawFile.h"
#include "tessel/rooms/Packer.h"

namespace rooms {

namespace {

// Passed to PackerOpenFile as its mode and to the codec calls as the second-format argument.
constexpr int kReadWriteMode = 1;
constexpr int kNoSecondFormat = 0;

// Opens the packer on the image and decompresses the stream at romOffset; the
// packer stays open for the caller's next call.
DecompressOutcome decompressWith(Packer& packer, const std::string& imagePath,
                                 std::uint32_t romOffset) {
    DecompressOutcome outcome;
    // A zero return means the open failed; the packer's openError supplies the detail.
    if (packer.PackerOpenFile(imagePath, kReadWriteMode) == 0) {
        outcome.status = DecompressStatus::ImageUnavailable;
        outcome.detail = packer.openError();
        return outcome;
    }
    std::vector<std::uint8_t> buffer(kPackerBufferSize);
    std::uint32_t lastRomPosition = 0;
    // filePosition maps the ROM offset to a file position; lastRomPosition receives the ROM
    // position of the stream's last byte.
    const std::size_t n =
        packer.PackerDecompress(buffer, packer.filePosition(romOffset), kPackerBufferSize,
                                kPackerFormat, kNoSecondFormat, lastRomPosition);
    if (n == 0) {
        // A zero byte count is split using the packer's last error, so callers can tell an offset
        // past the end from bytes that do not decode.
        outcome.status = packer.lastError() == Packer::Error::PastEnd
                             ? DecompressStatus::PastEnd
                             : DecompressStatus::Undecodable;
        return outcome;
    }
    buffer.resize(n);
    outcome.status = DecompressStatus::Ok;
    outcome.data = std::move(buffer);
    // lastRomPosition is inclusive: a stream running from 0x8000 to 0x80FF gives 0x80FF - 0x8000 +
    // 1 = 256 bytes.
    outcome.streamLength = lastRomPosition - romOffset + 1;
    return outcome;
}

}  // namespace

DecompressOutcome DecompressFromImage(const std::string& imagePath, std::uint32_t romOffset) {
    Packer packer;
    DecompressOutcome outcome = decompressWith(packer, imagePath, romOffset);
    // Closes the packer whatever decompressWith returned, because that function can return with
    // the file still open.
    packer.PackerCloseFile();
    return outcome;
}

DecompressOutcome DecompressToFile(const std::string& imagePath, std::uint32_t romOffset,
                                   const std::filesystem::path& output) {
    Packer packer;
    DecompressOutcome outcome = decompressWith(packer, imagePath, romOffset);
    if (outcome.ok()) {
        // WriteFileAt writes from position 0 without truncating. It runs only after a successful
        // decode, so a failure leaves the file as it was.
        const auto written = romimage::WriteFileAt(output, 0, outcome.data);
        if (!written) {
            outcome.status = DecompressStatus::OutputUnwritable;
            outcome.detail = written.error();
        }
    }
    packer.PackerCloseFile();
    return outcome;
}

PreparedStream PrepareRecompression(const std::string& imagePath, std::uint32_t romOffset,
                                    std::span<const std::uint8_t> data) {
    PreparedStream prepared;
    RecompressOutcome& outcome = prepared.outcome;
    Packer packer;
    // The stream there now tells how many bytes the new one may take.
    const DecompressOutcome old = decompressWith(packer, imagePath, romOffset);
    switch (old.status) {
        case DecompressStatus::Ok:
            break;
        case DecompressStatus::ImageUnavailable:
        // Every DecompressStatus has a case here, so the status cannot be left unset by this
        // switch.
        case DecompressStatus::OutputUnwritable:
            outcome.status = RecompressStatus::ImageUnavailable;
            outcome.detail = old.detail;
            return prepared;
        case DecompressStatus::PastEnd:
            outcome.status = RecompressStatus::PastEnd;
            return prepared;
        case DecompressStatus::Undecodable:
            outcome.status = RecompressStatus::OldStreamUnreadable;
            return prepared;
    }
    outcome.oldLength = old.streamLength;

    std::vector<std::uint8_t> buffer(kPackerBufferSize);
    const std::size_t m = packer.PackerRecompress(data, buffer, data.size(), kPackerBufferSize,
                                                  kPackerFormat, kNoSecondFormat);
    packer.PackerCloseFile();
    if (m == 0) {
        outcome.status = RecompressStatus::CodecFailure;
        return prepared;
    }
    outcome.newLength = m;
    // An equal length fits: with an old length of 300, a new stream of 300 is accepted and one of
    // 301 is refused.
    if (m > outcome.oldLength) {
        outcome.status = RecompressStatus::DoesNotFit;
        return prepared;
    }
    // Trimmed to the compressed length, so the write covers only the new stream and any old bytes
    // after it stay as they are.
    buffer.resize(m);
    prepared.stream = std::move(buffer);
    outcome.status = RecompressStatus::Written;
    return prepared;
}

RecompressOutcome RecompressIntoImage(const std::string& imagePath, std::uint32_t romOffset,
                                      std::span<const std::uint8_t> data) {
    PreparedStream prepared = PrepareRecompression(imagePath, romOffset, data);
    RecompressOutcome& outcome = prepared.outcome;
    if (!outcome.written()) {
        return outcome;
    }
    // The image is reopened here after the packer has closed it; a failure to open leaves the
    // image unwritten.
    auto image = romimage::ImageFile::open(imagePath);
    if (!image) {
        outcome.status = RecompressStatus::ImageUnavailable;
        outcome.detail = image.error();
        return outcome;
    }
    // write returns an error only on failure. A PastEnd kind maps to PastEnd and every other kind
    // maps to ImageUnavailable, with the message kept in detail.
    if (const auto error = image->write(image->filePosition(romOffset), prepared.stream)) {
        outcome.status = error->kind == romimage::WriteError::Kind::PastEnd
                             ? RecompressStatus::PastEnd
                             : RecompressStatus::ImageUnavailable;
        outcome.detail = error->message;
    }
    return outcome;
}

}  // namespace rooms
