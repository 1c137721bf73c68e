// The navigator's almanac from the command line: the daily pages as text, CSV and PDF,
// their conventions, the whole span of the editions, and the yearly tables.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/program_run.h"

namespace sx::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }


// The numbers of a text, in order: what a reader of the pages reads.
std::vector<std::string> numbers(const std::string& text) {
    std::vector<std::string> out;
    const std::regex number("[0-9]+(\\.[0-9]+)?");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

TEST(AlmanacE2E, AnOpeningReadsLikeThePrintedPage) {
    TempDirectory dir;
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2027-01-01", "--days", "3"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    for (const char* part : {"2027 JANUARY 1, 2, 3  (FRI., SAT., SUN.)", "TT - UT1 = 69.2 s", "ARIES", "VENUS",
                             "Mer.Pass.", "SHA", "Acamar", "Rigil Kent.", "Zuben'ubi", "Polaris", "SD  16.3", "Eqn. of time", "Moonrise", "N72", "S60"})
        EXPECT_TRUE(contains(run.screen, part)) << part;
    // 2027 January 1, 0h UT: GHA Aries 100 25.5, the Sun's declination S 23 02.2.
    EXPECT_TRUE(contains(run.screen, "  1 00 100 25.5 ")) << run.screen.substr(0, 600);
    EXPECT_TRUE(contains(run.screen, "S 23 02.2"));
    // Polar night at 72 N: no sunrise.
    EXPECT_TRUE(std::regex_search(run.screen, std::regex("N72 .* ---- ")));
}

// The Sun's and the Moon's hourly values agree with the Navigation report of the same
// instant (a separate reduction, at the navigation's accuracy) to 0.1'; v and d are the
// differences of the printed values over the next hour.
TEST(AlmanacE2E, TheHourlyValuesAgreeWithNavigationAndFollowTheConventions) {
    TempDirectory dir;
    const ProgramRun csv = runProgram("", dir.path(), "C.UTF-8",
                                      {"almanac", "--start", "2027-06-10", "--format", "csv", "--unadjusted"});
    ASSERT_EQ(csv.exitStatus, 0) << csv.errors;
    const auto rows = csvTable(csv.screen);
    ASSERT_GT(rows.size(), 500u);
    for (const char* hour : {"2027-06-11T00:00:00", "2027-06-11T07:00:00", "2027-06-11T19:00:00"}) {
        const ProgramRun nav = runProgram("", dir.path(), "C.UTF-8",
                                          {"navigation", "--object", "MOON", "--start", hour, "--format", "csv"});
        const auto navRows = csvTable(nav.screen);
        for (const auto& row : rows) {
            if (row[0] != hour) continue;
            for (const auto& n : navRows) {
                if (n.size() < 4 || n[2] != row[2]) continue;
                EXPECT_NEAR(std::stod(row[3]), std::stod(n[3]), 0.1 / 60.0) << hour << " " << row[2];
                if (row[2] != "ARIES") {
                    EXPECT_NEAR(std::stod(row[4]), std::stod(n[4]), 0.1 / 60.0) << hour << " " << row[2];
                }
            }
        }
    }
    // The Moon's v: the next hour's printed GHA less this hour's, less 14 19.0'.
    std::vector<const std::vector<std::string>*> moon;
    for (const auto& row : rows)
        if (row.size() > 2 && row[2] == "MOON") moon.push_back(&row);
    ASSERT_EQ(moon.size(), 72u);
    for (std::size_t h = 0; h + 1 < moon.size(); ++h) {
        const double a = std::round(std::stod((*moon[h])[3]) * 600.0), b = std::round(std::stod((*moon[h + 1])[3]) * 600.0);
        const double change = std::fmod(b - a + 216000.0, 216000.0) / 10.0;
        EXPECT_NEAR(std::stod((*moon[h])[5]) * 60.0, change - 859.0, 0.011) << h;
    }
}

