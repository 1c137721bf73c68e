// What stands at an output path is never replaced by something else: a device or a FIFO
// is written through, a symbolic link keeps pointing at its target, the other names of a
// hard-linked file see the new content, a file the user could not write is refused, and
// a table and its companions appear together or not at all.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "e2e/program_run.h"

namespace sx::test {
namespace {

const std::vector<std::string> kPages = {"almanac", "--start", "2027-01-01", "--output", "X"};

// The program copied with its editions and catalogues into a folder everyone may read,
// for the runs as another user: the build's own folder may be private.
std::string programForAnotherUser(const TempDirectory& bin) {
    namespace fs = std::filesystem;
    const fs::path built = SX_PROGRAM;
    ::chmod(bin.path().c_str(), 0755);
    std::error_code error;
    fs::copy_file(built, fs::path(bin.path()) / "starcodexarium", error);
    for (const char* folder : {"editions", "catalogs"})
        fs::copy(built.parent_path() / folder, fs::path(bin.path()) / folder, fs::copy_options::recursive, error);
    return bin.file("starcodexarium");
}

mode_t typeOf(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

TEST(OutputPathsE2E, ADeviceAndAFifoAreWrittenThroughNotReplaced) {
    TempDirectory dir;
    // A character device of our own (the null device), where the system lets us make one.
    if (::mknod(dir.file("X").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", kPages);
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        EXPECT_EQ(typeOf(dir.file("X")), static_cast<mode_t>(S_IFCHR));
        ::unlink(dir.file("X").c_str());
    }
    // A FIFO with a reader waiting: the reader gets the pages, the FIFO stays. The reader
    // opens it before the program starts (the program refuses a FIFO nobody reads), and
    // every wait is bounded.
    ASSERT_EQ(::mkfifo(dir.file("X").c_str(), 0666), 0);
    const int readEnd = ::open(dir.file("X").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readEnd, 0);
    std::atomic<bool> done{false};
    std::future<std::string> reader = std::async(std::launch::async, [&] {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        char buffer[65536];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{readEnd, POLLIN, 0};
            ::poll(&p, 1, 50);
            const ssize_t n = ::read(readEnd, buffer, sizeof buffer);
            if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 && done.load()) break;
        }
        return got;
    });
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8", kPages);
    done = true;
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    ASSERT_EQ(reader.wait_for(std::chrono::seconds(100)), std::future_status::ready);
    EXPECT_NE(reader.get().find("Stars at 12h UT"), std::string::npos);
    ::close(readEnd);
    EXPECT_EQ(typeOf(dir.file("X")), static_cast<mode_t>(S_IFIFO));
    // With no reader it is refused at once rather than waited on for ever.
    const ProgramRun alone = runProgram("", dir.path(), "C.UTF-8", kPages);
    EXPECT_EQ(alone.exitStatus, 1);
    EXPECT_NE(alone.errors.find("a FIFO with no reader"), std::string::npos) << alone.errors;
    EXPECT_EQ(typeOf(dir.file("X")), static_cast<mode_t>(S_IFIFO));
}

TEST(OutputPathsE2E, LinksKeepTheirShape) {
    TempDirectory dir;
    // A symbolic link to a regular file: the link stays, its target gets the pages.
    dir.write("target", "old");
    ASSERT_EQ(::symlink("target", dir.file("X").c_str()), 0);
    EXPECT_EQ(runProgram("", dir.path(), "C.UTF-8", kPages).exitStatus, 0);
    EXPECT_EQ(typeOf(dir.file("X")), static_cast<mode_t>(S_IFLNK));
    EXPECT_NE(dir.read("target").find("Stars at 12h UT"), std::string::npos);
    ::unlink(dir.file("X").c_str());
    // A link to nothing is not followed.
    ASSERT_EQ(::symlink("nowhere", dir.file("X").c_str()), 0);
    const ProgramRun dangling = runProgram("", dir.path(), "C.UTF-8", kPages);
    EXPECT_EQ(dangling.exitStatus, 1);
    EXPECT_FALSE(dir.exists("nowhere"));
    ::unlink(dir.file("X").c_str());
    // A hard link: both names see the new pages.
    dir.write("X", "old");
    ASSERT_EQ(::link(dir.file("X").c_str(), dir.file("other").c_str()), 0);
    EXPECT_EQ(runProgram("", dir.path(), "C.UTF-8", kPages).exitStatus, 0);
    EXPECT_EQ(dir.read("other"), dir.read("X"));
    EXPECT_NE(dir.read("other").find("Stars at 12h UT"), std::string::npos);
    // A folder is refused.
    ASSERT_EQ(::mkdir(dir.file("F").c_str(), 0777), 0);
    const ProgramRun folder = runProgram("", dir.path(), "C.UTF-8", {"almanac", "--start", "2027-01-01", "--output", "F"});
    EXPECT_EQ(folder.exitStatus, 1);
    EXPECT_EQ(typeOf(dir.file("F")), static_cast<mode_t>(S_IFDIR));
}

// Run as another user in a folder everyone may write, a file that user could not write
// is not replaced (its folder would let a rename through).
TEST(OutputPathsE2E, AFileTheUserCouldNotWriteIsNotReplaced) {
    if (::geteuid() != 0 || std::system("command -v runuser >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root to run the program as another user";
    TempDirectory dir, bin;
    const std::string program = programForAnotherUser(bin);
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777 & ~01000), 0);
    dir.write("X", "the owner's");
    ASSERT_EQ(::chmod(dir.file("X").c_str(), 0444), 0);
    const std::string command = "cd '" + dir.path() + "' && timeout 120 runuser -u nobody -- '" + program +
                                "' almanac --start 2027-01-01 --output X 2>err.txt";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_EQ(dir.read("X"), "the owner's");
    EXPECT_NE(dir.read("err.txt").find("Cannot write X: Permission denied"), std::string::npos) << dir.read("err.txt");
}

// A name of the program's own standard output is written through it, as the shell
// opened it: what the shell wrote before and after stays.
TEST(OutputPathsE2E, StandardOutputNamedAsTheOutputKeepsWhatTheShellWrote) {
    TempDirectory dir;
    const std::string program = SX_PROGRAM;
    const std::string run = "timeout 120 '" + program + "' --year 2027 phenomena --only seasons --output /dev/stdout";
    ASSERT_EQ(std::system(("cd '" + dir.path() + "' && { echo BEFORE; " + run + "; echo AFTER; } > f 2>err").c_str()), 0)
        << dir.read("err");
    const std::string f = dir.read("f");
    EXPECT_EQ(f.rfind("BEFORE\n", 0), 0u) << f.substr(0, 80);
    EXPECT_NE(f.find("March equinox"), std::string::npos);
    EXPECT_EQ(f.substr(f.size() - 6), "AFTER\n");
    ASSERT_EQ(std::system(("cd '" + dir.path() + "' && echo header > log.txt && " + run + " >> log.txt").c_str()), 0);
    EXPECT_EQ(dir.read("log.txt").rfind("header\n", 0), 0u);
}

// Another user's file is written in place, as the shell's > writes it, and keeps its
// owner; files the shell could write are not refused.
TEST(OutputPathsE2E, AnotherUsersFileKeepsItsOwner) {
    if (::geteuid() != 0 || std::system("command -v runuser >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root to own files as another user";
    const struct passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    auto ownerOf = [](const std::string& path) {
        struct stat info{};
        return ::stat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
    };
    const std::string program = SX_PROGRAM;
    for (const mode_t mode : {0644, 0444}) {
        TempDirectory dir;
        dir.write("X", "nobody's");
        ASSERT_EQ(::chown(dir.file("X").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        ASSERT_EQ(::chmod(dir.file("X").c_str(), mode), 0);
        EXPECT_EQ(runProgram("", dir.path(), "C.UTF-8", kPages).exitStatus, 0);
        EXPECT_EQ(ownerOf(dir.file("X")), nobody->pw_uid) << std::oct << mode;
        EXPECT_NE(dir.read("X").find("Stars at 12h UT"), std::string::npos);
    }
    // As nobody: root's 666 file in a sticky folder everyone may write, and nobody's own
    // file in a folder nobody may not write.
    TempDirectory dir, bin;
    const std::string copied = programForAnotherUser(bin);
    ASSERT_EQ(std::system(("runuser -u nobody -- test -x '" + copied + "'").c_str()), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    dir.write("X", "root's");
    ASSERT_EQ(::chmod(dir.file("X").c_str(), 0666), 0);
    const std::string asNobody = "cd '" + dir.path() + "' && timeout 120 runuser -u nobody -- '" + copied +
                                 "' almanac --start 2027-01-01 --output ";
    EXPECT_EQ(std::system((asNobody + "X 2>/dev/null").c_str()), 0);
    EXPECT_EQ(ownerOf(dir.file("X")), 0u);
    EXPECT_NE(dir.read("X").find("Stars at 12h UT"), std::string::npos);
    ASSERT_EQ(::mkdir(dir.file("closed").c_str(), 0755), 0);
    dir.write("closed/Y", "nobody's own");
    ASSERT_EQ(::chown(dir.file("closed/Y").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    EXPECT_EQ(std::system((asNobody + "closed/Y 2>/dev/null").c_str()), 0);
    EXPECT_NE(dir.read("closed/Y").find("Stars at 12h UT"), std::string::npos);
}

TEST(OutputPathsE2E, ATableAndItsCompanionsAppearTogether) {
    TempDirectory dir;
    // The stars' file cannot be made (a folder stands there): none of the three appears.
    ASSERT_EQ(::mkdir(dir.file("jan-stars.csv").c_str(), 0777), 0);
    const ProgramRun run = runProgram("", dir.path(), "C.UTF-8",
                                      {"almanac", "--start", "2027-01-01", "--format", "csv", "--output", "jan.csv"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_NE(run.errors.find("jan-stars.csv"), std::string::npos) << run.errors;
    EXPECT_FALSE(dir.exists("jan.csv"));
    EXPECT_FALSE(dir.exists("jan-events.csv"));
    ::rmdir(dir.file("jan-stars.csv").c_str());
    EXPECT_EQ(runProgram("", dir.path(), "C.UTF-8",
                         {"almanac", "--start", "2027-01-01", "--format", "csv", "--output", "jan.csv"}).exitStatus, 0);
    for (const char* name : {"jan.csv", "jan-stars.csv", "jan-events.csv"}) EXPECT_TRUE(dir.exists(name)) << name;
}

// The catalogue maker's new file is made exclusively: a link planted where it would be
// made does not make it write the link's target.
TEST(OutputPathsE2E, TheCatalogueMakerFollowsNoPlantedLink) {
    TempDirectory dir;
    dir.write("in.csv",
              "name1,name2,name3,ra_hours,dec_degrees,pm_ra_s_per_century,pm_dec_arcsec_per_century,parallax_arcsec,"
              "radial_velocity_km_s,magnitude\n"
              "MY STAR,,,12.5,-30.25,0,0,0,0,5.5\n");
    dir.write("victim", "untouched");
    ASSERT_EQ(::symlink("victim", dir.file("MY.CAT.part").c_str()), 0);
    const std::string sxcatalog = SX_SXCATALOG;
    EXPECT_EQ(std::system(("cd '" + dir.path() + "' && '" + sxcatalog + "' make in.csv MY.CAT >/dev/null").c_str()), 0);
    EXPECT_EQ(dir.read("victim"), "untouched");
    EXPECT_TRUE(dir.exists("MY.CAT"));
}

}  // namespace
}  // namespace sx::test
