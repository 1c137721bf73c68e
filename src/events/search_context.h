#pragma once

// The searches of the phenomena share one state: the places they ask for (each made
// once), the request, the interval the editions allow, and the list they add to. Not
// for other reports: the phenomena's own searches (phenomena.cpp, shadow_search.cpp).

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "astrometry/edition_library.h"
#include "astrometry/place_pipeline.h"
#include "astrometry/precession_nutation.h"
#include "astrometry/shadow_geometry.h"
#include "astrometry/sidereal_time.h"
#include "data/constants.h"
#include "events/event_search.h"
#include "physical/physical_ephemeris.h"
#include "events/phenomena.h"

namespace sx::phenomena_search {

using astro::Body;
using astro::kRadiansPerDegree;

using data::kKmPerAu;

// An apparent geocentric place of date: equatorial and ecliptic (true equinox and
// obliquity of date), and the geometric distance.
struct SkyPlace {
    double ra = 0.0, dec = 0.0;  // degrees
    double lon = 0.0, lat = 0.0;  // degrees, ecliptic of date
    double distance = 0.0;        // AU
};

// The places the searches ask for, each made once: the scans of one quantity and another
// sample the same instants (the phases and the seasons share the Sun's).
class PhenomenaSky {
public:
    PhenomenaSky(astro::AstrometryCaches& caches, astro::RecordedMessages& messages)
        : caches_(caches), messages_(messages), computer_(astro::AccuracyLevel::Full, caches, messages) {}

    bool place(Body body, double tt, SkyPlace& out) { return placeOf(static_cast<int>(body), tt, out, nullptr); }
    // A star (its apparent place; no distance), kept under its slot of the built-in
    // catalogue.
    bool starPlace(int slot, const astro::StarData& star, double tt, SkyPlace& out) { return placeOf(-slot, tt, out, &star); }

    bool magnitude(Body body, double tt, double& out) {
        astro::useEditionFor(caches_, tt);
        const std::size_t before = messages_.texts.size();
        const physical::PhysicalEphemeris e =
            physical::computePhysicalEphemeris(tt, body, astro::AccuracyLevel::Full, caches_, messages_);
        if (e.status != 0 || messages_.texts.size() != before) return false;
        out = e.magnitude;
        return true;
    }

    // The instant in UT: TT less the delta T of the instant's edition, or the one asked
    // for.
    double utOf(double tt) { return tt - deltaT(tt) / data::kSecondsPerDay; }
    double ttOf(double ut) { return ut + deltaT(ut) / data::kSecondsPerDay; }
    void setDeltaT(double seconds) { deltaT_ = seconds; }

private:
    bool placeOf(int object, double tt, SkyPlace& out, const astro::StarData* star) {
        const auto key = std::make_pair(object, tt);
        if (const auto found = known_.find(key); found != known_.end()) {
            out = found->second;
            return true;
        }
        astro::useEditionFor(caches_, tt);
        const astro::Place p = computer_.placeOfObject(tt, astro::kApparentPlace, static_cast<std::int16_t>(star ? -1 : object),
                                                       star ? *star : astro::StarData{});
        if (p.status != 0) return false;
        out.ra = p.ra * 15.0;
        out.dec = p.dec;
        out.distance = p.distance;
        const double eps = obliquity(tt) * kRadiansPerDegree;
        const double a = out.ra * kRadiansPerDegree, d = out.dec * kRadiansPerDegree;
        out.lon = astro::wrap360(std::atan2(std::sin(a) * std::cos(eps) + std::tan(d) * std::sin(eps), std::cos(a)) /
                                 kRadiansPerDegree);
        out.lat = std::asin(std::sin(d) * std::cos(eps) - std::cos(d) * std::sin(eps) * std::sin(a)) / kRadiansPerDegree;
        if (known_.size() > 400000) known_.clear();
        known_.emplace(key, out);
        return true;
    }

    double deltaT(double jd) {
        if (!std::isnan(deltaT_)) return deltaT_;
        astro::useEditionFor(caches_, jd);
        return caches_.edition->deltaT;
    }

    // The true obliquity of the ecliptic of date (IAU 1980 mean obliquity and nutation):
    // the place just made left it with its nutation matrix (of the instant in TDB, which
    // differs from TT by under 2 ms).
    double obliquity(double tt) {
        const astro::NutationCache& n = caches_.rotations.nutation;
        if (n.fullSeries && std::fabs(n.date - tt) < 1e-6) return n.trueObliquity / kRadiansPerDegree;
        if (tt != obliquityAt_) {
            const double t = (tt - astro::kJ2000) / astro::kDaysPerCentury;
            obliquity_ = (astro::meanObliquity(t) + astro::nutationComponents(t, astro::AccuracyLevel::Full).deps) / 3600.0;
            obliquityAt_ = tt;
        }
        return obliquity_;
    }

