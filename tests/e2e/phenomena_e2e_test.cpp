// The phenomena from the command line: text, CSV, the typeset calendar, the choice of
// groups, the usage errors, and the edges of the editions' span.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace sx::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(PhenomenaE2E, AYearAsTextCsvAndPages) {
    TempDirectory dir;
    const ProgramRun text = runProgram("", dir.path(), "C.UTF-8", {"--year", "2027", "phenomena"});
    ASSERT_EQ(text.exitStatus, 0) << text.errors;
    for (const char* part : {"PHENOMENA 2027", "TT - UT = 69.2 s", "JANUARY 2027", "DECEMBER 2027", "New Moon", "Full Moon",
                             "March equinox", "Earth at perihelion", "Moon at perigee", "Mars at opposition",
                             "Mercury at greatest elongation east", "stationary in longitude", "(conjunction in RA)"})
        EXPECT_TRUE(contains(text.screen, part)) << part;
    // The New Moon of 2027 January 7 and the March equinox, to the second in UT.
    EXPECT_TRUE(std::regex_search(text.screen, std::regex("\\n +7  20:24:2[0-9] UT  New Moon")));
    const ProgramRun zoned = runProgram("", dir.path(), "C.UTF-8",
                                        {"--year", "2027", "phenomena", "--only", "seasons", "--zone", "Europe/Paris"});
    ASSERT_EQ(zoned.exitStatus, 0) << zoned.errors;
    EXPECT_TRUE(std::regex_search(zoned.screen, std::regex("20 Mar 21:24:[0-9][0-9] \\+01:00  March equinox"))) << zoned.screen;
    EXPECT_TRUE(std::regex_search(zoned.screen, std::regex("21 Jun 16:10:[0-9][0-9] \\+02:00  June solstice"))) << zoned.screen;

    const ProgramRun csv = runProgram("", dir.path(), "C.UTF-8", {"--year", "2027", "phenomena", "--format", "csv", "--only", "phases"});
    ASSERT_EQ(csv.exitStatus, 0) << csv.errors;
    const auto rows = csvTable(csv.screen);
    ASSERT_GT(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"time_tt", "time_ut", "event", "body", "body2", "angle_deg", "distance_km",
                                                 "magnitude", "type", "gamma", "penumbral_magnitude", "umbral_magnitude",
                                                 "altitude_deg", "above_horizon", "azimuth_deg", "obscuration",
                                                 "latitude_deg", "longitude_deg", "path_width_km", "duration_s", "central",
                                                 "latitude_south_deg", "latitude_north_deg", "sun_altitude_deg",
                                                 "path_line_km", "path_line_azimuth_deg", "path_limit_km", "path_limit"}));
    EXPECT_EQ(rows.size(), 1u + 49u);
    for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_TRUE(std::regex_match(rows[k][0], std::regex("2027-..-..T..:..:..\\..")));

    const ProgramRun pdf = runProgram("", dir.path(), "C.UTF-8",
                                      {"--year", "2027", "phenomena", "--format", "pdf", "--output", "p.pdf"});
    ASSERT_EQ(pdf.exitStatus, 0) << pdf.errors;
    const PdfFacts facts = pdfFacts(dir, "p.pdf");
    // The calendar, then a page and a map for each of 2027's two solar and three lunar
    // eclipses, and the maps of its 39 occultations four to a page.
    EXPECT_GE(facts.pages, 20);
    EXPECT_LE(facts.pages, 24);
    EXPECT_EQ(facts.wordsOutsideMargins, 0);
    EXPECT_TRUE(facts.fontsEmbedded);
    ASSERT_EQ(std::system(("pdftotext -layout '" + dir.file("p.pdf") + "' '" + dir.file("p.txt") + "'").c_str()), 0);
    EXPECT_TRUE(contains(dir.read("p.txt"), "PHENOMENA 2027"));
    EXPECT_TRUE(std::regex_search(dir.read("p.txt"), std::regex("20:24 +New Moon")));
    EXPECT_TRUE(std::regex_search(dir.read("p.txt"), std::regex("TOTAL ECLIPSE OF THE SUN +2027 AUGUST 2")));
}

// The calendar pages keep the zone: the March equinox of 2027 at 20:24:40 UT is 21:25 in
// Paris, on the page as in the text.
TEST(PhenomenaE2E, ThePagesTakeTheZone) {
    TempDirectory dir;
    const ProgramRun pdf = runProgram("", dir.path(), "C.UTF-8",
                                      {"--year", "2027", "phenomena", "--only", "seasons", "--zone", "Europe/Paris", "--format", "pdf",
                                       "--output", "z.pdf"});
    ASSERT_EQ(pdf.exitStatus, 0) << pdf.errors;
    ASSERT_EQ(std::system(("pdftotext -layout '" + dir.file("z.pdf") + "' '" + dir.file("z.txt") + "'").c_str()), 0);
    const std::string text = dir.read("z.txt");
    EXPECT_TRUE(contains(text, "Times in Europe/Paris to the minute")) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("20 +21:25 March equinox"))) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("21 +16:11 June solstice"))) << text;
}

