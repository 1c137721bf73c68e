#include "events/shadow_outline.h"

#include <algorithm>
#include <cmath>

#include "astrometry/angles.h"
#include "astrometry/constants.h"

namespace sx::events {

namespace sh = astro::shadow;
using astro::kRadiansPerDegree;

namespace {

// The Earth's outline in the fundamental plane: an ellipse of semi-axes 1 along x and
// rho along y, rho = sqrt(1 - e^2 cos^2 d).
double outlineRho(const sh::Elements& e) {
    const double e2 = sh::kFlattening * (2.0 - sh::kFlattening);
    return std::sqrt(1.0 - e2 * std::cos(e.d) * std::cos(e.d));
}

// Where the shadow's edge (at the limb the shadow's radius in the plane: a point there
// lies in the plane) cuts the Earth's outline: the angles on the outline where, going
// round it anticlockwise, the outline enters the shadow and leaves it. False when the
// edge does not cut it (the shadow wholly off the Earth or wholly on it).
bool limbCrossings(const sh::Elements& e, bool umbra, double& entering, double& leaving) {
    constexpr int kSteps = 360;
    struct Table {
        double cos[kSteps + 1], sin[kSteps + 1];
    };
    static const Table table = [] {
        Table t{};
        for (int k = 0; k <= kSteps; ++k) {
            t.cos[k] = std::cos(astro::kTwoPi * k / kSteps);
            t.sin[k] = std::sin(astro::kTwoPi * k / kSteps);
        }
        return t;
    }();
    const double rho = outlineRho(e), radius = umbra ? std::fabs(e.l2) : e.l1, r2 = radius * radius;
    // Outside the shadow: the squared distance from its axis beyond the squared radius.
    const auto outsideAt = [&](double c, double s) { return (c - e.x) * (c - e.x) + (rho * s - e.y) * (rho * s - e.y) - r2; };
    const auto outside = [&](double a) { return outsideAt(std::cos(a), std::sin(a)); };
    bool haveEntering = false, haveLeaving = false;
    double previous = outsideAt(table.cos[0], table.sin[0]);
    for (int k = 1; k <= kSteps; ++k) {
        const double value = outsideAt(table.cos[k], table.sin[k]);
        if ((previous > 0.0) != (value > 0.0)) {
            double a0 = astro::kTwoPi * (k - 1) / kSteps, a1 = astro::kTwoPi * k / kSteps;
            const bool enters = previous > 0.0;
            for (int b = 0; b < 36; ++b) {
                const double mid = (a0 + a1) / 2.0;
                ((outside(mid) > 0.0) == enters ? a0 : a1) = mid;
            }
            (enters ? entering : leaving) = (a0 + a1) / 2.0;
            (enters ? haveEntering : haveLeaving) = true;
        }
        previous = value;
    }
    return haveEntering && haveLeaving;
}

ShadowPoint pointOf(const sh::Elements& e, double tt, double xi, double eta) {
    sh::Ground g;
    sh::groundOf(e, xi, eta, g, true);
    return ShadowPoint{tt, g.latitude, g.longitude};
}

// The horizon's two points at an instant (the entering crossing and the leaving one).
bool horizonPoints(const ElementsAt& at, double t, bool umbra, ShadowPoint& a, ShadowPoint& b, bool& ok) {
    sh::Elements e;
    if (!at(t, e)) {
        ok = false;
        return false;
    }
    double in = 0.0, out = 0.0;
    if (!limbCrossings(e, umbra, in, out)) return false;
    const double rho = outlineRho(e);
    a = pointOf(e, t, std::cos(in), rho * std::sin(in));
    b = pointOf(e, t, std::cos(out), rho * std::sin(out));
    return true;
}

// A limit's point at an instant, the shadow's rate from the elements a minute either side.
bool limitAt(const ElementsAt& at, double t, double side, bool umbra, ShadowPoint& p, bool& ok) {
    constexpr double h = 60.0 / 86400.0;
    sh::Elements e, before, after;
    if (!at(t, e) || !at(t - h, before) || !at(t + h, after)) {
        ok = false;
        return false;
    }
    sh::Ground g;
    if (!sh::limitOf(e, (after.x - before.x) / (2.0 * h), (after.y - before.y) / (2.0 * h), side, umbra, g)) return false;
    p = ShadowPoint{t, g.latitude, g.longitude};
    return true;
}

// The instant between `has` (where `present` holds) and `hasNot` where it stops holding,
// to a second.
template <typename Present>
double boundary(double has, double hasNot, const Present& present) {
    while (std::fabs(hasNot - has) > 1.0 / 86400.0) {
        const double mid = (has + hasNot) / 2.0;
        (present(mid) ? has : hasNot) = mid;
    }
    return has;
}

// The instants of the trace: every `step` from `begin`, and `end`.
std::vector<double> instants(double begin, double end, double step) {
    std::vector<double> out;
    for (double t = begin; t < end - 1e-9; t += step) out.push_back(t);
    out.push_back(end);
    return out;
}

void traceLimit(const ElementsAt& at, const std::vector<double>& times, double side, bool umbra,
                std::vector<std::vector<ShadowPoint>>& pieces, bool& ok) {
    std::vector<ShadowPoint> piece;
    bool previous = false;
    double previousT = times.front();
    const auto present = [&](double t) {
        ShadowPoint p;
        return limitAt(at, t, side, umbra, p, ok);
    };
    for (const double t : times) {
        ShadowPoint p;
        const bool here = limitAt(at, t, side, umbra, p, ok);
        if (here && !previous && t != times.front()) {
            // The limit comes onto the Earth between the samples.
            ShadowPoint edge;
            if (limitAt(at, boundary(t, previousT, present), side, umbra, edge, ok)) piece.push_back(edge);
        }
        if (!here && previous) {
            ShadowPoint edge;
            if (limitAt(at, boundary(previousT, t, present), side, umbra, edge, ok)) piece.push_back(edge);
            if (piece.size() >= 2) pieces.push_back(std::move(piece));
            piece.clear();
        }
        if (here) piece.push_back(p);
        previous = here;
        previousT = t;
    }
    if (piece.size() >= 2) pieces.push_back(std::move(piece));
}

// The curves of the horizon; a curve that runs from the first instant starts at `first`
// (where the shadow touches the Earth, its edge meeting the limb in one point), one that
// runs to the last ends at `last`.
void traceHorizon(const ElementsAt& at, const std::vector<double>& times, bool umbra, const ShadowPoint& first,
                  const ShadowPoint& last, std::vector<std::vector<ShadowPoint>>& curves, bool& ok) {
    std::vector<ShadowPoint> entering, leaving;
    const auto present = [&](double t) {
        ShadowPoint a, b;
        return horizonPoints(at, t, umbra, a, b, ok);
    };
    // A closed curve: along the entering crossings, back along the leaving ones.
    const auto close = [&] {
        if (entering.size() + leaving.size() >= 3) {
            std::vector<ShadowPoint> curve = entering;
            curve.insert(curve.end(), leaving.rbegin(), leaving.rend());
            curve.push_back(curve.front());
            curves.push_back(std::move(curve));
        }
        entering.clear();
        leaving.clear();
    };
    bool previous = false;
    double previousT = times.front();
    for (const double t : times) {
        ShadowPoint a, b;
        const bool here = horizonPoints(at, t, umbra, a, b, ok);
        if (here != previous && t != times.front()) {
            ShadowPoint ea, eb;
            const double edge = here ? boundary(t, previousT, present) : boundary(previousT, t, present);
            if (horizonPoints(at, edge, umbra, ea, eb, ok)) {
                entering.push_back(ea);
                leaving.push_back(eb);
            }
            if (!here && t == times.back() && !std::isnan(last.tt)) entering.push_back(last);
            if (!here) close();
        }
        if (t == times.front() && !std::isnan(first.tt)) entering.push_back(first);
        if (here) {
            entering.push_back(a);
            leaving.push_back(b);
        }
        previous = here;
        previousT = t;
    }
    if (!std::isnan(last.tt) && !entering.empty()) entering.push_back(last);
    close();
}

// Where the shadow touches the Earth at an instant it first or last does: the point of
// the outline nearest the axis.
ShadowPoint touchingPoint(const ElementsAt& at, double t, bool& ok) {
    sh::Elements e;
    if (!at(t, e)) {
        ok = false;
        return ShadowPoint{NAN, 0.0, 0.0};
    }
    double nx = 0.0, ny = 0.0;
    sh::outlineDistance(e, e.x, e.y, nx, ny);
    return pointOf(e, t, nx, ny);
}

}  // namespace

bool traceOutline(const ElementsAt& at, double begin, double end, double step, bool umbra, ShadowOutline& out) {
    bool ok = true;
    if (!(end > begin)) return true;
    out.first = touchingPoint(at, begin, ok);
    out.last = touchingPoint(at, end, ok);
    const std::vector<double> times = instants(begin, end, step);
    traceLimit(at, times, 1.0, umbra, out.north, ok);
    traceLimit(at, times, -1.0, umbra, out.south, ok);
    traceHorizon(at, times, umbra, out.first, out.last, out.horizon, ok);
    return ok;
}

namespace {

// The points of the horizon's curves from the one nearest `from` to the one nearest `to`,
// the shorter way round the curve that comes nearest both.
std::vector<ShadowPoint> horizonArc(const ShadowOutline& o, const ShadowPoint& from, const ShadowPoint& to) {
    const std::vector<ShadowPoint>* best = nullptr;
    std::size_t a = 0, b = 0;
    double bestReach = INFINITY;
    for (const auto& curve : o.horizon) {
        std::size_t ia = 0, ib = 0;
        double da = INFINITY, db = INFINITY;
        for (std::size_t k = 0; k < curve.size(); ++k) {
            const double fa = groundDistanceKm(curve[k].latitude, curve[k].longitude, from.latitude, from.longitude);
            const double fb = groundDistanceKm(curve[k].latitude, curve[k].longitude, to.latitude, to.longitude);
            if (fa < da) da = fa, ia = k;
            if (fb < db) db = fb, ib = k;
        }
        if (da + db < bestReach) bestReach = da + db, best = &curve, a = ia, b = ib;
    }
    std::vector<ShadowPoint> arc;
    if (!best || best->size() < 2) return arc;
    // The curve is closed (its last point its first): steps round it modulo its length less one.
    const std::size_t n = best->size() - 1;
    const std::size_t forward = (b + n - a % n) % n, backward = (a % n + n - b % n) % n;
    const bool ahead = forward <= backward;
    for (std::size_t k = 0, i = a % n; k <= (ahead ? forward : backward); ++k, i = ahead ? (i + 1) % n : (i + n - 1) % n)
        arc.push_back((*best)[i]);
    return arc;
}

}  // namespace

std::vector<ShadowPoint> bandOutline(const ShadowOutline& o) {
    std::vector<ShadowPoint> ring;
    if (o.north.size() != 1 || o.south.size() != 1) return ring;
    const auto& north = o.north[0];
    const auto& south = o.south[0];
    ring = north;
    const std::vector<ShadowPoint> east = horizonArc(o, north.back(), south.back());
    ring.insert(ring.end(), east.begin(), east.end());
    ring.insert(ring.end(), south.rbegin(), south.rend());
    const std::vector<ShadowPoint> west = horizonArc(o, south.front(), north.front());
    ring.insert(ring.end(), west.begin(), west.end());
    return ring;
}

bool traceUmbraLimits(const ElementsAt& at, double begin, double end, double step, ShadowOutline& out) {
    bool ok = true;
    if (!(end > begin)) return true;
    const std::vector<double> times = instants(begin, end, step);
    traceLimit(at, times, 1.0, true, out.umbraNorth, ok);
    traceLimit(at, times, -1.0, true, out.umbraSouth, ok);
    return ok;
}

double groundDistanceKm(double lat1, double lon1, double lat2, double lon2) {
    const double e2 = sh::kFlattening * (2.0 - sh::kFlattening);
    const auto cartesian = [e2](double lat, double lon) {
        const double phi = lat * kRadiansPerDegree, lambda = lon * kRadiansPerDegree;
        const double n = sh::kEarthRadiusKm / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
        return astro::Vector3{n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
                              n * (1.0 - e2) * std::sin(phi)};
    };
    const double chord = astro::length(cartesian(lat1, lon1) - cartesian(lat2, lon2));
    constexpr double kMeanRadiusKm = 6371.0;
    return 2.0 * kMeanRadiusKm * std::asin(std::min(1.0, chord / (2.0 * kMeanRadiusKm)));
}

double groundAzimuth(double lat1, double lon1, double lat2, double lon2) {
    const double p1 = lat1 * kRadiansPerDegree, p2 = lat2 * kRadiansPerDegree, dl = (lon2 - lon1) * kRadiansPerDegree;
    const double a = std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl));
    return astro::wrap360(a / kRadiansPerDegree);
}

}  // namespace sx::events
