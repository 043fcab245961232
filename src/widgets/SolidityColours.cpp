/*
 * Maps a solidity picture number to its colour: 0 white, 1 black, and any other value orange (255,
 * 102, 0).
 */
#include "widgets/SolidityColours.h"

namespace widgets {

QColor SolidityColour(int picture) {
    switch (picture) {
        case 0:
            return {255, 255, 255};
        case 1:
            return {0, 0, 0};
        default:
            return {255, 102, 0};
    }
}

}  // namespace widgets
