#include "draw/world_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "astrometry/angles.h"
#include "data/constants.h"
#include "data/world_coastlines.h"

namespace sx::draw {

namespace {

using data::kRadiansPerDegree;
using astro::wrap180;

constexpr Colour kCoast{0.25, 0.25, 0.25}, kBorder{0.55, 0.55, 0.55}, kGraticule{0.78, 0.78, 0.78}, kLabel{0.35, 0.35, 0.35};

// "30°N", "120°W", "0°".
std::string degreesLabel(double v, bool latitude) {
    const long long d = std::llround(std::fabs(v));
    std::string text = std::to_string(d) + "\u00b0";
    if (d != 0 && d != 180) text += latitude ? (v < 0.0 ? "S" : "N") : (v < 0.0 ? "W" : "E");
    return text;
}

// The part of the segment inside the rectangle (Liang-Barsky): the fractions t0..t1 of
// the way from the first point; false when none is.
bool clipFractions(double x1, double y1, double x2, double y2, double bx0, double by0, double bx1, double by1, double& t0,
                   double& t1) {
    t0 = 0.0;
    t1 = 1.0;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - bx0, bx1 - x1, y1 - by0, by1 - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// Builds the visible pieces of a line from its points in turn.
// Douglas and Peucker's thinning: which of `count` points to keep so that every point lies
// within `tolerance` of the line through those kept; `point(k)` gives the k-th as (x, y).
template <typename Point>
std::vector<bool> keptPoints(std::size_t count, const Point& point, double tolerance) {
    std::vector<bool> keep(count, false);
    if (count == 0) return keep;
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, count - 1}};
    while (!spans.empty()) {
        const auto [a, b] = spans.back();
        spans.pop_back();
        const auto [ax, ay] = point(a);
        const auto [bx, by] = point(b);
        const double dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
        double worst = -1.0;
        std::size_t at = a;
        for (std::size_t k = a + 1; k < b; ++k) {
            const auto [x, y] = point(k);
            const double px = x - ax, py = y - ay;
            const double d = length > 0.0 ? std::fabs(px * dy - py * dx) / length : std::hypot(px, py);
            if (d > worst) worst = d, at = k;
        }
        if (worst > tolerance) {
            keep[at] = true;
            spans.emplace_back(a, at);
            spans.emplace_back(at, b);
        }
    }
    return keep;
}

class Pieces {
public:
    Pieces(std::vector<std::vector<std::pair<double, double>>>& out, bool thinned) : out_(out), thinned_(thinned) {}
    // The 1:50m coastlines have many more points than a page shows, and each costs the PDF
    // and the SVG their bytes: a point nearer the last one kept than kLeastStep is held
    // back, and each closed piece is thinned by Douglas and Peucker's method to within
    // kTolerance of its line. Both are well under the width of the thinnest line drawn.
    static constexpr double kLeastStep = 0.25, kTolerance = 0.25;
    void add(double x, double y) {
        if (!open_) {
            out_.emplace_back();
            open_ = true;
            held_ = false;
        }
        auto& piece = out_.back();
        if (thinned_ && !piece.empty() && std::hypot(piece.back().first - x, piece.back().second - y) < kLeastStep) {
            if (piece.back().first != x || piece.back().second != y) {
                heldX_ = x, heldY_ = y;
                held_ = true;
            }
            return;
        }
        piece.emplace_back(x, y);
        held_ = false;
    }
    void close() {
        if (open_ && held_) out_.back().emplace_back(heldX_, heldY_);
        if (open_ && out_.back().size() < 2) out_.pop_back();
        else if (open_ && thinned_) thin(out_.back());
        open_ = false;
        held_ = false;
    }

private:
    std::vector<std::vector<std::pair<double, double>>>& out_;
    bool open_ = false;
    bool thinned_ = false;
    bool held_ = false;
    double heldX_ = 0.0, heldY_ = 0.0;

    // The points each within kTolerance of the line through those kept.
    static void thin(std::vector<std::pair<double, double>>& piece) {
        if (piece.size() < 3) return;
        const std::vector<bool> keep = keptPoints(piece.size(), [&](std::size_t k) { return piece[k]; }, kTolerance);
        std::size_t n = 0;
        for (std::size_t k = 0; k < piece.size(); ++k)
            if (keep[k]) piece[n++] = piece[k];
        piece.resize(n);
    }
};

}  // namespace

