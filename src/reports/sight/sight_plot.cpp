#include "reports/sight/sight_plot.h"

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "draw/canvas.h"
#include "draw/drawing.h"
#include "shell/drawing_module.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace sx {

namespace {

constexpr double kSize = 800.0;    // the sheet, pixels
constexpr double kMargin = 70.0;   // room for the labels
using astro::kRadiansPerDegree;

std::string angleLabel(double degrees, bool latitude) {
    const char hemisphere = latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    const long long m = std::llround(std::fabs(degrees) * 60.0);
    char text[48];
    std::snprintf(text, sizeof text, latitude ? "%02lld\u00b0%02lld\u2032%c" : "%03lld\u00b0%02lld\u2032%c", m / 60, m % 60,
                  hemisphere);
    return text;
}

// A grid spacing in minutes of arc that gives a handful of lines over `span` minutes.
double gridStep(double span) {
    for (const double step : {1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 60.0, 120.0, 300.0, 600.0})
        if (span / step <= 10.0) return step;
    return 1200.0;
}

}  // namespace

namespace {

using draw::Canvas;
using draw::RecordingCanvas;
using Colour = draw::Colour;

constexpr Colour kGrid{0.61, 0.73, 0.73}, kBlack{0, 0, 0}, kLine{0.12, 0.31, 0.82}, kAzimuth{0.53, 0.53, 0.53},
    kFix{0.82, 0.12, 0.12}, kLabel{0.2, 0.2, 0.2};

// A box on the sheet, pixels.
struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The part of the segment inside the box (Liang-Barsky); false when none is.
bool clipToBox(double& x1, double& y1, double& x2, double& y2, const Box& box) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - box.x0, box.x1 - x1, y1 - box.y0, box.y1 - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy, bx = x1 + t1 * dx, by = y1 + t1 * dy;
    x1 = ax;
    y1 = ay;
    x2 = bx;
    y2 = by;
    return true;
}

bool segmentCrossesBox(double x1, double y1, double x2, double y2, const Box& box) {
    return clipToBox(x1, y1, x2, y2, box);
}

struct Segment {
    double x1, y1, x2, y2;
};

// The sheet's points in nautical miles east and north of the DR, in the plane tangent to
// the sphere at the DR (azimuthal equidistant), which holds across the date line and
// near a pole. The grid is drawn in the same plane, so that a point plotted by its
// latitude and longitude stands where the sheet's own parallels and meridians put it.
void planeOf(double drLatitude, double drLongitude, double latitude, double longitude, double& x, double& y) {
    double distance = 0.0, bearing = 0.0;
    distanceAndBearing(drLatitude, drLongitude, latitude, longitude, distance, bearing);
    x = distance * std::sin(bearing * kRadiansPerDegree);
    y = distance * std::cos(bearing * kRadiansPerDegree);
}

// The sheet's frame: the plane's centre and scale, and the plotting area.
struct Frame {
    double drLatitude = 0.0, drLongitude = 0.0;
    double cx = 0.0, cy = 0.0;  // the plane's point at the sheet's centre, nautical miles
    double half = 10.0;         // nautical miles from the centre to each edge of the area
    double scale = 1.0;         // pixels per nautical mile
    Box area{kMargin, kMargin, kSize - kMargin, kSize - kMargin};
    double px(double x) const { return kSize / 2.0 + (x - cx) * scale; }
    double py(double y) const { return kSize / 2.0 - (y - cy) * scale; }
};

// Points further than this from the DR (a blunder's intercept) do not widen the sheet.
constexpr double kFarthest = 300.0;  // nautical miles
// The most lines whose labels are placed beside them: beyond a few dozen the sheet cannot
// show them, and placing each among all the others would take time growing as the
// square of their number.
constexpr std::size_t kMostLabelledLines = 40;

