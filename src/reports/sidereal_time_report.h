#pragma once

#include "almanac.h"

namespace sx {

// siderealTimeReport — the F5 activity: Greenwich apparent and mean sidereal time and the
// local apparent sidereal time at the observer's longitude, for the start date, interval
// and number of lines of the initial values. The dates are taken as UT1.
void siderealTimeReport(Almanac& almanac);

}  // namespace sx
