/*
 * Draws the program's fixed screens and handles the prompts the activities share. The title box
 * and the menu are box-drawing literals converted by cp437 and placed at a fixed column with
 * Line's tab descriptor, one Screen line each. pausePrompt reads one typed line and trims its end.
 * It refuses lines that are too long or that hold a NUL or escape byte, and passes the rest to
 * Screen::runCommand. askObjectAnswer shows the cursor only while the name is being typed.
 */
#include "shell/menus.h"

#include <array>
#include <string_view>

#include "terminal/cp437.h"

#ifndef STARCODEXARIUM_VERSION
// Used only when the build supplies no version of its own.
#define STARCODEXARIUM_VERSION "0.0.0"
#endif

namespace sx {

namespace {

// The longest command line the pause prompt runs.
constexpr std::size_t kCommandLength = 128;

constexpr std::string_view kMakerName = " Starcodexarium Software Workshop";
constexpr std::string_view kMakerOffice = " Almanac and Ephemeris Desk";

std::string boxRow(std::string_view text) {
    std::string inner(text);
    // resize pads or cuts the text to 34 columns, so with its two bars every row is 36 wide, like
    // the border rows.
    inner.resize(34, ' ');
    return cp437("║") + inner + cp437("║");
}

std::string centred(std::string_view text, std::size_t width) {
    if (text.size() >= width) return std::string(text.substr(0, width));
    // The odd blank goes to the right: a 13-character text in 36 columns gets 11 blanks before it
    // and 12 after.
    const std::size_t left = (width - text.size()) / 2;
    return std::string(left, ' ') + std::string(text) + std::string(width - text.size() - left, ' ');
}

}  // namespace

void drawTitleBox(Screen& screen, std::string_view subtitle) {
    const std::array<std::string, 7> title = {
        cp437("╔══════════════════════════════════╗"),
        boxRow(kMakerName),
        boxRow(kMakerOffice),
        cp437("╟──────────────────────────────────╢"),
        boxRow(subtitle),
        cp437("╚══════════════════════════════════╝"),
        centred("Version " + programVersion(), 36),
    };
    // Every row starts at column 24, so the sides of the box stand one above the other.
    for (const auto& text : title) screen.show(Line().t(24).a(text));
}

void drawMainMenu(Screen& screen, int year) {
    drawTitleBox(screen, " Starcodexarium for the year " + std::to_string(year));
    static constexpr std::array<std::string_view, 11> kMenu = {
        "╔════╤═════════════════════╦════╤═════════════════════╗",
        "║ F1 │ Initial Values      ║ F2 │ File Output         ║",
        "╟────┼─────────────────────╫────┼─────────────────────╢",
        "║ F3 │ Positions           ║ F4 │ Physical Ephemeris  ║",
        "╟────┼─────────────────────╫────┼─────────────────────╢",
        "║ F5 │ Sidereal Time       ║ F6 │ Rise & Set Times    ║",
        "╟────┼─────────────────────╫────┼─────────────────────╢",
        "║ F7 │ Navigation          ║ F8 │ Daily Configuration ║",
        "╟────┼─────────────────────╫────┼─────────────────────╢",
        "║ F9 │ Change Catalog      ║ F10│ Quit                ║",
        "╚════╧═════════════════════╩════╧═════════════════════╝",
    };
    screen.showEmpty(7);
    for (const auto text : kMenu) screen.show(Line().t(12).a(cp437(text)));
}

void pausePrompt(Screen& screen) {
    screen.show("Pause - Please enter a blank line (to continue) or a DOS command.");
    screen.endLine();
    bool tooLong = false;
    std::string command = screen.readTypedAnswer(kCommandLength, &tooLong);
    while (!command.empty() && (command.back() == ' ' || command.back() == '\t')) command.pop_back();
    if (command.empty()) return;
    if (tooLong) {
        // Running the first 128 characters of a longer line would run another command
        // than the one typed.
        screen.show("Command longer than 128 characters; not run.");
        return;
    }
    if (command.find('\0') != std::string::npos) {
        // The interpreter would see only the part before the NUL.
        screen.show("Command contains a NUL character; not run.");
        return;
    }
    if (command.find('\x1b') != std::string::npos) {
        // A key's sequence is not a command, whatever reached the line.
        screen.show("Command contains an escape character; not run.");
        return;
    }
    // Only a negative result from runCommand is reported; any other result is passed over.
    if (screen.runCommand(command) < 0) screen.show("The command could not be run.");
}

std::string askObjectAnswer(Screen& screen, int emptyBefore, int emptyAfter) {
    // The cursor is visible only while the name is typed; the empty lines after the answer follow
    // once it is hidden again.
    screen.showCursor();
    screen.showEmpty(emptyBefore);
    screen.prompt(" Enter object name: ");
    std::string name = screen.readAnswer();
    screen.hideCursor();
    screen.showEmpty(emptyAfter);
    return name;
}

void reportInvalidInput(Screen& screen) {
    // Two empty lines set the message apart; the pause prompt then holds it on the screen until
    // the user answers.
    screen.showEmpty(2);
    screen.show(" Invalid character in input!  Try again.");
    pausePrompt(screen);
}

}  // namespace sx
