#include "core/rooms/CompressionBinding.h"

#include <algorithm>

#include "core/lzss/Lzss.h"

#include "core/image/Addressing.h"
#include "core/image/ImageFile.h"
#include "core/image/RawFile.h"
#include "core/rooms/Packer.h"

namespace rooms {

namespace {

constexpr int kReadWriteMode = 1;
constexpr int kNoSecondFormat = 0;

// Opens the packer on the image and decompresses the stream at romOffset; the
// packer stays open for the caller's next call.
DecompressOutcome decompressWith(Packer& packer, const std::string& imagePath,
                                 std::uint32_t romOffset) {
    DecompressOutcome outcome;
    if (packer.PackerOpenFile(imagePath, kReadWriteMode) == 0) {
        outcome.status = DecompressStatus::ImageUnavailable;
        outcome.detail = packer.openError();
        return outcome;
    }
    std::vector<std::uint8_t> buffer(kPackerBufferSize);
    std::uint32_t lastRomPosition = 0;
    const std::size_t n =
        packer.PackerDecompress(buffer, packer.filePosition(romOffset), kPackerBufferSize,
                                kPackerFormat, kNoSecondFormat, lastRomPosition);
    if (n == 0) {
        outcome.status = packer.lastError() == Packer::Error::PastEnd
                             ? DecompressStatus::PastEnd
                             : DecompressStatus::Undecodable;
        return outcome;
    }
    buffer.resize(n);
    outcome.status = DecompressStatus::Ok;
    outcome.data = std::move(buffer);
    outcome.streamLength = lastRomPosition - romOffset + 1;
    return outcome;
}

// How many shorter lengths are tried when the data cannot fill their place
// exactly; more than the few lengths at the ends of the range that no parse
// meets.
constexpr std::size_t kFillTries = 16;

// A stream of the data as long as its place, so that the place keeps its
// size for the next change. Data too short or too random to fill it get the
// longest stream they have below it; empty when no try succeeds.
std::vector<std::uint8_t> fillPlace(std::span<const std::uint8_t> data, std::size_t place) {
    const std::size_t n = data.size();
    // Literals only, and the last byte copied from an earlier one.
    const std::size_t longest = lzss::kHeadSize + n + (n + 7) / 8 + 1;
    std::size_t length = std::min(place, longest);
    for (std::size_t k = 0; k < kFillTries && length > lzss::kHeadSize; ++k, --length) {
        auto stream = lzss::encodeToLength(data, length);
        if (!stream.empty()) {
            return stream;
        }
    }
    return {};
}

}  // namespace

DecompressOutcome DecompressFromImage(const std::string& imagePath, std::uint32_t romOffset) {
    Packer packer;
    DecompressOutcome outcome = decompressWith(packer, imagePath, romOffset);
    packer.PackerCloseFile();
    return outcome;
}

DecompressOutcome DecompressFromImage(const romimage::ImageFile& image, std::uint32_t romOffset) {
    DecodedStream decoded = DecodeStreamAt(image, image.filePosition(romOffset), kPackerBufferSize);
    DecompressOutcome outcome;
    if (decoded.error != Packer::Error::None) {
        outcome.status = decoded.error == Packer::Error::PastEnd ? DecompressStatus::PastEnd
                                                                 : DecompressStatus::Undecodable;
        return outcome;
    }
    outcome.status = DecompressStatus::Ok;
    outcome.data = std::move(decoded.data);
    outcome.streamLength = decoded.lastRomPosition - romOffset + 1;
    return outcome;
}

DecompressOutcome DecompressToFile(const std::string& imagePath, std::uint32_t romOffset,
                                   const std::filesystem::path& output) {
    Packer packer;
    DecompressOutcome outcome = decompressWith(packer, imagePath, romOffset);
    if (outcome.ok()) {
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
                                    std::span<const std::uint8_t> data, std::size_t placeAtLeast) {
    PreparedStream prepared;
    RecompressOutcome& outcome = prepared.outcome;
    Packer packer;
    // The stream there now tells how many bytes the new one may take.
    const DecompressOutcome old = decompressWith(packer, imagePath, romOffset);
    switch (old.status) {
        case DecompressStatus::Ok:
            break;
        case DecompressStatus::ImageUnavailable:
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
    outcome.oldLength = std::max(StreamPlace(romOffset, old.streamLength), placeAtLeast);
    if (std::equal(data.begin(), data.end(), old.data.begin(), old.data.end())) {
        // Another encoder's stream of the same data may differ byte for
        // byte: rewriting it would change the image for nothing.
        packer.PackerCloseFile();
        outcome.status = RecompressStatus::Unchanged;
        outcome.newLength = old.streamLength;
        return prepared;
    }

    std::vector<std::uint8_t> buffer(kPackerBufferSize);
    const std::size_t m = packer.PackerRecompress(data, buffer, data.size(), kPackerBufferSize,
                                                  kPackerFormat, kNoSecondFormat);
    packer.PackerCloseFile();
    if (m == 0) {
        outcome.status = RecompressStatus::CodecFailure;
        return prepared;
    }
    outcome.newLength = m;
    outcome.shortestLength = m;
    buffer.resize(m);
    if (m > outcome.oldLength) {
        outcome.status = RecompressStatus::DoesNotFit;
        prepared.stream = std::move(buffer);
        return prepared;
    }
    prepared.stream = fillPlace(data, outcome.oldLength);
    if (prepared.stream.empty()) {
        prepared.stream = std::move(buffer);
    }
    outcome.newLength = prepared.stream.size();
    outcome.status = RecompressStatus::Written;
    return prepared;
}

std::size_t StreamPlace(std::uint32_t romOffset, std::size_t streamLength) {
    const std::size_t toBankEnd = romimage::kRomBankSize - romOffset % romimage::kRomBankSize;
    return std::min(streamLength, toBankEnd);
}

RecompressOutcome RecompressIntoImage(const romimage::KnownImage& known, std::uint32_t romOffset,
                                      std::span<const std::uint8_t> data, std::string_view action) {
    PreparedStream prepared = PrepareRecompression(known.path().string(), romOffset, data);
    RecompressOutcome& outcome = prepared.outcome;
    if (!outcome.written()) {
        return outcome;
    }
    auto image = known.open();
    if (!image) {
        outcome.status = RecompressStatus::ImageUnavailable;
        outcome.detail = image.error();
        return outcome;
    }
    if (const auto written = image->write(image->filePosition(romOffset), prepared.stream, action);
        !written) {
        outcome.status = written.code() == romimage::ErrorCode::OutOfRange
                             ? RecompressStatus::PastEnd
                             : RecompressStatus::ImageUnavailable;
        outcome.detail = written.error();
    }
    return outcome;
}

}  // namespace rooms
