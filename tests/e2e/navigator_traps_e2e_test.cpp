// The traps a navigator could fall into without a word: a star name that reduces another
// star, a zone time taken for UT, a sight without a DR or a height of eye, a meridian
// altitude far from the meridian, a blunder, values out of range, a bad sights file; and
// fixes right in a running fix, near a pole and across the date line.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace sx::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The cell of a named column in the first row whose first cell is `first`.
std::string cell(const std::string& csv, const std::string& first, const std::string& column) {
    const auto rows = csvTable(csv);
    if (rows.empty()) return {};
    std::size_t c = 0;
    while (c < rows[0].size() && rows[0][c] != column) ++c;
    for (const auto& r : rows)
        if (!r.empty() && r[0] == first && c < r.size()) return r[c];
    return {};
}

ProgramRun run(const TempDirectory& dir, const std::vector<std::string>& arguments) {
    return runProgram("", dir.path(), "C.UTF-8", arguments);
}

// The distance in nautical miles between two positions (degrees), on the sphere.
double miles(double lat1, double lon1, double lat2, double lon2) {
    const double r = M_PI / 180.0;
    const double c = std::sin(lat1 * r) * std::sin(lat2 * r) + std::cos(lat1 * r) * std::cos(lat2 * r) * std::cos((lon2 - lon1) * r);
    return std::acos(std::min(1.0, c)) / r * 60.0;
}

// Hc (degrees) of a body at a place and time, as the sight command computes it: the Ho a
// perfect observer there would find.
double exactHo(const TempDirectory& dir, const std::string& body, const std::string& time, double lat, double lon) {
    const ProgramRun r = run(dir, {"sight", "--object", body, "--time", time, "--ho", "30", "--lat", std::to_string(lat),
                                   "--lon", std::to_string(lon), "--format", "csv"});
    const auto rows = csvTable(r.screen);
    return std::stod(rows.at(1).at(17));  // hc_deg
}

TEST(NavigatorTrapsE2E, AStarsNameReducesThatStar) {
    TempDirectory dir;
    const ProgramRun deneb = run(dir, {"sight", "--object", "DENEB", "--time", "2027-03-21T00:46:00", "--ho", "30", "--lat",
                                       "0", "--lon", "0"});
    EXPECT_EQ(deneb.exitStatus, 0) << deneb.errors;
    EXPECT_TRUE(contains(deneb.screen, "Sight 1: Deneb ")) << deneb.screen;
    EXPECT_TRUE(contains(deneb.screen, "Dec         N45 22.")) << deneb.screen;
    const ProgramRun ambiguous = run(dir, {"sight", "--object", "DENE", "--time", "2027-03-21T00:46:00", "--ho", "30",
                                           "--lat", "0", "--lon", "0"});
    EXPECT_EQ(ambiguous.exitStatus, 1);
    EXPECT_TRUE(contains(ambiguous.errors, "DENE could mean Denebola or Deneb.")) << ambiguous.errors;
    // The same in the navigation report and in a sights file, printed by its full name.
    const ProgramRun nav = run(dir, {"navigation", "--object", "DENEB", "--start", "2027-03-21T00:46:00", "--lat", "0",
                                     "--lon", "0", "--format", "csv"});
    EXPECT_TRUE(contains(nav.screen, "DENEB,")) << nav.screen;
    dir.write("stars.csv", "body,time,ho\nZuben'ubi,2027-03-21T04:00:00,30\nRIGIL KENTAURUS,2027-03-21T04:00:00,30\n");
    const ProgramRun file = run(dir, {"sight", "--sights", "stars.csv", "--lat", "-30", "--lon", "0", "--format", "csv"});
    EXPECT_EQ(file.exitStatus, 0) << file.errors;
    EXPECT_TRUE(contains(file.screen, "\nZubenelgenubi,")) << file.screen;
    EXPECT_TRUE(contains(file.screen, "\nRigil Kentaurus,")) << file.screen;
    // A star has no limb.
    EXPECT_EQ(cell(file.screen, "Zubenelgenubi", "limb"), "");
}

// The interactive prompts take the almanac's names whole, and refuse a name of two stars.
TEST(NavigatorTrapsE2E, ThePromptsKnowTheStarsByTheirNames) {
    TempDirectory dir;
    const ProgramRun run = runProgram(key::F7 + "DENE\n\nRigil Kentaurus\n\n" + key::F10, dir.path());
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_TRUE(contains(run.screen, "DENE could mean Denebola or Deneb.  Try again.")) << run.screen;
    EXPECT_TRUE(contains(run.screen, "RIGIL KE")) << run.screen;  // the report's own 8-character column
    EXPECT_FALSE(contains(run.screen, "Name not found."));
}

