/*
 * Runs the almanac from the command line. run parses the arguments and then takes exactly one
 * path: the editions list, the navigator's desk, a batch report or the interactive almanac in the
 * terminal. Any year other than the built-in one is loaded from the shipped editions file before a
 * report or the almanac starts. Errors found here exit with 2 for a bad command line or an
 * unusable editions file, and with 1 for failed output or a caught exception. main turns the
 * out-of-memory exception, which run rethrows, into a message and status 1.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include <vector>

#include "almanac.h"
#include "cli/command_line.h"
#include "astrometry/edition.h"
#include "astrometry/edition_library.h"
#include "desk/desk.h"
#include "program.h"
#include "shell/formatting.h"
#include "shell/install_paths.h"
#include "shell/iso_date.h"
#include "shell/menus.h"
#include "terminal/process_setup.h"
#include "terminal/standard_output.h"
#include "terminal/terminal_console.h"

namespace {

// --year accepts only years from kFirstYear to kLastYear, and kBuiltinYear needs no edition file
// because builtinEdition serves it.
constexpr int kFirstYear = 1961;
constexpr int kLastYear = 2058;
constexpr int kBuiltinYear = 1994;
// findShippedFile looks the editions file up under this folder, and an empty path means it was not
// found, with shippedFileProblem supplying the message.
const char* const kEditionsFolder = "editions";
const char* const kEditionsFile = "DE405.SXE";

std::string usageText() {
    // The general usage is followed by the text that batchUsage gives for the reports.
    return std::string(
        "Usage: starcodexarium [--year Y] [--utf8-file] [--editions] [--help] [--version]\n"
        "       starcodexarium [--year Y] REPORT [options]\n"
        "\n"
        "An interactive astronomical almanac in an 80 x 25 terminal, for 1994 unless a\n"
        "year is given. Choose an activity with the function keys F1 to F10 of the main\n"
        "menu; F10 quits.\n"
        "\n"
        "The initial values are read from the file SX.DFT in the current directory when it\n"
        "exists. When standard input is not a terminal, the program reads the bytes a\n"
        "terminal would send (F1 = ESC O P, F5 = ESC [ 1 5 ~, answers as lines) and ends\n"
        "as Quit does at the end of the input.\n"
        "\n"
        "  --year Y    the almanac for the year Y, 1961 to 2058 (series fitted to JPL DE405;\n"
        "              1994 is the built-in almanac fitted to DE200)\n"
        "  --utf8-file write the output file in UTF-8 (code page 437 unless given)\n"
        "  --editions  list the editions with their ephemeris, span and delta T, and exit\n"
        "  --help      show this text and exit\n"
        "  --version   show the version and exit\n"
        "\n"
        "  starcodexarium desk\n"
        "The navigator's and observer's desk, interactive: the observer's values (ship's\n"
        "time, zone, DR, height of eye, index error, temperature, pressure) kept in\n"
        "SXDESK.DFT, sights one at a time kept in SXDESK.CSV for the fix, today's pages,\n"
        "the twilight planner, a compass check, the year's phenomena and tonight's sky\n"
        "at the ship's place and time.\n"
        "\n") +
           sx::batchUsage();
}

// Writes what a command line asked for on standard output; exit status 0, or 1 (with
// its message) when standard output cannot take it.
int emit(const std::string& text) { return sx::emitStandardOutput("starcodexarium", text) ? 0 : 1; }

// Calendar date of a Julian Date at 0h, as "1993 Dec 15.0".
std::string calendarText(double jd) {
    const sx::CalendarDate date = sx::julianToCalendar(jd);
    char text[64];
    std::snprintf(text, sizeof text, "%4d %s %2d.0", date.year, date.monthName.c_str(), date.day);
    return text;
}

std::string editionLine(int year, const std::string& ephemeris, const sx::astro::SeriesSpan& span, double deltaT,
                        bool predicted) {
    char text[160];
    std::snprintf(text, sizeof text, "%4d  %-9s  %s - %s  %6.2f s  %s\n", year, ephemeris.c_str(),
                  calendarText(span.firstDate).c_str(), calendarText(span.lastDate).c_str(), deltaT,
                  predicted ? "predicted" : "measured");
    return text;
}

std::string editionsPath() { return sx::findShippedFile(kEditionsFolder, kEditionsFile); }

int listEditions() {
    const std::string path = editionsPath();
    if (path.empty()) {
        std::fprintf(stderr, "starcodexarium: edition file %s\n", sx::shippedFileProblem(kEditionsFolder, kEditionsFile).c_str());
        return 2;
    }
    const sx::astro::EditionLoad load = sx::astro::listEditions(path);
    if (!load.error.empty()) {
        std::fprintf(stderr, "starcodexarium: edition file %s %s\n", path.c_str(), load.error.c_str());
        return 2;
    }
    std::string out = "Year  Ephemeris  Span                             Delta T\n";
    // The built-in edition is always listed with predicted = false, so its delta T shows as
    // measured.
    const sx::astro::Edition& builtin = sx::astro::builtinEdition();
    bool builtinListed = false;
    for (const sx::astro::EditionSummary& e : load.editions) {
        // The built-in line goes before the first listed edition with a later year, or last when
        // none is later: file years 1993 and 1995 list as 1993, 1994, 1995.
        if (!builtinListed && e.year > builtin.year) {
            out += editionLine(builtin.year, builtin.ephemeris, builtin.span, builtin.deltaT, false);
            builtinListed = true;
        }
        out += editionLine(e.year, e.ephemeris, e.span, e.deltaT, e.deltaTPredicted);
    }
    if (!builtinListed) out += editionLine(builtin.year, builtin.ephemeris, builtin.span, builtin.deltaT, false);
    return emit(out);
}

// The year of --year: digits only, within the editions' years; "now" is the current year
// (of the system clock, UTC).
bool parseYear(const char* text, int& year) {
    // "now" is checked before the digit rule and must also fall in the range. Other text must be
    // one to four digits, so signs, spaces and "1994.5" are refused before atoi sees them.
    if (text != nullptr && std::strcmp(text, "now") == 0) {
        year = sx::astro::calendarYearOf(sx::julianDateNow());
        return year >= kFirstYear && year <= kLastYear;
    }
    if (text == nullptr || *text == '\0' || std::strlen(text) > 4) return false;
    for (const char* p = text; *p != '\0'; ++p)
        if (*p < '0' || *p > '9') return false;
    year = std::atoi(text);
    return year >= kFirstYear && year <= kLastYear;
}

}  // namespace

namespace {

int run(int argc, char** argv) {
    sx::occupyClosedStandardStreams();
    sx::ignoreFileSizeSignal();
    sx::ignoreBrokenPipeSignal();
    int year = kBuiltinYear;
    bool yearGiven = false;
    bool editions = false;
    bool utf8File = false;
    bool desk = false;
    std::string report;              // a report of the batch interface, with its options
    std::vector<std::string> batchArguments;
    // Once a report name has been read, every later argument except --year goes to the report
    // untouched, so report options may reuse names this loop knows.
    for (int k = 1; k < argc; ++k) {
        const char* arg = argv[k];
        const bool yearOption = std::strcmp(arg, "--year") == 0 || std::strncmp(arg, "--year=", 7) == 0;
        if (!report.empty() && !yearOption) {
            batchArguments.emplace_back(arg);
            continue;
        }
        if (arg[0] != '-') {
            // desk is accepted once and only before a report. A second word after desk, or a word
            // that is not a report name, ends the run with status 2.
            if (std::strcmp(arg, "desk") == 0 && !desk) {
                desk = true;
                continue;
            }
            if (desk || !sx::isBatchReport(arg)) {
                std::fprintf(stderr, "starcodexarium: unknown report '%s' (%s)\n", arg, sx::reportNames().c_str());
                return 2;
            }
            report = arg;
            continue;
        }
        // --help and --version exit at once, so arguments after them are never checked.
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) return emit(usageText());
        if (std::strcmp(arg, "--version") == 0) return emit("starcodexarium " + sx::programVersion() + "\n");
        if (std::strcmp(arg, "--utf8-file") == 0) {
            utf8File = true;
            continue;
        }
        if (std::strcmp(arg, "--editions") == 0) {
            editions = true;
            continue;
        }
        if (std::strcmp(arg, "--year") == 0 || std::strncmp(arg, "--year=", 7) == 0) {
            // --year=Y takes the text after the sign, while --year Y consumes the next argument. A
            // --year at the end of the line leaves value null, which parseYear refuses.
            const char* value = arg[6] == '=' ? arg + 7 : (k + 1 < argc ? argv[++k] : nullptr);
            if (!parseYear(value, year)) {
                std::fprintf(stderr, "starcodexarium: --year takes a year from %d to %d or now, not '%s'\n",
                             kFirstYear, kLastYear, value == nullptr ? "" : value);
                return 2;
            }
            yearGiven = true;
            continue;
        }
        std::fprintf(stderr, "starcodexarium: unknown option '%s'\n", arg);
        std::fputs(usageText().c_str(), stderr);
        return 2;
    }
    // Once every argument has parsed, the editions list wins over both desk and a report.
    if (editions) return listEditions();
    if (desk) {
        // The desk takes its years from the editions file itself, so --year and --utf8-file are
        // refused with it.
        if (yearGiven || utf8File) {
            std::fprintf(stderr, "starcodexarium desk: takes no options (it joins the editions of %d to %d)\n", kFirstYear,
                         kLastYear);
            return 2;
        }
        try {
            sx::TerminalConsole console;
            sx::DeskFiles files;
            files.editions = editionsPath();
            return sx::runDesk(console, files);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "starcodexarium: %s\n", error.what());
            return 1;
        }
    }
    if (!report.empty() && utf8File) {
        std::fprintf(stderr, "starcodexarium: --utf8-file is for the interactive output file\n");
        return 2;
    }

    std::unique_ptr<sx::astro::Edition> loaded;
    // --year 1994 uses the built-in edition just as leaving out --year does. Only other years read
    // the file, and a failure to find or load it exits 2 before any terminal is opened.
    if (year != kBuiltinYear) {
        const std::string path = editionsPath();
        if (path.empty()) {
            std::fprintf(stderr, "starcodexarium: edition file %s\n",
                         sx::shippedFileProblem(kEditionsFolder, kEditionsFile).c_str());
            return 2;
        }
        sx::astro::EditionLoad load = sx::astro::loadEdition(path, year);
        if (!load.error.empty()) {
            std::fprintf(stderr, "starcodexarium: edition file %s %s\n", path.c_str(), load.error.c_str());
            return 2;
        }
        // loaded owns the edition until run returns, so the reference below stays valid through
        // the batch run or the almanac.
        loaded = std::move(load.edition);
    }
    const sx::astro::Edition& edition = loaded ? *loaded : sx::astro::builtinEdition();
    // The command line without --year joins the editions: each date in its own year's.
    if (!report.empty()) return sx::runBatch(report, batchArguments, yearGiven ? &edition : nullptr, editionsPath());
    try {
        sx::TerminalConsole console;
        sx::Almanac almanac(console, edition);
        // The UTF-8 choice applies only to the interactive output file, since a report with it was
        // already refused.
        almanac.screen.outputFile().setUtf8(utf8File);
        return sx::runProgram(almanac);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "starcodexarium: %s\n", error.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Memory that cannot be had ends the run with a message (the terminal restored on
    // the way out), never with an abort.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("starcodexarium: out of memory\n", stderr);
        return 1;
    }
}
