#include "reports/phenomena/phenomena.h"

#include <algorithm>
#include <array>
#include <functional>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "astrometry/edition_library.h"
#include "astrometry/precession_nutation.h"
#include "astrometry/shadow_geometry.h"
#include "astrometry/sidereal_time.h"
#include "data/builtin_stars.h"
#include "data/constants.h"
#include "navigation/event_search.h"
#include "shell/iso_date.h"
#include "physical/physical_ephemeris.h"

namespace sx {

namespace {

using astro::Body;
using astro::kRadiansPerDegree;

constexpr double kKmPerAu = 149597870.0;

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
    // A star of the built-in catalogue (its apparent place; no distance).
    bool starPlace(int index, double tt, SkyPlace& out) {
        return placeOf(-1 - index, tt, out, &data::kBuiltinStars[static_cast<std::size_t>(index)]);
    }

private:
    bool placeOf(int object, double tt, SkyPlace& out, const data::BuiltinStar* star) {
        const auto key = std::make_pair(object, tt);
        if (const auto found = known_.find(key); found != known_.end()) {
            out = found->second;
            return true;
        }
        astro::useEditionFor(caches_, tt);
        astro::StarData data;
        if (star != nullptr) {
            data.rightAscension = star->rightAscension;
            data.declination = star->declination;
            data.properMotionRA = star->properMotionRA;
            data.properMotionDec = star->properMotionDec;
            data.parallax = star->parallax;
            data.radialVelocity = star->radialVelocity;
            data.magnitude = star->magnitude;
        }
        const astro::Place p = computer_.placeOfObject(tt, astro::kApparentPlace,
                                                       static_cast<std::int16_t>(star ? -1 : object), data);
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

public:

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
MoonDisc moonDisc(double distanceAu) {
    MoonDisc d;
    d.parallax = std::asin(lunar_eclipse::kEarthRadiusKm / (distanceAu * kKmPerAu)) / kRadiansPerDegree;
    d.semidiameter = std::asin(lunar_eclipse::kMoonRadiusRatio * std::sin(d.parallax * kRadiansPerDegree)) / kRadiansPerDegree;
    return d;
}

// The angle between two places, degrees.
double separation(const SkyPlace& a, const SkyPlace& b) {
    const double d1 = a.dec * kRadiansPerDegree, d2 = b.dec * kRadiansPerDegree;
    const double c = std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos((a.ra - b.ra) * kRadiansPerDegree);
    return std::acos(std::clamp(c, -1.0, 1.0)) / kRadiansPerDegree;
}

constexpr std::array<Body, 7> kPlanetBodies = {Body::Mercury, Body::Venus,  Body::Mars,   Body::Jupiter,
                                          Body::Saturn,  Body::Uranus, Body::Neptune};
// The planets of the conjunctions in right ascension: those seen with the eye.
constexpr std::array<Body, 5> kBrightPlanets = {Body::Mercury, Body::Venus, Body::Mars, Body::Jupiter, Body::Saturn};

class Finder {
public:
    Finder(const PhenomenaRequest& request, astro::AstrometryCaches& caches, astro::RecordedMessages& messages)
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

    PhenomenaResult run(unsigned groups) {
        if (scan_.start < scan_.first || scan_.end > scan_.last) {
            result_.ok = false;
            result_.refusal = "The phenomena can be found from " + julianToIso(sky_.utOf(scan_.first), 0).substr(0, 16) +
                              " to " + julianToIso(sky_.utOf(scan_.last), 0).substr(0, 16) + " UT.";
            return result_;
        }
        if (groups & kPhases) phases();
        if (groups & kSeasons) seasons();
        if (groups & kMoon) moon();
        if (groups & kPlanets)
            for (const Body b : kPlanetBodies) planet(b);
        if (groups & kConjunctions) conjunctions();
        if (groups & kEclipses) {
            solarEclipses();
            lunarEclipses();
            for (const Body b : {Body::Mercury, Body::Venus}) transits(b);
        }
        if (groups & kOccultations) occultations();
        std::sort(result_.list.begin(), result_.list.end(), [](const Phenomenon& a, const Phenomenon& b) {
            return a.tt != b.tt ? a.tt < b.tt : a.kind < b.kind;
        });
        for (PathPoint& p : result_.paths) p.ut = sky_.utOf(p.tt);
        for (Phenomenon& p : result_.list) {
            p.ut = sky_.utOf(p.tt);
            if (request_.hasPlace && p.kind >= PhenomenonKind::LunarEclipse && p.kind <= PhenomenonKind::EclipseP4)
                localAltitude(p);
        }
        result_.ok = ok_;
        return result_;
    }

private:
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

    events::ScanResult scan(const events::Quantity& q, double step, bool angle, bool roots, bool extremes) {
        events::Scan s = scan_;
        s.step = step;
        s.angle = angle;
        events::ScanResult r = events::scanQuantity(q, s, roots, extremes);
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

    // The Moon's phases: its apparent longitude less the Sun's is 0, 90, 180, 270 degrees.
    void phases() {
        constexpr PhenomenonKind kinds[] = {PhenomenonKind::NewMoon, PhenomenonKind::FirstQuarter,
                                            PhenomenonKind::FullMoon, PhenomenonKind::LastQuarter};
        for (int k = 0; k < 4 && ok_; ++k) {
            const double phase = 90.0 * k;
            const auto q = of(Body::Moon, Body::Sun, [phase](const SkyPlace& m, const SkyPlace& s) {
                return astro::wrap180(m.lon - s.lon - phase);
            });
            for (const events::Root& r : scan(q, 1.0, true, true, false).roots)
                if (r.rising) add(r.t, kinds[k], Body::Moon);
        }
    }

    // The Sun's apparent longitude 0, 90, 180, 270 degrees; the Earth's distance from the
    // Sun at its least and greatest of the year.
    void seasons() {
        constexpr PhenomenonKind kinds[] = {PhenomenonKind::MarchEquinox, PhenomenonKind::JuneSolstice,
                                            PhenomenonKind::SeptemberEquinox, PhenomenonKind::DecemberSolstice};
        for (int k = 0; k < 4 && ok_; ++k) {
            const double longitude = 90.0 * k;
            const auto q = [this, longitude](double t, double& v) {
                SkyPlace s;
                if (!sky_.place(Body::Sun, t, s)) return false;
                v = astro::wrap180(s.lon - longitude);
                return true;
            };
            for (const events::Root& r : scan(q, 2.0, true, true, false).roots)
                if (r.rising) add(r.t, kinds[k], Body::Sun);
        }
        // The Moon moves the Earth about the barycentre of the two by 4700 km in a month,
        // which puts small monthly waves on the distance: near an apsis, where the annual
        // change is slow, they make local extremes a day or so apart. The apsis is the
        // least (or greatest) of the extremes within two months.
        const events::ScanResult r =
            scan(of(Body::Sun, [](const SkyPlace& s) { return s.distance; }), 0.25, false, false, true);
        for (const events::Extreme& e : r.extremes) {
            bool best = true;
            for (const events::Extreme& other : r.extremes)
                if (other.maximum == e.maximum && std::fabs(other.t - e.t) < 60.0 &&
                    (e.maximum ? other.value > e.value : other.value < e.value))
                    best = false;
            if (!best) continue;
            add(e.t, e.maximum ? PhenomenonKind::Aphelion : PhenomenonKind::Perihelion, Body::Earth, static_cast<int>(Body::Sun))
                .distanceKm = e.value * kKmPerAu;
        }
    }

    // The Moon: perigee and apogee, its greatest declinations north and south, its
    // passages of the ecliptic (the nodes).
    void moon() {
        const events::ScanResult distance =
            scan(of(Body::Moon, [](const SkyPlace& m) { return m.distance; }), 0.5, false, false, true);
        for (const events::Extreme& e : distance.extremes)
            add(e.t, e.maximum ? PhenomenonKind::Apogee : PhenomenonKind::Perigee, Body::Moon).distanceKm = e.value * kKmPerAu;
        const events::ScanResult dec = scan(of(Body::Moon, [](const SkyPlace& m) { return m.dec; }), 0.5, false, false, true);
        for (const events::Extreme& e : dec.extremes)
            add(e.t, e.maximum ? PhenomenonKind::GreatestDeclinationNorth : PhenomenonKind::GreatestDeclinationSouth,
                Body::Moon)
                .angle = e.value;
        const events::ScanResult nodes = scan(of(Body::Moon, [](const SkyPlace& m) { return m.lat; }), 0.5, false, true, false);
        for (const events::Root& r : nodes.roots)
            add(r.t, r.rising ? PhenomenonKind::AscendingNode : PhenomenonKind::DescendingNode, Body::Moon);
    }

    void planet(Body b) {
        const bool inner = b == Body::Mercury || b == Body::Venus;
        // Conjunction (and opposition): the planet's longitude less the Sun's is 0 (180).
        const auto elongationInLongitude = [](double offset) {
            return [offset](const SkyPlace& p, const SkyPlace& s) { return astro::wrap180(p.lon - s.lon - offset); };
        };
        for (const events::Root& r : scan(of(b, Body::Sun, elongationInLongitude(0.0)), 1.0, true, true, false).roots) {
            PhenomenonKind kind = PhenomenonKind::Conjunction;
            if (inner) {
                const SkyPlace p = at(b, r.t), s = at(Body::Sun, r.t);
                kind = p.distance < s.distance ? PhenomenonKind::InferiorConjunction : PhenomenonKind::SuperiorConjunction;
            }
            add(r.t, kind, b, static_cast<int>(Body::Sun));
        }
        if (!inner)
            for (const events::Root& r : scan(of(b, Body::Sun, elongationInLongitude(180.0)), 1.0, true, true, false).roots)
                add(r.t, PhenomenonKind::Opposition, b);
        if (inner) {
            // Greatest elongation: the angle between the planet and the Sun at its largest.
            const events::ScanResult e = scan(of(b, Body::Sun, separation), 1.0, false, false, true);
            for (const events::Extreme& x : e.extremes) {
                if (!x.maximum) continue;
                const SkyPlace p = at(b, x.t), s = at(Body::Sun, x.t);
                const bool east = astro::wrap180(p.lon - s.lon) > 0.0;
                add(x.t, east ? PhenomenonKind::GreatestElongationEast : PhenomenonKind::GreatestElongationWest, b)
                    .angle = x.value;
            }
        }
        // Stations: the longitude at an extreme (the planet stops, and turns).
        const events::ScanResult st = scan(of(b, [](const SkyPlace& p) { return astro::wrap180(p.lon); }), 1.0, true, false, true);
        for (const events::Extreme& x : st.extremes) add(x.t, PhenomenonKind::Station, b).retrogradeAfter = x.maximum;
        if (b == Body::Venus) {
            const auto magnitude = [this](double t, double& v) { return sky_.magnitude(Body::Venus, t, v); };
            const events::ScanResult m = scan(magnitude, 1.0, false, false, true);
            if (!m.ok) ok_ = false;
            // Greatest brightness comes as a crescent, about five weeks either side of
            // inferior conjunction; the small dip of the magnitude at superior
            // conjunction (where the phase angle turns) is not one.
            for (const events::Extreme& x : m.extremes)
                if (!x.maximum && at(b, x.t).distance < at(Body::Sun, x.t).distance)
                    add(x.t, PhenomenonKind::GreatestBrightness, b).magnitude = x.value;
        }
    }

    // Conjunctions in right ascension: the Moon with each bright planet, and the planets
    // with one another; the first body's declination less the second's.
    void conjunctions() {
        const auto inRa = [](const SkyPlace& p, const SkyPlace& q) { return astro::wrap180(p.ra - q.ra); };
        auto record = [this](const std::vector<events::Root>& roots, Body a, Body b) {
            for (const events::Root& r : roots) {
                const SkyPlace p = at(a, r.t), q = at(b, r.t);
                add(r.t, PhenomenonKind::ConjunctionInRa, a, static_cast<int>(b)).angle = p.dec - q.dec;
            }
        };
        for (const Body planet : kBrightPlanets) {
            if (!ok_) return;
            record(scan(of(Body::Moon, planet, inRa), 0.5, true, true, false).roots, Body::Moon, planet);
        }
        for (std::size_t i = 0; i < kBrightPlanets.size(); ++i)
            for (std::size_t j = i + 1; j < kBrightPlanets.size() && ok_; ++j)
                record(scan(of(kBrightPlanets[i], kBrightPlanets[j], inRa), 1.0, true, true, false).roots, kBrightPlanets[i],
                       kBrightPlanets[j]);
    }

    // The Moon against the Earth's shadow at an instant: the angle of its centre from the
    // shadow's axis (the point opposite the Sun), the radii of the penumbra and the umbra
    // at its distance, its semidiameter, its parallax (degrees), and the side of the axis.
    struct Shadow {
        double distance = 0.0, penumbra = 0.0, umbra = 0.0, moon = 0.0, parallax = 0.0;
        bool north = false;
    };
    bool shadowAt(double t, Shadow& out) {
        namespace le = lunar_eclipse;
        SkyPlace m, s;
        if (!sky_.place(Body::Moon, t, m) || !sky_.place(Body::Sun, t, s)) {
            ok_ = false;
            return false;
        }
        SkyPlace axis;
        axis.ra = astro::wrap360(s.ra + 180.0);
        axis.dec = -s.dec;
        out.distance = separation(m, axis);
        out.north = m.dec > axis.dec;
        const MoonDisc disc = moonDisc(m.distance);
        const double pm = disc.parallax;
        const double ss = std::asin(le::kSunRadiusKm / (s.distance * kKmPerAu)) / kRadiansPerDegree;
        const double ps = std::asin(le::kEarthRadiusKm / (s.distance * kKmPerAu)) / kRadiansPerDegree;
        out.parallax = pm;
        out.moon = disc.semidiameter;
        out.penumbra = le::kEnlargement * (le::kMeanRadius * pm + ss + ps);
        out.umbra = le::kEnlargement * (le::kMeanRadius * pm - ss + ps);
        return true;
    }

    // Lunar eclipses: at each full Moon, the least distance of the Moon from the shadow's
    // axis (greatest eclipse), the magnitudes there, and the contacts with the penumbra
    // and the umbra (roots of the distance less the sum or difference of the radii).
    void lunarEclipses() {
        const auto full = of(Body::Moon, Body::Sun, [](const SkyPlace& m, const SkyPlace& s) {
            return astro::wrap180(m.lon - s.lon - 180.0);
        });
        for (const events::Root& f : scan(full, 1.0, true, true, false).roots) {
            if (!ok_) return;
            // The Moon's least distance from the shadow's axis is its ecliptic latitude at
            // opposition times the cosine of its orbit's inclination (5.1 degrees); the
            // penumbra and the Moon's semidiameter together never reach 1.7 degrees. A full
            // Moon farther than 2 degrees from the ecliptic has no eclipse.
            if (f.rising && std::fabs(at(Body::Moon, f.t).lat) < 2.0) lunarEclipseNear(f.t);
        }
    }

    void lunarEclipseNear(double fullMoon) {
        // Greatest eclipse is within a few hours of opposition in longitude; the contacts
        // within about three and a half hours of it.
        const events::Scan window = around(fullMoon, 0.3, 0.05, 0.05);
        const auto distance = [this](double t, double& v) {
            Shadow s;
            if (!shadowAt(t, s)) return false;
            v = s.distance;
            return true;
        };
        const events::ScanResult least = events::scanQuantity(distance, window, false, true);
        if (!least.ok) {
            ok_ = false;
            return;
        }
        for (const events::Extreme& e : least.extremes) {
            if (e.maximum) continue;
            Shadow g;
            if (!shadowAt(e.t, g)) return;
            const double penumbral = (g.penumbra + g.moon - g.distance) / (2.0 * g.moon);
            if (penumbral <= 0.0) continue;
            const double umbral = (g.umbra + g.moon - g.distance) / (2.0 * g.moon);
            const EclipseType type = umbral >= 1.0 ? EclipseType::Total
                                     : umbral > 0.0 ? EclipseType::Partial
                                                    : EclipseType::Penumbral;
            const double gamma = std::sin(g.distance * kRadiansPerDegree) / std::sin(g.parallax * kRadiansPerDegree) *
                                 (g.north ? 1.0 : -1.0);
            auto mark = [&](Phenomenon& p) {
                p.eclipse = type;
                p.gamma = gamma;
                p.penumbralMagnitude = penumbral;
                p.umbralMagnitude = umbral;
            };
            mark(add(e.t, PhenomenonKind::LunarEclipse, Body::Moon));
            // The contacts: the distance equals a radius plus (outer) or less (inner) the
            // Moon's semidiameter.
            struct Edge {
                double Shadow::*radius;
                double side;
                PhenomenonKind before, after;
            };
            const Edge edges[] = {{&Shadow::penumbra, 1.0, PhenomenonKind::EclipseP1, PhenomenonKind::EclipseP4},
                                  {&Shadow::umbra, 1.0, PhenomenonKind::EclipseU1, PhenomenonKind::EclipseU4},
                                  {&Shadow::umbra, -1.0, PhenomenonKind::EclipseU2, PhenomenonKind::EclipseU3}};
            const events::Scan contactWindow = around(e.t, 0.25, 0.02, 0.05);
            for (const Edge& edge : edges) {
                const auto inside = [this, edge](double t, double& v) {
                    Shadow s;
                    if (!shadowAt(t, s)) return false;
                    v = s.*(edge.radius) + edge.side * s.moon - s.distance;
                    return true;
                };
                const events::ScanResult contacts = events::scanQuantity(inside, contactWindow, true, false);
                if (!contacts.ok) {
                    ok_ = false;
                    return;
                }
                for (const events::Root& r : contacts.roots)
                    mark(add(r.t, r.rising ? edge.before : edge.after, Body::Moon));
            }
        }
    }

    // Transits of Mercury and Venus across the Sun: at each inferior conjunction, the
    // least angle between the centres (greatest transit) and, when it is less than the
    // sum of the semidiameters, the contacts: I and IV where the angle equals the sum
    // (the discs touch outside), II and III where it equals the difference (inside).
    void transits(Body b) {
        const double planetAt1Au = b == Body::Mercury ? 3.3629 : 8.3445;  // arcseconds (Davies et al. 1986)
        const auto semidiameters = [this, planetAt1Au, b](double t, double& sun, double& planet, double& angle) {
            SkyPlace p, s;
            if (!sky_.place(b, t, p) || !sky_.place(Body::Sun, t, s)) {
                ok_ = false;
                return false;
            }
            sun = std::asin(lunar_eclipse::kSunRadiusKm / (s.distance * kKmPerAu)) / kRadiansPerDegree;
            planet = planetAt1Au / p.distance / 3600.0;
            angle = separation(p, s);
            return true;
        };
        const auto conjunction = of(b, Body::Sun, [](const SkyPlace& p, const SkyPlace& s) { return astro::wrap180(p.lon - s.lon); });
        for (const events::Root& c : scan(conjunction, 1.0, true, true, false).roots) {
            if (!ok_) return;
            const SkyPlace p = at(b, c.t), s = at(Body::Sun, c.t);
            // Only at inferior conjunction, and only near a node: the planet's latitude
            // then is under the Sun's semidiameter (a transit lasts at most half a day).
            if (p.distance > s.distance || std::fabs(p.lat) > 0.5) continue;
            const events::Scan window = around(c.t, 0.6, 0.05, 0.1);
            const auto angle = [&](double t, double& v) {
                double sun = 0.0, planet = 0.0;
                return semidiameters(t, sun, planet, v);
            };
            const events::ScanResult least = events::scanQuantity(angle, window, false, true);
            if (!least.ok) {
                ok_ = false;
                return;
            }
            for (const events::Extreme& e : least.extremes) {
                double sun = 0.0, planet = 0.0, closest = 0.0;
                if (e.maximum || !semidiameters(e.t, sun, planet, closest) || closest >= sun + planet) continue;
                add(e.t, PhenomenonKind::Transit, b, static_cast<int>(Body::Sun)).angle = closest;
                const events::Scan contactWindow = around(e.t, 0.5, 0.02, 0.1);
                for (const double side : {1.0, -1.0}) {
                    const auto inside = [&](double t, double& v) {
                        double sun2 = 0.0, planet2 = 0.0, a = 0.0;
                        if (!semidiameters(t, sun2, planet2, a)) return false;
                        v = sun2 + side * planet2 - a;
                        return true;
                    };
                    const events::ScanResult contacts = events::scanQuantity(inside, contactWindow, true, false);
                    if (!contacts.ok) {
                        ok_ = false;
                        return;
                    }
                    for (const events::Root& r : contacts.roots) {
                        const PhenomenonKind kind = side > 0.0 ? (r.rising ? PhenomenonKind::TransitI : PhenomenonKind::TransitIV)
                                                               : (r.rising ? PhenomenonKind::TransitII : PhenomenonKind::TransitIII);
                        add(r.t, kind, b, static_cast<int>(Body::Sun)).angle = closest;
                    }
                }
            }
        }
    }

    // ---- Solar eclipses and occultations: the Moon's shadow on the Earth ----

    static constexpr double kEarthRadiiPerAu = kKmPerAu / astro::shadow::kEarthRadiusKm;
    static constexpr double kSecondsPerDayD = 86400.0;

    // The Moon's shadow cast from a source at an instant: the Sun, a planet, or a star of
    // the built-in catalogue (`star` >= 0).
    struct Source {
        Body body = Body::Sun;
        int star = -1;
    };

    bool elementsAt(const Source& source, double t, astro::shadow::Elements& e) {
        namespace sh = astro::shadow;
        SkyPlace m, s;
        const bool have = sky_.place(Body::Moon, t, m) &&
                          (source.star >= 0 ? sky_.starPlace(source.star, t, s) : sky_.place(source.body, t, s));
        if (!have) {
            ok_ = false;
            return false;
        }
        const double gast = astro::greenwichSiderealTime(sky_.utOf(t), 0.0, astro::SiderealKind::Apparent,
                                                         astro::AccuracyLevel::Full) * 15.0 * kRadiansPerDegree;
        const astro::Vector3 moonVector = sh::vectorOf(m.ra, m.dec, m.distance * kEarthRadiiPerAu);
        if (source.star >= 0) {
            // A star: a point at a distance that makes the shadow a cylinder.
            e = sh::elementsOf(sh::vectorOf(s.ra, s.dec, 1e12), 0.0, moonVector, sh::kMoonMeanK, sh::kMoonMeanK, gast);
        } else if (source.body == Body::Sun) {
            e = sh::elementsOf(sh::vectorOf(s.ra, s.dec, s.distance * kEarthRadiiPerAu),
                               sh::kSunRadiusKm / sh::kEarthRadiusKm, moonVector, sh::kMoonPenumbralK, sh::kMoonUmbralK, gast);
        } else {
            // A planet: the shadow of its centre.
            e = sh::elementsOf(sh::vectorOf(s.ra, s.dec, s.distance * kEarthRadiiPerAu), 0.0, moonVector, sh::kMoonMeanK,
                               sh::kMoonMeanK, gast);
        }
        return true;
    }

    // The distance of the shadow's axis from the Earth's outline in the fundamental plane
    // (negative when the axis meets the Earth).
    bool axisOutline(const Source& source, double t, double& v) {
        astro::shadow::Elements e;
        if (!elementsAt(source, t, e)) return false;
        double nx = 0.0, ny = 0.0;
        v = astro::shadow::outlineDistance(e, e.x, e.y, nx, ny);
        return true;
    }

    // The rate of the axis in the fundamental plane (Earth radii per day).
    bool axisRate(const Source& source, double t, double& dx, double& dy) {
        constexpr double h = 60.0 / kSecondsPerDayD;
        astro::shadow::Elements a, b;
        if (!elementsAt(source, t - h, a) || !elementsAt(source, t + h, b)) return false;
        dx = (b.x - a.x) / (2.0 * h);
        dy = (b.y - a.y) / (2.0 * h);
        return true;
    }

    // The local circumstances at a site around `near`: the contacts, the maximum and what
    // is seen then. The outer contacts are those of the penumbra (C1, C4; for an
    // occultation, immersion and emersion), the inner ones those of the umbra (C2, C3).
    struct LocalContacts {
        std::vector<events::Root> outer, inner;
        double maximum = NAN;
        astro::shadow::Local atMaximum;
    };
    bool localContacts(const Source& source, const astro::shadow::Site& site, double near, double half, double step,
                       bool inner, LocalContacts& out) {
        namespace sh = astro::shadow;
        const auto local = [this, &source, &site](double t, sh::Local& l) {
            sh::Elements e;
            if (!elementsAt(source, t, e)) return false;
            l = sh::localOf(e, sh::siteVector(site, e.gast));
            return true;
        };
        const events::Scan window = around(near, half, step, step);
        const auto outer = [&](double t, double& v) {
            sh::Local l;
            if (!local(t, l)) return false;
            v = l.L1 - l.m;
            return true;
        };
        events::ScanResult r = events::scanQuantity(outer, window, true, false);
        if (!r.ok) return false;
        out.outer = r.roots;
        double inside = 0.0;
        if (out.outer.empty() && (!outer(near, inside) || inside <= 0.0)) return true;
        if (inner) {
            const auto umbra = [&](double t, double& v) {
                sh::Local l;
                if (!local(t, l)) return false;
                v = std::fabs(l.L2) - l.m;
                return true;
            };
            r = events::scanQuantity(umbra, window, true, false);
            if (!r.ok) return false;
            out.inner = r.roots;
        }
        // The maximum: the centres nearest (the Explanatory Supplement's definition; the
        // greatest magnitude, as the penumbra's radius changes with the Sun's altitude,
        // comes a few seconds from it in a partial eclipse).
        const auto distance = [&](double t, double& v) {
            sh::Local l;
            if (!local(t, l)) return false;
            v = l.m;
            return true;
        };
        r = events::scanQuantity(distance, window, false, true);
        if (!r.ok) return false;
        for (const events::Extreme& x : r.extremes) {
            sh::Local l;
            if (x.maximum || !local(x.t, l) || l.m >= l.L1) continue;
            if (std::isnan(out.maximum) || l.m - l.L1 < out.atMaximum.m - out.atMaximum.L1) {
                out.maximum = x.t;
                out.atMaximum = l;
            }
        }
        return true;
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

    void solarEclipses() {
        const auto conjunction = of(Body::Moon, Body::Sun, [](const SkyPlace& m, const SkyPlace& s) {
            return astro::wrap180(m.lon - s.lon);
        });
        for (const events::Root& n : scan(conjunction, 1.0, true, true, false).roots) {
            if (!ok_) return;
            // The ecliptic limit: at a new Moon more than 1.6 degrees from the ecliptic the
            // penumbra misses the Earth.
            if (n.rising && std::fabs(at(Body::Moon, n.t).lat) < 1.7) solarEclipseNear(n.t);
        }
    }

    void solarEclipseNear(double newMoon) {
        namespace sh = astro::shadow;
        const Source sun;
        // Greatest eclipse: the axis nearest the Earth's centre.
        const auto axisDistance = [this, &sun](double t, double& v) {
            sh::Elements e;
            if (!elementsAt(sun, t, e)) return false;
            v = std::hypot(e.x, e.y);
            return true;
        };
        const events::ScanResult least = events::scanQuantity(axisDistance, around(newMoon, 0.3, 0.02, 0.05), false, true);
        if (!least.ok) {
            ok_ = false;
            return;
        }
        for (const events::Extreme& g : least.extremes) {
            if (g.maximum) continue;
            sh::Elements e;
            if (!elementsAt(sun, g.t, e)) return;
            double nx = 0.0, ny = 0.0;
            const double outline = sh::outlineDistance(e, e.x, e.y, nx, ny);
            // The penumbra touches the Earth: at greatest eclipse, or (a grazing eclipse) at
            // the least distance of the axis from the outline less the penumbra's radius.
            const auto reach = [this, &sun](double t, double& v) {
                sh::Elements el;
                if (!elementsAt(sun, t, el)) return false;
                double ax = 0.0, ay = 0.0;
                v = sh::outlineDistance(el, el.x, el.y, ax, ay) - el.l1;
                return true;
            };
            if (outline >= e.l1) {
                const events::ScanResult r = events::scanQuantity(reach, around(g.t, 0.1, 0.01, 0.02), false, true);
                bool touches = false;
                for (const events::Extreme& x : r.extremes) touches = touches || (!x.maximum && x.value < 0.0);
                if (!touches) continue;
            }
            Phenomenon p;
            p.tt = g.t;
            p.kind = PhenomenonKind::SolarEclipse;
            p.body = Body::Sun;
            p.body2 = static_cast<int>(Body::Moon);
            p.gamma = std::hypot(e.x, e.y) * (e.y < 0.0 ? -1.0 : 1.0);
            p.central = outline < 0.0;
            sh::Ground ground;
            if (p.central) {
                sh::groundOf(e, e.x, e.y, ground);
                const sh::Local l = sh::localOf(e, ground.position);
                p.magnitude = (l.L1 - l.L2) / (l.L1 + l.L2);
                p.eclipse = typeOfCentral(sun, g.t, l.L2);
                pathAtGreatest(sun, e, ground, l, p);
            } else {
                // The point of the Earth nearest the axis, on the limb: the Sun on the horizon.
                sh::groundOf(e, nx, ny, ground, true);
                p.magnitude = (e.l1 - outline) / (e.l1 + e.l2);
                p.eclipse = outline < std::fabs(e.l2) ? (e.l2 < 0.0 ? EclipseType::Total : EclipseType::Annular)
                                                      : EclipseType::Partial;
            }
            p.latitude = ground.latitude;
            p.longitude = ground.longitude;
            p.altitude = ground.altitude;
            p.azimuth = ground.azimuth;
            globalContacts(sun, p);
            result_.list.push_back(p);
            if (request_.paths && p.central) pathTable(sun, p);
            if (request_.hasPlace) localSolar(sun, g.t);
        }
    }

    // A central eclipse's type: total where the umbra's vertex lies below the surface
    // (L2 < 0), annular where it falls short. L2 is least where the surface is nearest
    // the Moon, near greatest eclipse; at the ends of the central line (the surface in the
    // fundamental plane) it is l2. Total there and annular at an end is hybrid.
    EclipseType typeOfCentral(const Source& sun, double greatest, double l2AtGreatest) {
        namespace sh = astro::shadow;
        if (l2AtGreatest > 0.0) return EclipseType::Annular;
        const auto axis = [this, &sun](double t, double& v) { return axisOutline(sun, t, v); };
        const events::ScanResult ends = events::scanQuantity(axis, around(greatest, 0.25, 0.01, 0.02), true, false);
        for (const events::Root& r : ends.roots) {
            sh::Elements e;
            if (elementsAt(sun, r.t, e) && e.l2 > 0.0) return EclipseType::Hybrid;
        }
        return EclipseType::Total;
    }

    // The path's width at a point of the central line: the umbra, of radius |L2| in the
    // plane, sweeps a band whose edges run along its motion relative to the turning
    // Earth; on the ground the band is wider by the slope of the surface across it.
    bool pathWidth(const Source& sun, const astro::shadow::Elements& e, const astro::shadow::Ground& ground,
                   const astro::shadow::Local& l, double t, double& widthKm, double& speed) {
        namespace sh = astro::shadow;
        double dx = 0.0, dy = 0.0, dxi = 0.0, deta = 0.0;
        if (!axisRate(sun, t, dx, dy)) return false;
        sh::siteVelocity(e, ground.position, dxi, deta);
        const double vx = dx - dxi, vy = dy - deta;
        speed = std::hypot(vx, vy);
        if (speed == 0.0) return false;
        const astro::Vector3 across = (-vy / speed) * e.i + (vx / speed) * e.j;
        const double phi = ground.latitude * kRadiansPerDegree;
        const double theta = std::atan2(ground.position.y, ground.position.x);
        const astro::Vector3 normal{std::cos(phi) * std::cos(theta), std::cos(phi) * std::sin(theta), std::sin(phi)};
        const double c = astro::dot(across, normal);
        widthKm = 2.0 * std::fabs(l.L2) / std::sqrt(std::max(1e-12, 1.0 - c * c)) * sh::kEarthRadiusKm;
        return true;
    }

    // The width and the central duration at the point of greatest eclipse; the duration
    // from the site's own second and third contacts.
    void pathAtGreatest(const Source& sun, const astro::shadow::Elements& e, const astro::shadow::Ground& ground,
                        const astro::shadow::Local& l, Phenomenon& p) {
        double speed = 0.0;
        pathWidth(sun, e, ground, l, p.tt, p.pathWidthKm, speed);
        const astro::shadow::Site site{ground.latitude, ground.longitude, 0.0};
        // Sampled finer than the shortest central phase.
        LocalContacts c;
        const double half = speed > 0.0 ? std::min(0.02, 4.0 * std::fabs(l.L2) / speed + 0.002) : 0.02;
        if (localContacts(sun, site, p.tt, half, half / 8.0, true, c) && c.inner.size() == 2)
            p.durationS = (c.inner[1].t - c.inner[0].t) * kSecondsPerDayD;
        else if (speed > 0.0)
            p.durationS = 2.0 * std::fabs(l.L2) / speed * kSecondsPerDayD;  // a phase too short to sample: the umbra's passage
    }

    // The limit of the umbra on one side at an instant: the point of the ground where the
    // umbra's edge, at the radius it has at that point's distance from the plane, lies
    // across the motion from the axis.
    bool limitPoint(const astro::shadow::Elements& e, double dx, double dy, double side, double& lat, double& lon) {
        namespace sh = astro::shadow;
        sh::Ground g;
        if (!sh::groundOf(e, e.x, e.y, g, true)) return false;
        for (int n = 0; n < 6; ++n) {
            double dxi = 0.0, deta = 0.0;
            sh::siteVelocity(e, g.position, dxi, deta);
            const double vx = dx - dxi, vy = dy - deta, speed = std::hypot(vx, vy);
            if (speed == 0.0) return false;
            double nx = -vy / speed, ny = vx / speed;
            if (ny * side < 0.0) {
                nx = -nx;
                ny = -ny;
            }
            const double radius = std::fabs(e.l2 - g.zeta * e.tanF2);
            if (!sh::groundOf(e, e.x + radius * nx, e.y + radius * ny, g)) return false;
        }
        lat = g.latitude;
        lon = g.longitude;
        return true;
    }

    // The path table: every five minutes of UT while the axis meets the Earth, and its
    // two ends (the central line at sunrise and at sunset).
    // The interval around greatest eclipse in which a quantity is negative: its last
    // root before (falling) and its first after (rising); NAN where there is none.
    void bracket(const events::Quantity& q, double greatest, double& begin, double& end) {
        begin = end = NAN;
        const events::ScanResult r = events::scanQuantity(q, around(greatest, 0.3, 0.01, 0.02), true, false);
        if (!r.ok) ok_ = false;
        for (const events::Root& root : r.roots) {
            if (!root.rising && root.t < greatest) begin = root.t;
            if (root.rising && root.t > greatest && std::isnan(end)) end = root.t;
        }
    }

    // When the penumbra first and last touches the Earth, and when the axis does.
    void globalContacts(const Source& sun, Phenomenon& p) {
        const auto penumbra = [this, &sun](double t, double& v) {
            astro::shadow::Elements e;
            if (!elementsAt(sun, t, e)) return false;
            double nx = 0.0, ny = 0.0;
            v = astro::shadow::outlineDistance(e, e.x, e.y, nx, ny) - e.l1;
            return true;
        };
        bracket(penumbra, p.tt, p.partialBegins, p.partialEnds);
        if (p.central) {
            const auto axis = [this, &sun](double t, double& v) { return axisOutline(sun, t, v); };
            bracket(axis, p.tt, p.centralBegins, p.centralEnds);
        }
    }

    void pathTable(const Source& sun, const Phenomenon& eclipse) {
        namespace sh = astro::shadow;
        const double greatest = eclipse.tt, begin = eclipse.centralBegins, end = eclipse.centralEnds;
        if (std::isnan(begin) || std::isnan(end)) return;
        std::vector<double> times{begin};
        constexpr double kStep = 5.0 / 1440.0;
        const double firstUt = std::ceil(sky_.utOf(begin) / kStep + 1e-9) * kStep, offset = begin - sky_.utOf(begin);
        for (double ut = firstUt; ut + offset < end; ut += kStep) times.push_back(ut + offset);
        times.push_back(end);
        for (const double t : times) {
            sh::Elements e;
            if (!elementsAt(sun, t, e)) return;
            PathPoint row;
            row.tt = t;
            row.eclipseTt = greatest;
            const bool edge = t == begin || t == end;
            sh::Ground g;
            if (!sh::groundOf(e, e.x, e.y, g, edge)) continue;
            row.centralLatitude = g.latitude;
            row.centralLongitude = g.longitude;
            row.sunAltitude = std::max(0.0, g.altitude);
            const sh::Local l = sh::localOf(e, g.position);
            double speed = 0.0, width = 0.0;
            if (pathWidth(sun, e, g, l, t, width, speed)) {
                row.widthKm = width;
                row.durationS = 2.0 * std::fabs(l.L2) / speed * kSecondsPerDayD;
            }
            double dx = 0.0, dy = 0.0;
            if (axisRate(sun, t, dx, dy)) {
                limitPoint(e, dx, dy, 1.0, row.northLatitude, row.northLongitude);
                limitPoint(e, dx, dy, -1.0, row.southLatitude, row.southLongitude);
            }
            result_.paths.push_back(row);
        }
    }

    // What the request's place sees of a solar eclipse.
    void localSolar(const Source& sun, double greatest) {
        const astro::shadow::Site site{request_.latitude, request_.longitude, request_.height};
        LocalContacts c;
        if (!localContacts(sun, site, greatest, 0.25, 0.004, true, c)) {
            ok_ = false;
            return;
        }
        if (c.outer.empty() || std::isnan(c.maximum)) return;
        const bool central = c.inner.size() >= 2;
        const EclipseType type = !central ? EclipseType::Partial
                                 : c.atMaximum.L2 < 0.0 ? EclipseType::Total
                                                        : EclipseType::Annular;
        const std::size_t first = result_.list.size();
        const auto row = [&](double t, PhenomenonKind kind) {
            Phenomenon& p = add(t, kind, Body::Sun, static_cast<int>(Body::Moon));
            p.eclipse = type;
            astro::shadow::Elements e;
            if (elementsAt(sun, t, e)) p.angle = astro::shadow::localOf(e, astro::shadow::siteVector(site, e.gast)).positionAngle();
            const SkyPlace s = at(Body::Sun, t);
            horizonOf(s, t, p.altitude, p.azimuth);
            // Above the horizon: the Sun's upper limb above the horizon with refraction, as
            // for sunrise (its centre 50' below).
            p.aboveHorizon = p.altitude > -50.0 / 60.0;
            return &p;
        };
        for (const events::Root& r : c.outer) row(r.t, r.rising ? PhenomenonKind::EclipseC1 : PhenomenonKind::EclipseC4);
        for (const events::Root& r : c.inner) row(r.t, r.rising ? PhenomenonKind::EclipseC2 : PhenomenonKind::EclipseC3);
        Phenomenon* max = row(c.maximum, PhenomenonKind::EclipseMax);
        max->magnitude = c.atMaximum.magnitude();
        max->obscuration = c.atMaximum.obscuration();
        if (central) max->durationS = (c.inner.back().t - c.inner.front().t) * kSecondsPerDayD;
        dropUnseen(first);
    }

    // ---- Occultations by the Moon ----

    void occultations() {
        struct Star {
            const char* name;
            const char* bayer;
        };
        static constexpr Star kStars[] = {{"Aldebaran", "ALP  TAU"}, {"Regulus", "ALP  LEO"}, {"Spica", "ALP  VIR"},
                                          {"Antares", "ALP  SCO"},   {"Pollux", "BET  GEM"},  {"Alcyone", "ETA  TAU"}};
        for (const Body b : kPlanetBodies) {
            if (!ok_) return;
            occultationsOf(Source{b, -1}, "");
        }
        for (const Star& star : kStars) {
            for (std::size_t n = 0; n < data::kBuiltinStars.size(); ++n)
                if (std::string_view(data::kBuiltinStars[n].name1, 8) == star.bayer) {
                    if (!ok_) return;
                    occultationsOf(Source{Body::Sun, static_cast<int>(n)}, star.name);
                }
        }
    }

    void occultationsOf(const Source& target, const std::string& name) {
        namespace sh = astro::shadow;
        const auto place = [this, target](double t, SkyPlace& p) {
            return target.star >= 0 ? sky_.starPlace(target.star, t, p) : sky_.place(target.body, t, p);
        };
        const auto conjunction = [this, place](double t, double& v) {
            SkyPlace m, p;
            if (!sky_.place(Body::Moon, t, m) || !place(t, p)) return false;
            v = astro::wrap180(m.lon - p.lon);
            return true;
        };
        // The Moon gains at least 10 degrees a day on any of them: two days between
        // samples keep one conjunction between two.
        for (const events::Root& c : scan(conjunction, 2.0, true, true, false).roots) {
            if (!ok_) return;
            SkyPlace m, p;
            if (!sky_.place(Body::Moon, c.t, m) || !place(c.t, p)) {
                ok_ = false;
                return;
            }
            // From somewhere on the Earth the Moon covers the body when their geocentric
            // separation is under asin((1 + k) sin HP) (a spherical Earth; the margin
            // covers the flattening and a planet's parallax). At conjunction in longitude
            // the separation is the difference in latitude, less 0.4 % for the slant of
            // the Moon's path to the ecliptic.
            const double reachDegrees =
                std::asin((1.0 + astro::shadow::kMoonMeanK) * astro::shadow::kEarthRadiusKm / (m.distance * kKmPerAu)) /
                kRadiansPerDegree;
            if (!c.rising || 0.996 * std::fabs(m.lat - p.lat) > reachDegrees + 0.05) continue;
            // The shadow's axis nearest the Earth's centre.
            const auto axisDistance = [this, &target](double t, double& v) {
                sh::Elements e;
                if (!elementsAt(target, t, e)) return false;
                v = std::hypot(e.x, e.y);
                return true;
            };
            const events::ScanResult least = events::scanQuantity(axisDistance, around(c.t, 0.25, 0.02, 0.05), false, true);
            for (const events::Extreme& g : least.extremes) {
                if (g.maximum) continue;
                sh::Elements e;
                if (!elementsAt(target, g.t, e)) return;
                double nx = 0.0, ny = 0.0;
                // The shadow (a cylinder of the Moon's radius) on the Earth at some instant.
                const auto reach = [this, &target](double t, double& v) {
                    sh::Elements el;
                    if (!elementsAt(target, t, el)) return false;
                    double ax = 0.0, ay = 0.0;
                    v = sh::outlineDistance(el, el.x, el.y, ax, ay) - el.l1;
                    return true;
                };
                if (sh::outlineDistance(e, e.x, e.y, nx, ny) >= e.l1) {
                    const events::ScanResult r = events::scanQuantity(reach, around(g.t, 0.1, 0.01, 0.02), false, true);
                    bool touches = false;
                    for (const events::Extreme& x : r.extremes) touches = touches || (!x.maximum && x.value < 0.0);
                    if (!touches) continue;
                }
                Phenomenon& o = add(g.t, PhenomenonKind::Occultation, Body::Moon,
                                    target.star >= 0 ? kNoBody : static_cast<int>(target.body));
                o.star = name;
                o.gamma = std::hypot(e.x, e.y) * (e.y < 0.0 ? -1.0 : 1.0);
                o.central = sh::outlineDistance(e, e.x, e.y, nx, ny) < 0.0;
                double south = INFINITY, north = -INFINITY;
                visibleLatitudes(target, g.t, south, north);
                if (south <= north) {
                    o.southLatitude = south;
                    o.northLatitude = north;
                }
                if (request_.hasPlace) localOccultation(target, g.t, name);
            }
        }
    }

    // The latitudes the shadow covers on the Earth while it lasts. At each instant the
    // covered part of the Earth's disc in the fundamental plane is bounded by the shadow's
    // edge and, where the shadow overhangs the limb, by the limb: the extreme latitudes
    // lie on the edge (found by a parabola through the best of 36 points), at the ends of
    // the limb's arc within the shadow (found by bisection), or at a pole the shadow
    // covers. The instants: every three minutes, and every fifteen seconds in the first
    // and last six minutes, when the shadow comes onto the Earth and leaves it and the
    // latitudes change fastest. The elements between their exact values every ten
    // minutes are interpolated (a cubic through four).
    void visibleLatitudes(const Source& target, double greatest, double& south, double& north) {
        namespace sh = astro::shadow;
        const auto reach = [this, &target](double t, double& v) {
            sh::Elements el;
            if (!elementsAt(target, t, el)) return false;
            double ax = 0.0, ay = 0.0;
            v = sh::outlineDistance(el, el.x, el.y, ax, ay) - el.l1;
            return true;
        };
        const events::ScanResult touch = events::scanQuantity(reach, around(greatest, 0.2, 0.02, 0.02), true, false);
        double first = greatest, last = greatest;
        for (const events::Root& r : touch.roots) {
            if (!r.rising && r.t < greatest) first = r.t;
            if (r.rising && r.t > greatest && last == greatest) last = r.t;
        }
        // The exact elements every ten minutes, from one node before the first instant.
        constexpr double kNode = 10.0 / 1440.0;
        std::vector<sh::Elements> nodes;
        const double origin = first - kNode;
        for (double t = origin; t <= last + 2.5 * kNode; t += kNode) {
            sh::Elements e;
            if (!elementsAt(target, t, e)) return;
            nodes.push_back(e);
        }
        if (nodes.size() < 4) return;
        const auto elementsNear = [&](double t) {
            const double u = (t - origin) / kNode;
            const std::size_t k = std::min(nodes.size() - 4, static_cast<std::size_t>(std::max(0.0, std::floor(u) - 1.0)));
            const double s = u - static_cast<double>(k);
            // Lagrange's weights for the nodes k..k+3 at s.
            const double w[4] = {-(s - 1) * (s - 2) * (s - 3) / 6.0, s * (s - 2) * (s - 3) / 2.0, -s * (s - 1) * (s - 3) / 2.0,
                                 s * (s - 1) * (s - 2) / 6.0};
            sh::Elements e = nodes[k];
            double x = 0, y = 0, d = 0, a = 0, gast = 0, l1 = 0;
            for (int m = 0; m < 4; ++m) {
                const sh::Elements& n = nodes[k + static_cast<std::size_t>(m)];
                x += w[m] * n.x;
                y += w[m] * n.y;
                d += w[m] * n.d;
                a += w[m] * (nodes[k].a + std::remainder(n.a - nodes[k].a, 2.0 * M_PI));
                gast += w[m] * (nodes[k].gast + std::remainder(n.gast - nodes[k].gast, 2.0 * M_PI));
                l1 += w[m] * n.l1;
            }
            e.x = x;
            e.y = y;
            e.d = d;
            e.a = a;
            e.gast = gast;
            e.l1 = l1;
            e.i = astro::Vector3{-std::sin(a), std::cos(a), 0.0};
            e.j = astro::Vector3{-std::sin(d) * std::cos(a), -std::sin(d) * std::sin(a), std::cos(d)};
            e.k = astro::Vector3{std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
            return e;
        };
        const double e2 = sh::kFlattening * (2.0 - sh::kFlattening);
        constexpr int kLimb = 360;
        struct LimbTable {
            std::array<double, kLimb> cos{}, sin{};
        };
        static const LimbTable limbTable = [] {
            LimbTable table;
            for (std::size_t k = 0; k < kLimb; ++k) {
                table.cos[k] = std::cos(2.0 * M_PI * static_cast<double>(k) / kLimb);
                table.sin[k] = std::sin(2.0 * M_PI * static_cast<double>(k) / kLimb);
            }
            return table;
        }();
        const std::array<double, kLimb>& limbCos = limbTable.cos;
        const std::array<double, kLimb>& limbSin = limbTable.sin;
        const auto sample = [&](double t) {
            const sh::Elements e = elementsNear(t);
            const double rho = std::sqrt(1.0 - e2 * std::cos(e.d) * std::cos(e.d));
            const auto latitudeAt = [&](double xi, double eta, bool grazing, double& latitude) {
                sh::Ground g;
                if (!sh::groundOf(e, xi, eta, g, grazing)) return false;
                latitude = g.latitude;
                return true;
            };
            const auto consider = [&](double latitude) {
                south = std::min(south, latitude);
                north = std::max(north, latitude);
            };
            const auto inside = [&](double xi, double eta) {
                return (xi - e.x) * (xi - e.x) + (eta - e.y) * (eta - e.y) < e.l1 * e.l1;
            };
            // The shadow's edge, where it lies on the disc.
            constexpr int kEdge = 36;
            double lat[kEdge];
            bool on[kEdge];
            for (int k = 0; k < kEdge; ++k) {
                const double a = 2.0 * M_PI * k / kEdge;
                on[k] = latitudeAt(e.x + e.l1 * std::cos(a), e.y + e.l1 * std::sin(a), false, lat[k]);
                if (on[k]) consider(lat[k]);
            }
            for (int k = 0; k < kEdge; ++k) {
                const int p = (k + kEdge - 1) % kEdge, n = (k + 1) % kEdge;
                if (!on[k] || !on[p] || !on[n]) continue;
                const bool top = lat[k] >= lat[p] && lat[k] >= lat[n], bottom = lat[k] <= lat[p] && lat[k] <= lat[n];
                if (!top && !bottom) continue;
                const double step = 2.0 * M_PI / kEdge;
                const double a = 2.0 * M_PI * k / kEdge + step * events::parabolaVertex(-1.0, lat[p], 0.0, lat[k], 1.0, lat[n]);
                double refined = 0.0;
                if (latitudeAt(e.x + e.l1 * std::cos(a), e.y + e.l1 * std::sin(a), false, refined)) consider(refined);
            }
            // The ends of the limb's arc within the shadow.
            const auto limb = [&](double a) { return std::make_pair(std::cos(a), rho * std::sin(a)); };
            for (int k = 0; k < kLimb; ++k) {
                const auto here = static_cast<std::size_t>(k), next = static_cast<std::size_t>((k + 1) % kLimb);
                const bool in0 = inside(limbCos[here], rho * limbSin[here]), in1 = inside(limbCos[next], rho * limbSin[next]);
                if (in0 == in1) continue;
                double a0 = 2.0 * M_PI * k / kLimb, a1 = 2.0 * M_PI * (k + 1) / kLimb;
                for (int b = 0; b < 20; ++b) {
                    const double mid = (a0 + a1) / 2.0;
                    const auto [xm, ym] = limb(mid);
                    (inside(xm, ym) == in0 ? a0 : a1) = mid;
                }
                const auto [xe, ye] = limb((a0 + a1) / 2.0);
                double latitude = 0.0;
                if (latitudeAt(xe, ye, true, latitude)) consider(latitude);
            }
            // A pole on the side facing the source, within the shadow.
            for (const double z : {1.0, -1.0}) {
                const astro::Vector3 pole{0.0, 0.0, z * (1.0 - sh::kFlattening)};
                if (astro::dot(pole, e.k) > 0.0 && inside(astro::dot(pole, e.i), astro::dot(pole, e.j))) consider(90.0 * z);
            }
        };
        constexpr double kEnds = 6.0 / 1440.0, kFine = 15.0 / 86400.0, kCoarse = 3.0 / 1440.0;
        for (double t = first; t <= last; t += (t - first < kEnds || last - t < kEnds) ? kFine : kCoarse) sample(t);
        sample(last);
    }

    // The immersion and emersion at the request's place, with the altitude of the
    // occulted body and the position angle of the point of the Moon's limb.
    void localOccultation(const Source& target, double greatest, const std::string& name) {
        const astro::shadow::Site site{request_.latitude, request_.longitude, request_.height};
        LocalContacts c;
        if (!localContacts(target, site, greatest, 0.15, 0.004, false, c)) {
            ok_ = false;
            return;
        }
        const std::size_t first = result_.list.size();
        for (const events::Root& r : c.outer) {
            Phenomenon& p = add(r.t, r.rising ? PhenomenonKind::OccultationImmersion : PhenomenonKind::OccultationEmersion,
                                Body::Moon, target.star >= 0 ? kNoBody : static_cast<int>(target.body));
            p.star = name;
            astro::shadow::Elements e;
            if (!elementsAt(target, r.t, e)) return;
            const astro::shadow::Local l = astro::shadow::localOf(e, astro::shadow::siteVector(site, e.gast));
            // The position angle of the occulted body from the Moon's centre.
            p.angle = astro::wrap360(l.positionAngle() + 180.0);
            SkyPlace s;
            if (target.star >= 0 ? !sky_.starPlace(target.star, r.t, s) : !sky_.place(target.body, r.t, s)) return;
            horizonOf(s, r.t, p.altitude, p.azimuth);
            // Above the horizon with refraction.
            p.aboveHorizon = p.altitude > -34.0 / 60.0;
            double sunAzimuth = 0.0;
            horizonOf(at(Body::Sun, r.t), r.t, p.sunAltitude, sunAzimuth);
        }
        dropUnseen(first);
    }

    // The local rows from `first` on, when none is above the horizon: the shadow then
    // passed over the place on the far side of the Earth, where nothing of it is seen.
    void dropUnseen(std::size_t first) {
        for (std::size_t n = first; n < result_.list.size(); ++n)
            if (result_.list[n].aboveHorizon) return;
        result_.list.resize(first);
    }

    // The Moon's altitude and azimuth at the request's place at the phenomenon's instant.
    void localAltitude(Phenomenon& p) {
        SkyPlace m;
        if (!sky_.place(Body::Moon, p.tt, m)) {
            ok_ = false;
            return;
        }
        horizonOf(m, p.tt, p.altitude, p.azimuth);
        const MoonDisc disc = moonDisc(m.distance);
        p.aboveHorizon = p.altitude > disc.parallax - disc.semidiameter - 34.0 / 60.0;
    }

    PhenomenaSky sky_;
    PhenomenaRequest request_;
    events::Scan scan_;
    PhenomenaResult result_;
    bool ok_ = true;
};

}  // namespace

PhenomenaResult findPhenomena(const PhenomenaRequest& request, astro::AstrometryCaches& caches,
                              astro::RecordedMessages& messages) {
    return Finder(request, caches, messages).run(request.groups);
}

const char* phenomenonName(PhenomenonKind kind) {
    switch (kind) {
        case PhenomenonKind::NewMoon: return "new_moon";
        case PhenomenonKind::FirstQuarter: return "first_quarter";
        case PhenomenonKind::FullMoon: return "full_moon";
        case PhenomenonKind::LastQuarter: return "last_quarter";
        case PhenomenonKind::MarchEquinox: return "march_equinox";
        case PhenomenonKind::JuneSolstice: return "june_solstice";
        case PhenomenonKind::SeptemberEquinox: return "september_equinox";
        case PhenomenonKind::DecemberSolstice: return "december_solstice";
        case PhenomenonKind::Perihelion: return "perihelion";
        case PhenomenonKind::Aphelion: return "aphelion";
        case PhenomenonKind::Perigee: return "perigee";
        case PhenomenonKind::Apogee: return "apogee";
        case PhenomenonKind::GreatestDeclinationNorth: return "greatest_declination_north";
        case PhenomenonKind::GreatestDeclinationSouth: return "greatest_declination_south";
        case PhenomenonKind::AscendingNode: return "ascending_node";
        case PhenomenonKind::DescendingNode: return "descending_node";
        case PhenomenonKind::Conjunction: return "conjunction";
        case PhenomenonKind::Opposition: return "opposition";
        case PhenomenonKind::InferiorConjunction: return "inferior_conjunction";
        case PhenomenonKind::SuperiorConjunction: return "superior_conjunction";
        case PhenomenonKind::GreatestElongationEast: return "greatest_elongation_east";
        case PhenomenonKind::GreatestElongationWest: return "greatest_elongation_west";
        case PhenomenonKind::Station: return "station";
        case PhenomenonKind::GreatestBrightness: return "greatest_brightness";
        case PhenomenonKind::ConjunctionInRa: return "conj_ra";
        case PhenomenonKind::LunarEclipse: return "lunar_eclipse";
        case PhenomenonKind::EclipseP1: return "eclipse_p1";
        case PhenomenonKind::EclipseU1: return "eclipse_u1";
        case PhenomenonKind::EclipseU2: return "eclipse_u2";
        case PhenomenonKind::EclipseU3: return "eclipse_u3";
        case PhenomenonKind::EclipseU4: return "eclipse_u4";
        case PhenomenonKind::EclipseP4: return "eclipse_p4";
        case PhenomenonKind::Transit: return "transit";
        case PhenomenonKind::TransitI: return "transit_i";
        case PhenomenonKind::TransitII: return "transit_ii";
        case PhenomenonKind::TransitIII: return "transit_iii";
        case PhenomenonKind::TransitIV: return "transit_iv";
        case PhenomenonKind::SolarEclipse: return "solar_eclipse";
        case PhenomenonKind::EclipseC1: return "eclipse_c1";
        case PhenomenonKind::EclipseC2: return "eclipse_c2";
        case PhenomenonKind::EclipseMax: return "eclipse_max";
        case PhenomenonKind::EclipseC3: return "eclipse_c3";
        case PhenomenonKind::EclipseC4: return "eclipse_c4";
        case PhenomenonKind::Occultation: return "occultation";
        case PhenomenonKind::OccultationImmersion: return "occultation_immersion";
        case PhenomenonKind::OccultationEmersion: return "occultation_emersion";
    }
    return "";
}

const char* eclipseTypeWord(EclipseType type) {
    switch (type) {
        case EclipseType::None: return "";
        case EclipseType::Penumbral: return "Penumbral";
        case EclipseType::Partial: return "Partial";
        case EclipseType::Total: return "Total";
        case EclipseType::Annular: return "Annular";
        case EclipseType::Hybrid: return "Hybrid";
    }
    return "";
}

std::string occultedName(const Phenomenon& p) {
    if (!p.star.empty()) return p.star;
    std::string s = bodyWord(p.body2);
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

const char* bodyWord(int body) {
    static const char* const kWords[] = {"sun",    "mercury", "venus",   "earth", "mars", "jupiter",
                                         "saturn", "uranus",  "neptune", "pluto", "moon"};
    return body >= 0 && body <= 10 ? kWords[body] : "";
}

namespace {

std::string capitalised(int body) {
    std::string s = bodyWord(body);
    if (!s.empty()) s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A latitude to the degree: "66 S", "0", "2 N".
std::string wholeLatitude(double degrees) {
    const long long d = std::llround(degrees);
    return d == 0 ? "0" : std::to_string(d < 0 ? -d : d) + (d < 0 ? " S" : " N");
}

// 160.4 s -> "2m40s"
std::string durationText(double seconds) {
    const long long s = std::llround(seconds);
    return std::to_string(s / 60) + "m" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60) + "s";
}

// 356957 -> "356 957": thousands apart, as the almanacs print distances.
std::string grouped(long long value) {
    std::string digits = std::to_string(value);
    for (int k = static_cast<int>(digits.size()) - 3; k > 0; k -= 3) digits.insert(static_cast<std::size_t>(k), " ");
    return digits;
}

}  // namespace

std::string phenomenonText(const Phenomenon& p, const std::string& degree) {
    const std::string body = capitalised(static_cast<int>(p.body));
    switch (p.kind) {
        case PhenomenonKind::NewMoon: return "New Moon";
        case PhenomenonKind::FirstQuarter: return "First Quarter";
        case PhenomenonKind::FullMoon: return "Full Moon";
        case PhenomenonKind::LastQuarter: return "Last Quarter";
        case PhenomenonKind::MarchEquinox: return "March equinox (the Sun at longitude 0" + degree + ")";
        case PhenomenonKind::JuneSolstice: return "June solstice (the Sun at longitude 90" + degree + ")";
        case PhenomenonKind::SeptemberEquinox: return "September equinox (the Sun at longitude 180" + degree + ")";
        case PhenomenonKind::DecemberSolstice: return "December solstice (the Sun at longitude 270" + degree + ")";
        case PhenomenonKind::Perihelion:
            return "Earth at perihelion, " + grouped(std::llround(p.distanceKm)) + " km (" + fixed(p.distanceKm / kKmPerAu, 6) + " AU)";
        case PhenomenonKind::Aphelion:
            return "Earth at aphelion, " + grouped(std::llround(p.distanceKm)) + " km (" + fixed(p.distanceKm / kKmPerAu, 6) + " AU)";
        case PhenomenonKind::Perigee: return "Moon at perigee, " + grouped(std::llround(p.distanceKm)) + " km";
        case PhenomenonKind::Apogee: return "Moon at apogee, " + grouped(std::llround(p.distanceKm)) + " km";
        case PhenomenonKind::GreatestDeclinationNorth:
            return "Moon at greatest declination north, N " + fixed(std::fabs(p.angle), 2) + degree;
        case PhenomenonKind::GreatestDeclinationSouth:
            return "Moon at greatest declination south, S " + fixed(std::fabs(p.angle), 2) + degree;
        case PhenomenonKind::AscendingNode: return "Moon at its ascending node";
        case PhenomenonKind::DescendingNode: return "Moon at its descending node";
        case PhenomenonKind::Conjunction: return body + " in conjunction with the Sun";
        case PhenomenonKind::Opposition: return body + " at opposition";
        case PhenomenonKind::InferiorConjunction: return body + " in inferior conjunction with the Sun";
        case PhenomenonKind::SuperiorConjunction: return body + " in superior conjunction with the Sun";
        case PhenomenonKind::GreatestElongationEast:
            return body + " at greatest elongation east, " + fixed(p.angle, 1) + degree + " (evening)";
        case PhenomenonKind::GreatestElongationWest:
            return body + " at greatest elongation west, " + fixed(p.angle, 1) + degree + " (morning)";
        case PhenomenonKind::Station:
            return body + " stationary in longitude, " + (p.retrogradeAfter ? "retrograde after" : "direct after");
        case PhenomenonKind::GreatestBrightness: return body + " at greatest brightness, magnitude " + fixed(p.magnitude, 1);
        case PhenomenonKind::ConjunctionInRa:
            return body + " " + fixed(std::fabs(p.angle), 1) + degree + (p.angle >= 0.0 ? " N" : " S") + " of " +
                   capitalised(p.body2) + " (conjunction in RA)";
        case PhenomenonKind::LunarEclipse: {
            const char* type = p.eclipse == EclipseType::Total ? "Total" : p.eclipse == EclipseType::Partial ? "Partial" : "Penumbral";
            return std::string(type) + " eclipse of the Moon, greatest: gamma " + (p.gamma >= 0.0 ? "+" : "") + fixed(p.gamma, 4) +
                   ", penumbral magnitude " + fixed(p.penumbralMagnitude, 4) + ", umbral " + fixed(p.umbralMagnitude, 4);
        }
        case PhenomenonKind::EclipseP1: return "  eclipse of the Moon: enters the penumbra (P1)";
        case PhenomenonKind::EclipseU1: return "  eclipse of the Moon: enters the umbra (U1)";
        case PhenomenonKind::EclipseU2: return "  eclipse of the Moon: totality begins (U2)";
        case PhenomenonKind::EclipseU3: return "  eclipse of the Moon: totality ends (U3)";
        case PhenomenonKind::EclipseU4: return "  eclipse of the Moon: leaves the umbra (U4)";
        case PhenomenonKind::EclipseP4: return "  eclipse of the Moon: leaves the penumbra (P4)";
        case PhenomenonKind::Transit:
            return "Transit of " + body + " across the Sun, greatest: least distance of the centres " +
                   fixed(p.angle * 3600.0, 1) + "\"";
        case PhenomenonKind::TransitI: return "  transit of " + body + ": ingress, exterior contact (I)";
        case PhenomenonKind::TransitII: return "  transit of " + body + ": ingress, interior contact (II)";
        case PhenomenonKind::TransitIII: return "  transit of " + body + ": egress, interior contact (III)";
        case PhenomenonKind::TransitIV: return "  transit of " + body + ": egress, exterior contact (IV)";
        case PhenomenonKind::SolarEclipse: {
            // The greatest eclipse; where, the path and the duration are on its page.
            std::string text = std::string(eclipseTypeWord(p.eclipse)) + " eclipse of the Sun";
            if (!p.central && p.eclipse != EclipseType::Partial) text += " (non-central)";
            return text + ", greatest: gamma " + (p.gamma >= 0.0 ? "+" : "") + fixed(p.gamma, 4) + ", magnitude " +
                   fixed(p.magnitude, 4);
        }
        case PhenomenonKind::EclipseC1: return "  eclipse of the Sun here: partial phase begins (C1)";
        case PhenomenonKind::EclipseC2:
            return std::string("  eclipse of the Sun here: ") + (p.eclipse == EclipseType::Annular ? "annular" : "total") +
                   " phase begins (C2)";
        case PhenomenonKind::EclipseMax: {
            std::string text = std::string("  eclipse of the Sun here: greatest, ") + eclipseTypeWord(p.eclipse) + ", magnitude " +
                               fixed(p.magnitude, 3) + ", obscuration " + fixed(p.obscuration, 3);
            if (!std::isnan(p.durationS)) text += ", lasting " + durationText(p.durationS);
            return text;
        }
        case PhenomenonKind::EclipseC3:
            return std::string("  eclipse of the Sun here: ") + (p.eclipse == EclipseType::Annular ? "annular" : "total") +
                   " phase ends (C3)";
        case PhenomenonKind::EclipseC4: return "  eclipse of the Sun here: partial phase ends (C4)";
        case PhenomenonKind::Occultation: {
            std::string text = "Occultation of " + occultedName(p) + " by the Moon";
            if (!std::isnan(p.southLatitude))
                text += ", seen from " + wholeLatitude(p.southLatitude) + " to " + wholeLatitude(p.northLatitude);
            return text;
        }
        case PhenomenonKind::OccultationImmersion:
            return "  occultation of " + occultedName(p) + " here: immersion, position angle " + fixed(p.angle, 0) + degree;
        case PhenomenonKind::OccultationEmersion:
            return "  occultation of " + occultedName(p) + " here: emersion, position angle " + fixed(p.angle, 0) + degree;
    }
    return "";
}

}  // namespace sx
