// Output files and the command line under faults: a reader that goes away, bytes from a
// catalogue file that would be terminal commands, output that cannot be written, and
// settings that the options would refuse.

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "e2e/program_run.h"

namespace sx::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A shell command line running the program (or sxcatalog) with a redirection.
ProgramRun shell(const std::string& directory, const std::string& command) {
    return runProgram("", directory, "C.UTF-8", {"-c", command}, "/bin/sh");
}

// The output file is a FIFO whose reader stops after 4 KB: the write that meets no reader
// is a write error like any other, and the program goes on to the end of its keys.
TEST(FaultsE2E, AnOutputFileWhoseReaderGoesAwayIsAWriteError) {
    TempDirectory dir;
    const std::string fifo = dir.file("OUT.TXT");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader opens first (without waiting for a writer), so that the program's open
    // finds it; it reads 4 KB and goes.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // not the program's
    ASSERT_GE(reader, 0);
    std::thread drain([reader] {
        std::size_t total = 0;
        char buffer[512];
        while (total < 4096) {
            pollfd p{reader, POLLIN, 0};
            if (::poll(&p, 1, 20000) <= 0) break;
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n < 0 && errno == EAGAIN) continue;
            if (n <= 0) break;
            total += static_cast<std::size_t>(n);
        }
        ::close(reader);
    });
    const std::string keys = key::F1 + key::F5 + "3000\n" + key::F7 + key::F2 + "OUT.TXT\n\n" + key::F5 + "\n" +
                             key::F3 + key::F1 + "MARS\n\n" + key::F3 + key::F5 + key::F10;
    const ProgramRun run = runProgram(keys, dir.path());
    drain.join();
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(contains(run.screen, "Error writing output file OUT.TXT - Broken pipe.")) << run.screen.substr(0, 200);
    EXPECT_TRUE(contains(run.screen, "Output file OUT.TXT closed."));
    // The run went on: the table to its end, the next report, and Quit.
    EXPECT_TRUE(contains(run.screen, "Apparent Places of MARS"));
    EXPECT_TRUE(contains(run.screen, "Stop - Program terminated."));
}

// A catalogue record whose name holds escape sequences: the command line's text and CSV
// show them as the screen does ('?'), so no file can clear or restyle the terminal.
TEST(FaultsE2E, ControlCharactersOfACatalogueNameNeverReachTheTerminal) {
    TempDirectory dir;
    dir.write("esc.csv",
              "name1,name2,name3,ra_hours,dec_degrees,pm_ra_s_per_century,pm_dec_arcsec_per_century,parallax_arcsec,"
              "radial_velocity_km_s,magnitude\n"
              "\x1b[2J,\x1b[5m,,12.5,-30.25,0,0,0,0,5.5\n");
    const std::string sxcatalog = SX_SXCATALOG;
    ASSERT_EQ(std::system(("cd '" + dir.path() + "' && '" + sxcatalog + "' make esc.csv ESC.CAT >/dev/null").c_str()), 0);
    for (const char* format : {"text", "csv"}) {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8",
                                          {"positions", "--catalog", "ESC.CAT", "--object", "1", "--format", format});
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        EXPECT_FALSE(contains(run.terminal, "\x1b")) << format;
    }
    // The text names the star in its title.
    {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", {"positions", "--catalog", "ESC.CAT", "--object", "1"});
        EXPECT_TRUE(contains(run.terminal, "Apparent Places of ?[2J"));
    }
    const ProgramRun listed = shell(dir.path(), "exec '" + sxcatalog + "' list ESC.CAT");
    EXPECT_FALSE(contains(listed.terminal, "\x1b"));
    EXPECT_TRUE(contains(listed.terminal, "?[2J,?[5m,"));
}

