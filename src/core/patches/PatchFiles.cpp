/*
 * Makes and applies patch files on disk. A patch's format comes from its file name, and each image
 * is split into copier header and ROM by its file size alone. Patches are made from, or applied
 * to, the ROM part only. Both entry points check the output path against their inputs before
 * reading anything, then read and validate every input, and only then call ReplaceFile. Any
 * failure before that point leaves the output untouched. Applying puts the input image's own
 * header back in front of the patched ROM.
 */
#include "core/patches/PatchFiles.h"

#include <span>
#include <vector>

#include "core/image/Addressing.h"
#include "core/image/HexText.h"
#include "core/image/ImagePaths.h"
#include "core/image/LetterCase.h"
#include "core/image/RawFile.h"
#include "core/patches/Bps.h"
#include "core/patches/Ips.h"

namespace patches {

namespace {

using Bytes = std::vector<std::uint8_t>;
using romimage::Error;
using romimage::ErrorCode;

// Far more than the patch of any image: a larger file is not read.
constexpr std::uint64_t kLargestPatch = std::uint64_t{64} * 1024 * 1024;

Error CannotRead(const std::filesystem::path& path) {
    return Error{"Cannot read " + path.string() + ".", ErrorCode::Unreadable};
}

// Uses the error_code overloads, so a missing file, a directory or a failed size query comes back
// as a failure instead of an exception.
romimage::Result<std::uint64_t> FileSize(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return CannotRead(path);
    }
    const std::uint64_t size = std::filesystem::file_size(path, error);
    if (error) {
        return CannotRead(path);
    }
    return size;
}

// The file's `size` bytes: it must still hold that many.
romimage::Result<Bytes> ReadBytes(const std::filesystem::path& path, std::uint64_t size) {
    // A length other than the measured `size`, as when the file changed after FileSize ran, is
    // reported as unreadable as well.
    auto bytes = romimage::ReadWholeFile(path);
    if (!bytes || bytes->size() != size) {
        return CannotRead(path);
    }
    return bytes;
}

struct Image {
    Bytes header;  // the copier header, or nothing
    Bytes rom;
};

// The header size is chosen from the file size before the file is read, so a file whose size no
// image has is refused as NotAnImage without loading it. That many bytes are then taken from the
// front, and the rest is the ROM.
romimage::Result<Image> ReadImage(const std::filesystem::path& path) {
    const auto size = FileSize(path);
    if (!size) {
        return size.failure();
    }
    const auto header = romimage::CopierHeaderFor(size.value());
    if (!header) {
        return Error{romimage::ImageSizeProblem(path.string(), size.value()),
                     ErrorCode::NotAnImage};
    }
    auto bytes = ReadBytes(path, size.value());
    if (!bytes) {
        return bytes.failure();
    }
    const auto headerSize = static_cast<std::ptrdiff_t>(*header);
    Image image;
    image.header.assign(bytes->begin(), bytes->begin() + headerSize);
    image.rom.assign(bytes->begin() + headerSize, bytes->end());
    return image;
}

std::string SizeText(std::uint64_t size) {
    return romimage::GroupedDecimal(size);
}

}  // namespace

romimage::Result<PatchFormat> PatchFormatOf(const std::filesystem::path& path) {
    // The extension is lower-cased first, so "HACK.IPS" counts as IPS; a name with no extension
    // fails.
    const std::string extension = romimage::LowerCase(path.extension().string());
    if (extension == ".bps") {
        return PatchFormat::Bps;
    }
    if (extension == ".ips") {
        return PatchFormat::Ips;
    }
    return Error{"Cannot tell the patch format of " + path.string() +
                     ": its name must end in \".bps\" or \".ips\".",
                 ErrorCode::InvalidInput};
}

const char* FormatName(PatchFormat format) {
    return format == PatchFormat::Bps ? "BPS" : "IPS";
}

