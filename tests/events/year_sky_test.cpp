// The year's nights against the single night's search, and the Moon's look.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "events/night_sky.h"
#include "events/phenomena_fixture.h"
#include "events/year_sky.h"

namespace sx {
namespace {

using test::kSecond;

class YearSkyTest : public test::PhenomenaFixture {};

// The diagram takes the planets' places every twelve hours, the tables every two: the
// events of a few nights through 2027 at Chicago agree within two seconds, Mercury's
// quick turns included, and the Sun's twilights to the bit (its track is the tables').
TEST_F(YearSkyTest, ItsNightsAreTheTonightReportsToTwoSeconds) {
    constexpr double kLat = 41.88, kLon = -87.63;
    std::vector<double> noons;
    for (const int month : {1, 3, 5, 7, 9, 11}) noons.push_back(astro::julianDateOf(2027, month, 14) + 17.0 / 24.0);  // 12:00 CST/CDT near enough
    astro::RecordedMessages messages;
    const YearSky year = yearSky(noons, {}, kLat, kLon, caches_, messages);
    ASSERT_TRUE(year.ok);
    for (std::size_t k = 0; k < noons.size(); ++k) {
        SCOPED_TRACE(k);
        const NightSky night = nightSky(noons[k], kLat, kLon, {}, {}, caches_, messages);
        ASSERT_TRUE(night.ok);
        const YearNight& n = year.nights[k];
        EXPECT_EQ(n.sunset, night.sunset);
        EXPECT_EQ(n.dusk[2], night.dusk[2]);
        for (std::size_t p = 0; p < kVisibilityPlanets.size(); ++p) {
            const NightBody& b = night.planets[p];
            for (const auto& [a, c] : {std::pair{n.rise[p], b.rise}, std::pair{n.set[p], b.set}, std::pair{n.transit[p], b.transit}}) {
                ASSERT_EQ(std::isnan(a), std::isnan(c)) << b.name;
                if (!std::isnan(a)) {
                    EXPECT_NEAR(a, c, 2.0 * kSecond) << b.name;
                }
            }
        }
    }
}

// The Moon's look: new, a quarter and full Moons of 2027 lit 0, a half and all, the first
// quarter's bright limb towards the west (position angle near 270 degrees) and the last
// quarter's towards the east.
TEST_F(YearSkyTest, TheMoonAtItsPhases) {
    const PhenomenaResult phases = search(2027, 1, 1, 40.0, kPhases);
    std::vector<double> instants;
    std::vector<PhenomenonKind> kinds;
    for (const Phenomenon& p : phases.list) instants.push_back(p.ut), kinds.push_back(p.kind);
    astro::RecordedMessages messages;
    const YearSky sky = yearSky({astro::julianDateOf(2027, 1, 1)}, instants, 0.0, 0.0, caches_, messages);
    ASSERT_TRUE(sky.ok);
    ASSERT_EQ(sky.moon.size(), instants.size());
    for (std::size_t k = 0; k < instants.size(); ++k) {
        const MoonLook& m = sky.moon[k];
        switch (kinds[k]) {
            case PhenomenonKind::NewMoon: EXPECT_LT(m.illuminated, 0.01); break;
            case PhenomenonKind::FullMoon: EXPECT_GT(m.illuminated, 0.99); break;
            case PhenomenonKind::FirstQuarter:
                EXPECT_NEAR(m.illuminated, 0.5, 0.01);
                EXPECT_NEAR(m.brightLimb, 270.0, 30.0);
                break;
            default:
                EXPECT_NEAR(m.illuminated, 0.5, 0.01);
                EXPECT_NEAR(m.brightLimb, 90.0, 30.0);
        }
    }
}

}  // namespace
}  // namespace sx