Frame frameOf(const std::vector<PlottedLine>& lines, const Fix* fix, double drLatitude, double drLongitude, double& fixX,
              double& fixY) {
    Frame f;
    f.drLatitude = drLatitude;
    f.drLongitude = drLongitude;
    std::vector<std::pair<double, double>> points = {{0.0, 0.0}};
    // Every line is drawn from the DR of the fix: the earlier lines of a running fix (or of
    // a track) advanced to the time of the fix.
    for (const PlottedLine& l : lines)
        points.emplace_back(l.intercept * std::sin(l.zn * kRadiansPerDegree), l.intercept * std::cos(l.zn * kRadiansPerDegree));
    if (fix != nullptr && fix->ok) {
        planeOf(drLatitude, drLongitude, fix->latitude, fix->longitude, fixX, fixY);
        points.emplace_back(fixX, fixY);
    }
    std::erase_if(points, [&](const auto& p) { return std::hypot(p.first, p.second) > kFarthest; });
    if (points.empty()) points.emplace_back(0.0, 0.0);
    for (const auto& [x, y] : points) {
        f.cx += x;
        f.cy += y;
    }
    f.cx /= static_cast<double>(points.size());
    f.cy /= static_cast<double>(points.size());
    for (const auto& [x, y] : points) f.half = std::max(f.half, 1.3 * std::max(std::fabs(x - f.cx), std::fabs(y - f.cy)));
    f.scale = (kSize - 2.0 * kMargin) / (2.0 * f.half);
    return f;
}

// Where a polyline first meets a vertical (x fixed) or horizontal line of the sheet.
bool meets(const std::vector<std::pair<double, double>>& points, bool vertical, double at, double& where) {
    for (std::size_t k = 1; k < points.size(); ++k) {
        const double a = vertical ? points[k - 1].first : points[k - 1].second, b = vertical ? points[k].first : points[k].second;
        if ((a - at) * (b - at) > 0.0 || a == b) continue;
        const double t = (at - a) / (b - a);
        const double other0 = vertical ? points[k - 1].second : points[k - 1].first;
        const double other1 = vertical ? points[k].second : points[k].first;
        where = other0 + t * (other1 - other0);
        return true;
    }
    return false;
}

// One curve of the grid (a parallel or a meridian) from its points in latitude and
// longitude: drawn in the plane, clipped to the area, tagged with its value; its label
// at the left edge (parallels) or below the bottom edge (meridians), kept as taken.
void gridCurve(Canvas& canvas, const Frame& f, const std::vector<std::pair<double, double>>& latLon, bool parallel,
               double value, std::vector<Box>& taken) {
    std::vector<std::pair<double, double>> pixels;
    for (const auto& [lat, lon] : latLon) {
        double x = 0.0, y = 0.0;
        planeOf(f.drLatitude, f.drLongitude, lat, lon, x, y);
        pixels.emplace_back(f.px(x), f.py(y));
    }
    char tag[48];
    std::snprintf(tag, sizeof tag, "%s %.6f", parallel ? "lat" : "lon", value);
    for (std::size_t k = 1; k < pixels.size(); ++k) {
        double x1 = pixels[k - 1].first, y1 = pixels[k - 1].second, x2 = pixels[k].first, y2 = pixels[k].second;
        if (clipToBox(x1, y1, x2, y2, f.area)) canvas.line(x1, y1, x2, y2, kGrid, 0.8, false, tag);
    }
    double where = 0.0;
    if (parallel && meets(pixels, true, f.area.x0, where) && where > f.area.y0 && where < f.area.y1) {
        const std::string label = angleLabel(value, true);
        canvas.text(4.0, where + 4.0, label, kBlack);
        taken.push_back(Box{2.0, where - 8.0, 6.0 + plottedTextWidth(label), where + 9.0});
    }
    if (!parallel && meets(pixels, false, f.area.y1, where) && where > f.area.x0 && where < f.area.x1) {
        const std::string label = angleLabel(astro::wrap180(value), false);
        canvas.text(where - 30.0, kSize - kMargin + 18.0, label, kBlack);
        taken.push_back(Box{where - 32.0, kSize - kMargin + 6.0, where - 28.0 + plottedTextWidth(label), kSize - kMargin + 23.0});
    }
}

