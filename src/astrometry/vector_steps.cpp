/*
 * Converts catalogue star data and observer geometry into the vectors of an apparent-place
 * reduction, and turns the final vector back into angles. starStateVectors builds a barycentric
 * position and velocity, applySpaceMotion moves that position to a date, relativeVector forms the
 * observer-to-object vector with its light time, and applyLightDeflection and applyAberration bend
 * that vector. raDecOfVector reads right ascension and declination off the result. The functions
 * share no state, so the caller chooses the order of the chain. refractionOfAltitude stands apart
 * as a scalar fit.
 */
#include "astrometry/vector_steps.h"

#include <cmath>

#include "astrometry/constants.h"

namespace sx::astro {

namespace {

constexpr double kArcsecPerHour = 54000.0;         // arcseconds of right ascension per hour
constexpr double kParallaxFloor = 1e-7;            // arcseconds, stars without parallax
constexpr double kMetresPerAu = 149597870000.0;
constexpr double kSpeedOfLightMs = 299792458.0;
constexpr double kSunGravitation = 1.32712438e20;  // GM of the Sun, m^3/s^2


}  // namespace

StateVectors starStateVectors(double ra, double dec, double pmRa, double pmDec, double parallax,
                              double radialVelocity) {
    // A parallax of 0 or less becomes kParallaxFloor, so the distance and the proper-motion
    // divisions below stay finite.
    const double p = parallax <= 0.0 ? kParallaxFloor : parallax;
    const double distance = kArcsecPerRadian / p;
    // Hours become radians by way of arcseconds: 6 h gives 6 × 54000 = 324000 arcseconds, which is
    // a quarter turn.
    const double r = ra * kArcsecPerHour / kArcsecPerRadian;
    const double d = dec * 3600.0 / kArcsecPerRadian;
    const double cr = std::cos(r), sr = std::sin(r), cd = std::cos(d), sd = std::sin(d);
    StateVectors s;
    s.position = Vector3{distance * cd * cr, distance * cd * sr, distance * sd};
    // Proper motions and radial velocity in AU per day.
    const double pmr = pmRa * 15.0 * cd / (p * kDaysPerCentury);
    // pmr above is pmRa × 15 (seconds of time to arcseconds of RA) × cos dec (arcseconds on the
    // sky). Dividing by the parallax gives AU per century of transverse motion, and dividing by
    // the days of a century gives AU per day. pmd makes the same conversion without the cos dec
    // factor.
    const double pmd = pmDec / (p * kDaysPerCentury);
    // km/s × 86400 s gives km per day, and dividing by kKmPerAu gives AU per day.
    const double rv = radialVelocity * 86400.0 / kKmPerAu;
    // Each component is the time derivative of the position above, combining motion along
    // increasing RA (pmr), along increasing dec (pmd) and along the line of sight (rv).
    s.velocity = Vector3{-pmr * sr - pmd * sd * cr + rv * cd * cr, pmr * cr - pmd * sd * sr + rv * cd * sr,
                         pmd * cd + rv * sd};
    return s;
}

Vector3 applySpaceMotion(double epoch, const Vector3& position, const Vector3& velocity, double date) {
    // The motion is straight-line with no acceleration, and dt must be in the time unit of the
    // velocity: days for AU/day.
    const double dt = date - epoch;
    return Vector3{position.x + dt * velocity.x, position.y + dt * velocity.y, position.z + dt * velocity.z};
}

RelativeVector relativeVector(const Vector3& target, const Vector3& observer) {
    const Vector3 v{target.x - observer.x, target.y - observer.y, target.z - observer.z};
    // The light time is the distance divided by kSpeedOfLight, so its unit follows that constant.
    return RelativeVector{v, length(v) / kSpeedOfLight};
}

Vector3 applyLightDeflection(const Vector3& position, const Vector3& observerHeliocentric, AccuracyLevel accuracyLevel) {
    if (accuracyLevel == AccuracyLevel::Reduced) return position;
    // q is the object seen from the Sun: observer-to-object plus Sun-to-observer.
    const Vector3 q{position.x + observerHeliocentric.x, position.y + observerHeliocentric.y,
                    position.z + observerHeliocentric.z};
    const double pmag = length(position);
    const double emag = length(observerHeliocentric);
    const double qmag = length(q);
    // These checks keep the three normalisations below from dividing by zero.
    if (qmag < 1e-6 || pmag == 0.0 || emag == 0.0) return position;  // the object is the Sun
    const Vector3 u{position.x / pmag, position.y / pmag, position.z / pmag};
    const Vector3 e{observerHeliocentric.x / emag, observerHeliocentric.y / emag, observerHeliocentric.z / emag};
    const Vector3 qh{q.x / qmag, q.y / qmag, q.z / qmag};
    const double pdotq = dot(u, qh);
    const double edotp = dot(e, u);
    const double qdote = dot(qh, e);
    // fac2 = 1 + q·e nears zero when the object lies straight behind the Sun, and the formula
    // would blow up there.
    if (qdote < -0.9999999999) return position;  // directly behind the Sun
    // fac1 is 2GM/(c²E), with the observer's solar distance E converted from AU to metres so that
    // the factor has no unit.
    const double fac1 = kSunGravitation * 2.0 / (kSpeedOfLightMs * kSpeedOfLightMs * emag * kMetresPerAu);
    const double fac2 = 1.0 + qdote;
    // The unit direction plus its small deflection is scaled back by pmag, the observer-to-object
    // distance.
    return Vector3{pmag * (u.x + fac1 * (pdotq * e.x - edotp * qh.x) / fac2),
                   pmag * (u.y + fac1 * (pdotq * e.y - edotp * qh.y) / fac2),
                   pmag * (u.z + fac1 * (pdotq * e.z - edotp * qh.z) / fac2)};
}

Vector3 applyAberration(const Vector3& position, const Vector3& observerVelocity, double lightTime) {
    double tl = lightTime;
    double p1 = tl * kSpeedOfLight;
    // A light time of 0 means it is not known, so the distance and light time are derived from
    // |position|.
    if (tl == 0.0) {
        p1 = length(position);
        tl = p1 / kSpeedOfLight;
    }
    const double vmag = length(observerVelocity);
    if (vmag == 0.0 || p1 == 0.0) return position;
    const double beta = vmag / kSpeedOfLight;
    const double cosd = dot(position, observerVelocity) / (p1 * vmag);
    // gammai is 1/γ = √(1 − β²).
    const double gammai = std::sqrt(1.0 - beta * beta);
    const double p = beta * cosd;
    const double q = (1.0 + p / (1.0 + gammai)) * tl;
    const double r = 1.0 + p;
    return Vector3{(gammai * position.x + q * observerVelocity.x) / r, (gammai * position.y + q * observerVelocity.y) / r,
                   (gammai * position.z + q * observerVelocity.z) / r};
}

RaDec raDecOfVector(const Vector3& v) {
    double ra = std::atan2(v.y, v.x) * kArcsecPerRadian / kArcsecPerHour;
    // atan2 returns −π..π, so negative hours wrap: −3 h becomes 21 h.
    if (ra < 0.0) ra += 24.0;
    // The declination comes from atan2 against the equatorial length, which stays defined at the
    // poles and gives −90..+90.
    const double dec = std::atan2(v.z, std::sqrt(v.x * v.x + v.y * v.y)) * kArcsecPerRadian / 3600.0;
    return RaDec{ra, dec};
}

double refractionOfAltitude(double altitude) {
    constexpr float k = 0.0174532905f;  // radians per degree
    float a = static_cast<float>(altitude);
    float r = 0.0f;  // arcminutes
    // Below 4 degrees a linear first guess in arcminutes is used, and a becomes the altitude
    // corrected by it. For example, altitude 0 gives r = 32.5′ and a ≈ 0.542°.
    if (a < 4.0f) {
        r = 32.5f - 6.5f * a;
        a = static_cast<float>(altitude + r / 60.0f);
    }
    // This step refines the guess by feeding back the corrected altitude a, as the table fit
    // requires.
    if (a < 16.0f) {
        // At a = −4.4 the inner fraction would divide by zero, and 0 is returned there.
        if (a + 4.4f == 0.0f) return 0.0;  // the fit's one singular point
        r = 1.0f / ((a + 7.31f / (a + 4.4f)) * k);
        a = static_cast<float>(altitude + r / 60.0f);
    }
    if (a < 87.0f) {
        if (a + 4.4f == 0.0f) return 0.0;
        r = 1.0f / std::tan((a + 7.31f / (a + 4.4f)) * k);
    }
    // Tracing altitude 0: 32.5′, then 28.35′, then 1/tan(1.9728°) ≈ 29.03′, which returns about
    // 0.4839°. For altitudes of 87 degrees or more no branch runs, so r stays 0.
    return static_cast<double>(r) / 60.0;
}

}  // namespace sx::astro
