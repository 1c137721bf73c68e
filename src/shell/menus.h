#pragma once

#include <string>
#include <string_view>

#include "shell/screen.h"
#include "shell/version.h"

namespace sx {

// drawMainMenu — the seven lines of the title box, seven empty lines and the eleven lines
// of the function-key menu: one full screen of 25 lines. The cursor is left alone.
//   year  the almanac's year, named in the title box
void drawMainMenu(Screen& screen, int year = 1994);

// drawTitleBox — the seven lines of the title box: the maker, the office, `subtitle` (at
// most 34 characters, its first blank included) and the version below the box.
void drawTitleBox(Screen& screen, std::string_view subtitle);

// pausePrompt — lets the user read the screen before it moves on. An empty answer (blanks
// and tabs at its end do not count) continues; any other answer is run as a command
// through the system's command interpreter, and the program continues when it ends.
void pausePrompt(Screen& screen);

// reportInvalidInput — the message for an answer that is not a number of the kind asked,
// then the pause prompt.
void reportInvalidInput(Screen& screen);

// askObjectAnswer — the reports' name prompt: the cursor shown, `emptyBefore` empty lines
// and " Enter object name: ", the whole answer (the lookup takes an almanac star name
// whole, the catalogue's names by its first 8 characters), the cursor hidden and
// `emptyAfter` empty lines.
std::string askObjectAnswer(Screen& screen, int emptyBefore, int emptyAfter);

}  // namespace sx
