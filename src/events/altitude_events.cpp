#include "events/altitude_events.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "astrometry/sidereal_time.h"
#include "events/event_search.h"

namespace sx {

namespace {

using astro::kRadiansPerDegree;

constexpr double kStandardRefraction = 2040.0;     // arcseconds: 34' at the horizon
// The altitude is sampled every two hours: its extremes (the transits) are about twelve
// hours apart, so that no two of them fall between three samples.
constexpr double kStep = 2.0 / 24.0;               // days
constexpr double kTolerance = events::kRootTolerance;  // days: a millisecond
constexpr double kCrossingWindow = 2.0 / 24.0;     // days, for exactCrossing

using events::rootBetween;

// The instant of the vertex of the parabola through three samples of the altitude.
double vertex(const AltitudeSample& p, const AltitudeSample& q, const AltitudeSample& r) {
    return events::parabolaVertex(p.ut, p.altitude, q.ut, q.altitude, r.ut, r.altitude);
}

}  // namespace

// Turns of the sky (mean sidereal days) in a day of UT1 (Aoki et al. 1982).
constexpr double kSiderealRate = 1.002737909350795;

// Days between the track's nodes: the Sun and the stars move slowly and evenly enough for
// twelve hours; the Moon and the planets (Mercury and Venus near inferior conjunction turn
// back by a degree a day) keep two.
double nodeSpacingFor(const ObjectRef& object) {
    return object.isStar() || object.isBody(astro::body::kSun) ? 12.0 / 24.0 : 2.0 / 24.0;
}

SkyTrack::SkyTrack(const ObjectRef& object, astro::AstrometryCaches& caches, astro::MessageSink& messages)
    : object_(object), caches_(caches), messages_(messages), spacing_(nodeSpacingFor(object)) {}

SkyTrack::SkyTrack(const ObjectRef& object, astro::AstrometryCaches& caches, astro::MessageSink& messages, double spacing)
    : object_(object), caches_(caches), messages_(messages), spacing_(spacing) {}

SkyTrack::Value SkyTrack::node(long long index) {
    Node& slot = nodes_[static_cast<std::size_t>(((index % static_cast<long long>(kNodeSlots)) + static_cast<long long>(kNodeSlots)) %
                                                 static_cast<long long>(kNodeSlots))];
    if (slot.filled && slot.index == index) return slot.value;
    const double ut = static_cast<double>(index) * spacing_;
    Value v;
    astro::useEditionFor(caches_, ut);
    v.tdt = caches_.edition->tdtOfUt(ut);
    ++computed_;
    const astro::Place p = astro::PlaceComputer(astro::AccuracyLevel::Full, caches_, messages_)
                               .placeOfObject(v.tdt, astro::kApparentPlace, object_.placeCode(), object_.star);
    if (p.status == 0) {
        v.ra = p.ra * 15.0;
        v.dec = p.dec;
        v.hp = object_.isStar() ? 0.0 : p.parallax;
        v.sd = object_.isStar() ? 0.0 : p.semidiameter;
        // The node keeps the equation of the equinoxes alone (apparent less mean sidereal
        // time): it is smooth and small, and the mean sidereal time of any instant is a
        // polynomial of its own. The place has just summed the nutation of the instant (at
        // its TDB, 2 ms from the TDT): the equation takes it, as the nutation of the
        // dynamical time it belongs to, instead of a second sum at UT.
        const astro::NutationCache& n = caches_.rotations.nutation;
        v.gast = n.fullSeries && std::fabs(n.date - v.tdt) < 1e-6
                     ? astro::equationOfTheEquinoxes(n.longitude, n.trueObliquity) / 3600.0
                     : astro::wrap180((astro::greenwichSiderealTime(ut, 0.0, astro::SiderealKind::Apparent, astro::AccuracyLevel::Full) -
                                       astro::greenwichSiderealTime(ut, 0.0, astro::SiderealKind::Mean, astro::AccuracyLevel::Full)) *
                                      15.0) /
                           15.0;
        v.ok = true;
    }
    slot = Node{index, true, v};
    return v;
}

SkyTrack::Value SkyTrack::at(double ut) {
    // The observers of every latitude sample the same instants of a day: each instant's
    // interpolation is kept in the slot its bits hash to, and made once for all of them.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &ut, sizeof bits);
    Recent& recent = recent_[static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ULL) >> (64 - kRecentBits))];
    if (recent.value.ok && recent.ut == ut) return recent.value;
    recent.ut = ut;
    recent.value = interpolate(ut);
    return recent.value;
}