// The grid: parallels and meridians at round minutes, curves of the plane about the DR.
// Within the sheet's reach of a pole the meridians converge: no grid is drawn there.
bool drawGrid(Canvas& canvas, const Frame& f, std::vector<Box>& taken) {
    const double reach = std::hypot(std::fabs(f.cx) + f.half, std::fabs(f.cy) + f.half) * 1.05;  // nautical miles
    const bool nearPole = std::fabs(f.drLatitude) + reach / 60.0 > 89.5;
    if (nearPole) return true;
    constexpr int kPoints = 48;
    const double south = f.drLatitude - reach / 60.0, north = f.drLatitude + reach / 60.0;
    const double cosLat = std::max(std::cos(std::max(std::fabs(south), std::fabs(north)) * kRadiansPerDegree), 1e-3);
    const double west = f.drLongitude - reach / 60.0 / cosLat, east = f.drLongitude + reach / 60.0 / cosLat;
    const double step = gridStep(2.0 * f.half);
    for (double m = std::ceil(south * 60.0 / step) * step; m <= north * 60.0; m += step) {
        std::vector<std::pair<double, double>> curve;
        for (int k = 0; k <= kPoints; ++k) curve.emplace_back(m / 60.0, west + (east - west) * k / kPoints);
        gridCurve(canvas, f, curve, true, m / 60.0, taken);
    }
    const double lonStep = gridStep(2.0 * f.half / std::max(std::cos(f.drLatitude * kRadiansPerDegree), 1e-3));
    if (east - west < 360.0)
        for (double m = std::ceil(west * 60.0 / lonStep) * lonStep; m <= east * 60.0; m += lonStep) {
            std::vector<std::pair<double, double>> curve;
            for (int k = 0; k <= kPoints; ++k) curve.emplace_back(south + (north - south) * k / kPoints, m / 60.0);
            gridCurve(canvas, f, curve, false, m / 60.0, taken);
        }
    return false;
}

// The distance in pixels from a point to a segment.
double distanceToSegment(double x, double y, const Segment& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, length2 = dx * dx + dy * dy;
    const double t = length2 > 0.0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}

// The lines: each one's azimuth line through the DR both ways (an away intercept's foot
// lies behind the DR), the line itself across it at right angles at the intercept's foot;
// all clipped to the plotting area. Lines off the area are kept as empty segments.
void drawLines(Canvas& canvas, const Frame& f, const std::vector<PlottedLine>& lines, std::vector<Segment>& lops,
               std::vector<Segment>& azimuths) {
    for (const PlottedLine& l : lines) {
        const double s = std::sin(l.zn * kRadiansPerDegree), c = std::cos(l.zn * kRadiansPerDegree);
        const double ix = l.intercept * s, iy = l.intercept * c;
        const double reach = 4.0 * f.half + std::fabs(l.intercept) + std::hypot(f.cx, f.cy);
        Segment azimuth{f.px(-reach * s), f.py(-reach * c), f.px(reach * s), f.py(reach * c)};
        if (clipToBox(azimuth.x1, azimuth.y1, azimuth.x2, azimuth.y2, f.area)) {
            canvas.line(azimuth.x1, azimuth.y1, azimuth.x2, azimuth.y2, kAzimuth, 1.0, true, "zn " + l.name);
            azimuths.push_back(azimuth);
        }
        Segment lop{f.px(ix - reach * c), f.py(iy + reach * s), f.px(ix + reach * c), f.py(iy - reach * s)};
        if (clipToBox(lop.x1, lop.y1, lop.x2, lop.y2, f.area)) {
            canvas.line(lop.x1, lop.y1, lop.x2, lop.y2, kLine, 2.0, false, "lop " + l.name);
            lops.push_back(lop);
        } else {
            lops.push_back(Segment{-1.0, -1.0, -1.0, -1.0});
        }
        if (f.area.overlaps(Box{f.px(ix) - 0.5, f.py(iy) - 0.5, f.px(ix) + 0.5, f.py(iy) + 0.5}))
            canvas.circle(f.px(ix), f.py(iy), 3.0, kLine, true, 0.0);
    }
}

