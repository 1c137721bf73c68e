#pragma once

#include <array>

namespace sx::data {

// One star of the built-in catalogue, in the fields and units of a catalogue record.
struct BuiltinStar {
    char name1[9];           // Bayer designation, e.g. "ALP  AND"
    char name2[9];           // proper name cut to 8 characters, or blanks
    char name3[9];           // Durchmusterung zone and number, e.g. "+28    4"
    double rightAscension;   // hours, J2000.0
    double declination;      // degrees, J2000.0
    double properMotionRA;   // seconds of time per Julian century
    double properMotionDec;  // seconds of arc per Julian century
    float parallax;          // seconds of arc
    float radialVelocity;    // km/s
    float magnitude;         // visual
};

extern const std::array<BuiltinStar, 200> kBuiltinStars;

}  // namespace sx::data
