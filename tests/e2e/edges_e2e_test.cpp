// Behaviour at the edges: places that cannot be computed, the Earth as a target, typed
// text under a UTF-8 locale, short catalogues, closed streams, failed writes and numbers
// that are not finite.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/catalogue_file.h"
#include "e2e/program_run.h"
#include "e2e/screens.h"

namespace sx::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The lines of a text that begin with `start`.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) lines.push_back(line);
    return lines;
}

// ---- Star places outside the span -------------------------------------------------

TEST(EdgesE2E, AStarsPlaceOutsideTheSpanEndsThePositionsTable) {
    for (const auto& [date, message, rows] : std::vector<std::tuple<std::string, std::string, std::size_t>>{
             {"950118.0", "Julian Date after last allowed date.", 2},   // after two rows
             {"931214.0", "Julian Date before first allowed date.", 0}}) {  // before the first
        TempDirectory dir;
        const ProgramRun run = runProgram(key::F1 + key::F1 + date + "\n" + key::F7 + key::F2 + "OUT.TXT\n\n" +
                                              key::F3 + key::F1 + (rows ? "SIRIUS" : "VEGA") + "\n\n" + key::F10,
                                          dir.path());
        EXPECT_TRUE(contains(run.screen, "\n" + message + "\n")) << date;
        EXPECT_FALSE(contains(run.screen, " 0 00 00.000")) << date;
        const std::string file = dir.read("OUT.TXT");
        EXPECT_EQ(linesStartingWith(file, " 24497").size() + linesStartingWith(file, " 24493").size(), rows) << date;
        EXPECT_FALSE(contains(file, " 0 00 00.000")) << date;
    }
}

TEST(EdgesE2E, NavigationWritesNoLineForAStarWithoutAPlace) {
    TempDirectory dir;
    const ProgramRun run =
        runProgram(key::F1 + key::F1 + "950120.0\n" + key::F7 + key::F7 + "SIRIUS\n\n" + key::F10, dir.path());
    EXPECT_TRUE(contains(run.screen, "\nJulian Date after last allowed date.\n"));
    EXPECT_TRUE(linesStartingWith(run.screen, "SIRIUS").empty());
    EXPECT_TRUE(linesStartingWith(run.screen, "ARIES").empty());
}

TEST(EdgesE2E, RiseAndSetEndsAtTheFirstRefusedPlace) {
    TempDirectory dir;
    const ProgramRun run = runProgram(
        key::F1 + key::F1 + "950112.0\n" + key::F5 + "12\n" + key::F7 + key::F6 + "SIRIUS\n\n" + key::F10, dir.path());
    const auto rows = linesStartingWith(run.screen, "1995 Jan");
    ASSERT_FALSE(rows.empty());
    // The rows step by a sidereal day: four minutes earlier each day, the last one too.
    EXPECT_EQ(rows.back().substr(0, 39), "1995 Jan 17  2449735.456525  22 57 23.7");
    EXPECT_TRUE(contains(run.screen, "\nJulian Date after last allowed date.\n"));
    EXPECT_EQ(count(run.screen, "Julian Date after last allowed date."), 1u);
}

// ---- The Earth as a target ---------------------------------------------------------

TEST(EdgesE2E, TheEarthIsRefusedBeforeTheHeadings) {
    for (const std::string& report : {key::F6, key::F7}) {
        TempDirectory dir;
        const ProgramRun run = runProgram(report + "EARTH\n\n\n" + key::F10, dir.path());
        EXPECT_TRUE(contains(run.screen, "\nImpossible coordinate request!  Try again.\n" + kPause + "\n"));
        EXPECT_EQ(count(run.screen, "Enter object name: "), 2u);  // asked again
        EXPECT_FALSE(contains(run.screen, "Object       GHA"));
        EXPECT_FALSE(contains(run.screen, "Ephemeris Transit"));
    }
}

// ---- Typed text under a UTF-8 locale -------------------------------------------------

TEST(EdgesE2E, TypedTextIsCodePage437AndFileNamesStayAsTyped) {
    TempDirectory dir;
    // A catalogue whose name is code page 437: Å is 0x8F, Ö is 0x99.
    std::string bytes = encodeHeader("       1", "Accents");
    CatalogueRecord r;
    r.name1 = "\x8fNGSTR\x99M";
    r.rightAscension = 5.0;
    r.declination = 10.0;
    bytes += encodeRecord(r);
    dir.write("ACC.CAT", bytes);
    const ProgramRun run = runProgram(key::F2 + "résumé.txt\n\n" + key::F9 + "ACC.CAT\nn\n" + key::F3 + key::F2 +
                                          "ÅNGSTRÖMX\n\n" + key::F3 + key::F2 + "日本\nSUN\n\n" + key::F10,
                                      dir.path());
    // The file is created under the name as typed, and its name is shown as typed.
    EXPECT_TRUE(std::filesystem::exists(dir.file("résumé.txt")));
    EXPECT_TRUE(contains(run.terminal, "Output file résumé.txt created."));
    // The name in UTF-8 finds the catalogue's name in code page 437, cut at 8 characters.
    EXPECT_TRUE(contains(run.terminal, "Astrometric Places of ÅNGSTRÖM"));
    const std::string file = dir.read("résumé.txt");
    EXPECT_TRUE(contains(file, "Astrometric Places of \x8fNGSTR\x99M"));
    // A character code page 437 lacks is refused, and the name asked for again.
    EXPECT_TRUE(contains(run.terminal, "Enter object name: 日本\nOnly characters of code page 437 can be used.  Try "
                                       "again.\nEnter object name: SUN\n"));
    EXPECT_TRUE(contains(run.terminal, "Astrometric Places of SUN"));
}

}  // namespace
}  // namespace sx::test
