// The reports from the command line: the text equals what the interactive report writes
// into its output file, the CSV holds the same numbers, and the exit statuses.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "reports/report.h"

namespace sx::test {
namespace {

// The output file of an interactive run of `keys` (after F2 opens it), read back.
std::string interactiveFile(const std::string& keys, const std::vector<std::string>& arguments = {}) {
    // A fresh directory per call, so OUT.TXT can only come from this run. F2 and the name open the
    // output file before `keys` reach a report, and F10 follows them.
    TempDirectory dir;
    runProgram(key::F2 + "OUT.TXT\n\n" + keys + key::F10, dir.path(), "C.UTF-8", arguments);
    return dir.read("OUT.TXT");
}

// No keys are given, so the run has only `arguments`, and its screen is what a batch run writes to
// standard output.
ProgramRun batch(const std::vector<std::string>& arguments, const std::string& locale = "C.UTF-8") {
    TempDirectory dir;
    return runProgram("", dir.path(), locale, arguments);
}

// Each case drives one report twice, once by keys and once by options, and the batch text must
// match the interactive output file byte for byte, with nothing on standard error.
TEST(BatchE2E, TheTextIsTheOutputFileOfTheInteractiveReport) {
    struct Case {
        std::string keys;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {key::F3 + key::F1 + "MARS\n\n", {"positions", "--object", "MARS"}},
        {key::F3 + key::F1 + "SIRIUS\n\n", {"positions", "--object", "SIRIUS", "--kind", "apparent"}},
        {key::F3 + key::F2 + "MOON\n\n", {"positions", "--object", "MOON", "--kind", "astrometric"}},
        {key::F3 + key::F3 + "JUPITER\n\n", {"positions", "--object", "JUPITER", "--kind", "heliocentric"}},
        {key::F3 + key::F4 + "SUN\n\n", {"positions", "--object", "SUN", "--kind", "barycentric"}},
        {key::F4 + "MARS\nI\n\n", {"physical", "--object", "MARS", "--kind", "illumination"}},
        {key::F4 + "MOON\nI\n\n", {"physical", "--object", "MOON", "--kind", "illumination"}},
        {key::F4 + "SATURN\nR\n\n", {"physical", "--object", "SATURN", "--kind", "rotation"}},
        {key::F5 + "\n", {"sidereal"}},
        {key::F6 + "SUN\n" + key::F1 + "\n", {"riseset", "--object", "SUN", "--twilight"}},
        {key::F6 + "MOON\n\n", {"riseset", "--object", "MOON"}},
        {key::F7 + "ALL\n\n", {"navigation", "--object", "ALL"}},
        {key::F7 + "VEGA\n\n", {"navigation", "--object", "VEGA"}},
        {key::F8 + "\n", {"daily"}},
    };
    for (const Case& c : cases) {
        const std::string file = interactiveFile(c.keys);
        // An interactive run that wrote nothing would make the comparison below meaningless, so
        // the case stops here.
        ASSERT_FALSE(file.empty()) << c.arguments[0];
        const ProgramRun run = batch(c.arguments);
        EXPECT_EQ(run.exitStatus, 0) << c.arguments[0] << run.errors;
        // The report name and last argument tell the cases apart, since several share a report.
        EXPECT_EQ(run.screen, file) << c.arguments[0] << " " << c.arguments.back();
        EXPECT_EQ(run.errors, "") << c.arguments[0];
    }
}

// The keys type six initial values, and `values` gives the same six as options in the same order:
// start, latitude, longitude, interval, lines and zone.
TEST(BatchE2E, OptionsStandForTheInitialValuesInEveryEdition) {
    // 2027: the almanac of the year, with the start, interval, lines, place and zone given.
    const std::string keys = key::F1 + key::F1 + "270320.0\n" + key::F2 + "41.88\n" + key::F3 + "-87.63\n" + key::F4 +
                             "2.0\n" + key::F5 + "4\n" + key::F6 + "-5\n" + key::F7;
    const std::vector<std::string> values = {"--start", "270320.0", "--lat", "41.88", "--lon", "-87.63",
                                             "--interval", "2.0", "--lines", "4", "--zone", "-5"};
    for (const auto& [reportKeys, report] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {key::F6 + "SUN\n" + key::F1 + "\n", {"riseset", "--object", "SUN", "--twilight"}},
             {key::F3 + key::F1 + "VENUS\n\n", {"positions", "--object", "VENUS"}},
             {key::F5 + "\n", {"sidereal"}}}) {
        // Both runs get --year 2027, so the typed values and the options are read against the same
        // edition.
        const std::string file = interactiveFile(keys + reportKeys, {"--year", "2027"});
        // --year goes before the report name, then the report's own options, then the values.
        std::vector<std::string> arguments = {"--year", "2027"};
        arguments.insert(arguments.end(), report.begin(), report.end());
        arguments.insert(arguments.end(), values.begin(), values.end());
        const ProgramRun run = batch(arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        EXPECT_EQ(run.screen, file) << report[0];
    }
    // An ISO date is the Julian Date of its instant, and the interval is then in days.
    const ProgramRun iso = batch({"sidereal", "--start", "1994-03-20T06:30", "--interval", "0.25", "--lines", "2"});
    const ProgramRun jd = batch({"sidereal", "--start", "2449431.770833333333", "--interval", "0.25", "--lines", "2"});
    EXPECT_EQ(iso.screen, jd.screen);
    EXPECT_NE(iso.screen.find(" 2449432.02083  1994 Mar 20 12 30 00"), std::string::npos) << iso.screen;
}

TEST(BatchE2E, TheSettingsFileIsTheStartAndOptionsOverrideIt) {
    TempDirectory dir;
    dir.write("SX.DFT",
              "Start date         2449400.50000\n"
              "Latitude                 40.0\n"
              "Longitude               -90.0\n"
              "Interval                  1.0\n"
              "Lines                   2\n"
              "Time zone               -6\n");
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"sidereal", "--lines", "3"});
    EXPECT_EQ(run.exitStatus, 0);
    // With Interval 1.0 and three lines, the rows fall on Feb 17, 18 and 19. A row on Feb 19 rules
    // out two lines, and no row at 2449403.5 rules out four.
    EXPECT_NE(run.screen.find(" 2449400.50000  1994 Feb 17"), std::string::npos);
    EXPECT_NE(run.screen.find(" 2449402.50000  1994 Feb 19"), std::string::npos);
    EXPECT_EQ(run.screen.find(" 2449403.50000"), std::string::npos);
}

