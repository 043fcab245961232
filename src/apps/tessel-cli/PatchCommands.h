#pragma once

#include <ostream>
#include <string>

namespace cli {

// make-patch ORIGINAL EDITED OUT: the BPS or IPS patch (as OUT's name ends)
// from the ROM of ORIGINAL to that of EDITED, copier headers left out.
int MakePatch(const std::string& original, const std::string& edited, const std::string& patch,
              std::ostream& out, std::ostream& err);

// apply-patch PATCH IMAGE OUT: IMAGE with the patch applied to its ROM,
// written to OUT with IMAGE's own copier header (or none).
int ApplyPatch(const std::string& patch, const std::string& image, const std::string& result,
               std::ostream& out, std::ostream& err);

}  // namespace cli
