// The plotting sheet read back from its SVG: the fix stands where the sheet's own grid puts
// its latitude and longitude, an away intercept's foot lies on its azimuth line, and each
// label stands nearer its own line than any other, clear of the grid's labels.
#include "reports/sight/sight_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace sx {
namespace {

struct SvgLine {
    double x1, y1, x2, y2;
    std::string of;
};
struct SvgText {
    double x, y;
    std::string text;
};
struct SvgCircle {
    double x, y, r;
    std::string fill;
};

std::vector<SvgLine> linesOf(const std::string& svg) {
    std::vector<SvgLine> lines;
    const std::regex e(R"re(<line x1="([-0-9.]+)" y1="([-0-9.]+)" x2="([-0-9.]+)" y2="([-0-9.]+)"[^>]*?(?: data-of="([^"]*)")?/>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), e); it != std::sregex_iterator(); ++it)
        lines.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
    return lines;
}

std::vector<SvgText> textsOf(const std::string& svg) {
    std::vector<SvgText> texts;
    const std::regex e(R"re(<text x="([-0-9.]+)" y="([-0-9.]+)"[^>]*>([^<]*)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), e); it != std::sregex_iterator(); ++it)
        texts.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return texts;
}

std::vector<SvgCircle> circlesOf(const std::string& svg) {
    std::vector<SvgCircle> circles;
    const std::regex e(R"re(<circle cx="([-0-9.]+)" cy="([-0-9.]+)" r="([-0-9.]+)" (?:fill="([^"]*)")?)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), e); it != std::sregex_iterator(); ++it)
        circles.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), (*it)[4]});
    return circles;
}

double distanceToSegment(double x, double y, const SvgLine& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, l2 = dx * dx + dy * dy;
    const double t = l2 > 0.0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}

// The distance from a point to the lines tagged `of` (their nearest piece).
double distanceTo(const std::vector<SvgLine>& lines, const std::string& of, double x, double y) {
    double best = 1e300;
    for (const SvgLine& l : lines)
        if (l.of == of) best = std::min(best, distanceToSegment(x, y, l));
    return best;
}

Fix fixAt(double lat, double lon) {
    Fix f;
    f.ok = true;
    f.latitude = lat;
    f.longitude = lon;
    f.semiMajor = 0.5;
    f.semiMinor = 0.3;
    return f;
}

TEST(SightPlot, TheFixStandsWhereTheSheetsGridPutsIt) {
    // The DR 200 nautical miles from the fix, north-east of it: a sheet whose grid were
    // a flat chart about the DR would put the fix's dot miles from 40 N 30 W.
    const Fix fix = fixAt(40.0, -30.0);
    const std::vector<PlottedLine> lines = {{"Vega", 42.5, -27.0, 200.0, -120.0}, {"Arcturus", 42.5, -27.0, 250.0, -150.0}};
    const std::string svg = plottingSheetSvg(lines, &fix, 42.5, -27.0);
    const std::vector<SvgLine> all = linesOf(svg);
    const SvgCircle* dot = nullptr;
    const std::vector<SvgCircle> circles = circlesOf(svg);
    for (const SvgCircle& c : circles)
        if (c.fill == "#d11f1f" && c.r == 4.0) dot = &c;
    ASSERT_NE(dot, nullptr) << svg;
    // Half a pixel is a small fraction of a mile at this scale.
    EXPECT_LT(distanceTo(all, "lat 40.000000", dot->x, dot->y), 0.5);
    EXPECT_LT(distanceTo(all, "lon -30.000000", dot->x, dot->y), 0.5);
}

TEST(SightPlot, AnAwayInterceptsFootIsOnItsAzimuthLine) {
    const std::vector<PlottedLine> lines = {{"Vega", 40.0, -30.0, 60.0, -8.0}, {"Deneb", 40.0, -30.0, 300.0, 6.0}};
    const std::string svg = plottingSheetSvg(lines, nullptr, 40.0, -30.0);
    const std::vector<SvgLine> all = linesOf(svg);
    // The feet: small filled dots in the lines' colour, one per line, in order.
    std::vector<SvgCircle> feet;
    for (const SvgCircle& c : circlesOf(svg))
        if (c.fill == "#1f4fd1" && c.r == 3.0) feet.push_back(c);
    ASSERT_EQ(feet.size(), 2u);
    EXPECT_LT(distanceTo(all, "zn Vega", feet[0].x, feet[0].y), 0.5);
    EXPECT_LT(distanceTo(all, "zn Deneb", feet[1].x, feet[1].y), 0.5);
    EXPECT_LT(distanceTo(all, "lop Vega", feet[0].x, feet[0].y), 0.5);
}

TEST(SightPlot, LabelsStandNearerTheirOwnLineAndClearOfTheGridsLabels) {
    std::mt19937 random(38);
    std::uniform_real_distribution<double> zn(0.0, 360.0), intercept(-20.0, 20.0), lat(-60.0, 60.0), lon(-180.0, 180.0);
    const char* names[] = {"Vega", "Arcturus", "Altair", "Deneb", "Spica"};
    for (int sheet = 0; sheet < 30; ++sheet) {
        const double drLat = lat(random), drLon = lon(random);
        std::vector<PlottedLine> lines;
        const int n = 3 + sheet % 3;
        for (int k = 0; k < n; ++k) lines.push_back({names[k], drLat, drLon, zn(random), intercept(random)});
        const std::string svg = plottingSheetSvg(lines, nullptr, drLat, drLon);
        const std::vector<SvgLine> all = linesOf(svg);
        const std::vector<SvgText> texts = textsOf(svg);
        std::vector<SvgText> gridLabels;
        for (const SvgText& t : texts)
            if (t.text.find("\u2032") != std::string::npos && t.text.find("Zn") == std::string::npos &&
                t.text.find("Plotting") == std::string::npos)
                gridLabels.push_back(t);
        for (const PlottedLine& l : lines) {
            const SvgText* label = nullptr;
            for (const SvgText& t : texts)
                if (t.text.rfind(l.name + "  Zn", 0) == 0) label = &t;
            ASSERT_NE(label, nullptr) << l.name;
            if (label->text.find("off the sheet") != std::string::npos) continue;
            const double width = plottedTextWidth(label->text);
            // How near the label's box comes to a line: its corners' and middle's nearest.
            auto nearness = [&](const std::string& of) {
                double d = distanceTo(all, of, label->x + width / 2.0, label->y - 4.0);
                for (const double x : {label->x, label->x + width})
                    for (const double y : {label->y - 11.0, label->y + 4.0}) d = std::min(d, distanceTo(all, of, x, y));
                return d;
            };
            const double own = nearness("lop " + l.name);
            for (const PlottedLine& other : lines) {
                if (other.name == l.name) continue;
                EXPECT_LT(own, nearness("lop " + other.name))
                    << "sheet " << sheet << ": " << l.name << "'s label is nearer " << other.name << "'s line";
            }
            for (const SvgText& g : gridLabels) {
                const bool apart = label->x + width <= g.x || g.x + plottedTextWidth(g.text) <= label->x || label->y + 4.0 <= g.y - 11.0 ||
                                   g.y + 4.0 <= label->y - 11.0;
                EXPECT_TRUE(apart) << "sheet " << sheet << ": " << label->text << " over " << g.text;
            }
        }
    }
}

}  // namespace
}  // namespace sx