TEST(NavigatorTrapsE2E, ShipsTimeAndTheWatchError) {
    TempDirectory dir;
    const std::vector<std::string> common = {"sight", "--object", "SUN", "--limb", "LL", "--hs", "20", "--eye", "3", "--lat", "36.5",
                                             "--lon", "-14.3", "--format", "csv"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> a = common;
        a.insert(a.end(), more.begin(), more.end());
        return run(dir, a);
    };
    // Zone -1 (zone time minus UT): 17:24:10 on the ship's clock is 18:24:10 UT.
    const ProgramRun zone = with({"--zone", "-1", "--time", "2026-12-13T17:24:10"});
    EXPECT_EQ(zone.exitStatus, 0) << zone.errors;
    EXPECT_EQ(cell(zone.screen, "Sun", "time_ut"), "2026-12-13T18:24:10");
    EXPECT_EQ(cell(zone.screen, "Sun", "zone_time"), "2026-12-13T17:24:10-01:00");
    // An offset written in the time wins over --zone.
    EXPECT_EQ(cell(with({"--zone", "-1", "--time", "2026-12-13T17:24:10Z"}).screen, "Sun", "time_ut"), "2026-12-13T17:24:10");
    // A watch 12 s fast: 12 s are taken off before anything else, and the step is shown.
    const ProgramRun watch = with({"--zone", "-1", "--time", "2026-12-13T17:24:10", "--watch-error", "12"});
    EXPECT_EQ(cell(watch.screen, "Sun", "time_ut"), "2026-12-13T18:23:58");
    EXPECT_EQ(cell(watch.screen, "Sun", "watch_error_s"), "12.0");
    std::vector<std::string> text(common.begin(), common.end() - 2);
    text.insert(text.end(), {"--time", "2026-12-13T17:24:10", "--watch-error", "-5"});
    const ProgramRun steps = run(dir, text);
    EXPECT_TRUE(contains(steps.screen, "Watch           +5 s   slow: read 2026-12-13T17:24:10Z")) << steps.screen;
    // The planner's times in the zone as well as UT, and local apparent noon.
    const ProgramRun plan = run(dir, {"plan", "--start", "2026-12-13", "--lat", "36 30 N", "--lon", "14 20 W", "--zone", "-1"});
    EXPECT_EQ(plan.exitStatus, 0) << plan.errors;
    EXPECT_FALSE(contains(plan.screen, "(times UT)"));
    EXPECT_TRUE(contains(plan.screen, "times UT, and zone -01:00")) << plan.screen;
    EXPECT_TRUE(contains(plan.screen, "UT (05:59 zone)")) << plan.screen;
    // Its line broken after the semicolon to keep within the 80 columns.
    EXPECT_TRUE(contains(plan.screen, "Local apparent noon 12:51 UT (11:51 zone);\n    the Sun's meridian altitude 30 ")) << plan.screen;
    for (const std::string& line : linesOf(plan.terminal)) EXPECT_LE(columnsOf(line), 81u) << line;
    // The Moon with the bodies at evening twilight, with the limb to observe.
    EXPECT_TRUE(contains(plan.screen, "    Moon               29.")) << plan.screen;
}

TEST(NavigatorTrapsE2E, NothingMissingIsTakenForGranted) {
    TempDirectory dir;
    // No DR: a usage error naming what is missing (the settings' place would give
    // intercepts of thousands of miles).
    const ProgramRun noDr = run(dir, {"sight", "--object", "SUN", "--time", "2026-12-13T12:00:00", "--hs", "30"});
    EXPECT_EQ(noDr.exitStatus, 2);
    EXPECT_TRUE(contains(noDr.errors, "the DR is missing: give --lat and --lon")) << noDr.errors;
    const ProgramRun noLon = run(dir, {"plan", "--start", "2026-12-13", "--lat", "30"});
    EXPECT_EQ(noLon.exitStatus, 2);
    EXPECT_TRUE(contains(noLon.errors, "give --lon")) << noLon.errors;
    // No height of eye: no dip, said in the steps and once on standard error.
    const ProgramRun noEye = run(dir, {"sight", "--object", "SUN", "--limb", "LL", "--time", "2026-12-13T12:00:00", "--hs", "30", "--lat",
                                       "36.5", "--lon", "-14.3"});
    EXPECT_EQ(noEye.exitStatus, 0) << noEye.errors;
    EXPECT_TRUE(contains(noEye.screen, "eye not given: no dip")) << noEye.screen;
    EXPECT_TRUE(contains(noEye.errors, "No height of eye given")) << noEye.errors;
    // A navigator's report without a date is for today, said on its first line.
    const ProgramRun today = run(dir, {"plan", "--lat", "30", "--lon", "-30"});
    EXPECT_EQ(today.screen.rfind(" Date: no --start: today, ", 0), 0u) << today.screen;
}