// The typeset pages: two facing pages an opening, A4 and Letter, every glyph inside
// margins of 18 pt, the fonts embedded, and the figures of the text given back by a text
// extractor: every number of the text's tables (the hours, the stars, the events, the
// footers) is on the pages as often as in the text.
TEST(AlmanacE2E, ThePdfGivesBackTheNumbersOfTheText) {
    TempDirectory dir;
    const ProgramRun text = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2027-01-01", "--days", "6"});
    for (const char* paper : {"a4", "letter"}) {
        const std::string name = std::string(paper) + ".pdf";
        const ProgramRun pdf = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2027-01-01", "--days", "6",
                                                                      "--format", "pdf", "--paper", paper, "--output", name});
        ASSERT_EQ(pdf.exitStatus, 0) << pdf.errors;
        const PdfFacts facts = pdfFacts(dir, name);
        EXPECT_EQ(facts.pages, 4);
        EXPECT_EQ(facts.wordsOutsideMargins, 0) << paper;
        EXPECT_GT(facts.words, 4000);
        EXPECT_TRUE(facts.fontsEmbedded) << paper;
        const std::string file = dir.file(name);
        // The numbers of the text's table rows, counted, against the pages'.
        ASSERT_EQ(std::system(("pdftotext -layout '" + file + "' '" + file + ".txt'").c_str()), 0);
        std::map<std::string, int> onPages;
        for (const std::string& n : numbers(dir.read(name + ".txt"))) ++onPages[n];
        std::map<std::string, int> inText;
        std::istringstream lines(text.screen);
        const std::regex tableRow("^ +([0-9]+ +)?[0-9][0-9] .*|^ +[NS][ 0-9][0-9] .*|^ +[0-9]+ +[A-Z][a-z].*|^ [0-9] +[-+].*");
        for (std::string line; std::getline(lines, line);)
            if (std::regex_match(line, tableRow))
                for (const std::string& n : numbers(line)) ++inText[n];
        ASSERT_GT(inText.size(), 500u);
        for (const auto& [n, count] : inText) EXPECT_GE(onPages[n], count) << paper << ": " << n;
    }
    const ProgramRun usage = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--format", "pdf"});
    EXPECT_EQ(usage.exitStatus, 2);
    EXPECT_TRUE(contains(usage.errors, "--format pdf needs --output FILE"));
    const ProgramRun notHere = runProgram("", dir.path(), "C.UTF-8", {"sidereal", "--format", "pdf"});
    EXPECT_EQ(notHere.exitStatus, 2);
}

// Every day of one year in one run, as the CSV tables of the hours, the stars and the
// events; a date past the editions is refused.
TEST(AlmanacE2E, EveryDayOfAYearAsCsvTables) {
    TempDirectory dir;
    const ProgramRun year = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2031-01-01", "--days", "365",
                                                                   "--format", "csv", "--output", "y.csv"});
    ASSERT_EQ(year.exitStatus, 0) << year.errors;
    EXPECT_EQ(csvTable(dir.read("y.csv")).size(), 1u + 366u * 24u * 7u);  // 122 openings
    EXPECT_EQ(csvTable(dir.read("y-stars.csv")).size(), 1u + 122u * 58u);
    EXPECT_TRUE(contains(dir.read("y-events.csv"), "2031-06-22,72,sunrise,,above_all_day"));  // a middle day
    const ProgramRun late = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2059-01-18"});
    EXPECT_EQ(late.exitStatus, 1);
}

TEST(AlmanacE2E, TheYearlyTables) {
    TempDirectory dir;
    const ProgramRun text = runProgram("", dir.path(), "C.UTF-8", {"--year", "2027", "almanac-tables"});
    EXPECT_EQ(text.exitStatus, 0) << text.errors;
    for (const char* part : {"POLARIS (POLE STAR) TABLES, 2027", "a0", "a1  Lat.", "a2  Month", "AZIMUTH",
                             "INCREMENTS AND CORRECTIONS", "DIP OF THE SEA HORIZON", "STARS AND PLANETS",
                             "SUN OCT.-MAR., LOWER LIMB", "MOON, LOWER LIMB", "ADDITIONAL REFRACTION"})
        EXPECT_TRUE(contains(text.screen, part)) << part;
    // 59m 59s: the Sun and planets 14 59.8 (15 degrees an hour), Aries 15 02.2, the Moon 14 18.8.
    EXPECT_TRUE(contains(text.screen, "  59  14 59.8  15 02.2  14 18.8")) << "increments";
    const ProgramRun joined = runProgram("", dir.path(), "C.UTF-8", {"almanac-tables"});
    EXPECT_EQ(joined.exitStatus, 2);
    // Typeset as the book: three Polaris pages, thirty of increments (two minutes each),
    // three of altitude corrections; inside the margins, the fonts embedded, the figures
    // readable.
    for (const char* paper : {"a4", "letter"}) {
        const std::string name = std::string("t-") + paper + ".pdf";
        const ProgramRun pdf = runProgram("", dir.path(), "C.UTF-8",
                                          {"--year", "2027", "almanac-tables", "--format", "pdf", "--paper", paper, "--output", name});
        EXPECT_EQ(pdf.exitStatus, 0) << pdf.errors;
        const PdfFacts facts = pdfFacts(dir, name);
        EXPECT_EQ(facts.pages, 36);
        EXPECT_EQ(facts.wordsOutsideMargins, 0) << paper;
        // No word printed over another: the Polaris heads from 100 degrees, a2 and Month,
        // AZIMUTH and Lat.
        EXPECT_EQ(facts.wordsOverlapping, 0) << paper;
        EXPECT_TRUE(facts.fontsEmbedded);
        ASSERT_EQ(std::system(("pdftotext -layout '" + dir.file(name) + "' '" + dir.file(name) + ".txt'").c_str()), 0);
        const std::string read = dir.read(name + ".txt");
        for (const char* part : {"POLARIS (POLE STAR) TABLES, 2027", "0 33.6", "INCREMENTS AND CORRECTIONS", "14 59.8",
                                 "15 02.2", "14 18.8", "ALTITUDE CORRECTION TABLES 10", "MOON, LOWER LIMB"})
            EXPECT_TRUE(contains(read, part)) << paper << ": " << part;
    }
}

