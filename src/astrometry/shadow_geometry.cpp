/*
 * Computes Bessel's shadow geometry. elementsOf turns geocentric source and Moon vectors into the
 * axis frame (i, j, k), the Moon's place in it and the two cone radii. siteVector and localOf then
 * put an observer in that frame, and Local's methods derive position angle, magnitude and
 * obscuration from it. groundOf carries a plane point along the axis to the Earth's surface, and
 * limitOf repeats it with siteVelocity to place a shadow edge on the ground. One Elements value,
 * in equatorial Earth radii, feeds every later call for its instant.
 */
#include "astrometry/shadow_geometry.h"

#include <algorithm>
#include <cmath>

#include "astrometry/constants.h"

namespace sx::astro::shadow {

namespace {

constexpr double kPolarRadius = 1.0 - kFlattening;  // b, in equatorial radii

}  // namespace

Vector3 vectorOf(double raDegrees, double decDegrees, double distance) {
    const double a = raDegrees * kRadiansPerDegree, d = decDegrees * kRadiansPerDegree;
    return Vector3{distance * std::cos(d) * std::cos(a), distance * std::cos(d) * std::sin(a), distance * std::sin(d)};
}

Elements elementsOf(const Vector3& source, double sourceRadius, const Vector3& moon, double kPenumbra, double kUmbra,
                    double gastRadians) {
    Elements e;
    const Vector3 g = source - moon;
    const double gl = length(g);
    // k is the unit axis from the Moon toward the source, so gl must be nonzero.
    e.k = (1.0 / gl) * g;
    e.d = std::asin(std::clamp(e.k.z, -1.0, 1.0));
    e.a = std::atan2(e.k.y, e.k.x);
    e.i = Vector3{-std::sin(e.a), std::cos(e.a), 0.0};
    e.j = Vector3{-std::sin(e.d) * std::cos(e.a), -std::sin(e.d) * std::sin(e.a), std::cos(e.d)};
    e.x = dot(moon, e.i);
    e.y = dot(moon, e.j);
    e.z = dot(moon, e.k);
    // The penumbral cone touches the source and the Moon on opposite sides, the umbral
    // cone on the same side; its vertex lies beyond the Moon at c.
    const double sinF1 = (sourceRadius + kPenumbra) / gl, sinF2 = (sourceRadius - kUmbra) / gl;
    e.tanF1 = sinF1 / std::sqrt(1.0 - sinF1 * sinF1);
    e.tanF2 = sinF2 / std::sqrt(1.0 - sinF2 * sinF2);
    e.l1 = (e.z + kPenumbra / sinF1) * e.tanF1;
    // l2 comes out negative when the umbral vertex lies beyond the plane, as in a total phase;
    // magnitude and limitOf use its absolute value where a radius is meant.
    e.l2 = (e.z - kUmbra / sinF2) * e.tanF2;
    e.gast = gastRadians;
    return e;
}

Vector3 siteVector(const Site& site, double gastRadians) {
    const double phi = site.latitude * kRadiansPerDegree;
    // These are the ellipsoid's factors for geodetic latitude, with b = 1 - f and s = b² c; at phi
    // 0, c = 1 and a sea-level site lies one radius out.
    const double c = 1.0 / std::sqrt(std::cos(phi) * std::cos(phi) + kPolarRadius * kPolarRadius * std::sin(phi) * std::sin(phi));
    const double s = kPolarRadius * kPolarRadius * c;
    // Metres to Earth radii: 1000 m gives about 0.000157.
    const double h = site.height / 1000.0 / kEarthRadiusKm;
    const double rhoCos = (c + h) * std::cos(phi), rhoSin = (s + h) * std::sin(phi);
    const double theta = gastRadians + site.longitude * kRadiansPerDegree;
    return Vector3{rhoCos * std::cos(theta), rhoCos * std::sin(theta), rhoSin};
}

Local localOf(const Elements& e, const Vector3& site) {
    Local l;
    l.xi = dot(site, e.i);
    l.eta = dot(site, e.j);
    l.zeta = dot(site, e.k);
    l.u = e.x - l.xi;
    l.v = e.y - l.eta;
    l.m = std::hypot(l.u, l.v);
    // The cone radii change linearly with the site's distance zeta from the plane.
    l.L1 = e.l1 - l.zeta * e.tanF1;
    l.L2 = e.l2 - l.zeta * e.tanF2;
    return l;
}

double Local::positionAngle() const {
    // atan2(u, v) measures from north (v) toward east (u); negatives wrap so 0 <= p < 360.
    const double p = std::atan2(u, v) / kRadiansPerDegree;
    return p < 0.0 ? p + 360.0 : p;
}

double Local::magnitude() const {
    // Inside the umbral radius the phase is annular or total and the result is the ratio of
    // diameters; outside it, the overlap of the diameters over the source's.
    if (m <= std::fabs(L2)) return (L1 - L2) / (L1 + L2);
    return (L1 - m) / (L1 + L2);
}

double Local::obscuration() const {
    // The discs of the source (radius s) and the Moon (radius r) in the observer's plane,
    // their centres m apart: the area of their overlap over the source's.
    const double s = (L1 + L2) / 2.0, r = (L1 - L2) / 2.0;
    if (m >= s + r) return 0.0;
    // One disc lies within the other: the ratio of areas, capped at 1 (s = 1, r = 1.05 gives 1).
    if (m <= std::fabs(s - r)) return std::min(1.0, (r * r) / (s * s));
    const double a = std::acos(std::clamp((m * m + s * s - r * r) / (2.0 * m * s), -1.0, 1.0));
    const double b = std::acos(std::clamp((m * m + r * r - s * s) / (2.0 * m * r), -1.0, 1.0));
    // Each disc adds a segment of half angle a or b at its centre, area R²(a - sin 2a / 2).
    const double area = s * s * (a - std::sin(2.0 * a) / 2.0) + r * r * (b - std::sin(2.0 * b) / 2.0);
    return area / (kPi * s * s);
}

bool groundOf(const Elements& e, double xi, double eta, Ground& out, bool grazing) {
    const Vector3 p0 = xi * e.i + eta * e.j;
    // The line p0 + s k meets the ellipsoid x² + y² + z²/b² = 1 where qa s² + qb s + qc = 0.
    const double w = 1.0 / (kPolarRadius * kPolarRadius);
    const double qa = e.k.x * e.k.x + e.k.y * e.k.y + w * e.k.z * e.k.z;
    const double qb = 2.0 * (p0.x * e.k.x + p0.y * e.k.y + w * p0.z * e.k.z);
    const double qc = p0.x * p0.x + p0.y * p0.y + w * p0.z * p0.z - 1.0;
    double disc = qb * qb - 4.0 * qa * qc;
    // With grazing, a miss clamps the discriminant, so s becomes -qb/(2qa): the point of the line
    // where the scaled radius is least, off the surface.
    if (disc < 0.0) {
        if (!grazing) return false;
        disc = 0.0;
    }
    // The larger root is the crossing nearer the source, since k points toward it.
    const double s = (-qb + std::sqrt(disc)) / (2.0 * qa);
    const Vector3 q = p0 + s * e.k;
    out.position = q;
    out.zeta = s;
    const double rxy = std::hypot(q.x, q.y);
    // Geodetic latitude from a point on the ellipsoid: tan phi = z / (b² rxy).
    const double phi = std::atan2(q.z, kPolarRadius * kPolarRadius * rxy);
    const double theta = std::atan2(q.y, q.x);
    out.latitude = phi / kRadiansPerDegree;
    double lon = std::remainder(theta - e.gast, kTwoPi) / kRadiansPerDegree;
    // remainder can return exactly -180; folding it gives longitudes in (-180, 180].
    if (lon <= -180.0) lon += 360.0;
    out.longitude = lon;
    const Vector3 normal{std::cos(phi) * std::cos(theta), std::cos(phi) * std::sin(theta), std::sin(phi)};
    out.altitude = std::asin(std::clamp(dot(normal, e.k), -1.0, 1.0)) / kRadiansPerDegree;
    const Vector3 east{-std::sin(theta), std::cos(theta), 0.0};
    const Vector3 north{-std::sin(phi) * std::cos(theta), -std::sin(phi) * std::sin(theta), std::cos(phi)};
    // Azimuth is measured from north through east, then wrapped into [0, 360).
    double az = std::atan2(dot(e.k, east), dot(e.k, north)) / kRadiansPerDegree;
    if (az < 0.0) az += 360.0;
    out.azimuth = az;
    return true;
}

double outlineDistance(const Elements& e, double x, double y, double& nearestX, double& nearestY) {
    // The Earth seen along the axis is an ellipse: 1 along x (the equator's plane), and
    // sqrt(1 - e^2 cos^2 d) along y.
    const double e2 = kFlattening * (2.0 - kFlattening);
    const double rho = std::sqrt(1.0 - e2 * std::cos(e.d) * std::cos(e.d));
    // The nearest point (cos t, rho sin t): the best of a coarse search, then Newton's
    // method on the derivative of the squared distance.
    double best = 0.0, bestD2 = INFINITY;
    // A 5-degree scan picks the start for Newton's method.
    for (int n = 0; n < 72; ++n) {
        const double t = n * kPi / 36.0;
        const double d2 = std::pow(std::cos(t) - x, 2) + std::pow(rho * std::sin(t) - y, 2);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = t;
        }
    }
    double t = best;
    for (int n = 0; n < 20; ++n) {
        const double c = std::cos(t), s = std::sin(t);
        // f is half the derivative of the squared distance and df its derivative; the loop stops
        // after 20 rounds, on a step below 1e-13 or on a zero df.
        const double f = -(c - x) * s + (rho * s - y) * rho * c;
        const double df = s * s - (c - x) * c + rho * rho * c * c - (rho * s - y) * rho * s;
        if (df == 0.0) break;
        const double step = f / df;
        t -= step;
        if (std::fabs(step) < 1e-13) break;
    }
    nearestX = std::cos(t);
    nearestY = rho * std::sin(t);
    const double distance = std::hypot(x - nearestX, y - nearestY);
    // x² + (y/rho)² < 1 marks a point inside the outline, which gets the negative sign.
    return x * x + (y / rho) * (y / rho) < 1.0 ? -distance : distance;
}