WorldMap WorldMap::orthographic(GeoPoint centre, double cx, double cy, double radius) {
    WorldMap m;
    m.orthographic_ = true;
    m.centre_ = centre;
    m.sinLat0_ = std::sin(centre.latitude * kRadiansPerDegree);
    m.cosLat0_ = std::cos(centre.latitude * kRadiansPerDegree);
    m.cx_ = cx, m.cy_ = cy, m.radius_ = radius;
    return m;
}

WorldMap WorldMap::orthographicDetail(GeoPoint centre, const std::vector<GeoPoint>& fit, double x0, double y0, double x1,
                                      double y1) {
    WorldMap m = orthographic(centre, (x0 + x1) / 2.0, (y0 + y1) / 2.0, 1.0);
    double most = 0.05;
    const double halfWidth = (x1 - x0) / 2.0, halfHeight = (y1 - y0) / 2.0;
    for (const GeoPoint& p : fit) {
        double x = 0.0, y = 0.0, z = 0.0;
        m.place(p, x, y, z);
        most = std::max({most, std::fabs(x - m.cx_) * halfHeight / halfWidth, std::fabs(y - m.cy_)});
    }
    m.radius_ = 0.88 * halfHeight / std::min(most, 1.0);
    m.cut_ = true;
    m.x0_ = x0, m.y0_ = y0, m.x1_ = x1, m.y1_ = y1;
    return m;
}

WorldMap WorldMap::detail(double south, double north, double west, double east, double x0, double y0, double x1, double y1) {
    WorldMap m;
    m.orthographic_ = false;
    m.south_ = south, m.north_ = north, m.west_ = west, m.east_ = east;
    m.x0_ = x0, m.y0_ = y0, m.x1_ = x1, m.y1_ = y1;
    double width = east - west;
    if (width <= 0.0) width += 360.0;
    m.centre_ = GeoPoint{(south + north) / 2.0, wrap180(west + width / 2.0)};
    const double stretch = std::max(0.05, std::cos(m.centre_.latitude * kRadiansPerDegree));
    m.scale_ = std::min((x1 - x0) / (width * stretch), (y1 - y0) / (north - south));
    m.cosLat0_ = stretch;
    m.cx_ = (x0 + x1) / 2.0, m.cy_ = (y0 + y1) / 2.0;
    return m;
}

void WorldMap::place(GeoPoint p, double& x, double& y, double& seen) const {
    const double dl = wrap180(p.longitude - centre_.longitude);
    if (orthographic_) {
        const double phi = p.latitude * kRadiansPerDegree, l = dl * kRadiansPerDegree;
        const double cp = std::cos(phi), sp = std::sin(phi), cl = std::cos(l);
        x = cx_ + radius_ * cp * std::sin(l);
        y = cy_ - radius_ * (cosLat0_ * sp - sinLat0_ * cp * cl);
        seen = sinLat0_ * sp + cosLat0_ * cp * cl;
        return;
    }
    x = cx_ + dl * cosLat0_ * scale_;
    y = cy_ - (p.latitude - centre_.latitude) * scale_;
    seen = std::min({x - x0_, x1_ - x, y - y0_, y1_ - y});
}

bool WorldMap::project(GeoPoint p, double& x, double& y) const {
    double seen = 0.0;
    place(p, x, y, seen);
    if (cut_ && (x < x0_ || x > x1_ || y < y0_ || y > y1_)) return false;
    return seen >= 0.0;
}

void WorldMap::drawLine(Canvas& canvas, const std::vector<GeoPoint>& line, Colour c, double width, bool dashed,
                        std::string_view tag) const {
    drawPieces(canvas, line, c, width, dashed, tag, false, nullptr);
}

void WorldMap::drawCurve(Canvas& canvas, const std::vector<GeoPoint>& line, Colour c, double width, bool dashed,
                         std::string_view tag) const {
    drawPieces(canvas, line, c, width, dashed, tag, true, nullptr);
}

