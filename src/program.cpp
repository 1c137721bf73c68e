#include "program.h"

#include "catalog/change_catalog.h"
#include "reports/report.h"
#include "shell/file_output.h"
#include "shell/initial_values.h"
#include "shell/menus.h"
#include "shell/settings_file.h"

namespace sx {

namespace {

// Runs the activity of function key F1..F9 (scan codes 0x3B..0x43): the program's own
// screens, or the report that the list of reports binds to the key.
void runActivity(Almanac& almanac, std::uint16_t scanCode) {
    switch (scanCode) {
        case scan::kF1:
            initialValuesScreen(almanac.screen, almanac.program);
            return;
        case scan::kF1 + 1:
            outputFileToggle(almanac.screen);
            return;
        case scan::kF1 + 8:
            changeCatalog(almanac.screen, almanac.starWindow, almanac.catalogueFile);
            return;
        default:
            break;
    }
    if (const ReportDescription* report = reportOfMenuKey(scanCode); report != nullptr && report->activity != nullptr)
        report->activity(almanac);
}

void mainMenuLoop(Almanac& almanac) {
    Screen& screen = almanac.screen;
    for (;;) {
        const KeyPress key = screen.readKey();
        if (key.scanCode == scan::kAltF1) {
            drawMainMenu(screen, almanac.caches.edition->year);
            screen.hideCursor();
            continue;
        }
        if (key.scanCode < scan::kF1 || key.scanCode > scan::kF10) continue;
        if (key.scanCode == scan::kF10) return;
        runActivity(almanac, key.scanCode);
        drawMainMenu(screen, almanac.caches.edition->year);
    }
}

}  // namespace

int runProgram(Almanac& almanac, const std::string& settingsPath) {
    almanac.screen.hideCursor();
    drawMainMenu(almanac.screen, almanac.caches.edition->year);
    loadSettingsFile(almanac.screen, almanac.program, settingsPath);
    try {
        mainMenuLoop(almanac);
    } catch (const EndOfInput&) {
        // The input has ended: the run ends as Quit ends it.
    }
    quitScreen(almanac.screen);
    return 0;
}

}  // namespace sx
