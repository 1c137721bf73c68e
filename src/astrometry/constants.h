#pragma once

namespace sx::astro {

constexpr double kJ2000 = 2451545.0;                    // Julian Date of J2000.0 (TDB)
constexpr double kDaysPerCentury = 36525.0;             // days per Julian century
constexpr double kArcsecPerRadian = 206264.8062470964;  // arcseconds per radian
constexpr double kArcsecPerTurn = 1296000.0;            // arcseconds in a full turn
constexpr double kKmPerAu = 149597870.0;                // kilometres per astronomical unit
constexpr double kSpeedOfLight = 173.1446333;           // astronomical units per day

}  // namespace sx::astro