// The stars' SHA and Dec of the pages against the almanac office's own places (the U.S.
// Naval Observatory's celestial navigation data for 2000 February 29, 6h UT, GHA Aries
// 248.363886): SHA = GHA - GHA Aries. The pages give the stars at 12h of the day; six
// hours move none of these by 0.01'.
TEST(AlmanacE2E, TheStarsAgreeWithTheAlmanacOfficesPlaces) {
    TempDirectory dir;
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8",
                                      {"almanac", "--start", "2000-02-28", "--format", "csv", "--table", "stars"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const double aries = 248.363886;
    const std::vector<std::tuple<const char*, double, double>> office = {
        {"Acamar", 203.803133, -40.310802},   {"Achernar", 223.944890, -57.242283}, {"Acrux", 61.703197, -63.096967},
        {"Aldebaran", 179.385088, 16.507373},  {"Alnair", 276.316334, -46.962049}, {"Alnilam", 164.310418, -1.205463},
        {"Alphecca", 14.692059, 26.711827},   {"Alpheratz", 246.273300, 29.088955},  {"Altair", 310.673425, 8.866492},
        {"Ankaa", 241.801646, -42.310093},    {"Antares", 1.013461, -26.430153},    {"Arcturus", 34.447183, 19.180066},
        {"Atria", 356.200911, -69.022141},    {"Bellatrix", 167.081349, 6.346829},   {"Betelgeuse", 159.570526, 7.404332},
        {"Capella", 169.191884, 45.998909},   {"Deneb", 298.012814, 45.277641},     {"Diphda", 237.472990, -17.990401},
        {"Elnath", 166.791137, 28.606724},    {"Eltanin", 339.216182, 51.484931},   {"Enif", 282.323919, 9.872894},
        {"Fomalhaut", 263.959501, -29.624690}, {"Gacrux", 60.563584, -57.111332},    {"Gienah", 64.408417, -17.542532},
        {"Hadar", 37.401772, -60.369187},     {"Hamal", 216.575059, 23.460984},     {"Kaus Australis", 332.325958, -34.382571},
        {"Markab", 262.180211, 15.203095},    {"Menkar", 202.797426, 4.086621},     {"Menkent", 36.690329, -36.367947},
        {"Miaplacidus", 110.047283, -69.719944}, {"Mirfak", 197.286629, 49.862350},    {"Nunki", 324.552959, -26.295683},
        {"Peacock", 301.963663, -56.733341},  {"Rasalhague", 344.633110, 12.558124},  {"Rigel", 169.729776, -8.205844},
        {"Rigil Kentaurus", 28.457217, -60.829689},  {"Sabik", 350.771872, -15.724192},    {"Schedar", 238.244974, 56.537708},
        {"Shaula", 344.965379, -37.101126},   {"Spica", 47.062987, -11.161663},     {"Vega", 329.133494, 38.780306},
        {"Zubenelgenubi", 25.643234, -16.041191},
    };
    std::map<std::string, std::pair<double, double>> pages;
    for (const auto& row : csvTable(run.terminal))
        if (row.size() == 4 && row[0] != "date_ut") pages[row[1]] = {std::stod(row[2]), std::stod(row[3])};
    for (const auto& [name, gha, dec] : office) {
        ASSERT_TRUE(pages.count(name)) << name;
        const double sha = std::fmod(gha - aries + 720.0, 360.0);
        // The pages' CSV has 0.0001 degree (0.006'). The Hipparcos places agree with the
        // office's for every star; the catalogue's FK5 place of alpha Centauri lies 5" away.
        const double within = 0.05;
        EXPECT_NEAR(std::remainder(pages[name].first - sha, 360.0) * 60.0, 0.0, within) << name;
        EXPECT_NEAR((pages[name].second - dec) * 60.0, 0.0, within) << name;
    }
}

// The footers of each day, as the book prints them: the Moon's age rounded (the openings
// of 2002 May 10-12 and 2021 January 1-3 print 29 and 19 for their middle days, ages of
// 28.7 and 18.8 days), the same values in the CSV table of the days; and the first days
// of an edition's year, whose Moon's age reaches back into the year before.
TEST(AlmanacE2E, TheFootersOfEachDay) {
    TempDirectory dir;
    auto footerRow = [](const std::string& text, int day) {
        std::istringstream in(text);
        const std::regex row("^ " + std::to_string(day) + " +[-+][0-9][0-9] [0-9][0-9] +[-+][0-9][0-9] [0-9][0-9] .*");
        for (std::string line; std::getline(in, line);)
            if (std::regex_match(line, row)) return line;
        return std::string{};
    };
    const ProgramRun may = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2002-05-10"});
    ASSERT_EQ(may.exitStatus, 0) << may.errors;
    EXPECT_TRUE(std::regex_search(footerRow(may.screen, 11), std::regex(" 29 +1 %$"))) << footerRow(may.screen, 11);
    const ProgramRun january = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2021-01-01"});
    EXPECT_TRUE(std::regex_search(footerRow(january.screen, 2), std::regex(" 19 +88 %$"))) << footerRow(january.screen, 2);
    const ProgramRun days = runProgram("", dir.path(), "C.UTF-8",
                                       {"almanac", "--start", "2021-01-01", "--format", "csv", "--table", "days"});
    const auto rows = csvTable(days.screen);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"date", "eot_00h_s", "eot_12h_s", "sun_mer_pass", "moon_upper", "moon_lower",
                                                 "moon_age_d", "moon_illuminated_pct", "moon_sd_arcmin", "sun_sd_arcmin",
                                                 "sun_d_arcmin"}));
    EXPECT_EQ(rows[2][0], "2021-01-02");
    EXPECT_EQ(std::lround(std::stod(rows[2][6])), 19);
    // The equation of time at 12h and the Sun's meridian passage agree: 12h - EoT.
    const double eot12 = std::stod(rows[2][2]);
    const double passage = std::stod(rows[2][3].substr(11, 2)) * 3600 + std::stod(rows[2][3].substr(14, 2)) * 60 +
                           std::stod(rows[2][3].substr(17, 2));
    EXPECT_NEAR(passage, 43200.0 - eot12, 1.0);
    // One edition: its first days, with the Moon's age from the edition before; and pages
    // that cannot all be made leave no file.
    const ProgramRun first = runProgram("", dir.path(), "C.UTF-8", {"--year", "2027", "almanac", "--start", "2027-01-01"});
    EXPECT_EQ(first.exitStatus, 0) << first.errors;
    EXPECT_TRUE(std::regex_search(footerRow(first.screen, 1), std::regex(" 23 +33 %$"))) << footerRow(first.screen, 1);
    const ProgramRun late = runProgram("", dir.path(), "C.UTF-8",
                                       {"almanac", "--start", "2059-01-10", "--days", "30", "--output", "late.txt"});
    EXPECT_EQ(late.exitStatus, 1);
    EXPECT_FALSE(dir.exists("late.txt"));
    EXPECT_TRUE(contains(late.errors + late.screen, "Nothing written to late.txt")) << late.errors;
}

