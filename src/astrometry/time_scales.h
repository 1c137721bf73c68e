#pragma once

#include "data/constants.h"

namespace sx::astro {

using data::kSecondsPerDay;

struct TdbOffset {
    double shiftedDate = 0.0;  // date - difference / 86400: the TDT date of a TDB date
    double difference = 0.0;   // TDB - TDT, seconds
};

// tdbMinusTdt — the periodic difference between barycentric and terrestrial dynamical
// time, from the Earth's orbital motion (the two largest terms, 0.001658 sin g +
// 0.000014 sin 2g with g the Sun's mean anomaly: Explanatory Supplement to the
// Astronomical Almanac, 1992, 2.222-1; Moyer 1981).
//   given:    date  a TDT or TDB Julian Date (interchangeable here)
//   returned: the difference in seconds (|difference| <= 0.00167873) and the shifted date
TdbOffset tdbMinusTdt(double date);

}  // namespace sx::astro