// Output that cannot be written is never reported as success: a full device, a closed
// standard output, in every command-line path of both programs.
TEST(FaultsE2E, StandardOutputThatCannotBeWrittenIsAFailure) {
    TempDirectory dir;
    const std::string program = SX_PROGRAM;
    const std::string sxcatalog = SX_SXCATALOG;
    struct Case {
        std::string command;
        std::string reason;
    };
    const Case cases[] = {
        {"'" + program + "' sidereal > /dev/full", "No space left on device"},
        {"'" + program + "' --editions > /dev/full", "No space left on device"},
        {"'" + program + "' --help > /dev/full", "No space left on device"},
        {"'" + program + "' --version > /dev/full", "No space left on device"},
        {"'" + program + "' riseset --help > /dev/full", "No space left on device"},
        {"'" + program + "' sidereal --format csv >&-", "Bad file descriptor"},
        {"'" + program + "' --editions >&-", "Bad file descriptor"},
        {"'" + sxcatalog + "' --help > /dev/full", "No space left on device"},
        {"'" + sxcatalog + "' list '" + std::string(SX_SOURCE_DIR) + "/catalogs/STAR1.CAT' >&-", "Bad file descriptor"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = shell(dir.path(), "exec " + c.command);
        EXPECT_EQ(run.exitStatus, 1) << c.command;
        EXPECT_TRUE(contains(run.errors, ": cannot write standard output: " + c.reason + "\n")) << c.command << run.errors;
    }
    // A reader that goes away early: a message, never the silent end of SIGPIPE.
    const ProgramRun piped = shell(dir.path(), "'" + program + "' sidereal --lines 20000 | head -c 10 > /dev/null");
    EXPECT_TRUE(contains(piped.errors, "starcodexarium: cannot write standard output: Broken pipe\n")) << piped.errors;
}

// On the command line a value of the settings file meets the range of its option; the
// interactive screens keep taking the file as it is.
TEST(FaultsE2E, SettingsTheOptionsWouldRefuseStopTheCommandLine) {
    TempDirectory dir;
    dir.write("SX.DFT",
              "Start date              940101.0\n"
              "Latitude                    40.0\n"
              "Longitude                  -90.0\n"
              "Interval                     1.0\n"
              "Lines                    5\n"
              "Time zone              999\n");
    const ProgramRun refused = runProgram("", dir.path(), "C.UTF-8", {"riseset", "--object", "SUN", "--format", "csv"});
    EXPECT_EQ(refused.exitStatus, 2);
    EXPECT_EQ(refused.terminal, "");
    EXPECT_TRUE(contains(refused.errors, "SX.DFT line 6: the time zone 999 is not from -24 to 24")) << refused.errors;
    // The option given in its place is used, and the file's value is not looked at.
    const ProgramRun overridden =
        runProgram("", dir.path(), "C.UTF-8", {"riseset", "--object", "SUN", "--zone", "1", "--format", "csv"});
    EXPECT_EQ(overridden.exitStatus, 0);
    EXPECT_TRUE(contains(overridden.terminal, "+01:00"));
}

// Memory that cannot be had is a message and exit status 1, not an abort. (The
// sanitizers' runtime needs more address space than the limit leaves: not under them.)
TEST(FaultsE2E, OutOfMemoryIsAMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizers reserve more address space than the limit";
#else
    TempDirectory dir;
    const std::string command = "cd '" + dir.path() + "' && (ulimit -v 20480; '" + SX_PROGRAM +
                                "' riseset --object MOON --start 1990-01-01 --lines 99999 --format csv >/dev/null 2>err.txt); echo $? > status.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.read("status.txt"), "1\n");
    EXPECT_EQ(dir.read("err.txt"), "starcodexarium: out of memory\n");
#endif
}

// Control bytes piped in an answer are echoed as the screen shows them, never raw.
TEST(FaultsE2E, ControlBytesOfAPipedAnswerAreNotEchoedRaw) {
    TempDirectory dir;
    const ProgramRun run = runProgram(key::F2 + std::string("1\0" "2\x07\n\n", 6) + key::F10, dir.path());
    EXPECT_EQ(run.terminal.find('\0'), std::string::npos);
    EXPECT_EQ(run.terminal.find('\x07'), std::string::npos);
    EXPECT_NE(run.terminal.find("1?2?"), std::string::npos) << run.terminal;
}

}  // namespace
}  // namespace sx::test
