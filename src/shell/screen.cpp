#include "shell/screen.h"

#include <optional>

#include "terminal/cp437.h"

namespace sx {

std::string shownFileName(const std::string& name) {
    const auto pair = name.find("  ");
    if (pair == std::string::npos) return {};
    return name.substr(0, pair + 1);
}

void Screen::writeRow(std::string_view lineText) {
    if (rowOpen_) console_.write("\n");
    if (lineText.size() > 1) {
        // Text from files (catalogue names) may hold control bytes; on the screen they
        // would be commands to the terminal, so they are shown as "?".
        console_.write(withoutControls(lineText.substr(1)));
    }
    rowOpen_ = true;
}

void Screen::show(const Line& line) { writeRow(line.text()); }

void Screen::show(std::string_view messageText) { show(messageLine(messageText)); }

void Screen::showEmpty(int count) {
    for (int k = 0; k < count; ++k) writeRow({});
}

void Screen::report(const Line& line) {
    console_.reportRowFollows();
    writeRow(line.text());
    reportToFile(line);
}

void Screen::reportToFile(const Line& line) {
    if (!outputFile_.isOpen()) return;
    const OutputFile::Result written = outputFile_.writeLine(line.text());
    if (written.ok) return;
    // The file is given up, what it holds stays, and the report goes on on the screen.
    outputFile_.close();
    const std::string shown = shownOutputFileName();
    show("Error writing output file " + shown + "- " + written.reason + ".");
    show("Output file " + shown + "closed.");
}


void Screen::prompt(std::string_view text) {
    lastPrompt_ = text;
    show(messageLine(text));
}

void Screen::endLine() {
    if (rowOpen_) console_.write("\n");
    rowOpen_ = false;
}

std::string Screen::readTypedAnswer(std::size_t maxLength, bool* tooLong) {
    if (!console_.typesUtf8()) {
        std::string answer = console_.readAnswer(maxLength, tooLong);
        rowOpen_ = false;  // the Enter that ended the answer ended the row
        return answer;
    }
    // Up to four bytes a character; the cut is by characters.
    bool more = false;
    const std::string typed = console_.readAnswer(4 * maxLength, &more);
    rowOpen_ = false;
    const std::string_view kept = utf8Prefix(typed, maxLength);
    if (tooLong != nullptr) *tooLong = more || kept.size() < typed.size();
    return std::string(kept);
}

std::string Screen::readAnswer(std::size_t maxLength, bool* tooLong) {
    for (;;) {
        bool more = false;
        std::string typed = readTypedAnswer(maxLength, &more);
        if (tooLong != nullptr) *tooLong = more;
        if (!console_.typesUtf8()) return typed;
        if (std::optional<std::string> text = cp437Exact(typed)) return *text;
        show("Only characters of code page 437 can be used.  Try again.");
        const std::string again = lastPrompt_;
        prompt(again);
    }
}

std::string Screen::shownTypedText(std::string_view typed) const {
    return console_.typesUtf8() ? cp437(typed) : std::string(typed);
}

std::string Screen::paddedTypedText(std::string typed, std::size_t width) const {
    const std::size_t length = console_.typesUtf8() ? utf8Length(typed) : typed.size();
    if (length < width) typed.append(width - length, ' ');
    return typed;
}

std::string Screen::shownOutputFileName() const { return shownTypedText(shownFileName(outputFileName_)); }

char Screen::readOneCharacter() {
    const std::string answer = readAnswer();
    return answer.empty() ? ' ' : answer.front();
}

int Screen::runCommand(const std::string& command) {
    endLine();
    const int status = console_.runCommand(command);
    rowOpen_ = false;
    return status;
}

}  // namespace sx
