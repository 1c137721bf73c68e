#pragma once

#include "almanac.h"

namespace sx {

// physicalEphemerisReport — the F4 activity: the illumination (or, for the Moon, its
// own illumination table) or the rotation quantities of a planet or the Moon, at the
// start date, interval and number of lines of the initial values.
void physicalEphemerisReport(Almanac& almanac);

// dailyConfigurationReport — the F8 activity: the Sun, the Moon and seven planets at the
// start date, ordered from the farthest west of the Sun to the farthest east, with the
// Moon's phase.
void dailyConfigurationReport(Almanac& almanac);

// The word for the Moon's phase from its difference of ecliptic longitude from the Sun
// (degrees, negative east of the Sun): 11 characters.
const char* moonPhaseWord(double moonAngle);

}  // namespace sx
