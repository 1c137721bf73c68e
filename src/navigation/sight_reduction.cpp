#include "navigation/sight_reduction.h"

#include <algorithm>
#include <cmath>

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "astrometry/sidereal_time.h"
#include "navigation/altitude_corrections.h"
#include "physical/physical_ephemeris.h"

namespace sx {

namespace {

using astro::kRadiansPerDegree;
using astro::kTwoPi;
namespace alt = altitude_convention;

constexpr int kMostFixPasses = 50;

}  // namespace

SightReduction reduceSight(double gast, double ra, double dec, double latitude, double longitude) {
    SightReduction s;
    s.gha = (gast - ra) * 15.0;
    if (s.gha < 0.0) s.gha += 360.0;
    if (s.gha >= 360.0) s.gha -= 360.0;
    s.lha = s.gha + longitude;
    const double phi = latitude * kRadiansPerDegree;
    const double delta = dec * kRadiansPerDegree;
    const double lha = s.lha * kRadiansPerDegree;
    s.altitude = astro::kPi / 2.0 - std::acos(std::cos(phi) * std::cos(delta) * std::cos(lha) + std::sin(phi) * std::sin(delta));
    double z = std::atan2(-std::sin(lha), std::tan(delta) * std::cos(phi) - std::cos(lha) * std::sin(phi));
    if (z < 0.0) z += kTwoPi;
    s.azimuth = z / kRadiansPerDegree;
    return s;
}

void shiftToCentreOfLight(double tdt, astro::Body body, double sunRa, double sunDec, double& ra, double& dec,
                          astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    double phaseAngle = 0.0, diameter = 0.0;
    if (physical::phaseAngleAndDiameter(tdt, body, astro::AccuracyLevel::Reduced, caches, messages, phaseAngle, diameter) != 0)
        return;
    const double sd = diameter / 2.0;  // arcseconds
    const double shift = 4.0 / (3.0 * astro::kPi) * sd * (1.0 - std::cos(phaseAngle * kRadiansPerDegree)) / 3600.0;
    const double a1 = ra * kRadiansPerDegree, d1 = dec * kRadiansPerDegree;
    const double a2 = sunRa * kRadiansPerDegree, d2 = sunDec * kRadiansPerDegree;
    // The position angle of the Sun seen from the planet.
    const double chi = std::atan2(std::cos(d2) * std::sin(a2 - a1),
                                  std::sin(d2) * std::cos(d1) - std::cos(d2) * std::sin(d1) * std::cos(a2 - a1));
    dec += shift * std::cos(chi);
    ra += shift * std::sin(chi) / std::cos(d1);
}

void correctAltitude(const Sight& sight, AltitudeBody body, double hp, double semidiameter, SightWork& w) {
    w.hs = sight.hs;
    if (sight.observed) {
        // An altitude already corrected (a worked example's Ho, or the navigator's own
        // reduction): it is the observed altitude as it stands.
        w.ic = w.dip = w.refraction = w.semidiameter = w.parallax = 0.0;
        w.ha = w.ho = sight.hs;
        return;
    }
    w.ic = -sight.indexError;
    w.dip = dipArcmin(sight.eyeMetres);
    w.ha = w.hs + (w.ic - w.dip) / 60.0;
    w.refraction = refractionArcmin(w.ha, sight.temperature, sight.pressure);
    const double sinPhi = std::sin(sight.latitude * kRadiansPerDegree);
    // The horizontal parallax reduced to the observer's distance from the Earth's centre.
    const double geocentricRadius = 1.0 - alt::kEarthFlattening * sinPhi * sinPhi;
    double sd = 0.0;
    if (body == AltitudeBody::Moon) sd = moonSemidiameter(hp, w.ha);
    if (body == AltitudeBody::Sun) sd = semidiameter;
    const LimbCorrections limb = limbCorrections(w.ha, w.refraction, sd, hp * geocentricRadius, sight.upperLimb);
    w.semidiameter = limb.semidiameter;
    w.parallax = limb.parallax;
    w.ho = w.ha + (-w.refraction + w.semidiameter + w.parallax) / 60.0;
}

SightWork reduce(const Sight& sight, astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    SightWork w;
    astro::useEditionFor(caches, sight.ut);
    const double tdt = caches.edition->tdtOfUt(sight.ut);
    astro::PlaceComputer places(astro::AccuracyLevel::Full, caches, messages);
    const astro::Place p = places.placeOfObject(tdt, astro::kApparentPlace, sight.object.placeCode(), sight.object.star);
    if (p.status != 0) return w;
    const double gast = astro::greenwichSiderealTime(sight.ut, 0.0, astro::SiderealKind::Apparent, astro::AccuracyLevel::Full);
    double ra = p.ra * 15.0, dec = p.dec;
    const bool planetWithPhase = sight.object.isBody(astro::Body::Venus) || sight.object.isBody(astro::Body::Mars);
    const SightReduction disk = reduceSight(gast, ra / 15.0, dec, sight.latitude, sight.longitude);
    if (planetWithPhase) {
        const astro::Place sun = places.placeOfObject(tdt, astro::kApparentPlace, static_cast<std::int16_t>(astro::Body::Sun));
        shiftToCentreOfLight(tdt, sight.object.body, sun.ra * 15.0, sun.dec, ra, dec, caches, messages);
    }
    const SightReduction r = reduceSight(gast, ra / 15.0, dec, sight.latitude, sight.longitude);

    // From the sextant altitude to the observed altitude.
    AltitudeBody kind = AltitudeBody::Planet;
    if (sight.object.isStar()) kind = AltitudeBody::Star;
    if (sight.object.isBody(astro::Body::Sun)) kind = AltitudeBody::Sun;
    if (sight.object.isBody(astro::Body::Moon)) kind = AltitudeBody::Moon;
    const double hp = kind == AltitudeBody::Sun ? alt::kSunHorizontalParallax : p.parallax / 60.0;
    correctAltitude(sight, kind, kind == AltitudeBody::Star ? 0.0 : hp, p.semidiameter / 60.0, w);
    w.phase = planetWithPhase ? (r.altitude - disk.altitude) / kRadiansPerDegree * 60.0 : 0.0;

    w.gha = r.gha;
    w.dec = dec;
    w.lha = astro::wrap360(r.lha);
    w.hc = r.altitude / kRadiansPerDegree;
    w.zn = r.azimuth;
    w.intercept = (w.ho - w.hc) * 60.0;
    w.ok = true;
    return w;
}

double noonLatitude(const SightWork& w, double drLatitude) {
    const double zenithDistance = 90.0 - w.ho;
    return drLatitude >= w.dec ? w.dec + zenithDistance : w.dec - zenithDistance;
}

double polarisCorrection(double lhaPolaris, double polarDistance, double latitude) {
    const double p = polarDistance * kRadiansPerDegree, t = lhaPolaris * kRadiansPerDegree;
    const double radians = -p * std::cos(t) + 0.5 * p * p * std::sin(t) * std::sin(t) * std::tan(latitude * kRadiansPerDegree);
    return radians / kRadiansPerDegree * 60.0;
}

double polarisLatitude(const SightWork& w) { return w.ho + polarisCorrection(w.lha, 90.0 - w.dec, w.ho) / 60.0; }

void sail(double& latitude, double& longitude, double course, double distance) {
    const double c = course * kRadiansPerDegree;
    const double dLat = distance * std::cos(c) / 60.0;
    const double meanLat = (latitude + dLat / 2.0) * kRadiansPerDegree;
    latitude += dLat;
    longitude += distance * std::sin(c) / 60.0 / std::max(std::cos(meanLat), 1e-6);
    longitude = astro::wrap180(longitude);
}

void moveOnSphere(double& latitude, double& longitude, double bearing, double distance) {
    const double phi = latitude * kRadiansPerDegree, lambda = longitude * kRadiansPerDegree;
    const double b = bearing * kRadiansPerDegree, d = distance / 60.0 * kRadiansPerDegree;
    const double sinPhi2 = std::clamp(std::sin(phi) * std::cos(d) + std::cos(phi) * std::sin(d) * std::cos(b), -1.0, 1.0);
    const double phi2 = std::asin(sinPhi2);
    const double lambda2 =
        lambda + std::atan2(std::sin(b) * std::sin(d) * std::cos(phi), std::cos(d) - std::sin(phi) * sinPhi2);
    latitude = phi2 / kRadiansPerDegree;
    longitude = astro::wrap180(lambda2 / kRadiansPerDegree);
}

void distanceAndBearing(double lat1, double lon1, double lat2, double lon2, double& distance, double& bearing) {
    const double p1 = lat1 * kRadiansPerDegree, p2 = lat2 * kRadiansPerDegree;
    const double dl = (lon2 - lon1) * kRadiansPerDegree;
    const double y = std::sin(dl) * std::cos(p2);
    const double x = std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl);
    const double c = std::sin(p1) * std::sin(p2) + std::cos(p1) * std::cos(p2) * std::cos(dl);
    distance = std::atan2(std::hypot(x, y), c) / kRadiansPerDegree * 60.0;
    bearing = astro::wrap360(std::atan2(y, x) / kRadiansPerDegree);
}

