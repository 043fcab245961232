/*
 * Writes the built-in sample image into a folder and then builds its automatic menus, returning
 * the menus step's exit code as the command's own. An existing sample.smc is only replaced when
 * its size and bytes equal the freshly built image, so running the command again is allowed, but
 * an edited copy stops it before anything is written.
 */
#include "apps/tessel-cli/SampleCommand.h"

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/CliApp.h"
#include "apps/tessel-cli/MenusCommand.h"
#include "core/image/RawFile.h"
#include "core/sample/SampleImage.h"

namespace cli {

int WriteSample(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                const std::filesystem::path& programFolder) {
    if (args.size() != 1 && !(args.size() == 3 && args[1] == "--menus")) {
        err << "tessel-cli: sample takes DIR [--menus MENUSDIR]\n";
        return kExitUsage;
    }
    const std::filesystem::path folder = args[0];
    // Without --menus the menus go to the menus folder under programFolder.
    const std::filesystem::path menus =
        args.size() == 3 ? std::filesystem::path(args[2]) : programFolder / "menus";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return fail(err, "cannot make the folder " + folder.string() + ".");
    }
    const auto image = BuildSampleImage();
    const std::filesystem::path path = folder / "sample.smc";
    // A sample made before may have been edited since: never written over.
    if (std::filesystem::exists(path, error)) {
        // Size and contents must both match: reading only image.size() bytes would not notice a
        // longer file with the same start.
        const auto size = std::filesystem::file_size(path, error);
        const auto existing = romimage::ReadFileAt(path, 0, image.size());
        if (error || size != image.size() || !existing || existing.value() != image) {
            return fail(err, path.string() +
                                 " exists and is not the sample as made: it may hold your "
                                 "edits. Remove it or choose another folder; nothing was "
                                 "written.");
        }
    }
    if (!romimage::ReplaceFile(path, image)) {
        return fail(err, "cannot write " + path.string() + ".");
    }
    out << "Wrote the sample image " << path.string() << " (" << image.size() << " bytes).\n";
    return WriteAutoMenusInto(path.string(), menus.string(), std::nullopt, out, err);
}

}  // namespace cli
