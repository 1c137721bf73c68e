#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "shell/csv.h"
#include "shell/iso_date.h"

namespace sx {
namespace {

TEST(IsoDate, DatesAndTimesToJulianDates) {
    struct Case {
        const char* text;
        double jd;
    };
    const Case cases[] = {
        {"1994-01-01", 2449353.5},
        {"2000-01-01T12:00", 2451545.0},
        {"2000-01-01T12:00:00Z", 2451545.0},
        {"2000-01-01 18:00:00+06:00", 2451545.0},  // 12h at offset zero
        {"2000-01-01T06:00-0600", 2451545.0},
        {"1994-03-20T06:30:15.5", 2449431.5 + (6 * 3600 + 30 * 60 + 15.5) / 86400.0},
        {"2024-02-29", 2460369.5},  // a leap day
        {"1994-01-01T24:00", 2449354.5},
    };
    for (const Case& c : cases) {
        const auto jd = isoToJulian(c.text);
        ASSERT_TRUE(jd) << c.text;
        EXPECT_NEAR(*jd, c.jd, 1e-9) << c.text;
    }
    for (const char* bad : {"1994-02-30", "2023-02-29", "1994-13-01", "1994-1-1", "1994-01-01T25:00", "1994-01-01T12",
                            "1994-01-01T12:00:00.", "1994-01-01T12:00+15:00", "1994-01-01x", ""}) {
        EXPECT_FALSE(isoToJulian(bad)) << bad;
    }
}

TEST(IsoDate, JulianDatesToText) {
    EXPECT_EQ(julianToIso(2451545.0), "2000-01-01T12:00:00");
    EXPECT_EQ(julianToIso(2449353.5 - 0.4 / 86400.0), "1994-01-01T00:00:00");  // rounded into the next day
    EXPECT_EQ(julianToIso(2449353.5 + 1.25 / 86400.0, 1), "1994-01-01T00:00:01.3");
    EXPECT_EQ(julianToIso(2449354.0, 0, -6 * 60), "1994-01-01T06:00:00-06:00");
    EXPECT_EQ(julianToIso(2449354.0, 0, 10 * 60), "1994-01-01T22:00:00+10:00");
    EXPECT_EQ(julianToIso(2449354.0, 0, 5 * 60 + 45), "1994-01-01T17:45:00+05:45");
    EXPECT_EQ(julianToIso(2449354.0, 0, -(3 * 60 + 30)), "1994-01-01T08:30:00-03:30");
    EXPECT_EQ(julianToIsoDate(2449353.49), "1993-12-31");
    EXPECT_EQ(julianToIso(std::numeric_limits<double>::infinity()), "");
}

TEST(CsvTable, Rfc4180Records) {
    CsvTable csv({"name", "value_deg", "note"});
    csv.text("ALP, CEN").number(-0.00001, 3).text("say \"hi\"").endRow();
    csv.text("VEGA").number(std::numeric_limits<double>::quiet_NaN(), 2).endRow();
    csv.text("x").number(1e20, 1).integer(-7).endRow();
    EXPECT_EQ(csv.str(),
              "name,value_deg,note\r\n"
              "\"ALP, CEN\",0.000,\"say \"\"hi\"\"\"\r\n"
              "VEGA,,\r\n"
              "x,100000000000000000000.0,-7\r\n");
}

// A number's cell is the correctly rounded fixed notation, as std::to_chars gives it (with
// no "-0.00"), whatever the value: ties and near-ties, exact halves, tiny and large
// values, every count of decimals.
TEST(CsvTable, NumbersAreCorrectlyRounded) {
    const auto expected = [](double value, int decimals) {
        char buffer[400];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        std::string text(buffer, r.ptr);
        if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
        return text;
    };
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-8, 12), places(0, 9);
    std::vector<std::pair<double, int>> cases = {{0.125, 2}, {0.375, 2}, {2.5, 0}, {-2.5, 0}, {0.0005, 3}, {-0.0005, 3},
                                                 {1.005, 2}, {359.99995, 4}, {-0.00001, 3}, {0.0, 4}, {-0.0, 1},
                                                 {999999.9999999, 6}, {1e11 + 0.5, 1}, {4503599627370495.5, 0}};
    for (int n = 0; n < 200000; ++n) {
        const int d = places(random);
        double v = unit(random) * std::pow(10.0, exponent(random));
        if (n % 4 == 0) v = (std::round(v * std::pow(10.0, d)) + 0.5) / std::pow(10.0, d);  // at a half
        cases.emplace_back(v, d);
    }
    for (const auto& [value, decimals] : cases) {
        CsvTable csv({"v"});
        csv.number(value, decimals).endRow();
        ASSERT_EQ(csv.str(), "v\r\n" + expected(value, decimals) + "\r\n") << value << " to " << decimals;
    }
}

}  // namespace
}  // namespace sx
