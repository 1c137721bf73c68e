#include "astrometry/time_scales.h"

#include <cmath>

namespace sx::astro {

TdbOffset tdbMinusTdt(double date) {
    // Julian centuries from 1950 January 1.0.
    const double t = (date - 2433282.5) / 36525.0;
    const double m = 628.3019415 * t + 6.248291;  // mean anomaly of the Earth, radians
    const double l = 575.3380832 * t + 5.652593;
    const double e = m + 0.01671 * std::sin(m);   // eccentric anomaly, first order
    TdbOffset offset;
    offset.difference = 0.001658 * std::sin(e) + 0.00002073 * std::sin(l);
    offset.shiftedDate = date - offset.difference / kSecondsPerDay;
    return offset;
}

}  // namespace sx::astro
