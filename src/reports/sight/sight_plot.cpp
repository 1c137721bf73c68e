#include "reports/sight/sight_plot.h"

#include "astrometry/angles.h"
#include "draw/drawing.h"
#include "shell/drawing_module.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sx {

namespace {

constexpr double kSize = 800.0;    // the sheet, pixels
constexpr double kMargin = 70.0;   // room for the labels
constexpr double kDeg = M_PI / 180.0;

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Text for SVG: the characters that would start markup escaped.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
    return out;
}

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

// What the sheet is drawn on: SVG text, or a cairo surface (the PDF).
class Canvas {
public:
    virtual ~Canvas() = default;
    struct Colour {
        double r, g, b;
    };
    virtual void line(double x1, double y1, double x2, double y2, Colour c, double width, bool dashed) = 0;
    virtual void circle(double x, double y, double radius, Colour c, bool filled, double width) = 0;
    virtual void ellipse(double x, double y, double rx, double ry, double degreesClockwise, Colour c) = 0;
    virtual void text(double x, double y, const std::string& utf8, Colour c) = 0;
};

constexpr Canvas::Colour kGrid{0.61, 0.73, 0.73}, kBlack{0, 0, 0}, kLine{0.12, 0.31, 0.82}, kAzimuth{0.53, 0.53, 0.53},
    kFix{0.82, 0.12, 0.12}, kLabel{0.2, 0.2, 0.2};

std::string rgb(Canvas::Colour c) {
    char text[32];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>(c.r * 255 + 0.5), static_cast<int>(c.g * 255 + 0.5),
                  static_cast<int>(c.b * 255 + 0.5));
    return text;
}

class SvgCanvas final : public Canvas {
public:
    SvgCanvas() {
        svg_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        svg_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"800\" viewBox=\"0 0 800 800\" "
                "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
        svg_ += "<title>Plotting sheet</title>\n<rect width=\"800\" height=\"800\" fill=\"white\"/>\n";
    }
    void line(double x1, double y1, double x2, double y2, Colour c, double width, bool dashed) override {
        svg_ += "<line x1=\"" + number(x1) + "\" y1=\"" + number(y1) + "\" x2=\"" + number(x2) + "\" y2=\"" + number(y2) +
                "\" stroke=\"" + rgb(c) + "\" stroke-width=\"" + number(width) + "\"" +
                (dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
    }
    void circle(double x, double y, double radius, Colour c, bool filled, double width) override {
        svg_ += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" + number(radius) + "\" " +
                (filled ? "fill=\"" + rgb(c) + "\"" : "fill=\"none\" stroke=\"" + rgb(c) + "\" stroke-width=\"" + number(width) + "\"") +
                "/>\n";
    }
    void ellipse(double x, double y, double rx, double ry, double degreesClockwise, Colour c) override {
        svg_ += "<ellipse cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" rx=\"" + number(rx) + "\" ry=\"" + number(ry) +
                "\" transform=\"rotate(" + number(degreesClockwise) + " " + number(x) + " " + number(y) + ")\" fill=\"" + rgb(c) +
                "\" fill-opacity=\"0.15\" stroke=\"" + rgb(c) + "\" stroke-width=\"1.5\"/>\n";
    }
    void text(double x, double y, const std::string& utf8, Colour c) override {
        svg_ += "<text x=\"" + number(x) + "\" y=\"" + number(y) + "\" fill=\"" + rgb(c) + "\">" + escaped(utf8) + "</text>\n";
    }
    std::string finish() { return svg_ + "</svg>\n"; }

private:
    std::string svg_;
};

// The sheet as drawing commands for the drawing module (the PDF).
class RecordingCanvas final : public Canvas {
public:
    void line(double x1, double y1, double x2, double y2, Colour c, double width, bool dashed) override {
        draw::Command d = with(c);
        d.kind = draw::Command::Kind::Line;
        d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2, d.width = width, d.dashed = dashed;
        commands.push_back(d);
    }
    void circle(double x, double y, double radius, Colour c, bool filled, double width) override {
        draw::Command d = with(c);
        d.kind = draw::Command::Kind::Circle;
        d.x1 = x, d.y1 = y, d.radius = radius, d.filled = filled, d.width = width;
        commands.push_back(d);
    }
    void ellipse(double x, double y, double rx, double ry, double degreesClockwise, Colour c) override {
        draw::Command d = with(c);
        d.kind = draw::Command::Kind::Ellipse;
        d.x1 = x, d.y1 = y, d.radius = rx, d.radius2 = ry, d.angle = degreesClockwise;
        commands.push_back(d);
    }
    void text(double x, double y, const std::string& utf8, Colour c) override {
        draw::Command d = with(c);
        d.kind = draw::Command::Kind::Text;
        d.x1 = x, d.y1 = y, d.text = utf8;
        commands.push_back(d);
    }
    std::vector<draw::Command> commands;

private:
    static draw::Command with(Colour c) {
        draw::Command d;
        d.r = c.r, d.g = c.g, d.b = c.b;
        return d;
    }
};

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

// The width of a label in the sheet's 12-pixel sans-serif, generously (pixels).
double labelWidth(const std::string& utf8) {
    double n = 0.0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) n += 1.0;
    return 7.0 * n;
}