TEST(NavigatorTrapsE2E, ValuesOutOfRangeAreUsageErrors) {
    TempDirectory dir;
    const std::vector<std::string> base = {"sight", "--object", "SUN", "--limb", "LL", "--time", "2026-12-13T12:00:00", "--hs", "30",
                                           "--lat", "36.5", "--lon", "-14.3"};
    struct Case {
        std::vector<std::string> more;
        const char* message;
    };
    const Case cases[] = {
        {{"--ie", "1e308"}, "--ie takes an index error in minutes from -30 to 30, not '1e308'"},
        {{"--temp", "-273.15"}, "--temp takes an air temperature"},
        {{"--pressure", "-1e308"}, "--pressure takes a pressure in hPa"},
        {{"--limb", "sideways"}, "--limb is lower (LL, L) or upper (UL, U), not 'sideways'"},
        {{"--course", "1e308", "--speed", "10"}, "--course takes a true course"},
        {{"--course", "90", "--speed", "1e308"}, "--speed takes a speed in knots"},
        {{"--watch-error", "1e9"}, "--watch-error takes a watch error"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> a = base;
        a.insert(a.end(), c.more.begin(), c.more.end());
        const ProgramRun r = run(dir, a);
        EXPECT_EQ(r.exitStatus, 2) << c.message;
        EXPECT_TRUE(contains(r.errors, c.message)) << r.errors;
    }
    // "41-30" is no latitude (the free-form reader would take 41e-30).
    const ProgramRun exponent = run(dir, {"sight", "--object", "SUN", "--limb", "LL", "--time", "2026-12-13T12:00:00", "--hs", "30", "--lat",
                                          "41-30", "--lon", "3"});
    EXPECT_EQ(exponent.exitStatus, 2);
    // The limb as navigators write it.
    for (const char* limb : {"UL", "U", "ul"}) {
        std::vector<std::string> a = base;
        a.insert(a.end(), {"--limb", limb});
        EXPECT_TRUE(contains(run(dir, a).screen, "Sun upper limb")) << limb;
    }
    // A sights file's latitude must be one.
    for (const char* lat : {"abc", "", "95"}) {
        dir.write("bad.csv", std::string("body,time,hs,limb,lat,lon\nSUN,2026-12-13T12:00:00,30,LL,") + lat + ",-14\n");
        const ProgramRun r = run(dir, {"sight", "--sights", "bad.csv"});
        EXPECT_EQ(r.exitStatus, 2) << lat;
        EXPECT_TRUE(contains(r.errors, "line 2: lat takes degrees")) << r.errors;
    }
}

TEST(NavigatorTrapsE2E, ASightsFileIsReadSafely) {
    TempDirectory dir;
    const ProgramRun folder = run(dir, {"sight", "--sights", dir.path(), "--lat", "0", "--lon", "0"});
    EXPECT_EQ(folder.exitStatus, 2);
    EXPECT_TRUE(contains(folder.errors, "is a folder")) << folder.errors;
    const ProgramRun endless = run(dir, {"sight", "--sights", "/dev/zero", "--lat", "0", "--lon", "0"});
    EXPECT_EQ(endless.exitStatus, 2);
    EXPECT_TRUE(contains(endless.errors, "larger than 1 MB")) << endless.errors;
    dir.write("bom.csv", "\xEF\xBB\xBF" "body,time,ho\nVEGA,2027-06-02T03:00:00,36\n");
    EXPECT_EQ(run(dir, {"sight", "--sights", "bom.csv", "--lat", "40", "--lon", "-80"}).exitStatus, 0);
    dir.write("latin1.csv", "body,time,ho\nV\xE9GA,2027-06-02T03:00:00,36\n");
    const ProgramRun latin1 = run(dir, {"sight", "--sights", "latin1.csv", "--lat", "40", "--lon", "-80"});
    EXPECT_EQ(latin1.exitStatus, 2);
    EXPECT_TRUE(contains(latin1.errors, "line 2 is not valid UTF-8")) << latin1.errors;
    dir.write("escape.csv", "body,time,hs\nVEGA,2027-06-02T03:00:00,\x1b]0;owned\x07\n");
    const ProgramRun escape = run(dir, {"sight", "--sights", "escape.csv", "--lat", "40", "--lon", "-80"});
    EXPECT_EQ(escape.exitStatus, 2);
    EXPECT_FALSE(contains(escape.errors, "\x1b")) << escape.errors;
    EXPECT_FALSE(contains(escape.errors, "\x07"));
}

TEST(NavigatorTrapsE2E, BlundersAndAMeridianAltitudeFarFromTheMeridianAreFlagged) {
    TempDirectory dir;
    // The Sun three hours before noon at 36.5 N 14.3 W is no meridian altitude.
    const ProgramRun early = run(dir, {"sight", "--object", "SUN", "--limb", "LL", "--time", "2026-12-13T10:00:00", "--hs", "17 50",
                                       "--eye", "3", "--lat", "36.5", "--lon", "-14.3", "--noon"});
    EXPECT_EQ(early.exitStatus, 0) << early.errors;
    EXPECT_FALSE(contains(early.screen, "Latitude by the meridian altitude"));
    EXPECT_TRUE(contains(early.screen, "Meridian passage at the DR 2026-12-13T12:5")) << early.screen;
    EXPECT_TRUE(contains(early.screen, "no latitude by the meridian altitude: the sight is 17")) << early.screen;
    // At the passage it gives the latitude, as a row of the table too.
    const ProgramRun noon = run(dir, {"sight", "--object", "SUN", "--time", "2026-12-13T12:51:30", "--ho", "30 20",
                                      "--lat", "36.5", "--lon", "-14.3", "--noon", "--format", "csv"});
    EXPECT_NEAR(std::stod(cell(noon.screen, "LATITUDE", "lat_deg")), 36.5, 0.02) << noon.screen;
    // An intercept of 100 miles is a probable blunder, in the text and the table.
    const ProgramRun far = run(dir, {"sight", "--object", "VEGA", "--time", "2027-06-02T03:00:00", "--ho", "38",
                                     "--lat", "40", "--lon", "-80", "--format", "csv"});
    EXPECT_TRUE(contains(cell(far.screen, "Vega", "note"), "probable blunder: intercept")) << far.screen;
}

// A fix from exact observed altitudes lands on the truth: the plain fix with a DR 7.6
// miles out, a running fix, near the south pole and across the date line.
TEST(NavigatorTrapsE2E, FixesAreRightEverywhere) {
    TempDirectory dir;
    auto fixOf = [&](const std::vector<std::string>& args, double& lat, double& lon) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--format", "csv"});
        const ProgramRun r = run(dir, a);
        ASSERT_EQ(r.exitStatus, 0) << r.errors;
        lat = std::stod(cell(r.screen, "FIX", "lat_deg"));
        lon = std::stod(cell(r.screen, "FIX", "lon_deg"));
    };
    const std::string t = "2027-06-02T03:00:00";
    // A sights file of exact altitudes (the Hc at the true place) of `bodies` at `time`.
    auto exactSights = [&](const std::string& file, const std::vector<const char*>& bodies, const std::string& time,
                           double trueLat, double trueLon) {
        std::string sights = "body,time,ho\n";
        for (const char* body : bodies)
            sights += std::string(body) + "," + time + "," + std::to_string(exactHo(dir, body, time, trueLat, trueLon)) + "\n";
        dir.write(file, sights);
    };
    // The fix's distance from the truth, from a DR `north` and `east` miles off.
    auto missFrom = [&](const std::vector<const char*>& bodies, double trueLat, double trueLon, double north, double east) {
        exactSights("exact.csv", bodies, t, trueLat, trueLon);
        double lat = 0, lon = 0;
        fixOf({"sight", "--sights", "exact.csv", "--lat", std::to_string(trueLat + north / 60.0), "--lon",
               std::to_string(trueLon + east / 60.0 / std::cos(trueLat * M_PI / 180.0))}, lat, lon);
        return miles(lat, lon, trueLat, trueLon);
    };
    // 7.6 miles off: 5 miles north and 5.7 east.
    EXPECT_LT(missFrom({"Vega", "Spica", "Pollux"}, 42.1, -87.9, 5.0, 5.7), 0.005);
    // High altitudes bend the circles of position most: one step of the plain
    // least-squares solution from 8.5 miles out is 0.01 miles short there; the fix must go
    // on until it moves less than 0.01.
    EXPECT_LT(missFrom({"Alkaid", "Arcturus", "Alphecca"}, 40.0, -80.0, 6.0, 6.0), 0.005);
    {
        // The running fix of the Sun and Vega 4 hours apart at 24.57 knots.
        dir.write("running.csv", "body,time,ho\nSUN,1998-08-02T12:37:29,10.932826804\nVEGA,1998-08-02T16:31:06,72.988590358\n");
        double lat = 0, lon = 0;
        fixOf({"sight", "--sights", "running.csv", "--lat", "55.168505", "--lon", "86.745988", "--course", "264.99",
               "--speed", "24.57"}, lat, lon);
        EXPECT_LT(miles(lat, lon, 55.387571, 85.936690), 0.02) << lat << " " << lon;
    }
    {
        // Three stars from 89.8 S 45 E, the DR 89.5 S 100 W.
        dir.write("pole.csv", "body,time,ho\nAL NA'IR,2027-06-21T00:00:00,47.012297366\n"
                              "ADHARA,2027-06-21T00:00:00,28.835787652\nRIGIL KENTAURUS,2027-06-21T00:00:00,60.939697368\n");
        for (const char* drLat : {"-89.5", "-88"}) {
            double lat = 0, lon = 0;
            fixOf({"sight", "--sights", "pole.csv", "--lat", drLat, "--lon", "-100", "--plot", "pole.svg"}, lat, lon);
            EXPECT_LT(miles(lat, lon, -89.8, 45.0), 0.1) << drLat << ": " << lat << " " << lon;
            EXPECT_GE(lat, -90.0);
            EXPECT_LT(dir.read("pole.svg").size(), 100000u);
        }
    }
    {
        // Near the north pole.
        exactSights("north.csv", {"Vega", "Capella", "Dubhe"}, "2027-01-10T20:00:00", 88.5, 150.0);
        double lat = 0, lon = 0;
        fixOf({"sight", "--sights", "north.csv", "--lat", "88.2", "--lon", "120"}, lat, lon);
        EXPECT_LT(miles(lat, lon, 88.5, 150.0), 0.1) << lat << " " << lon;
    }
    {
        // A true 179 57.0 E, the DR across the date line.
        exactSights("dateline.csv", {"Vega", "Arcturus", "Antares"}, "2027-06-21T10:00:00", 20.0, 179.95);
        double lat = 0, lon = 0;
        fixOf({"sight", "--sights", "dateline.csv", "--lat", "20.1", "--lon", "-179.8"}, lat, lon);
        EXPECT_NEAR(lon, 179.95, 0.0005);
        const ProgramRun text = run(dir, {"sight", "--sights", "dateline.csv", "--lat", "20.1", "--lon", "-179.8"});
        EXPECT_TRUE(contains(text.screen, "Fix 20\u00b000.0'N 179\u00b057.0'E") || contains(text.screen, "179\xF8" "57.0'E"))
            << text.screen;
    }
}

