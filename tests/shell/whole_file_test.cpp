// A file written whole or not at all, in this process: the new file beside the path is
// made exclusively, a long name still fits, files that belong together are put back when
// one of them cannot take its place, a name of an open descriptor is written through it,
// and a signal leaves no new file behind.
#include "shell/whole_file.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "e2e/program_run.h"

namespace sx {
namespace {

using test::TempDirectory;

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

TEST(WholeFile, TheNewFileIsMadeExclusivelyBesideThePath) {
    TempDirectory dir;
    // Something planted at the first name the new file would take: a file and a link to a
    // victim. Neither is written; the new file takes another name.
    const std::string first = dir.file(".X.partial-" + std::to_string(::getpid()) + "-0");
    dir.write("victim", "untouched");
    ASSERT_EQ(::symlink(dir.file("victim").c_str(), first.c_str()), 0);
    dir.write(".X.partial-" + std::to_string(::getpid()) + "-1", "planted");
    EXPECT_TRUE(writeWholeFile(dir.file("X"), "content").ok);
    EXPECT_EQ(dir.read("X"), "content");
    EXPECT_EQ(dir.read("victim"), "untouched");
    EXPECT_EQ(dir.read(".X.partial-" + std::to_string(::getpid()) + "-1"), "planted");
}

TEST(WholeFile, ANameNearTheLongestAFolderTakesIsWritten) {
    TempDirectory dir;
    const std::string name(250, 'n');
    const FileResult written = writeWholeFile(dir.file(name), "content");
    EXPECT_TRUE(written.ok) << written.reason;
    EXPECT_EQ(dir.read(name), "content");
    EXPECT_EQ(namesIn(dir.path()).size(), 1u);
}

TEST(WholeFile, FilesThatBelongTogetherArePutBackWhenOneCannotTakeItsPlace) {
    TempDirectory dir;
    dir.write("a.csv", "old a");
    WholeFile a, b, c;
    ASSERT_TRUE(a.open(dir.file("a.csv")).ok);
    ASSERT_TRUE(b.open(dir.file("b.csv")).ok);
    ASSERT_TRUE(c.open(dir.file("c.csv")).ok);
    for (WholeFile* f : {&a, &b, &c}) ASSERT_TRUE(f->write("new").ok);
    // After the third was opened its path became a folder with something in it: it
    // cannot be replaced, and the first two must not stay replaced either.
    ASSERT_EQ(::mkdir(dir.file("c.csv").c_str(), 0777), 0);
    dir.write("c.csv/inside", "");
    const FileResult together = commitTogether({&a, &b, &c});
    EXPECT_FALSE(together.ok);
    EXPECT_NE(together.reason.find("c.csv"), std::string::npos) << together.reason;
    EXPECT_EQ(dir.read("a.csv"), "old a");
    EXPECT_FALSE(dir.exists("b.csv"));
    std::vector<std::string> names = namesIn(dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.csv", "c.csv"}));
}

TEST(WholeFile, ANameOfAnOpenDescriptorIsWrittenThroughIt) {
    TempDirectory dir;
    dir.write("log.txt", "header\n");
    // As a shell's >> opens it.
    const int fd = ::open(dir.file("log.txt").c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const std::string& name : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
        const FileResult written = writeWholeFile(name, "body\n");
        EXPECT_TRUE(written.ok) << name << ": " << written.reason;
    }
    ::close(fd);
    EXPECT_EQ(dir.read("log.txt"), "header\nbody\nbody\n");
    EXPECT_EQ(namesIn(dir.path()).size(), 1u);
    // A descriptor that is not open is refused, and nothing is made.
    EXPECT_FALSE(writeWholeFile("/dev/fd/999", "x").ok);
}

TEST(WholeFile, ASignalThatEndsTheProgramLeavesNoNewFile) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        TempDirectory dir;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WholeFile file;
            if (!file.open(dir.file("X")).ok || !file.write(std::string(1 << 20, 'x')).ok) _exit(3);
            ::raise(signalNumber);
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_TRUE(namesIn(dir.path()).empty()) << namesIn(dir.path()).front();
    }
}

}  // namespace
}  // namespace sx
