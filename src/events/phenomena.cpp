#include "events/phenomena.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "astrometry/calendar.h"
#include "events/night_sky.h"
#include "events/search_context.h"
#include "events/shadow_search.h"
#include "shell/iso_date.h"

namespace sx {

using namespace phenomena_search;

namespace {

// The searches of the phenomena but the Moon's shadow on the Earth (shadow_search.cpp).
class Finder : public SearchContext {
public:
    using SearchContext::SearchContext;

    PhenomenaResult run(unsigned groups) {
        const std::string span = "The phenomena can be found from " + julianToIso(sky_.utOf(scan_.first), 0).substr(0, 16) +
                                 " to " + julianToIso(sky_.utOf(scan_.last), 0).substr(0, 16) + " UT";
        if (scan_.start < scan_.first || scan_.start >= scan_.last) {
            result_.ok = false;
            result_.refusal = span + ".";
            return result_;
        }
        if (scan_.end > scan_.last) {
            // The interval runs past the editions: the phenomena before their end are found
            // and written, and the end is said.
            scan_.end = scan_.last;
            result_.cutAtUt = sky_.utOf(scan_.last);
            result_.cut = span + ": those before " + julianToIso(result_.cutAtUt, 0).substr(0, 16) + " UT are written.";
        }
        if (groups & kPhases) phases();
        if (groups & kSeasons) seasons();
        if (groups & kMoon) moon();
        if (groups & kPlanets)
            for (const Body b : kPlanetBodies) planet(b);
        if (groups & kConjunctions) conjunctions();
        if (groups & kEclipses) {
            findSolarEclipses(*this);
            lunarEclipses();
            for (const Body b : {Body::Mercury, Body::Venus}) transits(b);
        }
        if (groups & kOccultations) findOccultations(*this);
        std::sort(result_.list.begin(), result_.list.end(), [](const Phenomenon& a, const Phenomenon& b) {
            return a.tt != b.tt ? a.tt < b.tt : a.kind < b.kind;
        });
        for (PathPoint& p : result_.paths) p.ut = sky_.utOf(p.tt);
        std::sort(result_.outlines.begin(), result_.outlines.end(),
                  [](const events::ShadowOutline& a, const events::ShadowOutline& b) { return a.eventTt < b.eventTt; });
        for (Phenomenon& p : result_.list) {
            p.ut = sky_.utOf(p.tt);
            if (request_.hasPlace && p.kind >= PhenomenonKind::LunarEclipse && p.kind <= PhenomenonKind::EclipseP4)
                localAltitude(p);
            if (request_.outlines && p.kind >= PhenomenonKind::LunarEclipse && p.kind <= PhenomenonKind::EclipseP4)
                subLunarPoint(p);
        }
        result_.ok = ok_;
        return result_;
    }

private:
    // The Moon's phases: its apparent longitude less the Sun's is 0, 90, 180, 270 degrees,
    // sought within a day of each mean phase (from 1961 to 2058 the true new and full
    // Moons fall within 0.59 days of theirs, the quarters within 0.81).
    void phases() {
        constexpr PhenomenonKind kinds[] = {PhenomenonKind::NewMoon, PhenomenonKind::FirstQuarter,
                                            PhenomenonKind::FullMoon, PhenomenonKind::LastQuarter};
        for (int k = 0; k < 4 && ok_; ++k) {
            const double phase = 90.0 * k;
            const auto q = of(Body::Moon, Body::Sun, [phase](const SkyPlace& m, const SkyPlace& s) {
                return astro::wrap180(m.lon - s.lon - phase);
            });
            for (const events::Root& r : syzygies(q, phase, {}, 1.0).roots)
                if (r.rising) add(r.t, kinds[k], Body::Moon);
        }
    }

