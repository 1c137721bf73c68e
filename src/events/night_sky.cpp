/*
 * Builds a night's summary for one place over the window from noonUt to a day later, in UT.
 * nightSky first runs sunNight, which fills the Sun's set, rise, twilights and dark hours; it then
 * takes the Sun's place at the window's middle, which bodyNight uses for each body's elongation.
 * The Moon, the seven planets and the requested objects each get one SkyTrack, shared by the event
 * search and the midnight look. Stars are searched for transits only within the dark hours. A
 * refused place clears night.ok, which bodyNight and moonAge receive by reference, and
 * altitudeTrack turns geocentric altitudes into apparent ones for a chart.
 */
#include "events/night_sky.h"

#include <algorithm>
#include <cmath>

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "astrometry/precession_nutation.h"
#include "astrometry/vector_steps.h"
#include "data/constellations.h"
#include "events/altitude_events.h"
#include "events/phenomena.h"
#include "physical/physical_ephemeris.h"

namespace sx {

namespace {

using astro::Body;
using astro::kRadiansPerDegree;

// The Julian Date of B1875.0, the equinox of the constellations' boundaries.
constexpr double kB1875 = 2405889.258550475;
// The stars looked at for transits in the dark: those of the first magnitude and brighter.
constexpr double kFaintestStar = 1.5;

// A body's events in the window, and what it looks like at local midnight.
NightBody bodyNight(const ObjectRef& object, double start, double end, double latitude, double longitude,
                    double sunRa, double sunDec, astro::AstrometryCaches& caches, astro::MessageSink& messages, bool& ok) {
    NightBody b;
    b.object = object;
    // An object with an empty fullName is listed by its short name.
    b.name = object.fullName.empty() ? object.name : object.fullName;
    // One track for the events and the look at midnight: its places are computed once.
    SkyTrack track(object, caches, messages);
    // The curve only borrows the track, so both stay locals of this call and the track outlives
    // the curve.
    AltitudeCurve curve(track, latitude, longitude);
    const IntervalEvents e = findEvents(curve, start, end, false, true);
    if (!e.ok) {
        ok = false;
        return b;
    }
    // The horizon crossings come in time order, so keeping only the first rise and the first set
    // takes the earliest of each; the comma operator sets the time and azimuth together.
    for (const Crossing& c : e.horizon) {
        if (c.rising && std::isnan(b.rise)) b.rise = c.ut, b.riseAzimuth = c.sample.azimuth;
        if (!c.rising && std::isnan(b.set)) b.set = c.ut, b.setAzimuth = c.sample.azimuth;
    }
    if (!e.transits.empty()) {
        b.transit = e.transits.front().ut;
        b.transitAltitude = e.transits.front().altitude;
    }
    // A body counts as always up or never up only when it makes no horizon crossing at all in the
    // window.
    b.alwaysUp = e.horizon.empty() && e.alwaysAbove;
    b.neverUp = e.horizon.empty() && e.alwaysBelow;
    // At local midnight.
    const SkyTrack::Value v = track.at((start + end) / 2.0);
    if (!v.ok) {
        ok = false;
        return b;
    }
    // Angular separation by the spherical law of cosines; the clamp keeps rounding from pushing
    // the acos argument outside -1..1.
    const double d1 = v.dec * kRadiansPerDegree, d2 = sunDec * kRadiansPerDegree, dra = (v.ra - sunRa) * kRadiansPerDegree;
    const double separation =
        std::acos(std::clamp(std::sin(d1) * std::sin(d2) + std::cos(d1) * std::cos(d2) * std::cos(dra), -1.0, 1.0)) / kRadiansPerDegree;
    // The sign comes from the wrapped right ascension difference: a body at 10 degrees with the
    // Sun at 350 gives wrap180(20) = 20, so it counts as east, an evening object.
    b.elongation = astro::wrap180(v.ra - sunRa) >= 0.0 ? separation : -separation;
    // The right ascension goes in as hours, and the place's own TDT serves as its equinox.
    b.constellation = constellationOf(v.ra / 15.0, v.dec, v.tdt);
    // The Sun gets no physical ephemeris; a nonzero status clears ok, and the Moon keeps a NAN
    // magnitude.
    if (object.kind == ObjectRef::Kind::Body && object.body != Body::Sun) {
        const physical::PhysicalEphemeris p =
            physical::computePhysicalEphemeris(v.tdt, object.body, astro::AccuracyLevel::Full, caches, messages);
        if (p.status != 0) {
            ok = false;
            return b;
        }
        b.illuminated = p.illuminatedFraction;
        if (object.body != Body::Moon) b.magnitude = p.magnitude;
    } else if (object.kind == ObjectRef::Kind::Star) {
        b.magnitude = object.star.magnitude;
    }
    return b;
}

// The Sun's set, rise and twilights in the window, and the dark hours.
void sunNight(NightSky& night, double latitude, double longitude, astro::AstrometryCaches& caches,
              astro::MessageSink& messages) {
    ObjectRef sun;
    sun.body = Body::Sun;
    sun.fullName = "Sun";
    AltitudeCurve curve(sun, latitude, longitude, caches, messages);
    // Twilight crossings are sought, but no transits.
    const IntervalEvents e = findEvents(curve, night.start, night.end, true, false);
    if (!e.ok) {
        night.ok = false;
        return;
    }
    night.lowestSun = e.lowest;
    for (const Crossing& c : e.horizon) {
        if (!c.rising && std::isnan(night.sunset)) night.sunset = c.ut;
        // A sunrise counts only after the sunset, or after the window's start when there is none,
        // so a rise before the evening's set is skipped.
        if (c.rising && c.ut > (std::isnan(night.sunset) ? night.start : night.sunset) && std::isnan(night.sunrise))
            night.sunrise = c.ut;
    }
    for (std::size_t k = 0; k < 3; ++k)
        for (const Crossing& c : e.twilight[k]) {
            if (!c.rising && std::isnan(night.dusk[k])) night.dusk[k] = c.ut;
            // A dawn needs its own level's dusk before it; a level without a dusk gets no dawn.
            if (c.rising && !std::isnan(night.dusk[k]) && c.ut > night.dusk[k] && std::isnan(night.dawn[k])) night.dawn[k] = c.ut;
        }
    // The darkest hours the night has.
    for (int k = 2; k >= 0; --k)
        if (!std::isnan(night.dusk[k]) && !std::isnan(night.dawn[k])) {
            night.darkFrom = night.dusk[k];
            night.darkTo = night.dawn[k];
            night.darkness = kTwilightAltitudes[static_cast<std::size_t>(k)];
            return;
        }
    // Without any twilight pair, sunset to sunrise becomes the dark span with darkness 0;
    // otherwise the span stays NAN.
    if (!std::isnan(night.sunset) && !std::isnan(night.sunrise)) {
        night.darkFrom = night.sunset;
        night.darkTo = night.sunrise;
        night.darkness = 0.0;
    }
}

// Days since the last new Moon before `ut`.
double moonAge(double ut, astro::AstrometryCaches& caches, bool& ok) {
    PhenomenaRequest request;
    // Thirty-one days is longer than a lunation, so the span reaches back past at least one new
    // Moon.
    request.startUt = ut - 31.0;
    request.endUt = ut;
    request.groups = kPhases;
    // The phenomena's messages are recorded here and do not reach the caller's sink.
    astro::RecordedMessages messages;
    const PhenomenaResult r = findPhenomena(request, caches, messages);
    if (!r.ok || !r.refusal.empty()) {
        ok = false;
        return NAN;
    }
    double last = NAN;
    // The last new Moon listed wins; with none found the age is NAN.
    for (const Phenomenon& p : r.list)
        if (p.kind == PhenomenonKind::NewMoon) last = p.ut;
    return ut - last;
}

}  // namespace

int constellationOf(double raHours, double decDegrees, double tt) {
    const double a = raHours * 15.0 * kRadiansPerDegree, d = decDegrees * kRadiansPerDegree;
    const astro::Vector3 v{std::cos(d) * std::cos(a), std::cos(d) * std::sin(a), std::sin(d)};
    astro::PrecessionCache cache;
    // The unit vector is precessed from the equinox of date to B1875, the equinox of the zone
    // table.
    const astro::RaDec old = astro::raDecOfVector(astro::precessVector(tt, v, kB1875, astro::AccuracyLevel::Full, cache));
    // The first zone in table order that matches wins, so the table's order matters; no match
    // gives -1.
    for (const data::ConstellationZone& z : data::constellationZones())
        if (old.dec >= z.lowerDec && old.ra >= z.lowerRa && old.ra < z.upperRa) return z.name;
    return -1;
}

NightSky nightSky(double noonUt, double latitude, double longitude, const std::vector<ObjectRef>& stars,
                  const std::vector<ObjectRef>& others, astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    NightSky night;
    night.start = noonUt;
    night.end = noonUt + 1.0;
    sunNight(night, latitude, longitude, caches, messages);
    if (!night.ok) return night;
    ObjectRef sun;
    sun.body = Body::Sun;
    SkyTrack sunTrack(sun, caches, messages);
    const SkyTrack::Value s = sunTrack.at(noonUt + 0.5);
    if (!s.ok) {
        night.ok = false;
        return night;
    }
    const auto body = [&](Body b, const char* name) {
        ObjectRef o;
        o.body = b;
        o.fullName = name;
        // night.ok is shared by reference, so any body's refusal clears it while the remaining
        // bodies are still computed.
        return bodyNight(o, night.start, night.end, latitude, longitude, s.ra, s.dec, caches, messages, night.ok);
    };
    night.moon = body(Body::Moon, "Moon");
    night.moonAge = moonAge(noonUt + 0.5, caches, night.ok);
    for (const auto& [b, name] : {std::pair{Body::Mercury, "Mercury"}, std::pair{Body::Venus, "Venus"}, std::pair{Body::Mars, "Mars"},
                                  std::pair{Body::Jupiter, "Jupiter"}, std::pair{Body::Saturn, "Saturn"},
                                  std::pair{Body::Uranus, "Uranus"}, std::pair{Body::Neptune, "Neptune"}})
        night.planets.push_back(body(b, name));
    for (const ObjectRef& o : others)
        night.others.push_back(bodyNight(o, night.start, night.end, latitude, longitude, s.ra, s.dec, caches, messages, night.ok));
    // The stars are listed for a night with at least nautical darkness; in the bright
    // twilight of a summer night far north they are hard to see.
    if (!std::isnan(night.darkFrom) && night.darkness <= -12.0)
        for (const ObjectRef& star : stars) {
            // A larger magnitude is fainter: only stars of magnitude 1.5 or brighter are searched.
            if (star.star.magnitude > kFaintestStar) continue;
            AltitudeCurve curve(star, latitude, longitude, caches, messages);
            const IntervalEvents e = findEvents(curve, night.darkFrom, night.darkTo, false, true);
            if (!e.ok) {
                night.ok = false;
                // A refusal ends the star loop; the stars found so far are still sorted and
                // returned.
                break;
            }
            for (const AltitudeSample& t : e.transits)
                if (t.altitude > 0.0)
                    night.stars.push_back(NightStar{star.fullName.empty() ? star.name : star.fullName, t.ut, t.altitude,
                                                    star.star.magnitude});
        }
    // The stars are searched one after another, so their transits are sorted into time order here.
    std::sort(night.stars.begin(), night.stars.end(), [](const NightStar& a, const NightStar& b) { return a.transit < b.transit; });
    return night;
}

std::vector<double> altitudeTrack(const ObjectRef& object, double latitude, double longitude, double start, double end,
                                  double step, astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    AltitudeCurve curve(object, latitude, longitude, caches, messages);
    const bool moon = object.kind == ObjectRef::Kind::Body && object.body == Body::Moon;
    std::vector<double> out;
    // The small tolerance keeps the end despite rounding in the sum: start 0, step 0.1 and end 1
    // give 11 values.
    for (double t = start; t <= end + 1e-9; t += step) {
        const AltitudeSample a = curve.at(t, false);
        // The Moon's horizon altitude is 0.7275 of its parallax less 34' (its semidiameter
        // 0.2725 of the parallax): the parallax from it.
        const double parallax = moon ? (a.horizon + 34.0 / 60.0) / 0.7275 : 0.0;
        // A refused sample leaves a NAN gap in the track.
        out.push_back(a.ok ? apparentAltitude(a.altitude, parallax) : NAN);
    }
    return out;
}

double apparentAltitude(double geocentric, double parallax) {
    // The parallax in altitude is asin(sin p · cos h), taken off the geocentric altitude.
    const double topocentric =
        geocentric - std::asin(std::sin(parallax * kRadiansPerDegree) * std::cos(geocentric * kRadiansPerDegree)) / kRadiansPerDegree;
    // Below -2 degrees no refraction is added.
    if (topocentric < -2.0) return topocentric;
    // The refraction comes out in arcminutes, hence the division by 60. At altitude 0: 10.3/5.11 =
    // 2.016, tan(2.016°) = 0.0352, and 1.02/0.0352 = 29.0′, which raises the body by 0.48 degrees.
    return topocentric + 1.02 / std::tan((topocentric + 10.3 / (topocentric + 5.11)) * kRadiansPerDegree) / 60.0;
}

}  // namespace sx
