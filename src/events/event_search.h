#pragma once

#include <functional>
#include <vector>

namespace sx::events {

// The bounded search for the instants at which a smooth quantity of time crosses zero or
// reaches an extreme: the rises and sets of the pages and the phenomena of the year are
// searches of this kind. The quantity is sampled on a step shorter than the time between
// its extremes; the extremes between samples are located, so that between two nodes the
// quantity is monotonic and two roots within one step are not stepped over; each root is
// then refined to a millisecond. Every loop is bounded: the search always ends.

// A millisecond, in days. The instants are printed to a tenth of a second at most; a root
// converged this far is the same whatever path the search took to it, so that a change in
// the last bits of the quantity (an equal formula evaluated in another order) cannot move a
// printed digit.
inline constexpr double kRootTolerance = 0.001 / 86400.0;
inline constexpr int kMostRootSteps = 60;  // a root is found in about 8

// rootBetween — the root of f between a and b (f(a) and f(b) of opposite signs), by regula
// falsi with the Illinois modification and a bisection step whenever it stalls, until the
// bracket is within the tolerance (at most kMostRootSteps evaluations); then the root on
// the straight line through the last bracket's ends, to the last bits of the date.
double rootBetween(const std::function<double(double)>& f, double a, double fa, double b, double fb,
                   double tolerance = kRootTolerance);

// parabolaVertex — the abscissa of the vertex of the parabola through three points (the
// middle one when they lie on a line).
double parabolaVertex(double t0, double v0, double t1, double v1, double t2, double v2);

// A quantity as the searches read it: its value at an instant (Julian Date), and whether
// the instant could be computed (false outside the editions' span).
using Quantity = std::function<bool(double t, double& value)>;

struct Root {
    double t = 0.0;
    bool rising = false;  // the quantity goes from negative to positive
};

struct Extreme {
    double t = 0.0;
    double value = 0.0;
    bool maximum = false;
};

struct Scan {
    double start = 0.0, end = 0.0;  // the events of [start, end)
    double step = 1.0;              // days between samples
    // Samples are taken from a step before the start to a step after the end, kept within
    // [first, last] (the span where the quantity can be computed).
    double first = -1e300, last = 1e300;
    // An angle wrapped to -180..180: a change of sign across the wrap (a jump of more than
    // 180) is no root, and extremes are sought in the unwrapped values.
    bool angle = false;
    // Roots are refined only between two samples (instants ta < tb) that this accepts;
    // all when it is empty. A cheap test of the samples that rejects what the caller would
    // reject at the root, before the root's refinement is paid for.
    std::function<bool(double ta, double tb)> keepBracket;
};

struct ScanResult {
    bool ok = true;  // false when an instant could not be computed
    std::vector<Root> roots;
    std::vector<Extreme> extremes;
};

// scanQuantity — every root and every extreme of q in [start, end). An extreme is
// bracketed by three samples, estimated on the parabola through them and refined as the
// root of the derivative (central differences); its value is the quantity's there.
ScanResult scanQuantity(const Quantity& q, const Scan& scan, bool wantRoots, bool wantExtremes);

}  // namespace sx::events
