// The Sidereal Time report (F5) run as a user scripts it.

#include <gtest/gtest.h>

#include <string>

#include "e2e/program_run.h"
#include "e2e/screens.h"

namespace sx::test {
namespace {

// The four heading lines as the output file receives them (with the control column).
std::string headings(const std::string& longitudeText) {
    return "                 * * Sidereal Times for Longitude " + longitudeText + " * *\n"
           "\n"
           "                                        Greenwich Sidereal Times  Local Apparent\n"
           "            Date              Time       Apparent      Mean        Sidereal Time\n"
           "  Julian Date   Year Mon Da  h  m  s   h  m  s       h  m  s        h  m  s\n";
}

TEST(SiderealTimeE2E, DefaultsIntoTheOutputFile) {
    TempDirectory dir;
    const ProgramRun run = runProgram(key::F2 + "ST.TXT\n\n" + key::F5 + "\n" + key::F10, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    // Columns: JD 2-14, year 15-20, month 22-24, day 25-27, time 28-36, GAST 38-51,
    // GMST 53-65, LAST 67-80. The first line is 1994 January 1, 0h UT, at 90 degrees west.
    EXPECT_EQ(dir.read("ST.TXT"),
              headings("W  90 00.0") +
                  " 2449353.50000  1994 Jan  1  0 00 00   6 41 40.4305  6 41 39.4600   0 41 40.4305\n"
                  " 2449354.50000  1994 Jan  2  0 00 00   6 45 36.9854  6 45 36.0153   0 45 36.9854\n"
                  " 2449355.50000  1994 Jan  3  0 00 00   6 49 33.5381  6 49 32.5707   0 49 33.5381\n"
                  " 2449356.50000  1994 Jan  4  0 00 00   6 53 30.0897  6 53 29.1261   0 53 30.0897\n"
                  " 2449357.50000  1994 Jan  5  0 00 00   6 57 26.6419  6 57 25.6814   0 57 26.6419\n");

    // On the screen: seventeen empty lines before the title, the lines from column 2,
    // then the pause prompt.
    const std::string screenTable =
        std::string(17, '\n') + "\n                * * Sidereal Times for Longitude W  90 00.0 * *\n\n";
    EXPECT_NE(run.screen.find(screenTable), std::string::npos);
    EXPECT_NE(run.screen.find("2449357.50000  1994 Jan  5  0 00 00   6 57 26.6419  6 57 25.6814   0 57 26.6419\n" +
                              kPause + "\n\n"),
              std::string::npos);
}

TEST(SiderealTimeE2E, ALongitudeBeyond180IsWrappedAndKept) {
    TempDirectory dir;
    // Longitude 200 east is 160 west; half-day steps from a Julian Date; two lines. Each
    // step adds 12h 01m 58.2777s of sidereal time, and LAST is GAST less 10h 40m.
    const std::string keys = key::F1 + key::F3 + "200\n" + key::F1 + "2449353.75\n" + key::F4 + "0.5\n" + key::F5 +
                             "2\n" + key::F7 + key::F2 + "ST.TXT\n\n" + key::F5 + "\n" + key::F1 + key::F7 + key::F10;
    const ProgramRun run = runProgram(keys, dir.path());
    EXPECT_EQ(dir.read("ST.TXT"),
              headings("W 160 00.0") +
                  " 2449353.75000  1994 Jan  1  6 00 00  12 42 39.5695 12 42 38.5988   2 02 39.5695\n"
                  " 2449354.25000  1994 Jan  1 18 00 00   0 44 37.8470  0 44 36.8765  14 04 37.8470\n");
    // The Initial Values screen shown after the report has the wrapped longitude.
    EXPECT_NE(run.screen.rfind("F3 Longitude          \xb3   -160.00      \xba"), std::string::npos);
}

TEST(SiderealTimeE2E, NoLinesWritesTheHeadingsOnly) {
    TempDirectory dir;
    const ProgramRun run =
        runProgram(key::F1 + key::F5 + "0\n" + key::F7 + key::F2 + "ST.TXT\n\n" + key::F5 + "\n" + key::F10, dir.path());
    EXPECT_EQ(dir.read("ST.TXT"), headings("W  90 00.0"));
}

}  // namespace
}  // namespace sx::test
