#include "astrometry/vector_steps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astrometry/constants.h"

namespace sx::astro {
namespace {

TEST(StarStateVectors, ParallaxZeroAndNoMotion) {
    const StateVectors far = starStateVectors(6.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_NEAR(far.position.y, kArcsecPerRadian / 1e-7, 1.0);
    EXPECT_EQ(far.velocity.x, 0.0);
    EXPECT_EQ(far.velocity.y, 0.0);
    EXPECT_EQ(far.velocity.z, 0.0);

    // Proper motion of a star without parallax is scaled to its assumed distance: the
    // angular rate stays what the catalogue says.
    const StateVectors moving = starStateVectors(0.0, 0.0, 0.0, 100.0, 0.0, 0.0);  // 100"/century north
    const double rate = moving.velocity.z / far.position.y * kArcsecPerRadian * kDaysPerCentury;
    EXPECT_NEAR(rate, 100.0, 1e-9);

    const StateVectors near = starStateVectors(0.0, 90.0, 0.0, 0.0, 0.5, 10.0);  // 2 pc, receding
    EXPECT_NEAR(near.position.z, kArcsecPerRadian * 2.0, 1e-6);
    EXPECT_NEAR(near.velocity.z, 10.0 * 86400.0 / kKmPerAu, 1e-15);
}

TEST(Aberration, ALightTimeOfZeroIsTakenFromTheVector) {
    const Vector3 p{0.3, -1.1, 0.4};
    const Vector3 v{0.017, 0.003, 0.001};
    const double tl = std::sqrt(0.09 + 1.21 + 0.16) / kSpeedOfLight;
    const Vector3 a = applyAberration(p, v, 0.0);
    const Vector3 b = applyAberration(p, v, tl);
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    EXPECT_DOUBLE_EQ(a.z, b.z);
    // About 20" of displacement for the Earth's orbital speed.
    const RaDec before = raDecOfVector(p), after = raDecOfVector(a);
    const double shift = std::hypot((after.ra - before.ra) * 15.0 * std::cos(before.dec * M_PI / 180), after.dec - before.dec);
    EXPECT_GT(shift * 3600.0, 5.0);
    EXPECT_LT(shift * 3600.0, 21.0);
}

TEST(LightDeflection, TheSunItselfIsNotDeflectedAndAReducedRequestNeither) {
    const Vector3 earthHelio{-0.18, 0.89, 0.38};
    const Vector3 toSun{0.18, -0.89, -0.38};
    const Vector3 same = applyLightDeflection(toSun, earthHelio, AccuracyLevel::Full);
    EXPECT_EQ(same.x, toSun.x);
    EXPECT_EQ(same.y, toSun.y);
    EXPECT_EQ(same.z, toSun.z);

    const Vector3 star{1000.0, 200.0, -50.0};
    const Vector3 reduced = applyLightDeflection(star, earthHelio, AccuracyLevel::Reduced);
    EXPECT_EQ(reduced.x, star.x);
    const Vector3 full = applyLightDeflection(star, earthHelio, AccuracyLevel::Full);
    EXPECT_NE(full.x, star.x);
    EXPECT_NEAR(std::sqrt(full.x * full.x + full.y * full.y + full.z * full.z),
                std::sqrt(star.x * star.x + star.y * star.y + star.z * star.z), 1e-6);
}

TEST(RaDecOfVector, AxisDirections) {
    const RaDec west = raDecOfVector({0.0, -1.0, 0.0});
    EXPECT_DOUBLE_EQ(west.ra, 18.0);
    EXPECT_DOUBLE_EQ(west.dec, 0.0);
    const RaDec up = raDecOfVector({1.0, 0.0, 1.0});
    EXPECT_DOUBLE_EQ(up.ra, 0.0);
    EXPECT_NEAR(up.dec, 45.0, 1e-12);
    EXPECT_NEAR(raDecOfVector({-1.0, 0.0, -1.0}).ra, 12.0, 1e-12);
}

TEST(Refraction, TheThreeStepsAndTheirValues) {
    EXPECT_EQ(refractionOfAltitude(90.0), 0.0);
    EXPECT_EQ(refractionOfAltitude(87.0), 0.0);
    EXPECT_NEAR(refractionOfAltitude(86.9), 0.000879, 0.0000005);
    EXPECT_NEAR(refractionOfAltitude(45.0), 0.016581, 0.0000005);
    EXPECT_NEAR(refractionOfAltitude(10.0), 0.089098, 0.0000005);
    EXPECT_NEAR(refractionOfAltitude(0.0), 0.483864, 0.0000005);
    // Negative altitudes run through the same steps; the fit's singular point is harmless.
    EXPECT_TRUE(std::isfinite(refractionOfAltitude(-2.0)));
    EXPECT_TRUE(std::isfinite(refractionOfAltitude(-4.4)));
}

}  // namespace
}  // namespace sx::astro
