#include "e2e/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include "terminal/cp437.h"

namespace sx::test {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::size_t columnsOf(const std::string& line) {
    std::size_t columns = 0;
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return columns;
}

std::vector<std::vector<std::string>> csvTable(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        std::stringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

TempDirectory::TempDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sx-e2e-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDirectory::write(const std::string& name, const std::string& content) const {
    std::ofstream out(file(name), std::ios::binary);
    out << content;
}

std::string TempDirectory::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TempDirectory::exists(const std::string& name) const { return std::filesystem::exists(file(name)); }

ProgramRun runProgram(const std::string& input, const std::string& directory, const std::string& locale,
                      const std::vector<std::string>& arguments, const std::string& program) {
    const std::string inputPath = directory + "/.keys";
    const std::string errorsPath = directory + "/.errors";
    {
        std::ofstream out(inputPath, std::ios::binary);
        out << input;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");

    std::vector<std::string> argStrings = {program.empty() ? std::string(SX_PROGRAM) : program};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = {"PATH=/usr/bin:/bin", "LC_ALL=" + locale, "TERM=dumb",
                                           "ASAN_OPTIONS=detect_leaks=1", "HOME=" + directory};
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(directory.c_str()) != 0) _exit(126);
        const int in = ::open(inputPath.c_str(), O_RDONLY);
        if (in < 0) _exit(126);
        ::dup2(in, STDIN_FILENO);
        ::dup2(pipeFds[1], STDOUT_FILENO);
        const int errors = ::open(errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (errors < 0) _exit(126);
        ::dup2(errors, STDERR_FILENO);
        ::close(errors);
        ::close(in);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        ::execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    ::close(pipeFds[1]);

    ProgramRun run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    bool killed = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(child, SIGKILL);
            killed = true;
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        run.terminal.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitStatus = (!killed && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
    std::remove(inputPath.c_str());
    run.screen = locale.find("UTF-8") != std::string::npos ? cp437(run.terminal) : run.terminal;
    {
        std::ifstream errors(errorsPath, std::ios::binary);
        std::ostringstream text;
        text << errors.rdbuf();
        run.errors = text.str();
    }
    std::remove(errorsPath.c_str());
    return run;
}

PdfFacts pdfFacts(const TempDirectory& dir, const std::string& name) {
    PdfFacts facts;
    const std::string file = dir.file(name);
    if (std::system(("pdfinfo '" + file + "' > '" + file + ".info'").c_str()) != 0) return facts;
    std::smatch pages;
    const std::string info = dir.read(name + ".info");
    if (std::regex_search(info, pages, std::regex("Pages: +([0-9]+)"))) facts.pages = std::stoi(pages[1]);
    if (std::system(("pdffonts '" + file + "' > '" + file + ".fonts'").c_str()) != 0) return facts;
    std::istringstream fonts(dir.read(name + ".fonts"));
    int listed = 0, embedded = 0;
    for (std::string line; std::getline(fonts, line);) {
        if (line.find("TrueType") == std::string::npos && line.find("Type 1") == std::string::npos) continue;
        ++listed;
        embedded += std::regex_search(line, std::regex(" yes +yes +(yes|no) +[0-9]"));
    }
    facts.fontsEmbedded = listed >= 2 && embedded == listed;
    if (std::system(("pdftotext -bbox '" + file + "' '" + file + ".html'").c_str()) != 0) return facts;
    const std::string boxes = dir.read(name + ".html");
    const std::regex page("page width=\"([0-9.]+)\" height=\"([0-9.]+)\"");
    const std::regex word("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\"");
    std::smatch size;
    if (!std::regex_search(boxes, size, page)) return facts;
    const double width = std::stod(size[1]), height = std::stod(size[2]);
    struct Box {
        double x0, y0, x1, y1;
    };
    std::vector<Box> onPage;
    auto countOverlaps = [&] {
        // A tenth of a point of contact is the fonts' own bearings, not an overprint.
        for (std::size_t i = 0; i < onPage.size(); ++i)
            for (std::size_t j = i + 1; j < onPage.size(); ++j) {
                const Box& a = onPage[i];
                const Box& b = onPage[j];
                facts.wordsOverlapping += a.x0 < b.x1 - 0.1 && b.x0 < a.x1 - 0.1 && a.y0 < b.y1 - 0.1 && b.y0 < a.y1 - 0.1;
            }
        onPage.clear();
    };
    std::size_t pageEnd = boxes.find("</page>");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
        const std::smatch& w = *it;
        while (pageEnd != std::string::npos && static_cast<std::size_t>(w.position(0)) > pageEnd) {
            countOverlaps();
            pageEnd = boxes.find("</page>", pageEnd + 1);
        }
        ++facts.words;
        facts.wordsOutsideMargins += std::stod(w[1]) < 18.0 || std::stod(w[2]) < 18.0 || std::stod(w[3]) > width - 18.0 ||
                                     std::stod(w[4]) > height - 18.0;
        onPage.push_back(Box{std::stod(w[1]), std::stod(w[2]), std::stod(w[3]), std::stod(w[4])});
    }
    countOverlaps();
    return facts;
}


}  // namespace sx::test
