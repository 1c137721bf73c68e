#include "astrometry/sidereal_time.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shell/formatting.h"

namespace sx::astro {
namespace {

std::string hms(double hours) { return formatSexagesimal(hours, Sexagesimal::HoursAsTime, SignColumn::None, 2, 4, 13); }

double gst(double jd, int kind) {
    const double high = std::trunc(jd);
    return greenwichSiderealTime(high, jd - high, kind == 0 ? SiderealKind::Mean : SiderealKind::Apparent, AccuracyLevel::Full);
}

TEST(SiderealTime, WorkedValuesToATenThousandthOfASecond) {
    struct Case {
        double jd;
        const char* gmst;
        const char* gast;
    };
    const Case cases[] = {
        {2449353.5, "  6 41 39.4600", "  6 41 40.4305"},   // 1994 January 1, 0h UT
        {2449353.75, " 12 42 38.5988", " 12 42 39.5695"},
        {2449536.5, " 18 43 09.0922", " 18 43 09.9448"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(" " + hms(gst(c.jd, 0)), c.gmst) << c.jd;
        EXPECT_EQ(" " + hms(gst(c.jd, 1)), c.gast) << c.jd;
    }
}

TEST(SiderealTime, EquationOfTheEquinoxesOnNewYearsDay1994) {
    const double eq = (gst(2449353.5, 1) - gst(2449353.5, 0)) * 3600.0;
    EXPECT_NEAR(eq, 0.9705, 0.00005);
}

TEST(SiderealTime, TheSplitDateAndTheWholeDateAgree) {
    for (const double jd : {2449353.5, 2449400.123456, 2449736.9}) {
        EXPECT_NEAR(greenwichSiderealTime(jd, 0.0, SiderealKind::Apparent, AccuracyLevel::Full), gst(jd, 1), 1e-9) << jd;
    }
}

TEST(SiderealTime, AlwaysWithinTheDay) {
    for (double jd = 2449336.5; jd < 2449340.0; jd += 0.0137) {
        const double h = gst(jd, 1);
        EXPECT_GE(h, 0.0);
        EXPECT_LT(h, 24.0);
    }
}

}  // namespace
}  // namespace sx::astro
