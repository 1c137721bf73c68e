#pragma once

#include <string>

#include "terminal/console.h"

namespace sx {

// The files of the desk, in the current directory unless told.
struct DeskFiles {
    std::string settings = "SXDESK.DFT";  // the observer's values
    std::string sights = "SXDESK.CSV";    // the sights kept for the fix
    std::string editions;                 // the editions file; empty when none was found
};

// runDesk — the navigator's and observer's desk: its own menu on the function keys, the
// observer's values kept between runs, a sight at a time kept for the fix, and the
// navigator's and observer's reports at the ship's place and time, on the screen with a
// pause at each full screen and into the output file. Runs until F10 or the end of the
// input; returns the exit status.
int runDesk(Console& console, const DeskFiles& files);

}  // namespace sx
