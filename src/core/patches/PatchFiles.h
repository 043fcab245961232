#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/image/Result.h"

namespace patches {

// Patches are made between ROMs, the copier header left out, as hacks are
// published: one made from a headered image applies to a headerless one and
// the other way round.

enum class PatchFormat { Bps, Ips };

// The format a patch file's name asks for: ".bps" or ".ips", in any letter
// case; InvalidInput for any other name.
romimage::Result<PatchFormat> PatchFormatOf(const std::filesystem::path& path);
const char* FormatName(PatchFormat format);

struct MadePatch {
    PatchFormat format = PatchFormat::Bps;
    std::uint64_t patchSize = 0;
    bool sameRom = false;  // the two images hold the same ROM
    std::string summary;   // one line that tells the user what was written
};

// Writes to `out` the patch that turns the ROM of `original` into that of
// `edited`, in the format out's name asks for. Nothing is written when either
// is not an image, when `out` is one of them, or when the patch cannot be
// made.
romimage::Result<MadePatch> MakePatchFiles(const std::filesystem::path& original,
                                           const std::filesystem::path& edited,
                                           const std::filesystem::path& out);

struct AppliedPatch {
    PatchFormat format = PatchFormat::Bps;
    std::uint64_t imageSize = 0;  // of the image written, header included
    std::string summary;
};

// Writes to `out` the image `image` with the patch applied to its ROM, the
// image's own copier header (or none) kept in front. Nothing is written when
// the patch is damaged or made for another ROM, when the result would not be
// an image, or when `out` is the patch or the image.
romimage::Result<AppliedPatch> ApplyPatchFile(const std::filesystem::path& patch,
                                              const std::filesystem::path& image,
                                              const std::filesystem::path& out);

}  // namespace patches
