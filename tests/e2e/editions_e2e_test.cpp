// The almanac of other years: --year, --editions, the default start date and the window
// of two-digit years, and an editions file that is missing or damaged.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "astrometry/independent_place.h"
#include "astrometry/sidereal_time.h"
#include "e2e/program_run.h"

namespace sx::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The report rows of a run that start with a Julian Date.
std::vector<std::string> rowsStartingWith(const std::string& screen, const std::string& start) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) rows.push_back(line);
    return rows;
}

TEST(EditionsE2E, TheAlmanacOf2027OpensOnItsFirstDayAndReadsItsOwnCentury) {
    TempDirectory dir;
    const ProgramRun run = runProgram(key::F1 + key::F7 + key::F1 + key::F1 + "270315.0\n" + key::F7 + key::F5 +
                                          "\n" + key::F10,
                                      dir.path(), "C.UTF-8", {"--year", "2027"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(contains(run.terminal, "║ Starcodexarium for the year 2027 ║"));
    EXPECT_FALSE(contains(run.screen, "1994"));
    EXPECT_TRUE(contains(run.terminal, "║ F1 Date               │  270101.000000 ║"));
    // 27 is 2027 in the window 1983..2082.
    EXPECT_EQ(rowsStartingWith(run.screen, "2461479.50000  2027 Mar 15").size(), 1u);
}

TEST(EditionsE2E, TheSettingsFileStillChoosesTheStartDate) {
    TempDirectory dir;
    dir.write("SX.DFT",
              "Start date           750701.00000\n"
              "Latitude                 40.0\n"
              "Longitude               -90.0\n"
              "Interval                  1.0\n"
              "Lines                   5\n"
              "Time zone               -6\n");
    const ProgramRun run = runProgram(key::F1 + key::F7 + key::F10, dir.path(), "C.UTF-8", {"--year=1975"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(contains(run.terminal, "║ Starcodexarium for the year 1975 ║"));
    EXPECT_TRUE(contains(run.terminal, "║ F1 Date               │  750701.000000 ║"));
}

TEST(EditionsE2E, DatesOutsideTheEditionsSpanAreRefused) {
    TempDirectory dir;
    // 2026 December 14 is the day before the span of 2027; 50 is 2050 in its window.
    for (const auto& [date, message] : std::vector<std::pair<std::string, std::string>>{
             {"261214.0", "\nJulian Date before first allowed date.\n"},
             {"500101.0", "\nJulian Date after last allowed date.\n"}}) {
        const ProgramRun run = runProgram(key::F1 + key::F1 + date + "\n" + key::F7 + key::F3 + key::F1 + "MARS\n\n" +
                                              key::F10,
                                          dir.path(), "C", {"--year", "2027"});
        EXPECT_TRUE(contains(run.screen, message)) << date;
        EXPECT_TRUE(rowsStartingWith(run.screen, "24").empty()) << date;
    }
}

// Barycentric coordinates of JPL DE405 itself (tools/ephemeris/jpl_vectors DE405
// --barycentric) a moment before and at the first sub-interval boundary of 2027, where
// the Earth and Moon series change.
TEST(EditionsE2E, BarycentricCoordinatesAgreeWithDe405ToThePrintedDigits) {
    struct Body {
        const char* name;
        double before[3];
        double at[3];
    };
    const Body bodies[] = {
        {"SUN", {-0.000370054934, -0.004294106049, -0.001779402580}, {-0.000370054430, -0.004294105698, -0.001779402440}},
        {"MARS", {-1.524223571707, 0.591474207252, 0.312581747522}, {-1.524224083268, 0.591473147119, 0.312581275049}},
        {"JUPITER", {-4.297186428726, 2.892582897480, 1.344494580304}, {-4.297186887479, 2.892582368926, 1.344494364920}},
        {"SATURN", {9.009738435200, 2.546550131255, 0.663781704346}, {9.009738249979, 2.546550622689, 0.663781915309}},
        {"MOON", {-0.951080950849, 0.247547613566, 0.107328257700}, {-0.951081413957, 0.247546120604, 0.107327615929}},
    };
    std::string keys = key::F1 + key::F1 + "2461469.4999\n" + key::F4 + "0.0001\n" + key::F5 + "2\n" + key::F7;
    for (const Body& b : bodies) keys += key::F3 + key::F4 + b.name + "\n\n";
    keys += key::F10;
    TempDirectory dir;
    const ProgramRun run = runProgram(keys, dir.path(), "C", {"--year", "2027"});
    const auto before = rowsStartingWith(run.screen, "2461469.49990");
    const auto at = rowsStartingWith(run.screen, "2461469.50000");
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(at.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k) {
        for (const auto& [row, reference] : {std::pair{before[k], bodies[k].before}, std::pair{at[k], bodies[k].at}}) {
            std::istringstream fields(row.substr(36));
            double printed[3];
            fields >> printed[0] >> printed[1] >> printed[2];
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_LE(std::fabs(printed[axis] - reference[axis]), 0.5e-7 + 1e-9) << bodies[k].name << " " << row;
        }
    }
}

TEST(EditionsE2E, YearsWithoutAnEditionAreAUsageError) {
    TempDirectory dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--year", "1960"}, {"--year", "2059"}, {"--year", "abc"}, {"--year"}, {"--year=19945"}}) {
        const ProgramRun run = runProgram(key::F10, dir.path(), "C", args);
        EXPECT_EQ(run.exitStatus, 2) << args.back();
        EXPECT_EQ(run.screen, "") << args.back();
        EXPECT_TRUE(contains(run.errors, "--year takes a year from 1961 to 2058")) << args.back();
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << args.back();
    }
}

TEST(EditionsE2E, TheEditionsAreListedWithTheirEphemerisSpanAndDeltaT) {
    TempDirectory dir;
    const ProgramRun run = runProgram("", dir.path(), "C", {"--editions"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(std::count(run.screen.begin(), run.screen.end(), '\n'), 99);
    EXPECT_TRUE(contains(run.screen, "1961  DE405      1960 Dec 15.0 - 1962 Jan 19.0   33.80 s  measured\n"));
    EXPECT_TRUE(contains(run.screen, "1994  DE200      1993 Dec 15.0 - 1995 Jan 19.0   59.36 s  measured\n"));
    EXPECT_TRUE(contains(run.screen, "2027  DE405      2026 Dec 15.0 - 2028 Jan 19.0   69.19 s  predicted\n"));
}

// A copy of the program beside an editions folder of the test's making.
TEST(EditionsE2E, AMissingOrDamagedEditionsFileStopsTheRunWithItsName) {
    TempDirectory dir;
    const std::string program = dir.file("starcodexarium");
    std::filesystem::copy_file(SX_PROGRAM, program);
    ProgramRun run = runProgram(key::F10, dir.path(), "C", {"--year", "2027"}, program);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.errors,
              "starcodexarium: edition file editions/DE405.SXE not found beside the program or in its data folder\n");

    // Something that is not a file where the editions file should be is named for what it
    // is: a folder, a FIFO, a link to a device.
    std::filesystem::create_directory(dir.file("editions"));
    std::filesystem::create_directory(dir.file("editions/DE405.SXE"));
    run = runProgram(key::F10, dir.path(), "C", {"--year", "2027"}, program);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(contains(run.errors, "editions/DE405.SXE is a folder, not an editions file")) << run.errors;
    std::filesystem::remove(dir.file("editions/DE405.SXE"));
    std::filesystem::create_symlink("/dev/zero", dir.file("editions/DE405.SXE"));
    run = runProgram(key::F10, dir.path(), "C", {"--year", "2027"}, program);
    EXPECT_TRUE(contains(run.errors, "is a symbolic link to a character device, not an editions file")) << run.errors;
    std::filesystem::remove(dir.file("editions/DE405.SXE"));
    std::string bytes;
    {
        std::ifstream in(SX_SOURCE_DIR "/editions/DE405.SXE", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bytes.resize(bytes.size() - 8);
    dir.write("editions/DE405.SXE", bytes);
    run = runProgram(key::F10, dir.path(), "C", {"--year", "2027"}, program);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.errors, "starcodexarium: edition file " + dir.file("editions/DE405.SXE") +
                              " is truncated (series missing)\n");
    EXPECT_EQ(run.screen, "");
    // The built-in 1994 almanac needs no file.
    run = runProgram(key::F10, dir.path(), "C", {}, program);
    EXPECT_EQ(run.exitStatus, 0);
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// "ddd mm.m" or "n dd mm.m" of the Navigation report, in degrees.
double degreesOf(const std::string& field) {
    std::string text = field;
    double sign = 1.0;
    for (char& c : text) {
        if (c == 's' || c == '-') sign = -1.0;
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') c = ' ';
    }
    std::istringstream in(text);
    double degrees = 0.0, minutes = 0.0;
    in >> degrees >> minutes;
    return sign * (degrees + minutes / 60.0);
}

// GHA and declination of the Navigation report (its list, ALL) against an apparent place formed
// independently from DE405's own vectors (tests/astrometry/independent_place.h) at the
// report's TDT instant, UT + the edition's delta T, with the Greenwich apparent sidereal
// time of the UT instant.
TEST(EditionsE2E, NavigationAgreesWithAnIndependentPlaceAtTheEditionsDeltaT) {
    using namespace astro::independent;
    struct Case {
        int year;
        double deltaT;  // the edition's
        const EarthVectors& earth;
        const char* name;
        V retarded;
    };
    const Case cases[] = {
        {2027, 69.19, kEarth2027, "MARS", {-1.5898001399015242, 0.4285999344216892, 0.23964192419291416}},
        {2027, 69.19, kEarth2027, "MOON", {-0.99770821438550628, 0.016521802052087593, 0.0072208574412161762}},
        {2027, 69.19, kEarth2027, "JUPITER", {-4.3649460917422518, 2.8128186134249509, 1.3119551552159909}},
        {1975, 45.97, kEarth1975, "MOON", {0.15763199865824312, -0.92278952850265028, -0.39984761176290456}},
        {1975, 45.97, kEarth1975, "VENUS", {-0.33324111069325868, -0.59729781737205656, -0.24763826517576171}},
    };
    for (const Case& c : cases) {
        const double tdt = c.year == 2027 ? 2461484.5 : 2442594.5;
        const double ut = tdt - c.deltaT / 86400.0;
        char date[32];
        std::snprintf(date, sizeof date, "%.9f", ut);
        TempDirectory dir;
        // Bodies above the horizon from the list (ALL), where they stand with the stars;
        // the others asked for by name, which always gives their line.
        const bool inList = c.year == 2027 && std::string(c.name) != "VENUS";
        const ProgramRun run = runProgram(key::F1 + key::F1 + date + "\n" + key::F7 + key::F7 +
                                              (inList ? std::string("ALL") : std::string(c.name)) + "\n\n" + key::F10,
                                          dir.path(), "C", {"--year", std::to_string(c.year)});
        std::string row;
        std::istringstream lines(run.screen);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(c.name, 0) == 0 && line.size() > 30) row = line;
        ASSERT_FALSE(row.empty()) << c.name << " " << c.year << "\n" << run.screen;
        const astro::RaDec reference = independentApparentPlace(c.earth, c.retarded);
        const double high = std::trunc(ut);
        double gha = 15.0 * (astro::greenwichSiderealTime(high, ut - high, astro::SiderealKind::Apparent, astro::AccuracyLevel::Full) - reference.ra);
        gha = std::fmod(gha + 720.0, 360.0);
        // The report prints 0.1'; the rounding and the fit leave at most half of it.
        EXPECT_NEAR(degreesOf(row.substr(9, 10)) * 60.0, gha * 60.0, 0.051) << c.name << " " << c.year << ": " << row;
        EXPECT_NEAR(degreesOf(row.substr(20, 10)) * 60.0, reference.dec * 60.0, 0.051) << c.name << " " << c.year << ": " << row;
    }
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

std::vector<std::string> csvRows(const std::string& csv) {
    std::vector<std::string> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) rows.push_back(line);
    return rows;
}

// Without --year the command line joins the editions: across New Year each row is the
// row of its own year's edition, none repeated and none skipped, in one run.
TEST(EditionsE2E, WithoutAYearTheEditionsAreJoinedAtTheirSeams) {
    TempDirectory dir;
    auto csv = [&](std::vector<std::string> args) {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", args);
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return csvRows(run.screen);
    };
    const std::vector<std::string> joined =
        csv({"positions", "--object", "MARS", "--start", "2026-12-30T12:00", "--interval", "0.5", "--lines", "8",
             "--format", "csv"});
    const std::vector<std::string> before =
        csv({"--year", "2026", "positions", "--object", "MARS", "--start", "2026-12-30T12:00", "--interval", "0.5",
             "--lines", "3", "--format", "csv"});
    const std::vector<std::string> after = csv({"--year", "2027", "positions", "--object", "MARS", "--start",
                                                "2027-01-01", "--interval", "0.5", "--lines", "5", "--format", "csv"});
    ASSERT_EQ(joined.size(), 8u);
    std::vector<std::string> expected = before;
    expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(joined, expected);

    // The built-in 1994 edition takes its own year, and a long table runs on through
    // many years in one run.
    const std::vector<std::string> span =
        csv({"sidereal", "--start", "1993-12-31", "--lines", "3", "--format", "csv"});
    EXPECT_EQ(span.size(), 3u);
    const std::vector<std::string> decades = csv({"positions", "--object", "SUN", "--start", "1961-01-01",
                                                  "--interval", "365.25", "--lines", "98", "--format", "csv"});
    ASSERT_EQ(decades.size(), 98u);
    EXPECT_NE(decades.back().find(",2058-01-01T"), std::string::npos) << decades.back();
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// Rise and set by local date from 2026-12-13 for 400 dates, in one run without --year,
// are the rows of the runs of each year's edition.
TEST(EditionsE2E, FourHundredLocalDatesOfRiseAndSetRunInOneRun) {
    TempDirectory dir;
    auto csv = [&](std::vector<std::string> args) {
        for (const char* a : {"--lat", "41.88", "--lon", "-87.63", "--zone", "America/Chicago", "--format", "csv"})
            args.push_back(a);
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", args);
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return csvRows(run.screen);
    };
    const std::vector<std::string> joined = csv({"riseset", "--object", "SUN", "--start", "2026-12-13", "--lines", "400"});
    ASSERT_EQ(joined.size(), 400u);
    EXPECT_EQ(joined.front().substr(0, 11), "2026-12-13,");
    EXPECT_EQ(joined.back().substr(0, 11), "2028-01-16,");
    std::vector<std::string> years;
    for (const auto& [year, start, lines] : {std::tuple{"2026", "2026-12-13", "19"}, std::tuple{"2027", "2027-01-01", "365"},
                                             std::tuple{"2028", "2028-01-01", "16"}}) {
        const std::vector<std::string> rows =
            csv({"--year", year, "riseset", "--object", "SUN", "--start", start, "--lines", lines});
        years.insert(years.end(), rows.begin(), rows.end());
    }
    EXPECT_EQ(joined, years);
}

// Every report accepts the same span, the joined editions' series from 1960 December 15
// to 2059 January 19, and a date outside it gets one message naming the span.
TEST(EditionsE2E, EveryReportAcceptsTheSameSpan) {
    TempDirectory dir;
    const std::vector<std::vector<std::string>> reports = {
        {"plan", "--lat", "10", "--lon", "10"}, {"almanac"}, {"positions", "--object", "SUN"},
        {"compass", "--lat", "10", "--lon", "10"}, {"riseset", "--object", "SUN"}, {"navigation", "--object", "SUN"}};
    for (const auto& report : reports) {
        for (const auto& [date, inside] : {std::pair{"1960-12-14", false}, std::pair{"1960-12-31", true},
                                           std::pair{"2059-01-01", true}, std::pair{"2059-01-20", false}}) {
            std::vector<std::string> arguments = report;
            arguments.insert(arguments.end(), {"--start", date});
            const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", arguments);
            EXPECT_EQ(run.exitStatus, inside ? 0 : 1) << report[0] << " " << date << "\n" << run.errors;
            if (inside) continue;
            const std::size_t first = run.errors.find("allowed date.");
            EXPECT_NE(first, std::string::npos) << report[0] << " " << date;
            EXPECT_EQ(run.errors.find("allowed date.", first + 1), std::string::npos) << report[0] << " " << date << run.errors;
            EXPECT_NE(run.errors.find("The editions cover 1960 Dec 15 to 2059 Jan 19."), std::string::npos) << run.errors;
        }
    }
}

}  // namespace
}  // namespace sx::test
