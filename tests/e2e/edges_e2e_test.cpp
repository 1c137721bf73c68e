// Behaviour at the edges: places that cannot be computed, the Earth as a target, typed
// text under a UTF-8 locale, short catalogues, closed streams, failed writes and numbers
// that are not finite.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <tuple>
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

// ---- A catalogue whose header counts more records than it holds ---------------------

TEST(EdgesE2E, AShortCatalogueKeepsEveryRecordItHoldsFindable) {
    TempDirectory dir;
    std::string bytes = encodeHeader("     250", "Short");
    for (int k = 1; k <= 210; ++k) {
        CatalogueRecord r;
        char name[16];
        std::snprintf(name, sizeof name, "STAR%04d", k);
        r.name1 = name;
        r.rightAscension = 1.0 + k / 1000.0;
        r.declination = 10.0;
        bytes += encodeRecord(r);
    }
    dir.write("SHORT.CAT", bytes);
    const ProgramRun run = runProgram(key::F9 + "SHORT.CAT\nn\n" + key::F3 + key::F2 + "205\n\n" + key::F3 + key::F2 +
                                          "5\n\n" + key::F3 + key::F2 + "STAR0150\n\n" + key::F3 + key::F2 +
                                          "STAR0209\n\n" + key::F10,
                                      dir.path());
    for (const char* name : {"STAR0205", "STAR0005", "STAR0150", "STAR0209"})
        EXPECT_TRUE(contains(run.screen, std::string("Astrometric Places of ") + name)) << name;
    EXPECT_EQ(count(run.screen, "Error at record"), 1u);
    EXPECT_TRUE(contains(run.screen, "Error at record   212 in catalog file"));
    EXPECT_FALSE(contains(run.screen, "not found"));
}

// ---- Closed standard streams and failed writes --------------------------------------

TEST(EdgesE2E, AClosedStandardOutputNeverTakesTheOutputFilesPlace) {
    TempDirectory dir;
    const std::string keys = key::F2 + "OUT.TXT\n\n" + key::F5 + "\n" + key::F10;
    const ProgramRun run =
        runProgram(keys, dir.path(), "C", {"-c", std::string("exec '") + SX_PROGRAM + "' >&- 2>&-"}, "/bin/sh");
    EXPECT_EQ(run.exitStatus, 0);
    const std::string file = dir.read("OUT.TXT");
    // The Sidereal Time report's title, headings and five rows, and nothing else.
    EXPECT_EQ(count(file, "\n"), 10u) << file;
    EXPECT_EQ(linesStartingWith(file, " 24493").size(), 5u);
    EXPECT_FALSE(contains(file, "Pause"));
}

// A file-size limit makes a write fail half-way through a line (EFBIG, as on a full
// disk): the file is cut back to its last whole line, and an append continues it cleanly.
TEST(EdgesE2E, AFailedWriteLeavesNoHalfLineInTheFile) {
    TempDirectory dir;
    const std::string keys = key::F1 + key::F5 + "300\n" + key::F7 + key::F2 + "OUT.TXT\n\n" + key::F5 + "\n" + key::F10;
    const ProgramRun run = runProgram(keys, dir.path(), "C",
                                      {"-c", std::string("ulimit -f 16 && exec '") + SX_PROGRAM + "'"}, "/bin/sh");
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(contains(run.screen, "Error writing output file OUT.TXT - File too large."));
    std::string file = dir.read("OUT.TXT");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.back(), '\n');
    for (const std::string& row : linesStartingWith(file, " 2449")) EXPECT_EQ(row.size(), 80u) << row;

    // Appending after it (without the limit) starts on a line of its own.
    runProgram(key::F2 + "OUT.TXT\n\n" + key::F5 + "\n" + key::F10, dir.path());
    file = dir.read("OUT.TXT");
    for (const std::string& row : linesStartingWith(file, " 2449")) EXPECT_EQ(row.size(), 80u) << row;
}

// ---- Numbers that are not finite -----------------------------------------------------