    // The Sun's apparent longitude 0, 90, 180, 270 degrees; the Earth's distance from the
    // Sun at its least and greatest of the year.
    void seasons() {
        constexpr PhenomenonKind kinds[] = {PhenomenonKind::MarchEquinox, PhenomenonKind::JuneSolstice,
                                            PhenomenonKind::SeptemberEquinox, PhenomenonKind::DecemberSolstice};
        // Sought within three days of each mean equinox and solstice (Meeus, Astronomical
        // Algorithms, ch. 27: the instants of 2000 and the mean rate of each for the years
        // 1000 to 3000; from 1961 to 2058 the true ones fall within 0.02 days of them); the
        // other 350 days of the year are not sampled.
        constexpr double kMean2000[] = {2451623.80984, 2451716.56767, 2451810.21715, 2451900.05952};
        constexpr double kMeanYear[] = {365.24237404, 365.24162603, 365.24201767, 365.24274049};
        for (int k = 0; k < 4 && ok_; ++k) {
            const double longitude = 90.0 * k;
            const auto q = [this, longitude](double t, double& v) {
                SkyPlace s;
                if (!sky_.place(Body::Sun, t, s)) return false;
                v = astro::wrap180(s.lon - longitude);
                return true;
            };
            for (const events::Root& r : rootsNear(q, kMean2000[k], kMeanYear[k], 3.0, {}, 2.0).roots)
                if (r.rising) add(r.t, kinds[k], Body::Sun);
        }
        // The Moon moves the Earth about the barycentre of the two by 4700 km in a month,
        // which puts small monthly waves on the distance: near an apsis, where the annual
        // change is slow, they make local extremes a day or so apart. The apsis is the
        // least (or greatest) of the extremes within two months.
        const std::vector<events::Extreme> extremes = apsisExtremes();
        for (const events::Extreme& e : extremes) {
            bool best = true;
            for (const events::Extreme& other : extremes)
                if (other.maximum == e.maximum && std::fabs(other.t - e.t) < 60.0 &&
                    (e.maximum ? other.value > e.value : other.value < e.value))
                    best = false;
            if (!best) continue;
            add(e.t, e.maximum ? PhenomenonKind::Aphelion : PhenomenonKind::Perihelion, Body::Earth, static_cast<int>(Body::Sun))
                .distanceKm = e.value * kKmPerAu;
        }
    }

