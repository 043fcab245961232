/*
 * Command-line wrappers over the patch library: each passes its three paths to
 * patches::MakePatchFiles or patches::ApplyPatchFile, prints the result's summary line to out and
 * returns kExitOk, or hands the error text to fail on err and returns what fail gives.
 */
#include "apps/tessel-cli/PatchCommands.h"

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/CliApp.h"
#include "core/patches/PatchFiles.h"

namespace cli {

int MakePatch(const std::string& original, const std::string& edited, const std::string& patch,
              std::ostream& out, std::ostream& err) {
    const auto made = patches::MakePatchFiles(original, edited, patch);
    if (!made) {
        return fail(err, made.error());
    }
    out << made->summary << "\n";
    return kExitOk;
}

int ApplyPatch(const std::string& patch, const std::string& image, const std::string& result,
               std::ostream& out, std::ostream& err) {
    const auto applied = patches::ApplyPatchFile(patch, image, result);
    if (!applied) {
        return fail(err, applied.error());
    }
    out << applied->summary << "\n";
    return kExitOk;
}

}  // namespace cli
