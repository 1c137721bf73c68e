// The twilight sight planner: the twilights, the bodies at 15 to 70 degrees, and the
// groups for a fix ranked by the spread of their azimuths and their brightness.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "e2e/program_run.h"

namespace sx::test {
namespace {

TEST(PlanE2E, ListsAndRanksTheGroupsForATwilight) {
    TempDirectory dir;
    const ProgramRun text = runProgram("", dir.path(), "C.UTF-8",
                                       {"--year", "2027", "plan", "--start", "2027-06-01", "--lat", "41 52.8 N", "--lon",
                                        "87 37.8 W"});
    EXPECT_EQ(text.exitStatus, 0) << text.errors;
    for (const char* part : {"morning twilight: nautical", "evening twilight: nautical", "Best groups of three",
                             "Best groups of four", "Vega"})
        EXPECT_NE(text.screen.find(part), std::string::npos) << part;
    const ProgramRun csv = runProgram("", dir.path(), "C.UTF-8",
                                      {"--year", "2027", "plan", "--start", "2027-06-01", "--lat", "41.88", "--lon", "-87.63",
                                       "--format", "csv"});
    EXPECT_EQ(csv.exitStatus, 0) << csv.errors;
    // Every body listed stands between 15 and 70 degrees; groups rank by falling score.
    std::istringstream in(csv.screen);
    std::string line;
    std::getline(in, line);
    double lastScore = 10.0;
    std::string lastKind;
    int bodies = 0, groups = 0;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream cells(line);
        for (std::string c; std::getline(cells, c, ',');) f.push_back(c);
        if (f.size() < 7 || f[4] == "local_apparent_noon") continue;
        if (f[4] == "body") {
            ++bodies;
            const double hc = std::stod(f[7]);
            EXPECT_GE(hc, 15.0);
            EXPECT_LE(hc, 70.0);
        } else {
            ++groups;
            const double score = std::stod(f[11]);
            if (f[4] + f[0] == lastKind) {
                EXPECT_LE(score, lastScore + 1e-9);
            }
            lastKind = f[4] + f[0];
            lastScore = score;
        }
    }
    EXPECT_GT(bodies, 10);
    EXPECT_EQ(groups, 20);  // five of three and five of four, morning and evening
}

}  // namespace
}  // namespace sx::test
