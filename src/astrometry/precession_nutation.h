#pragma once

#include <cstdint>

#include "astrometry/constants.h"
#include "astrometry/vector.h"

namespace sx::astro {

// The last precession matrix and the two epochs it was computed for (Julian Dates).
struct PrecessionCache {
    double fromDate = 0.0;
    double toDate = 0.0;
    Rotation matrix;
};

// The last nutation matrix and the date it was computed for (Julian Date).
struct NutationCache {
    double date = 0.0;
    Rotation matrix;
    bool fullSeries = false;  // the matrix was made with the full series
    double trueObliquity = 0.0;  // radians, of the date: the ecliptic of date for the phenomena
    double longitude = 0.0;      // nutation in longitude, arcseconds: the equation of the equinoxes
};

// The two matrix caches, which live for the whole run and are shared by every caller.
struct RotationCaches {
    PrecessionCache precession;
    NutationCache nutation;
};

// Nutation in longitude and in obliquity, arcseconds.
struct Nutation {
    double dpsi = 0.0;
    double deps = 0.0;
};

// meanObliquity — the mean obliquity of the ecliptic (IAU 1980).
//   given:    t  Julian centuries from J2000.0
//   returned: arcseconds
double meanObliquity(double t);

// nutationComponents — the 1980 IAU Theory of Nutation.
//   given:    t              Julian centuries from J2000.0
//             accuracyLevel  Reduced: the four largest terms only; else all 106
//   returned: nutation in longitude and in obliquity, arcseconds
//   notes:    the sines and cosines of the fundamental arguments and of their multiples,
//             the coefficients and the rate terms are 32-bit reals, as the series was
//             always evaluated here; the sums are 64-bit. Each argument's trigonometric
//             functions are evaluated once, the multiples come from the angle identities.
Nutation nutationComponents(double t, AccuracyLevel accuracyLevel);

// precessVector — rotates a vector from the mean equator and equinox of fromDate to those
// of toDate (IAU 1976 precession: Lieske et al. 1977).
//   given:    fromDate, toDate  Julian Dates; vectorIn
//             accuracyLevel     Reduced: a matrix whose dates are within a day is reused
//             cache             the last matrix, reused for the same two dates
//   returned: the rotated vector
Vector3 precessVector(double fromDate, const Vector3& vectorIn, double toDate, AccuracyLevel accuracyLevel,
                      PrecessionCache& cache);

// nutateVector — rotates a vector from the mean to the true equator and equinox of date.
//   given:    date           Julian Date; vectorIn
//             accuracyLevel  Reduced: the four-term series, and a matrix within a day of
//                            the date is reused; at full accuracy it is always computed
//   returned: the rotated vector
Vector3 nutateVector(double date, const Vector3& vectorIn, AccuracyLevel accuracyLevel, NutationCache& cache);

}  // namespace sx::astro
