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

PhysicalEphemeris computePhysicalEphemeris(double jd, astro::Body body, astro::AccuracyLevel accuracyLevel,
                                           astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    PhysicalEphemeris out;
    auto heliocentric = [&](double when, astro::Body which) {
        return astro::bodyEphemeris(*caches.edition, when, which, astro::Origin::Heliocentric, accuracyLevel, caches.earth, messages);
    };
    auto toDate = [&](const Vector3& v) {
        const Vector3 precessed = astro::precessVector(C::kJ2000, v, jd, accuracyLevel, caches.rotations.precession);
        return astro::nutateVector(jd, precessed, accuracyLevel, caches.rotations.nutation);
    };

    // Geometric positions, a first light time, and both again at the retarded instant.
    const astro::EphemerisResult earthNow = heliocentric(jd, astro::Body::Earth);
    const astro::EphemerisResult bodyNow = heliocentric(jd, body);
    if (bodyNow.status != 0) {
        out.status = bodyNow.status;
        return out;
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
    const Vector3 s = C::kKmPerAu * toDate(p);
    const Vector3 earth = C::kKmPerAu * toDate(e);
    const Vector3 g = (s - earth);
    const double delta = astro::length(g);
    out.lightTime = delta / C::kLightKmPerSecond / C::kSecondsPerMinute;
    const double t2 = jd - out.lightTime / C::kMinutesPerDay;
    Vector3 us = (1.0 / astro::length(s)) * s;
    Vector3 ug = (1.0 / delta) * g;
    const double c = dot(us, ug);
    out.phaseAngle = std::acos(c) * C::kDegreesPerRadian;
    out.illuminatedFraction = (c + 1.0) * 0.5;

    // The body's orientation at the instant the light left it.
    const RotationElements r = rotationElements(t2, body);
    const double alpha0 = r.poleRightAscension * C::kRadiansPerDegree;
    const double delta0 = r.poleDeclination * C::kRadiansPerDegree;
    const Vector3 pole = toDate(
        Vector3{std::cos(alpha0) * std::cos(delta0), std::sin(alpha0) * std::cos(delta0), std::sin(delta0)});
    const double w = std::fmod(r.primeMeridian * C::kRadiansPerDegree, C::kTwoPi);
    const double cosDelta0SinW = std::cos(delta0) * std::sin(w);
    const double deltaM = std::atan2(cosDelta0SinW, std::sqrt(1.0 - cosDelta0SinW * cosDelta0SinW));
    const double alphaM = alpha0 + C::kPi / 2.0 + std::atan2(std::sin(delta0) * std::sin(w), std::cos(w));
    const Vector3 meridian = toDate(
        Vector3{std::cos(alphaM) * std::cos(deltaM), std::sin(alphaM) * std::cos(deltaM), std::sin(deltaM)});

    // The declinations of the Sun and the Earth seen from the body; the disk.
    const double sinSun = -dot(us, pole);
    const double sinEarth = -dot(ug, pole);
    const double a = std::asin(r.equatorialRadius / delta) * C::kArcsecPerRadian;
    const double b = a * (1.0 - r.flattening * (1.0 - sinEarth * sinEarth));

    // The pole and the sub-solar point on the sky; the defect of illumination.
    SkyPlaneFrame frame;
    frame.set(ug);
    const SkyPlaneFrame::Projection northPole = frame.position(delta, r.polarRadius * pole);
    out.northPolePositionAngle = northPole.positionAngle;
    out.northPoleDistance = northPole.distance;
    const double rs = r.equatorialRadius * (1.0 - r.flattening * sinSun * sinSun);
    const SkyPlaneFrame::Projection subSolar = frame.position(delta, (-rs) * us);
    out.subSolarPositionAngle = subSolar.positionAngle;
    out.subSolarDistance = subSolar.distance;
    const double apparentFlattening = 1.0 - b / a;
    const double theta = (out.subSolarPositionAngle - out.northPolePositionAngle + 90.0) * C::kRadiansPerDegree;
    out.defectOfIllumination = 2.0 * a * (1.0 - apparentFlattening * std::sin(theta) * std::sin(theta)) *
                               (1.0 - out.illuminatedFraction);

    // The planetographic coordinates of the sub-solar and sub-Earth points.
    us = -1.0 * us;
    ug = -1.0 * ug;
    const Planetographic sun = planetographicCoordinates(meridian, pole, us, r.flattening);
    const Planetographic view = planetographicCoordinates(meridian, pole, ug, r.flattening);
    out.subSolarLongitude = sun.longitude;
    out.subSolarLatitude = sun.latitude;
    out.subEarthLongitude = view.longitude;
    out.subEarthLatitude = view.latitude;
    if (out.subSolarLongitude < 0.0) out.subSolarLongitude += 360.0;
    if (out.subEarthLongitude < 0.0) out.subEarthLongitude += 360.0;
    if (r.rotationSense > 0.0) {
        // Direct rotators count longitude westward.
        out.subSolarLongitude = 360.0 - out.subSolarLongitude;
        out.subEarthLongitude = 360.0 - out.subEarthLongitude;
    }

    // The brightness and the diameters.
    const Brightness brightness =
        visualMagnitude(body, astro::length(s) / C::kKmPerAu, delta / C::kKmPerAu, out.phaseAngle, a, b,
                        out.illuminatedFraction, out.subEarthLatitude);
    out.magnitude = brightness.magnitude;
    out.surfaceBrightness = brightness.surfaceBrightness;
    out.equatorialDiameter = 2.0 * a;
    out.polarDiameter = 2.0 * b;
    return out;
}

}  // namespace sx::physical