TEST(NavigatorTrapsE2E, TowardAndAwayAndTheWeakFix) {
    TempDirectory dir;
    const std::string t = "2027-06-02T03:00:00";
    const double hc = exactHo(dir, "Vega", t, 40.0, -80.0);
    // Ho above Hc: the observer is nearer the body, toward; below: away.
    for (const auto& [delta, word] : {std::pair{10.0, "10.0 nmi toward"}, std::pair{-10.0, "10.0 nmi away"}}) {
        const ProgramRun r = run(dir, {"sight", "--object", "VEGA", "--time", t, "--ho", std::to_string(hc + delta / 60.0),
                                       "--lat", "40", "--lon", "-80"});
        EXPECT_TRUE(contains(r.screen, std::string("Intercept   ") + word)) << r.screen;
    }
    // Two lines crossing at a fine angle make a weak fix; three well spread do not.
    std::string fine = "body,time,ho\n";
    for (const char* body : {"Alioth", "Alkaid"})
        fine += std::string(body) + "," + t + "," + std::to_string(exactHo(dir, body, t, 40.1, -80.0)) + "\n";
    dir.write("weak.csv", fine);
    const ProgramRun weak = run(dir, {"sight", "--sights", "weak.csv", "--lat", "40", "--lon", "-80"});
    EXPECT_TRUE(contains(weak.screen, "Warning: a weak fix: no two lines cross at 30 degrees or more")) << weak.screen;
    std::string spread = "body,time,ho\n";
    for (const char* body : {"Vega", "Spica", "Pollux"})
        spread += std::string(body) + "," + t + "," + std::to_string(exactHo(dir, body, t, 40.0, -80.0)) + "\n";
    dir.write("spread.csv", spread);
    EXPECT_FALSE(contains(run(dir, {"sight", "--sights", "spread.csv", "--lat", "40.1", "--lon", "-80"}).screen, "weak fix"));
}

