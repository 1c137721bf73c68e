#pragma once

#include <cstdint>

namespace sx::astro {

// How much of the theory a computation uses: everything, or the leading terms of the
// series with the refinements left out (light deflection, the iteration of light time),
// which the reports that print fewer digits ask for.
enum class AccuracyLevel : std::int16_t { Full = 1, Reduced = 2 };

// The origin of a body's position vector.
enum class Origin : std::int16_t { Barycentric = 0, Heliocentric = 1 };

constexpr double kPi = 3.141592653589793;               // pi
constexpr double kTwoPi = 6.283185307179586;            // radians in a full turn
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerHour = 0.2617993877991494;  // 15 degrees
constexpr double kJ2000 = 2451545.0;                    // Julian Date of J2000.0 (TDB)
constexpr double kDaysPerCentury = 36525.0;             // days per Julian century
constexpr double kArcsecPerRadian = 206264.8062470964;  // arcseconds per radian
constexpr double kArcsecPerTurn = 1296000.0;            // arcseconds in a full turn
constexpr double kKmPerAu = 149597870.0;                // kilometres per astronomical unit
constexpr double kSpeedOfLight = 173.1446333;           // astronomical units per day

}  // namespace sx::astro