// The eclipses of 2027 seen from Luxor: the page of the total eclipse of August 2 with its
// path and the local contacts, the path as CSV, the contacts in the calendar file.
TEST(PhenomenaE2E, AnEclipseForAPlace) {
    TempDirectory dir;
    const std::vector<std::string> base{"--year", "2027", "phenomena", "--only", "eclipses", "--lat", "25.69", "--lon", "32.64"};
    std::vector<std::string> arguments = base;
    for (const char* a : {"--zone", "Africa/Cairo"}) arguments.push_back(a);
    const ProgramRun text = runProgram("", dir.path(), "C.UTF-8", arguments);
    ASSERT_EQ(text.exitStatus, 0) << text.errors;
    for (const char* part : {"TOTAL ECLIPSE OF THE SUN   2027 AUGUST 2", "ANNULAR ECLIPSE OF THE SUN   2027 FEBRUARY 6",
                             "PENUMBRAL ECLIPSE OF THE MOON", "Path of the umbra every five minutes", "C2 total begins",
                             "Seen there: Total", "mountains and valleys", "Chauvenet"})
        EXPECT_TRUE(contains(text.screen, part)) << part;
    // Every line fits the 80 columns of the screen (the long ones go on below).
    for (const std::string& line : linesOf(text.screen)) EXPECT_LE(columnsOf(line), 80u) << line;
    // Totality at Luxor lasts over six minutes (the eclipse's greatest is nearby).
    EXPECT_TRUE(std::regex_search(text.screen, std::regex("Seen there: Total, magnitude 1\\.0[0-9]+, obscuration 1\\.0000, "
                                                          "lasting 6m[0-9][0-9]s")))
        << text.screen;

    // The pages typeset: the calendar, five eclipses and the map of each,
    // every word within the margins (the long path table and the local contacts share the
    // page).
    arguments = base;
    for (const char* a : {"--format", "pdf", "--output", "e.pdf"}) arguments.push_back(a);
    const ProgramRun pdf = runProgram("", dir.path(), "C.UTF-8", arguments);
    ASSERT_EQ(pdf.exitStatus, 0) << pdf.errors;
    const PdfFacts facts = pdfFacts(dir, "e.pdf");
    EXPECT_EQ(facts.pages, 11);
    EXPECT_EQ(facts.wordsOutsideMargins, 0);

    std::vector<std::string> path{"--year", "2027", "phenomena", "--only", "eclipses", "--format", "csv", "--table", "path"};
    const ProgramRun csv = runProgram("", dir.path(), "C.UTF-8", path);
    ASSERT_EQ(csv.exitStatus, 0) << csv.errors;
    const auto rows = csvTable(csv.screen);
    ASSERT_GT(rows.size(), 40u);
    EXPECT_EQ(rows[0][0], "eclipse_tt");
    EXPECT_EQ(rows[0][4], "central_lon");

    arguments = base;
    for (const char* a : {"--format", "ics", "--output", "e.ics"}) arguments.push_back(a);
    const ProgramRun ics = runProgram("", dir.path(), "C.UTF-8", arguments);
    ASSERT_EQ(ics.exitStatus, 0) << ics.errors;
    // Unfolded: a long line goes on after CRLF and a space.
    const std::string calendar = std::regex_replace(dir.read("e.ics"), std::regex("\r\n "), "");
    EXPECT_TRUE(contains(calendar, "SUMMARY:Total eclipse of the Sun here: total phase begins (C2)")) << calendar.substr(0, 2000);
    EXPECT_TRUE(contains(calendar, "at 25.69 N\\, 32.64 E")) << calendar.substr(0, 2000);
    // A contact names its eclipse; the place's phases are events with an end, where they are.
    EXPECT_TRUE(contains(calendar, "SUMMARY:Penumbral eclipse of the Moon: enters the penumbra (P1)")) << calendar;
    EXPECT_FALSE(contains(calendar, "SUMMARY:  ")) << calendar;
    const std::size_t summary = calendar.find("SUMMARY:Total eclipse of the Sun: totality here\r\n");
    ASSERT_NE(summary, std::string::npos) << calendar;
    const std::size_t begin = calendar.rfind("BEGIN:VEVENT", summary), end = calendar.find("END:VEVENT", summary);
    const std::string event = calendar.substr(begin, end - begin);
    EXPECT_TRUE(contains(event, "LOCATION:25.69 N\\, 32.64 E\r\nGEO:25.6900;32.6400\r\n")) << event;
    const std::size_t from = event.find("DTSTART:20270802T"), finish = event.find("DTEND:20270802T");
    ASSERT_TRUE(from != std::string::npos && finish != std::string::npos) << event;
    const auto secondsOf = [&](std::size_t at) {
        return std::stoi(event.substr(at, 2)) * 3600 + std::stoi(event.substr(at + 2, 2)) * 60 + std::stoi(event.substr(at + 4, 2));
    };
    const int seconds = secondsOf(finish + 15) - secondsOf(from + 17);
    EXPECT_GE(seconds, 6 * 60);  // over six minutes at Luxor
    EXPECT_LT(seconds, 7 * 60);

    // Usage errors: a height without a place, a delta T beyond reason, the path as text.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--year", "2027", "phenomena", "--height", "100"},
          {"--year", "2027", "phenomena", "--delta-t", "1e9"},
          {"--year", "2027", "phenomena", "--table", "path"},
          {"--year", "2027", "phenomena", "--lat", "10", "--lon", "10", "--height", "high"}}) {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", bad);
        EXPECT_EQ(run.exitStatus, 2) << bad.back() << ": " << run.errors;
    }
}

