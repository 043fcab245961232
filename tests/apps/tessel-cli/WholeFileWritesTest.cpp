// Every file the suite writes besides the image is replaced as a whole: a
// write the system refuses at any of its steps leaves the old files byte for
// byte, and neither a failed nor a finished write leaves a temporary file.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "apps/tessel-cli/CliApp.h"
#include "apps/tessel-cli/CliRun.h"
#include "core/image/HexText.h"
#include "core/image/RawFile.h"
#include "core/menudesign/MenuDesign.h"
#include "core/menus/MenuFiles.h"
#include "core/menus/MenuPicture.h"
#include "core/rooms/SettingsFile.h"
#include "core/sample/SampleImage.h"
#include "support/SampleData.h"
#include "support/TempDir.h"
#include "widgets/PictureFile.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Path = std::filesystem::path;
using testsupport::BytesOf;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// The steps of one replaced file: temporary made, written, permissions,
// flush, close, rename.
constexpr int kStepsAFile = 6;

// Built once on first use and shared by every writer that needs an image as input.
const Bytes& sampleImage() {
    static const Bytes image = cli::BuildSampleImage();
    return image;
}

// A bitmap of the menu picture's size. The seed varies its pixels, so old and new pictures differ.
Bytes menuPicture(std::uint32_t seed) {
    return testsupport::BitmapBytes(menufile::kPictureWidth, menufile::kPictureHeight, seed);
}

// Lists only the file names directly in the folder. Comparing the lists before and after a write
// shows any leftover temporary file.
std::set<std::string> namesIn(const Path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Runs tessel-cli in-process and reports only whether it exited with kExitOk.
bool ranOk(const std::vector<std::string>& args) {
    const clitest::CliRun run = clitest::Run(args);
    return run.status == cli::kExitOk;
}

// what labels the failure messages. write returns whether the write reported success.
struct Writer {
    const char* what;
    // Puts the old files (and what the write reads) into the folder; the
    // files the write replaces.
    std::function<std::vector<Path>(const Path&)> prepare;
    std::function<bool(const Path&)> write;
};

// Writes old contents for menu "Barn": a value file of 2376 '2' characters and a picture from seed
// 2. It returns both paths as the files the write will replace.
std::vector<Path> oldMenu(const Path& folder) {
    const menufile::MenuFolder menus(folder);
    WriteBytes(menus.valueFile("Barn"), BytesOf(std::string(2376, '2')));
    WriteBytes(menus.pictureFile("Barn"), menuPicture(2));
    return {menus.valueFile("Barn"), menus.pictureFile("Barn")};
}

std::vector<Path> compiledMenuAndOldFiles(const Path& folder) {
    const menufile::MenuFolder menus(folder);
    WriteBytes(menus.valueFile("Barn"), BytesOf(std::string(2376, '1')));
    WriteBytes(menus.pictureFile("Barn"), menuPicture(1));
    EXPECT_TRUE(menus.compile("Barn"));
    return oldMenu(folder);
}

// Opens the Barn design, sets cell 0 to 27 '7' characters, and saves with a seed-3 picture. It
// returns false as soon as any step fails.
bool saveDesign(const Path& folder) {
    zarnick::MenuDesign design(folder);
    if (!design.Open("Barn") || !design.SetCell(0, std::string(27, '7'))) {
        return false;
    }
    return design.Save(menuPicture(3)).ok();
}

std::vector<Path> oldFile(const Path& path, const Bytes& bytes) {
    WriteBytes(path, bytes);
    return {path};
}

// The sample image is an input. The output file holds other bytes, so a finished write must
// visibly change it.
std::vector<Path> sampleAndOld(const Path& folder, const std::string& output) {
    WriteBytes(folder / "game.smc", sampleImage());
    return oldFile(folder / output, BytesOf("an older file of other bytes"));
}

// A solid 16 × 16 picture that both SavePicture writers encode.
QImage squarePicture() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    return picture;
}

std::string in(const Path& folder, const char* name) {
    return (folder / name).string();
}

// Each entry pairs a preparation with one kind of whole-file write. The list is built once and
// shared by both tests.
const std::vector<Writer>& writers() {
    static const std::vector<Writer> all = {
        {"menu value file",
         [](const Path& folder) { return std::vector<Path>{oldMenu(folder).front()}; },
         [](const Path& folder) {
             menufile::MenuValues values;
             values.cells.fill(std::string(27, '5'));
             return menufile::MenuFolder(folder).writeValues("Barn", values).ok();
         }},
        {"menu decompiled into its two files", compiledMenuAndOldFiles,
         [](const Path& folder) { return menufile::MenuFolder(folder).decompile("Barn").ok(); }},
        {"menu designer's save", oldMenu, saveDesign},
        {"settings file",
         [](const Path& folder) { return oldFile(folder / "Tessel.ini", BytesOf("SpriteSize=1")); },
         [](const Path& folder) {
             return mapwindow::WriteSettingsFile(folder / "Tessel.ini", {8, true, true}).ok();
         }},
        {"picture of a named format",
         [](const Path& folder) { return oldFile(folder / "Image1.bmp", BytesOf("BM old")); },
         [](const Path& folder) {
             // Here the format is named explicitly; the next entry leaves SavePicture to take it
             // from the ".png" extension.
             return widgets::SavePicture(squarePicture(), folder / "Image1.bmp", "BMP").ok();
         }},
        {"picture in the format of its name",
         [](const Path& folder) { return oldFile(folder / "shot.png", BytesOf("old shot")); },
         [](const Path& folder) {
             return widgets::SavePicture(squarePicture(), folder / "shot.png").ok();
         }},
        {"dialogue export", [](const Path& folder) { return sampleAndOld(folder, "game.txt"); },
         [](const Path& folder) {
             return ranOk({"dialogue", "export", in(folder, "game.smc"), in(folder, "game.txt")});
         }},
        {"decompressed block", [](const Path& folder) { return sampleAndOld(folder, "block.bin"); },
         [](const Path& folder) {
             // The first graphics block's offset is passed as six hex digits.
             return ranOk({"decompress", in(folder, "game.smc"),
                           romimage::PadHex(cli::kGraphicsBlockOffsets[0], 6),
                           in(folder, "block.bin")});
         }},
        {"compressed stream",
         [](const Path& folder) {
             // data.bin is the uncompressed input; stream.bin is the old output to replace.
             WriteBytes(folder / "data.bin", testsupport::TileTableLike(3000, 4));
             return oldFile(folder / "stream.bin", BytesOf("old stream"));
         },
         [](const Path& folder) {
             return ranOk({"compress", in(folder, "data.bin"), in(folder, "stream.bin")});
         }},
        {"rendered area", [](const Path& folder) { return sampleAndOld(folder, "area.png"); },
         [](const Path& folder) {
             return ranOk({"render", in(folder, "game.smc"), "0", in(folder, "area.png")});
         }},
    };
    return all;
}

