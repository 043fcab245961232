/*
 * Carries out the doors command: the arguments pick either a listing of the door table read from
 * an image, or a patch run through a PointerSession, which opens the patch against the image
 * before it writes. Every failure from the door code is passed through FaultDescription to fail.
 */
#include "apps/tessel-cli/DoorsCommand.h"

#include <vector>

#include "apps/tessel-cli/AreaCommands.h"
#include "apps/tessel-cli/CliApp.h"
#include "core/doors/DoorMarkers.h"
#include "core/doors/PatchBase.h"
#include "core/doors/PointerPatch.h"
#include "core/doors/PointerSession.h"

namespace cli {

namespace {

constexpr const char* kUsage = "doors takes IMAGE, or patch DVP IMAGE [--ours]";

int usage(std::ostream& err) {
    err << "tessel-cli: " << kUsage << "\n";
    return kExitUsage;
}

int listDoors(const std::string& image, std::ostream& out, std::ostream& err) {
    const auto table = dorvane::ReadDoorTable(image);
    if (!table) {
        return fail(err, dorvane::FaultDescription(table.failure()));
    }
    for (int door = 0; door < dorvane::kDoorCount; ++door) {
        out << dorvane::DoorListText(door, table.value()[static_cast<std::size_t>(door)]) << "\n";
    }
    return kExitOk;
}

int patchDoors(const std::string& patch, const std::string& image, bool ours, std::ostream& out,
               std::ostream& err) {
    dorvane::PointerSession session;
    const auto opened = session.OpenPatchFor(patch, image);
    if (!opened) {
        return fail(err, dorvane::FaultDescription(opened.failure()));
    }
    // An empty notice prints nothing, not a blank line.
    if (!opened->notice.empty()) {
        out << opened->notice << "\n";
    }
    const auto written =
        session.PatchToGame(ours ? romimage::Conflicts::WriteOurs : romimage::Conflicts::Ask,
                            dorvane::ConflictWording::Refusal);
    if (!written) {
        return fail(err, dorvane::FaultDescription(written.failure()));
    }
    out << dorvane::PatchSummary(written->image, written->table) << "\n";
    return kExitOk;
}

}  // namespace

int DoorsCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        return usage(err);
    }
    if (args[0] != "patch") {
        return args.size() == 1 ? listDoors(args[0], out, err) : usage(err);
    }
    std::vector<std::string> operands;
    bool ours = false;
    // --ours may stand anywhere after patch, for example "patch --ours a.dvp b.sfc" still gives
    // the operands a.dvp and b.sfc.
    for (const std::string& arg : args.subspan(1)) {
        if (arg == "--ours") {
            ours = true;
        } else {
            operands.push_back(arg);
        }
    }
    if (operands.size() != 2) {
        return usage(err);
    }
    return patchDoors(operands[0], operands[1], ours, out, err);
}

}  // namespace cli
