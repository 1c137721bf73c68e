#include "astrometry/sidereal_time.h"

#include <cmath>

#include "astrometry/constants.h"
#include "astrometry/precession_nutation.h"

namespace sx::astro {

namespace {

// Sidereal time, hours, from the split UT1 date and the equation of the equinoxes
// (seconds of time).
double siderealHours(double jdHigh, double jdLow, double eq) {
    const double th = (jdHigh - kJ2000) / kDaysPerCentury;
    const double tl = jdLow / kDaysPerCentury;
    const double t = th + tl;
    const double t2 = t * t;
    const double t3 = t2 * t;
    // The large terms go in last, each part of the split date on its own, so that the
    // fraction of the day keeps its digits.
    const double st = eq - 0.0000062 * t3 + 0.093104 * t2 + 8640184.812866 * tl + 3155760000.0 * tl +
                      8640184.812866 * th + 3155760000.0 * th + 67310.54841;
    double gst = std::fmod(st / 3600.0, 24.0);
    if (gst < 0.0) gst += 24.0;
    return gst;
}

}  // namespace

double greenwichSiderealTime(double jdHigh, double jdLow, SiderealKind kind, AccuracyLevel accuracyLevel) {
    // Equation of the equinoxes, seconds of time.
    double eq = 0.0;
    if (kind == SiderealKind::Apparent) {
        const double t = (jdHigh - kJ2000) / kDaysPerCentury + jdLow / kDaysPerCentury;
        const double epsMean = meanObliquity(t) / kArcsecPerRadian;
        const Nutation n = nutationComponents(t, accuracyLevel);
        const double eps = epsMean + n.deps / kArcsecPerRadian;
        eq = equationOfTheEquinoxes(n.dpsi, eps);
    }
    return siderealHours(jdHigh, jdLow, eq);
}

double equationOfTheEquinoxes(double nutationInLongitude, double trueObliquity) {
    return nutationInLongitude / 15.0 * std::cos(trueObliquity);
}

}  // namespace sx::astro
