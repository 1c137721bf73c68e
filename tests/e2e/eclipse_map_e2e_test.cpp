// The eclipse maps: the drawn path where the path table has it, the coastlines where the
// world has them, and the maps in the PDF.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/constants.h"
#include "e2e/program_run.h"
#include "e2e/svg_reading.h"

namespace sx::test {
namespace {

constexpr double kRad = data::kRadiansPerDegree;

// The globe: its frame (the largest circle drawn) and the point at its centre, so that a
// drawn point can be turned back into a latitude and longitude.
struct Globe {
    double cx = 0, cy = 0, r = 0, lat0 = 0, lon0 = 0;
    // Latitude and longitude of a drawn point; false at the limb, where the drawing's
    // resolution leaves the place uncertain.
    bool invert(Vertex v, double& lat, double& lon) const {
        const double X = (v.x - cx) / r, Y = (cy - v.y) / r, rho = std::hypot(X, Y);
        if (rho > 0.98) return false;
        const double c = std::asin(rho);
        if (rho == 0.0) {
            lat = lat0, lon = lon0;
            return true;
        }
        lat = std::asin(std::cos(c) * std::sin(lat0 * kRad) + Y * std::sin(c) * std::cos(lat0 * kRad) / rho) / kRad;
        lon = lon0 + std::atan2(X * std::sin(c), rho * std::cos(c) * std::cos(lat0 * kRad) - Y * std::sin(c) * std::sin(lat0 * kRad)) / kRad;
        lon = std::remainder(lon, 360.0);
        return true;
    }
};

Globe globeOf(const std::string& svg, double lat0, double lon0) {
    Globe g;
    g.lat0 = lat0, g.lon0 = lon0;
    for (const std::string& e : elements(svg, "<circle ")) {
        if (attribute(e, "fill") != "none") continue;
        const double r = std::stod(attribute(e, "r"));
        if (r > g.r) g.cx = std::stod(attribute(e, "cx")), g.cy = std::stod(attribute(e, "cy")), g.r = r;
    }
    return g;
}

double kmBetween(double lat1, double lon1, double lat2, double lon2) {
    const double c = std::sin(lat1 * kRad) * std::sin(lat2 * kRad) +
                     std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::cos((lon2 - lon1) * kRad);
    return 6371.0 * std::acos(std::min(1.0, c));
}

TEST(EclipseMapE2E, TheDrawnCentralLineIsThePathTablesAndTheCoastIsWhereItBelongs) {
    TempDirectory dir;
    const std::vector<std::string> span = {"phenomena", "--start", "2027-08-01", "--days", "2"};
    std::vector<std::string> map = span;
    map.insert(map.end(), {"--format", "svg", "--output", "e.svg", "--lat", "37.39", "--lon", "-5.98"});
    const ProgramRun drawn = runProgram("", dir.path(), "C.UTF-8", map);
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.errors << drawn.screen;
    const std::string svg = dir.read("e.svg");
    std::vector<std::string> table = span;
    table.insert(table.end(), {"--format", "csv", "--table", "path"});
    const ProgramRun path = runProgram("", dir.path(), "C.UTF-8", table);
    ASSERT_EQ(path.exitStatus, 0) << path.errors;
    std::vector<std::pair<double, double>> central;
    for (const auto& row : csvTable(path.screen))
        if (row.size() > 4 && row[0] != "eclipse_tt" && !row[3].empty()) central.emplace_back(std::stod(row[3]), std::stod(row[4]));
    ASSERT_GT(central.size(), 20u);
    std::vector<std::string> events = span;
    events.insert(events.end(), {"--format", "csv", "--only", "eclipses"});
    double lat0 = NAN, lon0 = NAN;
    for (const auto& row : csvTable(runProgram("", dir.path(), "C.UTF-8", events).screen))
        if (row.size() > 17 && row[2] == "solar_eclipse") lat0 = std::stod(row[16]), lon0 = std::stod(row[17]);
    ASSERT_FALSE(std::isnan(lat0));

    // The globe's central line: each vertex away from the limb is a row of the table, in
    // order, within the drawing's resolution (0.01 pt on a globe of 255 pt: 0.3 km at the
    // centre, a few km near the edge).
    const Globe globe = globeOf(svg, lat0, lon0);
    ASSERT_GT(globe.r, 100.0);
    const auto lines = polylines(svg, "central line");
    ASSERT_GE(lines.size(), 2u);  // the globe's and the detail's
    std::size_t matched = 0, next = 0;
    for (const Vertex& v : lines[0]) {
        double lat = 0, lon = 0;
        if (!globe.invert(v, lat, lon)) continue;
        double best = 1e9;
        std::size_t at = 0;
        for (std::size_t k = 0; k < central.size(); ++k) {
            const double d = kmBetween(lat, lon, central[k].first, central[k].second);
            if (d < best) best = d, at = k;
        }
        EXPECT_LT(best, 5.0) << lat << " " << lon;
        EXPECT_GE(at, next) << "the line's points in the table's order";
        next = at;
        ++matched;
    }
    EXPECT_GE(matched + 2, central.size()) << "every row of the path drawn";

    // The Strait of Gibraltar: Punta de Tarifa (36.00 N, 5.61 W) on the European shore and
    // Cape Spartel (35.79 N, 5.92 W) on the African, each within 5 km of a drawn coastline.
    for (const auto& [lat, lon] : {std::pair{36.00, -5.61}, std::pair{35.79, -5.92}}) {
        double best = 1e9;
        for (const auto& coast : polylines(svg, "coast"))
            for (const Vertex& v : coast) {
                double a = 0, b = 0;
                if (globe.invert(v, a, b)) best = std::min(best, kmBetween(lat, lon, a, b));
            }
        EXPECT_LT(best, 5.0) << lat << " " << lon;
    }
    // Seville is marked.
    EXPECT_NE(svg.find(">Observer<"), std::string::npos);
}

TEST(EclipseMapE2E, TheMapsStandInThePdfAndAnIntervalWithoutASolarEclipseIsSaid) {
    TempDirectory dir;
    const ProgramRun pdf = runProgram("", dir.path(), "C.UTF-8",
                                      {"--year", "2027", "phenomena", "--only", "eclipses", "--format", "pdf", "--output", "e.pdf"});
    ASSERT_EQ(pdf.exitStatus, 0) << pdf.errors;
    const PdfFacts facts = pdfFacts(dir, "e.pdf");
    EXPECT_TRUE(facts.fontsEmbedded);
    EXPECT_EQ(facts.wordsOutsideMargins, 0);
    ASSERT_EQ(std::system(("pdftotext -layout '" + dir.file("e.pdf") + "' '" + dir.file("e.txt") + "'").c_str()), 0);
    const std::string text = dir.read("e.txt");
    // The two solar eclipses of 2027 each have a map page after their own, and so do its
    // three lunar eclipses.
    const std::regex mapTitle("Where it is seen: the hemisphere about greatest eclipse");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), mapTitle), std::sregex_iterator()), 2);
    const std::regex lunarTitle("Where the Moon is up at each contact");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), lunarTitle), std::sregex_iterator()), 3);

    const ProgramRun none = runProgram("", dir.path(), "C.UTF-8",
                                       {"phenomena", "--start", "2027-03-01", "--days", "10", "--only", "eclipses", "--format", "svg",
                                        "--output", "n.svg"});
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_NE((none.screen + none.errors).find("No eclipse from 2027-03-01 to 2027-03-11: no map written."), std::string::npos)
        << none.screen << none.errors;
    EXPECT_FALSE(dir.exists("n.svg"));
    const ProgramRun noFile = runProgram("", dir.path(), "C.UTF-8", {"phenomena", "--start", "2027-08-01", "--format", "svg"});
    EXPECT_EQ(noFile.exitStatus, 2);
    EXPECT_NE((noFile.screen + noFile.errors).find("--format svg needs --output FILE"), std::string::npos);
}