SkyTrack::Value SkyTrack::interpolate(double ut) {
    const double x = ut / spacing_;
    const auto n = static_cast<long long>(std::floor(x));
    const double f = x - static_cast<double>(n);
    if (!haveSegment_ || segment_ != n) {
        std::array<Value, 4> q{};
        for (int k = 0; k < 4; ++k) {
            q[k] = node(n - 1 + k);
            if (!q[k].ok) return Value{};
        }
        // Right ascension unwrapped against the node before the instant.
        for (int k = 0; k < 4; ++k) {
            while (q[k].ra - q[1].ra > 180.0) q[k].ra -= 360.0;
            while (q[k].ra - q[1].ra < -180.0) q[k].ra += 360.0;
        }
        segmentNodes_ = q;
        segment_ = n;
        haveSegment_ = true;
        segmentStart_ = static_cast<double>(n) * spacing_;
        segmentMeanTime_ = astro::greenwichSiderealTime(segmentStart_, 0.0, astro::SiderealKind::Mean, astro::AccuracyLevel::Full);
    }
    const std::array<Value, 4>& q = segmentNodes_;
    // Lagrange weights for the nodes at -1, 0, 1, 2 (in spacings from node n).
    const double w0 = -f * (f - 1.0) * (f - 2.0) / 6.0;
    const double w1 = (f + 1.0) * (f - 1.0) * (f - 2.0) / 2.0;
    const double w2 = -(f + 1.0) * f * (f - 2.0) / 2.0;
    const double w3 = (f + 1.0) * f * (f - 1.0) / 6.0;
    auto mix = [&](double Value::*member) {
        return w0 * (q[0].*member) + w1 * (q[1].*member) + w2 * (q[2].*member) + w3 * (q[3].*member);
    };
    Value v;
    v.ra = mix(&Value::ra);
    v.dec = mix(&Value::dec);
    v.hp = mix(&Value::hp);
    v.sd = mix(&Value::sd);
    // The mean sidereal time from the segment's start at the sky's rate (the rate's change
    // in twelve hours is 1e-15 of it).
    v.gast = segmentMeanTime_ + (ut - segmentStart_) * (24.0 * kSiderealRate) + mix(&Value::gast);
    v.tdt = ut + (q[1].tdt - static_cast<double>(n) * spacing_);  // the node's delta T
    v.ok = true;
    return v;
}

AltitudeCurve::AltitudeCurve(const ObjectRef& object, double latitude, double longitude,
                             astro::AstrometryCaches& caches, astro::MessageSink& messages)
    : owned_(std::make_unique<SkyTrack>(object, caches, messages)), track_(owned_.get()),
      longitude_(longitude), sinLatitude_(std::sin(latitude * kRadiansPerDegree)),
      cosLatitude_(std::cos(latitude * kRadiansPerDegree)) {}

AltitudeCurve::AltitudeCurve(SkyTrack& track, double latitude, double longitude)
    : track_(&track), longitude_(longitude), sinLatitude_(std::sin(latitude * kRadiansPerDegree)),
      cosLatitude_(std::cos(latitude * kRadiansPerDegree)) {}

