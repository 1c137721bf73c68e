// Every event of a local day kept with the right status: a second twilight of a kind on
// one date, the day a body stops being circumpolar, the daily pages' marks, and a table
// near its edition's edge that keeps its figures without a message.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace sx::test {
namespace {


std::string cell(const std::vector<std::vector<std::string>>& rows, const std::string& date, const std::string& column) {
    std::size_t c = 0;
    while (c < rows[0].size() && rows[0][c] != column) ++c;
    for (const auto& r : rows)
        if (!r.empty() && r[0] == date) return c < r.size() ? r[c] : "";
    return "(no row)";
}

TEST(LocalDayEventsE2E, ASecondTwilightOfADateIsKept) {
    TempDirectory dir;
    // At 24.76 N 126.13 W in Adelaide's zone astronomical twilight ends twice on
    // 2023-03-03, just after its midnight and just before the next.
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8",
                                      {"riseset", "--object", "SUN", "--start", "2023-03-02", "--lines", "3", "--lat", "24.76",
                                       "--lon", "-126.13", "--zone", "Australia/Adelaide", "--format", "csv", "--twilight"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const auto rows = csvTable(run.screen);
    EXPECT_EQ(cell(rows, "2023-03-03", "astronomical_morning_zone_time"), "2023-03-03T00:00:27+10:30");
    EXPECT_EQ(cell(rows, "2023-03-03", "astronomical_morning_2_zone_time"), "2023-03-03T23:59:33+10:30");
    EXPECT_EQ(cell(rows, "2023-03-02", "astronomical_morning_2_zone_time"), "");
}

TEST(LocalDayEventsE2E, TheDayABodyStopsBeingCircumpolarHasNoRiseNotAlwaysAbove) {
    TempDirectory dir;
    auto moon = [&](const char* start) {
        return csvTable(runProgram("", dir.path(), "C.UTF-8",
                                 {"riseset", "--object", "MOON", "--start", start, "--lines", "3", "--lat", "-67.41", "--lon",
                                  "-91.66", "--zone", "-6", "--format", "csv"}).screen);
    };
    const auto january = moon("1987-01-28");
    EXPECT_EQ(cell(january, "1987-01-28", "rise_status"), "always_above");
    EXPECT_EQ(cell(january, "1987-01-29", "rise_status"), "no_rise");
    EXPECT_EQ(cell(january, "1987-01-29", "set_zone_time"), "1987-01-29T22:44:36-06:00");
    const auto february = moon("1987-02-11");
    EXPECT_EQ(cell(february, "1987-02-11", "set_status"), "always_below");
    EXPECT_EQ(cell(february, "1987-02-12", "set_status"), "no_set");
}

// The daily pages print a mark for "all day" only on a day without an event: no "****"
// for the Moonrise of a day whose Moonset is printed.
TEST(LocalDayEventsE2E, ThePagesMarkAllDayOnlyWithoutAnEvent) {
    TempDirectory dir;
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2027-07-03", "--days", "3"});
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    std::istringstream in(run.screen);
    int rows = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(" N6", 0) != 0 || line.size() < 80) continue;
        ++rows;
        // The three days' Moonrise in the 5 characters from index 27, 33 and 39 of the
        // line, their Moonset from 67, 73 and 79.
        for (std::size_t d = 0; d < 3; ++d) {
            const std::string rise = line.substr(27 + 6 * d, 5), set = line.substr(67 + 6 * d, 5);
            const bool riseAllDay = rise.find("****") != std::string::npos || rise.find("----") != std::string::npos;
            const bool setAllDay = set.find("****") != std::string::npos || set.find("----") != std::string::npos;
            const bool setTime = set.find_first_of("0123456789") != std::string::npos;
            const bool riseTime = rise.find_first_of("0123456789") != std::string::npos;
            EXPECT_FALSE(riseAllDay && setTime) << line;
            EXPECT_FALSE(setAllDay && riseTime) << line;
        }
    }
    EXPECT_GT(rows, 0);
}

TEST(LocalDayEventsE2E, ATableNearItsEditionsEdgeKeepsItsFiguresWithoutAMessage) {
    TempDirectory dir;
    const ProgramRun sirius = runProgram("", dir.path(), "C.UTF-8",
                                         {"--year", "1983", "riseset", "--object", "SIRIUS", "--start", "840117", "--lines", "2",
                                          "--lon", "90", "--zone", "0"});
    EXPECT_EQ(sirius.exitStatus, 0) << sirius.errors;
    EXPECT_EQ(sirius.errors.find("allowed date"), std::string::npos) << sirius.errors;
    EXPECT_NE(sirius.screen.find("1984 Jan 18"), std::string::npos);
    // A table that does run past the span says so once.
    const ProgramRun moon = runProgram("", dir.path(), "C.UTF-8",
                                       {"--year", "1983", "riseset", "--object", "MOON", "--start", "840114", "--lines", "9",
                                        "--lon", "90", "--zone", "0"});
    EXPECT_EQ(moon.exitStatus, 1);
    const std::size_t first = moon.errors.find("after last allowed date");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(moon.errors.find("after last allowed date", first + 1), std::string::npos) << moon.errors;
}

}  // namespace
}  // namespace sx::test