TEST(PhenomenaE2E, UsageErrorsAndTheEdgesOfTheSpan) {
    TempDirectory dir;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"phenomena"}, {"phenomena", "--start", "2027-01-01"},
          {"phenomena", "--days", "30"}, {"--year", "2027", "phenomena", "--only", "comets"},
          {"--year", "2027", "phenomena", "--format", "ics"}, {"phenomena", "--start", "2027-01-01", "--days", "0"}}) {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", arguments);
        EXPECT_EQ(run.exitStatus, 2) << arguments.back() << ": " << run.errors;
    }
    // The first days of the span: the New Moon of 1960 December 18. The first half day
    // gives no places (they reach back by the light time).
    const ProgramRun edge = runProgram("", dir.path(), "C.UTF-8",
                                       {"phenomena", "--start", "1960-12-15", "--days", "17", "--only", "phases"});
    EXPECT_EQ(edge.exitStatus, 1);
    EXPECT_TRUE(contains(edge.errors + edge.screen, "The phenomena can be found from 1960-12-15T1")) << edge.errors;
    const ProgramRun first = runProgram("", dir.path(), "C.UTF-8",
                                        {"phenomena", "--start", "1960-12-16", "--days", "16", "--only", "phases"});
    EXPECT_EQ(first.exitStatus, 0) << first.errors;
    EXPECT_TRUE(contains(first.screen, "DECEMBER 1960")) << first.screen;
    EXPECT_TRUE(contains(first.screen, "18  10:46:38 UT  New Moon")) << first.screen;
    // Past the last: the phenomena before it written, the end said, exit 1.
    const ProgramRun late = runProgram("", dir.path(), "C.UTF-8",
                                       {"phenomena", "--start", "2059-01-05", "--days", "30", "--format", "csv", "--output", "late.csv"});
    EXPECT_EQ(late.exitStatus, 1);
    EXPECT_TRUE(contains(dir.read("late.csv"), "2059-01-14")) << dir.read("late.csv");
    EXPECT_TRUE(contains(late.errors, "those before 2059-01-18T11:58 UT are written")) << late.errors;
}

// The total lunar eclipse of 2021 May 26 from a place: seen whole from Sydney, where the
// Moon had risen in the evening, and not at all from London, in its daytime.
TEST(PhenomenaE2E, AnEclipseFromAPlace) {
    TempDirectory dir;
    auto rows = [&](const char* lat, const char* lon) {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8",
                                          {"phenomena", "--start", "2021-05-26", "--days", "1", "--only", "eclipses",
                                           "--lat", lat, "--lon", lon, "--format", "csv"});
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return csvTable(run.screen);
    };
    const auto sydney = rows("-33.87", "151.21"), london = rows("51.5", "-0.13");
    ASSERT_EQ(sydney.size(), 8u);  // the header, P1, U1, U2, greatest, U3, U4, P4
    ASSERT_EQ(london.size(), 8u);
    EXPECT_EQ(sydney[0][12], "altitude_deg");
    for (std::size_t k = 1; k < sydney.size(); ++k) {
        EXPECT_EQ(sydney[k][13], "yes") << sydney[k][2];
        EXPECT_EQ(london[k][13], "no") << london[k][2];
    }
    const ProgramRun half = runProgram("", dir.path(), "C.UTF-8",
                                       {"phenomena", "--start", "2021-05-26", "--days", "1", "--only", "eclipses", "--lat", "10"});
    EXPECT_EQ(half.exitStatus, 2) << "a latitude without a longitude";
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// The cells of a named column, for the rows of one event.
std::vector<std::string> cellsOf(const std::string& csv, const std::string& event, const std::string& column,
                                 const std::string& date = {}) {
    const auto rows = csvTable(csv);
    std::vector<std::string> cells;
    if (rows.empty()) return cells;
    std::size_t c = 0, e = 0;
    while (c < rows[0].size() && rows[0][c] != column) ++c;
    while (e < rows[0].size() && rows[0][e] != "event") ++e;
    for (const auto& r : rows)
        if (r.size() > std::max(c, e) && r[e] == event && (date.empty() || r[1].rfind(date, 0) == 0)) cells.push_back(r[c]);
    return cells;
}

