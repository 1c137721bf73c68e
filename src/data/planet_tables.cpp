// Rotation elements and visual magnitudes of the planets.
//
// Rotation: radii, poles and prime meridians of the IAU/IAG working group on cartographic
// coordinates and rotational elements of the planets and satellites (Davies et al.,
// Celestial Mechanics 39, 103, 1986; 1989 revision, Celestial Mechanics 46, 187), the
// flattenings of the Explanatory Supplement to the Astronomical Almanac (1992), table
// 15.4. Magnitudes: V(1,0) and phase coefficients of the Explanatory Supplement (1992),
// 7.12 (Harris 1961 and the Astronomical Almanac's expressions for Mercury and Venus).
// The values are those this almanac has always computed with, moved here unchanged.

#include "data/planet_tables.h"

namespace sx::data {

const std::array<RotationTable, 10> kRotationTables = {{
    {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0},                                  // (the Sun: unused)
    {2439.0, 0.0, 281.0225, -0.0326, 61.4505, -0.0052, 329.7132, 6.1385025, 1.0},   // Mercury
    {6051.0, 0.0, 272.7791, 0.0, 67.2135, 0.0, 159.9058, -1.4814205, -1.0},          // Venus
    {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0},                                  // (the Earth: unused)
    {3393.4, 0.0051865, 317.681, -0.1075, 52.8858, -0.0615, 176.6505, 350.891983, 1.0},  // Mars
    {71398.0, 0.0648088, 268.0536, -0.0078, 64.4919, 0.003, 284.9461, 870.536, 1.0},     // Jupiter (System III)
    {60000.0, 0.1076209, 40.6609, -0.0366, 83.5225, -0.004, 38.9016, 810.7939023635, 1.0},  // Saturn
    {25400.0, 0.03, 257.4338, 0.0, -15.1023, 0.0, 261.6185, -554.913, -1.0},         // Uranus
    {24300.0, 0.0259, 295.3348, 0.0, 40.6482, 0.0, 107.2069, 468.75, 1.0},           // Neptune
    {1500.0, 0.0, 311.6257, 0.0, 4.1838, 0.0, 252.6596, -56.364, -1.0},              // Pluto
}};

const std::array<MagnitudeTable, 10> kMagnitudeTables = {{
    {-1.0, 0.0, 0.0, 0.0, false},    // (unused)
    {-0.42, 3.80, -2.73, 2.00, true},  // Mercury
    {-4.40, 0.09, 2.39, -0.65, true},  // Venus
    {-1.0, 0.0, 0.0, 0.0, false},    // (the Earth: unused)
    {-1.52, 0.016, 0.0, 0.0, false},   // Mars
    {-9.40, 0.005, 0.0, 0.0, false},   // Jupiter
    {-8.88, 0.043, 0.0, 0.0, false},   // Saturn (the rings apart)
    {-7.19, 0.002, 0.0, 0.0, false},   // Uranus
    {-6.87, 0.0, 0.0, 0.0, false},     // Neptune
    {-1.0, 0.0, 0.0, 0.0, false},      // Pluto
}};

}  // namespace sx::data