TEST(NavigatorTrapsE2E, TheCompassCheck) {
    TempDirectory dir;
    const std::vector<std::string> place = {"--lat", "36 30 N", "--lon", "14 20 W"};
    std::vector<std::string> a = {"compass", "--start", "2026-12-13T10:00:00", "--bearing", "150", "--variation", "3.5 W",
                                  "--heading", "90"};
    a.insert(a.end(), place.begin(), place.end());
    const ProgramRun text = run(dir, a);
    EXPECT_EQ(text.exitStatus, 0) << text.errors;
    EXPECT_TRUE(contains(text.screen, "true azimuth 138.9")) << text.screen;
    EXPECT_TRUE(contains(text.screen, "Compass bearing 150.0: compass error 11.1 W"));
    EXPECT_TRUE(contains(text.screen, "Variation 3.5 W: deviation 7.6 W"));
    EXPECT_TRUE(contains(text.screen, "amplitude E 28.6 S"));
    EXPECT_TRUE(contains(text.screen, "amplitude W 28.6 S"));
    // With the zone's clock beside UT every line still keeps within 80 columns.
    a.insert(a.end(), {"--zone", "America/New_York"});
    for (const std::string& line : linesOf(run(dir, a).terminal)) EXPECT_LE(columnsOf(line), 81u) << line;
    // Its true azimuth is the sight's Zn, over a series of rows and for a star.
    for (const auto& [body, time] : {std::pair{"SUN", "2026-12-13T15:20:00"}, std::pair{"ARCTURUS", "2027-06-02T03:00:00"}}) {
        std::vector<std::string> c = {"compass", "--object", body, "--start", time, "--format", "csv"};
        c.insert(c.end(), place.begin(), place.end());
        const ProgramRun compass = run(dir, c);
        std::vector<std::string> s = {"sight", "--object", body, "--time", time, "--ho", "30", "--format", "csv"};
        s.insert(s.end(), place.begin(), place.end());
        const ProgramRun sight = run(dir, s);
        const auto rows = csvTable(sight.screen);
        EXPECT_NEAR(std::stod(csvTable(compass.screen).at(1).at(5)), std::stod(rows.at(1).at(18)), 0.1) << body;
    }
    EXPECT_EQ(run(dir, {"compass", "--start", "2026-12-13T10:00:00", "--lat", "30"}).exitStatus, 2);
}

// The navigator's reports take the almanac's stars at their Hipparcos places; --fk5 the
// catalogue's. For alpha Centauri the two differ by 0.1' in GHA (FK5's motion of the
// pair is not the Hipparcos reduction's); the other reports keep the catalogue.
TEST(NavigatorTrapsE2E, TheStarsAtTheirHipparcosPlacesUnlessFk5) {
    TempDirectory dir;
    auto gha = [&](std::vector<std::string> extra) {
        std::vector<std::string> arguments = {"sight", "--object", "Rigil Kentaurus", "--time", "2027-06-01T23:30:00",
                                              "--ho", "30 00.0", "--lat", "-33 52", "--lon", "151 12", "--format", "csv"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", arguments);
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        const auto rows = csvTable(run.screen);
        return rows.size() == 2 ? std::stod(rows[1][14]) : 0.0;
    };
    const double hipparcos = gha({}), fk5 = gha({"--fk5"});
    EXPECT_GT(std::fabs(hipparcos - fk5) * 60.0, 0.05);
    EXPECT_LT(std::fabs(hipparcos - fk5) * 60.0, 0.3);
}

}  // namespace
}  // namespace sx::test

