#pragma once

#include <cstdint>

#include "astrometry/ephemeris.h"
#include "astrometry/message_sink.h"
#include "astrometry/place_pipeline.h"
#include "astrometry/vector.h"

namespace sx::physical {

// The short constants the physical ephemeris has always been computed with; they move
// the last printed digits and are kept as they are.
struct AstroConstants {
    static constexpr double kPi = 3.141592653589793;
    static constexpr double kTwoPi = 6.283185307179586;
    static constexpr double kRadiansPerDegree = 0.01745329252;
    static constexpr double kDegreesPerRadian = 57.29577951;
    static constexpr double kArcsecPerRadian = 206264.8062;
    static constexpr double kJ2000 = 2451545.0;
    static constexpr double kKmPerAu = 149597870.0;
    static constexpr double kLightKmPerSecond = 299792.458;
    static constexpr double kSecondsPerMinute = 60.0;
    static constexpr double kMinutesPerDay = 1440.0;
    static constexpr double kDaysPerCentury = 36525.0;
};

struct PhysicalEphemeris {
    double lightTime = 0.0;               // minutes
    double magnitude = 0.0;               // visual; 100000000 for the Moon
    double surfaceBrightness = 0.0;       // magnitudes per square arcsecond; 100000000 for the Moon
    double equatorialDiameter = 0.0;      // arcseconds
    double polarDiameter = 0.0;           // arcseconds
    double illuminatedFraction = 0.0;     // 0..1
    double phaseAngle = 0.0;              // degrees, Sun-body-Earth
    double defectOfIllumination = 0.0;    // arcseconds
    double subEarthLongitude = 0.0;       // degrees 0..360
    double subEarthLatitude = 0.0;        // degrees, planetographic
    double subSolarLongitude = 0.0;       // degrees 0..360
    double subSolarLatitude = 0.0;        // degrees, planetographic
    double subSolarDistance = 0.0;        // arcseconds from the centre; negative on the far side
    double subSolarPositionAngle = 0.0;   // degrees from north through east
    double northPoleDistance = 0.0;       // arcseconds; negative on the far side
    double northPolePositionAngle = 0.0;  // degrees
    std::int16_t status = 0;              // 0, or the ephemeris status of a date outside the span
};

struct RotationElements {
    double equatorialRadius = 0.0;    // km
    double polarRadius = 0.0;         // km
    double flattening = 0.0;
    double poleRightAscension = 0.0;  // degrees, J2000.0
    double poleDeclination = 0.0;     // degrees, J2000.0
    double primeMeridian = 0.0;       // degrees, not reduced
    double rotationSense = 1.0;       // +1 direct, -1 retrograde
};

// rotationElements — size and orientation of a body: the radii, poles and prime
// meridians of the IAU/IAG working group on cartographic coordinates and rotational
// elements (Davies et al., Celestial Mechanics 39, 103, 1986; 1989 revision), the Moon's
// pole and meridian from its five periodic arguments E1..E5.
//   given:    jd (days), a body other than the Sun and the Earth
RotationElements rotationElements(double jd, astro::Body body);

struct Brightness {
    double magnitude = 0.0;
    double surfaceBrightness = 0.0;
};

// visualMagnitude — V = V0 + 5 log10(r delta) + phase term; the surface brightness of the
// lit disk; for Saturn the ring term from the ring opening (after the surface brightness).
//   given:    body; r, delta (AU); phase angle (degrees); equatorial and polar
//             semidiameters (arcseconds); illuminated fraction; sub-Earth latitude (degrees)
Brightness visualMagnitude(astro::Body body, double r, double delta, double phaseAngle, double semidiameter,
                           double polarSemidiameter, double illuminatedFraction, double subEarthLatitude);

struct Planetographic {
    double longitude = 0.0;  // degrees, -180..180
    double latitude = 0.0;   // degrees, planetographic
};

// planetographicCoordinates — longitude and planetographic latitude of the direction u
// seen from the body's centre, with m the prime-meridian direction and p the pole.
Planetographic planetographicCoordinates(const astro::Vector3& meridian, const astro::Vector3& pole,
                                         const astro::Vector3& direction, double flattening);

// The plane of the sky at the body: rows north, east and toward the observer.
class SkyPlaneFrame {
public:
    // direction: unit vector from the observer to the body, true equator of date.
    void set(const astro::Vector3& direction);

    struct Projection {
        astro::Vector3 rotated;
        double positionAngle = 0.0;  // degrees from north through east
        double distance = 0.0;       // arcseconds from the centre; negative on the far side
    };
    // distance: observer to the body's centre; point: from the centre to a surface
    // point, in the same unit.
    Projection position(double distance, const astro::Vector3& point) const;

private:
    astro::Vector3 north_, east_, toward_;
};

// computePhysicalEphemeris — the physical ephemeris of a planet (not the Earth) or the
// Moon at an instant, from the stored series.
//   given:    jd (the instant as the reports tabulate it, handed to the series unchanged),
//             body 1, 2, 4..10; the accuracy level of the running report; the caches and
//             the message sink of the series
PhysicalEphemeris computePhysicalEphemeris(double jd, astro::Body body, astro::AccuracyLevel accuracyLevel,
                                           astro::AstrometryCaches& caches, astro::MessageSink& messages);

// The phase angle (degrees) and the equatorial diameter (arcseconds) alone, as
// computePhysicalEphemeris finds them, to the last bit: what the centre of light of a
// planet needs, hour by hour, without the rest of the ephemeris. Returns its status.
int phaseAngleAndDiameter(double jd, astro::Body body, astro::AccuracyLevel accuracyLevel, astro::AstrometryCaches& caches,
                          astro::MessageSink& messages, double& phaseAngle, double& equatorialDiameter);

}  // namespace sx::physical
