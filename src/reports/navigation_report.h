#pragma once

#include "almanac.h"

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

// navigationReport — the F7 activity: GHA, declination, computed altitude and azimuth and
// the altitude corrections of one object (and the Sun) or of the whole navigation list,
// for the start date taken as UT at the assumed position, then the GHA of Aries.
void navigationReport(Almanac& almanac);

}  // namespace sx
