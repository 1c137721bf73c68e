#include "events/event_search.h"

#include <gtest/gtest.h>

#include <cmath>

#include "astrometry/angles.h"

namespace sx::events {
namespace {

// A quantity of plain functions, for the search's worst cases.
Quantity plain(double (*f)(double)) {
    return [f](double t, double& v) {
        v = f(t);
        return true;
    };
}

constexpr double kSecond = 1.0 / 86400.0;

// Two roots inside one step: the samples either side have the same sign, the extreme
// between them is located, and both roots are found.
TEST(EventSearch, TwoRootsWithinOneStepAreBothFound) {
    Scan s;
    s.start = 0.0;
    s.end = 2.0;
    s.step = 1.0;
    const ScanResult r = scanQuantity(plain([](double t) { return (t - 0.3) * (t - 0.7); }), s, true, true);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.roots.size(), 2u);
    EXPECT_NEAR(r.roots[0].t, 0.3, kSecond);
    EXPECT_FALSE(r.roots[0].rising);
    EXPECT_NEAR(r.roots[1].t, 0.7, kSecond);
    EXPECT_TRUE(r.roots[1].rising);
    ASSERT_EQ(r.extremes.size(), 1u);
    EXPECT_NEAR(r.extremes[0].t, 0.5, kSecond);
    EXPECT_FALSE(r.extremes[0].maximum);
}

// Three roots and two extremes within an hour of one another (a station beside a
// conjunction), on a step shorter than the time between the extremes: every one of them,
// each once.
TEST(EventSearch, RootsAndExtremesCloseTogether) {
    Scan s;
    s.start = 0.0;
    s.end = 3.0;
    s.step = 0.02;
    const auto f = [](double t) { return std::pow(t - 1.0, 3.0) - 0.001 * (t - 1.0); };
    const ScanResult r = scanQuantity(plain(f), s, true, true);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.roots.size(), 3u);
    EXPECT_NEAR(r.roots[0].t, 1.0 - std::sqrt(0.001), kSecond);
    EXPECT_NEAR(r.roots[1].t, 1.0, kSecond);
    EXPECT_NEAR(r.roots[2].t, 1.0 + std::sqrt(0.001), kSecond);
    ASSERT_EQ(r.extremes.size(), 2u);
    EXPECT_NEAR(r.extremes[0].t, 1.0 - std::sqrt(0.001 / 3.0), 30 * kSecond);
    EXPECT_TRUE(r.extremes[0].maximum);
    EXPECT_NEAR(r.extremes[1].t, 1.0 + std::sqrt(0.001 / 3.0), 30 * kSecond);
}

// An angle wrapped to -180..180: its jumps at the wrap are no roots, and an extreme that
// stands at the wrap is found in the unwrapped values.
TEST(EventSearch, AnglesAcrossTheirWrap) {
    Scan s;
    s.start = 0.1;
    s.end = 10.0;
    s.step = 0.5;
    s.angle = true;
    const ScanResult turning = scanQuantity(plain([](double t) { return astro::wrap180(100.0 * t); }), s, true, false);
    ASSERT_TRUE(turning.ok);
    ASSERT_EQ(turning.roots.size(), 2u);
    EXPECT_NEAR(turning.roots[0].t, 3.6, kSecond);
    EXPECT_NEAR(turning.roots[1].t, 7.2, kSecond);
    const ScanResult station =
        scanQuantity(plain([](double t) { return astro::wrap180(180.0 - (t - 2.0) * (t - 2.0)); }), s, false, true);
    ASSERT_TRUE(station.ok);
    ASSERT_EQ(station.extremes.size(), 1u);
    EXPECT_NEAR(station.extremes[0].t, 2.0, 30 * kSecond);
    EXPECT_TRUE(station.extremes[0].maximum);
}

// A quantity that cannot be computed (outside the span) ends the search with ok false.
TEST(EventSearch, AnInstantThatCannotBeComputedEndsTheSearch) {
    Scan s;
    s.start = 0.0;
    s.end = 5.0;
    const Quantity q = [](double t, double& v) {
        v = t;
        return t < 3.0;
    };
    EXPECT_FALSE(scanQuantity(q, s, true, true).ok);
}

// A root at a Julian Date of this century is found to the last bit or two of the date,
// whatever the bracket: the instant then cannot depend on where the search's steps fell,
// and a change in the last bits of the quantity cannot move a printed digit. The cases
// that were wrong: a last bracket within the tolerance, whose midpoint was up to half a
// millisecond out, and a root on the bracket's end, which fell back to the midpoint.
TEST(EventSearch, ARootIsFoundToTheLastBitsOfItsDate) {
    const double ms = 0.001 * kSecond;
    const struct {
        double before, after;  // the bracket's ends from the root, days
    } brackets[] = {{0.9 * ms, 0.01 * ms}, {0.0, 0.9 * ms}, {0.04, 0.05}, {0.3, 0.05}};
    for (int k = 0; k < 200; ++k) {
        const double root = 2461440.5 + 0.0137 * k;
        const auto f = [root](double t) {
            const double x = t - root;
            return x * (1.0 + 2.0 * x);  // curved, as an altitude is: no step lands on it
        };
        for (const auto& bracket : brackets) {
            const double a = root - bracket.before, b = root + bracket.after;
            const double found = rootBetween(f, a, f(a), b, f(b));
            EXPECT_LE(std::fabs(found - root), 2.0 * (std::nextafter(root, 3e6) - root)) << k << " " << bracket.before;
        }
    }
}

}  // namespace
}  // namespace sx::events