// The occultation of Regulus of 2026 February 3: its band as the GeoJSON gives it agrees
// with what places see by their own contacts (a point of the central line sees it; half a
// degree beyond the northern limit nothing, half a degree within it the occultation), and
// its map is drawn with the band's limits and the central line.
TEST(EclipseMapE2E, AnOccultationsBandIsWhereItIsSeen) {
    TempDirectory dir;
    const std::vector<std::string> span = {"phenomena", "--start", "2026-02-03", "--days", "1", "--only", "occultations"};
    std::vector<std::string> geo = span;
    geo.insert(geo.end(), {"--format", "geojson"});
    const ProgramRun shapes = runProgram("", dir.path(), "C.UTF-8", geo);
    ASSERT_EQ(shapes.exitStatus, 0) << shapes.errors;
    // The first position of the named feature's line nearest its middle: "[lon,lat]".
    const auto middleOf = [&](const std::string& name) {
        const std::size_t feature = shapes.screen.find("\"name\":\"" + name + "\"");
        EXPECT_NE(feature, std::string::npos) << name;
        const std::size_t coordinates = shapes.screen.find("\"coordinates\":", feature);
        const std::size_t end = shapes.screen.find("]]", coordinates);
        std::vector<std::pair<double, double>> points;
        const std::regex position("\\[(-?[0-9.]+),(-?[0-9.]+)\\]");
        const std::string text = shapes.screen.substr(coordinates, end - coordinates + 1);
        for (auto m = std::sregex_iterator(text.begin(), text.end(), position); m != std::sregex_iterator(); ++m)
            points.emplace_back(std::stod((*m)[2]), std::stod((*m)[1]));
        EXPECT_GT(points.size(), 5u) << name;
        return points.empty() ? std::pair{0.0, 0.0} : points[points.size() / 2];
    };
    const auto seen = [&](double latitude, double longitude) {
        std::vector<std::string> local = span;
        local.insert(local.end(), {"--format", "csv", "--lat", std::to_string(latitude), "--lon", std::to_string(longitude)});
        return runProgram("", dir.path(), "C.UTF-8", local).screen.find("occultation_immersion") != std::string::npos;
    };
    const auto [centralLat, centralLon] = middleOf("central line");
    EXPECT_TRUE(seen(centralLat, centralLon));
    const auto [northLat, northLon] = middleOf("northern limit of the band");
    EXPECT_FALSE(seen(northLat + 0.5, northLon));
    EXPECT_TRUE(seen(northLat - 0.5, northLon));

    std::vector<std::string> map = span;
    map.insert(map.end(), {"--format", "svg", "--output", "o.svg"});
    ASSERT_EQ(runProgram("", dir.path(), "C.UTF-8", map).exitStatus, 0);
    const std::string svg = dir.read("o.svg");
    EXPECT_NE(svg.find("OCCULTATION OF REGULUS BY THE MOON"), std::string::npos);
    EXPECT_FALSE(polylines(svg, "limit").empty());
    EXPECT_FALSE(polylines(svg, "central line").empty());
}

