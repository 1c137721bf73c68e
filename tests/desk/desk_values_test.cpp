// The desk's files and its screen layout: the observer's values read as the command line
// reads them, a settings file read value by value, and report rows laid out for 80
// columns without losing a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desk/kept_sights.h"
#include "desk/observer_values.h"
#include "desk/screen_layout.h"

namespace sx {
namespace {

TEST(DeskValues, EachAnswerIsReadAsTheCommandLineReadsIt) {
    struct Case {
        ObserverField field;
        const char* text;
        const char* problem;  // the start of the message; empty: read
        const char* shown;    // as the desk shows it (code page 437 degree sign as \xF8)
    };
    const Case cases[] = {
        {ObserverField::Latitude, "41 52.8 N", "", "41\xF8" "52.8'N"},
        {ObserverField::Latitude, "41.88", "", "41\xF8" "52.8'N"},
        {ObserverField::Latitude, "95 00 N", "--lat must lie from -90 to 90, not '95 00 N'", ""},
        {ObserverField::Latitude, "41-30", "--lat takes degrees", ""},
        {ObserverField::Longitude, "87 37.8 W", "", "087\xF8" "37.8'W"},
        {ObserverField::Longitude, "272 22.2 E", "", "087\xF8" "37.8'W"},
        {ObserverField::Zone, "ZD+6", "", "ZD +6 (UT = zone time + 6 h)"},
        {ObserverField::Zone, "5.5", "", "ZD -5:30 (UT = zone time - 5:30 h)"},
        {ObserverField::Zone, "America/Chicago", "", "America/Chicago"},
        {ObserverField::Zone, "Mars/Olympus", "--zone ", ""},
        {ObserverField::Eye, "8ft", "", "2.44 m"},
        {ObserverField::Eye, "600", "--eye takes a height of eye from 0 to 500 m", ""},
        {ObserverField::IndexError, "1.5 off", "", "1.5' off the arc"},
        {ObserverField::IndexError, "2", "", "2.0' on the arc"},
        {ObserverField::Temperature, "70", "--temp takes an air temperature in Celsius from -50 to 55", ""},
        {ObserverField::Pressure, "1013", "", "1013 hPa"},
        {ObserverField::ShipTime, "2027-06-01 20:30", "", "2027-06-01 20:30"},
        {ObserverField::ShipTime, "2027-06-01T20:30Z", "the ship's time is the zone's clock", ""},
        {ObserverField::ShipTime, "2070-01-01", "the almanac covers 1961 to 2058", ""},
        {ObserverField::ShipTime, "20:30", "the ship's time is a date", ""},
    };
    for (const Case& c : cases) {
        const std::string problem = fieldProblem(c.field, c.text);
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << c.text;
        EXPECT_EQ(problem.empty(), std::string(c.problem).empty()) << c.text << ": " << problem;
        EXPECT_EQ(valueAsRead(c.field, c.text), c.shown) << c.text;
    }
}

TEST(DeskValues, ASettingsFileIsReadValueByValue) {
    ObserverValues values;
    values[ObserverField::Zone] = "ZD+6";
    values[ObserverField::Latitude] = "41 52.8 N";
    values[ObserverField::Eye] = "8ft";
    // What the desk writes it reads back whole.
    const ObserverSettings back = parseObserverSettings(settingsText(values), "SXDESK.DFT");
    EXPECT_TRUE(back.problems.empty());
    EXPECT_EQ(back.values.text, values.text);
    // A corrupt file: each bad line said, its value not set, the good ones kept.
    const ObserverSettings bad =
        parseObserverSettings("zone = ZD+6\nlat = 95 N\nwind = 20 kn\ngarbage\nzone = ZD+5\n", "SXDESK.DFT");
    ASSERT_EQ(bad.problems.size(), 4u);
    EXPECT_EQ(bad.problems[0], "SXDESK.DFT line 2: --lat must lie from -90 to 90, not '95 N'");
    EXPECT_EQ(bad.problems[1], "SXDESK.DFT line 3: 'wind' is not a value of the desk");
    EXPECT_EQ(bad.problems[2], "SXDESK.DFT line 4: not a line of name = value");
    EXPECT_EQ(bad.problems[3], "SXDESK.DFT line 5: zone is given twice; the first is kept");
    EXPECT_EQ(bad.values[ObserverField::Zone], "ZD+6");
    EXPECT_FALSE(bad.values.isSet(ObserverField::Latitude));
    EXPECT_EQ(parseObserverSettings(std::string("\xFF\xFE", 2), "SXDESK.DFT").problems.size(), 1u);
}

TEST(DeskValues, TheKeptSightsAreASightsFile) {
    const std::vector<KeptSight> sights = {{"Vega", "2027-06-01T20:40:00", "33 40.0", "", "1.2 on", "3.0", "", "", "ZD+6"},
                                           {"Sun", "2027-06-01T11:48:00", "70 01.2", "LL", "1.2 on", "3.0", "", "", "ZD+6"},
                                           {"A, \"quoted\" star", "2027-06-01T20:41:00", "30", "", "0", "3", "12", "1013", "ZD+6"}};
    const std::string text = sightsFileText(sights);
    EXPECT_EQ(text.substr(0, text.find('\r')), "body,time,hs,limb,ie,eye_m,temp_c,pressure_hpa,zone");
    std::string problem;
    const std::vector<KeptSight> back = parseKeptSights(text, "SXDESK.CSV", problem);
    EXPECT_TRUE(problem.empty()) << problem;
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].body, "A, \"quoted\" star");
    EXPECT_EQ(back[1].limb, "LL");
    for (const char* foreign : {"", "name,age\nx,1\n", "body,time,hs,limb,ie,eye_m,temp_c,pressure_hpa,zone\nVega,1\n"}) {
        EXPECT_TRUE(parseKeptSights(foreign, "SXDESK.CSV", problem).empty());
        EXPECT_FALSE(problem.empty()) << foreign;
    }
}