    astro::AstrometryCaches& caches_;
    astro::RecordedMessages& messages_;
    astro::PlaceComputer computer_;
    std::map<std::pair<int, double>, SkyPlace> known_;
    double obliquityAt_ = NAN, obliquity_ = 0.0;
    double deltaT_ = NAN;
};

// The Moon's equatorial horizontal parallax and its semidiameter (k sin HP), degrees, at
// its distance in AU.
struct MoonDisc {
    double parallax = 0.0, semidiameter = 0.0;
};
inline MoonDisc moonDisc(double distanceAu) {
    MoonDisc d;
    d.parallax = std::asin(astro::shadow::kEarthRadiusKm / (distanceAu * kKmPerAu)) / kRadiansPerDegree;
    d.semidiameter = std::asin(astro::shadow::kMoonMeanK * std::sin(d.parallax * kRadiansPerDegree)) / kRadiansPerDegree;
    return d;
}

// The angle between two places, degrees.
inline double separation(const SkyPlace& a, const SkyPlace& b) {
    const double d1 = a.dec * kRadiansPerDegree, d2 = b.dec * kRadiansPerDegree;
    const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos((a.ra - b.ra) * kRadiansPerDegree);
    return std::acos(std::clamp(c, -1.0, 1.0)) / kRadiansPerDegree;
}

inline constexpr std::array<Body, 7> kPlanetBodies = {Body::Mercury, Body::Venus,  Body::Mars,   Body::Jupiter,
                                          Body::Saturn,  Body::Uranus, Body::Neptune};
// The planets of the conjunctions in right ascension: those seen with the eye.
inline constexpr std::array<Body, 5> kBrightPlanets = {Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn};

class SearchContext {
public:
    SearchContext(const PhenomenaRequest& request, astro::AstrometryCaches& caches, astro::RecordedMessages& messages)
        : sky_(caches, messages), request_(request) {
        if (!std::isnan(request.deltaT)) sky_.setDeltaT(request.deltaT);
        scan_.start = sky_.ttOf(request.startUt);
        scan_.end = sky_.ttOf(request.endUt);
        // Samples stay within the series the editions hold.
        if (caches.library != nullptr) {
            scan_.first = astro::spanOfYear(astro::kFirstEditionYear).firstDate;
            scan_.last = astro::spanOfYear(astro::kLastEditionYear).lastDate;
        } else {
            scan_.first = caches.edition->span.firstDate;
            scan_.last = caches.edition->span.lastDate;
        }
        // A place of an instant reaches back by its light time (Neptune's, four hours):
        // the first and last half days of the series give none.
        constexpr double kMargin = 0.5;
        scan_.first += kMargin;
        scan_.last -= kMargin;
    }

    // A quantity of one body's place.
    events::Quantity of(Body body, double (*value)(const SkyPlace&)) {
        return [this, body, value](double t, double& v) {
            SkyPlace p;
            if (!sky_.place(body, t, p)) return false;
            v = value(p);
            return true;
        };
    }
    // A quantity of two bodies' places.
    events::Quantity of(Body a, Body b, std::function<double(const SkyPlace&, const SkyPlace&)> value) {
        return [this, a, b, value](double t, double& v) {
            SkyPlace p, q;
            if (!sky_.place(a, t, p) || !sky_.place(b, t, q)) return false;
            v = value(p, q);
            return true;
        };
    }

    // The scan of the instants within `half` days of `t` (within the interval the editions
    // give), on `step`, sampled `margin` days beyond.
    events::Scan around(double t, double half, double step, double margin) const {
        events::Scan s = scan_;
        s.start = std::max(scan_.first, t - half);
        s.end = std::min(scan_.last, t + half);
        s.first = s.start - margin;
        s.last = s.end + margin;
        s.step = step;
        return s;
    }

    // A test of the brackets of a scan of the syzygies (the Moon's longitude less the
    // Sun's, less `offset`): the Moon's latitude on the chord between the two samples,
    // where the quantity is 0, within `limit` degrees. In a day the latitude leaves its
    // chord by under 0.04 degrees: a limit a degree above the search's own rejects no
    // syzygy that could hold an eclipse, and the root of every other is never paid for.
    std::function<bool(double, double)> moonWithin(double offset, double limit) {
        return [this, offset, limit](double ta, double tb) {
            Chord c;
            if (!chordOf(placeOf(Body::Moon), placeOf(Body::Sun), offset, ta, tb, c)) return true;
            return std::fabs(c.firstLatitude()) <= limit;
        };
    }

    // A body's place as the screens of the scans' brackets read it.
    using PlaceAt = std::function<bool(double t, SkyPlace& out)>;
    PlaceAt placeOf(Body body) {
        return [this, body](double t, SkyPlace& out) { return sky_.place(body, t, out); };
    }

