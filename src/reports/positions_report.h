#pragma once

#include "almanac.h"

namespace sx {

// positionsReport — the F3 activity: the Position menu, then a table of apparent or
// astrometric geocentric places, heliocentric ecliptic coordinates of date, or barycentric
// rectangular coordinates of one object, at the start date, interval and number of lines
// of the initial values.
void positionsReport(Almanac& almanac);

// The 25 lines of the Position menu.
void drawPositionMenu(Screen& screen);

}  // namespace sx
