#pragma once

#include <cstdint>

#include "astrometry/constants.h"
#include "astrometry/vector.h"

namespace sx::astro {

struct StateVectors {
    Vector3 position;  // AU
    Vector3 velocity;  // AU/day
};

struct RelativeVector {
    Vector3 vector;     // target - observer, AU
    double lightTime;   // days
};

struct RaDec {
    double ra;   // hours, 0 <= ra < 24
    double dec;  // degrees
};

// starStateVectors — a catalogue star as a barycentric position and space velocity.
//   given:    ra (hours), dec (degrees) of J2000.0; pmRa (seconds of time per century),
//             pmDec (arcseconds per century); parallax (arcseconds; 0 or less is taken as
//             1e-7", a star at 2e12 AU); radialVelocity (km/s)
//   returned: position (AU) and velocity (AU/day), J2000.0 equator and equinox
StateVectors starStateVectors(double ra, double dec, double pmRa, double pmDec, double parallax,
                              double radialVelocity);

// applySpaceMotion — the position moved linearly from the catalogue epoch to date.
Vector3 applySpaceMotion(double epoch, const Vector3& position, const Vector3& velocity, double date);

// relativeVector — target - observer, and the light time over it (days).
RelativeVector relativeVector(const Vector3& target, const Vector3& observer);

// applyLightDeflection — the bending of the light by the Sun's gravity (the
// post-Newtonian deflection for an observer at 1 AU is 0.004" at 90 degrees from the Sun,
// 1.75" at its limb; Explanatory Supplement to the Astronomical Almanac, 1992, 3.226).
//   given:    position              vector from the observer to the object, AU
//             observerHeliocentric  the observer relative to the Sun, AU
//             accuracyLevel         Reduced: no deflection
//   returned: the deflected vector (the input unchanged for the Sun itself or an object
//             directly behind it)
Vector3 applyLightDeflection(const Vector3& position, const Vector3& observerHeliocentric, AccuracyLevel accuracyLevel);

// applyAberration — the relativistic aberration of light for a moving observer
// (Explanatory Supplement to the Astronomical Almanac, 1992, 3.252, eq. 3.252-3).
//   given:    position          vector from the observer to the object, AU
//             observerVelocity  the observer's barycentric velocity, AU/day
//             lightTime         days; 0 means not known (taken from |position|)
Vector3 applyAberration(const Vector3& position, const Vector3& observerVelocity, double lightTime);

// raDecOfVector — right ascension (hours, 0..24) and declination (degrees) of a vector.
RaDec raDecOfVector(const Vector3& v);

// refractionOfAltitude — atmospheric refraction at a geometric or observed altitude
// (degrees), in degrees: an empirical fit of the standard refraction table (Bennett
// 1982 form) with a linear continuation below 4 degrees. Its steps run in 32-bit reals.
double refractionOfAltitude(double altitude);

}  // namespace sx::astro
