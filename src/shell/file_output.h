#pragma once

#include "shell/screen.h"

namespace sx {

// outputFileToggle — the F2 activity: opens the output file (creating it, or re-opening
// an existing one to append to it) or, when one is open, closes it.
void outputFileToggle(Screen& screen);

// Closes an open output file without a message about it (Quit); a failure to close is
// still reported.
void closeOutputFile(Screen& screen);

}  // namespace sx