// Labels placed by a search over candidate baselines: the one whose box covers least of
// what is taken (the DR, the fix and its ellipse, the grid's labels, other labels),
// crosses fewest lines, and stands nearer its own line than any other.
class LabelPlacer {
public:
    // The first `forbidden` boxes of `taken` (the grid's labels) are never covered.
    LabelPlacer(std::vector<Box>& taken, std::size_t forbidden, const std::vector<Segment>& lops,
                const std::vector<Segment>& azimuths)
        : taken_(taken), forbidden_(forbidden), lops_(lops), azimuths_(azimuths) {}
    static constexpr double kLabelHeight = 14.0;
    static Box boxAt(double x, double y, double width) { return Box{x, y - kLabelHeight + 3.0, x + width, y + 4.0}; }

    std::pair<double, double> place(const std::vector<std::pair<double, double>>& candidates, double width,
                                    std::size_t ownLine) {
        double best = 1e300;
        std::pair<double, double> at = candidates.front();
        for (const auto& candidate : candidates) {
            const double c = cost(boxAt(candidate.first, candidate.second, width), ownLine, best);
            if (c < best) {
                best = c;
                at = candidate;
            }
            if (best == 0.0) break;
        }
        taken_.push_back(boxAt(at.first, at.second, width));
        return at;
    }

private:
    // The cost of a box; stops counting once it passes `enough` (a better place is known).
    double cost(const Box& box, std::size_t ownLine, double enough) const {
        double c = 0.0;
        if (box.x0 < 2.0 || box.x1 > kSize - 2.0 || box.y0 < 40.0 || box.y1 > kSize - kMargin + 2.0) c += 100.0;
        for (std::size_t k = 0; k < taken_.size(); ++k)
            if (box.overlaps(taken_[k])) c += k < forbidden_ ? 100.0 : 10.0;
        const double own = ownLine < lops_.size() && lops_[ownLine].x1 >= 0.0 ? boxDistance(box, lops_[ownLine]) : 1e300;
        for (std::size_t j = 0; j < lops_.size() && c < enough; ++j) {
            if (j == ownLine || lops_[j].x1 < 0.0) continue;
            if (segmentCrossesBox(lops_[j].x1, lops_[j].y1, lops_[j].x2, lops_[j].y2, box)) c += 3.0;
            if (boxDistance(box, lops_[j]) <= own) c += 20.0;
        }
        for (std::size_t j = 0; j < azimuths_.size() && c < enough; ++j)
            if (segmentCrossesBox(azimuths_[j].x1, azimuths_[j].y1, azimuths_[j].x2, azimuths_[j].y2, box)) c += 1.0;
        return c;
    }

    // How near a box comes to a segment: its corners' and middle's nearest (pixels).
    static double boxDistance(const Box& b, const Segment& s) {
        double d = distanceToSegment(0.5 * (b.x0 + b.x1), 0.5 * (b.y0 + b.y1), s);
        for (const double x : {b.x0, b.x1})
            for (const double y : {b.y0, b.y1}) d = std::min(d, distanceToSegment(x, y, s));
        return d;
    }

    std::vector<Box>& taken_;
    std::size_t forbidden_;
    const std::vector<Segment>& lops_;
    const std::vector<Segment>& azimuths_;
};