struct Segment {
    double x1, y1, x2, y2;
};

// The sheet's points in nautical miles east and north of the DR, in the plane tangent to
// the sphere at the DR (azimuthal equidistant), which holds across the date line and
// near a pole.
void planeOf(double drLatitude, double drLongitude, double latitude, double longitude, double& x, double& y) {
    double distance = 0.0, bearing = 0.0;
    distanceAndBearing(drLatitude, drLongitude, latitude, longitude, distance, bearing);
    x = distance * std::sin(bearing * kDeg);
    y = distance * std::cos(bearing * kDeg);
}

void drawSheet(Canvas& canvas, const std::vector<PlottedLine>& lines, const Fix* fix, double drLatitude,
               double drLongitude) {
    const double cosLat = std::max(std::cos(drLatitude * kDeg), 1e-3);
    // Points further than this from the DR (a blunder's intercept) do not widen the sheet.
    constexpr double kFarthest = 300.0;  // nautical miles
    std::vector<std::pair<double, double>> points = {{0.0, 0.0}};
    // Every line is drawn from the DR of the fix: the earlier lines of a running fix (or of
    // a track) advanced to the time of the fix.
    for (const PlottedLine& l : lines)
        points.emplace_back(l.intercept * std::sin(l.zn * kDeg), l.intercept * std::cos(l.zn * kDeg));
    double fixX = 0.0, fixY = 0.0;
    if (fix != nullptr && fix->ok) {
        planeOf(drLatitude, drLongitude, fix->latitude, fix->longitude, fixX, fixY);
        points.emplace_back(fixX, fixY);
    }
    std::erase_if(points, [&](const auto& p) { return std::hypot(p.first, p.second) > kFarthest; });
    if (points.empty()) points.emplace_back(0.0, 0.0);
    double half = 10.0;  // nautical miles at least on each side
    double cx = 0.0, cy = 0.0;
    for (const auto& [x, y] : points) {
        cx += x;
        cy += y;
    }
    cx /= static_cast<double>(points.size());
    cy /= static_cast<double>(points.size());
    for (const auto& [x, y] : points) half = std::max(half, 1.3 * std::max(std::fabs(x - cx), std::fabs(y - cy)));
    const double scale = (kSize - 2.0 * kMargin) / (2.0 * half);  // pixels per nautical mile
    auto px = [&](double x) { return kSize / 2.0 + (x - cx) * scale; };
    auto py = [&](double y) { return kSize / 2.0 - (y - cy) * scale; };
    const Box area{kMargin, kMargin, kSize - kMargin, kSize - kMargin};

    // The grid: parallels and meridians at round minutes, labelled at the edges (a
    // Mercator sheet about the DR: the meridians' spacing shrinks with the latitude).
    // Within the sheet's reach of a pole the parallels are circles and the meridians
    // radii: the sheet keeps its distances and draws no grid.
    const bool nearPole = std::fabs(drLatitude) + (std::fabs(cy) + half) / 60.0 > 89.5;
    const double step = gridStep(2.0 * half);
    const double south = std::max(drLatitude + (cy - half) / 60.0, -90.0);
    const double north = std::min(drLatitude + (cy + half) / 60.0, 90.0);
    for (double m = std::ceil(south * 60.0 / step) * step; !nearPole && m <= north * 60.0; m += step) {
        const double y = py((m / 60.0 - drLatitude) * 60.0);
        canvas.line(kMargin, y, kSize - kMargin, y, kGrid, 0.8, false);
        canvas.text(4.0, y + 4.0, angleLabel(m / 60.0, true), kBlack);
    }
    const double west = drLongitude + (cx - half) / 60.0 / cosLat, east = drLongitude + (cx + half) / 60.0 / cosLat;
    if (!nearPole && east - west < 360.0) {  // near a pole the meridians converge: no meridians drawn
        const double lonStep = gridStep((east - west) * 60.0);
        for (double m = std::ceil(west * 60.0 / lonStep) * lonStep; m <= east * 60.0; m += lonStep) {
            const double x = px((m / 60.0 - drLongitude) * 60.0 * cosLat);
            canvas.line(x, kMargin, x, kSize - kMargin, kGrid, 0.8, false);
            canvas.text(x - 30.0, kSize - kMargin + 18.0, angleLabel(astro::wrap180(m / 60.0), false), kBlack);
        }
    }
    // The scale of nautical miles.
    double bar = 1.0;
    for (const double b : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0, 200.0})
        if (b * scale <= 200.0) bar = b;
    canvas.line(kSize - kMargin - bar * scale, 30.0, kSize - kMargin, 30.0, kBlack, 3.0, false);
    canvas.text(kSize - kMargin - bar * scale, 22.0, std::to_string(static_cast<int>(bar)) + " nautical miles", kBlack);
    // What labels must not cover: the DR and its label, the fix, its ellipse and its label,
    // each other; and they should cross as few lines as they can.
    std::vector<Box> taken;
    auto around = [](double x, double y, double r) { return Box{x - r, y - r, x + r, y + r}; };
    canvas.circle(px(0), py(0), 5.0, kBlack, false, 2.0);
    canvas.text(px(0) + 8.0, py(0) - 8.0, "DR", kBlack);
    taken.push_back(around(px(0), py(0), 8.0));
    taken.push_back(Box{px(0) + 6.0, py(0) - 22.0, px(0) + 28.0, py(0) - 4.0});
    const bool haveFix = fix != nullptr && fix->ok;
    const double ellipseRadius = haveFix ? std::clamp(fix->semiMajor * scale, 4.0, kSize) : 0.0;
    if (haveFix) taken.push_back(around(px(fixX), py(fixY), ellipseRadius));
    // Each line: its azimuth line from the DR through the intercept point, and the line
    // itself across it, at right angles to the azimuth; all clipped to the plotting area.
    std::vector<Segment> lops, azimuths;
    for (const PlottedLine& l : lines) {
        const double s = std::sin(l.zn * kDeg), c = std::cos(l.zn * kDeg);
        const double ix = l.intercept * s, iy = l.intercept * c;
        const double reach = 4.0 * half + std::fabs(l.intercept);
        Segment azimuth{px(0), py(0), px(reach * s), py(reach * c)};
        if (clipToBox(azimuth.x1, azimuth.y1, azimuth.x2, azimuth.y2, area)) {
            canvas.line(azimuth.x1, azimuth.y1, azimuth.x2, azimuth.y2, kAzimuth, 1.0, true);
            azimuths.push_back(azimuth);
        }
        Segment lop{px(ix - reach * c), py(iy + reach * s), px(ix + reach * c), py(iy - reach * s)};
        if (clipToBox(lop.x1, lop.y1, lop.x2, lop.y2, area)) {
            canvas.line(lop.x1, lop.y1, lop.x2, lop.y2, kLine, 2.0, false);
            lops.push_back(lop);
        } else {
            lops.push_back(Segment{-1.0, -1.0, -1.0, -1.0});
        }
        if (area.overlaps(around(px(ix), py(iy), 0.5))) canvas.circle(px(ix), py(iy), 3.0, kLine, true, 0.0);
    }
    // A label's place: of the candidate baselines (x, y), the one whose box covers least.
    constexpr double kLabelHeight = 14.0;
    auto boxAt = [&](double x, double y, double width) { return Box{x, y - kLabelHeight + 3.0, x + width, y + 4.0}; };
    auto cost = [&](const Box& box, std::size_t ownLine) {
        double c = 0.0;
        if (box.x0 < 2.0 || box.x1 > kSize - 2.0 || box.y0 < 40.0 || box.y1 > kSize - kMargin + 2.0) c += 100.0;
        for (const Box& other : taken)
            if (box.overlaps(other)) c += 10.0;
        for (std::size_t j = 0; j < lops.size(); ++j)
            if (j != ownLine && lops[j].x1 >= 0.0 && segmentCrossesBox(lops[j].x1, lops[j].y1, lops[j].x2, lops[j].y2, box))
                c += 3.0;
        for (const Segment& z : azimuths)
            if (segmentCrossesBox(z.x1, z.y1, z.x2, z.y2, box)) c += 1.0;
        return c;
    };
    auto place = [&](const std::vector<std::pair<double, double>>& candidates, double width, std::size_t ownLine) {
        double best = 1e300;
        std::pair<double, double> at = candidates.front();
        for (const auto& candidate : candidates) {
            const double c = cost(boxAt(candidate.first, candidate.second, width), ownLine);
            if (c < best) {
                best = c;
                at = candidate;
            }
            if (best == 0.0) break;
        }
        taken.push_back(boxAt(at.first, at.second, width));
        return at;
    };
    std::string fixLabel;
    std::pair<double, double> fixLabelAt;
    if (haveFix) {
        fixLabel = "FIX " + angleLabel(fix->latitude, true) + " " + angleLabel(astro::wrap180(fix->longitude), false);
        const double w = labelWidth(fixLabel), x = px(fixX), y = py(fixY), r = ellipseRadius + 6.0;
        fixLabelAt = place({{x + r, y + 4.0}, {x - r - w, y + 4.0}, {x - w / 2.0, y + r + 12.0}, {x - w / 2.0, y - r},
                            {x + r, y + r + 10.0}, {x - r - w, y + r + 10.0}, {x + r, y - r}, {x - r - w, y - r}},
                           w, lines.size());
    }
    // The lines' labels: each beside its own line.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const PlottedLine& l = lines[k];
        char label[160];
        std::snprintf(label, sizeof label, "%s  Zn %.1f\u00b0  a %.1f %s", l.name.c_str(), l.zn, std::fabs(l.intercept),
                      l.intercept >= 0.0 ? "T" : "A");
        const double width = labelWidth(label);
        const Segment& lop = lops[k];
        if (lop.x1 < 0.0) {  // the line is off the sheet: its label goes below the sheet's edge
            const double y = kSize - 30.0 + 14.0 * static_cast<double>(k % 2);
            canvas.text(kMargin, y, std::string(label) + "  (off the sheet)", kLabel);
            continue;
        }
        std::vector<std::pair<double, double>> candidates;
        for (const double t : {0.5, 0.35, 0.65, 0.2, 0.8, 0.1, 0.9}) {
            const double ax = lop.x1 + t * (lop.x2 - lop.x1), ay = lop.y1 + t * (lop.y2 - lop.y1);
            candidates.emplace_back(ax + 6.0, ay - 6.0);
            candidates.emplace_back(ax - 6.0 - width, ay - 6.0);
            candidates.emplace_back(ax + 6.0, ay + kLabelHeight + 2.0);
            candidates.emplace_back(ax - 6.0 - width, ay + kLabelHeight + 2.0);
        }
        const auto [x, y] = place(candidates, width, k);
        canvas.text(x, y, label, kLabel);
    }
    if (haveFix) {
        canvas.ellipse(px(fixX), py(fixY), std::clamp(fix->semiMajor * scale, 1.0, kSize), std::clamp(fix->semiMinor * scale, 1.0, kSize),
                       fix->orientation - 90.0, kFix);
        canvas.circle(px(fixX), py(fixY), 4.0, kFix, true, 0.0);
        canvas.text(fixLabelAt.first, fixLabelAt.second, fixLabel, kFix);
    }
    canvas.text(kMargin, 22.0, "Plotting sheet: DR " + angleLabel(drLatitude, true) + " " +
                                   angleLabel(astro::wrap180(drLongitude), false) +
                                   (nearPole ? "  (near the pole: no grid; north is up at the DR)" : ""), kBlack);
}


}  // namespace

std::string plottingSheetSvg(const std::vector<PlottedLine>& lines, const Fix* fix, double drLatitude,
                             double drLongitude) {
    SvgCanvas canvas;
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
