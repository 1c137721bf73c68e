#pragma once

#include "astrometry/precession_nutation.h"
#include "shell/console.h"
#include "shell/date_entry.h"
#include "shell/program_state.h"
#include "shell/screen.h"

namespace sx {

// Everything that lives for the whole run, created once in main() and handed to each
// activity: the initial values, the session switches, the date-entry memory, and the
// screen with its output file, and the matrix caches of the astrometry.
struct Almanac {
    explicit Almanac(Console& console) : screen(console, session) {}
    Almanac(const Almanac&) = delete;
    Almanac& operator=(const Almanac&) = delete;

    ProgramState program;
    SessionState session;
    DateEntryState dateEntry;
    Screen screen;
    astro::RotationCaches rotations;
};

}  // namespace sx