namespace {

// The residuals of a fix, the error of its lines, its 1-sigma ellipse from the normal
// matrix (a11, a12, a22) of the last pass, and the angles at which its lines cross.
void describeFix(Fix& fix, const std::vector<SightWork>& work, double a11, double a12, double a22) {
    double squares = 0.0;
    for (const SightWork& w : work) {
        fix.residuals.push_back(w.intercept);
        squares += w.intercept * w.intercept;
    }
    // The error of a line: from the residuals when there are more lines than unknowns.
    const std::size_t n = work.size();
    fix.sigma = n > 2 ? std::sqrt(squares / static_cast<double>(n - 2)) : kNominalLineError;
    // The covariance sigma^2 (A^T A)^-1 and its axes.
    const double det = a11 * a22 - a12 * a12;
    const double c11 = fix.sigma * fix.sigma * a22 / det, c22 = fix.sigma * fix.sigma * a11 / det;
    const double c12 = -fix.sigma * fix.sigma * a12 / det;
    const double mean = 0.5 * (c11 + c22), spread = std::sqrt(0.25 * (c11 - c22) * (c11 - c22) + c12 * c12);
    fix.semiMajor = std::sqrt(mean + spread);
    fix.semiMinor = std::sqrt(std::max(mean - spread, 0.0));
    // x east and y north: the major axis' angle from north through east.
    fix.orientation = astro::wrap360(0.5 * std::atan2(2.0 * c12, c11 - c22) / kRadiansPerDegree);
    fix.orientation = astro::wrap360(90.0 - fix.orientation);
    if (fix.orientation >= 180.0) fix.orientation -= 180.0;
    // The lines' directions modulo 180 degrees, sorted: the finest crossing is the least
    // gap between neighbours (round the half circle), the best the pair nearest to 90
    // degrees apart, found for each line by a search for its perpendicular. n log n, for
    // files of thousands of sights.
    std::vector<double> directions;
    for (const SightWork& w : work) directions.push_back(std::fmod(astro::wrap360(w.zn), 180.0));
    std::sort(directions.begin(), directions.end());
    auto crossing = [](double a, double b) {
        double angle = std::fmod(std::fabs(a - b), 180.0);
        return angle > 90.0 ? 180.0 - angle : angle;
    };
    for (std::size_t i = 0; i < n; ++i) {
        fix.smallestCrossing = std::min(fix.smallestCrossing, crossing(directions[i], directions[(i + 1) % n]));
        const double perpendicular = std::fmod(directions[i] + 90.0, 180.0);
        const auto at = std::lower_bound(directions.begin(), directions.end(), perpendicular);
        for (const auto it : {at, at == directions.begin() ? directions.end() - 1 : at - 1})
            if (it != directions.end()) fix.bestCrossing = std::max(fix.bestCrossing, crossing(directions[i], *it));
        if (at == directions.end()) fix.bestCrossing = std::max(fix.bestCrossing, crossing(directions[i], directions.front()));
    }
}

// How far from a pole a fix's DR is moved (degrees): 0.006 nmi.
constexpr double kPoleOffsetDegrees = 1e-4;

}  // namespace

