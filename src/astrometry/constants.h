#pragma once

#include <cstdint>

#include "data/constants.h"

namespace sx::astro {

// How much of the theory a computation uses: everything, or the leading terms of the
// series with the refinements left out (light deflection, the iteration of light time),
// which the reports that print fewer digits ask for.
enum class AccuracyLevel : std::int16_t { Full = 1, Reduced = 2 };

// The origin of a body's position vector.
enum class Origin : std::int16_t { Barycentric = 0, Heliocentric = 1 };

// The shared constants, by their names in the astrometry.
using data::kArcsecPerRadian;
using data::kArcsecPerTurn;
using data::kDaysPerCentury;
using data::kDegreesPerRadian;
using data::kJ2000;
using data::kKmPerAu;
using data::kPi;
using data::kRadiansPerDegree;
using data::kRadiansPerHour;
using data::kSpeedOfLight;
using data::kTwoPi;

}  // namespace sx::astro
