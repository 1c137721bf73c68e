#include "astrometry/ephemeris.h"

#include <gtest/gtest.h>

#include "astrometry/recorded_messages.h"

#include <cmath>
#include <string>
#include <vector>

#include "astrometry/time_scales.h"
#include "data/ephemeris_series.h"

namespace sx::astro {
namespace {

using test::RecordedMessages;

struct Ephemeris {
    EarthPositionCache cache;
    RecordedMessages messages;
    EphemerisResult at(double jd, Body body, Origin origin = Origin::Barycentric,
                       AccuracyLevel level = AccuracyLevel::Full) {
        return bodyEphemeris(builtinEdition(), jd, body, origin, level, cache, messages);
    }
};

void expectNear(const Vector3& a, const Vector3& b, double tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

void expectEqual(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_EQ(a.x, b.x) << what;
    EXPECT_EQ(a.y, b.y) << what;
    EXPECT_EQ(a.z, b.z) << what;
}

TEST(Chebyshev, ClenshawSumsTheSeriesWithTheFirstCoefficientHalved) {
    const double c[6] = {0.7, -1.3, 0.25, 2.0, -0.125, 0.5};
    for (const double t : {-1.0, -0.73, 0.0, 0.41, 1.0}) {
        double direct = c[0] / 2;
        for (int j = 1; j < 6; ++j) direct += c[j] * std::cos(j * std::acos(t));
        EXPECT_NEAR(chebyshevSum(c, 6, t), direct, 1e-14) << t;
    }
    EXPECT_NEAR(chebyshevSum(c, 4, 0.3), c[0] / 2 + c[1] * 0.3 + c[2] * (2 * 0.09 - 1) + c[3] * (4 * 0.027 - 3 * 0.3),
                1e-14);
}

TEST(Chebyshev, TheThreeSeriesSideBySideGiveTheSameBits) {
    const auto& moon = data::kBodySeries[indexOf(Body::Moon)];
    for (const double t : {-1.0, -0.3127, 0.0, 0.77, 1.0}) {
        for (const int count : {80, 50, 4}) {
            double v[3];
            chebyshevSum3(moon.x.data() + 160, moon.y.data() + 160, moon.z.data() + 160, count, t, v);
            EXPECT_EQ(v[0], chebyshevSum(moon.x.data() + 160, count, t));
            EXPECT_EQ(v[1], chebyshevSum(moon.y.data() + 160, count, t));
            EXPECT_EQ(v[2], chebyshevSum(moon.z.data() + 160, count, t));
        }
    }
}

TEST(BodyEphemeris, WorkedValuesOfDe200) {
    // JD 2449536.5 TDB, barycentric. These are DE200's positions to nine decimals; the
    // series reproduce them within their fit error (tools/ephemeris/FIT_REPORT.md).
    Ephemeris e;
    const double jd = 2449536.5;
    expectNear(e.at(jd, body::kSun).position, {0.000178426, 0.006381502, 0.002741273}, 2e-9, "Sun");
    const EphemerisResult earth = e.at(jd, body::kEarth);
    expectNear(earth.position, {0.192996652, -0.909490284, -0.394351271}, 2e-9, "Earth");
    expectNear(earth.velocity, {0.0166101759, 0.0029327183, 0.0012723382}, 2e-8, "Earth velocity");
    expectNear(e.at(jd, body::kMoon).position, {0.195217158, -0.908105002, -0.393667838}, 2e-9, "Moon");
    expectNear(e.at(jd, body::kJupiter).position, {-3.850205466, -3.532342368, -1.420300230}, 2e-9, "Jupiter");
    EXPECT_TRUE(e.messages.texts.empty());
}

TEST(BodyEphemeris, TheSpanEndsAreAcceptedAndDatesBeyondRefused) {
    Ephemeris e;
    EXPECT_EQ(e.at(2449336.5, body::kMars).status, 0);
    EXPECT_EQ(e.at(2449736.5, body::kMoon).status, 0);
    EXPECT_TRUE(e.messages.texts.empty());

    const EphemerisResult before = e.at(2449336.49, body::kMars);
    EXPECT_EQ(before.status, 1);
    const EphemerisResult after = e.at(2449736.51, body::kEarth);
    EXPECT_EQ(after.status, 2);
    EXPECT_EQ(after.position.x, 0.0);
    ASSERT_EQ(e.messages.texts.size(), 2u);
    EXPECT_EQ(e.messages.texts[0], " Julian Date before first allowed date.");
    EXPECT_EQ(e.messages.texts[1], " Julian Date after last allowed date.");
}

TEST(BodyEphemeris, OriginsOfTheSunAndTheEarthVelocity) {
    Ephemeris e;
    const double jd = 2449400.25;
    const EphemerisResult sunHelio = e.at(jd, body::kSun, Origin::Heliocentric);
    expectEqual(sunHelio.position, {0.0, 0.0, 0.0}, "the Sun seen from the Sun");
    // Any other origin leaves the Sun barycentric.
    // Out-of-range body numbers are the Sun.
    expectEqual(e.at(jd, static_cast<Body>(11)).position, e.at(jd, body::kSun).position, "body 11");

    const EphemerisResult bary = e.at(jd, body::kEarth, Origin::Barycentric);
    EXPECT_GT(std::fabs(bary.velocity.x) + std::fabs(bary.velocity.y), 0.01);
    expectEqual(e.at(jd, body::kEarth, Origin::Heliocentric).velocity, {0.0, 0.0, 0.0}, "Earth velocity, heliocentric");
    expectEqual(e.at(jd, body::kMars, Origin::Barycentric).velocity, {0.0, 0.0, 0.0}, "Mars velocity");

    // Heliocentric Earth is the barycentric Earth less the Sun.
    const Vector3 sun = e.at(jd, body::kSun).position;
    const Vector3 helio = e.at(jd, body::kEarth, Origin::Heliocentric).position;
    expectNear(helio, {bary.position.x - sun.x, bary.position.y - sun.y, bary.position.z - sun.z}, 1e-15, "Earth");
}

TEST(BodyEphemeris, HeliocentricMoonIsBarycentricMoonLessSun) {
    Ephemeris e;
    const double jd = 2449600.7;
    const Vector3 moon = e.at(jd, body::kMoon).position;
    const Vector3 sun = e.at(jd, body::kSun).position;
    const Vector3 helio = e.at(jd, body::kMoon, Origin::Heliocentric).position;
    expectNear(helio, moon - sun, 1e-15, "Moon");
    // The Moon is about 0.0026 AU (384 000 km) from the Earth.
    EXPECT_NEAR(length(moon - e.at(jd, body::kEarth).position), 0.00257, 0.0002);
}

TEST(BodyEphemeris, TheEarthCacheServesOnlyAsAccurateRequests) {
    const double jd = 2449450.125;
    Ephemeris fresh;
    const Vector3 full = fresh.at(jd, body::kEarth, Origin::Barycentric, AccuracyLevel::Full).position;
    Ephemeris freshReduced;
    const Vector3 reduced = freshReduced.at(jd, body::kEarth, Origin::Barycentric, AccuracyLevel::Reduced).position;
    ASSERT_NE(full.x, reduced.x);

    // Reduced first, then full: the full request is computed anew.
    Ephemeris a;
    a.at(jd, body::kEarth, Origin::Barycentric, AccuracyLevel::Reduced);
    expectEqual(a.at(jd, body::kEarth, Origin::Barycentric, AccuracyLevel::Full).position, full, "full after reduced");
    EXPECT_EQ(a.cache.level, 1);

    // Full first, then reduced: the reduced request reuses the full position.
    Ephemeris b;
    b.at(jd, body::kEarth, Origin::Barycentric, AccuracyLevel::Full);
    expectEqual(b.at(jd, body::kEarth, Origin::Barycentric, AccuracyLevel::Reduced).position, full, "reduced after full");
    EXPECT_EQ(b.cache.level, 1);

    // The Moon reads the cache but never writes it.
    Ephemeris c;
    c.at(jd, body::kMoon);
    EXPECT_EQ(c.cache.date, 0.0);
}

TEST(BodyEphemeris, SubIntervalBoundariesAndTheLastDate) {
    const auto& earth = data::kBodySeries[indexOf(Body::Earth)];
    const auto& moon = data::kBodySeries[indexOf(Body::Moon)];
    Ephemeris e;
    for (int k = 1; k <= 4; ++k) {
        const double boundary = kSeriesSpan.firstDate + 80.0 * k;
        // The boundary belongs to the later interval, at tm = -1.
        const std::size_t later = static_cast<std::size_t>(k) * 50;
        const Vector3 atBoundary = e.at(boundary, body::kEarth).position;
        EXPECT_EQ(atBoundary.x, chebyshevSum(earth.x.data() + later, 50, -1.0)) << k;
        // The neighbouring series agree there within the fit.
        const std::size_t before = later - 50;
        EXPECT_NEAR(chebyshevSum(earth.x.data() + before, 50, 1.0), atBoundary.x, 1e-9) << k;
        EXPECT_NEAR(chebyshevSum(earth.y.data() + before, 50, 1.0), atBoundary.y, 1e-9) << k;
        EXPECT_NEAR(chebyshevSum(earth.z.data() + before, 50, 1.0), atBoundary.z, 1e-9) << k;
        const std::size_t m0 = static_cast<std::size_t>(k - 1) * 80, m1 = static_cast<std::size_t>(k) * 80;
        EXPECT_NEAR(chebyshevSum(moon.x.data() + m0, 80, 1.0), chebyshevSum(moon.x.data() + m1, 80, -1.0), 1e-10) << k;
        EXPECT_NEAR(chebyshevSum(moon.y.data() + m0, 80, 1.0), chebyshevSum(moon.y.data() + m1, 80, -1.0), 1e-10) << k;
        EXPECT_NEAR(chebyshevSum(moon.z.data() + m0, 80, 1.0), chebyshevSum(moon.z.data() + m1, 80, -1.0), 1e-10) << k;
    }
    // The last date is the end of the last interval.
    const Vector3 last = e.at(kSeriesSpan.lastDate, body::kEarth).position;
    EXPECT_EQ(last.x, chebyshevSum(earth.x.data() + 200, 50, 1.0));
}

TEST(BodyEphemeris, ReducedAccuracyIsCloseToFull) {
    Ephemeris e;
    for (std::int16_t n = 0; n <= 10; ++n) {
        const Body b = static_cast<Body>(n);
        const Vector3 full = e.at(2449500.3, b, Origin::Barycentric, AccuracyLevel::Full).position;
        e.cache = EarthPositionCache{};
        const Vector3 reduced = e.at(2449500.3, b, Origin::Barycentric, AccuracyLevel::Reduced).position;
        e.cache = EarthPositionCache{};
        expectNear(reduced, full, 1e-5, "reduced accuracy");
    }
}

TEST(TimeScales, TdbMinusTdtWorkedValuesAndBound) {
    EXPECT_NEAR(tdbMinusTdt(2449353.5).difference, -0.000051853, 5e-10);
    EXPECT_NEAR(tdbMinusTdt(2449536.5).difference, 0.000041755, 5e-10);
    EXPECT_NEAR(tdbMinusTdt(2451545.0).difference, -0.000091731, 5e-10);
    for (double jd = 2449336.5; jd <= 2449736.5; jd += 0.37) {
        const TdbOffset o = tdbMinusTdt(jd);
        EXPECT_LE(std::fabs(o.difference), 0.001658 + 0.00002073);
        // The shifted date is the other scale's date of the same instant.
        EXPECT_NEAR((jd - o.shiftedDate) * 86400.0, o.difference, 1e-4);
    }
}

TEST(TimeScales, UtToTdtWithDeltaT) {
    EXPECT_NEAR(builtinEdition().tdtOfUt(2449353.5), 2449353.500687, 5e-7);
}

}  // namespace
}  // namespace sx::astro
