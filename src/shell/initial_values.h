#pragma once

#include "shell/program_state.h"
#include "shell/screen.h"

namespace sx {

// initialValuesScreen — the F1 activity: shows the six initial values in a box; F1 to F6
// ask for a new value of one of them, stored exactly as typed; F7 accepts and returns.
void initialValuesScreen(Screen& screen, ProgramState& state);

// The 25 lines of the screen with the current values.
void drawInitialValues(Screen& screen, const ProgramState& state);

}  // namespace sx
