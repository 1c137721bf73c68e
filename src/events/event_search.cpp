#include "events/event_search.h"

#include <algorithm>
#include <cmath>

#include "astrometry/angles.h"

namespace sx::events {

double rootBetween(const std::function<double(double)>& f, double a, double fa, double b, double fb, double tolerance) {
    int side = 0;
    // The Illinois steps halve the value kept at one end; the true values of the last
    // bracket make its final interpolation.
    double trueA = fa, trueB = fb;
    for (int step = 0; step < kMostRootSteps && b - a > tolerance; ++step) {
        double c = (a * fb - b * fa) / (fb - fa);
        if (!(c > a && c < b)) c = 0.5 * (a + b);
        const double fc = f(c);
        if (fc == 0.0) return c;
        if ((fc < 0.0) == (fa < 0.0)) {
            a = c;
            fa = trueA = fc;
            if (side == -1) fb *= 0.5;
            side = -1;
        } else {
            b = c;
            fb = trueB = fc;
            if (side == 1) fa *= 0.5;
            side = 1;
        }
    }
    // The root within the last bracket, on the straight line through its true ends: over
    // a millisecond the quantity is a line to far below a microsecond. The midpoint would
    // leave the instant anywhere in the bracket, where the search's path happened to put
    // its ends: then the last bit of the quantity could move a printed digit.
    const double c = a + (b - a) * (trueA / (trueA - trueB));
    return c >= a && c <= b ? c : 0.5 * (a + b);
}

double parabolaVertex(double t0, double v0, double t1, double v1, double t2, double v2) {
    const double a = t1 - t0, b = t2 - t1;
    const double dp = v0 - v1, dr = v2 - v1;
    const double denominator = dp * b + dr * a;
    if (denominator == 0.0) return t1;
    return t1 + 0.5 * (dp * b * b - dr * a * a) / denominator;
}

namespace {

struct Node {
    double t = 0.0;
    double value = 0.0;     // as the quantity gives it (wrapped for an angle)
    double unwrapped = 0.0;  // continuous across the wrap of an angle
};

// The step of the central differences of an extreme's refinement, days.
constexpr double kDerivativeStep = 1.0 / 1440.0;

class Search {
public:
    Search(const Quantity& q, const Scan& scan) : q_(q), scan_(scan) {}

    ScanResult run(bool wantRoots, bool wantExtremes) {
        ScanResult out;
        if (!sample()) {
            out.ok = false;
            return out;
        }
        std::vector<Node> extremeNodes;
        for (std::size_t k = 1; k + 1 < nodes_.size(); ++k) {
            const double a = nodes_[k - 1].unwrapped, b = nodes_[k].unwrapped, c = nodes_[k + 1].unwrapped;
            if ((b - a) * (c - b) > 0.0 || (b == a && c == b)) continue;
            const bool maximum = b >= a && b >= c;
            Extreme e;
            if (!locateExtreme(k, maximum, e)) {
                out.ok = false;
                return out;
            }
            if (!extremeNodes.empty() && std::fabs(extremeNodes.back().t - e.t) < 1e-6) continue;
            Node n;
            n.t = e.t;
            n.value = e.value;
            n.unwrapped = nodes_[k].unwrapped + wrapped(e.value - nodes_[k].value);
            extremeNodes.push_back(n);
            if (wantExtremes && e.t >= scan_.start && e.t < scan_.end) out.extremes.push_back(e);
        }
        if (wantRoots) {
            std::vector<Node> all = nodes_;
            all.insert(all.end(), extremeNodes.begin(), extremeNodes.end());
            std::sort(all.begin(), all.end(), [](const Node& x, const Node& y) { return x.t < y.t; });
            for (std::size_t k = 0; k + 1 < all.size() && ok_; ++k) {
                const double va = all[k].value, vb = all[k + 1].value;
                if ((va < 0.0) == (vb < 0.0) || va == vb) continue;
                if (scan_.angle && std::fabs(vb - va) > 180.0) continue;  // the wrap, not a root
                if (scan_.keepBracket && !scan_.keepBracket(all[k].t, all[k + 1].t)) continue;
                const double t = rootBetween([&](double u) { return value(u); }, all[k].t, va, all[k + 1].t, vb);
                if (!ok_) break;
                if (t >= scan_.start && t < scan_.end) out.roots.push_back(Root{t, va < 0.0});
            }
        }
        out.ok = ok_;
        return out;
    }

private:
    double wrapped(double d) const { return scan_.angle ? astro::wrap180(d) : d; }

    double value(double t) {
        double v = 0.0;
        if (!q_(t, v)) ok_ = false;
        return v;
    }

    // The samples stand on whole multiples of the step (within the span that can be
    // computed): scans of different quantities on the same or halved steps then ask for
    // the same instants, which the caller can compute once.
    bool sample() {
        const double step = scan_.step;
        double lo = std::floor((scan_.start - step) / step) * step;
        if (lo < scan_.first) lo += std::ceil((scan_.first - lo) / step) * step;
        double hi = std::ceil((scan_.end + step) / step) * step;
        if (hi > scan_.last) hi -= std::ceil((hi - scan_.last) / step) * step;
        if (!(hi > lo)) return true;
        const auto steps = static_cast<long long>(std::llround((hi - lo) / step));
        for (long long k = 0; k <= steps; ++k) {
            Node n;
            n.t = lo + static_cast<double>(k) * step;
            n.value = value(n.t);
            if (!ok_) return false;
            n.unwrapped = nodes_.empty() ? n.value : nodes_.back().unwrapped + wrapped(n.value - nodes_.back().value);
            nodes_.push_back(n);
        }
        return true;
    }

    // The extreme near node k: the vertex of the parabola through nodes k-1, k, k+1, then
    // the root of the derivative within the bracket (when the derivative changes sign
    // across it; otherwise the vertex stands).
    bool locateExtreme(std::size_t k, bool maximum, Extreme& e) {
        const Node& l = nodes_[k - 1];
        const Node& m = nodes_[k];
        const Node& r = nodes_[k + 1];
        double t = parabolaVertex(l.t, l.unwrapped, m.t, m.unwrapped, r.t, r.unwrapped);
        if (!(t > l.t && t < r.t)) t = m.t;
        auto slope = [&](double u) {
            const double h = kDerivativeStep;
            return wrapped(value(u + h) - value(u - h)) / (2.0 * h);
        };
        const double ga = slope(l.t), gb = slope(r.t);
        if (!ok_) return false;
        if ((ga < 0.0) != (gb < 0.0)) t = rootBetween(slope, l.t, ga, r.t, gb);
        e.t = t;
        e.value = value(t);
        e.maximum = maximum;
        return ok_;
    }

    const Quantity& q_;
    const Scan& scan_;
    std::vector<Node> nodes_;
    bool ok_ = true;
};

}  // namespace

ScanResult scanQuantity(const Quantity& q, const Scan& scan, bool wantRoots, bool wantExtremes) {
    return Search(q, scan).run(wantRoots, wantExtremes);
}

}  // namespace sx::events
