/*
 * Checks the file-level patch commands: MakePatchFiles writes a .bps or .ips patch between two
 * image files, and ApplyPatchFile applies one to an image and writes a new file. The format is
 * chosen from the patch name's extension in any case. A 512-byte copier header on either input is
 * left out of the patch, and on applying it is kept. Each failure is checked for its error code,
 * and for leaving no output file and every existing file as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/image/Addressing.h"
#include "core/image/HexText.h"
#include "core/patches/PatchCases.h"
#include "core/patches/PatchFiles.h"
#include "support/TempDir.h"

namespace {

using patchtest::Bytes;
using romimage::ErrorCode;
using testsupport::CopierHeader;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;
using testsupport::WriteImage;

// A 512-byte copier header filled with one byte, so a kept header can be recognised.
Bytes Header(std::uint8_t fill) {
    return Bytes(512, fill);
}

Bytes Joined(const Bytes& header, const Bytes& rom) {
    Bytes image = header;
    image.insert(image.end(), rom.begin(), rom.end());
    return image;
}

// original is declared first, so it is set before the edited initialiser reads it. The edit flips
// one byte, copies a 0x1000-byte block from 0x8000 to 0x11000 and grows the ROM by one 0x8000 bank
// of 0xFF.
struct Roms {
    Bytes original = patchtest::RomLike(0x20000, 17);
    Bytes edited = [this] {
        Bytes rom = original;
        rom[0x1234] ^= 0xFF;
        std::copy_n(original.begin() + 0x8000, 0x1000, rom.begin() + 0x11000);
        rom.resize(0x28000, 0xFF);
        return rom;
    }();
};

class PatchFiles : public ::testing::TestWithParam<std::string> {};

// A patch made between a headered original and a headerless edit applies to
// either form of the original, each keeping its own header.
TEST_P(PatchFiles, AreMadeBetweenRomsAndKeepTheImagesHeader) {
    const Roms roms;
    TempDir dir;
    WriteBytes(dir / "original.smc", Joined(Header(0xAB), roms.original));
    WriteBytes(dir / "edited.sfc", roms.edited);
    WriteBytes(dir / "plain.sfc", roms.original);
    // Mixed-case extensions such as ".Ips" must choose the same format as ".ips".
    const auto patch = dir / ("hack" + GetParam());
    const auto made = patches::MakePatchFiles(dir / "original.smc", dir / "edited.sfc", patch);
    ASSERT_TRUE(made.ok()) << made.error();
    EXPECT_EQ(made->patchSize, ReadBytes(patch).size());
    EXPECT_EQ(made->summary, "Wrote a " + romimage::GroupedDecimal(made->patchSize) + "-byte " +
                                 patches::FormatName(made->format) + " patch " + patch.string() +
                                 ".");
    // The grown bank is all 0xFF, so a patch well under its 0x8000 bytes shows that both formats
    // pack the edit instead of storing it byte for byte.
    EXPECT_LT(made->patchSize, 0x8100U);

    const auto headered = patches::ApplyPatchFile(patch, dir / "original.smc", dir / "out.smc");
    ASSERT_TRUE(headered.ok()) << headered.error();
    EXPECT_TRUE(ReadBytes(dir / "out.smc") == Joined(Header(0xAB), roms.edited));
    // imageSize counts the header as well: 512 + 0x28000.
    EXPECT_EQ(headered->imageSize, 512U + roms.edited.size());

    const auto plain = patches::ApplyPatchFile(patch, dir / "plain.sfc", dir / "out.sfc");
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_TRUE(ReadBytes(dir / "out.sfc") == roms.edited);

    // And back: the edit's patch to the original, applied to the headered edit.
    const auto back = dir / ("back" + GetParam());
    // The reverse patch also shrinks the ROM by a bank, and it is applied to the headered result,
    // which must keep the 0xAB header.
    ASSERT_TRUE(patches::MakePatchFiles(dir / "edited.sfc", dir / "plain.sfc", back).ok());
    ASSERT_TRUE(patches::ApplyPatchFile(back, dir / "out.smc", dir / "again.smc").ok());
    EXPECT_TRUE(ReadBytes(dir / "again.smc") == Joined(Header(0xAB), roms.original));
}

TEST_P(PatchFiles, DamagedPatchesWriteNothing) {
    const Roms roms;
    TempDir dir;
    WriteImage(dir / "original.smc", roms.original);
    WriteImage(dir / "edited.smc", roms.edited);
    const auto patch = dir / ("hack" + GetParam());
    ASSERT_TRUE(patches::MakePatchFiles(dir / "original.smc", dir / "edited.smc", patch).ok());
    const Bytes whole = ReadBytes(patch);
    const Bytes kept(1000, 0x5C);
    WriteBytes(dir / "kept.smc", kept);
    // Cuts at empty, 4 bytes, half and one byte short are all expected to read as damaged, in
    // either format.
    for (const std::size_t length :
         {std::size_t{0}, std::size_t{4}, whole.size() / 2, whole.size() - 1}) {
        WriteBytes(patch, std::span(whole).first(length));
        const auto applied = patches::ApplyPatchFile(patch, dir / "original.smc", dir / "new.smc");
        ASSERT_FALSE(applied.ok()) << length;
        EXPECT_EQ(applied.code(), ErrorCode::Damaged) << applied.error();
        EXPECT_TRUE(applied.error().ends_with(" Nothing was written.")) << applied.error();
        EXPECT_FALSE(std::filesystem::exists(dir / "new.smc"));
        // kept.smc is 1000 bytes of 0x5C. A failed apply must leave this existing output file as
        // it was, not truncated or half written.
        EXPECT_FALSE(patches::ApplyPatchFile(patch, dir / "original.smc", dir / "kept.smc").ok());
        EXPECT_EQ(ReadBytes(dir / "kept.smc"), kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PatchFiles, ::testing::Values(".bps", ".ips", ".BPS", ".Ips"),
                         [](const auto& info) {
                             // Test names come from the extension without its dot, so ".BPS" and
                             // ".bps" give distinct names.
                             std::string name = info.param.substr(1);
                             return name;
                         });

TEST(PatchFile, ABpsPatchRefusesAnotherImage) {
    const Roms roms;
    TempDir dir;
    WriteImage(dir / "original.smc", roms.original);
    WriteImage(dir / "edited.smc", roms.edited);
    ASSERT_TRUE(
        patches::MakePatchFiles(dir / "original.smc", dir / "edited.smc", dir / "hack.bps").ok());
    const auto applied =
        patches::ApplyPatchFile(dir / "hack.bps", dir / "edited.smc", dir / "new.smc");
    ASSERT_FALSE(applied.ok());
    EXPECT_EQ(applied.code(), ErrorCode::Refused);
    // Applying the patch to the edited image must be refused, and the message begins by naming the
    // CRC32 of the image the patch was made for.
    EXPECT_TRUE(applied.error().starts_with("The patch was made for an image with CRC32 "))
        << applied.error();
    EXPECT_FALSE(std::filesystem::exists(dir / "new.smc"));
}

TEST(PatchFile, TheFormatComesFromTheName) {
    TempDir dir;
    WriteImage(dir / "a.smc", Bytes(0x8000, 1));
    WriteImage(dir / "b.smc", Bytes(0x8000, 2));
    // Each name fails to end in ".bps" or ".ips", including "hack.bps.zip" and a bare "bps" that
    // has no dot.
    for (const char* name : {"hack.txt", "hack", "hack.bps.zip", "bps"}) {
        const auto made = patches::MakePatchFiles(dir / "a.smc", dir / "b.smc", dir / name);
        ASSERT_FALSE(made.ok()) << name;
        EXPECT_EQ(made.code(), ErrorCode::InvalidInput);
        EXPECT_EQ(made.error(), "Cannot tell the patch format of " + (dir / name).string() +
                                    ": its name must end in \".bps\" or \".ips\".");
        EXPECT_FALSE(std::filesystem::exists(dir / name));
        const auto applied = patches::ApplyPatchFile(dir / name, dir / "a.smc", dir / "c.smc");
        EXPECT_EQ(applied.code(), ErrorCode::InvalidInput);
    }
}

TEST(PatchFile, NoOutputIsOneOfTheInputs) {
    TempDir dir;
    WriteImage(dir / "a.smc", Bytes(0x8000, 1));
    WriteImage(dir / "b.smc", Bytes(0x8000, 2));
    const Bytes a = ReadBytes(dir / "a.smc");
    const Bytes b = ReadBytes(dir / "b.smc");
    // The symlinks give patch-like names that resolve to the two images, so the refusal must
    // compare the files themselves and not only their names.
    std::filesystem::create_symlink(dir / "a.smc", dir / "a.bps");
    std::filesystem::create_symlink(dir / "b.smc", dir / "b.ips");
    EXPECT_EQ(patches::MakePatchFiles(dir / "a.smc", dir / "b.smc", dir / "a.bps").code(),
              ErrorCode::Refused);
    EXPECT_EQ(patches::MakePatchFiles(dir / "a.smc", dir / "b.smc", dir / "b.ips").code(),
              ErrorCode::Refused);
    ASSERT_TRUE(patches::MakePatchFiles(dir / "a.smc", dir / "b.smc", dir / "p.ips").ok());
    const Bytes patch = ReadBytes(dir / "p.ips");
    const auto onImage = patches::ApplyPatchFile(dir / "p.ips", dir / "a.smc", dir / "a.bps");
    EXPECT_EQ(onImage.code(), ErrorCode::Refused);
    // a.bps resolves to the image being patched, so writing there is refused.
    EXPECT_TRUE(onImage.error().starts_with("Refused: ")) << onImage.error();
    const auto onPatch = patches::ApplyPatchFile(dir / "p.ips", dir / "a.smc", dir / "p.ips");
    EXPECT_EQ(onPatch.code(), ErrorCode::Refused);
    EXPECT_EQ(onPatch.error(), "Refused: " + (dir / "p.ips").string() +
                                   " is the patch itself. Choose another file to write; the "
                                   "patch is unchanged.");
    // After all the refusals, both images and the patch must be unchanged.
    EXPECT_EQ(ReadBytes(dir / "a.smc"), a);
    EXPECT_EQ(ReadBytes(dir / "b.smc"), b);
    EXPECT_EQ(ReadBytes(dir / "p.ips"), patch);
}

TEST(PatchFile, FilesThatAreNoImagesAreRefused) {
    TempDir dir;
    WriteImage(dir / "a.smc", Bytes(0x8000, 1));
    // 0x8001 bytes is one byte past a whole bank, so the file is not taken as an image.
    WriteBytes(dir / "odd.smc", Bytes(0x8001, 1));
    const auto made = patches::MakePatchFiles(dir / "a.smc", dir / "odd.smc", dir / "p.bps");
    EXPECT_EQ(made.code(), ErrorCode::NotAnImage);
    EXPECT_EQ(made.error(), romimage::ImageSizeProblem((dir / "odd.smc").string(), 0x8001));
    EXPECT_EQ(patches::MakePatchFiles(dir / "missing.smc", dir / "a.smc", dir / "p.bps").code(),
              ErrorCode::Unreadable);
    EXPECT_FALSE(std::filesystem::exists(dir / "p.bps"));
    // An empty IPS patch, just the header and the end mark.
    WriteBytes(dir / "p.ips", Bytes{'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F'});
    // Even a patch that changes nothing is refused when its input is no image.
    EXPECT_EQ(patches::ApplyPatchFile(dir / "p.ips", dir / "odd.smc", dir / "out.smc").code(),
              ErrorCode::NotAnImage);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.smc"));
}

// An IPS patch may make a file of any size; only an image is written.
TEST(PatchFile, AResultThatIsNoImageIsNotWritten) {
    TempDir dir;
    WriteImage(dir / "a.smc", Bytes(0x8000, 1));
    // The record writes one byte at ROM offset 0x8000 of the 0x8000-byte ROM. The copier header is
    // not counted, so the result is 0x8001 = 32,769 bytes, the number in the message.
    WriteBytes(dir / "p.ips",
               Bytes{'P', 'A', 'T', 'C', 'H', 0x00, 0x80, 0x00, 0, 1, 7, 'E', 'O', 'F'});
    const auto applied = patches::ApplyPatchFile(dir / "p.ips", dir / "a.smc", dir / "out.smc");
    ASSERT_FALSE(applied.ok());
    EXPECT_EQ(applied.code(), ErrorCode::Refused);
    EXPECT_EQ(applied.error(),
              "The patched ROM would hold 32,769 bytes, which is not a whole number of "
              "32,768-byte banks up to 8 MiB. Nothing was written.");
    EXPECT_FALSE(std::filesystem::exists(dir / "out.smc"));
}

}  // namespace
