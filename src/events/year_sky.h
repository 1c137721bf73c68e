#pragma once

// A year's nights at a place, for the planets' visibility diagram, and the Moon's look day
// by day, for the Moon calendar.

#include <array>
#include <vector>

#include "astrometry/message_sink.h"
#include "astrometry/place_pipeline.h"
#include "events/phenomena.h"

namespace sx {

// The planets the diagram shows: the five seen with the eye.
inline constexpr std::array<astro::Body, 5> kVisibilityPlanets = {astro::Body::Mercury, astro::Body::Venus, astro::Body::Mars,
                                                                   astro::Body::Jupiter, astro::Body::Saturn};

// One night, from a noon to the next (UT; NAN where there is none in the night).
struct YearNight {
    double noon = 0.0;
    double sunset = NAN, sunrise = NAN;
    std::array<double, 3> dusk{NAN, NAN, NAN}, dawn{NAN, NAN, NAN};  // the Sun at -6, -12, -18 degrees
    // Each planet's (in kVisibilityPlanets' order) first rise, upper transit and set.
    std::array<double, 5> rise{NAN, NAN, NAN, NAN, NAN}, transit{NAN, NAN, NAN, NAN, NAN}, set{NAN, NAN, NAN, NAN, NAN};
};

// The Moon as it looks at an instant: the fraction of its disc lit, and the position angle
// of the midpoint of its bright limb (degrees from the north point of the disc through east;
// Meeus, Astronomical Algorithms, 48.5).
struct MoonLook {
    double ut = 0.0;
    double illuminated = 0.0, brightLimb = 0.0;
};

struct YearSky {
    bool ok = true;  // false when an instant lay outside the editions
    std::vector<YearNight> nights;
    std::vector<MoonLook> moon;           // one for each instant asked
    std::vector<Phenomenon> phenomena;    // the Moon's phases, perigees and apogees, and the eclipses
};

// yearSky — the nights that begin at each of `noons` (UT, in order, a day apart) at a
// place (degrees, east longitude positive), the Moon's look at each of `moonInstants`,
// and the phenomena between the first noon and the day after the last.
YearSky yearSky(const std::vector<double>& noons, const std::vector<double>& moonInstants, double latitude, double longitude,
                astro::AstrometryCaches& caches, astro::MessageSink& messages);

}  // namespace sx
