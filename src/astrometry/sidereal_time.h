#pragma once

#include <cstdint>

#include "astrometry/constants.h"

namespace sx::astro {

enum class SiderealKind : std::int16_t { Mean = 0, Apparent = 1 };

// greenwichSiderealTime — Greenwich mean or apparent sidereal time.
//   given:    jdHigh + jdLow  UT1 Julian Date, split to keep precision (the whole days
//                             and the fraction, or the date and 0.0)
//             kind            mean or apparent sidereal time
//             accuracyLevel   for the nutation of the equation of the equinoxes: Reduced,
//                             its four-term form
//   returned: hours, 0 <= gst < 24
//   notes:    GMST by the IAU 1982 expression (Aoki et al. 1982); the equation of the
//             equinoxes is dpsi cos(eps) with the 1980 nutation, evaluated at UT1.
double greenwichSiderealTime(double jdHigh, double jdLow, SiderealKind kind, AccuracyLevel accuracyLevel);

// equationOfTheEquinoxes — apparent less mean sidereal time, dpsi cos(eps), from the
// nutation in longitude (arcseconds) and the true obliquity (radians) of an instant: a
// place of the instant that has summed the nutation gives both.
//   returned: seconds of time
double equationOfTheEquinoxes(double nutationInLongitude, double trueObliquity);

}  // namespace sx::astro
