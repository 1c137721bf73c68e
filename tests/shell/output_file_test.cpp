#include "shell/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>

#include "e2e/program_run.h"

namespace sx {
namespace {

constexpr int kLinesEach = 10000;

// One writer in a child process: waits for `go`, then writes its lines, each tagged with
// the writer's letter. Exits 0 when every write succeeded.
[[noreturn]] void writeLines(const std::string& path, bool create, char tag, int ready, int go) {
    OutputFile file;
    const OutputFile::Result opened = create ? file.create(path) : file.openForAppend(path);
    char byte = 'r';
    if (::write(ready, &byte, 1) != 1 || ::read(go, &byte, 1) != 1 || !opened.ok) _exit(2);
    for (int k = 0; k < kLinesEach; ++k) {
        const std::string line = std::string(1, tag) + " line " + std::to_string(k) + " " + std::string(60, tag);
        if (!file.writeLine(line).ok) _exit(3);
    }
    _exit(file.close().ok ? 0 : 4);
}

// A writer that takes no lock, as a shell's ">>" appends: the file opened with O_APPEND,
// each line one write.
[[noreturn]] void appendLikeAShell(const std::string& path, char tag, int ready, int go) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    char byte = 'r';
    if (::write(ready, &byte, 1) != 1 || ::read(go, &byte, 1) != 1 || fd < 0) _exit(2);
    for (int k = 0; k < kLinesEach; ++k) {
        const std::string line = std::string(1, tag) + " line " + std::to_string(k) + " " + std::string(60, tag) + "\n";
        if (::write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
    }
    _exit(::close(fd) == 0 ? 0 : 4);
}

// Three programs write one output file at once, the first having created it, the second
// having opened it to append, the third a shell's ">>" that takes no lock: every line of
// each is in the file, whole (each of the program's writes goes to the end of the file,
// wherever the others have left it).
TEST(OutputFile, ThreeWritersAtOnceLoseNoLine) {
    test::TempDirectory dir;
    const std::string path = dir.file("OUT.TXT");
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t creator = ::fork();
    if (creator == 0) writeLines(path, true, 'A', ready[1], go[0]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // the file exists now
    const pid_t appender = ::fork();
    if (appender == 0) writeLines(path, false, 'B', ready[1], go[0]);
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    const pid_t shell = ::fork();
    if (shell == 0) appendLikeAShell(path, 'C', ready[1], go[0]);
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ASSERT_EQ(::write(go[1], "ggg", 3), 3);  // all start together
    int status = 0;
    for (const pid_t writer : {creator, appender, shell}) {
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);

    std::istringstream in(dir.read("OUT.TXT"));
    std::set<std::string> seen;
    std::string line;
    int broken = 0;
    while (std::getline(in, line)) {
        const char tag = line.empty() ? '?' : line[0];
        const std::size_t number = line.find(' ', 7);
        if ((tag != 'A' && tag != 'B' && tag != 'C') || number == std::string::npos ||
            line.substr(number + 1) != std::string(60, tag)) {
            ++broken;
            continue;
        }
        seen.insert(line.substr(0, number));
    }
    EXPECT_EQ(broken, 0);
    EXPECT_EQ(seen.size(), 3u * kLinesEach);
}

}  // namespace
}  // namespace sx
