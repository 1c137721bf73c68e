// The Moon's shadow on the Earth: the solar eclipses, with their paths and what a place
// sees of them, and the Moon's occultations of the planets and the bright stars.
#include "events/shadow_search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "astrometry/constants.h"
#include "astrometry/shadow_geometry.h"
#include "catalog/object_lookup.h"
#include "data/builtin_stars.h"
#include "events/shadow_outline.h"

namespace sx::phenomena_search {

namespace {

class ShadowSearch {
public:
    explicit ShadowSearch(SearchContext& context)
        : context_(context), sky_(context.sky_), request_(context.request_), result_(context.result_), ok_(context.ok_) {}

    // ---- Solar eclipses and occultations: the Moon's shadow on the Earth ----

    static constexpr double kEarthRadiiPerAu = kKmPerAu / astro::shadow::kEarthRadiusKm;
    static constexpr double kSecondsPerDayD = 86400.0;

    // The Moon's shadow cast from a source at an instant: the Sun, a planet, or a star of
    // the built-in catalogue (`star` >= 0).
    struct Source {
        Body body = Body::Sun;
        int star = 0;  // a star: its slot of the built-in catalogue (1..200); 0 for a body
        astro::StarData starData;
    };

    bool placeOf(const Source& source, double t, SkyPlace& out) {
        return source.star > 0 ? sky_.starPlace(source.star, source.starData, t, out) : sky_.place(source.body, t, out);
    }

