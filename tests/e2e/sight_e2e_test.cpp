// The sight command: the reduction written out step by step, a fix with its residuals
// and ellipse as text and CSV, and the plotting sheet rendered.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "e2e/program_run.h"

namespace sx::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

const char* const kEvening =
    "body,time,hs,ie,eye_m\n"
    "VEGA,2027-06-02T03:00:00,36 54.4,1.2 on,3.0\n"
    "SPICA,2027-06-02T03:02:00,36 30.0,1.2,3.0\n"
    "POLLUX,2027-06-02T03:04:00,17 40.0,1.2,3.0\n";

TEST(SightE2E, OneSightStepByStep) {
    TempDirectory dir;
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8",
                                      {"--year", "2027", "sight", "--object", "SUN", "--time", "2027-06-01T15:30:00",
                                       "--hs", "58 12.3", "--ie", "1.5 off", "--eye", "8ft", "--limb", "upper", "--lat",
                                       "41 52.8 N", "--lon", "87 37.8 W"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    for (const char* step : {"Sun upper limb", "Hs ", "IC ", "+1.5'", "Dip ", "eye 2.4 m", "Ha ", "R ", "SD ", "PA ",
                             "Ho ", "GHA ", "Dec ", "LHA ", "Hc ", "Zn ", "Intercept "})
        EXPECT_TRUE(contains(run.screen, step)) << step << "\n" << run.screen;
    const ProgramRun bad = runProgram("", dir.path(), "C.UTF-8", {"sight", "--object", "SUN", "--time", "noon", "--hs", "30"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_TRUE(contains(bad.errors, "--time takes a time in ISO 8601"));
}

TEST(SightE2E, AFixFromAFileWithItsPlottingSheet) {
    TempDirectory dir;
    dir.write("evening.csv", kEvening);
    const std::vector<std::string> common = {"--year", "2027", "sight", "--sights", "evening.csv",
                                             "--lat", "42 10 N", "--lon", "87 50 W"};
    std::vector<std::string> text = common;
    text.insert(text.end(), {"--plot", "sheet.svg"});
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", text);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(contains(run.screen, "Fix 42"));
    EXPECT_TRUE(contains(run.screen, "residual of sight 3 (Pollux)"));
    EXPECT_TRUE(contains(run.screen, "1-sigma ellipse"));
    std::vector<std::string> csv = common;
    csv.insert(csv.end(), {"--format", "csv"});
    const ProgramRun table = runProgram("", dir.path(), "C.UTF-8", csv);
    EXPECT_TRUE(contains(table.screen, "\r\nFIX,2027-06-02T03:04:00,")) << table.screen;
    EXPECT_TRUE(contains(table.screen, ",lat_deg,lon_deg,"));

    // The sheet renders, and is not blank: a share of its pixels are drawn.
    ASSERT_EQ(std::system(("rsvg-convert -o '" + dir.file("sheet.png") + "' '" + dir.file("sheet.svg") + "'").c_str()), 0);
    const std::string count = std::string("python3 '") + SX_SOURCE_DIR + "/tests/e2e/png_drawn_share.py' '" +
                              dir.file("sheet.png") + "' 0.02 >/dev/null";
    EXPECT_EQ(std::system(count.c_str()), 0) << "the sheet is blank";
    // The same sheet as PDF, rendered by pdftoppm.
    std::vector<std::string> pdf = common;
    pdf.insert(pdf.end(), {"--plot", "sheet.pdf"});
    EXPECT_EQ(runProgram("", dir.path(), "C.UTF-8", pdf).exitStatus, 0);
    ASSERT_EQ(std::system(("pdftoppm -png -r 40 -singlefile '" + dir.file("sheet.pdf") + "' '" + dir.file("pdfsheet") + "'").c_str()), 0);
    const std::string countPdf = std::string("python3 '") + SX_SOURCE_DIR + "/tests/e2e/png_drawn_share.py' '" +
                                 dir.file("pdfsheet.png") + "' 0.02 >/dev/null";
    EXPECT_EQ(std::system(countPdf.c_str()), 0) << "the PDF sheet is blank";
}

// Altitudes corrected already (a worked example's Ho) come in as ho: the published
// evening three-star fix of 17 July 2018 (see the worked examples) from a file.
TEST(SightE2E, ObservedAltitudesGivenAsHo) {
    TempDirectory dir;
    dir.write("fix.csv",
              "body,time,ho\n"
              "ALTAIR,2018-07-17T23:10:25,21 23.3\n"
              "SPICA,2018-07-17T23:10:25,39 56.4\n"
              "DUBHE,2018-07-17T23:10:25,41 28.8\n");
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8",
                                      {"--year", "2018", "sight", "--sights", "fix.csv", "--lat", "32 23.5 N", "--lon",
                                       "55 44.3 W"});
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(contains(run.screen, "Ho           21 23.3   given: corrected already")) << run.screen;
    EXPECT_FALSE(contains(run.screen, "Dip "));
    EXPECT_TRUE(contains(run.screen, "Fix 32")) << run.screen;
    EXPECT_TRUE(contains(run.screen, "13.6'N 055")) << run.screen;
    EXPECT_TRUE(contains(run.screen, "44.6'W  at 2018-07-17T23:10:25Z")) << run.screen;
    const ProgramRun both = runProgram("", dir.path(), "C.UTF-8",
                                       {"sight", "--object", "VEGA", "--time", "2027-06-01T03:00:00", "--hs", "30",
                                        "--ho", "30"});
    EXPECT_EQ(both.exitStatus, 2);
    EXPECT_TRUE(contains(both.errors, "--hs and --ho")) << both.errors;
}

}  // namespace
}  // namespace sx::test
