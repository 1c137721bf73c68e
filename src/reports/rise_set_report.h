#pragma once

#include "almanac.h"

namespace sx {

// riseSetReport — the F6 activity: for one object and consecutive days, its transit of
// the Greenwich meridian (TDT) and, at the observer's place, the zone times of rise,
// transit and set with the azimuths and the transit altitude; for the Sun, on request,
// the times of civil, nautical and astronomical twilight.
void riseSetReport(Almanac& almanac);

// The character put before a time of `hours` counted from 0h zone time of the row's
// date: "<" two days before, "p" the day before, blank the day itself, "f" the day
// after, ">" two days after (and beyond).
char dayMarker(double hours);

}  // namespace sx