// Values of the printed almanac's pages for 2016, as The American Practical Navigator
// (Bowditch, NGA Pub. No. 9, 2019, volume 1, chapter 19) quotes them in its worked
// examples, on the pages of the same three days: GHA Aries 165 52.3' at 23h on 22 March
// and 195 26.5' at 23h on 21 April; the Sun's Dec S 4 10.0' at 15h on 9 March with d 1.0;
// Mars' v 1.5 and d 0.2 on the page of 7-9 March.
TEST(AlmanacE2E, TheValuesOfThePrintedPagesOf2016) {
    TempDirectory dir;
    auto page = [&](const char* start) {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", start, "--days", "3"});
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return run.screen;
    };
    // The lines of an hour, in the order of the pages (left page, then right).
    auto hourLines = [](const std::string& text, int hour) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        const std::regex row("^ +" + std::to_string(hour) + " +[0-9]+ [0-9][0-9]\\.[0-9].*");
        for (std::string line; std::getline(in, line);)
            if (std::regex_match(line, row)) lines.push_back(line);
        return lines;
    };
    const std::string march7 = page("2016-03-07");
    EXPECT_TRUE(contains(march7, "v  1.5  d  0.2")) << march7;
    EXPECT_TRUE(contains(march7, "SD  16.1   d  1.0")) << march7;
    const std::vector<std::string> at15 = hourLines(march7, 15);
    ASSERT_EQ(at15.size(), 6u);  // three days on the left page, three on the right
    EXPECT_TRUE(contains(at15[5], "S  4 10.0")) << at15[5];
    const std::vector<std::string> march22 = hourLines(page("2016-03-22"), 23);
    const std::vector<std::string> april21 = hourLines(page("2016-04-21"), 23);
    ASSERT_FALSE(march22.empty());
    ASSERT_FALSE(april21.empty());
    EXPECT_TRUE(contains(march22[0], "165 52.3")) << march22[0];
    EXPECT_TRUE(contains(april21[0], "195 26.5")) << april21[0];
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// The opening across the new year: both years named, and one TT - UT for all its hours,
// the one it prints (the next year's edition would move the Moon's GHA on its last day).
TEST(AlmanacE2E, TheOpeningAcrossTheNewYear) {
    TempDirectory dir;
    const ProgramRun text = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2027-12-30", "--days", "3"});
    ASSERT_EQ(text.exitStatus, 0) << text.errors;
    EXPECT_TRUE(contains(text.screen, "2027 DECEMBER 30, 31, 2028 JANUARY 1  (THU., FRI., SAT.)")) << text.screen.substr(0, 200);
    // The 1975 edition reaches into 1976 January: every hour of the opening from it alone
    // is what the opening with one TT - UT gives.
    const std::vector<std::string> csv = {"almanac", "--start", "1975-12-30", "--days", "3", "--format", "csv"};
    std::vector<std::string> oneEdition = {"--year", "1975"};
    oneEdition.insert(oneEdition.end(), csv.begin(), csv.end());
    const ProgramRun both = runProgram("", dir.path(), "C.UTF-8", csv), one = runProgram("", dir.path(), "C.UTF-8", oneEdition);
    ASSERT_EQ(both.exitStatus, 0) << both.errors;
    EXPECT_EQ(both.screen, one.screen);
}

