#include "navigation/altitude_corrections.h"

#include <cmath>

#include "astrometry/constants.h"

namespace sx {

double refractionArcmin(double apparentAltitude, double temperature, double pressure) {
    // Bennett's formula for the refraction at an apparent altitude (J. Navigation 35,
    // 255, 1982), the one the almanacs' altitude-correction tables are built on:
    // R = cot(Ha + 7.31 / (Ha + 4.4)) minutes of arc, Ha in degrees.
    const double standard = 1.0 / std::tan((apparentAltitude + 7.31 / (apparentAltitude + 4.4)) * astro::kRadiansPerDegree);
    return standard * (pressure / altitude_convention::kStandardPressure) * (283.0 / (273.0 + temperature));
}

double dipArcmin(double heightOfEyeMetres) {
    return heightOfEyeMetres <= 0.0 ? 0.0 : altitude_convention::kDipPerRootMetre * std::sqrt(heightOfEyeMetres);
}

double moonSemidiameter(double hp, double apparentAltitude) {
    return altitude_convention::kMoonSdPerHp * hp *
           (1.0 + std::sin(apparentAltitude * astro::kRadiansPerDegree) / altitude_convention::kMoonDistanceInEarthRadii);
}

LimbCorrections limbCorrections(double apparentAltitude, double refraction, double semidiameter, double hp,
                                bool upperLimb) {
    LimbCorrections c;
    c.semidiameter = upperLimb ? -semidiameter : semidiameter;
    const double centre = apparentAltitude + (-refraction + c.semidiameter) / 60.0;
    c.parallax = hp * std::cos(centre * astro::kRadiansPerDegree);
    return c;
}

}  // namespace sx
