#pragma once

// The numerical constants of the almanac, in one place: every subsystem takes them from
// here. Where two forms of one quantity exist, both are named and the reason given.

namespace sx::data {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;              // radians in a full turn
constexpr double kRadiansPerDegree = 0.017453292519943295;  // pi / 180
constexpr double kDegreesPerRadian = 57.29577951308232;     // 180 / pi
constexpr double kRadiansPerHour = 0.2617993877991494;      // pi / 12: 15 degrees
constexpr double kJ2000 = 2451545.0;                        // Julian Date of J2000.0 (TDB)
constexpr double kDaysPerCentury = 36525.0;                 // days per Julian century
// Arcseconds per radian as the astrometry states it (to 16 digits); the nearest double
// to 648000 / pi is one unit of the last place above it, which the formatters use.
constexpr double kArcsecPerRadian = 206264.8062470964;
constexpr double kArcsecPerRadianExact = 206264.80624709636;  // 648000 / pi
constexpr double kTimeSecondsPerRadian = 13750.987083139758;  // 43200 / pi
constexpr double kArcsecPerTurn = 1296000.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kKmPerAu = 149597870.0;       // kilometres per astronomical unit (IAU 1976)
constexpr double kSpeedOfLight = 173.1446333;  // astronomical units per day

}  // namespace sx::data