    bool elementsAt(const Source& source, double t, astro::shadow::Elements& e) {
        namespace sh = astro::shadow;
        SkyPlace m, s;
        const bool have = sky_.place(Body::Moon, t, m) &&
                          placeOf(source, t, s);
        if (!have) {
            ok_ = false;
            return false;
        }
        const double gast = astro::greenwichSiderealTime(sky_.utOf(t), 0.0, astro::SiderealKind::Apparent,
                                                         astro::AccuracyLevel::Full) * 15.0 * kRadiansPerDegree;
        const astro::Vector3 moonVector = sh::vectorOf(m.ra, m.dec, m.distance * kEarthRadiiPerAu);
        if (source.star > 0) {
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

    // The distance of the shadow's axis from the Earth's outline less the radius of the
    // penumbra (for a star or a planet, of the shadow): negative while the shadow
    // touches the Earth.
    events::Quantity shadowReach(const Source& source) {
        return [this, source](double t, double& v) {
            astro::shadow::Elements e;
            if (!elementsAt(source, t, e)) return false;
            double nx = 0.0, ny = 0.0;
            v = astro::shadow::outlineDistance(e, e.x, e.y, nx, ny) - e.l1;
            return true;
        };
    }

    // Whether the shadow touches the Earth near `near`, when at that instant it does not:
    // a grazing eclipse or occultation, whose reach is least a little apart from it.
    bool grazes(const Source& source, double near) {
        const events::ScanResult r = events::scanQuantity(shadowReach(source), around(near, 0.1, 0.01, 0.02), false, true);
        for (const events::Extreme& x : r.extremes)
            if (!x.maximum && x.value < 0.0) return true;
        return false;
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

    void solarEclipses() {
        const auto conjunction = of(Body::Moon, Body::Sun, [](const SkyPlace& m, const SkyPlace& s) {
            return astro::wrap180(m.lon - s.lon);
        });
        // The ecliptic limit: at a new Moon more than 1.6 degrees from the ecliptic the
        // penumbra misses the Earth.
        constexpr double kLimit = 1.7;
        const events::ScanResult found = context_.syzygies(conjunction, 0.0, context_.moonWithin(0.0, kLimit + 1.0));
        for (const events::Root& n : found.roots) {
            if (!ok_) return;
            if (n.rising && std::fabs(at(Body::Moon, n.t).lat) < kLimit) solarEclipseNear(n.t);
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
            // The penumbra touches the Earth: at greatest eclipse, or (a grazing eclipse) near it.
            if (outline >= e.l1 && !grazes(sun, g.t)) continue;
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
            if (request_.outlines) {
                events::ShadowOutline& o = outlineOf(sun, p.tt, p.partialBegins, p.partialEnds);
                // The umbra's limits reach the Earth's edge a little before the axis does
                // and leave it a little after.
                if (p.central && !std::isnan(p.centralBegins) && !std::isnan(p.centralEnds)) {
                    const events::ElementsAt at = [this, sun](double t, astro::shadow::Elements& out) { return elementsAt(sun, t, out); };
                    constexpr double kMargin = 15.0 / 1440.0;
                    if (!events::traceUmbraLimits(at, p.centralBegins - kMargin, p.centralEnds + kMargin, 2.0 / 1440.0, o)) ok_ = false;
                }
            }
            if (request_.hasPlace) localSolar(sun, p);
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
        bracket(shadowReach(sun), p.tt, p.partialBegins, p.partialEnds);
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
                sh::Ground limit;
                if (sh::limitOf(e, dx, dy, 1.0, true, limit)) {
                    row.northLatitude = limit.latitude;
                    row.northLongitude = limit.longitude;
                }
                if (sh::limitOf(e, dx, dy, -1.0, true, limit)) {
                    row.southLatitude = limit.latitude;
                    row.southLongitude = limit.longitude;
                }
            }
            result_.paths.push_back(row);
        }
    }

    // The shadow's outline between the instants it first and last touches the Earth.
    events::ShadowOutline& outlineOf(const Source& source, double greatest, double begin, double end) {
        events::ShadowOutline& o = result_.outlines.emplace_back();
        o.eventTt = greatest;
        if (std::isnan(begin) || std::isnan(end)) return o;
        const events::ElementsAt at = [this, source](double t, astro::shadow::Elements& e) { return elementsAt(source, t, e); };
        if (!events::traceOutline(at, begin, end, 2.0 / 1440.0, false, o)) ok_ = false;
        return o;
    }

    // The least of `f` (NAN where it has no value) between `begin` and `end`: the best of
    // samples every `step`, refined by golden section between its neighbours.
    template <typename F>
    static double leastOf(const F& f, double begin, double end, double step) {
        const auto value = [&f](double t) {
            const double v = f(t);
            return std::isnan(v) ? INFINITY : v;
        };
        double best = begin, bestValue = INFINITY;
        for (double t = begin; t <= end; t += step)
            if (const double v = value(t); v < bestValue) {
                bestValue = v;
                best = t;
            }
        if (!std::isfinite(bestValue)) return NAN;
        double a = std::max(begin, best - step), b = std::min(end, best + step);
        const double r = (std::sqrt(5.0) - 1.0) / 2.0;
        double c = b - r * (b - a), d = a + r * (b - a), fc = value(c), fd = value(d);
        while (b - a > 0.05 / 86400.0) {
            if (fc < fd) {
                b = d, d = c, fd = fc;
                c = b - r * (b - a), fc = value(c);
            } else {
                a = c, c = d, fc = fd;
                d = a + r * (b - a), fd = value(d);
            }
        }
        return std::min({bestValue, fc, fd});
    }

    // How far a place is from a central eclipse's path: the nearest point of the central
    // line (its distance and direction) and of each limit of the central phase; the
    // nearest limit is given.
    void pathDistances(const Source& sun, double begin, double end, EclipseType type, const astro::shadow::Site& site,
                       Phenomenon& max) {
        namespace sh = astro::shadow;
        if (std::isnan(begin) || std::isnan(end)) return;
        double lineLat = NAN, lineLon = NAN;
        const auto toLine = [&](double t) -> double {
            sh::Elements e;
            sh::Ground g;
            if (!elementsAt(sun, t, e) || !sh::groundOf(e, e.x, e.y, g)) return NAN;
            const double d = events::groundDistanceKm(site.latitude, site.longitude, g.latitude, g.longitude);
            if (std::isnan(lineLat) || d < events::groundDistanceKm(site.latitude, site.longitude, lineLat, lineLon)) {
                lineLat = g.latitude;
                lineLon = g.longitude;
            }
            return d;
        };
        constexpr double kStep = 2.0 / 1440.0;
        max.lineDistanceKm = leastOf(toLine, begin, end, kStep);
        if (std::isnan(max.lineDistanceKm)) return;
        max.lineAzimuth = events::groundAzimuth(site.latitude, site.longitude, lineLat, lineLon);
        double limits[2];
        for (int n = 0; n < 2; ++n) {
            const double side = n == 0 ? 1.0 : -1.0;
            const auto toLimit = [&](double t) -> double {
                sh::Elements e;
                sh::Ground g;
                double dx = 0.0, dy = 0.0;
                if (!elementsAt(sun, t, e) || !axisRate(sun, t, dx, dy) || !sh::limitOf(e, dx, dy, side, true, g)) return NAN;
                return events::groundDistanceKm(site.latitude, site.longitude, g.latitude, g.longitude);
            };
            limits[n] = leastOf(toLimit, begin, end, kStep);
        }
        const bool north = std::isnan(limits[1]) || limits[0] <= limits[1];
        max.limitDistanceKm = north ? limits[0] : limits[1];
        max.limitIsNorthern = north;
        max.pathType = type;
    }

    // What the request's place sees of a solar eclipse.
    void localSolar(const Source& sun, const Phenomenon& eclipse) {
        const double greatest = eclipse.tt, centralBegins = eclipse.centralBegins, centralEnds = eclipse.centralEnds;
        const bool centralEclipse = eclipse.central;
        const EclipseType eclipseType = eclipse.eclipse;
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
        if (centralEclipse) pathDistances(sun, centralBegins, centralEnds, eclipseType, site, *max);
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
            occultationsOf(Source{b, 0, {}}, "");
        }
        const StarWindow builtin;
        for (const Star& star : kStars) {
            for (int slot = 1; slot <= static_cast<int>(data::kBuiltinStars.size()); ++slot)
                if (builtin.slot(slot).name1 == star.bayer) {
                    if (!ok_) return;
                    occultationsOf(Source{Body::Sun, slot, starDataOf(builtin.slot(slot))}, star.name);
                }
        }
    }

    void occultationsOf(const Source& target, const std::string& name) {
        namespace sh = astro::shadow;
        const auto place = [this, target](double t, SkyPlace& p) {
            return placeOf(target, t, p);
        };
        const auto conjunction = [this, place](double t, double& v) {
            SkyPlace m, p;
            if (!sky_.place(Body::Moon, t, m) || !place(t, p)) return false;
            v = astro::wrap180(m.lon - p.lon);
            return true;
        };
        // The Moon gains at least 10 degrees a day on any of them: two days between
        // samples keep one conjunction between two. A conjunction is refined only when
        // the difference in latitude, taken on the line between the two samples at the
        // point where the difference in longitude is 0, is within a degree of what the
        // test below accepts: on two days the Moon's latitude leaves its chord by under
        // 0.15 degrees, and the point moves it by under 0.1. The others, most of them,
        // pass far north or south.
        events::Scan conjunctions = context_.scanOf(2.0, true);
        conjunctions.keepBracket = [this, place](double ta, double tb) {
            SearchContext::Chord c;
            if (!SearchContext::chordOf(context_.placeOf(Body::Moon), place, 0.0, ta, tb, c)) return true;
            const double reach = std::asin((1.0 + astro::shadow::kMoonMeanK) * astro::shadow::kEarthRadiusKm /
                                           (std::min(c.first0.distance, c.first1.distance) * kKmPerAu)) /
                                 kRadiansPerDegree;
            return 0.996 * std::fabs(c.latitudeDifference()) <= reach + 0.05 + 1.0;
        };
        const events::ScanResult found = events::scanQuantity(conjunction, conjunctions, true, false);
        if (!found.ok) ok_ = false;
        for (const events::Root& c : found.roots) {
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
                if (sh::outlineDistance(e, e.x, e.y, nx, ny) >= e.l1 && !grazes(target, g.t)) continue;
                Phenomenon& o = add(g.t, PhenomenonKind::Occultation, Body::Moon,
                                    target.star > 0 ? kNoBody : static_cast<int>(target.body));
                o.star = name;
                o.gamma = std::hypot(e.x, e.y) * (e.y < 0.0 ? -1.0 : 1.0);
                o.central = sh::outlineDistance(e, e.x, e.y, nx, ny) < 0.0;
                double south = INFINITY, north = -INFINITY;
                visibleLatitudes(target, g.t, south, north);
                if (south <= north) {
                    o.southLatitude = south;
                    o.northLatitude = north;
                }
                if (request_.outlines) occultationOutline(target, g.t);
                if (request_.hasPlace) localOccultation(target, g.t, name);
            }
        }
    }

