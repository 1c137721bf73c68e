// What a real terminal program meets: huge and strange answers, files that cannot be
// written or are not files, and an output that goes away.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "e2e/program_run.h"
#include "e2e/screens.h"

namespace sx::test {
namespace {

TEST(FailureCasesE2E, ATenMegabyteAnswerIsCutAndAskedAgain) {
    TempDirectory dir;
    const std::string huge(10 * 1024 * 1024, 'x');
    const ProgramRun run = runProgram(key::F1 + key::F2 + huge + "\n\n45\n" + key::F7 + key::F10, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_LT(run.screen.size(), 100000u);  // the echo holds the kept part only
    EXPECT_NE(run.screen.find("Invalid character in input!  Try again."), std::string::npos);
    EXPECT_NE(run.screen.find("Enter latitude [\xf1" "dd.ddd]: 45\n"), std::string::npos);
}

TEST(FailureCasesE2E, NulBytesInNamesAndCommands) {
    TempDirectory dir;
    const std::string keys = key::F2 + std::string("A\0B", 3) + "\n\n" + key::F2 + "OUT.TXT\n" +
                             std::string("touch made\0; touch other", 24) + "\n" + key::F10;
    const ProgramRun run = runProgram(keys, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.screen.find("- the name contains a NUL character."), std::string::npos);
    EXPECT_FALSE(dir.exists("A"));
    EXPECT_NE(run.screen.find("Command contains a NUL character; not run."), std::string::npos);
    EXPECT_FALSE(dir.exists("made"));
    EXPECT_FALSE(dir.exists("other"));
}

TEST(FailureCasesE2E, AnOutputFileOnAFullDevice) {
    TempDirectory dir;
    const ProgramRun run = runProgram(key::F2 + "/dev/full\n\n" + key::F5 + "\n" + key::F10, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.screen.find("Output file /dev/full re - opened."), std::string::npos);
    EXPECT_NE(run.screen.find("Sidereal Times for Longitude W  90 00.0 * *\n"
                              "Error writing output file /dev/full - No space left on device.\n"
                              "Output file /dev/full closed.\n"),
              std::string::npos);
    // The report goes on on the screen.
    EXPECT_NE(run.screen.find("2449357.50000  1994 Jan  5"), std::string::npos);
}

TEST(FailureCasesE2E, DirectoriesWhereFilesAreExpected) {
    TempDirectory dir;
    std::filesystem::create_directory(dir.file("SX.DFT"));
    std::filesystem::create_directory(dir.file("CATS"));
    std::filesystem::create_directory(dir.file("OUT"));
    const ProgramRun run = runProgram(key::F9 + "CATS\n" + key::F2 + "OUT\n\n" + key::F10, dir.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.screen.find("Error reading file SX.DFT!!!"), std::string::npos);
    EXPECT_NE(run.screen.find("Error opening catalog file: CATS"), std::string::npos);
    EXPECT_NE(run.screen.find("Error opening output file OUT - Is a directory."), std::string::npos);
}

std::string escapedForSingleQuotes(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out;
}

// A shell line run with a bound: a hung program is killed after two minutes.
int runWithOutput(const std::string& shellLine) {
    const int status = std::system(("timeout 120 sh -c '" + escapedForSingleQuotes(shellLine) + "'").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FailureCasesE2E, AClosedOrBrokenStandardOutput) {
    TempDirectory dir;
    const std::string program = SX_PROGRAM;
    const std::string keys = "printf '\\033[15~\\n\\033[21~'";
    // Standard output closed: the run ends normally.
    EXPECT_EQ(runWithOutput("cd '" + dir.path() + "' && " + keys + " | '" + program + "' >&- 2>err1.txt"), 0);
    EXPECT_EQ(dir.read("err1.txt"), "");
    // A reader that goes away after a few bytes: a quiet end, by the broken pipe's signal
    // (status 141) or normally.
    const int status = runWithOutput("cd '" + dir.path() + "' && bash -c \"" + keys + " | '" + program +
                                     "' 2>err2.txt | head -c 10 >/dev/null; exit \\${PIPESTATUS[1]}\"");
    EXPECT_TRUE(status == 0 || status == 141) << status;
    EXPECT_EQ(dir.read("err2.txt"), "");
}

}  // namespace
}  // namespace sx::test
