#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace sx::data {

// The Chebyshev series of one table: the coefficients of x, y and z (each either one
// series over the whole span, or five consecutive series of fullTerms coefficients, one
// per 80-day sub-interval), the number of terms used at full accuracy and at reduced
// accuracy (the leading terms of the same series).
struct BodySeries {
    std::span<const double> x;
    std::span<const double> y;
    std::span<const double> z;
    std::int16_t fullTerms;
    std::int16_t reducedTerms;
};

// Positions (AU) by body number 0..10 — barycentric for the Sun, the planets and the
// Earth, geocentric for the Moon — and the Earth's barycentric velocity (AU/day); mean
// equator and equinox of J2000.0, TDB argument.
extern const std::array<BodySeries, 11> kBodySeries;
extern const BodySeries kEarthVelocitySeries;

}  // namespace sx::data
