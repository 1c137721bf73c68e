#pragma once

#include "shell/screen.h"

namespace sx {

// outputFileToggle — the F2 activity: opens the output file (creating it, or re-opening
// an existing one to append to it) or, when one is open, closes it.
void outputFileToggle(Screen& screen);

// Closes an open output file without a message about it (Quit); a failure to close is
// still reported.
void closeOutputFile(Screen& screen);

// quitScreen — the end of an interactive run: the output file closed with every line
// written so far, the screen scrolled clear, the cursor given back and the last words.
void quitScreen(Screen& screen);

}  // namespace sx