    // The extremes of the Earth's distance from the Sun, sought only within 10 days of the
    // mean perihelion (January 3) and aphelion (July 4) of each year: elsewhere the annual
    // change (up to 43,000 km a day) swamps the monthly waves (1,000 km a day), and the
    // distance has no extreme. The 98 years' apsides fall between January 1 and 5 and
    // July 2 and 7; the date of each moves by a day in about 60 years. The samples stand
    // on the same whole multiples of the step as a scan of the whole interval's, so that
    // each extreme is the same to the bit.
    std::vector<events::Extreme> apsisExtremes() {
        std::vector<events::Extreme> out;
        const events::Quantity distance = of(Body::Sun, [](const SkyPlace& s) { return s.distance; });
        const int first = astro::calendarYearOf(scan_.start), last = astro::calendarYearOf(scan_.end);
        for (int year = first; year <= last && ok_; ++year) {
            for (const double middle : {astro::julianDateOf(year, 1, 3), astro::julianDateOf(year, 7, 4)}) {
                events::Scan window = scanOf(0.25, false);
                window.start = std::max(scan_.start, middle - 10.0);
                window.end = std::min(scan_.end, middle + 10.0);
                if (!(window.end > window.start)) continue;
                const events::ScanResult r = events::scanQuantity(distance, window, false, true);
                if (!r.ok) ok_ = false;
                out.insert(out.end(), r.extremes.begin(), r.extremes.end());
            }
        }
        return out;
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
        const double ss = std::asin(astro::shadow::kSunRadiusKm / (s.distance * kKmPerAu)) / kRadiansPerDegree;
        const double ps = std::asin(astro::shadow::kEarthRadiusKm / (s.distance * kKmPerAu)) / kRadiansPerDegree;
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
        // The Moon's least distance from the shadow's axis is its ecliptic latitude at
        // opposition times the cosine of its orbit's inclination (5.1 degrees); the
        // penumbra and the Moon's semidiameter together never reach 1.7 degrees. A full
        // Moon farther than 2 degrees from the ecliptic has no eclipse.
        constexpr double kLimit = 2.0;
        const events::ScanResult found = syzygies(full, 180.0, moonWithin(180.0, kLimit + 1.0));
        for (const events::Root& f : found.roots) {
            if (!ok_) return;
            if (f.rising && std::fabs(at(Body::Moon, f.t).lat) < kLimit) lunarEclipseNear(f.t);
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
            sun = std::asin(astro::shadow::kSunRadiusKm / (s.distance * kKmPerAu)) / kRadiansPerDegree;
            planet = planetAt1Au / p.distance / 3600.0;
            angle = separation(p, s);
            return true;
        };
        const auto conjunction = of(b, Body::Sun, [](const SkyPlace& p, const SkyPlace& s) { return astro::wrap180(p.lon - s.lon); });
        // A conjunction is refined only when one of its two samples has the planet nearer
        // than the Sun and its latitude, on the chord between the samples where the
        // difference in longitude is 0, is within a degree of the test below: in a day the
        // latitude leaves its chord by under 0.05 degrees.
        const auto keep = [this, b](double ta, double tb) {
            Chord c;
            if (!chordOf(placeOf(b), placeOf(Body::Sun), 0.0, ta, tb, c)) return true;
            if (c.first0.distance > c.second0.distance && c.first1.distance > c.second1.distance) return false;
            return std::fabs(c.firstLatitude()) <= 0.5 + 1.0;
        };
        // Only the inferior conjunctions are sought, within 20 days (Mercury) or 10 (Venus)
        // of the mean ones (Meeus, Astronomical Algorithms, ch. 36: JDE 2451612.023 +
        // 115.8774771 k and 2451996.706 + 583.921361 k); from 1961 to 2058 they fall
        // within 7.1 and 2.1 days of them.
        const events::ScanResult found = b == Body::Mercury ? rootsNear(conjunction, 2451612.023, 115.8774771, 20.0, keep)
                                                            : rootsNear(conjunction, 2451996.706, 583.921361, 10.0, keep);
        for (const events::Root& c : found.roots) {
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

    // For the map of a lunar eclipse: where the Moon stands in the zenith at the instant
    // (geocentric), in the phenomenon's latitude and longitude.
    void subLunarPoint(Phenomenon& p) {
        SkyPlace m;
        if (!sky_.place(Body::Moon, p.tt, m)) {
            ok_ = false;
            return;
        }
        const double gast = astro::greenwichSiderealTime(sky_.utOf(p.tt), 0.0, astro::SiderealKind::Apparent, astro::AccuracyLevel::Full);
        p.latitude = m.dec;
        p.longitude = astro::wrap180(m.ra - gast * 15.0);
    }

    // The Moon's apparent altitude and its azimuth at the request's place at the
    // phenomenon's instant.
    void localAltitude(Phenomenon& p) {
        SkyPlace m;
        if (!sky_.place(Body::Moon, p.tt, m)) {
            ok_ = false;
            return;
        }
        double geocentric = 0.0;
        horizonOf(m, p.tt, geocentric, p.azimuth);
        const MoonDisc disc = moonDisc(m.distance);
        // As the observer sees it: lower by the parallax in altitude, raised by refraction.
        p.altitude = apparentAltitude(geocentric, disc.parallax);
        // Up as at moonrise: the upper limb above the horizon.
        p.aboveHorizon = p.altitude > -disc.semidiameter;
    }
};

}  // namespace

PhenomenaResult findPhenomena(const PhenomenaRequest& request, astro::AstrometryCaches& caches,
                              astro::RecordedMessages& messages) {
    // A long interval is searched a calendar year (UT) at a time, each year with a search
    // and a memo of places of its own: the places a year's scans share stay near one
    // another in time, and the memory of a run does not grow with its length. Every scan
    // samples on whole multiples of its step from a step before its interval to a step
    // after, so that a year finds exactly what one search of the whole interval finds in
    // that year.
    const int firstYear = astro::calendarYearOf(request.startUt), lastYear = astro::calendarYearOf(request.endUt);
    if (lastYear - firstYear < 2) return Finder(request, caches, messages).run(request.groups);
    PhenomenaResult all;
    for (int year = firstYear; year <= lastYear; ++year) {
        PhenomenaRequest part = request;
        part.startUt = std::max(request.startUt, astro::julianDateOf(year, 1, 1));
        part.endUt = std::min(request.endUt, astro::julianDateOf(year + 1, 1, 1));
        if (!(part.endUt > part.startUt)) break;
        // The year's samples reach into the years either side of it, no further.
        if (caches.library != nullptr) caches.library->releaseOutside(year - 1, year + 1, caches.edition);
        PhenomenaResult found = Finder(part, caches, messages).run(request.groups);
        if (!found.refusal.empty()) {
            if (year == firstYear) return found;
            break;
        }
        all.ok = all.ok && found.ok;
        all.list.insert(all.list.end(), found.list.begin(), found.list.end());
        all.paths.insert(all.paths.end(), found.paths.begin(), found.paths.end());
        all.outlines.insert(all.outlines.end(), found.outlines.begin(), found.outlines.end());
        if (!found.cut.empty()) {
            all.cut = found.cut;
            all.cutAtUt = found.cutAtUt;
            break;
        }
        if (!found.ok) break;
    }
    return all;
}

}  // namespace sx