void labelLines(Canvas& canvas, const std::vector<PlottedLine>& lines, const std::vector<Segment>& lops,
                LabelPlacer& placer) {
    std::size_t offSheet = 0;
    for (std::size_t k = 0; k < lines.size() && k < kMostLabelledLines; ++k) {
        const PlottedLine& l = lines[k];
        char label[160];
        std::snprintf(label, sizeof label, "%s  Zn %.1f\u00b0  a %.1f %s", l.name.c_str(), l.zn, std::fabs(l.intercept),
                      l.intercept >= 0.0 ? "T" : "A");
        const double width = plottedTextWidth(label);
        const Segment& lop = lops[k];
        if (lop.x1 < 0.0) {  // the line is off the sheet: its label goes below the sheet's edge
            const double y = kSize - 30.0 + 14.0 * static_cast<double>(offSheet++ % 2);
            canvas.text(kMargin, y, std::string(label) + "  (off the sheet)", kLabel);
            continue;
        }
        // Candidates along the line, on either side: the box's corner that faces the line
        // a few pixels from it along the normal, so that the whole box keeps at least that
        // distance and no more at its nearest point.
        std::vector<std::pair<double, double>> candidates;
        const double length = std::hypot(lop.x2 - lop.x1, lop.y2 - lop.y1);
        const double nx0 = length > 0.0 ? -(lop.y2 - lop.y1) / length : 0.0, ny0 = length > 0.0 ? (lop.x2 - lop.x1) / length : 1.0;
        constexpr double kGap = 5.0;
        for (const double t : {0.5, 0.35, 0.65, 0.2, 0.8, 0.1, 0.9, 0.05, 0.95}) {
            const double ax = lop.x1 + t * (lop.x2 - lop.x1), ay = lop.y1 + t * (lop.y2 - lop.y1);
            for (const double side : {1.0, -1.0}) {
                const double nx = side * nx0, ny = side * ny0;
                const double cornerX = ax + kGap * nx, cornerY = ay + kGap * ny;
                const double x0 = nx >= 0.0 ? cornerX : cornerX - width;
                // The box spans baseline - 11 to baseline + 4.
                const double baseline = ny <= 0.0 ? cornerY - 4.0 : cornerY + LabelPlacer::kLabelHeight - 3.0;
                candidates.emplace_back(x0, baseline);
            }
        }
        const auto [x, y] = placer.place(candidates, width, k);
        canvas.text(x, y, label, kLabel);
    }
    if (lines.size() > kMostLabelledLines)
        canvas.text(kMargin, kSize - 16.0,
                    std::to_string(lines.size() - kMostLabelledLines) + " more lines drawn without labels (in the table)", kLabel);
}

