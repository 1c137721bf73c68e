#pragma once

#include <array>

namespace sx::data {

// The size and the orientation of a planet in the linear form of the IAU/IAG working
// group on cartographic coordinates and rotational elements: pole right ascension
// alpha0 = a0 + a1 T and declination delta0 = d0 + d1 T (degrees, T Julian centuries
// from J2000.0), prime meridian W = w0 + w1 d (degrees, d days from J2000.0).
struct RotationTable {
    double equatorialRadius;  // km
    double flattening;
    double alpha0, alpha1;
    double delta0, delta1;
    double w0, w1;
    double sense;  // +1 direct rotation, -1 retrograde
};

// By body number 1..9 (index 0 unused, index 3 the Earth, unused).
extern const std::array<RotationTable, 10> kRotationTables;

// The visual magnitude at unit distances and its phase law: V(1,0) and, for Mercury and
// Venus, a cubic in i / 100 degrees, for the others a linear coefficient per degree.
struct MagnitudeTable {
    double v0;
    double c1, c2, c3;
    bool polynomial;
};

// By body number 1..9 (index 0 and 3 unused).
extern const std::array<MagnitudeTable, 10> kMagnitudeTables;

}  // namespace sx::data