// Status 2 is a usage error with no output, 1 is a failure while computing, and 0 is success.
TEST(BatchE2E, ExitStatusesAndMessages) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;  // part of standard error
    };
    const Case cases[] = {
        {{"positions", "--object", "MARS", "--lat", "abc"}, 2, "--lat takes degrees (41.88) or degrees and minutes (41 52.8 N), not 'abc'"},
        {{"sidereal", "--lines", "-1"}, 2, "--lines must lie from 0 to 32767 for sidereal, not '-1'"},
        {{"sidereal", "--lines", "40000"}, 2, "--lines must lie from 0 to 32767 for sidereal, not '40000'"},
        {{"positions", "--object", "MARS", "--kind", "sideways"}, 2, "--kind 'sideways' is not one of"},
        {{"physical", "--object", "MARS", "--kind", "apparent"}, 2, "is not one of illumination, rotation"},
        {{"positions"}, 2, "this report needs --object"},
        {{"sidereal", "--object", "MARS"}, 2, "--object is not an option of sidereal"},
        {{"riseset", "--kind", "apparent", "--object", "SUN"}, 2, "--kind is not an option of riseset"},
        {{"positions", "--object"}, 2, "--object needs a value"},
        {{"sidereal", "--frobnicate"}, 2, "unknown option '--frobnicate'"},
        {{"sidereal", "--lines"}, 2, "--lines needs a value"},
        {{"sidereal", "--start", "1994-02-30"}, 2, "is not an ISO 8601 date"},
        {{"sidereal", "--format", "xml"}, 2, "--format is text, csv, pdf, ics, svg, geojson or kml"},
        {{"frobnicate"}, 2, "unknown report 'frobnicate'"},
        {{"riseset", "--object", "MARS", "--twilight"}, 2, "--twilight is for the Sun"},
        {{"positions", "--object", "XYZZY"}, 1, "Name not found: XYZZY"},
        {{"navigation", "--object", "EARTH"}, 1, "Impossible coordinate request"},
        {{"--year", "1994", "positions", "--object", "MARS", "--start", "950117.0"}, 1,
         "Julian Date after last allowed date.\n\nThe 1994 edition (--year 1994) covers 1993 Dec 15 to 1995 Jan 19;"},
        {{"positions", "--object", "MARS", "--start", "2059-01-19T12:00"}, 1,
         "Julian Date after last allowed date.\n\nThe editions cover 1960 Dec 15 to 2059 Jan 19."},
        {{"positions", "--object", "M31", "--catalog", "NOPE.CAT"}, 1, "Error opening catalog file: NOPE.CAT"},
        {{"positions", "--object", "M31", "--catalog", "4", "--lines", "1"}, 0, ""},
        {{"sidereal", "--lines", "2"}, 0, ""},
    };
    for (const Case& c : cases) {
        const ProgramRun run = batch(c.arguments);
        EXPECT_EQ(run.exitStatus, c.status) << c.arguments.back() << ": " << run.errors;
        // For the success cases the message is empty, and find("") always returns 0, so only the
        // status is really checked.
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments.back() << ": " << run.errors;
        if (c.status == 2) {
            // A refused command line must write no report at all, not even a header.
            EXPECT_EQ(run.screen, "") << c.arguments.back();
        }
    }
    // The rows before a date outside the span are written.
    const ProgramRun partial =
        batch({"--year", "1994", "positions", "--object", "MARS", "--start", "950117.0", "--format", "csv"});
    EXPECT_EQ(partial.exitStatus, 1);
    // Each record is preceded by the CR LF that ends the one before, which anchors the match to
    // the start of a record.
    EXPECT_NE(partial.screen.find("\r\n2449734.500000,1995-01-17T00:00:00,"), std::string::npos) << partial.screen;
    EXPECT_NE(partial.screen.find("\r\n2449735.500000,1995-01-18T00:00:00,"), std::string::npos);
}