TEST(EdgesE2E, NumbersBeyondRangeShowAsAsterisksNeverAsInf) {
    TempDirectory dir;
    dir.write("SX.DFT",
              "Start date           9.9E+307\n"
              "Latitude                 40.0\n"
              "Longitude               -90.0\n"
              "Interval             9.9E+307\n"
              "Lines                   2\n"
              "Time zone               -6\n");
    const ProgramRun run = runProgram(key::F5 + "\n" + key::F10, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_FALSE(contains(run.screen, "Inf"));
    EXPECT_FALSE(contains(run.screen, "NaN"));
    EXPECT_TRUE(contains(run.screen, "\n*************"));  // the Julian Date column
}

TEST(EdgesE2E, ACatalogueRecordThatIsNotANumberCannotBeRead) {
    TempDirectory dir;
    std::string bytes = encodeHeader("       2", "Bad numbers");
    CatalogueRecord good;
    good.name1 = "GOOD    ";
    good.rightAscension = 6.0;
    good.declination = 20.0;
    bytes += encodeRecord(good);
    CatalogueRecord bad = good;
    bad.name1 = "NANSTAR ";
    bad.rightAscension = std::numeric_limits<double>::quiet_NaN();
    bytes += encodeRecord(bad);
    dir.write("NAN.CAT", bytes);
    const ProgramRun run = runProgram(key::F9 + "NAN.CAT\nn\n" + key::F6 + "NANSTAR\n\n" + key::F7 + "NANSTAR\n\n\n" +
                                          key::F7 + "GOOD\n\n" + key::F10,
                                      dir.path());
    EXPECT_TRUE(contains(run.screen, "Error at record   3 in catalog file NAN.CAT"));
    EXPECT_EQ(count(run.screen, "Name not found"), 2u);
    EXPECT_FALSE(contains(run.screen, "before first allowed date"));
    EXPECT_FALSE(contains(run.screen, "NaN"));
    EXPECT_EQ(linesStartingWith(run.screen, "GOOD").size(), 1u);
}

// ---- A terminal that has stopped reading ----------------------------------------------

// The program writes a long report to a pseudo-terminal that nobody reads, as over a
// stalled link, until its write blocks; SIGTERM must still end it, although the handler's
// own write (the cursor given back) cannot be delivered.
TEST(EdgesE2E, AStalledTerminalDoesNotHoldOffSigterm) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slave = ::ptsname(master);
    TempDirectory dir;
    dir.write("keys", key::F1 + key::F5 + "5000\n" + key::F7 + key::F5 + "\n" + key::F10);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setsid();
        const int out = ::open(slave.c_str(), O_RDWR);
        const int in = ::open(dir.file("keys").c_str(), O_RDONLY);
        if (out < 0 || in < 0 || ::chdir(dir.path().c_str()) != 0) _exit(126);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        char* const argv[] = {const_cast<char*>(SX_PROGRAM), nullptr};
        char* const envp[] = {const_cast<char*>("TERM=xterm"), const_cast<char*>("LC_ALL=C.UTF-8"), nullptr};
        ::execve(SX_PROGRAM, argv, envp);
        _exit(127);
    }
    ASSERT_GT(child, 0);
    ::usleep(500 * 1000);  // long enough to fill the terminal's buffers and block
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the program did not block on the stalled terminal";
    ::kill(child, SIGTERM);
    pid_t ended = 0;
    for (int k = 0; k < 100 && ended == 0; ++k) {
        ::usleep(50 * 1000);
        ended = ::waitpid(child, &status, WNOHANG);
    }
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "SIGTERM did not end the program within five seconds";
    } else {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    }
    ::close(master);
}

// Under a locale that is not UTF-8, bytes 0x80..0x9F of a catalogue name (C1 control
// codes to some terminals) never reach the terminal raw.
TEST(EdgesE2E, CatalogueBytesReachAnAsciiTerminalAsText) {
    TempDirectory dir;
    std::string bytes = encodeHeader("       1", "High bytes");
    CatalogueRecord r;
    r.name1 = "\x9b\x90\x85\x8fX   ";  // CSI, DCS in some terminals; e, A in code page 437
    r.rightAscension = 1.0;
    bytes += encodeRecord(r);
    dir.write("HIGH.CAT", bytes);
    const ProgramRun run = runProgram(key::F9 + "HIGH.CAT\ny\n\n" + key::F10, dir.path(), "C");
    EXPECT_TRUE(contains(run.terminal, "    1   ?EaAX   "));
    for (const unsigned char c : run.terminal) ASSERT_LT(c, 0x80);
}

}  // namespace
}  // namespace sx::test
