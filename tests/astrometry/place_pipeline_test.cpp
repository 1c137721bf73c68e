#include "astrometry/place_pipeline.h"

#include <gtest/gtest.h>

#include "astrometry/independent_place.h"
#include "astrometry/recorded_messages.h"

#include <cmath>
#include <string>
#include <vector>

#include "astrometry/constants.h"
#include "astrometry/vector_steps.h"

namespace sx::astro {
namespace {

using test::RecordedMessages;
using namespace independent;

struct Pipeline {
    AstrometryCaches caches;
    RecordedMessages messages;
    Place at(double jd, std::int16_t object, AccuracyLevel level = AccuracyLevel::Full, std::int16_t kind = kApparentPlace,
             const StarData& star = {}) {
        return PlaceComputer(level, caches, messages).placeOfObject(jd, kind, object, star);
    }
};

TEST(PlaceOfObject, ApparentPlacesAgreeWithTheJplEphemerisFarBelowThePrintedDigits) {
    const EditionLoad load = loadEdition(SX_SOURCE_DIR "/editions/DE405.SXE", 2027);
    const EditionLoad load1975 = loadEdition(SX_SOURCE_DIR "/editions/DE405.SXE", 1975);
    ASSERT_TRUE(load.edition && load1975.edition) << SX_SOURCE_DIR "/editions/DE405.SXE " << load.error << load1975.error;
    struct Case {
        const Edition& edition;
        const EarthVectors& earth;
        double tdt;
        std::int16_t body;
        V retarded;
        const char* name;
    };
    const Case cases[] = {
        {builtinEdition(), kEarth1994, 2449353.5, 4, {0.20848642050744848, -1.2862540610219522, -0.59576576792420766}, "Mars 1994"},
        {builtinEdition(), kEarth1994, 2449353.5, 10, {-0.17861776195545553, 0.89463882401043882, 0.38759866046168284}, "Moon 1994"},
        {builtinEdition(), kEarth1994, 2449353.5, 5, {-4.6751702204070806, -2.5969159965821413, -0.99923911815843536}, "Jupiter 1994"},
        {*load.edition, kEarth2027, 2461484.5, 4, {-1.5898001399015242, 0.4285999344216892, 0.23964192419291416}, "Mars 2027"},
        {*load.edition, kEarth2027, 2461484.5, 10, {-0.99770821438550628, 0.016521802052087593, 0.0072208574412161762}, "Moon 2027"},
        {*load.edition, kEarth2027, 2461484.5, 5, {-4.3649460917422518, 2.8128186134249509, 1.3119551552159909}, "Jupiter 2027"},
        {*load.edition, kEarth2027, 2461484.5, 2, {-0.039995988427962682, -0.66694990291541356, -0.2974505760584692}, "Venus 2027"},
        {*load1975.edition, kEarth1975, 2442594.5, 4, {1.3451082730735904, -0.27082969064546875, -0.16063095655330317}, "Mars 1975"},
        {*load1975.edition, kEarth1975, 2442594.5, 10, {0.15763199865824312, -0.92278952850265028, -0.39984761176290456}, "Moon 1975"},
        {*load1975.edition, kEarth1975, 2442594.5, 5, {4.868047963835207, 0.86379634995583354, 0.25164186222728158}, "Jupiter 1975"},
        {*load1975.edition, kEarth1975, 2442594.5, 2, {-0.33324111069325868, -0.59729781737205656, -0.24763826517576171}, "Venus 1975"},
    };
    for (const Case& c : cases) {
        Pipeline p;
        p.caches.edition = &c.edition;
        const Place ours = p.at(c.tdt, c.body);
        const RaDec reference = independentApparentPlace(c.earth, c.retarded);
        ASSERT_EQ(ours.status, 0);
        // The report prints 0.001 s of right ascension and 0.01" of declination; the fit
        // of the series (a metre or two for the Moon) stays ten times below.
        EXPECT_NEAR(ours.ra * 3600.0, reference.ra * 3600.0, 0.0001) << c.name;
        EXPECT_NEAR(ours.dec * 3600.0, reference.dec * 3600.0, 0.001) << c.name;
    }
}

// A full-accuracy place is the same to the bit whatever place was made just before it:
// the searches refine an instant to a millisecond and must see a quantity of time alone.
// (The Earth's position of half a millisecond before moved the Moon by 0.01".)
TEST(PlaceOfObject, AFullAccuracyPlaceIsTheSameWhateverCameBefore) {
    const double t = 2449400.5 + 0.123456789;
    const auto code = [](Body b) { return static_cast<std::int16_t>(b); };
    for (const std::int16_t body : {code(body::kMoon), code(body::kSun), code(body::kMars)}) {
        Pipeline fresh, after;
        const Place alone = fresh.at(t, body);
        after.at(t - 0.0005 / 86400.0, code(body::kMoon));
        after.at(t + 0.0004 / 86400.0, body);
        const Place second = after.at(t, body);
        EXPECT_EQ(alone.ra, second.ra) << body;
        EXPECT_EQ(alone.dec, second.dec) << body;
        EXPECT_EQ(alone.distance, second.distance) << body;
    }
}

TEST(PlaceOfObject, CodesAboveTenGiveNothing) {
    Pipeline p;
    for (const std::int16_t code : {11, 99}) {
        const Place place = p.at(2449400.5, code);
        EXPECT_EQ(place.status, 0);
        EXPECT_EQ(place.ra, 0.0);
        EXPECT_EQ(place.dec, 0.0);
        EXPECT_EQ(place.distance, 0.0);
        EXPECT_EQ(place.parallax, 0.0);
        EXPECT_EQ(place.semidiameter, 0.0);
        EXPECT_EQ(place.magnitude, 0.0);
    }
    EXPECT_TRUE(p.messages.texts.empty());
}

TEST(PlaceOfObject, ADateOutsideTheSpanFailsWithOneMessage) {
    Pipeline p;
    const Place place = p.at(2449800.5, 4);
    EXPECT_EQ(place.status, 1);
    EXPECT_EQ(place.ra, 0.0);
    EXPECT_EQ(place.distance, 0.0);
    ASSERT_EQ(p.messages.texts.size(), 1u);
    EXPECT_EQ(p.messages.texts[0], " Julian Date after last allowed date.");

    // Pluto just after the first date: its light has travelled longer than that.
    Pipeline q;
    const Place pluto = q.at(2449336.5 + 0.1, 9);
    EXPECT_EQ(pluto.status, 1);
    ASSERT_EQ(q.messages.texts.size(), 1u);
    EXPECT_EQ(q.messages.texts[0], " Julian Date before first allowed date.");
    EXPECT_EQ(q.at(2449336.5 + 0.3, 9).status, 0);
}

// The horizontal parallax and the semidiameter from the radii themselves: the Earth's
// equatorial radius 6378.140 km (IAU 1976), the Moon's 1738.0 km, Jupiter's 71398 km, and
// the astronomical unit of 149597870 km. The full-accuracy Moon is the exact arcsine; the
// reduced one, and every body beyond 1.1 AU, the small-angle form, a fraction of an
// arcsecond apart for the Moon.
TEST(PlaceOfObject, TheMoonsParallaxAndSemidiameterAtBothLevels) {
    constexpr double kAuKm = 149597870.0;
    auto arcsecOf = [](double radians) { return radians * 180.0 / 3.14159265358979323846 * 3600.0; };
    Pipeline p;
    const Place full = p.at(2449353.5, 10, AccuracyLevel::Full);
    const double km = full.distance * kAuKm;
    EXPECT_NEAR(full.parallax, arcsecOf(std::asin(6378.140 / km)), 0.0005);
    EXPECT_NEAR(full.semidiameter, arcsecOf(std::asin(1738.0 / km)), 0.0005);
    EXPECT_GT(full.parallax, 3200.0);  // about a degree
    EXPECT_LT(full.parallax, 3700.0);

    const Place reduced = p.at(2449353.5, 10, AccuracyLevel::Reduced);
    const double reducedKm = reduced.distance * kAuKm;
    EXPECT_NEAR(reduced.parallax, arcsecOf(6378.140 / reducedKm), 0.0005);
    EXPECT_NEAR(reduced.parallax, arcsecOf(std::asin(6378.140 / reducedKm)), 0.5);
    EXPECT_NEAR(reduced.semidiameter, arcsecOf(1738.0 / reducedKm), 0.0005);

    const Place jupiter = p.at(2449353.5, 5, AccuracyLevel::Full);
    EXPECT_NEAR(jupiter.semidiameter, arcsecOf(71398.0 / (jupiter.distance * kAuKm)), 0.0005);
}

TEST(PlaceOfObject, AStarWithoutParallaxAndTheSunUndeflected) {
    Pipeline p;
    StarData star;
    star.rightAscension = 12.7953436111;
    star.declination = -59.6887388889;
    star.properMotionRA = -0.631;
    star.properMotionDec = -1.36;
    star.parallax = 0.0;
    star.radialVelocity = 16.0;
    star.magnitude = 1.25;
    const Place place = p.at(2449353.5, -58, AccuracyLevel::Full, kApparentPlace, star);
    EXPECT_EQ(place.status, 0);
    EXPECT_EQ(place.distance, 0.0);
    EXPECT_EQ(place.parallax, 0.0);
    EXPECT_EQ(place.semidiameter, 0.0);
    EXPECT_DOUBLE_EQ(place.magnitude, 1.25);
    // Six years of precession and the annual aberration move Mimosa by under 10'.
    EXPECT_NEAR(place.ra, star.rightAscension, 10.0 / 60 / 15);
    EXPECT_NEAR(place.dec, star.declination, 10.0 / 60);

    const Place astrometric = p.at(2449353.5, -58, AccuracyLevel::Full, kAstrometricPlace, star);
    EXPECT_NEAR(astrometric.ra, star.rightAscension, 2e-5);  // proper motion only (0.04 s)
    EXPECT_NEAR(astrometric.dec, star.declination, 1e-4);

    const Place sun = p.at(2449353.5, 0, AccuracyLevel::Full);
    EXPECT_EQ(sun.status, 0);
    EXPECT_NEAR(sun.distance, 0.983, 0.001);  // perihelion is in early January
    EXPECT_NEAR(sun.ra, 18.75, 0.02);
    EXPECT_NEAR(sun.dec, -23.0, 0.1);
}

}  // namespace
}  // namespace sx::astro