romimage::Result<MadePatch> MakePatchFiles(const std::filesystem::path& original,
                                           const std::filesystem::path& edited,
                                           const std::filesystem::path& out) {
    const auto format = PatchFormatOf(out);
    if (!format) {
        return format.failure();
    }
    // The output is checked against both inputs before either is read, so a refused write costs no
    // reading.
    for (const auto* input : {&original, &edited}) {
        if (std::string problem = romimage::OutputIsImageProblem(out, *input); !problem.empty()) {
            return Error{std::move(problem), ErrorCode::Refused};
        }
    }
    const auto source = ReadImage(original);
    if (!source) {
        return source.failure();
    }
    const auto target = ReadImage(edited);
    if (!target) {
        return target.failure();
    }
    // Both makers get only the ROMs, so a headered image can be compared with a headerless one.
    const auto patch = format.value() == PatchFormat::Bps ? MakeBps(source->rom, target->rom)
                                                          : MakeIps(source->rom, target->rom);
    if (!patch) {
        return patch.failure();
    }
    if (auto written = romimage::ReplaceFile(out, patch.value()); !written) {
        return written.failure();
    }
    MadePatch made;
    made.format = format.value();
    made.patchSize = patch->size();
    // Identical ROMs still get a patch written; the summary only notes the fact.
    made.sameRom = source->rom == target->rom;
    made.summary = "Wrote a " + SizeText(made.patchSize) + "-byte " + FormatName(made.format) +
                   " patch " + out.string() +
                   (made.sameRom ? " (the two images hold the same ROM)." : ".");
    return made;
}

romimage::Result<AppliedPatch> ApplyPatchFile(const std::filesystem::path& patch,
                                              const std::filesystem::path& image,
                                              const std::filesystem::path& out) {
    const auto format = PatchFormatOf(patch);
    if (!format) {
        return format.failure();
    }
    if (std::string problem = romimage::OutputIsImageProblem(out, image); !problem.empty()) {
        return Error{std::move(problem), ErrorCode::Refused};
    }
    // The patch is read only later, so writing over it is refused here as well.
    if (romimage::SameFile(out, patch)) {
        return Error{"Refused: " + out.string() +
                         " is the patch itself. Choose another file to write; the patch is "
                         "unchanged.",
                     ErrorCode::Refused};
    }
    const auto patchSize = FileSize(patch);
    if (!patchSize) {
        return patchSize.failure();
    }
    // The size is checked before reading, so an oversized file is refused without being loaded.
    if (patchSize.value() > kLargestPatch) {
        return Error{"The file " + patch.string() + " holds " + SizeText(patchSize.value()) +
                         " bytes, more than the patch of any image.",
                     ErrorCode::Damaged};
    }
    const auto bytes = ReadBytes(patch, patchSize.value());
    if (!bytes) {
        return bytes.failure();
    }
    const auto source = ReadImage(image);
    if (!source) {
        return source.failure();
    }
    auto rom = format.value() == PatchFormat::Bps ? ApplyBps(bytes.value(), source->rom)
                                                  : ApplyIps(bytes.value(), source->rom);
    if (!rom) {
        // Keeps the patcher's message and error code, adding that the output was left alone.
        return Error{rom.error() + " Nothing was written.", rom.code()};
    }
    const std::uint64_t romSize = rom->size();
    // The patched ROM must be non-empty, a whole number of kRomBankSize banks and no larger than
    // kMaxRomSize; otherwise the written file would not be an image.
    if (romSize == 0 || romSize % romimage::kRomBankSize != 0 || romSize > romimage::kMaxRomSize) {
        return Error{"The patched ROM would hold " + SizeText(romSize) +
                         " bytes, which is not a whole number of 32,768-byte banks up to 8 MiB. "
                         "Nothing was written.",
                     ErrorCode::Refused};
    }
    // The input image's header, which is empty for a headerless one, goes in front, so the output
    // keeps the layout of that image whatever the patch was made from.
    Bytes result = source->header;
    result.insert(result.end(), rom->begin(), rom->end());
    if (auto written = romimage::ReplaceFile(out, result); !written) {
        return written.failure();
    }
    AppliedPatch applied;
    applied.format = format.value();
    applied.imageSize = result.size();
    applied.summary = "Wrote " + out.string() + ": " + image.string() + " with the " +
                      FormatName(applied.format) + " patch " + patch.string() + " applied (" +
                      SizeText(applied.imageSize) + " bytes" +
                      (source->header.empty() ? "" : ", its copier header kept") + ").";
    return applied;
}

}  // namespace patches