void WorldMap::drawPieces(Canvas& canvas, const std::vector<GeoPoint>& line, Colour c, double width, bool dashed,
                          std::string_view tag, bool thinned, Lines* gathered) const {
    std::vector<std::vector<std::pair<double, double>>> pieces;
    Pieces out(pieces, thinned);
    double px = 0.0, py = 0.0, pz = -1.0, plon = 0.0;
    for (std::size_t k = 0; k < line.size(); ++k) {
        double x = 0.0, y = 0.0, z = 0.0;
        place(line[k], x, y, z);
        const double lon = wrap180(line[k].longitude - centre_.longitude);
        if (k > 0) {
            if (orthographic_) {
                // The orthographic view is linear in the point's direction: the chord's
                // crossing of the limb is where z, x and y pass 0 together.
                if (pz >= 0.0 && z >= 0.0) {
                    out.add(px, py);
                    out.add(x, y);
                } else if (pz >= 0.0 || z >= 0.0) {
                    const double f = pz / (pz - z);
                    const double ex = px + f * (x - px), ey = py + f * (y - py);
                    if (pz >= 0.0) {
                        out.add(px, py);
                        out.add(ex, ey);
                        out.close();
                    } else {
                        out.add(ex, ey);
                        out.add(x, y);
                    }
                }
            } else if (std::fabs(lon - plon) > 180.0) {
                out.close();  // across the far side of the globe from the detail
            } else {
                double t0 = 0.0, t1 = 1.0;
                if (clipFractions(px, py, x, y, x0_, y0_, x1_, y1_, t0, t1)) {
                    if (t0 > 0.0) out.close();
                    out.add(px + t0 * (x - px), py + t0 * (y - py));
                    out.add(px + t1 * (x - px), py + t1 * (y - py));
                    if (t1 < 1.0) out.close();
                } else {
                    out.close();
                }
            }
        }
        px = x, py = y, pz = z, plon = lon;
    }
    out.close();
    if (!cut_) {
        if (gathered) gathered->insert(gathered->end(), pieces.begin(), pieces.end());
        else for (const auto& piece : pieces) canvas.polyline(piece, c, width, dashed, tag);
        return;
    }
    // The enlarged view: each piece cut again to the rectangle.
    std::vector<std::vector<std::pair<double, double>>> inside;
    Pieces kept(inside, thinned);
    for (const auto& piece : pieces) {
        for (std::size_t k = 1; k < piece.size(); ++k) {
            const auto [ax, ay] = piece[k - 1];
            const auto [bx, by] = piece[k];
            double t0 = 0.0, t1 = 1.0;
            if (!clipFractions(ax, ay, bx, by, x0_, y0_, x1_, y1_, t0, t1)) {
                kept.close();
                continue;
            }
            if (t0 > 0.0) kept.close();
            kept.add(ax + t0 * (bx - ax), ay + t0 * (by - ay));
            kept.add(ax + t1 * (bx - ax), ay + t1 * (by - ay));
            if (t1 < 1.0) kept.close();
        }
        kept.close();
    }
    if (gathered) gathered->insert(gathered->end(), inside.begin(), inside.end());
    else for (const auto& piece : inside) canvas.polyline(piece, c, width, dashed, tag);
}

namespace {

// The world's lines thinned by Douglas and Peucker's method to within 0.08 degrees (9 km),
// for a map of under 3 points to the degree, where that is under a quarter point: made
// once, on the first such map, and kept for the run.
struct ThinnedWorld {
    std::vector<std::int16_t> points;
    std::vector<data::MapLine> lines;
};

const ThinnedWorld& thinnedWorld() {
    static const ThinnedWorld world = [] {
        constexpr double kTolerance = 8.0;  // hundredths of a degree
        ThinnedWorld out;
        const data::WorldLines all = data::worldLines();
        for (std::uint32_t n = 0; n < all.lineCount; ++n) {
            const data::MapLine& l = all.lines[n];
            const std::int16_t* p = all.points + 2 * l.first;
            const std::vector<bool> keep = keptPoints(
                l.count, [p](std::size_t k) { return std::pair<double, double>(p[2 * k], p[2 * k + 1]); }, kTolerance);
            data::MapLine thinned{static_cast<std::uint32_t>(out.points.size() / 2), 0, l.border};
            for (std::uint32_t k = 0; k < l.count; ++k)
                if (keep[k]) {
                    out.points.push_back(p[2 * k]);
                    out.points.push_back(p[2 * k + 1]);
                    ++thinned.count;
                }
            out.lines.push_back(thinned);
        }
        return out;
    }();
    return world;
}

}  // namespace

double WorldMap::pointsPerDegree() const {
    return orthographic_ ? radius_ * kRadiansPerDegree : scale_;
}