// The non-blank characters of rows, in order, row by row: what a reader can find on the
// screen must be all that was in the report.
std::string characters(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& r : rows)
        for (char c : r)
            if (c != ' ') all += c;
    return all;
}

TEST(DeskLayout, AWideTableIsFoldedUnderItsRowLabels) {
    std::vector<std::string> table = {
        "  UT    ARIES      VENUS      MARS       JUPITER    SATURN     URANUS     NEPTUNE    PLUTO      CERES"};
    for (int h = 0; h < 5; ++h) {
        std::string row = (h == 0 ? "  1 " : "    ") + std::string(h < 10 ? "0" : "") + std::to_string(h);
        for (int col = 0; col < 9; ++col) row += "   " + std::to_string(100 + col) + " 1" + std::to_string(h) + ".5";
        table.push_back(row);
    }
    ASSERT_GT(table[1].size(), 80u);
    const std::vector<std::string> rows = rowsForScreen(table, 80);
    for (const std::string& r : rows) EXPECT_LE(r.size(), 80u) << r;
    // The left part, an empty row, then the rest under the hours.
    ASSERT_EQ(rows.size(), 2 * table.size() + 1);
    EXPECT_EQ(rows[table.size()], "");
    EXPECT_EQ(rows[table.size() + 1].substr(0, 6), "  UT  ");
    EXPECT_EQ(rows[table.size() + 2].substr(0, 6), "  1 00");
    EXPECT_EQ(rows[table.size() + 3].substr(0, 6), "    01");
    // Each data row's numbers all there, in their order: left part, then right part.
    for (std::size_t h = 1; h < table.size(); ++h) {
        const std::string left = rows[h], right = rows[table.size() + 1 + h];
        EXPECT_EQ(characters({left, right.substr(6)}), characters({table[h]})) << table[h];
    }
}

TEST(DeskLayout, ALongSentenceIsWrappedAndShortRowsStay) {
    const std::string sentence =
        "   Warning: a weak fix: the 1-sigma ellipse is 17.4 nmi long (the lines disagree, more than they should)";
    const std::vector<std::string> rows = rowsForScreen({"Fix 41 40.0 N", sentence, ""}, 80);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "Fix 41 40.0 N");
    EXPECT_LE(rows[1].size(), 80u);
    EXPECT_EQ(rows[2].substr(0, 7), "      (");  // between clauses, three more than the row's own indent
    EXPECT_EQ(rows[3], "");
    EXPECT_EQ(characters({rows[1], rows[2]}), characters({sentence}));
    // A word longer than the screen is cut at the screen's edge.
    const std::vector<std::string> cut = rowsForScreen({std::string(100, 'x')}, 80);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].size(), 80u);
    EXPECT_EQ(characters(cut), std::string(100, 'x'));
}

}  // namespace
}  // namespace sx
