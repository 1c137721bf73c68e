#pragma once

// A night at a place: the Sun's set, twilights and rise, and for the Moon, the planets and
// any other object their rise, transit and set, with what an observer plans by (the
// Moon's phase and age, a planet's magnitude, elongation and constellation); the bright
// stars that cross the meridian in the dark; and each body's altitude through the night,
// for a chart.

#include <string>
#include <vector>

#include "astrometry/message_sink.h"
#include "astrometry/place_pipeline.h"
#include "catalog/object_ref.h"

namespace sx {

struct NightBody {
    ObjectRef object;
    std::string name;
    // The first rise, upper transit and set within the window (UT; NAN where there is none),
    // the azimuths of rise and set and the altitude at transit (degrees, of the centre,
    // geocentric, unrefracted, as the rise and set tables give them).
    double rise = NAN, transit = NAN, set = NAN;
    double riseAzimuth = NAN, setAzimuth = NAN, transitAltitude = NAN;
    bool alwaysUp = false, neverUp = false;
    // At local midnight (the window's middle): the visual magnitude, the illuminated
    // fraction, the elongation from the Sun (degrees; east of the Sun positive: an evening
    // object), and the constellation (an index of data::constellationNames(), -1 unknown).
    double magnitude = NAN, illuminated = NAN, elongation = NAN;
    int constellation = -1;
};

struct NightStar {
    std::string name;
    double transit = 0.0;   // UT
    double altitude = 0.0;  // at transit, degrees
    double magnitude = 0.0;
};

struct NightSky {
    bool ok = true;           // false when a place was refused (a date outside the span)
    double start = 0.0, end = 0.0;  // the window: local noon to local noon, UT
    double sunset = NAN, sunrise = NAN;
    double dusk[3] = {NAN, NAN, NAN}, dawn[3] = {NAN, NAN, NAN};  // the Sun at -6, -12, -18 degrees
    double lowestSun = NAN;   // the Sun's lowest altitude in the window, degrees
    // The dark hours: between the Sun's crossings of the lowest of -18, -12, -6 and the
    // horizon that it passes below (`darkness` that altitude; NAN when it stays above the
    // horizon all night).
    double darkFrom = NAN, darkTo = NAN, darkness = NAN;
    NightBody moon;
    double moonAge = NAN;     // days since the last new Moon, at local midnight
    std::vector<NightBody> planets;  // Mercury to Neptune
    std::vector<NightBody> others;   // the objects asked for
    // The bright stars that transit in the dark hours, in time order; none when the Sun
    // stays above -12 degrees.
    std::vector<NightStar> stars;
};

// nightSky — the night that begins on the local date whose noon is `noonUt` (the zone's
// 12:00), at a place (degrees, east longitude positive). `stars`: the stars to look at
// for transits in the dark (the brightest are kept); `others`: objects asked for.
NightSky nightSky(double noonUt, double latitude, double longitude, const std::vector<ObjectRef>& stars,
                  const std::vector<ObjectRef>& others, astro::AstrometryCaches& caches, astro::MessageSink& messages);

// The apparent altitude of a body's centre as seen from the place (degrees: lower by the
// parallax in altitude, raised by refraction) every `step` days from `start` to `end`
// (UT): it reaches the horizon when the body rises and sets as the tables give it (the
// Moon's centre a semidiameter later or sooner, its upper limb then on the horizon).
std::vector<double> altitudeTrack(const ObjectRef& object, double latitude, double longitude, double start, double end,
                                  double step, astro::AstrometryCaches& caches, astro::MessageSink& messages);

// The apparent altitude (degrees) from the geocentric altitude of the centre and the
// horizontal parallax (degrees): the parallax in altitude taken off, and refraction by
// Saemundsson's formula (Meeus, Astronomical Algorithms, ch. 16) added above 2 degrees
// below the horizon.
double apparentAltitude(double geocentric, double parallax);

// The constellation of a place of date (right ascension hours, declination degrees, at
// the TT Julian Date of its equinox): an index of data::constellationNames().
int constellationOf(double raHours, double decDegrees, double tt);

}  // namespace sx