void WorldMap::drawBase(Canvas& canvas, double step) const {
    drawGraticule(canvas, step);
    data::WorldLines world = data::worldLines();
    if (pointsPerDegree() < 3.0) {
        const ThinnedWorld& thinned = thinnedWorld();
        world = data::WorldLines{thinned.points.data(), thinned.lines.data(), static_cast<std::uint32_t>(thinned.lines.size())};
    }
    std::vector<GeoPoint> line;
    // The coasts and the borders each go to the canvas at once: on a PDF page one path
    // each, not a thousand.
    Lines coasts, borders;
    for (std::uint32_t k = 0; k < world.lineCount; ++k) {
        const data::MapLine& l = world.lines[k];
        line.clear();
        for (std::uint32_t i = 0; i < l.count; ++i) {
            const std::int16_t* p = world.points + 2 * (l.first + i);
            line.push_back(GeoPoint{p[1] / 100.0, p[0] / 100.0});
        }
        drawPieces(canvas, line, l.border ? kBorder : kCoast, 0.0, false, {}, true, l.border ? &borders : &coasts);
    }
    canvas.polylines(borders, kBorder, 0.3, "border");
    canvas.polylines(coasts, kCoast, 0.45, "coast");
    if (orthographic_ && !cut_) {
        canvas.circle(cx_, cy_, radius_, Colour{0, 0, 0}, false, 0.8);
    } else {
        canvas.line(x0_, y0_, x1_, y0_, Colour{0, 0, 0}, 0.8, false);
        canvas.line(x1_, y0_, x1_, y1_, Colour{0, 0, 0}, 0.8, false);
        canvas.line(x1_, y1_, x0_, y1_, Colour{0, 0, 0}, 0.8, false);
        canvas.line(x0_, y1_, x0_, y0_, Colour{0, 0, 0}, 0.8, false);
    }
}

void WorldMap::drawGraticule(Canvas& canvas, double step) const {
    std::vector<GeoPoint> line;
    for (double lon = -180.0; lon < 180.0; lon += step) {
        line.clear();
        for (double lat = -90.0; lat <= 90.0; lat += 1.0) line.push_back(GeoPoint{lat, lon});
        drawPieces(canvas, line, kGraticule, 0.3, false, "meridian", true, nullptr);
    }
    for (double lat = -90.0 + step; lat < 90.0; lat += step) {
        line.clear();
        for (double lon = -180.0; lon <= 180.0; lon += 1.0) line.push_back(GeoPoint{lat, lon});
        drawPieces(canvas, line, kGraticule, 0.3, false, "parallel", true, nullptr);
    }
    // The labels: on the orthographic view, the parallels along the meridian of the
    // graticule nearest the centre and the meridians along the parallel nearest it; on a
    // detail, along its left and bottom edges.
    constexpr double kSize = 6.5;
    if (orthographic_) {
        const double labelLon = std::round(centre_.longitude / step) * step;
        const double labelLat = std::clamp(std::round(centre_.latitude / step) * step, -90.0 + step, 90.0 - step);
        // Near a pole the meridians crowd together: a label too near one already set is
        // left out.
        std::vector<std::pair<double, double>> placed;
        const auto label = [&](GeoPoint p, double dx, double dy, const std::string& text) {
            double x = 0.0, y = 0.0;
            if (!project(p, x, y)) return;
            for (const auto& [px, py] : placed)
                if (std::hypot(x - px, y - py) < 24.0) return;
            placed.emplace_back(x, y);
            canvas.text(x + dx, y + dy, text, kLabel, kSize, Command::Face::Sans, Command::Align::Left);
        };
        for (double lat = -90.0 + step; lat < 90.0; lat += step) label(GeoPoint{lat, labelLon}, 1.5, -1.5, degreesLabel(lat, true));
        for (double lon = -180.0; lon < 180.0; lon += step)
            if (lon != labelLon) label(GeoPoint{labelLat, lon}, 1.5, 7.0, degreesLabel(lon, false));
        return;
    }
    for (double lat = std::ceil(south_ / step) * step; lat <= north_; lat += step) {
        const double y = cy_ - (lat - centre_.latitude) * scale_;
        if (y >= y0_ && y <= y1_)
            canvas.text(x0_ - 2.0, y + 2.3, degreesLabel(lat, true), kLabel, kSize, Command::Face::Sans, Command::Align::Right);
    }
    for (double dl = std::ceil(-180.0 / step) * step; dl <= 180.0; dl += step) {
        const double lon = wrap180(dl);
        const double x = cx_ + wrap180(lon - centre_.longitude) * cosLat0_ * scale_;
        if (x >= x0_ && x <= x1_)
            canvas.text(x, y1_ + 8.0, degreesLabel(lon, false), kLabel, kSize, Command::Face::Sans, Command::Align::Centre);
    }
}

}  // namespace sx::draw
