#include "physical/physical_ephemeris.h"

#include <cmath>

#include "astrometry/precession_nutation.h"
#include "data/planet_tables.h"

namespace sx::physical {

namespace {

using astro::Vector3;
using C = AstroConstants;

using astro::cross;
using astro::dot;

}  // namespace

RotationElements rotationElements(double jd, astro::Body body) {
    const double d = jd - C::kJ2000;
    const double t = d / C::kDaysPerCentury;
    RotationElements e;
    if (body != astro::Body::Sun && body != astro::Body::Earth && body != astro::Body::Moon) {
        const data::RotationTable& r = data::kRotationTables[astro::indexOf(body)];
        e = {r.equatorialRadius, 0, r.flattening, r.alpha0 + r.alpha1 * t, r.delta0 + r.delta1 * t, r.w0 + r.w1 * d,
             r.sense};
    } else {  // the Moon: its pole and meridian with the periodic terms of E1..E5
        const double r = C::kRadiansPerDegree;
        const double e1 = (125.045 - 0.052992 * d) * r;
        const double e2 = (249.39 - 0.105984 * d) * r;
        const double e3 = (196.694 + 13.012 * d) * r;
        const double e4 = (176.63 + 13.340716 * d) * r;
        const double e5 = (358.219 + 0.9856 * d) * r;
        e.equatorialRadius = 1738.0;
        e.flattening = 0.0;
        e.poleRightAscension =
            270.0 - 3.878 * std::sin(e1) - 0.12 * std::sin(e2) + 0.07 * std::sin(e3) - 0.017 * std::sin(e4);
        e.poleDeclination =
            66.534 + 1.543 * std::cos(e1) + 0.024 * std::cos(e2) - 0.028 * std::cos(e3) + 0.007 * std::cos(e4);
        e.primeMeridian = 38.314 + 13.1763581 * d + 3.558 * std::sin(e1) + 0.121 * std::sin(e2) -
                          0.064 * std::sin(e3) + 0.016 * std::sin(e4) + 0.025 * std::sin(e5);
        e.rotationSense = 1.0;
    }
    e.polarRadius = (1.0 - e.flattening) * e.equatorialRadius;
    return e;
}

Brightness visualMagnitude(astro::Body body, double r, double delta, double phaseAngle, double semidiameter,
                           double polarSemidiameter, double illuminatedFraction, double subEarthLatitude) {
    Brightness b;
    if (body == astro::Body::Moon) {
        b.magnitude = 100000000.0;
        b.surfaceBrightness = 100000000.0;
        return b;
    }
    const data::MagnitudeTable& law = data::kMagnitudeTables[body == astro::Body::Sun ? 9 : astro::indexOf(body)];
    const double i = phaseAngle;
    const double x = i / 100.0;
    const double phase = law.polynomial ? law.c1 * x + law.c2 * x * x + law.c3 * x * x * x : law.c1 * i;
    double v = law.v0 + 5.0 * std::log10(r * delta) + phase;
    b.surfaceBrightness = v + 2.5 * std::log10(C::kPi * semidiameter * polarSemidiameter * illuminatedFraction);
    if (body == astro::Body::Saturn) {
        // The rings: their opening is Saturn's planetocentric latitude of the Earth.
        const double opening =
            std::atan(0.79634045811681 * std::tan(std::fabs(subEarthLatitude) * C::kRadiansPerDegree));
        const double s = std::sin(opening);
        v += 1.25 * s * s - 2.60 * s;
    }
    b.magnitude = v;
    return b;
}

Planetographic planetographicCoordinates(const Vector3& meridian, const Vector3& pole, const Vector3& direction,
                                         double flattening) {
    const Vector3 q = cross(pole, meridian);
    const double x = dot(direction, meridian);
    const double y = dot(direction, q);
    const double z = dot(direction, pole);
    Planetographic p;
    p.longitude = std::atan2(y, x) * C::kDegreesPerRadian;
    const double planetocentric = std::asin(z / astro::length(Vector3{x, y, z}));
    const double squeeze = (1.0 - flattening) * (1.0 - flattening);
    p.latitude = std::atan(std::tan(planetocentric) / squeeze) * C::kDegreesPerRadian;
    return p;
}

void SkyPlaneFrame::set(const Vector3& direction) {
    const Vector3 k = Vector3{0.0, 0.0, 1.0};  // the celestial pole of date
    toward_ = -1.0 * direction;
    const Vector3 e = cross(toward_, k);
    east_ = (1.0 / astro::length(e)) * e;
    north_ = cross(east_, toward_);
}

SkyPlaneFrame::Projection SkyPlaneFrame::position(double distance, const Vector3& point) const {
    Projection p;
    p.rotated = Vector3{dot(north_, point), dot(east_, point), dot(toward_, point)};
    const double rho = std::sqrt(p.rotated.x * p.rotated.x + p.rotated.y * p.rotated.y);
    const double s = distance - p.rotated.z;
    if (s < 1e-10 || rho / s < 1e-10) return p;  // at the centre of the disk
    p.positionAngle = std::atan2(p.rotated.y, p.rotated.x) * C::kDegreesPerRadian;
    if (p.positionAngle < 0.0) p.positionAngle += 360.0;
    p.distance = (rho / s) * C::kArcsecPerRadian;
    if (p.rotated.z < 0.0) p.distance = -p.distance;
    return p;
}

namespace {

// Vectors of J2000.0 to the true equator and equinox of the instant jd (TDT).
struct ToDate {
    double jd;
    astro::AccuracyLevel level;
    astro::AstrometryCaches& caches;
    Vector3 operator()(const Vector3& v) const {
        const Vector3 precessed = astro::precessVector(C::kJ2000, v, jd, level, caches.rotations.precession);
        return astro::nutateVector(jd, precessed, level, caches.rotations.nutation);
    }
};

// The body seen from the Earth across the light time, on the true equator of date.
struct Sighting {
    Vector3 s;           // heliocentric position of the body, km
    Vector3 g;           // geocentric position of the body, km
    double delta = 0.0;  // its distance from the Earth, km
    Vector3 us, ug;      // unit vectors from the Sun and from the Earth to the body
    double t2 = 0.0;     // the instant the light left the body (TDT)
};

// Geometric positions, a first light time, and both again at the retarded instant; then
// the light time and the phase. Sets out.status (the body's at the retarded instant);
// false when the body has no position at jd at all.
bool lightTimeAndPhase(double jd, astro::Body body, astro::AccuracyLevel level, astro::AstrometryCaches& caches,
                       astro::MessageSink& messages, const ToDate& toDate, Sighting& sight, PhysicalEphemeris& out) {
    auto heliocentric = [&](double when, astro::Body which) {
        return astro::bodyEphemeris(*caches.edition, when, which, astro::Origin::Heliocentric, level, caches.earth, messages);
    };
    const astro::EphemerisResult earthNow = heliocentric(jd, astro::Body::Earth);
    const astro::EphemerisResult bodyNow = heliocentric(jd, body);
    if (bodyNow.status != 0) {
        out.status = bodyNow.status;
        return false;
    }
    Vector3 e = earthNow.position;
    Vector3 p = bodyNow.position;
    const double tau0 = astro::length((p - e)) * C::kKmPerAu / C::kLightKmPerSecond / C::kSecondsPerMinute;
    const double t1 = jd - tau0 / C::kMinutesPerDay;
    const astro::EphemerisResult earthThen = heliocentric(t1, astro::Body::Earth);
    const astro::EphemerisResult bodyThen = heliocentric(t1, body);
    if (earthThen.status == 0) e = earthThen.position;
    if (bodyThen.status == 0) p = bodyThen.position;
    out.status = bodyThen.status;

    // To the true equator of date, in km; the light time and the phase.
    sight.s = C::kKmPerAu * toDate(p);
    const Vector3 earth = C::kKmPerAu * toDate(e);
    sight.g = (sight.s - earth);
    sight.delta = astro::length(sight.g);
    out.lightTime = sight.delta / C::kLightKmPerSecond / C::kSecondsPerMinute;
    sight.t2 = jd - out.lightTime / C::kMinutesPerDay;
    sight.us = (1.0 / astro::length(sight.s)) * sight.s;
    sight.ug = (1.0 / sight.delta) * sight.g;
    const double c = dot(sight.us, sight.ug);
    out.phaseAngle = std::acos(c) * C::kDegreesPerRadian;
    out.illuminatedFraction = (c + 1.0) * 0.5;
    return true;
}

// The body's north pole and the direction of its prime meridian on the equator, on the
// true equator of date.
struct Orientation {
    RotationElements r;
    Vector3 pole, meridian;
};

// The orientation at the instant the light left the body.
Orientation orientationAt(double t2, astro::Body body, const ToDate& toDate) {
    Orientation o;
    o.r = rotationElements(t2, body);
    const double alpha0 = o.r.poleRightAscension * C::kRadiansPerDegree;
    const double delta0 = o.r.poleDeclination * C::kRadiansPerDegree;
    o.pole = toDate(Vector3{std::cos(alpha0) * std::cos(delta0), std::sin(alpha0) * std::cos(delta0), std::sin(delta0)});
    const double w = std::fmod(o.r.primeMeridian * C::kRadiansPerDegree, C::kTwoPi);
    const double cosDelta0SinW = std::cos(delta0) * std::sin(w);
    const double deltaM = std::atan2(cosDelta0SinW, std::sqrt(1.0 - cosDelta0SinW * cosDelta0SinW));
    const double alphaM = alpha0 + C::kPi / 2.0 + std::atan2(std::sin(delta0) * std::sin(w), std::cos(w));
    o.meridian = toDate(Vector3{std::cos(alphaM) * std::cos(deltaM), std::sin(alphaM) * std::cos(deltaM), std::sin(deltaM)});
    return o;
}

// The apparent disk: equatorial and polar semidiameters, arcseconds.
struct Disk {
    double a = 0.0, b = 0.0;
};

// The declination of the Earth seen from the body flattens the disk it shows.
Disk diskOf(const Sighting& sight, const Orientation& o) {
    const double sinEarth = -dot(sight.ug, o.pole);
    Disk disk;
    disk.a = std::asin(o.r.equatorialRadius / sight.delta) * C::kArcsecPerRadian;
    disk.b = disk.a * (1.0 - o.r.flattening * (1.0 - sinEarth * sinEarth));
    return disk;
}

// The pole and the sub-solar point projected on the sky, and the defect of illumination
// of the flattened disk.
void poleSubSolarPointAndDefect(const Sighting& sight, const Orientation& o, const Disk& disk, PhysicalEphemeris& out) {
    const double sinSun = -dot(sight.us, o.pole);
    SkyPlaneFrame frame;
    frame.set(sight.ug);
    const SkyPlaneFrame::Projection northPole = frame.position(sight.delta, o.r.polarRadius * o.pole);
    out.northPolePositionAngle = northPole.positionAngle;
    out.northPoleDistance = northPole.distance;
    const double rs = o.r.equatorialRadius * (1.0 - o.r.flattening * sinSun * sinSun);
    const SkyPlaneFrame::Projection subSolar = frame.position(sight.delta, (-rs) * sight.us);
    out.subSolarPositionAngle = subSolar.positionAngle;
    out.subSolarDistance = subSolar.distance;
    const double apparentFlattening = 1.0 - disk.b / disk.a;
    const double theta = (out.subSolarPositionAngle - out.northPolePositionAngle + 90.0) * C::kRadiansPerDegree;
    out.defectOfIllumination = 2.0 * disk.a * (1.0 - apparentFlattening * std::sin(theta) * std::sin(theta)) *
                               (1.0 - out.illuminatedFraction);
}

// The planetographic coordinates of the sub-solar and sub-Earth points, 0..360 degrees.
void planetographicPoints(const Sighting& sight, const Orientation& o, PhysicalEphemeris& out) {
    const Vector3 fromSun = -1.0 * sight.us;
    const Vector3 fromEarth = -1.0 * sight.ug;
    const Planetographic sun = planetographicCoordinates(o.meridian, o.pole, fromSun, o.r.flattening);
    const Planetographic view = planetographicCoordinates(o.meridian, o.pole, fromEarth, o.r.flattening);
    out.subSolarLongitude = sun.longitude;
    out.subSolarLatitude = sun.latitude;
    out.subEarthLongitude = view.longitude;
    out.subEarthLatitude = view.latitude;
    if (out.subSolarLongitude < 0.0) out.subSolarLongitude += 360.0;
    if (out.subEarthLongitude < 0.0) out.subEarthLongitude += 360.0;
    if (o.r.rotationSense > 0.0) {
        // Direct rotators count longitude westward.
        out.subSolarLongitude = 360.0 - out.subSolarLongitude;
        out.subEarthLongitude = 360.0 - out.subEarthLongitude;
    }
}

// The brightness and the diameters.
void brightnessAndDiameters(astro::Body body, const Sighting& sight, const Disk& disk, PhysicalEphemeris& out) {
    const Brightness brightness =
        visualMagnitude(body, astro::length(sight.s) / C::kKmPerAu, sight.delta / C::kKmPerAu, out.phaseAngle, disk.a,
                        disk.b, out.illuminatedFraction, out.subEarthLatitude);
    out.magnitude = brightness.magnitude;
    out.surfaceBrightness = brightness.surfaceBrightness;
    out.equatorialDiameter = 2.0 * disk.a;
    out.polarDiameter = 2.0 * disk.b;
}

}  // namespace

PhysicalEphemeris computePhysicalEphemeris(double jd, astro::Body body, astro::AccuracyLevel accuracyLevel,
                                           astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    PhysicalEphemeris out;
    const ToDate toDate{jd, accuracyLevel, caches};
    Sighting sight;
    if (!lightTimeAndPhase(jd, body, accuracyLevel, caches, messages, toDate, sight, out)) return out;
    const Orientation orientation = orientationAt(sight.t2, body, toDate);
    const Disk disk = diskOf(sight, orientation);
    poleSubSolarPointAndDefect(sight, orientation, disk, out);
    planetographicPoints(sight, orientation, out);
    brightnessAndDiameters(body, sight, disk, out);
    return out;
}

int phaseAngleAndDiameter(double jd, astro::Body body, astro::AccuracyLevel accuracyLevel, astro::AstrometryCaches& caches,
                          astro::MessageSink& messages, double& phaseAngle, double& equatorialDiameter) {
    PhysicalEphemeris out;
    const ToDate toDate{jd, accuracyLevel, caches};
    Sighting sight;
    if (!lightTimeAndPhase(jd, body, accuracyLevel, caches, messages, toDate, sight, out)) return out.status;
    // The disk's equatorial semidiameter as diskOf has it (the radius does not depend on
    // the instant the orientation is taken at).
    const double a = std::asin(rotationElements(sight.t2, body).equatorialRadius / sight.delta) * C::kArcsecPerRadian;
    phaseAngle = out.phaseAngle;
    equatorialDiameter = 2.0 * a;
    return out.status;
}

}  // namespace sx::physical