// ---- CSV -------------------------------------------------------------------------------

// Records of an RFC 4180 text: fields split at commas outside quotes, "" a quote,
// records ended by CR LF.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
    // Parsing starts with one record holding one empty field, so the first character always has a
    // field to append to.
    std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote, and the second quote is
            // skipped.
            if (c == '"' && k + 1 < text.size() && text[k + 1] == '"') {
                records.back().back() += '"';
                ++k;
            } else if (c == '"') {
                quoted = false;
            } else {
                records.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            records.back().emplace_back();
        } else if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') {
            ++k;
            records.emplace_back(1);
        } else {
            records.back().back() += c;
        }
    }
    // A text ending in CR LF leaves one empty record behind, and it is dropped: "a,b\r\n" gives
    // {{"a","b"}}. An empty text gives no records at all.
    if (records.back().size() == 1 && records.back()[0].empty()) records.pop_back();
    return records;
}

// Splits at any run of whitespace, so the text table's column alignment doesn't matter.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(BatchE2E, CsvHoldsTheNumbersOfTheText) {
    // Apparent places: RA h m s and Dec sign d m s of the text against decimal hours and
    // degrees, to the printed digits.
    const ProgramRun text = batch({"positions", "--object", "MOON", "--lines", "3"});
    const ProgramRun csv = batch({"positions", "--object", "MOON", "--lines", "3", "--format", "csv"});
    const auto records = parseCsv(csv.screen);
    // One header plus the three requested lines.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0], (std::vector<std::string>{"jd_tdt", "date_tdt", "ra_hours", "dec_deg", "distance_au"}));
    std::istringstream lines(text.screen);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(" 2449", 0) == 0) rows.push_back(words(line));
    ASSERT_EQ(rows.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& r = rows[k];  // jd year mon day h m s  h m s  sign d m s  dist
        const auto& c = records[k + 1];
        EXPECT_EQ(std::stod(c[0]), std::stod(r[0]));
        // RA is rebuilt from the text's h m s. The tolerance is half a thousandth of a second of
        // time, in hours, plus 1e-12 for rounding in the sum.
        const double ra = std::stod(r[7]) + std::stod(r[8]) / 60 + std::stod(r[9]) / 3600;
        EXPECT_NEAR(std::stod(c[2]), ra, 0.0005 / 3600 + 1e-12);
        // The Dec sign is its own word, r[10]. The tolerance is half a hundredth of an arcsecond,
        // in degrees.
        const double dec = (r[10] == "-" ? -1 : 1) * (std::stod(r[11]) + std::stod(r[12]) / 60 + std::stod(r[13]) / 3600);
        EXPECT_NEAR(std::stod(c[3]), dec, 0.005 / 3600 + 1e-12);
        EXPECT_NEAR(std::stod(c[4]), std::stod(r[14]), 0.5e-7);
    }

    // Rise and set: zone times to the minute, azimuths to the degree; markers as status.
    const ProgramRun polar = batch({"riseset", "--object", "SUN", "--lat", "70", "--start", "940620.0", "--lines", "2",
                                    "--format", "csv"});
    const auto polarRecords = parseCsv(polar.screen);
    ASSERT_EQ(polarRecords.size(), 3u);
    EXPECT_EQ(polarRecords[1][3], "");  // rise_zone_time
    EXPECT_EQ(polarRecords[1][5], "always_above");
    EXPECT_EQ(polarRecords[1][12], "always_above");
    const ProgramRun twilight = batch({"riseset", "--object", "SUN", "--lat", "60", "--start", "940620.0", "--lines",
                                       "2", "--twilight", "--format", "csv"});
    const auto twilightRecords = parseCsv(twilight.screen);
    ASSERT_EQ(twilightRecords.size(), 3u);
    // At 60 N in June astronomical twilight lasts all night, so the morning column holds the
    // marker rather than a time.
    EXPECT_EQ(twilightRecords[1][10], "twilight_all_night");  // astronomical morning

    // Every table parses into records of its header's width.
    for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
             {"positions", "--object", "SIRIUS"}, {"positions", "--object", "MARS", "--kind", "heliocentric"},
             {"physical", "--object", "MARS", "--kind", "illumination"}, {"physical", "--object", "MOON", "--kind", "illumination"},
             {"physical", "--object", "MARS"}, {"sidereal"}, {"riseset", "--object", "MOON"},
             {"navigation", "--object", "ALL"}, {"navigation", "--object", "SIRIUS"}, {"daily"}}) {
        std::vector<std::string> args = arguments;
        args.insert(args.end(), {"--format", "csv"});
        const ProgramRun run = batch(args);
        EXPECT_EQ(run.exitStatus, 0) << arguments[0] << run.errors;
        const auto table = parseCsv(run.screen);
        // At least a header and one row, so the width check below compares real records.
        ASSERT_GE(table.size(), 2u) << arguments[0];
        for (const auto& record : table) EXPECT_EQ(record.size(), table[0].size()) << arguments[0];
    }
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// A report's --help shows its own options and the initial values it reads, no other
// report's; the program's --help lists every report from the same descriptions.
TEST(BatchE2E, EachReportHasItsOwnHelp) {
    TempDirectory dir;
    // Runs in the plain C locale, unlike the other runs here.
    const ProgramRun riseset = runProgram("", dir.path(), "C", {"riseset", "--help"});
    EXPECT_EQ(riseset.exitStatus, 0);
    // rfind at position 0 tests that the help begins with the usage line.
    EXPECT_EQ(riseset.screen.rfind("Usage: starcodexarium [--year Y] riseset [options]\n", 0), 0u);
    for (const char* shown : {"--object NAME", "--twilight", "--lat DEG", "--zone ZONE", "--format FORMAT"})
        EXPECT_NE(riseset.screen.find(shown), std::string::npos) << shown;
    // --kind and --interval belong to other reports and must not appear in riseset's help.
    for (const char* hidden : {"--kind", "--interval"}) EXPECT_EQ(riseset.screen.find(hidden), std::string::npos) << hidden;

    const ProgramRun all = runProgram("", dir.path(), "C", {"--help"});
    // Each report is listed on its own line, indented two spaces and followed by a space, so a
    // name inside another word doesn't count.
    for (const char* report : {"positions", "physical", "sidereal", "riseset", "navigation", "daily"})
        EXPECT_NE(all.screen.find("\n  " + std::string(report) + " "), std::string::npos) << report;
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// Navigation with --lines is a series of instants stepping by --interval: the text a
// block per instant, the CSV a row per object per instant; without --lines one instant.
TEST(BatchE2E, NavigationAsASeriesOfInstants) {
    // An interval of 0.0416667 days is about one hour (1/24), so 24 lines span 00:00 to 23:00 of
    // June 1.
    const ProgramRun csv = batch({"--year", "2027", "navigation", "--object", "VEGA", "--start", "2027-06-01", "--lines",
                                  "24", "--interval", "0.0416667", "--format", "csv"});
    EXPECT_EQ(csv.exitStatus, 0) << csv.errors;
    std::size_t aries = 0, vega = 0;
    for (std::size_t at = csv.screen.find("ARIES"); at != std::string::npos; at = csv.screen.find("ARIES", at + 1)) ++aries;
    for (std::size_t at = csv.screen.find(",VEGA,"); at != std::string::npos; at = csv.screen.find(",VEGA,", at + 1)) ++vega;
    // Each instant gives one ARIES row and one VEGA row, so 24 of each means 24 instants and no
    // more.
    EXPECT_EQ(aries, 24u);
    EXPECT_EQ(vega, 24u);
    EXPECT_NE(csv.screen.find(",2027-06-01T23:00:00,VEGA,"), std::string::npos);

    // Three lines at 0.5 days fall at 0h and 12h of June 1 and 0h of June 2. The last is the one
    // checked.
    const ProgramRun text = batch({"--year", "2027", "navigation", "--object", "VEGA", "--start", "2027-06-01", "--lines",
                                   "3", "--interval", "0.5"});
    EXPECT_NE(text.screen.find("2027 Jun  2 at  0 00 00 UT"), std::string::npos);
    const ProgramRun one = batch({"--year", "2027", "navigation", "--object", "VEGA", "--start", "2027-06-01"});
    // With no --lines there is one instant only, so no 12h block may appear.
    EXPECT_EQ(one.screen.find("2027 Jun  1 at 12 00 00 UT"), std::string::npos);
    EXPECT_NE(one.screen.find("2027 Jun  1 at  0 00 00 UT"), std::string::npos);
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// Zones by name follow their clock changes: the CSV times carry the offset of their own
// instant, and the text table says where the offset changes; quarter hours work.
TEST(BatchE2E, ZonesOfTheTimeZoneDatabaseAndOfQuarterHours) {
    const std::vector<std::string> place = {"--object", "SUN", "--lat", "40.7", "--lon", "-74.0", "--start",
                                            "2027-03-12", "--lines", "4"};
    std::vector<std::string> csv = {"riseset", "--zone", "America/New_York", "--format", "csv"};
    csv.insert(csv.end(), place.begin(), place.end());
    const ProgramRun byName = batch(csv);
    EXPECT_EQ(byName.exitStatus, 0) << byName.errors;
    // Across the clock change the sunrise moves from hour 06 to hour 07, and each time carries the
    // offset of its own instant.
    EXPECT_NE(byName.screen.find("2027-03-13T06:"), std::string::npos);
    EXPECT_NE(byName.screen.find("-05:00"), std::string::npos);
    EXPECT_NE(byName.screen.find("2027-03-14T07:"), std::string::npos);  // the clock an hour on
    EXPECT_NE(byName.screen.find("-04:00"), std::string::npos);

    std::vector<std::string> text = {"riseset", "--zone", "America/New_York"};
    text.insert(text.end(), place.begin(), place.end());
    const ProgramRun table = batch(text);
    EXPECT_EQ(table.exitStatus, 0) << table.errors;
    EXPECT_NE(table.screen.find("Time Zone   America/New_York"), std::string::npos);
    const std::size_t winter = table.screen.find("Zone time UT-05:00 from here");
    const std::size_t summer = table.screen.find("Zone time UT-04:00 from here");
    ASSERT_NE(winter, std::string::npos);
    ASSERT_NE(summer, std::string::npos);
    // The winter note comes before the first day's row, and the summer note after it, where the
    // offset changes.
    EXPECT_LT(winter, table.screen.find("2027 Mar 13"));
    EXPECT_LT(table.screen.find("2027 Mar 13"), summer);

    const ProgramRun nepal = batch({"riseset", "--object", "SUN", "--lat", "27.7", "--lon", "85.3", "--zone", "5.75",
                                    "--start", "2027-01-01", "--lines", "1", "--format", "csv"});
    EXPECT_EQ(nepal.exitStatus, 0) << nepal.errors;
    // 5.75 hours is 5 h 45 min, written as +05:45.
    EXPECT_NE(nepal.screen.find("+05:45"), std::string::npos);
    // 5.7 hours is no whole quarter hour, America/Nowhere is not a known zone, and +05:70 has more
    // than 59 minutes. All four are refused as usage errors naming --zone.
    for (const char* bad : {"5.7", "America/Nowhere", "+05:70", "25"}) {
        const ProgramRun refused = batch({"riseset", "--object", "SUN", "--zone", bad});
        EXPECT_EQ(refused.exitStatus, 2) << bad;
        EXPECT_NE(refused.errors.find("--zone"), std::string::npos) << bad;
    }
}

// sxcatalog lists a shipped catalogue by its name from any folder, as the almanac finds it.
TEST(BatchE2E, SxcatalogFindsTheShippedCataloguesByName) {
    TempDirectory dir;
    // The catalogue program runs in an empty temporary directory, so MESSIER.CAT cannot come from
    // the working directory.
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"list", "MESSIER.CAT"}, SX_SXCATALOG);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.screen.find("M 1,CRAB NEB"), std::string::npos);
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// Every option a report accepts is in its help and in the manual page.
TEST(BatchE2E, EveryOptionIsInTheHelpAndTheManualPage) {
    TempDirectory dir;
    std::string manual;
    {
        // The manual page is read from the source tree. If it is missing, `manual` stays empty and
        // every option fails the check below.
        std::ifstream in(std::string(SX_SOURCE_DIR) + "/doc/starcodexarium.1");
        std::ostringstream text;
        text << in.rdbuf();
        manual = text.str();
    }
    // The manual's options as roff writes them: \- for each hyphen.
    auto inManual = [&](std::string_view option) {
        std::string roff;
        // In the roff text each hyphen is written \-, so --lat is searched for as \-\-lat.
        for (const char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
        return manual.find(roff) != std::string::npos;
    };
    // The list of options comes from reportList(), so a new report or option is checked with no
    // change to this test.
    for (const ReportDescription* report : reportList()) {
        const ProgramRun help = runProgram("", dir.path(), "C.UTF-8", {std::string(report->name), "--help"});
        ASSERT_EQ(help.exitStatus, 0) << report->name;
        std::vector<std::string_view> options;
        for (const ReportOption& o : report->options) options.push_back(o.name);
        for (std::string_view o : report->initialValues) options.push_back(o);
        // --catalog and --format are expected in every report's help and in the manual.
        for (std::string_view o : {"--catalog", "--format"}) options.push_back(o);
        for (std::string_view option : options) {
            // Two spaces before the option and one after match a help line, not the option named
            // inside some description.
            EXPECT_NE(help.screen.find("  " + std::string(option) + " "), std::string::npos) << report->name << " " << option;
            EXPECT_TRUE(inManual(option)) << report->name << " " << option << " is not in the manual page";
        }
    }
}

}  // namespace
}  // namespace sx::test
