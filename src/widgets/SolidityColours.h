#pragma once

#include <QColor>

namespace widgets {

// How many solidity pictures there are (see rooms::SolidityPicture).
inline constexpr int kSolidityPictures = 3;

// The colour that stands for a solidity picture: 0 white, 1 black, 2 (and
// anything else) orange.
QColor SolidityColour(int picture);

}  // namespace widgets
