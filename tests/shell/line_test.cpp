#include "shell/line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sx {
namespace {

struct FixedCase {
    int width;
    int decimals;
    double value;
    bool plus;
    const char* expected;
};

TEST(LineFixed, RoundsAndJustifiesAsFortranDoes) {
    const FixedCase cases[] = {
        {14, 6, 940101.0, false, " 940101.000000"},
        {14, 6, 2449353.5, false, "2449353.500000"},
        {6, 2, 40.0, true, "+40.00"},
        {7, 2, -90.0, true, " -90.00"},
        {9, 6, 1.0, true, "+1.000000"},
        {9, 6, 10.0, true, "*********"},    // an interval of 10 or more
        {6, 2, 100.0, true, "******"},      // a latitude of 100 or more
        {5, 2, 0.125, false, " 0.12"},      // ties go by the exact binary value
        {5, 2, 0.375, false, " 0.38"},
        {4, 2, 0.5, false, "0.50"},
        {3, 2, 0.5, false, ".50"},          // the zero before the point goes first
        {4, 2, -0.5, false, "-.50"},
        {3, 2, -0.5, false, "***"},
        {5, 2, -0.001, false, "-0.00"},     // a negative value keeps its sign
        {6, 2, 0.0, true, " +0.00"},
        {5, 0, 2.5, false, "   2."},
        {8, 3, 999.9996, false, "1000.000"},
        {7, 3, 999.9996, false, "*******"}, // the rounding carry needs a column more
        {5, 1, std::numeric_limits<double>::quiet_NaN(), false, "*****"},  // never "NaN" or "Inf"
        {13, 5, std::numeric_limits<double>::infinity(), false, "*************"},
        {6, 2, -std::numeric_limits<double>::infinity(), true, "******"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatFixed(c.width, c.decimals, c.value, c.plus), c.expected)
            << "F" << c.width << "." << c.decimals << " of " << c.value;
    }
}

TEST(LineInteger, WidthMinimumDigitsAndSign) {
    EXPECT_EQ(formatInteger(5, 1, 5, false), "    5");
    EXPECT_EQ(formatInteger(3, 1, -6, true), " -6");
    EXPECT_EQ(formatInteger(3, 1, 6, true), " +6");
    EXPECT_EQ(formatInteger(5, 3, -7, false), " -007");
    EXPECT_EQ(formatInteger(2, 2, 5, false), "05");
    EXPECT_EQ(formatInteger(3, 0, 0, false), "   ");
    EXPECT_EQ(formatInteger(3, 1, 1000, false), "***");
    EXPECT_EQ(formatInteger(3, 1, -100, false), "***");
    EXPECT_EQ(formatInteger(20, 1, std::numeric_limits<std::int64_t>::min(), false), "-9223372036854775808");
}

TEST(LineBuilder, TabsReplaceWhatStandsAndTextsJustify) {
    Line line;
    line.t(20).a("|....|").t(22).a("ab");
    EXPECT_EQ(line.text(), std::string(19, ' ') + "|.ab.|");

    EXPECT_EQ(Line().a(5, "ab").text(), "   ab");
    EXPECT_EQ(Line().a(3, "abcdef").text(), "abc");
    EXPECT_EQ(Line().x(1).a("x").x(3).text(), " x");  // trailing blanks are not written
    EXPECT_EQ(Line().x(1).i(3, 7).x(2).a("y").text(), "   7  y");
    EXPECT_EQ(Line().sp().i(3, 7).ss().i(3, 7).text(), " +7  7");
    EXPECT_EQ(Line().a("abc").t(2).a("Z").text(), "aZc");
}

TEST(LineBuilder, MessagesStartAtColumnTwoUnlessTheyBeginWithABlank) {
    EXPECT_EQ(messageLine("Output file").text(), " Output file");
    EXPECT_EQ(messageLine(" Enter name: ").text(), " Enter name: ");
    EXPECT_TRUE(messageLine("").empty());
}

}  // namespace
}  // namespace sx
