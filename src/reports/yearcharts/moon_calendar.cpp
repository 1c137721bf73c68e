// The Moon calendar of a year: each day's Moon drawn as it looks, a row for each month.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "astrometry/constants.h"
#include "reports/yearcharts/year_charts.h"
#include "shell/iso_date.h"

namespace sx {

namespace {

using draw::Colour;
using draw::Command;

constexpr Colour kInk{0.12, 0.12, 0.12}, kDark{0.30, 0.30, 0.34}, kLit{1.0, 0.97, 0.82}, kMark{0.70, 0.10, 0.10};
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The lit part of a Moon of radius r about (cx, cy): its bright limb, the half circle
// towards the Sun, and back along the terminator, the half ellipse whose semi-axis towards
// the Sun is (1 - 2k) r (k the fraction lit). `brightLimb` is the position angle of the
// bright limb's midpoint (from north through east); `north` puts north up and east to the
// left, as the sky stands for an observer of the northern hemisphere facing south; for
// the southern hemisphere both are turned round.
std::vector<std::pair<double, double>> litPart(double cx, double cy, double r, double k, double brightLimb, bool north) {
    const double chi = brightLimb * astro::kRadiansPerDegree, turn = north ? 1.0 : -1.0;
    const double ux = -std::sin(chi) * turn, uy = -std::cos(chi) * turn;  // towards the bright limb, on the page
    const double vx = -uy, vy = ux;
    std::vector<std::pair<double, double>> points;
    constexpr int kSteps = 12;  // a Moon of 6 points: a point every 1.6 points of its edge
    for (int n = 0; n <= kSteps; ++n) {
        const double t = -astro::kPi / 2.0 + astro::kPi * n / kSteps;
        const double u = r * std::cos(t), v = r * std::sin(t);
        points.emplace_back(cx + u * ux + v * vx, cy + u * uy + v * vy);
    }
    for (int n = kSteps - 1; n > 0; --n) {
        const double t = -astro::kPi / 2.0 + astro::kPi * n / kSteps;
        const double u = (1.0 - 2.0 * k) * r * std::cos(t), v = r * std::sin(t);
        points.emplace_back(cx + u * ux + v * vx, cy + u * uy + v * vy);
    }
    return points;
}

// The short mark of a phenomenon in a day's cell, and whether it gives a time.
const char* markOf(PhenomenonKind kind) {
    switch (kind) {
        case PhenomenonKind::NewMoon: return "N";
        case PhenomenonKind::FirstQuarter: return "Q1";
        case PhenomenonKind::FullMoon: return "F";
        case PhenomenonKind::LastQuarter: return "Q3";
        case PhenomenonKind::Perigee: return "P";
        case PhenomenonKind::Apogee: return "A";
        default: return "E";
    }
}

}  // namespace

void drawMoonCalendar(draw::Canvas& canvas, const YearChartData& data, double width, double height) {
    constexpr double kLeft = 64.0, kTop = 92.0, kMargin = 36.0;
    const double cellWidth = (width - kLeft - kMargin) / 31.0, cellHeight = (height - kTop - 96.0) / 12.0;
    const double radius = std::min(cellWidth, cellHeight) * 0.40;
    const bool north = data.latitude >= 0.0;
    canvas.text(kLeft, 40.0, "THE MOON IN " + std::to_string(data.year), kInk, 13.0, Command::Face::SerifBold, Command::Align::Left);
    canvas.text(kLeft, 54.0,
                std::string("Each day's Moon at 0h of ") + data.zone + ", as seen from " + data.place +
                    (north ? " (north up, east to the left)" : " (south up, east to the right)"),
                kInk, 8.5, Command::Face::SerifItalic, Command::Align::Left);
    for (int day = 1; day <= 31; ++day) {
        char label[4];
        std::snprintf(label, sizeof label, "%d", day);
        canvas.text(kLeft + (day - 0.5) * cellWidth, kTop - 6.0, label, kInk, 5.5, Command::Face::Sans, Command::Align::Centre);
    }
    for (int month = 1; month <= 12; ++month)
        canvas.text(kLeft - 6.0, kTop + (month - 1) * cellHeight + radius + 4.0, kMonths[month - 1], kInk, 8.0, Command::Face::SansBold,
                    Command::Align::Right);
    for (std::size_t k = 0; k < data.sky->moon.size() && k < data.moonDates.size(); ++k) {
        const auto& [y, m, d] = data.moonDates[k];
        const MoonLook& look = data.sky->moon[k];
        const double cx = kLeft + (d - 0.5) * cellWidth, cy = kTop + (m - 1) * cellHeight + radius + 2.0;
        canvas.circle(cx, cy, radius, kDark, true, 0.0);
        char tag[24];
        std::snprintf(tag, sizeof tag, "moon %04d-%02d-%02d", y, m, d);
        canvas.polygon(litPart(cx, cy, radius, look.illuminated, look.brightLimb, north), kLit, 1.0, tag);
        canvas.circle(cx, cy, radius, kInk, false, 0.3);
    }
    // The phases, perigees, apogees and eclipses under their days, with their clock times.
    std::vector<int> marksIn(12 * 31, 0);
    for (const Phenomenon& p : data.sky->phenomena) {
        const double local = p.ut + data.offsetDays(p.ut) + 30.0 / 86400.0;
        const std::string iso = julianToIso(local, 0);
        const int y = std::stoi(iso.substr(0, 4)), m = std::stoi(iso.substr(5, 2)), d = std::stoi(iso.substr(8, 2));
        if (y != data.year) continue;
        int& used = marksIn[static_cast<std::size_t>((m - 1) * 31 + d - 1)];
        const double cx = kLeft + (d - 0.5) * cellWidth, top = kTop + (m - 1) * cellHeight + 2.0 * radius + 9.0 + used * 12.0;
        const bool timed = p.kind <= PhenomenonKind::LastQuarter;
        canvas.text(cx, top, markOf(p.kind), p.kind == PhenomenonKind::SolarEclipse || p.kind == PhenomenonKind::LunarEclipse ? kMark : kInk,
                    5.0, Command::Face::SansBold, Command::Align::Centre);
        if (timed) canvas.text(cx, top + 5.5, iso.substr(11, 5), kInk, 4.3, Command::Face::Sans, Command::Align::Centre);
        ++used;
    }
    canvas.text(kLeft, height - 70.0,
                "N new Moon, Q1 first quarter, F full Moon, Q3 last quarter (with the zone's time); P perigee, A apogee; E an eclipse "
                "(red).",
                kInk, 7.5, Command::Face::Sans, Command::Align::Left);
    canvas.text(kLeft, height - 58.0, "The lit part of each disc faces the Sun: its fraction and its bright limb's position angle at 0h.",
                kInk, 7.5, Command::Face::Sans, Command::Align::Left);
}

}  // namespace sx
