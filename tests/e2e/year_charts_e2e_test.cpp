// The year's charts read back: the visibility diagram's Venus against the rise and set
// tables, the Moon calendar's first quarter in each hemisphere, and the pages.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"
#include "e2e/svg_reading.h"

namespace sx::test {
namespace {

const std::vector<std::string> kChicago = {"--lat", "41.88", "--lon", "-87.63", "--zone", "America/Chicago"};

std::vector<std::string> run2027(const std::vector<std::string>& place, const std::vector<std::string>& rest) {
    std::vector<std::string> a = {"--year", "2027", "yearcharts"};
    a.insert(a.end(), place.begin(), place.end());
    a.insert(a.end(), rest.begin(), rest.end());
    return a;
}

// Minutes of the zone's clock from an ISO time with offset, "2027-10-01T19:12:03-05:00".
double minutesOf(const std::string& iso) { return std::stoi(iso.substr(11, 2)) * 60.0 + std::stoi(iso.substr(14, 2)) + std::stoi(iso.substr(17, 2)) / 60.0; }

// The day of 2027 (0 for January 1) of an ISO date.
int dayOfYear(const std::string& iso) {
    static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return before[std::stoi(iso.substr(5, 2)) - 1] + std::stoi(iso.substr(8, 2)) - 1;
}

// Where Venus's set curve crosses the end of evening civil twilight on the diagram (the
// day of the year, read from its height against the months' labels), and where the tables
// say it does: the first evening its set comes after the twilight's end, or before it.
TEST(YearChartsE2E, VenusSetsAtTheEndOfTwilightWhenTheTablesSaySo) {
    TempDirectory dir;
    const ProgramRun drawn = runProgram("", dir.path(), "C.UTF-8", run2027(kChicago, {"--chart", "visibility", "--format", "svg", "--output", "v.svg"}));
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.errors;
    const std::string svg = dir.read("v.svg");
    double jan = NAN, dec = NAN;
    for (const DrawnText& t : texts(svg)) {
        if (t.text == "Jan") jan = t.y - 8.0;
        if (t.text == "Dec") dec = t.y - 8.0;
    }
    ASSERT_FALSE(std::isnan(jan) || std::isnan(dec));
    const double perDay = (dec - jan) / 334.0;
    const auto dayAt = [&](double y) { return (y - jan) / perDay - 0.5; };
    // The two curves, night by night: the x of each at each night's height.
    std::map<long, double> venus, twilight;
    for (const auto& line : polylines(svg, "Venus set"))
        for (const Vertex& v : line) venus[std::lround(dayAt(v.y))] = v.x;
    for (const auto& line : polylines(svg, "evening civil twilight"))
        for (const Vertex& v : line) twilight[std::lround(dayAt(v.y))] = v.x;
    std::vector<long> drawnCrossings;
    long previousDay = -10;
    double previous = NAN;
    for (const auto& [day, x] : venus) {
        if (!twilight.count(day)) continue;
        const double d = x - twilight[day];
        if (day == previousDay + 1 && !std::isnan(previous) && (d > 0.0) != (previous > 0.0)) drawnCrossings.push_back(day);
        previous = d, previousDay = day;
    }
    ASSERT_FALSE(drawnCrossings.empty()) << "Venus's set never meets the end of civil twilight on the diagram";

    // The tables: Venus's set and the Sun's evening civil twilight, date by date.
    std::vector<std::string> tables = kChicago;
    tables.insert(tables.end(), {"--start", "2027-01-01", "--lines", "365", "--format", "csv"});
    std::vector<std::string> venusTable = {"riseset", "--object", "Venus"}, sunTable = {"riseset", "--object", "Sun", "--twilight"};
    venusTable.insert(venusTable.end(), tables.begin(), tables.end());
    sunTable.insert(sunTable.end(), tables.begin(), tables.end());
    const auto v = csvTable(runProgram("", dir.path(), "C.UTF-8", venusTable).screen);
    const auto s = csvTable(runProgram("", dir.path(), "C.UTF-8", sunTable).screen);
    ASSERT_GE(v.size(), 366u);
    ASSERT_GE(s.size(), 366u);
    std::vector<int> tableCrossings;
    double before = NAN;
    for (std::size_t r = 1; r < v.size() && r < s.size(); ++r) {
        const std::string& set = v[r][10];
        const std::string& dusk = s[r][3];
        // An evening set: after noon.
        if (set.empty() || dusk.empty() || minutesOf(set) < 12 * 60) {
            before = NAN;
            continue;
        }
        const double d = minutesOf(set) - minutesOf(dusk);
        if (!std::isnan(before) && (d > 0.0) != (before > 0.0)) tableCrossings.push_back(dayOfYear(v[r][0]));
        before = d;
    }
    ASSERT_EQ(drawnCrossings.size(), tableCrossings.size());
    for (std::size_t k = 0; k < tableCrossings.size(); ++k) EXPECT_NEAR(drawnCrossings[k], tableCrossings[k], 1.0);
}

// 2027 January 16 at 0h: the Moon within hours of first quarter (January 15, 20:25 UT), lit
// on its west side: on the right
// for Chicago (north up), on the left for Sydney (south up); about half its disc.
TEST(YearChartsE2E, TheFirstQuarterIsLitOnTheRightInTheNorthAndOnTheLeftInTheSouth) {
    TempDirectory dir;
    const std::vector<std::string> sydney = {"--lat", "-33.87", "--lon", "151.21", "--zone", "Australia/Sydney"};
    for (const auto& [place, right] : {std::pair{kChicago, true}, std::pair{sydney, false}}) {
        SCOPED_TRACE(right ? "north" : "south");
        const ProgramRun drawn = runProgram("", dir.path(), "C.UTF-8", run2027(place, {"--chart", "moon", "--format", "svg", "--output", "m.svg"}));
        ASSERT_EQ(drawn.exitStatus, 0) << drawn.errors;
        const std::string svg = dir.read("m.svg");
        const std::size_t at = svg.find("data-of=\"moon 2027-01-16\"");
        ASSERT_NE(at, std::string::npos);
        // The disc drawn just before the lit part: its centre and radius.
        const std::size_t disc = svg.rfind("<circle ", at);
        const std::string circle = svg.substr(disc, svg.find('>', disc) - disc);
        const double cx = std::stod(attribute(circle, "cx")), r = std::stod(attribute(circle, "r"));
        const std::size_t start = svg.rfind("<polygon ", at);
        std::vector<Vertex> lit;
        std::istringstream in(attribute(svg.substr(start, svg.find('>', start) - start), "points"));
        std::string pair;
        while (in >> pair) lit.push_back(Vertex{std::stod(pair.substr(0, pair.find(','))), std::stod(pair.substr(pair.find(',') + 1))});
        double area = 0.0, mx = 0.0;
        for (std::size_t k = 0; k < lit.size(); ++k) {
            const Vertex &a = lit[k], &b = lit[(k + 1) % lit.size()];
            const double cross = a.x * b.y - b.x * a.y;
            area += cross / 2.0;
            mx += (a.x + b.x) * cross / 6.0;
        }
        const double centroid = mx / area - cx;
        EXPECT_NEAR(std::fabs(area) / (3.14159265 * r * r), 0.5, 0.07);
        EXPECT_EQ(centroid > 0.0, right) << centroid;
    }
}

TEST(YearChartsE2E, ThePagesAndTheUsage) {
    TempDirectory dir;
    const ProgramRun pdf = runProgram("", dir.path(), "C.UTF-8", run2027(kChicago, {"--format", "pdf", "--output", "y.pdf"}));
    ASSERT_EQ(pdf.exitStatus, 0) << pdf.errors;
    const PdfFacts facts = pdfFacts(dir, "y.pdf");
    EXPECT_EQ(facts.pages, 2);
    EXPECT_TRUE(facts.fontsEmbedded);
    EXPECT_EQ(facts.wordsOutsideMargins, 0);
    EXPECT_EQ(facts.wordsOverlapping, 0);
    for (const auto& bad : {run2027(kChicago, {"--format", "svg", "--output", "x.svg"}), run2027(kChicago, {"--format", "csv"}),
                            run2027({"--lat", "41.88", "--lon", "-87.63"}, {"--format", "pdf", "--output", "x.pdf"})}) {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", bad);
        EXPECT_EQ(run.exitStatus, 2) << run.screen << run.errors;
        EXPECT_FALSE(dir.exists("x.svg") || dir.exists("x.pdf"));
    }
}

}  // namespace
}  // namespace sx::test
