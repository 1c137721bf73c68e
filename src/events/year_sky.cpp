/*
 * Builds a YearSky for one place from noons a day apart. Each noon gets one YearNight, which is
 * filled with the Sun's horizon and twilight crossings and with each visibility planet's first
 * rise, transit and set. The Moon's lit fraction and bright-limb angle are then added at each
 * asked instant, followed by the phases, perigees, apogees and eclipses of the span. nightOf
 * assigns each crossing to a night, and first stores it, so a night keeps only the earliest value
 * of each kind.
 */
#include "events/year_sky.h"

#include <algorithm>
#include <cmath>

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "events/altitude_events.h"

namespace sx {

namespace {

using astro::Body;
using astro::kRadiansPerDegree;

ObjectRef bodyRef(Body body) {
    ObjectRef o;
    o.body = body;
    return o;
}

// The night an instant falls in: the index of the last noon at or before it, or -1.
long nightOf(const std::vector<double>& noons, double ut) {
    const auto after = std::upper_bound(noons.begin(), noons.end(), ut);
    if (after == noons.begin()) return -1;
    const long k = static_cast<long>(after - noons.begin()) - 1;
    // With noons 100, 101 and 102, ut 101.7 gives k = 1. Ut 99 has no noon at or before it, and ut
    // 103.2 lies past the end of the last night, so both give -1.
    return ut < noons[static_cast<std::size_t>(k)] + 1.0 ? k : -1;
}

// The first of a night's values: set once.
void first(double& slot, double value) {
    // NaN marks an empty slot, so a later crossing in the same night never overwrites an earlier
    // one.
    if (std::isnan(slot)) slot = value;
}

bool sunNights(YearSky& sky, const std::vector<double>& noons, double latitude, double longitude,
               astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    AltitudeCurve curve(bodyRef(Body::Sun), latitude, longitude, caches, messages);
    // The search runs from the first noon to a day after the last, which is the end of the last
    // night, and a failed search fails the whole stage.
    const IntervalEvents e = findEvents(curve, noons.front(), noons.back() + 1.0, true, false);
    if (!e.ok) return false;
    for (const Crossing& c : e.horizon) {
        const long n = nightOf(noons, c.ut);
        if (n < 0) continue;
        YearNight& night = sky.nights[static_cast<std::size_t>(n)];
        // A rise counts as the sunrise only if the night has already had a sunset or the rise
        // comes more than half a day after noon, so an evening rise with no sunset before it is
        // not taken as the morning's.
        if (!c.rising) first(night.sunset, c.ut);
        else if (!std::isnan(night.sunset) || c.ut > night.noon + 0.5) first(night.sunrise, c.ut);
    }
    for (std::size_t k = 0; k < 3; ++k)
        for (const Crossing& c : e.twilight[k]) {
            const long n = nightOf(noons, c.ut);
            if (n < 0) continue;
            YearNight& night = sky.nights[static_cast<std::size_t>(n)];
            // Each twilight depth follows the same rule, with k following the header's order of
            // -6, -12 and -18 degrees.
            if (!c.rising) first(night.dusk[k], c.ut);
            else if (c.ut > night.noon + 0.5 || !std::isnan(night.dusk[k])) first(night.dawn[k], c.ut);
        }
    return true;
}

bool planetNights(YearSky& sky, const std::vector<double>& noons, double latitude, double longitude,
                  astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    for (std::size_t p = 0; p < kVisibilityPlanets.size(); ++p) {
        // Every twelve hours: the planets' places between are interpolated to well under a
        // second of time of their events (the tables take them every two).
        SkyTrack track(bodyRef(kVisibilityPlanets[p]), caches, messages, 0.5);
        AltitudeCurve curve(track, latitude, longitude);
        const IntervalEvents e = findEvents(curve, noons.front(), noons.back() + 1.0, false, true);
        if (!e.ok) return false;
        for (const Crossing& c : e.horizon) {
            const long n = nightOf(noons, c.ut);
            // Rises, sets and transits are each kept only at their first occurrence in a night.
            if (n >= 0) first(c.rising ? sky.nights[static_cast<std::size_t>(n)].rise[p] : sky.nights[static_cast<std::size_t>(n)].set[p], c.ut);
        }
        for (const AltitudeSample& t : e.transits) {
            const long n = nightOf(noons, t.ut);
            if (n >= 0) first(sky.nights[static_cast<std::size_t>(n)].transit[p], t.ut);
        }
    }
    return true;
}

bool moonLooks(YearSky& sky, const std::vector<double>& instants, astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    SkyTrack moon(bodyRef(Body::Moon), caches, messages), sun(bodyRef(Body::Sun), caches, messages);
    for (const double ut : instants) {
        const SkyTrack::Value m = moon.at(ut), s = sun.at(ut);
        // Returns at the first instant without a place, so sky.moon holds only the looks before
        // it.
        if (!m.ok || !s.ok) return false;
        // The fraction lit from the elongation and the two distances (Meeus, Astronomical
        // Algorithms, 48.2-48.3): the phase angle i, tan i = R sin psi / (delta - R cos psi).
        const double a0 = s.ra * kRadiansPerDegree, d0 = s.dec * kRadiansPerDegree;
        const double a = m.ra * kRadiansPerDegree, d = m.dec * kRadiansPerDegree;
        // The elongation psi comes from the spherical law of cosines, and the clamp stops rounding
        // from pushing the argument outside the domain of acos.
        const double psi = std::acos(std::clamp(std::sin(d0) * std::sin(d) + std::cos(d0) * std::cos(d) * std::cos(a0 - a), -1.0, 1.0));
        // Horizontal parallax is in arcseconds and the distance is 1/sin of it: a Moon parallax of
        // 3422 arcseconds gives about 60.3 Earth radii.
        const double sunDistance = 1.0 / std::sin(s.hp / 3600.0 * kRadiansPerDegree);  // Earth radii
        const double moonDistance = 1.0 / std::sin(m.hp / 3600.0 * kRadiansPerDegree);
        const double i = std::atan2(sunDistance * std::sin(psi), moonDistance - sunDistance * std::cos(psi));
        // The position angle of the bright limb's midpoint: towards the Sun.
        const double chi = std::atan2(std::cos(d0) * std::sin(a0 - a),
                                      std::sin(d0) * std::cos(d) - std::cos(d0) * std::sin(d) * std::cos(a0 - a));
        // (1 + cos i) / 2 runs from 1 at i = 0 to 0 at i = 180 degrees, and chi is wrapped into 0
        // to 360 degrees.
        sky.moon.push_back(MoonLook{ut, (1.0 + std::cos(i)) / 2.0, astro::wrap360(chi / kRadiansPerDegree)});
    }
    return true;
}

}  // namespace

YearSky yearSky(const std::vector<double>& noons, const std::vector<double>& moonInstants, double latitude, double longitude,
                astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    YearSky sky;
    // With no noons the result is empty and ok stays true.
    if (noons.empty()) return sky;
    for (const double noon : noons) sky.nights.push_back(YearNight{noon});
    // The && stops at the first failed stage, so the later stages never run and their vectors stay
    // empty.
    sky.ok = sunNights(sky, noons, latitude, longitude, caches, messages) &&
             planetNights(sky, noons, latitude, longitude, caches, messages) && moonLooks(sky, moonInstants, caches, messages);
    if (!sky.ok) return sky;
    PhenomenaRequest request;
    request.startUt = noons.front();
    request.endUt = noons.back() + 1.0;
    request.groups = kPhases | kMoon | kEclipses;
    // The phenomena search reports into its own recorder rather than into messages.
    astro::RecordedMessages found;
    PhenomenaResult r = findPhenomena(request, caches, found);
    // A refusal fails the result just as a false ok does.
    if (!r.ok || !r.refusal.empty()) {
        sky.ok = false;
        return sky;
    }
    // Keeps the kinds ordered at or before LastQuarter in PhenomenonKind, plus perigees, apogees
    // and both eclipse kinds, and drops every other kind the groups return.
    for (const Phenomenon& p : r.list)
        if (p.kind <= PhenomenonKind::LastQuarter || p.kind == PhenomenonKind::Perigee || p.kind == PhenomenonKind::Apogee ||
            p.kind == PhenomenonKind::SolarEclipse || p.kind == PhenomenonKind::LunarEclipse)
            sky.phenomena.push_back(p);
    return sky;
}

}  // namespace sx