class WholeFileWrites : public ::testing::Test {
  protected:
    // Turning the step failure off here means a test that stops early does not leave later tests
    // with failing file steps.
    void TearDown() override { romimage::FailFileStepForTesting(0); }
};

TEST_F(WholeFileWrites, AFailureAtAnyStepLeavesTheOldFiles) {
    for (const Writer& writer : writers()) {
        // last starts at 1 so the loop runs once. After the first prepare it becomes 6 × the
        // number of files, for example 12 steps for the two menu files. The loop bound is read
        // again on every pass.
        int last = 1;  // known once the files are
        for (int step = 1; step <= last; ++step) {
            // A fresh folder for every step, so one step's leftovers cannot affect the next.
            TempDir dir;
            const std::vector<Path> files = writer.prepare(dir.path());
            last = kStepsAFile * static_cast<int>(files.size());
            std::vector<Bytes> before;
            for (const Path& file : files) {
                before.push_back(ReadBytes(file));
            }
            const auto names = namesIn(dir.path());
            // As this test uses it, a positive number makes that numbered file step of the write
            // fail and 0 turns failing off. Every step from 1 to last must make the write report
            // failure.
            romimage::FailFileStepForTesting(step);
            EXPECT_FALSE(writer.write(dir.path())) << writer.what << ", step " << step;
            // Switched off before the checks and the next prepare, so only the writer's own steps
            // are failed.
            romimage::FailFileStepForTesting(0);
            for (std::size_t k = 0; k < files.size(); ++k) {
                EXPECT_EQ(ReadBytes(files[k]), before[k])
                    << writer.what << ", step " << step << ": " << files[k];
            }
            // The same names as before means no temporary file was left and no new file appeared.
            EXPECT_EQ(namesIn(dir.path()), names) << writer.what << ", step " << step;
        }
    }
}

TEST_F(WholeFileWrites, AFinishedWriteReplacesTheFilesAndLeavesNothingElse) {
    for (const Writer& writer : writers()) {
        TempDir dir;
        const std::vector<Path> files = writer.prepare(dir.path());
        std::vector<Bytes> before;
        for (const Path& file : files) {
            before.push_back(ReadBytes(file));
        }
        const auto names = namesIn(dir.path());
        ASSERT_TRUE(writer.write(dir.path())) << writer.what;
        for (std::size_t k = 0; k < files.size(); ++k) {
            // Every replaced file must now differ from its old bytes, so the write really
            // happened.
            EXPECT_NE(ReadBytes(files[k]), before[k]) << writer.what << ": " << files[k];
        }
        EXPECT_EQ(namesIn(dir.path()), names) << writer.what;
    }
}

TEST_F(WholeFileWrites, TheCommandLineSaysWhichOutputItCouldNotWrite) {
    TempDir dir;
    sampleAndOld(dir.path(), "block.bin");
    const std::string out = in(dir.path(), "block.bin");
    // Failing step 1, making the temporary file, must produce one error line that names the output
    // path, with nothing on standard output.
    romimage::FailFileStepForTesting(1);
    const clitest::CliRun run =
        clitest::Run({"decompress", in(dir.path(), "game.smc"),
                      romimage::PadHex(cli::kGraphicsBlockOffsets[0], 6), out});
    EXPECT_EQ(run.status, cli::kExitFailure);
    EXPECT_EQ(run.err, "tessel-cli: cannot write " + out + ".\n");
    EXPECT_EQ(run.out, "");
}

// An extension with no encoder must fail with ErrorCode::Unwritable. The old file keeps its bytes,
// and it remains the only file in the folder.
TEST_F(WholeFileWrites, APictureQtCannotEncodeLeavesTheOldFile) {
    TempDir dir;
    const Path file = dir / "shot.nosuchformat";
    WriteBytes(file, BytesOf("old"));
    const auto saved = widgets::SavePicture(squarePicture(), file);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.code(), romimage::ErrorCode::Unwritable);
    EXPECT_EQ(ReadBytes(file), BytesOf("old"));
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"shot.nosuchformat"});
}

}  // namespace
