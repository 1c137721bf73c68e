// Change Catalog (F9) run as a user scripts it, with the shipped catalogues found beside
// the built program and small catalogue files made in the test.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "catalog/catalogue_file.h"
#include "e2e/program_run.h"
#include "e2e/screens.h"

namespace sx::test {
namespace {

// Sixty asterisks, the line the program prints above and below each error message in the expected
// screens.
const std::string kStars(60, '*');

// A catalogue file of `stored` records named STARnnnn whose header counts `counted`.
std::string catalogue(const std::string& count, const std::string& id, int stored) {
    // The count goes in as already padded text, such as "       3" or "     ABC", so a test can
    // give a header a count that does not match the records or is not a number at all.
    std::string bytes = encodeHeader(count, id);
    for (int k = 1; k <= stored; ++k) {
        CatalogueRecord r;
        char name[16];
        std::snprintf(name, sizeof name, "STAR%04d", k);
        r.name1 = name;
        // Only record 2 gets a Name 3, so the listing can show that column both filled and blank.
        r.name3 = k == 2 ? "+12 3456" : "        ";
        // Right ascension is in hours. Record 1 gets 1.001 h, which is 0.001 × 3600 = 3.6 s past
        // the hour and lists as "1 00 03.6000"; each later record adds another 3.6 s.
        r.rightAscension = 1.0 + k / 1000.0;
        // The declination of -10.5 degrees lists as "-10 30 00.000".
        r.declination = -10.5;
        r.magnitude = 4.0f;
        bytes += encodeRecord(r);
    }
    return bytes;
}

// Presses F9, types the answers and any further keys, then presses F10 so the run ends, and keeps
// only the screen text.
std::string runF9(TempDirectory& dir, const std::string& answers, const std::string& after = "") {
    return runProgram(key::F9 + answers + after + key::F10, dir.path()).screen;
}

TEST(ChangeCatalogE2E, NumberedCataloguesOpenFromTheProgramsFolder) {
    TempDirectory dir;
    // The answers pick catalogue 4 and decline the listing. The numbered catalogues are found
    // beside the program, because the run's folder is a fresh empty directory.
    const std::string screen = runF9(dir, "4\nn\n");
    EXPECT_NE(screen.find("Enter catalog number or file name of catalog: 4\n"
                          "Successfully opened catalog file: MESSIER.CAT     \n"
                          "Catalog ID is: Messier objects from OpenNGC (CC-BY-SA-4.0), J2000.0        \n"
                          "Number of data records to be processed is:   110\n"
                          "Data for 110 objects now in memory.\n\n"
                          "Display list of all objects in catalog? [Yes / No]: n\n"),
              std::string::npos);

    // Catalogue 1 loads exactly 200 of STAR1.CAT's records.
    const std::string one = runF9(dir, "1\n\n");
    // The header of catalogue 1 counts 200 records, so all 200 are loaded.
    EXPECT_NE(one.find("Number of data records to be processed is:   200\nData for 200 objects now in memory."),
              std::string::npos);
    // An upper-case N also declines the listing.
    const std::string three = runF9(dir, "3\nN\n");
    EXPECT_NE(three.find("Successfully opened catalog file: RADIO1.CAT      \n"), std::string::npos);
}

TEST(ChangeCatalogE2E, CatalogueNumbersAndFileNames) {
    TempDirectory dir;
    const std::string user = "$USER.CAT       ";
    // Numbers 5 and 37 and the name 00000012.CAT all lead to $USER.CAT, shown padded to 16
    // characters. Here it does not exist yet, so each answer gets the framed error.
    for (const std::string answer : {"5", "37", "00000012.CAT"}) {
        const std::string screen = runF9(dir, answer + "\n");
        // The error starts right after the typed answer and sits between two star lines.
        EXPECT_NE(screen.find(answer + "\n" + kStars + "\n     Error opening catalog file: " + user + "\n" + kStars),
                  std::string::npos)
            << answer;
    }
    // A plain file name that is not there is refused the same way.
    const std::string mine = runF9(dir, "MY.CAT\n");
    EXPECT_NE(mine.find(kStars + "\n     Error opening catalog file: MY.CAT          \n" + kStars), std::string::npos);

    // Once the files exist, the same answers open them.
    dir.write("MY.CAT", catalogue("       3", "Three test stars, J2000.0", 3));
    dir.write("$USER.CAT", catalogue("       2", "User stars", 2));
    EXPECT_NE(runF9(dir, "MY.CAT\n\n").find("Data for   3 objects now in memory."), std::string::npos);
    // Catalogue 37 now opens the $USER.CAT written above.
    EXPECT_NE(runF9(dir, "37\n\n").find("Successfully opened catalog file: $USER.CAT       \n"), std::string::npos);
    // Nothing happens on a blank answer.
    const std::string blank = runF9(dir, "\n");
    // An empty answer opens nothing and prints no catalogue message at all.
    EXPECT_EQ(blank.find("catalog file"), std::string::npos);
}

TEST(ChangeCatalogE2E, TheListingOfASmallCatalogue) {
    TempDirectory dir;
    dir.write("MY.CAT", catalogue("       3", "Three test stars, J2000.0", 3));
    // "yes" asks for the listing, and the final empty line answers the pause that follows it.
    const std::string screen = runF9(dir, "MY.CAT\nyes\n\n");
    EXPECT_NE(screen.find("Display list of all objects in catalog? [Yes / No]: yes\n"
                          "                      Catalog File MY.CAT          \n"
                          "\n"
                          "Number   Name 1     Name 2     Name 3      RA (J2000.0)   DEC (J2000.0)\n"
                          "\n"
                          "    1   STAR0001                          1 00 03.6000   -10 30 00.000\n"
                          "    2   STAR0002              +12 3456    1 00 07.2000   -10 30 00.000\n"
                          "    3   STAR0003                          1 00 10.8000   -10 30 00.000\n" +
                          kPause),
              std::string::npos);
}

// Each header is refused after the file has opened: a count of zero, a count in letters, and an
// empty ID.
TEST(ChangeCatalogE2E, BadHeadersAreRefused) {
    for (const auto& [count, id] : {std::pair<std::string, std::string>{"       0", "Empty"},
                                    {"     ABC", "Letters"},
                                    {"       3", ""}}) {
        // Each case gets its own directory, so no BAD.CAT is left over from the case before.
        TempDirectory dir;
        dir.write("BAD.CAT", catalogue(count, id, 3));
        const std::string screen = runF9(dir, "BAD.CAT\n");
        EXPECT_NE(screen.find("Successfully opened catalog file: BAD.CAT         \n" + kStars +
                              "\n     Error in header record in catalog file: BAD.CAT         \n" + kStars),
                  std::string::npos)
            << count << "/" << id;
    }
}

TEST(ChangeCatalogE2E, AHeaderCountingMoreRecordsThanTheFileHolds) {
    TempDirectory dir;
    // The header promises 150 records, but only 120 are written after it.
    dir.write("SHORT.CAT", catalogue("     150", "Short", 120));
    const std::string screen = runF9(dir, "SHORT.CAT\ny\n\n");
    // Reading stops where the records run out. The error names record 122, and the expected
    // closing line spells "Objects" with a capital O.
    EXPECT_NE(screen.find("Number of data records to be processed is:   150\n" + kStars +
                          "\n     Error at record 122 in catalog file SHORT.CAT       \n" + kStars +
                          "\nData for 120 Objects now in memory.\n"),
              std::string::npos);
    // The listing shows what the file holds and says where it ends.
    EXPECT_NE(screen.find("  120   STAR0120"), std::string::npos);
    // The listing still runs to the header's count; at the first missing record it prints a single
    // marker line instead of records.
    EXPECT_NE(screen.find("  121   ** records from here on cannot be read from the file **\n" + kPause),
              std::string::npos);
}

TEST(ChangeCatalogE2E, ARecordOnALaterPageIsFoundByPaging) {
    TempDirectory dir;
    dir.write("BIG.CAT", catalogue("     250", "Big", 250));
    // Only the first 200 of BIG.CAT's 250 records are loaded. The keys after F9 ask for star 230
    // by its number and write its places to P.TXT.
    const ProgramRun run = runProgram(key::F9 + "BIG.CAT\n\n" + key::F2 + "P.TXT\n\n" + key::F3 + key::F2 + "230\n\n" +
                                          key::F10,
                                      dir.path());
    EXPECT_NE(run.screen.find("Data for 200 objects now in memory."), std::string::npos);
    const std::string file = dir.read("P.TXT");
    // The first line of the written file names STAR0230, so a record beyond the loaded 200 is
    // still reached.
    EXPECT_EQ(file.substr(0, file.find('\n')), "                         Astrometric Places of STAR0230");
}

TEST(ChangeCatalogE2E, AfterAFailedOpenTheBuiltInStarsAreStillFound) {
    TempDirectory dir;
    // Catalogue 5 is $USER.CAT, which does not exist in the fresh directory. The later search for
    // SIRIUS still has to succeed.
    const ProgramRun run =
        runProgram(key::F9 + "5\n" + key::F2 + "P.TXT\n\n" + key::F3 + key::F2 + "SIRIUS\n\n" + key::F10, dir.path());
    EXPECT_NE(run.screen.find("Error opening catalog file: $USER.CAT"), std::string::npos);
    const std::string file = dir.read("P.TXT");
    EXPECT_EQ(file.substr(0, file.find('\n')), "                         Astrometric Places of SIRIUS  ");
}

TEST(ChangeCatalogE2E, MessierNumbersAreFoundAsTyped) {
    // The same object is typed with no space, with a space, and in lower case; each must give the
    // heading "M 31".
    for (const std::string typed : {"M31", "M 31", "m31"}) {
        TempDirectory dir;
        runProgram(key::F9 + "4\n\n" + key::F2 + "P.TXT\n\n" + key::F3 + key::F2 + typed + "\n\n" + key::F10, dir.path());
        const std::string file = dir.read("P.TXT");
        EXPECT_EQ(file.substr(0, file.find('\n')), "                         Astrometric Places of M 31    ") << typed;
    }
}

TEST(ChangeCatalogE2E, StrangeRecordsListWithoutHarm) {
    TempDirectory dir;
    std::string bytes = encodeHeader("       3", "Strange");
    CatalogueRecord odd;
    // The high bytes reach the screen unchanged, but the control byte 0x01 is shown as "?".
    odd.name1 = "\x80\x81\xfe\xff\x01   ";  // not ASCII
    // Numbers that cannot be shown are listed as a row of asterisks.
    odd.rightAscension = std::numeric_limits<double>::quiet_NaN();
    odd.declination = std::numeric_limits<double>::infinity();
    bytes += encodeRecord(odd);
    CatalogueRecord normal;
    normal.name1 = "NORMAL  ";
    bytes += encodeRecord(normal);
    bytes += "half a record";  // a length that is not a multiple of 68
    dir.write("ODD.CAT", bytes);
    // After the listing, the keys ask for the place of object 1, the record that cannot be read.
    const ProgramRun run = runProgram(key::F9 + "ODD.CAT\ny\n\n" + key::F3 + key::F1 + "1\n\n" + key::F10, dir.path());
    // A normal exit shows that the odd bytes and numbers did not crash the program.
    EXPECT_EQ(run.exitStatus, 0);
    // Control bytes are not sent to the terminal.
    EXPECT_NE(run.screen.find("    1   \x80\x81\xfe\xff?                         ****************"
                              "****************\n"),
              std::string::npos);
    // The half record at the end counts as unreadable, so the listing stops at record 3.
    EXPECT_NE(run.screen.find("    3   ** records from here on cannot be read from the file **"), std::string::npos);
    // A record whose numbers are not numbers cannot be read: the catalogue stops before
    // it, and no place is made from it (nor from a star of the catalogue before).
    EXPECT_NE(run.screen.find("Error at record   2 in catalog file ODD.CAT"), std::string::npos);
    EXPECT_NE(run.screen.find("Name not found.  Try again."), std::string::npos);
    EXPECT_EQ(run.screen.find("Apparent Places of"), std::string::npos);
}

TEST(CatalogueMakerE2E, MakeAndListWithTheProgram) {
    TempDirectory dir;
    dir.write("in.csv",
              "name1,name2,name3,ra_hours,dec_degrees,pm_ra_s_per_century,pm_dec_arcsec_per_century,parallax_arcsec,"
              "radial_velocity_km_s,magnitude\n"
              "MY STAR,,,12.5,-30.25,0,0,0,0,5.5\n");
    // Path of the catalogue-making tool, given to the test by the build as a macro.
    const std::string sxcatalog = SX_SXCATALOG;
    // The single quotes keep the shell from expanding $USER, so the file really is named
    // $USER.CAT.
    EXPECT_EQ(std::system(("cd '" + dir.path() + "' && '" + sxcatalog + "' make in.csv '$USER.CAT' >/dev/null").c_str()), 0);
    EXPECT_EQ(std::system(("cd '" + dir.path() + "' && '" + sxcatalog + "' list '$USER.CAT' > out.csv").c_str()), 0);
    // Listing the made file gives back the input CSV byte for byte, header line included.
    EXPECT_EQ(dir.read("out.csv"), dir.read("in.csv"));

    dir.write("bad.csv", "header\nMY STAR,,,25,0,0,0,0,0,0\n");
    // The error message goes to stderr and is captured in err.txt.
    EXPECT_NE(std::system(("cd '" + dir.path() + "' && '" + sxcatalog + "' make bad.csv bad.cat 2>err.txt").c_str()), 0);
    EXPECT_EQ(dir.read("err.txt"), "sxcatalog: bad.csv: line 2: ra_hours outside 0 to 24 hours; nothing written\n");
    // A failed make leaves no output file behind.
    EXPECT_FALSE(dir.exists("bad.cat"));

    // The user's catalogue is catalogue 5.
    const std::string screen = runF9(dir, "5\ny\n\n");
    // The CSV's 12.5 hours lists as 12 30 00.0000, and its -30.25 degrees lists as -30 15 00.000.
    EXPECT_NE(screen.find("    1   MY STAR                          12 30 00.0000   -30 15 00.000"), std::string::npos);
}

}  // namespace
}  // namespace sx::test
