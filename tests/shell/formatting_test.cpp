#include "shell/formatting.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sx {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(JulianToCalendar, DatesAndHours) {
    const CalendarDate a = julianToCalendar(2449353.5);
    EXPECT_EQ(a.year, 1994);
    EXPECT_EQ(a.month, 1);
    EXPECT_EQ(a.day, 1);
    EXPECT_EQ(a.monthName, "Jan");
    EXPECT_EQ(a.hours, 0.0);

    const CalendarDate b = julianToCalendar(2449353.25);
    EXPECT_EQ(b.year, 1993);
    EXPECT_EQ(b.month, 12);
    EXPECT_EQ(b.day, 31);
    EXPECT_EQ(b.monthName, "Dec");
    EXPECT_DOUBLE_EQ(b.hours, 18.0);

    const CalendarDate leap = julianToCalendar(2451603.5);  // 2000 February 29
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
}

struct SexagesimalCase {
    double value;
    int unitMode, signMode, leadDigits, decimals, width;
    const char* expected;
};

TEST(FormatSexagesimal, Cases) {
    const SexagesimalCase cases[] = {
        {1.5, 3, 0, 2, 1, 11, "  1 30 00.0"},
        // sign mode 0 wraps before rounding
        {23.0 + 59.0 / 60 + 59.996 / 3600, 3, 0, 2, 2, 12, " 24 00 00.00"},
        {360.0 - 1e-9, 4, 0, 3, 2, 13, " 360 00 00.00"},
        {-1.5, 3, 0, 2, 0, 9, " 22 30 00"},
        // sign columns
        {12.5, 4, 1, 2, 1, 12, "  12 30 00.0"},
        {-12.5, 4, 1, 2, 1, 12, " -12 30 00.0"},
        {12.5, 4, 2, 2, 1, 12, " +12 30 00.0"},
        {-1e-9, 4, 2, 2, 1, 12, "   0 00 00.0"},   // rounds to zero: no sign
        {-1e-9, 4, 1, 2, 1, 12, "   0 00 00.0"},
        // negative decimals: whole minutes, no seconds field
        {10.0 + 29.0 / 60 + 31.0 / 3600, 3, 0, 2, -1, 6, " 10 30"},
        {10.0 + 29.0 / 60 + 29.0 / 3600, 3, 0, 2, -1, 6, " 10 29"},
        // radians as time and as angle
        {kPi, 1, 0, 2, 3, 13, " 12 00 00.000"},
        {kPi / 2, 2, 1, 3, 2, 14, "   90 00 00.00"},
        // hours beyond their columns
        {123.0, 4, 1, 2, 0, 9, " ** 00 00"},
        // bad parameters and fields too narrow
        {1.0, 3, 0, 2, 0, 3, "***"},
        {1.0, 3, 0, 2, 0, 41, "*****************************************"},
        {1.0, 3, 0, 0, 0, 10, "**********"},
        {1.0, 3, 0, 2, 5, 10, "**********"},   // decimals + lead + 4 > L
        {1.0, 3, 1, 2, 3, 12, "************"},  // needs 13
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatSexagesimal(c.value, static_cast<Sexagesimal>(c.unitMode), static_cast<SignColumn>(c.signMode), c.leadDigits, c.decimals, c.width), c.expected)
            << c.value << " mode " << c.unitMode << "/" << c.signMode << " lead " << c.leadDigits << " dec "
            << c.decimals << " L " << c.width;
    }
}

TEST(Formatters, ValuesBeyondAnyCalendarOrAngleShowAsAsterisks) {
    // Found by fuzzing: huge values must not overflow the integer fields.
    EXPECT_EQ(formatSexagesimal(4.2491e183, Sexagesimal::HoursAsTime, SignColumn::Minus, 2, 2, 13), "  ** 00 00.00");
    EXPECT_EQ(formatSexagesimal(-1.2e74, Sexagesimal::HoursAsTime, SignColumn::None, 2, 4, 16).size(), 16u);
    EXPECT_EQ(formatDegMin(1e300, 3, 8), "+** 00.0");
    const CalendarDate far = julianToCalendar(1e15);
    EXPECT_EQ(far.monthName, "***");
    const CalendarDate big = julianToCalendar(9e8);  // beyond 32-bit intermediate values
    EXPECT_EQ(big.monthName.size(), 3u);
}