namespace sx::test {
namespace {

// One time rule in the navigator's reports: a time without an offset is the zone's clock
// when a zone is given, and the zone may be written as the navigator's zone description.
TEST(NavigatorTrapsE2E, OneTimeRuleInEveryNavigatorsReport) {
    TempDirectory dir;
    const std::vector<std::string> place = {"--lat", "36 30 N", "--lon", "14 20 W", "--format", "csv"};
    auto with = [&](std::vector<std::string> a) {
        a.insert(a.end(), place.begin(), place.end());
        return run(dir, a);
    };
    // 16:41:13 at zone -1 (ZD +1) is 17:41:13 UT, whichever way the zone is written.
    for (const std::vector<std::string>& zone : {std::vector<std::string>{"--zone", "-1"}, {"--zd", "+1"}, {"--zone", "ZD+1"}}) {
        std::vector<std::string> compass = {"compass", "--start", "2026-12-13T16:41:13"};
        compass.insert(compass.end(), zone.begin(), zone.end());
        const ProgramRun c = with(compass);
        EXPECT_EQ(c.exitStatus, 0) << c.errors;
        EXPECT_EQ(cell(c.screen, "azimuth", "time_ut"), "2026-12-13T17:41:13") << zone[1];
        std::vector<std::string> sight = {"sight", "--object", "VEGA", "--time", "2026-12-13T16:41:13", "--ho", "30"};
        sight.insert(sight.end(), zone.begin(), zone.end());
        EXPECT_EQ(cell(with(sight).screen, "Vega", "time_ut"), "2026-12-13T17:41:13") << zone[1];
    }
    EXPECT_EQ(with({"compass", "--start", "2026-12-13T16:41:13", "--zone", "-1", "--zd", "1"}).exitStatus, 2);
    // Each report says so in its help, and lists --zone and --zd.
    for (const char* report : {"sight", "plan", "compass"}) {
        const ProgramRun help = run(dir, {report, "--help"});
        for (const char* part : {"--zone ZONE", "--zd HOURS", "the zone's clock when --zone or --zd is given", "UT = zone time + ZD"})
            EXPECT_TRUE(contains(help.screen, part)) << report << ": " << part;
    }
}

// A reading the zone's clock skips or shows twice is said, with the reading taken.
TEST(NavigatorTrapsE2E, AClockReadingSkippedOrRepeatedIsSaid) {
    TempDirectory dir;
    const std::vector<std::string> sight = {"sight", "--object", "VEGA", "--ho", "30", "--zone", "America/Chicago",
                                            "--lat", "41.88", "--lon", "-87.63", "--format", "csv", "--time"};
    auto at = [&](const std::string& time) {
        std::vector<std::string> a = sight;
        a.push_back(time);
        return run(dir, a);
    };
    const ProgramRun skipped = at("2027-03-14T02:30:00");
    EXPECT_EQ(skipped.exitStatus, 0) << skipped.errors;
    EXPECT_TRUE(contains(skipped.errors, "2027-03-14T02:30:00 does not occur in America/Chicago")) << skipped.errors;
    EXPECT_TRUE(contains(skipped.errors, "read as 2027-03-14T03:30:00-05:00 (08:30:00 UT)")) << skipped.errors;
    EXPECT_EQ(cell(skipped.screen, "Vega", "time_ut"), "2027-03-14T08:30:00");
    const ProgramRun repeated = at("2027-11-07T01:30:00");
    EXPECT_TRUE(contains(repeated.errors, "2027-11-07T01:30:00 occurs twice in America/Chicago")) << repeated.errors;
    EXPECT_TRUE(contains(repeated.errors, "read as the first, 2027-11-07T01:30:00-05:00 (06:30:00 UT)")) << repeated.errors;
    EXPECT_EQ(cell(repeated.screen, "Vega", "time_ut"), "2027-11-07T06:30:00");
    const ProgramRun plain = at("2027-07-01T01:30:00");
    EXPECT_FALSE(contains(plain.errors, "Time:")) << plain.errors;
    // The compass's --start alike.
    const ProgramRun compass = run(dir, {"compass", "--start", "2027-03-14T02:30:00", "--zone", "America/Chicago",
                                         "--lat", "41.88", "--lon", "-87.63", "--format", "csv"});
    EXPECT_TRUE(contains(compass.errors, "--start 2027-03-14T02:30:00 does not occur")) << compass.errors;
    EXPECT_EQ(cell(compass.screen, "azimuth", "time_ut"), "2027-03-14T08:30:00");
}

// A sight hours off is a time or zone blunder, and the warning says so.
TEST(NavigatorTrapsE2E, AnInterceptThatWholeHoursRemoveBlamesTheTimeOrZone) {
    TempDirectory dir;
    const std::vector<std::string> dr = {"--lat", "36 30 N", "--lon", "14 20 W", "--format", "csv"};
    std::vector<std::string> truth = {"sight", "--object", "ARCTURUS", "--time", "2027-06-01T22:00:00Z", "--ho", "30"};
    truth.insert(truth.end(), dr.begin(), dr.end());
    const std::string hc = cell(run(dir, truth).screen, "Arcturus", "hc_deg");
    ASSERT_FALSE(hc.empty());
    // The ship's clock read 21:00 at ZD +1; given as --zone +1 it would be 20:00 UT.
    std::vector<std::string> wrong = {"sight", "--object", "ARCTURUS", "--time", "2027-06-01T21:00:00", "--zone", "+1", "--ho", hc};
    wrong.insert(wrong.end(), dr.begin(), dr.end() - 2);
    const ProgramRun r = run(dir, wrong);
    EXPECT_TRUE(contains(r.screen, "probable blunder: intercept")) << r.screen;
    EXPECT_TRUE(contains(r.screen, "the sight fits a time 2 h later: a wrong time or zone is the likely cause")) << r.screen;
    for (const std::string& line : [&] {
             std::vector<std::string> lines;
             std::istringstream in(r.screen);
             for (std::string l; std::getline(in, l);) lines.push_back(l);
             return lines;
         }())
        EXPECT_LE(line.size(), 80u) << line;
}

TEST(NavigatorTrapsE2E, ASightOfTheSunOrMoonNeedsItsLimb) {
    TempDirectory dir;
    const std::vector<std::string> sun = {"sight", "--object", "SUN", "--time", "2026-12-13T12:00:00Z", "--hs", "30",
                                          "--eye", "3", "--lat", "36.5", "--lon", "-14"};
    const ProgramRun none = run(dir, sun);
    EXPECT_EQ(none.exitStatus, 2);
    EXPECT_TRUE(contains(none.errors, "a sight of the Sun needs its limb: --limb lower (LL) or upper (UL)")) << none.errors;
    std::vector<std::string> given = sun;
    given.insert(given.end(), {"--limb", "UL"});
    EXPECT_EQ(run(dir, given).exitStatus, 0);
    // An observed altitude is of the centre already; a star has no limb.
    EXPECT_EQ(run(dir, {"sight", "--object", "MOON", "--time", "2026-12-13T12:00:00Z", "--ho", "30", "--lat", "36.5",
                        "--lon", "-14"}).exitStatus, 0);
    dir.write("s.csv", "body,time,hs,eye_m\nVEGA,2026-12-13T19:00:00Z,40,3\nMOON,2026-12-13T19:00:00Z,30,3\n");
    const ProgramRun file = run(dir, {"sight", "--sights", "s.csv", "--lat", "36.5", "--lon", "-14"});
    EXPECT_EQ(file.exitStatus, 2);
    EXPECT_TRUE(contains(file.errors, "s.csv line 3: a sight of the Moon needs its limb")) << file.errors;
}

// A sights file is read whole or refused: an unknown or repeated column, a misspelt star.
TEST(NavigatorTrapsE2E, ASightsFileIsNeverHalfRead) {
    TempDirectory dir;
    const std::vector<std::string> sights = {"sight", "--sights", "s.csv", "--lat", "36.5", "--lon", "-14"};
    struct Case {
        std::string file, message;
    };
    const Case cases[] = {
        {"body,time,ho,zome\nVEGA,2026-12-13T19:00:00,40,-1\n", "line 1: column 4 'zome' is not a column of sights (did you mean zone?)"},
        {"body,time,ho,Zone\nVEGA,2026-12-13T19:00:00,40,-1\n", "'Zone' is not a column of sights (did you mean zone?)"},
        {std::string("body,time,ho,zo\0ne\nVEGA,2026-12-13T19:00:00,40,-1\n", 48), "is not a column of sights"},
        {"body,time,ho,zone,zone\nVEGA,2026-12-13T19:00:00,40,-1,-2\n", "the column 'zone' is named twice (columns 4 and 5)"},
        {"body,time,ho\nVEGA,2026-12-13T19:00:00Z,40\nFomalhout,2026-12-13T19:00:00Z,20\n",
         "s.csv line 3: Name not found: Fomalhout (did you mean Fomalhaut?)"},
    };
    for (const Case& c : cases) {
        dir.write("s.csv", c.file);
        const ProgramRun r = run(dir, sights);
        EXPECT_NE(r.exitStatus, 0) << c.message;
        EXPECT_TRUE(contains(r.errors, c.message)) << r.errors;
    }
}

// A sights file's watch error is taken off the time read, as --watch-error is.
TEST(NavigatorTrapsE2E, ASightsFilesWatchErrorIsTakenOff) {
    TempDirectory dir;
    dir.write("w.csv", "body,time,ho,watch_error_s\nVEGA,2026-12-13T19:00:00Z,40,12\nDENEB,2026-12-13T19:00:00Z,40,-5\n");
    const ProgramRun r = run(dir, {"sight", "--sights", "w.csv", "--lat", "36.5", "--lon", "-14", "--format", "csv"});
    EXPECT_EQ(r.exitStatus, 0) << r.errors;
    EXPECT_EQ(cell(r.screen, "Vega", "time_ut"), "2026-12-13T18:59:48");
    EXPECT_EQ(cell(r.screen, "Deneb", "time_ut"), "2026-12-13T19:00:05");
}

// A DR at the pole: the fix as from a DR a hair from it.
TEST(NavigatorTrapsE2E, AFixFromADrAtThePole) {
    TempDirectory dir;
    dir.write("np.csv", "body,time,ho\nELTANIN,2027-12-21T00:00:00,51.385417153\nDUBHE,2027-12-21T00:00:00,61.615388186\n"
                        "HAMAL,2027-12-21T00:00:00,23.651491206\n");
    auto fixLine = [&](const char* lat, const char* lon) {
        const ProgramRun r = run(dir, {"sight", "--sights", "np.csv", "--lat", lat, "--lon", lon, "--fk5"});
        EXPECT_EQ(r.exitStatus, 0) << r.errors;
        const std::size_t at = r.screen.find("Fix ");
        return at == std::string::npos ? std::string{} : r.screen.substr(at, r.screen.find('\n', at) - at);
    };
    const std::string nearPole = fixLine("89.9999", "0");
    EXPECT_EQ(nearPole.rfind("Fix 89\xF8" "54.0'N 000\xF8" "00.", 0), 0u) << nearPole;
    for (const char* lon : {"0", "77"}) EXPECT_EQ(fixLine("90", lon), nearPole) << lon;
}

// The Sun culminating near the zenith: the side of it is in doubt, and both latitudes are
// given.
TEST(NavigatorTrapsE2E, ANoonSightNearTheZenithGivesBothLatitudes) {
    TempDirectory dir;
    // 2027-05-01, the Sun's declination about 15 N; at 15 20 N the Sun culminates 0.3 deg
    // from the zenith. The DR south of the declination.
    const ProgramRun noon = run(dir, {"sight", "--object", "SUN", "--time", "2027-05-01T11:57:00Z", "--ho", "89 40",
                                      "--noon", "--lat", "14 50 N", "--lon", "0"});
    EXPECT_EQ(noon.exitStatus, 0) << noon.errors;
    EXPECT_TRUE(contains(noon.screen, "Warning: the Sun culminated 20.0' from the zenith: the side is the DR's;")) << noon.screen;
    EXPECT_TRUE(contains(noon.screen, "the latitude is 15\xF8" "25.7'N, facing north")) << noon.screen;
}

TEST(NavigatorTrapsE2E, TheCompassReadsWholeAnglesAndWrapsTheDeviation) {
    TempDirectory dir;
    const std::vector<std::string> base = {"compass", "--start", "2027-06-01T14:30:00Z", "--lat", "41 52.8 N", "--lon",
                                           "87 37.8 W", "--format", "csv", "--bearing"};
    auto bearing = [&](const std::string& b, std::vector<std::string> more = {}) {
        std::vector<std::string> a = base;
        a.push_back(b);
        a.insert(a.end(), more.begin(), more.end());
        return run(dir, a);
    };
    EXPECT_EQ(cell(bearing("104 30").screen, "azimuth", "compass_bearing_deg"), "104.5");
    for (const char* bad : {"104 60", "90 W", "104 30 12x"}) {
        const ProgramRun r = bearing(bad);
        EXPECT_EQ(r.exitStatus, 2) << bad;
        EXPECT_TRUE(contains(r.errors, "--bearing takes degrees from 0 to 360 (104.5, or 104 30)")) << r.errors;
    }
    // The true azimuth is 99.7; a bearing of 279.6 gives an error of -179.9 (W), and with
    // a variation of 10 E a deviation of 170.1 E, not -189.9.
    const ProgramRun wrapped = bearing("279.6", {"--variation", "10"});
    const double deviation = std::stod(cell(wrapped.screen, "azimuth", "deviation_deg"));
    EXPECT_GE(deviation, -180.0);
    EXPECT_LE(deviation, 180.0);
    EXPECT_NEAR(deviation, 170.1, 0.15);
    // A bearing of a body below the horizon is warned of.
    const ProgramRun night = run(dir, {"compass", "--start", "2027-06-01T05:00:00Z", "--lat", "41 52.8 N", "--lon",
                                       "87 37.8 W", "--bearing", "300"});
    EXPECT_TRUE(contains(night.screen, "Warning: the Sun is below the horizon at the DR")) << night.screen;
    // --lines: one range in every message.
    for (const char* lines : {"0", "2000", "200000"}) {
        const ProgramRun r = run(dir, {"compass", "--lines", lines, "--lat", "1", "--lon", "1"});
        EXPECT_TRUE(contains(r.errors, "--lines must lie from 1 to 1440 for compass")) << r.errors;
    }
    // A usage error comes first on standard error, before the notice of the date taken.
    const ProgramRun usage = run(dir, {"compass", "--lat", "1", "--lon", "1", "--format", "csv", "--bearing", "x"});
    EXPECT_EQ(usage.errors.rfind("starcodexarium compass: --bearing", 0), 0u) << usage.errors;
}

TEST(NavigatorTrapsE2E, ThePlanLimitsByTheAltitudeSeenAndKnowsTheNoonWindow) {
    TempDirectory dir;
    // Every body listed is seen at 15 to 70 degrees.
    const ProgramRun plan = run(dir, {"plan", "--start", "2027-06-01", "--lat", "41 52.8 N", "--lon", "87 37.8 W",
                                      "--format", "csv"});
    const auto rows = csvTable(plan.screen);
    ASSERT_FALSE(rows.empty());
    std::size_t seen = 0, kind = 0;
    while (seen < rows[0].size() && rows[0][seen] != "seen_deg") ++seen;
    while (kind < rows[0].size() && rows[0][kind] != "kind") ++kind;
    ASSERT_LT(seen, rows[0].size());
    int bodies = 0;
    for (const auto& r : rows)
        if (r.size() > seen && r[kind] == "body") {
            ++bodies;
            EXPECT_GE(std::stod(r[seen]), 15.0) << r[6];
            EXPECT_LE(std::stod(r[seen]), 70.0) << r[6];
        }
    EXPECT_GT(bodies, 10);
    // At 78 N at midwinter the Sun reaches -11 26': no civil twilight, the noon window.
    const ProgramRun north = run(dir, {"plan", "--start", "2027-12-21", "--lat", "78", "--lon", "15"});
    EXPECT_TRUE(contains(north.screen, "No civil twilight this day: the Sun stays below -6 degrees")) << north.screen;
    EXPECT_TRUE(contains(north.screen, "sights about noon, at 10:57 UT")) << north.screen;
    EXPECT_TRUE(contains(north.screen, "Best groups of three")) << north.screen;
}

// A user's catalogue: its own names found, and a beginning ambiguous only among the stars
// it holds.
TEST(NavigatorTrapsE2E, AUsersCatalogueKeepsItsNames) {
    TempDirectory dir;
    dir.write("in.csv",
              "name1,name2,name3,ra_hours,dec_degrees,pm_ra_s_per_century,pm_dec_arcsec_per_century,parallax_arcsec,"
              "radial_velocity_km_s,magnitude\n"
              "VEGA,,,18.6156,38.7837,0,0,0,0,0.0\n"
              "ALPHA1,,,1.0,10.0,0,0,0,0,3.0\n"
              "DENEBX,,,2.0,20.0,0,0,0,0,3.0\n");
    ASSERT_EQ(std::system(("cd '" + dir.path() + "' && '" + std::string(SX_SXCATALOG) + "' make in.csv MY.CAT >/dev/null").c_str()), 0);
    for (const auto& [typed, found] : {std::pair{"VEGA", "VEGA"}, std::pair{"ALP", "ALPHA1"}, std::pair{"DENE", "DENEBX"}}) {
        const ProgramRun r = run(dir, {"positions", "--catalog", "MY.CAT", "--object", typed, "--start", "2027-01-01"});
        EXPECT_EQ(r.exitStatus, 0) << typed << ": " << r.errors;
        EXPECT_TRUE(contains(r.screen, found)) << typed << "\n" << r.screen;
    }
}

}  // namespace
}  // namespace sx::test
