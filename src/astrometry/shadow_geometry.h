#pragma once

#include "astrometry/vector.h"

namespace sx::astro::shadow {

// The geometry of the Moon's shadow on the Earth: Bessel's method (the Explanatory
// Supplement to the Astronomical Almanac, chapter 9). The shadow is a cone from the
// source (the Sun, or a planet or star the Moon occults) past the Moon; the fundamental
// plane passes through the Earth's centre perpendicular to the cone's axis, with x
// towards the east, y towards the north and z along the axis towards the source. Lengths
// are in equatorial Earth radii.

inline constexpr double kEarthRadiusKm = 6378.14;          // IAU 1976
inline constexpr double kFlattening = 1.0 / 298.257;       // IAU 1976
inline constexpr double kSunRadiusKm = 696000.0;
// The Moon's radius in Earth radii. For the outer contacts of a solar eclipse (the
// penumbra) the mean radius; for the inner ones (the umbra) the radius of the valleys of
// the limb, through which the last light passes: the values of NASA's eclipse
// predictions (Espenak, Five Millennium Canon of Solar Eclipses, NASA/TP-2006-214141).
inline constexpr double kMoonPenumbralK = 0.272488;
inline constexpr double kMoonUmbralK = 0.272281;
// For occultations: the IAU 1982 mean radius.
inline constexpr double kMoonMeanK = 0.2725076;

// The Besselian elements of an instant.
struct Elements {
    double x = 0.0, y = 0.0, z = 0.0;  // the Moon's centre in the fundamental plane
    double d = 0.0, a = 0.0;           // declination and right ascension of the axis (towards the source), radians
    double gast = 0.0;                 // Greenwich apparent sidereal time of the instant, radians
    double l1 = 0.0, l2 = 0.0;         // radii of the penumbra and the umbra in the fundamental plane
    double tanF1 = 0.0, tanF2 = 0.0;   // the cones' half angles
    Vector3 i, j, k;                   // the plane's axes in the equatorial frame of date

    // The hour angle of the axis at Greenwich, radians.
    double mu() const { return gast - a; }
};

// elementsOf — the elements from the geocentric places of date of the source and the
// Moon (equatorial vectors of date, Earth radii), the source's radius (Earth radii; 0
// for a point), the Moon's radius for the penumbra and for the umbra, and the sidereal
// time.
Elements elementsOf(const Vector3& source, double sourceRadius, const Vector3& moon, double kPenumbra, double kUmbra,
                    double gastRadians);

// An equatorial vector of date from right ascension and declination (degrees) and a
// distance.
Vector3 vectorOf(double raDegrees, double decDegrees, double distance);

// A place on the Earth (the IAU 1976 ellipsoid): geodetic latitude and east longitude
// (degrees), height (metres).
struct Site {
    double latitude = 0.0, longitude = 0.0, height = 0.0;
};

// The site's geocentric vector on the equator of date (Earth radii) at a sidereal time.
Vector3 siteVector(const Site& site, double gastRadians);

// What a site sees at an instant: its place in the fundamental plane, the Moon's centre
// from it (u, v), their distance m, and the shadow's radii at its distance from the
// plane.
struct Local {
    double xi = 0.0, eta = 0.0, zeta = 0.0;
    double u = 0.0, v = 0.0, m = 0.0;
    double L1 = 0.0, L2 = 0.0;
    // The position angle of the Moon's centre from the source's, from north through east
    // (degrees).
    double positionAngle() const;
    // The eclipse's magnitude: the fraction of the source's diameter covered (for an
    // annular or total phase the ratio of the diameters).
    double magnitude() const;
    // The fraction of the source's disc covered.
    double obscuration() const;
};
Local localOf(const Elements& e, const Vector3& site);

// The point of the Earth's surface on the line through (xi, eta) of the fundamental plane
// parallel to the axis, on the side facing the source; false where the line misses the
// Earth. `grazing` takes the nearest point of the limb instead of failing.
struct Ground {
    double latitude = 0.0, longitude = 0.0;  // geodetic, east longitude, degrees
    Vector3 position;                         // equatorial of date, Earth radii
    double zeta = 0.0;
    double altitude = 0.0, azimuth = 0.0;     // of the axis (the source) there, degrees
};
bool groundOf(const Elements& e, double xi, double eta, Ground& out, bool grazing = false);

// The distance in the fundamental plane from (x, y) to the Earth's outline (negative
// inside), and the nearest point of the outline.
double outlineDistance(const Elements& e, double x, double y, double& nearestX, double& nearestY);

// The velocity of a site in the fundamental plane from the Earth's rotation (Earth radii
// per day), for the path's width and the duration on it.
void siteVelocity(const Elements& e, const Vector3& site, double& dXi, double& dEta);

// The limit of the umbra (or, `umbra` false, of the penumbra) on one side (`side` +1
// north, -1 south) at an instant, from the axis's rate (dx, dy) in the plane (Earth radii
// per day): the point of the ground where the shadow's edge, at the radius it has at that
// point's distance from the plane, lies across the shadow's motion over the turning
// Earth from the axis. False where that point is off the Earth.
bool limitOf(const Elements& e, double dx, double dy, double side, bool umbra, Ground& out);

}  // namespace sx::astro::shadow
