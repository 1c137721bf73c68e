// The desk run with its input piped, as the scripted runs of the menu program are: what
// it asks when a value is missing, what it keeps, what it never writes over, and its
// reports at the ship's place laid out for the screen with a pause at each full one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace sx::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char* const kShipsValues =
    "ship_time = 2027-06-01 20:30\n"
    "zone = ZD+6\n"
    "lat = 41 52.8 N\n"
    "lon = 87 37.8 W\n"
    "eye = 3.0\n"
    "ie = 1.2 on\n";

ProgramRun desk(const std::string& input, const TempDirectory& dir) {
    return runProgram(input, dir.path(), "C.UTF-8", {"desk"});
}

// With nothing set, a sight asks for each value it needs, refuses a wrong answer and
// asks again, and asks for the date when only a time is given; what was typed is kept.
TEST(DeskE2E, ASightAsksForWhatIsMissingAndKeepsIt) {
    TempDirectory dir;
    const ProgramRun run = desk(key::F4 + "ZD+25\nZD+6\n41 52.8 N\n87 37.8 W\n3.0\n1.2 on\nVega\n20:40:00\n2027-06-01 20:40:00\n33 40.0\n\n" + key::F10,
                                dir);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    for (const char* said : {"Zone not set: give it (an empty answer returns to the menu).", "ZD+25", "Try again.",
                             "Latitude (DR) not set", "Height of eye not set", "Index error not set",
                             "The ship's date is not set: give the date with the time",
                             "Sight 1: Vega  2027-06-02T02:40:00Z (zone 2027-06-01T20:40:00-06:00)",
                             "Sight 1 kept for the fix (F5), in SXDESK.CSV.", "Sights kept for the fix: 1"})
        EXPECT_TRUE(contains(run.screen, said)) << said << "\n" << run.screen;
    const std::string settings = dir.read("SXDESK.DFT");
    for (const char* kept : {"zone = ZD+6\n", "lat = 41 52.8 N\n", "lon = 87 37.8 W\n", "eye = 3.0\n", "ie = 1.2 on\n", "ship_time = \n"})
        EXPECT_TRUE(contains(settings, kept)) << kept << "\n" << settings;
    EXPECT_TRUE(contains(dir.read("SXDESK.CSV"), "Vega,2027-06-01T20:40:00,33 40.0,,1.2 on,3.0,,,ZD+6"));
}

// A name not known gets the names it may mean; the Sun asks for its limb; a noon sight
// gives the latitude; the end of the input in the middle of a question ends the run as
// Quit does, with everything typed before it kept.
TEST(DeskE2E, TheSunsLimbTheNoonLatitudeAndTheEndOfInput) {
    TempDirectory dir;
    dir.write("SXDESK.DFT", kShipsValues);
    // A morning sight first: hours from noon, it is not asked whether it is a noon sight.
    const ProgramRun run = desk(key::F4 + "Sun\n08:30:00\n52 10.0\nLL\n\n" + key::F4 + "Sunn\nSun\n11:48:00\n70 23.0\nlower\nY\n\n" +
                                    key::F4 + "Vega\n20:4",
                                dir);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    for (const char* said : {"Name not found: Sunn (did you mean Sun?)", "Limb [LL lower, UL upper]:", "Sun lower limb",
                             "Latitude by the meridian altitude:", "Sight 2 kept for the fix", "Stop - Program terminated."})
        EXPECT_TRUE(contains(run.screen, said)) << said << "\n" << run.screen;
    EXPECT_TRUE(contains(dir.read("SXDESK.CSV"), "Sun,2027-06-01T11:48:00,70 23.0,lower,1.2 on,3.0,,,ZD+6"));
    const std::size_t asked = run.screen.find("A meridian altitude (noon sight)");
    EXPECT_GT(asked, run.screen.find("Sight 1 kept for the fix"));  // not for the morning sight
    EXPECT_NE(asked, std::string::npos);
    EXPECT_EQ(dir.read("SXDESK.DFT"), kShipsValues);  // nothing changed, nothing rewritten
}

// A sights file the desk cannot read is said at the start and never written over.
TEST(DeskE2E, AFileItCannotReadIsNeverWrittenOver) {
    TempDirectory dir;
    dir.write("SXDESK.DFT", kShipsValues);
    const std::string foreign = "date,amount\n2027-06-01,12.50\n";
    dir.write("SXDESK.CSV", foreign);
    const ProgramRun run = desk("\n" + key::F4 + "Vega\n20:40:00\n33 40.0\n\n" + key::F10, dir);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    for (const char* said : {"SXDESK.CSV line 1 is not the desk's header of sights", "It is left as it is",
                             "SXDESK.CSV holds what the desk cannot read: it is not written over."})
        EXPECT_TRUE(contains(run.screen, said)) << said << "\n" << run.screen;
    EXPECT_EQ(dir.read("SXDESK.CSV"), foreign);
}

// Today's pages, the planner, a compass check, the year's eclipses at the place and the
// night's table, each at the ship's values: no row wider than the screen (the pages'
// 98-column planets table folded), and no more than a screen of rows between one thing
// typed and the next.
TEST(DeskE2E, TheReportsAtTheShipsPlaceFitTheScreen) {
    TempDirectory dir;
    dir.write("SXDESK.DFT", kShipsValues);
    const std::string enters(60, '\n');  // the pauses; at the menu they are no key
    const ProgramRun run = desk(key::F3 + enters + key::F6 + enters + key::F7 + "Sun\n19:30\n290\n\n3 W\n" + enters + key::F8 +
                                    "E\n" + enters + key::F9 + enters + key::F10,
                                dir);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    for (const char* said : {"2027 JUNE 1, 2, 3", "SATURN", "Twilight sights 2027-06-01", "Compass bearing 290.0: compass error",
                             "deviation", "PHENOMENA 2027    times UT and zone -06:00;", "eclipse", "TONIGHT 2027-06-01"})
        EXPECT_TRUE(contains(run.screen, said)) << said;
    std::vector<std::string> lines = linesOf(run.terminal);
    // Up to the last menu: Quit then scrolls the screen clear.
    while (!lines.empty() && !contains(lines.back(), "╩════╧")) lines.pop_back();
    int rows = 0;
    for (const std::string& line : lines) {
        EXPECT_LE(columnsOf(line), 80u) << line;
        // Where the user types or reads a full screen: an answer, the pause, a menu or
        // screen of the desk's own (drawn whole, then a key is read).
        const bool typed = contains(line, "]: ") || contains(line, "Pause - Please enter");
        const bool ownScreen = contains(line, "╔══════════════════════════════════╗") ||
                               contains(line, "╚════╧═════════════════════╩════╧═════════════════════╝");
        if (typed || ownScreen) {
            rows = 0;
            continue;
        }
        ++rows;
        if (rows > 24) ADD_FAILURE() << "row " << rows << " without a pause: " << line;
    }
}

}  // namespace
}  // namespace sx::test