void drawSheet(Canvas& canvas, const std::vector<PlottedLine>& lines, const Fix* fix, double drLatitude,
               double drLongitude) {
    double fixX = 0.0, fixY = 0.0;
    const Frame f = frameOf(lines, fix, drLatitude, drLongitude, fixX, fixY);
    // What labels must not cover: the grid's labels, the DR and its label, the fix, its
    // ellipse and its label, each other.
    std::vector<Box> taken;
    const bool nearPole = drawGrid(canvas, f, taken);
    const std::size_t gridLabels = taken.size();
    // The scale of nautical miles.
    double bar = 1.0;
    for (const double b : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0})
        if (b * f.scale <= 200.0) bar = b;
    canvas.line(kSize - kMargin - bar * f.scale, 30.0, kSize - kMargin, 30.0, kBlack, 3.0, false);
    canvas.text(kSize - kMargin - bar * f.scale, 22.0, std::to_string(static_cast<int>(bar)) + " nautical miles", kBlack);
    auto around = [](double x, double y, double r) { return Box{x - r, y - r, x + r, y + r}; };
    canvas.circle(f.px(0), f.py(0), 5.0, kBlack, false, 2.0);
    canvas.text(f.px(0) + 8.0, f.py(0) - 8.0, "DR", kBlack);
    taken.push_back(around(f.px(0), f.py(0), 8.0));
    taken.push_back(Box{f.px(0) + 6.0, f.py(0) - 22.0, f.px(0) + 28.0, f.py(0) - 4.0});
    const bool haveFix = fix != nullptr && fix->ok;
    const double ellipseRadius = haveFix ? std::clamp(fix->semiMajor * f.scale, 4.0, kSize) : 0.0;
    if (haveFix) taken.push_back(around(f.px(fixX), f.py(fixY), ellipseRadius));
    std::vector<Segment> lops, azimuths;
    drawLines(canvas, f, lines, lops, azimuths);
    LabelPlacer placer(taken, gridLabels, lops, azimuths);
    std::string fixLabel;
    std::pair<double, double> fixLabelAt;
    if (haveFix) {
        fixLabel = "FIX " + angleLabel(fix->latitude, true) + " " + angleLabel(astro::wrap180(fix->longitude), false);
        const double w = plottedTextWidth(fixLabel), x = f.px(fixX), y = f.py(fixY), r = ellipseRadius + 6.0;
        fixLabelAt = placer.place({{x + r, y + 4.0}, {x - r - w, y + 4.0}, {x - w / 2.0, y + r + 12.0}, {x - w / 2.0, y - r},
                                   {x + r, y + r + 10.0}, {x - r - w, y + r + 10.0}, {x + r, y - r}, {x - r - w, y - r}},
                                  w, lines.size());
    }
    labelLines(canvas, lines, lops, placer);
    if (haveFix) {
        canvas.ellipse(f.px(fixX), f.py(fixY), std::clamp(fix->semiMajor * f.scale, 1.0, kSize),
                       std::clamp(fix->semiMinor * f.scale, 1.0, kSize), fix->orientation - 90.0, kFix);
        canvas.circle(f.px(fixX), f.py(fixY), 4.0, kFix, true, 0.0);
        canvas.text(fixLabelAt.first, fixLabelAt.second, fixLabel, kFix);
    }
    canvas.text(kMargin, 22.0, "Plotting sheet: DR " + angleLabel(drLatitude, true) + " " +
                                   angleLabel(astro::wrap180(drLongitude), false) +
                                   (nearPole ? "  (near the pole: no grid; north is up at the DR)" : ""), kBlack);
}

}  // namespace

double plottedTextWidth(const std::string& utf8) {
    // Advance widths of DejaVu Sans in ems, by kind of character: the figures are all
    // 0.636, the blank and the full stop 0.318; letters taken at their kind's mean.
    double ems = 0.0;
    for (std::size_t k = 0; k < utf8.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(utf8[k]);
        if ((c & 0xC0) == 0x80) continue;
        if (c == ' ' || c == '.' || c == ',' || c == ':' || c == '\'') ems += 0.318;
        else if (c >= '0' && c <= '9') ems += 0.636;
        else if (c >= 'A' && c <= 'Z') ems += 0.72;
        else if (c >= 'a' && c <= 'z') ems += 0.60;
        else if (c == 0xC2 && k + 1 < utf8.size() && static_cast<unsigned char>(utf8[k + 1]) == 0xB0) ems += 0.50;  // degree
        else if (c == 0xE2) ems += 0.35;  // the prime
        else ems += 0.65;
    }
    return 12.0 * ems + 2.0;
}

std::string plottingSheetSvg(const std::vector<PlottedLine>& lines, const Fix* fix, double drLatitude,
                             double drLongitude) {
    draw::SvgCanvas canvas(kSize, kSize, "Plotting sheet");
    drawSheet(canvas, lines, fix, drLatitude, drLongitude);
    return canvas.finish();
}

std::string plottingSheetPdf(const std::vector<PlottedLine>& lines, const Fix* fix, double drLatitude,
                             double drLongitude) {
    std::string error;
    const draw::Api* api = drawingApi(error);
    if (api == nullptr) return {};
    RecordingCanvas canvas;
    drawSheet(canvas, lines, fix, drLatitude, drLongitude);
    return api->drawingPdf(canvas.commands, kSize);
}

}  // namespace sx