    // An occultation's band on the Earth: its outline, and the track of the shadow's axis
    // every two minutes with the Sun's altitude there (whether it is seen by day, in
    // twilight or at night).
    void occultationOutline(const Source& target, double greatest) {
        namespace sh = astro::shadow;
        double begin = NAN, end = NAN;
        bracket(shadowReach(target), greatest, begin, end);
        events::ShadowOutline& o = outlineOf(target, greatest, begin, end);
        {
            sh::Elements e;
            if (!elementsAt(target, greatest, e)) return;
            const SkyPlace sun = at(Body::Sun, greatest);
            o.sunLatitude = sun.dec;
            o.sunLongitude = astro::wrap180(sun.ra - e.gast / kRadiansPerDegree);
        }
        double axisBegins = NAN, axisEnds = NAN;
        const auto axis = [this, &target](double t, double& v) { return axisOutline(target, t, v); };
        bracket(axis, greatest, axisBegins, axisEnds);
        if (std::isnan(axisBegins) || std::isnan(axisEnds)) return;
        constexpr double kStep = 2.0 / 1440.0;
        for (double t = axisBegins;; t = std::min(axisEnds, t + kStep)) {
            sh::Elements e;
            sh::Ground g;
            if (!elementsAt(target, t, e)) return;
            if (sh::groundOf(e, e.x, e.y, g, t == axisBegins || t == axisEnds)) {
                const SkyPlace sun = at(Body::Sun, t);
                const double h = e.gast + (g.longitude - sun.ra) * kRadiansPerDegree, phi = g.latitude * kRadiansPerDegree,
                             dec = sun.dec * kRadiansPerDegree;
                const double altitude =
                    std::asin(std::clamp(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h), -1.0, 1.0));
                o.central.push_back(events::ShadowPoint{t, g.latitude, g.longitude, altitude / kRadiansPerDegree});
            }
            if (t >= axisEnds) break;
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
        const events::ScanResult touch = events::scanQuantity(shadowReach(target), around(greatest, 0.2, 0.02, 0.02), true, false);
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
                a += w[m] * (nodes[k].a + std::remainder(n.a - nodes[k].a, astro::kTwoPi));
                gast += w[m] * (nodes[k].gast + std::remainder(n.gast - nodes[k].gast, astro::kTwoPi));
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
                table.cos[k] = std::cos(astro::kTwoPi * static_cast<double>(k) / kLimb);
                table.sin[k] = std::sin(astro::kTwoPi * static_cast<double>(k) / kLimb);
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
                const double a = astro::kTwoPi * k / kEdge;
                on[k] = latitudeAt(e.x + e.l1 * std::cos(a), e.y + e.l1 * std::sin(a), false, lat[k]);
                if (on[k]) consider(lat[k]);
            }
            for (int k = 0; k < kEdge; ++k) {
                const int p = (k + kEdge - 1) % kEdge, n = (k + 1) % kEdge;
                if (!on[k] || !on[p] || !on[n]) continue;
                const bool top = lat[k] >= lat[p] && lat[k] >= lat[n], bottom = lat[k] <= lat[p] && lat[k] <= lat[n];
                if (!top && !bottom) continue;
                const double step = astro::kTwoPi / kEdge;
                const double a = astro::kTwoPi * k / kEdge + step * events::parabolaVertex(-1.0, lat[p], 0.0, lat[k], 1.0, lat[n]);
                double refined = 0.0;
                if (latitudeAt(e.x + e.l1 * std::cos(a), e.y + e.l1 * std::sin(a), false, refined)) consider(refined);
            }
            // The ends of the limb's arc within the shadow.
            const auto limb = [&](double a) { return std::make_pair(std::cos(a), rho * std::sin(a)); };
            for (int k = 0; k < kLimb; ++k) {
                const auto here = static_cast<std::size_t>(k), next = static_cast<std::size_t>((k + 1) % kLimb);
                const bool in0 = inside(limbCos[here], rho * limbSin[here]), in1 = inside(limbCos[next], rho * limbSin[next]);
                if (in0 == in1) continue;
                double a0 = astro::kTwoPi * k / kLimb, a1 = astro::kTwoPi * (k + 1) / kLimb;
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
                                Body::Moon, target.star > 0 ? kNoBody : static_cast<int>(target.body));
            p.star = name;
            astro::shadow::Elements e;
            if (!elementsAt(target, r.t, e)) return;
            const astro::shadow::Local l = astro::shadow::localOf(e, astro::shadow::siteVector(site, e.gast));
            // The position angle of the occulted body from the Moon's centre.
            p.angle = astro::wrap360(l.positionAngle() + 180.0);
            SkyPlace s;
            if (!placeOf(target, r.t, s)) return;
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

private:
    // The shared state and helpers, as the other searches name them.
    events::Quantity of(Body a, Body b, std::function<double(const SkyPlace&, const SkyPlace&)> value) {
        return context_.of(a, b, std::move(value));
    }
    events::Scan around(double t, double half, double step, double margin) const {
        return context_.around(t, half, step, margin);
    }
    events::ScanResult scan(const events::Quantity& q, double step, bool angle, bool roots, bool extremes) {
        return context_.scan(q, step, angle, roots, extremes);
    }
    Phenomenon& add(double tt, PhenomenonKind kind, Body body, int body2 = kNoBody) {
        return context_.add(tt, kind, body, body2);
    }
    SkyPlace at(Body body, double tt) { return context_.at(body, tt); }
    void horizonOf(const SkyPlace& p, double t, double& altitude, double& azimuth) {
        context_.horizonOf(p, t, altitude, azimuth);
    }

    SearchContext& context_;
    PhenomenaSky& sky_;
    const PhenomenaRequest& request_;
    PhenomenaResult& result_;
    bool& ok_;
};

}  // namespace

void findSolarEclipses(SearchContext& context) { ShadowSearch(context).solarEclipses(); }

void findOccultations(SearchContext& context) { ShadowSearch(context).occultations(); }

}  // namespace sx::phenomena_search