// The lunar eclipse of 2025 September 7: places on its map's curve for P1 (the first
// curve drawn) see the Moon rise or set at P1, as the rise and set tables give it. The
// map's scales come from its graticule's labels (the meridians' at their x, the parallels'
// 2.3 points below theirs).
TEST(EclipseMapE2E, TheLunarMapsCurveIsWhereTheMoonRisesOrSetsAtP1) {
    TempDirectory dir;
    const ProgramRun drawn = runProgram("", dir.path(), "C.UTF-8",
                                        {"phenomena", "--start", "2025-09-07", "--days", "1", "--only", "eclipses", "--format", "svg",
                                         "--output", "l.svg"});
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.errors;
    const std::string svg = dir.read("l.svg");
    double x0 = NAN, x60 = NAN, y0 = NAN;
    for (const DrawnText& t : texts(svg)) {
        if (t.text == "0\u00b0" && t.x > 100.0) x0 = t.x;         // the meridian's, along the bottom
        if (t.text == "0\u00b0" && t.x < 100.0) y0 = t.y - 2.3;   // the equator's, along the left
        if (t.text == "60\u00b0E") x60 = t.x;
    }
    ASSERT_FALSE(std::isnan(x0) || std::isnan(x60) || std::isnan(y0));
    const double perDegree = (x60 - x0) / 60.0;
    const auto p1 = polylines(svg, "moon horizon");
    ASSERT_EQ(p1.size(), 7u);  // P1, U1, U2, greatest, U3, U4, P4
    const ProgramRun csv = runProgram("", dir.path(), "C.UTF-8",
                                      {"phenomena", "--start", "2025-09-07", "--days", "1", "--only", "eclipses", "--format", "csv"});
    std::string p1Time;
    for (const auto& row : csvTable(csv.screen))
        if (row.size() > 2 && row[2] == "eclipse_p1") p1Time = row[1];
    ASSERT_EQ(p1Time.size(), 21u) << csv.screen;  // 2025-09-07T15:26:56.6
    const double p1Minutes = std::stoi(p1Time.substr(11, 2)) * 60.0 + std::stoi(p1Time.substr(14, 2)) + std::stod(p1Time.substr(17)) / 60.0;
    int checked = 0;
    for (const double wanted : {-160.0, -125.0, 20.0, 50.0}) {
        // The curve's vertex nearest the meridian, as a place.
        const Vertex* best = nullptr;
        for (const Vertex& v : p1[0])
            if (!best || std::fabs((v.x - x0) / perDegree - wanted) < std::fabs((best->x - x0) / perDegree - wanted)) best = &v;
        const double lat = (y0 - best->y) / perDegree, lon = (best->x - x0) / perDegree;
        if (std::fabs(lat) > 70.0) continue;
        char latText[32], lonText[32];
        std::snprintf(latText, sizeof latText, "%.4f", lat);
        std::snprintf(lonText, sizeof lonText, "%.4f", lon);
        const ProgramRun table = runProgram("", dir.path(), "C.UTF-8",
                                            {"riseset", "--object", "Moon", "--start", "2025-09-07", "--lines", "1", "--lat", latText,
                                             "--lon", lonText, "--zone", "0", "--format", "csv"});
        ASSERT_EQ(table.exitStatus, 0) << table.errors;
        const auto rows = csvTable(table.screen);
        ASSERT_GE(rows.size(), 2u);
        double nearest = 1e9;
        for (const std::size_t column : {std::size_t{3}, std::size_t{10}, std::size_t{13}, std::size_t{17}})
            if (column < rows[1].size() && rows[1][column].size() >= 16)
                nearest = std::min(nearest, std::fabs(std::stoi(rows[1][column].substr(11, 2)) * 60.0 +
                                                      std::stoi(rows[1][column].substr(14, 2)) - p1Minutes));
        EXPECT_LT(nearest, 2.0) << lat << " " << lon << ": " << table.screen;
        ++checked;
    }
    EXPECT_GE(checked, 3);
}

}  // namespace
}  // namespace sx::test