void siteVelocity(const Elements& e, const Vector3& site, double& dXi, double& dEta) {
    // The Earth turns once on the stars in 1/1.00273781191135 of a day of UT.
    constexpr double kTurnsPerDay = kTwoPi * 1.00273781191135;
    // The velocity is omega times the site's distance from the polar axis; a site on the equator
    // moves about 6.30 Earth radii per day.
    const Vector3 v{-kTurnsPerDay * site.y, kTurnsPerDay * site.x, 0.0};
    dXi = dot(v, e.i);
    dEta = dot(v, e.j);
}

bool limitOf(const Elements& e, double dx, double dy, double side, bool umbra, Ground& out) {
    Ground g;
    // The first guess is the ground under the axis, taken even when the axis misses the Earth.
    if (!groundOf(e, e.x, e.y, g, true)) return false;
    // The point moves the edge's radius and direction; a few rounds settle it.
    for (int n = 0; n < 6; ++n) {
        double dxi = 0.0, deta = 0.0;
        siteVelocity(e, g.position, dxi, deta);
        // This is the shadow's motion over the turning ground; the edge normal is perpendicular to
        // it and flipped so its north part has the sign of side.
        const double vx = dx - dxi, vy = dy - deta, speed = std::hypot(vx, vy);
        if (speed == 0.0) return false;
        double nx = -vy / speed, ny = vx / speed;
        if (ny * side < 0.0) {
            nx = -nx;
            ny = -ny;
        }
        const double radius = umbra ? std::fabs(e.l2 - g.zeta * e.tanF2) : e.l1 - g.zeta * e.tanF1;
        // Moving the point changes its zeta, hence the radius, and its velocity, so the loop
        // repeats; a miss means the edge is off the Earth.
        if (!groundOf(e, e.x + radius * nx, e.y + radius * ny, g)) return false;
    }
    out = g;
    return true;
}

}  // namespace sx::astro::shadow