    // Two bodies at the two samples of a bracket (0 at ta, 1 at tb), and the fraction `f`
    // of the way from ta where, on the chord between them, the first's longitude less the
    // second's, less `offset`, is 0: what the screens of the conjunctions read before a
    // root is refined.
    struct Chord {
        SkyPlace first0, second0, first1, second1;
        double f = 0.5;
        // The first body's latitude there, and its latitude less the second's.
        double firstLatitude() const { return first0.lat + f * (first1.lat - first0.lat); }
        double latitudeDifference() const {
            return (first0.lat - second0.lat) + f * ((first1.lat - second1.lat) - (first0.lat - second0.lat));
        }
    };
    // chordOf — false when a place cannot be made (the screen then keeps the bracket).
    static bool chordOf(const PlaceAt& first, const PlaceAt& second, double offset, double ta, double tb, Chord& c) {
        if (!first(ta, c.first0) || !second(ta, c.second0) || !first(tb, c.first1) || !second(tb, c.second1)) return false;
        const double la = astro::wrap180(c.first0.lon - c.second0.lon - offset), lb = astro::wrap180(c.first1.lon - c.second1.lon - offset);
        c.f = la == lb ? 0.5 : std::clamp(la / (la - lb), 0.0, 1.0);
        return true;
    }

    // The roots of a quantity of the syzygies (the Moon's longitude less the Sun's, less
    // `offset` degrees: 0 the new Moons, 180 the full), sought only within `reach` days (two unless said) of
    // each mean syzygy (Meeus, Astronomical Algorithms, ch. 49; from 1961 to 2058 the true
    // new and full Moons fall within 0.59 days of it); the other 25 days of each lunation
    // are not sampled.
    events::ScanResult syzygies(const events::Quantity& q, double offset, const std::function<bool(double, double)>& keep,
                                double reach = 2.0) {
        constexpr double kLunation = 29.530588861, kFirstNewMoon = 2451550.09766;  // days; JDE of k = 0
        return rootsNear(q, kFirstNewMoon + offset / 360.0 * kLunation, kLunation, reach, keep);
    }

    // The roots of an angle (sampled every `step` days) of an event that recurs with a mean
    // period: sought only within `reach` days of each mean instant (`first` + k
    // `period`). The samples stand on the multiples of the step a scan of the whole
    // interval takes, and where the angle has no extreme near its root, each root lies
    // between the same two samples and is the same to the bit.
    events::ScanResult rootsNear(const events::Quantity& q, double first, double period, double reach,
                                 const std::function<bool(double, double)>& keep, double step = 1.0) {
        events::ScanResult out;
        const double k0 = std::floor((scan_.start - first) / period) - 1.0, k1 = std::ceil((scan_.end - first) / period) + 1.0;
        for (double k = k0; k <= k1 && out.ok; k += 1.0) {
            const double mean = first + k * period;
            events::Scan s = scanOf(step, true);
            s.start = std::max(scan_.start, mean - reach);
            s.end = std::min(scan_.end, mean + reach);
            if (!(s.end > s.start)) continue;
            s.keepBracket = keep;
            const events::ScanResult r = events::scanQuantity(q, s, true, false);
            out.ok = r.ok;
            out.roots.insert(out.roots.end(), r.roots.begin(), r.roots.end());
        }
        if (!out.ok) ok_ = false;
        return out;
    }

    // The interval's scan on a step.
    events::Scan scanOf(double step, bool angle) const {
        events::Scan s = scan_;
        s.step = step;
        s.angle = angle;
        return s;
    }
    events::ScanResult scan(const events::Quantity& q, double step, bool angle, bool roots, bool extremes) {
        events::ScanResult r = events::scanQuantity(q, scanOf(step, angle), roots, extremes);
        if (!r.ok) ok_ = false;
        return r;
    }

    Phenomenon& add(double tt, PhenomenonKind kind, Body body, int body2 = kNoBody) {
        Phenomenon p;
        p.tt = tt;
        p.kind = kind;
        p.body = body;
        p.body2 = body2;
        result_.list.push_back(p);
        return result_.list.back();
    }

    SkyPlace at(Body body, double tt) {
        SkyPlace p;
        if (!sky_.place(body, tt, p)) ok_ = false;
        return p;
    }

    // The altitude and azimuth (degrees) of a place of date at a site at a TT instant.
    void horizonOf(const SkyPlace& p, double t, double& altitude, double& azimuth) {
        const double gast = astro::greenwichSiderealTime(sky_.utOf(t), 0.0, astro::SiderealKind::Apparent, astro::AccuracyLevel::Full);
        const double h = (gast * 15.0 + request_.longitude - p.ra) * kRadiansPerDegree;
        const double phi = request_.latitude * kRadiansPerDegree, dec = p.dec * kRadiansPerDegree;
        altitude = std::asin(std::clamp(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h), -1.0, 1.0)) /
                   kRadiansPerDegree;
        azimuth = astro::wrap360(std::atan2(-std::cos(dec) * std::sin(h),
                                            std::sin(dec) * std::cos(phi) - std::cos(dec) * std::sin(phi) * std::cos(h)) /
                                 kRadiansPerDegree);
    }

    PhenomenaSky sky_;
    PhenomenaRequest request_;
    events::Scan scan_;
    PhenomenaResult result_;
    bool ok_ = true;
};


}  // namespace sx::phenomena_search