// The tables of numbers: d by the change of |Dec| for every body (positive away from the
// equator), the missing events named as the rise and set table names them, and --table
// only with CSV.
TEST(AlmanacE2E, TheCsvTablesFollowOneRule) {
    TempDirectory dir;
    // 2027 March 1: the Sun's Dec is south and growing northward, |Dec| falling: d < 0.
    const ProgramRun hourly = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2027-03-01", "--format", "csv"});
    ASSERT_EQ(hourly.exitStatus, 0) << hourly.errors;
    const auto rows = csvTable(hourly.screen);
    int sunRows = 0;
    for (const auto& r : rows)
        if (r.size() > 6 && r[2] == "SUN") {
            ++sunRows;
            EXPECT_LT(std::stod(r[4]), 0.0);
            EXPECT_LE(std::stod(r[6]), 0.0) << r[0];
        }
    EXPECT_EQ(sunRows, 72);
    // A month of moonrises and moonsets: a day without one says which it lacks.
    const ProgramRun events = runProgram("", dir.path(), "C.UTF-8",
                                         {"almanac", "--start", "2027-03-05", "--days", "30", "--format", "csv", "--table", "events"});
    EXPECT_FALSE(contains(events.screen, ",none")) << events.screen.substr(0, 400);
    EXPECT_TRUE(contains(events.screen, ",no_rise") || contains(events.screen, ",no_set")) << events.screen.substr(0, 400);
    const ProgramRun notCsv = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2027-06-20", "--table", "days"});
    EXPECT_EQ(notCsv.exitStatus, 2);
    EXPECT_TRUE(contains(notCsv.errors, "--table days is a CSV table: give --format csv")) << notCsv.errors;
}

// The dip table begins where its printed heights part: no two rows from one height.
TEST(AlmanacE2E, TheDipTableHasNoTwoRowsFromOneHeight) {
    TempDirectory dir;
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"--year", "2027", "almanac-tables", "--format", "csv"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    std::map<std::string, std::vector<std::string>> heights;
    for (const auto& r : csvTable(run.screen))
        if (!r.empty() && (r[0] == "dip_m" || r[0] == "dip_ft")) heights[r[0]].push_back(r[1]);
    ASSERT_EQ(heights.size(), 2u);
    for (const auto& [table, from] : heights)
        for (std::size_t k = 1; k < from.size(); ++k) EXPECT_NE(from[k], from[k - 1]) << table;
    EXPECT_NE(heights["dip_m"].front(), "0.0");
}

}  // namespace
}  // namespace sx::test
