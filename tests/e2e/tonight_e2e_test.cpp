// The tonight report: its instants against the rise and set tables', its chart read back
// from the SVG, a night without darkness, and its usage errors.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/svg_reading.h"

namespace sx::test {
namespace {

const std::vector<std::string> kChicago = {"--start", "2027-03-20", "--lat", "41 52.8 N", "--lon", "87 37.8 W", "--zone",
                                           "America/Chicago"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.begin(), b.begin(), b.end());
    return a;
}

// "2027-03-20T23:54:08-05:00" -> hours of the zone's clock since 0h of 2027-03-20.
double hoursOf(const std::string& iso) {
    const int day = std::stoi(iso.substr(8, 2)) - 20;
    return day * 24.0 + std::stoi(iso.substr(11, 2)) + std::stoi(iso.substr(14, 2)) / 60.0 + std::stoi(iso.substr(17, 2)) / 3600.0;
}

// The tonight CSV's rows by body and event: the zone's time (and the altitude at a transit).
std::map<std::string, std::vector<std::string>> tonightRows(const TempDirectory& dir) {
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", with({"--format", "csv"}, with(kChicago, {"tonight"})));
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    std::map<std::string, std::vector<std::string>> rows;
    for (const auto& row : csvTable(run.screen))
        if (row.size() > 5 && row[0] != "body") rows[row[0] + " " + row[1]] = row;
    return rows;
}

// The same instants as the rise and set tables give them, to the second: the Moon's and
// Venus' rise, transit and set, and the Sun's twilights, each on the date it falls on.
TEST(TonightE2E, TheNightsInstantsAreTheTables) {
    TempDirectory dir;
    auto rows = tonightRows(dir);
    ASSERT_TRUE(rows.count("Moon rise") && rows.count("Venus transit") && rows.count("Sun civil_twilight_ends")) << rows.size();
    for (const char* body : {"Moon", "Venus"}) {
        SCOPED_TRACE(body);
        const ProgramRun table =
            runProgram("", dir.path(), "C.UTF-8", with({"--object", body, "--lines", "2", "--format", "csv"}, with(kChicago, {"riseset"})));
        ASSERT_EQ(table.exitStatus, 0) << table.errors;
        const auto t = csvTable(table.screen);
        ASSERT_GE(t.size(), 3u);
        std::map<std::string, std::size_t> column;
        for (std::size_t k = 0; k < t[0].size(); ++k) column[t[0][k]] = k;
        for (const auto& [event, name] : {std::pair{"rise", "rise_zone_time"}, std::pair{"transit", "transit_zone_time"},
                                          std::pair{"set", "set_zone_time"}}) {
            const auto found = rows.find(std::string(body) + " " + event);
            if (found == rows.end()) continue;
            const std::string& zoneTime = found->second[3];
            bool matched = false;
            for (std::size_t r = 1; r < t.size(); ++r)
                if (t[r][0] == zoneTime.substr(0, 10)) matched = t[r][column[name]] == zoneTime;
            EXPECT_TRUE(matched) << event << " " << zoneTime;
        }
    }
    const ProgramRun twilight =
        runProgram("", dir.path(), "C.UTF-8", with({"--object", "Sun", "--twilight", "--lines", "2", "--format", "csv"}, with(kChicago, {"riseset"})));
    ASSERT_EQ(twilight.exitStatus, 0) << twilight.errors;
    const auto t = csvTable(twilight.screen);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(rows["Sun civil_twilight_ends"][3], t[1][3]);             // 2027-03-20 civil evening
    EXPECT_EQ(rows["Sun astronomical_twilight_begins"][3], t[2][9]);    // 2027-03-21 astronomical morning
}

// The chart read back: the hours along the bottom and the degrees up the side give the
// scales; the Moon's transit mark stands at its transit's time and altitude, and its curve
// meets the horizon when it sets, within the drawing's resolution (a point is 1.4 minutes
// and a fifth of a degree) and the difference between the apparent altitude drawn and the
// table's geocentric one (the Moon's parallax, half a degree).
TEST(TonightE2E, TheChartStandsWhereTheTableSays) {
    TempDirectory dir;
    auto rows = tonightRows(dir);
    const ProgramRun drawn = runProgram("", dir.path(), "C.UTF-8", with({"--format", "svg", "--output", "n.svg"}, with(kChicago, {"tonight"})));
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.errors;
    const std::string svg = dir.read("n.svg");
    // The scales.
    std::vector<std::pair<double, double>> hours;  // x, hours since 0h of the 20th
    double y0 = NAN, y90 = NAN;
    for (const DrawnText& text : texts(svg)) {
        if (text.text.size() == 2 && std::isdigit(static_cast<unsigned char>(text.text[0])) &&
            std::isdigit(static_cast<unsigned char>(text.text[1]))) {
            // The hours run on past midnight: 22, 23, 00, 01 are 22, 23, 24, 25.
            double h = std::stoi(text.text);
            while (!hours.empty() && h < hours.back().second) h += 24.0;
            hours.emplace_back(text.x, h);
        }
        if (text.text == "0\u00b0") y0 = text.y - 2.5;
        if (text.text == "90\u00b0") y90 = text.y - 2.5;
    }
    ASSERT_GE(hours.size(), 4u);
    ASSERT_FALSE(std::isnan(y0) || std::isnan(y90));
    const double perHour = (hours.back().first - hours.front().first) / (hours.back().second - hours.front().second);
    const auto hoursAt = [&](double x) { return hours.front().second + (x - hours.front().first) / perHour; };
    const auto altitudeAt = [&](double y) { return (y0 - y) / (y0 - y90) * 90.0; };

    double markX = NAN, markY = NAN;
    for (const std::string& e : elements(svg, "<line "))
        if (attribute(e, "data-of") == "transit Moon")
            markX = std::stod(attribute(e, "x1")), markY = (std::stod(attribute(e, "y1")) + std::stod(attribute(e, "y2"))) / 2.0;
    ASSERT_FALSE(std::isnan(markX));
    EXPECT_NEAR(hoursAt(markX), hoursOf(rows["Moon transit"][3]), 2.0 / 60.0);
    EXPECT_NEAR(altitudeAt(markY), std::stod(rows["Moon transit"][5]), 1.0);

    const auto moon = polylines(svg, "Moon");
    ASSERT_FALSE(moon.empty());
    const Vertex last = moon.back().back();
    EXPECT_NEAR(altitudeAt(last.y), 0.0, 0.05);
    EXPECT_NEAR(hoursAt(last.x), hoursOf(rows["Moon set"][3]), 3.0 / 60.0);
}

// The text fits the 80 columns of the screen.
TEST(TonightE2E, TheTextFitsTheScreen) {
    TempDirectory dir;
    const ProgramRun text = runProgram("", dir.path(), "C.UTF-8", with(kChicago, {"tonight"}));
    ASSERT_EQ(text.exitStatus, 0) << text.errors;
    for (const std::string& line : linesOf(text.terminal)) EXPECT_LE(columnsOf(line), 80u) << line;
    EXPECT_NE(text.terminal.find("TONIGHT 2027-03-20\n"), std::string::npos) << text.terminal;
}

// 65 degrees north at midsummer: the Sun sets for two hours and no twilight ends; the
// text says so rather than give times, no star is listed, and the pages keep their words
// apart and within the margins.
TEST(TonightE2E, ANightWithoutDarkness) {
    TempDirectory dir;
    const std::vector<std::string> north = {"tonight", "--start", "2027-06-21", "--lat", "65", "--lon", "25", "--zone", "Europe/Helsinki"};
    const ProgramRun text = runProgram("", dir.path(), "C.UTF-8", north);
    ASSERT_EQ(text.exitStatus, 0) << text.errors;
    EXPECT_NE(text.screen.find("No full darkness: at its lowest the Sun is -"), std::string::npos) << text.screen;
    EXPECT_EQ(text.screen.find("Bright stars"), std::string::npos) << text.screen;
    for (const auto& place : {north, std::vector<std::string>{"tonight", "--start", "2027-03-20", "--lat", "-33.87", "--lon", "151.21",
                                                              "--zone", "Australia/Sydney"}}) {
        const ProgramRun pdf = runProgram("", dir.path(), "C.UTF-8", with({"--format", "pdf", "--output", "t.pdf"}, place));
        ASSERT_EQ(pdf.exitStatus, 0) << pdf.errors;
        const PdfFacts facts = pdfFacts(dir, "t.pdf");
        EXPECT_EQ(facts.pages, 1);
        EXPECT_TRUE(facts.fontsEmbedded);
        EXPECT_EQ(facts.wordsOutsideMargins, 0);
        EXPECT_EQ(facts.wordsOverlapping, 0);
    }
}

TEST(TonightE2E, UsageErrors) {
    TempDirectory dir;
    const ProgramRun noZone = runProgram("", dir.path(), "C.UTF-8", {"tonight", "--lat", "41.88", "--lon", "-87.63"});
    EXPECT_EQ(noZone.exitStatus, 2);
    EXPECT_NE((noZone.screen + noZone.errors).find("give --zone (or --zd)"), std::string::npos);
    const ProgramRun noPlace = runProgram("", dir.path(), "C.UTF-8", {"tonight", "--zone", "America/Chicago"});
    EXPECT_EQ(noPlace.exitStatus, 2);
    const ProgramRun unknown = runProgram("", dir.path(), "C.UTF-8", with({"--object", "Jupitre"}, with(kChicago, {"tonight"})));
    EXPECT_EQ(unknown.exitStatus, 1);
    EXPECT_NE((unknown.screen + unknown.errors).find("Name not found: Jupitre"), std::string::npos) << unknown.screen;
}

}  // namespace
}  // namespace sx::test