AltitudeSample AltitudeCurve::at(double ut, bool withAzimuth) {
    ++evaluations_;
    AltitudeSample s;
    s.ut = ut;
    const SkyTrack::Value p = track_->at(ut);
    if (!p.ok) return s;
    s.tdt = p.tdt;
    s.hourAngle = astro::wrap180(p.gast * 15.0 - p.ra + longitude_);
    const double dec = p.dec * kRadiansPerDegree, h = s.hourAngle * kRadiansPerDegree;
    const double sinDec = std::sin(dec), cosDec = std::cos(dec), cosH = std::cos(h);
    const double sinAlt = sinLatitude_ * sinDec + cosLatitude_ * cosDec * cosH;
    s.altitude = std::asin(std::clamp(sinAlt, -1.0, 1.0)) / kRadiansPerDegree;
    if (withAzimuth) {
        double az = std::atan2(-cosDec * std::sin(h), sinDec * cosLatitude_ - cosDec * cosH * sinLatitude_) / kRadiansPerDegree;
        if (az < 0.0) az += 360.0;
        s.azimuth = az;
    }
    s.horizon = (p.hp - p.sd - kStandardRefraction) / 3600.0;
    s.ok = true;
    return s;
}

namespace {

// The search of one interval, stage by stage: the nodes (samples and extremes), the
// extremes and the horizon within the interval, the crossings and the transits.
class EventSearch {
public:
    EventSearch(AltitudeCurve& curve, double start, double end) : curve_(curve), start_(start), end_(end) {}

    IntervalEvents run(bool twilights, bool withTransits) {
        IntervalEvents out;
        if (!sample() || !addExtremes()) {
            out.ok = false;
            return out;
        }
        summarise(out);
        crossings([](const AltitudeSample& s) { return s.altitude - s.horizon; }, out.horizon);
        // A day with a rise or a set is not a day above (or below) the horizon all day,
        // whatever the nodes inside it show: the crossing can fall between the last node
        // and the day's end.
        if (!out.horizon.empty()) out.alwaysAbove = out.alwaysBelow = false;
        if (twilights) {
            for (std::size_t i = 0; i < kTwilightAltitudes.size(); ++i) {
                const double a = kTwilightAltitudes[i];
                crossings([a](const AltitudeSample& s) { return s.altitude - a; }, out.twilight[i]);
            }
        }
        if (withTransits) transits(out.transits);
        out.ok = !refused_;
        return out;
    }

private:
    // Samples from a step before to a step after: an extreme of the altitude just inside
    // an end of the interval is then seen between samples.
    bool sample() {
        const int steps = static_cast<int>(std::ceil((end_ - start_) / kStep)) + 2;
        for (int k = 0; k <= steps; ++k) {
            const AltitudeSample s = curve_.at(start_ - kStep + k * (end_ - start_ + 2.0 * kStep) / steps, false);
            if (!s.ok) return false;
            nodes_.push_back(s);
        }
        return true;
    }

    // The extremes of the altitude between samples, located on the parabola through
    // three samples (twice: the second parabola through the first estimate and the
    // samples beside it) and added as nodes: between two nodes the altitude is then
    // monotonic, and an extreme that just reaches an altitude is not stepped over.
    bool addExtremes() {
        std::vector<AltitudeSample> extremes;
        for (std::size_t k = 1; k + 1 < nodes_.size(); ++k) {
            const double a = nodes_[k - 1].altitude, b = nodes_[k].altitude, c = nodes_[k + 1].altitude;
            if ((b - a) * (c - b) > 0.0) continue;
            AltitudeSample left = nodes_[k - 1], middle = nodes_[k], right = nodes_[k + 1];
            for (int pass = 0; pass < 2; ++pass) {
                const double t = vertex(left, middle, right);
                if (!(t > left.ut && t < right.ut) || std::fabs(t - middle.ut) < kTolerance) break;
                const AltitudeSample s = curve_.at(t, false);
                if (!s.ok) return false;
                extremes.push_back(s);
                // The better three of the four points around the extreme.
                const bool isMax = middle.altitude >= left.altitude;
                const bool better = isMax ? s.altitude > middle.altitude : s.altitude < middle.altitude;
                if (better) {
                    (s.ut < middle.ut ? right : left) = middle;
                    middle = s;
                } else {
                    (s.ut < middle.ut ? left : right) = s;
                }
            }
        }
        nodes_.insert(nodes_.end(), extremes.begin(), extremes.end());
        std::sort(nodes_.begin(), nodes_.end(), [](const AltitudeSample& x, const AltitudeSample& y) { return x.ut < y.ut; });
        return true;
    }

