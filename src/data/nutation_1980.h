#pragma once

#include <array>
#include <cstdint>

namespace sx::data {

// One term of the nutation series: the multipliers of the fundamental arguments and the
// coefficients of the sine (in longitude) and the cosine (in obliquity) of their sum.
struct NutationTerm {
    std::int8_t multiplier[5];  // of l, l', F, D, Omega
    float psi;                  // 0.0001 arcsecond
    float psiRate;              // 0.0001 arcsecond per Julian century
    float eps;                  // 0.0001 arcsecond
    float epsRate;              // 0.0001 arcsecond per Julian century
};

// The 106 terms of the 1980 IAU Theory of Nutation; the first four are the reduced series.
extern const std::array<NutationTerm, 106> kNutation1980;

}  // namespace sx::data