// What a mistaken formula would get past the other tests: the local magnitude of a
// partial phase over L1 + L2, the site's height in the contacts, perigee and apogee.
TEST(PhenomenaE2E, LocalCircumstancesHoldTheirDefinitions) {
    TempDirectory dir;
    auto local = [&](const std::vector<std::string>& more) {
        std::vector<std::string> a = {"--year", "2024", "phenomena", "--only", "eclipses", "--format", "csv"};
        a.insert(a.end(), more.begin(), more.end());
        return runProgram("", dir.path(), "C.UTF-8", a);
    };
    // Hamilton, Bermuda, 2024 April 8: a partial eclipse of magnitude 0.562 (the ratio of
    // the Sun's diameter covered, (L1 - m) / (L1 + L2); over L1 alone it would be 0.556).
    const ProgramRun bermuda = local({"--lat", "32 17 N", "--lon", "64 47 W"});
    ASSERT_EQ(bermuda.exitStatus, 0) << bermuda.errors;
    const std::vector<std::string> magnitude = cellsOf(bermuda.screen, "eclipse_max", "magnitude", "2024-04-08");
    ASSERT_EQ(magnitude.size(), 1u) << bermuda.screen;
    EXPECT_NEAR(std::stod(magnitude[0]), 0.562, 0.0015);
    // At 48.5 N 56 W the Moon's shadow reaches a site 8000 m up 7 to 8 s later at C1 and C4.
    const std::string c1 = "eclipse_c1", c4 = "eclipse_c4";
    const ProgramRun ground = local({"--lat", "48.5", "--lon", "-56", "--height", "0"});
    const ProgramRun high = local({"--lat", "48.5", "--lon", "-56", "--height", "8000"});
    for (const std::string& contact : {c1, c4}) {
        const auto a = cellsOf(ground.screen, contact, "time_ut", "2024-04-08"), b = cellsOf(high.screen, contact, "time_ut", "2024-04-08");
        ASSERT_EQ(a.size(), 1u);
        ASSERT_EQ(b.size(), 1u);
        const double seconds = (std::stod(b[0].substr(17)) - std::stod(a[0].substr(17))) + 60.0 * (std::stoi(b[0].substr(14, 2)) - std::stoi(a[0].substr(14, 2)));
        EXPECT_GT(seconds, 6.0) << contact;
        EXPECT_LT(seconds, 9.0) << contact;
    }
}

TEST(PhenomenaE2E, PerigeeIsTheNearestAndApogeeTheFarthest) {
    TempDirectory dir;
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"--year", "2027", "phenomena", "--only", "moon", "--format", "csv"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const std::vector<std::string> perigees = cellsOf(run.screen, "perigee", "distance_km");
    const std::vector<std::string> apogees = cellsOf(run.screen, "apogee", "distance_km");
    EXPECT_GE(perigees.size(), 12u);
    EXPECT_GE(apogees.size(), 12u);
    // The Moon's perigee distances lie from 356 400 to 370 400 km, its apogees from 404 000
    // to 406 720 km (Meeus, Astronomical Algorithms, ch. 50).
    for (const std::string& d : perigees) EXPECT_TRUE(std::stod(d) > 356000.0 && std::stod(d) < 370500.0) << d;
    for (const std::string& d : apogees) EXPECT_TRUE(std::stod(d) > 404000.0 && std::stod(d) < 406800.0) << d;
}

// The interval past the editions' end: the phenomena before it are written, and the end
// said, with the failure's status.
TEST(PhenomenaE2E, AnIntervalPastTheEditionsWritesWhatComesBefore) {
    TempDirectory dir;
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"phenomena", "--start", "2058-06-01", "--days", "400", "--only", "phases"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_TRUE(contains(run.screen, "JANUARY 2059")) << run.screen;
    EXPECT_TRUE(contains(run.errors, "those before 2059-01-18T11:58 UT are written")) << run.errors;
    const ProgramRun after = runProgram("", dir.path(), "C.UTF-8", {"phenomena", "--start", "2059-06-01", "--days", "4"});
    EXPECT_EQ(after.exitStatus, 1);
    EXPECT_TRUE(contains(after.errors, "No phenomena written.")) << after.errors;
}

}  // namespace
}  // namespace sx::test