    // The extremes and the horizon within the interval.
    void summarise(IntervalEvents& out) const {
        out.lowest = 90.0;
        out.highest = -90.0;
        out.alwaysAbove = out.alwaysBelow = true;
        for (const AltitudeSample& s : nodes_) {
            if (s.ut < start_ || s.ut >= end_) continue;
            out.lowest = std::min(out.lowest, s.altitude);
            out.highest = std::max(out.highest, s.altitude);
            if (s.altitude - s.horizon <= 0.0) out.alwaysAbove = false;
            if (s.altitude - s.horizon >= 0.0) out.alwaysBelow = false;
        }
    }

    // The root of a function of the sample between two nodes.
    double rootBetween(const std::function<double(const AltitudeSample&)>& g, std::size_t k, double ga, double gb) {
        return events::rootBetween(
            [&](double u) {
                const AltitudeSample at = curve_.at(u, false);
                refused_ = refused_ || !at.ok;
                return at.ok ? g(at) : 0.0;
            },
            nodes_[k].ut, ga, nodes_[k + 1].ut, gb);
    }

    // Where g changes sign between two nodes: one crossing there, rising or setting.
    void crossings(const std::function<double(const AltitudeSample&)>& g, std::vector<Crossing>& found) {
        for (std::size_t k = 0; k + 1 < nodes_.size() && !refused_; ++k) {
            const double ga = g(nodes_[k]), gb = g(nodes_[k + 1]);
            if ((ga < 0.0) == (gb < 0.0)) continue;
            const double t = rootBetween(g, k, ga, gb);
            if (refused_ || t < start_ || t >= end_) continue;
            Crossing c;
            c.ut = t;
            c.rising = ga < 0.0;
            c.sample = curve_.at(t);
            found.push_back(c);
        }
    }

    // Upper transits: the hour angle passes 0 going up (its jump at 180 is no root).
    void transits(std::vector<AltitudeSample>& found) {
        const auto hourAngle = [](const AltitudeSample& s) { return s.hourAngle; };
        for (std::size_t k = 0; k + 1 < nodes_.size() && !refused_; ++k) {
            const double ha = nodes_[k].hourAngle, hb = nodes_[k + 1].hourAngle;
            if (!(ha < 0.0 && hb >= 0.0) || hb - ha > 180.0) continue;
            const double t = rootBetween(hourAngle, k, ha, hb);
            if (refused_ || t < start_ || t >= end_) continue;
            found.push_back(curve_.at(t));
        }
    }

    AltitudeCurve& curve_;
    double start_, end_;
    std::vector<AltitudeSample> nodes_;
    bool refused_ = false;
};

}  // namespace

IntervalEvents findEvents(AltitudeCurve& curve, double start, double end, bool twilights, bool withTransits) {
    return EventSearch(curve, start, end).run(twilights, withTransits);
}

bool exactCrossing(AltitudeCurve& curve, double estimate, bool rising, Crossing& found) {
    const IntervalEvents events = findEvents(curve, estimate - kCrossingWindow, estimate + kCrossingWindow, false);
    if (!events.ok) return false;
    bool any = false;
    for (const Crossing& c : events.horizon) {
        if (c.rising != rising) continue;
        if (!any || std::fabs(c.ut - estimate) < std::fabs(found.ut - estimate)) found = c;
        any = true;
    }
    return any;
}

}  // namespace sx
