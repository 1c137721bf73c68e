#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "terminal/console.h"
#include "shell/line.h"
#include "shell/output_file.h"

namespace sx {

// The screen as the activities write it: a sequence of lines that scrolls and is never
// cleared. Column 1 of a line is the control column, not shown; the line break that ends
// a line is written only when the next line starts, so that a 25-line screen fills the 25
// rows with the cursor behind its last line, and a prompt keeps its answer on its row.
//
// Report lines (titles, headings, data) go to the screen and, while the output file is
// open, to the file as well; menus, prompts and messages go to the screen only.
class Screen final : public ReportLines {
public:
    // The longest answer line kept; the rest of a longer line is read and dropped.
    static constexpr std::size_t kAnswerLength = 256;
    // Columns of the output file's name as the user typed it.
    static constexpr std::size_t kFileNameLength = 40;

    explicit Screen(Console& console) : console_(console) {}

    // Screen-only lines: menus, messages, empty lines.
    void show(const Line& line);
    void show(std::string_view messageText);  // see messageLine()
    void showEmpty(int count = 1);

    // Report lines: the screen, then the output file while it is open.
    void report(const Line& line) override;
    // A report line into the output file alone (shown on the screen otherwise, laid out
    // for it); a failure closes the file with a message, as report() does.
    void reportToFile(const Line& line);

    // A prompt: a line that stays open for the answer typed behind it.
    void prompt(std::string_view text);
    // Ends the current line now, so that what follows starts on the next row.
    void endLine();

    // An answer in code page 437, at most maxLength characters; *tooLong tells whether
    // more was typed. Under a UTF-8 locale the typed text is converted; an answer with a
    // character code page 437 lacks is refused with a message and asked for again.
    std::string readAnswer(std::size_t maxLength = kAnswerLength, bool* tooLong = nullptr);
    // An answer as the bytes typed (a file name, a command), at most maxLength
    // characters.
    std::string readTypedAnswer(std::size_t maxLength = kAnswerLength, bool* tooLong = nullptr);
    // Typed bytes as the screen shows them (code page 437).
    std::string shownTypedText(std::string_view typed) const;
    // Typed bytes followed by blanks up to `width` characters.
    std::string paddedTypedText(std::string typed, std::size_t width) const;
    // A question answered by one character (a yes/no or a one-letter choice): one answer
    // line is read and its first character taken; an empty line is a blank.
    char readOneCharacter();
    KeyPress readKey() { return console_.readKey(); }
    void hideCursor() { console_.hideCursor(); }
    void showCursor() { console_.showCursor(); }
    // Runs a command line typed by the user; its output appears below the current line.
    int runCommand(const std::string& command);

    Console& console() { return console_; }

    // The output file and its name (kFileNameLength columns, blank-padded, in the bytes
    // typed), and the name as the messages show it (see shownFileName).
    OutputFile& outputFile() { return outputFile_; }
    const std::string& outputFileName() const { return outputFileName_; }
    std::string shownOutputFileName() const;
    void setOutputFileName(std::string name) { outputFileName_ = std::move(name); }

private:
    void writeRow(std::string_view lineText);

    Console& console_;
    OutputFile outputFile_;
    std::string outputFileName_ = std::string(kFileNameLength, ' ');
    bool rowOpen_ = false;  // the current row holds a line that has not been ended
    std::string lastPrompt_;  // asked again after an answer that was refused
};

// The name of the output file as the messages show it: its first k characters, k being
// the column of the first pair of adjacent blanks in the 40 columns (nothing when none).
std::string shownFileName(const std::string& name);

}  // namespace sx
