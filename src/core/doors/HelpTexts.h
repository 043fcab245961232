/*
 * Holds the door editor's four help texts as compile-time views, shown as they stand; line breaks
 * inside a text are CR LF pairs, and none of the texts ends with one.
 */
#pragma once

// The door editor's help texts, word for word; lines end in CR LF.

#include <string_view>

namespace dorvane {

// The dashed line sets the first two steps, getting a patch open, apart from the third, choosing
// an area.
inline constexpr std::string_view kMainHelp =
    "1) Start by clicking on the button with a KEY on it.\r\n"
    "2) Create a NEW pointer patch or OPEN an existing pointer patch.\r\n"
    " - - - - - - - - - - - - - - - - - - - - - - - \r\n"
    "3) Next, select an AREA from the button with the FOLDER/GLOBE on it.  When setting your "
    "pointers, the AREA will be used as the \"destination\" for the door.";

inline constexpr std::string_view kAvailableAreasHelp =
    "1) Other AREAS can be chosen.  Though the map stays the same, Dorvane will place the "
    "pointers in whatever AREA you have chosen.\r\n"
    "2) The upper-left corner of your map will be the upper-left corner of any buildings/areas "
    "you chose.  Keep this in mind when trying to find the best place to place a pointer.\r\n"
    "3) Many houses that have \"back rooms\" will have the back room as the upper-left and the "
    "\"main part\"of the building will start one screen down in the editor.";

// This text and kEnteringHelp differ only in the direction the quoted door leads.
inline constexpr std::string_view kComingOutOfHelp =
    "EXAMPLE:\r\n\r\n\"Coming OUT OF the RANCH's Tool Shed\", you'll appear wherever you click "
    "on the map.";

inline constexpr std::string_view kEnteringHelp =
    "EXAMPLE:\r\n\r\n\"ENTERING the RANCH's Tool Shed\", you'll appear wherever you click on the "
    "map.";

}  // namespace dorvane
