#pragma once

#include <string>
#include <vector>

namespace sx::test {

// A fresh directory for one run, removed with everything in it afterwards.
class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

// What the poppler tools read of a PDF: its pages, its words, those within 18 pt of an
// edge, the pairs of words printed over each other, and whether every font is embedded.
struct PdfFacts {
    int pages = 0, words = 0, wordsOutsideMargins = 0;
    int wordsOverlapping = 0;  // pairs of words of one page whose boxes overlap
    bool fontsEmbedded = false;
};
PdfFacts pdfFacts(const TempDirectory& dir, const std::string& name);

struct ProgramRun {
    std::string terminal;  // everything the program wrote to its standard output
    // The same in code page 437, as the program composes its screens: under a UTF-8
    // locale the terminal's text converted back, which gives the program's bytes exactly;
    // under another locale what the terminal received.
    std::string screen;
    std::string errors;  // everything it wrote to its standard error
    int exitStatus = -1;
};

// Runs the program in `directory` with `input` as its standard input (a file, not a
// terminal), the given locale (UTF-8 unless told, as on most terminals), and the given
// arguments. A run that does not end within
// a minute is killed and reported as exit status -1. `program` replaces the built program
// (a copy of it elsewhere, beside other data files).
ProgramRun runProgram(const std::string& input, const std::string& directory, const std::string& locale = "C.UTF-8",
                      const std::vector<std::string>& arguments = {}, const std::string& program = {});

// The records of a CSV table, each split at its commas (the tables the tests read have
// no quoted commas), the line ends (CR LF) taken off.
std::vector<std::vector<std::string>> csvTable(const std::string& csv);

// The lines of a text, and a line's width in columns (UTF-8 characters).
std::vector<std::string> linesOf(const std::string& text);
std::size_t columnsOf(const std::string& line);

// Key bytes as a terminal of the xterm family sends them.
namespace key {
inline const std::string F1 = "\x1bOP";
inline const std::string F2 = "\x1bOQ";
inline const std::string F3 = "\x1bOR";
inline const std::string F4 = "\x1bOS";
inline const std::string F5 = "\x1b[15~";
inline const std::string F6 = "\x1b[17~";
inline const std::string F7 = "\x1b[18~";
inline const std::string F8 = "\x1b[19~";
inline const std::string F9 = "\x1b[20~";
inline const std::string F10 = "\x1b[21~";
inline const std::string F11 = "\x1b[23~";
inline const std::string AltF1 = "\x1b[1;3P";
}  // namespace key

}  // namespace sx::test
