#pragma once

#include <string>

#include "almanac.h"

namespace sx {

// runProgram — the whole interactive run: start-up, the main menu loop until F10 or the
// end of input, and Quit. Returns the exit status.
//   settingsPath  the settings file looked for in the current directory
int runProgram(Almanac& almanac, const std::string& settingsPath = "SX.DFT");

}  // namespace sx
