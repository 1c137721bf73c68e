#include <gtest/gtest.h>

#include <cmath>

#include "reports/navigation_report.h"

namespace sx {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

TEST(ReduceSight, AgreesWithTheNavigatorsFormulas) {
    // Hc = asin(sin phi sin dec + cos phi cos dec cos LHA); Zn from the cosine formula of
    // the azimuth angle, east of the meridian when sin LHA < 0 (the sight-reduction
    // tables' rule).
    struct Case {
        double gast, ra, dec, latitude, longitude;
    };
    const Case cases[] = {
        {6.6945, 18.7826, 38.7797, 40.0, -90.0},   // Vega from 40 N 90 W
        {12.1, 6.749, -16.71, -33.9, 18.4},         // Sirius from the Cape
        {0.5, 23.0, 5.0, 60.0, 10.0},
        {20.0, 2.53, 89.26, 51.5, -0.1},            // Polaris
        {3.0, 14.66, -60.83, -45.0, 170.0},
    };
    for (const Case& c : cases) {
        const SightReduction s = reduceSight(c.gast, c.ra, c.dec, c.latitude, c.longitude);
        double gha = std::fmod((c.gast - c.ra) * 15.0 + 720.0, 360.0);
        EXPECT_NEAR(s.gha, gha, 1e-9);
        const double lha = (gha + c.longitude) * kDeg;
        const double phi = c.latitude * kDeg, dec = c.dec * kDeg;
        const double hc = std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(lha));
        double z = std::acos((std::sin(dec) - std::sin(phi) * std::sin(hc)) / (std::cos(phi) * std::cos(hc))) / kDeg;
        const double zn = std::sin(lha) > 0.0 ? 360.0 - z : z;
        EXPECT_NEAR(s.altitude, hc, 1e-12);
        EXPECT_NEAR(s.azimuth, zn, 1e-8);
    }
}

}  // namespace
}  // namespace sx