Fix fixFromSights(std::vector<Sight> sights, astro::AstrometryCaches& caches, astro::MessageSink& messages) {
    Fix fix;
    if (sights.size() < 2) return fix;
    // The fix's DR (the last sight's) as it is moved; the track of sights with DRs of their
    // own moves by the same great-circle displacement.
    // At a pole the plane tangent there has no north and no east: the azimuths of the
    // lines have no common reference. A DR at the pole is taken from a point a hundredth
    // of a mile from it along its meridian; the iteration then settles as anywhere else.
    for (Sight& s : sights)
        if (90.0 - std::fabs(s.latitude) < kPoleOffsetDegrees) s.latitude = std::copysign(90.0 - kPoleOffsetDegrees, s.latitude);
    const double startLat = sights.back().latitude, startLon = sights.back().longitude;
    double lat = startLat, lon = startLon;
    std::vector<SightWork> work(sights.size());
    auto reduceAll = [&]() {
        double moved = 0.0, bearing = 0.0;
        distanceAndBearing(startLat, startLon, lat, lon, moved, bearing);
        for (std::size_t k = 0; k < sights.size(); ++k) {
            Sight s = sights[k];
            if (s.running) {
                s.latitude = lat;
                s.longitude = lon;
                sail(s.latitude, s.longitude, s.course, -s.distanceRun);
            } else if (k + 1 == sights.size()) {
                s.latitude = lat;
                s.longitude = lon;
            } else if (moved > 0.0) {
                moveOnSphere(s.latitude, s.longitude, bearing, moved);
            }
            work[k] = reduce(s, caches, messages);
            if (!work[k].ok) return false;
        }
        return true;
    };
    double a11 = 0.0, a12 = 0.0, a22 = 0.0;
    for (fix.iterations = 1; fix.iterations <= kMostFixPasses; ++fix.iterations) {
        if (!reduceAll()) return fix;
        // The lines x sin Zn + y cos Zn = a (x east, y north, in the plane tangent at the
        // DR): least squares.
        a11 = a12 = a22 = 0.0;
        double b1 = 0.0, b2 = 0.0;
        for (const SightWork& w : work) {
            const double s = std::sin(w.zn * kRadiansPerDegree), c = std::cos(w.zn * kRadiansPerDegree);
            a11 += s * s;
            a12 += s * c;
            a22 += c * c;
            b1 += s * w.intercept;
            b2 += c * w.intercept;
        }
        const double det = a11 * a22 - a12 * a12;
        if (std::fabs(det) < 1e-9) return fix;  // the lines are parallel: no fix
        const double x = (a22 * b1 - a12 * b2) / det, y = (a11 * b2 - a12 * b1) / det;
        const double step = std::hypot(x, y);
        moveOnSphere(lat, lon, std::atan2(x, y) / kRadiansPerDegree, step);
        if (step < kFixTolerance) {
            fix.converged = true;
            break;
        }
    }
    if (!fix.converged) return fix;
    if (!reduceAll()) return fix;
    fix.work = work;
    fix.latitude = lat;
    fix.longitude = lon;
    describeFix(fix, work, a11, a12, a22);
    fix.ok = true;
    return fix;
}

}  // namespace sx
