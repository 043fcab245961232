#pragma once

// What the map session tests compare: everything an edit could touch.

#include <string>
#include <vector>

#include "core/areaprops/RoomSession.h"
#include "core/sample/SampleImage.h"

namespace sessionstate {

using Bytes = std::vector<std::uint8_t>;
using namespace rooms;

inline const Bytes& sampleImage() {
    static const Bytes image = cli::BuildSampleImage();
    return image;
}

// Everything an edit could touch: the image, the working file and what the
// session holds.
struct State {
    Bytes image;
    Bytes workingFile;
    ViewBuffers view;
    std::vector<ExitRecord> exits;
    Bytes propertyBlock;
    AreaFields fields;
    std::string menuSet;
    areawindow::PaletteCells palette;

    bool operator==(const State& other) const {
        return image == other.image && workingFile == other.workingFile &&
               view.cellValues == other.view.cellValues && view.tileBytes == other.view.tileBytes &&
               exits == other.exits && propertyBlock == other.propertyBlock &&
               sameFields(fields, other.fields) && menuSet == other.menuSet &&
               palette == other.palette;
    }
    static bool sameFields(const AreaFields& a, const AreaFields& b) {
        return a.allowTime == b.allowTime && a.scrollX == b.scrollX && a.scrollY == b.scrollY &&
               a.screensWide == b.screensWide && a.screensHigh == b.screensHigh &&
               a.roomData1Pointer == b.roomData1Pointer;
    }
};

}  // namespace sessionstate
