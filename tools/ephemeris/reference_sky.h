#pragma once
// The sky of the reference tools, independent of the almanac: apparent places from JPL's
// own vectors (read with casacore) and the textbook formulas of the tests' independent
// place (light time, deflection, relativistic aberration, IAU 1976 precession, the 1980
// nutation summed from the published series), and Greenwich apparent sidereal time from
// the IAU 1982 expression of mean sidereal time and the equation of the equinoxes.

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "astrometry/calendar.h"

#include "astrometry/independent_place.h"
#include "astrometry/time_scales.h"
#include "jpl_reader.h"

namespace reference_sky {

namespace ind = sx::astro::independent;
using jpl_reader::Vec6;

inline constexpr double kSecond = 1.0 / 86400.0;

inline double wrap180(double d) {
    d = std::fmod(d + 180.0, 360.0);
    if (d < 0.0) d += 360.0;
    return d - 180.0;
}

// An instant of an ISO 8601 date and time (no zone), as a Julian Date.
inline double julianOf(const std::string& iso) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0;
    double s = 0.0;
    std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &s);
    return sx::astro::julianDateOf(y, mo, d) + (h + mi / 60.0 + s / 3600.0) / 24.0;
}

// A Julian Date as ISO 8601, to the millisecond.
inline std::string isoOf(double jd) {
    const sx::astro::CivilDate day = sx::astro::civilDateOfJulian(jd);
    const double start = sx::astro::julianDateOf(day.year, day.month, day.day);
    const auto ms = static_cast<long long>(std::llround((jd - start) * 86400000.0));
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02lld:%02lld:%02lld.%03lld", static_cast<int>(day.year), static_cast<int>(day.month),
                  static_cast<int>(day.day), ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
    return text;
}

// The root of f near t0 by the secant method from `reach` seconds either side, to
// `tolerance` seconds.
inline double rootNear(const std::function<double(double)>& f, double t0, double reach = 60.0, double tolerance = 1e-4) {
    double a = t0 - reach * kSecond, b = t0 + reach * kSecond;
    double fa = f(a), fb = f(b);
    for (int k = 0; k < 40 && std::fabs(b - a) > tolerance * kSecond && fb != fa; ++k) {
        const double c = b - fb * (b - a) / (fb - fa);
        a = b;
        fa = fb;
        b = c;
        fb = f(b);
    }
    return b;
}

struct Place {
    double ra = 0.0, dec = 0.0, lon = 0.0, lat = 0.0;  // degrees, of date
    double distance = 0.0;                             // AU, at the instant
};

inline const std::vector<ind::Term>& series() {
    static const std::vector<ind::Term> terms = ind::publishedSeries();
    return terms;
}

// The apparent geocentric place of date of a body at a TDT instant.
inline Place placeOf(casacore::MeasJPL::Types type, double tdt) {
    const double tdb = tdt + sx::astro::tdbMinusTdt(tdt).difference / 86400.0;
    const Vec6 e = jpl_reader::state(casacore::MeasJPL::EARTH, tdb), s = jpl_reader::state(casacore::MeasJPL::SUN, tdb);
    const ind::EarthVectors earth{tdb, {e[0], e[1], e[2]}, {e[3], e[4], e[5]}, {e[0] - s[0], e[1] - s[1], e[2] - s[2]}};
    const Vec6 now = jpl_reader::barycentric(type, tdb);
    double tau = 0.0;
    Vec6 p{};
    for (int pass = 0; pass < 20; ++pass) {
        p = jpl_reader::barycentric(type, tdb - tau);
        tau = std::sqrt((p[0] - e[0]) * (p[0] - e[0]) + (p[1] - e[1]) * (p[1] - e[1]) + (p[2] - e[2]) * (p[2] - e[2])) /
              173.1446333;
    }
    const sx::astro::RaDec r = ind::independentApparentPlace(earth, {p[0], p[1], p[2]}, type != casacore::MeasJPL::SUN);
    Place out;
    out.ra = r.ra * 15.0;
    out.dec = r.dec;
    out.distance = std::sqrt((now[0] - e[0]) * (now[0] - e[0]) + (now[1] - e[1]) * (now[1] - e[1]) + (now[2] - e[2]) * (now[2] - e[2]));
    const double t = (tdb - 2451545.0) / 36525.0;
    const double eps = (ind::meanObliquityArcsec(t) + ind::independentNutation(t, series()).deps) / 3600.0 * ind::kPi / 180.0;
    const double a = out.ra * ind::kPi / 180.0, d = out.dec * ind::kPi / 180.0;
    out.lon = std::atan2(std::sin(a) * std::cos(eps) + std::tan(d) * std::sin(eps), std::cos(a)) * 180.0 / ind::kPi;
    out.lat = std::asin(std::sin(d) * std::cos(eps) - std::cos(d) * std::sin(eps) * std::sin(a)) * 180.0 / ind::kPi;
    return out;
}

// Greenwich apparent sidereal time, degrees: mean sidereal time (Aoki et al. 1982) at
// UT1 plus the equation of the equinoxes (nutation in longitude times cos of the true
// obliquity) at the TDT instant.
inline double apparentSiderealTime(double ut1, double tdt) {
    const double midnight = std::floor(ut1 - 0.5) + 0.5;
    const double tu = (midnight - 2451545.0) / 36525.0;
    const double seconds = 24110.54841 + tu * (8640184.812866 + tu * (0.093104 - tu * 6.2e-6)) +
                           (ut1 - midnight) * 86400.0 * 1.002737909350795;
    const double t = (tdt - 2451545.0) / 36525.0;
    const sx::astro::Nutation n = ind::independentNutation(t, series());
    const double eps = (ind::meanObliquityArcsec(t) + n.deps) / 3600.0 * ind::kPi / 180.0;
    const double equation = n.dpsi * std::cos(eps) / 15.0;  // seconds of time
    double degrees = std::fmod((seconds + equation) / 240.0, 360.0);
    if (degrees < 0.0) degrees += 360.0;
    return degrees;
}

}  // namespace reference_sky
