#pragma once

#include <string>
#include <vector>

#include "astrometry/message_sink.h"
#include "astrometry/place_pipeline.h"
#include "catalog/object_ref.h"

namespace sx {

// The sight reduction of one object: hour angles, computed altitude and azimuth.
struct SightReduction {
    double gha = 0.0;       // Greenwich hour angle, degrees, 0..360
    double lha = 0.0;       // local hour angle, degrees (GHA + longitude, not wrapped)
    double altitude = 0.0;  // computed altitude Hc, radians
    double azimuth = 0.0;   // Zn, degrees from north through east, 0..360
};

// reduceSight — Hc and Zn of an object for an assumed position.
//   given:    gast (hours), the object's apparent right ascension (hours) and declination
//             (degrees), the assumed latitude and longitude (degrees, east positive)
SightReduction reduceSight(double gast, double ra, double dec, double latitude, double longitude);

// shiftToCentreOfLight — Venus and Mars are observed (and tabulated) at the centre of
// their light, not of their disk: the centre shifted towards the Sun by
// (4 / 3 pi) SD (1 - cos i), i the phase angle (the centroid of the illuminated part of a
// uniformly bright disk). Shifts ra and dec (degrees) of `body` at the TDT instant; the
// Sun's place (degrees) gives the direction.
void shiftToCentreOfLight(double tdt, astro::Body body, double sunRa, double sunDec, double& ra, double& dec,
                          astro::AstrometryCaches& caches, astro::MessageSink& messages);

// One sight as the navigator takes it.
struct Sight {
    ObjectRef object;
    double ut = 0.0;            // Julian Date, UT (UT1) of the sight
    double hs = 0.0;            // sextant altitude, degrees
    bool observed = false;      // hs is already the observed altitude Ho: no corrections
    double indexError = 0.0;    // minutes of arc; positive when the sextant reads high ("on the arc")
    double eyeMetres = 0.0;     // height of eye
    bool eyeGiven = true;       // false: no height of eye was given, and no dip is taken
    double temperature = 10.0;  // Celsius
    double pressure = 1010.0;   // hPa
    bool upperLimb = false;     // the Sun and the Moon: the limb observed
    double latitude = 0.0, longitude = 0.0;  // the DR (or assumed) position for the sight, degrees
    // A running fix: the true course (degrees) and the distance run (nautical miles) from
    // this sight to the time of the fix; the DR is the fix's DR carried back along it.
    bool running = false;
    double course = 0.0, distanceRun = 0.0;
};

// Every step of a reduction, as the navigator writes it down.
struct SightWork {
    bool ok = false;
    double hs = 0.0;            // degrees
    double ic = 0.0;            // index correction, minutes (minus the index error)
    double dip = 0.0;           // minutes (subtracted)
    double ha = 0.0;            // apparent altitude, degrees
    double refraction = 0.0;    // minutes (subtracted), at the sight's temperature and pressure
    double semidiameter = 0.0;  // minutes (added for the lower limb, subtracted for the upper)
    double parallax = 0.0;      // parallax in altitude, minutes (added)
    double phase = 0.0;         // Venus, Mars: the centre of light's altitude above the disk's, minutes
    double ho = 0.0;            // observed altitude, degrees
    double gha = 0.0, dec = 0.0, lha = 0.0;  // degrees
    double hc = 0.0, zn = 0.0;  // degrees
    double intercept = 0.0;     // Ho - Hc, nautical miles (minutes): toward when positive
};

// What a body's corrections depend on: stars have neither semidiameter nor parallax, the
// planets a parallax (Venus and Mars their phase, taken in Hc), the Sun and the Moon both,
// observed at a limb.
enum class AltitudeBody { Star, Sun, Moon, Planet };

// correctAltitude — the corrections from Hs to Ho: index correction, dip, refraction at the
// sight's temperature and pressure, semidiameter (the Sun's as given; the Moon's 0.2725 HP
// augmented by 1 + sin Ha / 60.27) with the sign of the limb, and the parallax in altitude
// HP cos h, h the centre's altitude (Ha - R +- SD), HP reduced to the observer's
// geocentric radius. hp and semidiameter in
// minutes of arc; fills the correction steps and Ho of w. An observed altitude given as it
// stands (sight.observed) is taken without corrections.
void correctAltitude(const Sight& sight, AltitudeBody body, double hp, double semidiameter, SightWork& w);

// reduce — the whole reduction of a sight at its DR: the corrections from Hs to Ho, the
// place of the instant (the whole place pipeline, full accuracy) and Hc, Zn and the
// intercept. ok is false when the place was refused (a date outside the span).
SightWork reduce(const Sight& sight, astro::AstrometryCaches& caches, astro::MessageSink& messages);

// A fix from lines of position.
struct Fix {
    bool ok = false;
    double latitude = 0.0, longitude = 0.0;  // of the last sight's DR moved by the fix, degrees
    std::vector<double> residuals;           // each line's intercept at the fix, nautical miles
    std::vector<SightWork> work;             // each sight reduced at its DR
    double semiMajor = 0.0, semiMinor = 0.0; // the 1-sigma error ellipse, nautical miles
    double orientation = 0.0;                // the major axis, degrees true
    double sigma = 0.0;                      // the lines' error taken, nautical miles
    double smallestCrossing = 90.0;          // the smallest angle between two lines, degrees
    double bestCrossing = 0.0;               // the largest angle between two lines, degrees
    int iterations = 0;
    bool converged = false;                  // false: no fix (the solution did not settle)
};

// Nautical miles of a line of position taken for the ellipse of a two-line fix, whose
// lines cross exactly (minutes of arc).
inline constexpr double kNominalLineError = 1.0;
// A set of lines of which no two cross at this angle or more (degrees) makes a poor fix:
// the report warns.
inline constexpr double kPoorCrossing = 30.0;
// A fix whose 1-sigma ellipse is longer than this (nautical miles) is weak: the lines
// disagree, or cross at a fine angle.
inline constexpr double kLongEllipse = 5.0;
// The fix is moved until its step is under this (nautical miles).
inline constexpr double kFixTolerance = 0.01;

// fixFromSights — the least-squares position from two or more sights, each reduced at
// its own DR (the DRs lie on the ship's track, the last one at the time of the fix; a
// running fix has the earlier ones carried back along the course). The lines are solved
// in the plane tangent to the sphere at the fix's DR, and the DR moved along the great
// circle of the correction, so that nothing degenerates near a pole; each earlier DR of
// a running fix is carried back again from the moved DR, and the DRs of a track given
// sight by sight move with it. The sights are reduced again until the correction is under
// kFixTolerance (at most 50 times); no fix (ok false) when the lines are parallel or the
// solution does not settle. Latitudes stay within +-90, longitudes within -180..+180.
Fix fixFromSights(std::vector<Sight> sights, astro::AstrometryCaches& caches, astro::MessageSink& messages);

// noonLatitude — the latitude by a meridian altitude of the Sun: the zenith distance
// (90 - Ho) from the declination, on the side away from the Sun (the DR tells which).
double noonLatitude(const SightWork& work, double drLatitude);

// polarisCorrection — latitude minus Ho by Polaris, minutes of arc, to the second order
// in its polar distance p: -p cos t + (1/2) p^2 sin^2 t tan(latitude), t its local hour
// angle (the expansion of sin Ho = sin(phi) cos p + cos(phi) sin p cos t). Degrees in.
double polarisCorrection(double lhaPolaris, double polarDistance, double latitude);

// polarisLatitude — the latitude by Polaris, computed directly: Ho plus the correction,
// Ho standing for the latitude in its second-order term.
double polarisLatitude(const SightWork& work);

// The position `distance` nautical miles from (latitude, longitude) along a true course
// (degrees), on the rhumb line; a negative distance goes backwards.
void sail(double& latitude, double& longitude, double course, double distance);

// The position `distance` nautical miles from (latitude, longitude) along the great circle
// that leaves it at the true bearing `bearing` (degrees); through a pole when it gets
// there. Longitude within -180..+180.
void moveOnSphere(double& latitude, double& longitude, double bearing, double distance);

// The great-circle distance (nautical miles) and the initial true bearing (degrees) from
// the first position to the second.
void distanceAndBearing(double lat1, double lon1, double lat2, double lon2, double& distance, double& bearing);


}  // namespace sx
