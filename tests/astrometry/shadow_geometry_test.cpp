#include "astrometry/shadow_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astrometry/edition_library.h"
#include "astrometry/place_pipeline.h"
#include "astrometry/recorded_messages.h"
#include "astrometry/sidereal_time.h"

namespace sx::astro {
namespace {

constexpr double kEarthRadiiPerAu = 149597870.0 / shadow::kEarthRadiusKm;

// The Besselian elements of the total eclipse of 2017 August 21 at 18:00 TDT, from the
// apparent places of date, against those NASA publishes for it (Espenak, "Besselian
// Elements for the Total Solar Eclipse of 2017 Aug 21", eclipse.gsfc.nasa.gov, from
// VSOP87/ELP2000-82): x -0.129571, y 0.485416, d 11.86696 deg,
// l1 0.542093, l2 -0.004025, mu 89.24543 deg, tan f1 0.0046222, tan f2 0.0045992. The
// two ephemerides put the Moon a few hundredths of an arcsecond apart: a few millionths
// of an Earth radius (today 5e-6 in x, 3e-6 in y).
TEST(ShadowGeometry, TheElementsOf2017August21AsNasaPublishesThem) {
    const EditionLoad load = loadEdition(SX_SOURCE_DIR "/editions/DE405.SXE", 2017);
    ASSERT_TRUE(load.edition) << load.error;
    AstrometryCaches caches;
    caches.edition = load.edition.get();
    test::RecordedMessages messages;
    PlaceComputer places(AccuracyLevel::Full, caches, messages);
    const double tt = 2457987.25;  // 2017 August 21, 18:00 TDT
    const Place sun = places.placeOfObject(tt, kApparentPlace, static_cast<std::int16_t>(Body::Sun));
    const Place moon = places.placeOfObject(tt, kApparentPlace, static_cast<std::int16_t>(Body::Moon));
    ASSERT_EQ(sun.status, 0);
    ASSERT_EQ(moon.status, 0);
    // The published mu is the hour angle on the ephemeris meridian (the sidereal time of
    // the TDT instant; its users move the longitude by 1.002738 delta T); the program's
    // is on Greenwich, at the UT of the instant.
    const double gast = greenwichSiderealTime(tt, 0.0, SiderealKind::Apparent, AccuracyLevel::Full) * 15.0 * M_PI / 180.0;
    const shadow::Elements e =
        shadow::elementsOf(shadow::vectorOf(sun.ra * 15.0, sun.dec, sun.distance * kEarthRadiiPerAu),
                           shadow::kSunRadiusKm / shadow::kEarthRadiusKm,
                           shadow::vectorOf(moon.ra * 15.0, moon.dec, moon.distance * kEarthRadiiPerAu),
                           shadow::kMoonPenumbralK, shadow::kMoonUmbralK, gast);
    EXPECT_NEAR(e.x, -0.129571, 2e-5);
    EXPECT_NEAR(e.y, 0.485416, 2e-5);
    EXPECT_NEAR(e.d * 180.0 / M_PI, 11.86696, 1e-5);
    EXPECT_NEAR(e.l1, 0.542093, 1e-5);
    EXPECT_NEAR(e.l2, -0.004025, 1e-5);
    EXPECT_NEAR(std::remainder(e.mu() * 180.0 / M_PI - 89.24543, 360.0), 0.0, 2e-5);
    EXPECT_NEAR(e.tanF1, 0.0046222, 1e-7);
    EXPECT_NEAR(e.tanF2, 0.0045992, 1e-7);
}

// The local quantities: magnitude and obscuration of two discs, and the ground under the
// axis.
TEST(ShadowGeometry, DiscsAndTheGround) {
    shadow::Local l;
    // The Sun of radius 1 and the Moon of radius 1.1 (L1 = 2.1, L2 = -0.1), centred: total.
    l.L1 = 2.1;
    l.L2 = -0.1;
    l.m = 0.0;
    EXPECT_NEAR(l.magnitude(), 1.1, 1e-12);
    EXPECT_DOUBLE_EQ(l.obscuration(), 1.0);
    // Half a diameter covered, the centres one radius apart with equal discs: the lens of
    // two unit circles a radius apart is 2pi/3 - sqrt(3)/2 of the Sun's pi.
    l.L1 = 2.0;
    l.L2 = 0.0;
    l.m = 1.0;
    EXPECT_NEAR(l.magnitude(), 0.5, 1e-12);
    EXPECT_NEAR(l.obscuration(), (2.0 * M_PI / 3.0 - std::sqrt(3.0) / 2.0) / M_PI, 1e-12);
    // Apart: nothing covered.
    l.m = 2.5;
    EXPECT_DOUBLE_EQ(l.obscuration(), 0.0);

    // The axis towards the equinox on the equator (d = 0, a = 0) at Greenwich sidereal
    // time 0: the point under it is 0 N 0 E with the source overhead; a point of the
    // plane 0.5 north of the axis lies at 30 degrees north (geocentric), a little more
    // geodetic.
    const shadow::Elements e = shadow::elementsOf(Vector3{1e9, 0.0, 0.0}, 0.0, Vector3{60.0, 0.0, 0.0}, 0.2725, 0.2725, 0.0);
    shadow::Ground g;
    ASSERT_TRUE(shadow::groundOf(e, 0.0, 0.0, g));
    EXPECT_NEAR(g.latitude, 0.0, 1e-9);
    EXPECT_NEAR(g.longitude, 0.0, 1e-9);
    EXPECT_NEAR(g.altitude, 90.0, 1e-6);
    ASSERT_TRUE(shadow::groundOf(e, 0.0, 0.5, g));
    EXPECT_GT(g.latitude, 30.0);
    EXPECT_LT(g.latitude, 30.2);
    EXPECT_FALSE(shadow::groundOf(e, 0.0, 1.01, g));  // past the limb
    double nx = 0.0, ny = 0.0;
    EXPECT_NEAR(shadow::outlineDistance(e, 2.0, 0.0, nx, ny), 1.0, 1e-9);
    EXPECT_LT(shadow::outlineDistance(e, 0.0, 0.5, nx, ny), 0.0);
}

}  // namespace
}  // namespace sx::astro