TEST(FormatDegMin, Styles) {
    struct Case {
        double degrees;
        int style;
        int width;
        std::string expected;
    };
    const Case cases[] = {
        {123.5, 1, 8, "123 30.0"},
        {-90.0, 1, 8, "270 00.0"},
        {359.9999, 1, 8, "360 00.0"},  // wrapped before rounding
        {12.345, 2, 8, "n12 20.7"},
        {-12.345, 2, 8, "s12 20.7"},
        {123.5, 3, 8, "+** 30.0"},
        {-5.0, 3, 10, "  - 5 00.0"},
        {0.0001, 3, 8, "  0 00.0"},  // rounds to zero: no sign
        {1.0, 1, 7, "*******"},
        {1.0, 1, 41, std::string(41, '*')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatDegMin(c.degrees, c.style, c.width), c.expected) << c.degrees;
    }
}

TEST(FormatLatLong, HemispheresWrapAndZero) {
    struct Case {
        double longitude, latitude;
        const char* longitudeText;
        const char* latitudeText;
    };
    const Case cases[] = {
        {200.0, -0.0001, "W 160 00.0", "    0 00.0"},  // wrapped; a latitude of zero has no letter
        {-90.0, 40.0, "W  90 00.0", "N  40 00.0"},
        {-200.5, -33.25, "E 159 30.0", "S  33 15.0"},
    };
    for (const Case& c : cases) {
        const LatLongText text = formatLatLong(c.longitude, c.latitude);
        EXPECT_EQ(text.longitude, c.longitudeText) << c.longitude;
        EXPECT_EQ(text.latitude, c.latitudeText) << c.latitude;
    }
    EXPECT_EQ(wrapLongitude(200.0), -160.0);
    EXPECT_EQ(wrapLongitude(-200.5), 159.5);
    EXPECT_EQ(wrapLongitude(-90.0), -90.0);
    EXPECT_EQ(wrapLongitude(541.0), 181.0);  // one turn only
}

}  // namespace
}  // namespace sx

namespace sx {
namespace {

// The texts of values that lie on the display grid (whole tenths of a second of time,
// whole tenths of a minute of arc), against the same texts made by integer arithmetic
// from the count of grid units. Binary fractions miss most grid values by an ulp, and the
// truncations that split a value into its fields must not fall one unit short.
TEST(FormatSexagesimal, GridValuesAgreeWithIntegerArithmetic) {
    char expected[32];
    for (long k = 0; k < 864000; k += 7) {  // every 0.7 s of time over the day, tenths shown
        const double hours = static_cast<double>(k) / 10.0 / 3600.0;
        const long s10 = k % 600, m = (k / 600) % 60, h = k / 36000;
        std::snprintf(expected, sizeof expected, "%2ld %02ld %02ld.%ld", h, m, s10 / 10, s10 % 10);
        ASSERT_EQ(formatSexagesimal(hours, Sexagesimal::HoursAsTime, SignColumn::None, 2, 1, 10), expected) << k;
    }
    for (long k = 0; k < 1440; ++k) {  // every minute of the day, rounded to the minute
        const double hours = static_cast<double>(k) / 60.0;
        std::snprintf(expected, sizeof expected, "%2ld %02ld", k / 60, k % 60);
        ASSERT_EQ(formatSexagesimal(hours, Sexagesimal::HoursAsTime, SignColumn::None, 2, -1, 5), expected) << k;
    }
    for (long k = 0; k < 216000; k += 3) {  // every 0.3' of arc over the circle
        const double degrees = static_cast<double>(k) / 10.0 / 60.0;
        std::snprintf(expected, sizeof expected, "%3ld %02ld.%ld", k / 600, (k / 10) % 60, k % 10);
        ASSERT_EQ(formatDegMin(degrees, 1, 8), expected) << k;
    }
}

}  // namespace
}  // namespace sx
