#include "astrometry/ephemeris.h"

#include <cmath>


namespace sx::astro {

namespace {

constexpr int kSubIntervals = 5;

int termCount(const data::BodySeries& series, AccuracyLevel accuracyLevel) {
    return accuracyLevel == AccuracyLevel::Reduced ? series.reducedTerms : series.fullTerms;
}

// The three series of a table starting at element `first` of each coordinate, at t.
Vector3 evaluate(const data::BodySeries& series, std::size_t first, int count, double t) {
    double v[3];
    chebyshevSum3(series.x.data() + first, series.y.data() + first, series.z.data() + first, count, t, v);
    return Vector3{v[0], v[1], v[2]};
}

// The 80-day sub-interval of a date and the normalised time in it. A date on a boundary
// belongs to the later interval; the last date of the span is the end (t = +1) of the
// last interval.
struct SubInterval {
    std::size_t index;
    double t;
};

SubInterval subInterval(const SeriesSpan& span, double jd) {
    const double length = 2.0 * span.halfSpan / kSubIntervals;  // 80 days in 1994
    const double half = length / 2.0;
    auto m = static_cast<int>(std::trunc((jd - span.firstDate) / length));
    if (m > kSubIntervals - 1) m = kSubIntervals - 1;
    if (m < 0) m = 0;
    const double centre = span.firstDate + length * m + half;
    return SubInterval{static_cast<std::size_t>(m), (jd - centre) / half};
}

}  // namespace

EphemerisResult bodyEphemeris(const Edition& edition, double jd, Body body, Origin origin, AccuracyLevel accuracyLevel,
                              EarthPositionCache& earthCache, MessageSink& messages) {
    EphemerisResult result;
    if (jd < edition.span.firstDate || std::isnan(jd)) {
        result.status = 1;
        messages.message(" Julian Date before first allowed date.");
        return result;
    }
    if (jd > edition.span.lastDate) {
        result.status = 2;
        messages.message(" Julian Date after last allowed date.");
        return result;
    }

    const double t = (jd - edition.span.middleDate) / edition.span.halfSpan;
    if (!isBodyNumber(static_cast<std::int16_t>(body))) body = Body::Sun;
    const data::BodySeries& sun = edition.bodies[indexOf(Body::Sun)];

    if (body == body::kSun) {
        if (origin != Origin::Heliocentric) result.position = evaluate(sun, 0, termCount(sun, accuracyLevel), t);
        return result;
    }

    const data::BodySeries& earth = edition.bodies[indexOf(Body::Earth)];
    // The Earth of the same instant only: a position of 0.9 ms before, which a tolerance
    // once took, moves a planet's place by 3e-10 degrees, enough to move the flat extreme
    // of a station by minutes with the order in which the instants were asked for.
    const bool earthCached = jd == earthCache.date && static_cast<std::int16_t>(accuracyLevel) >= earthCache.level;
    auto earthAt = [&](const SubInterval& s) {
        return evaluate(earth, s.index * static_cast<std::size_t>(earth.fullTerms), termCount(earth, accuracyLevel), s.t);
    };

    if (body == body::kEarth) {
        if (earthCached) {
            result.position = earthCache.position;
        } else {
            result.position = earthAt(subInterval(edition.span, jd));
            earthCache.date = jd;
            earthCache.position = result.position;
            earthCache.level = static_cast<std::int16_t>(accuracyLevel);
        }
        if (origin == Origin::Barycentric) {
            const data::BodySeries& velocity = edition.earthVelocity;
            result.velocity = evaluate(velocity, 0, termCount(velocity, accuracyLevel), t);
        }
    } else if (body == body::kMoon) {
        const data::BodySeries& moon = edition.bodies[indexOf(Body::Moon)];
        const SubInterval s = subInterval(edition.span, jd);
        const Vector3 geocentric =
            evaluate(moon, s.index * static_cast<std::size_t>(moon.fullTerms), termCount(moon, accuracyLevel), s.t);
        // The Moon's own evaluation does not refresh the Earth cache.
        const Vector3 e = earthCached ? earthCache.position : earthAt(s);
        result.position = Vector3{geocentric.x + e.x, geocentric.y + e.y, geocentric.z + e.z};
    } else {
        const data::BodySeries& planet = edition.bodies[indexOf(body)];
        result.position = evaluate(planet, 0, termCount(planet, accuracyLevel), t);
    }

    if (origin != Origin::Barycentric) {
        const Vector3 s = evaluate(sun, 0, termCount(sun, accuracyLevel), t);
        result.position.x -= s.x;
        result.position.y -= s.y;
        result.position.z -= s.z;
    }
    return result;
}

}  // namespace sx::astro
