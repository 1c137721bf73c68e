#include "shell/screen.h"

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
        std::string shown(lineText.substr(1));
        for (char& c : shown) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F) c = '?';
        }
        console_.write(shown);
    }
    rowOpen_ = true;
}

void Screen::show(const Line& line) { writeRow(line.text()); }

void Screen::show(std::string_view messageText) { show(messageLine(messageText)); }

void Screen::showEmpty(int count) {
    for (int k = 0; k < count; ++k) writeRow({});
}

void Screen::report(const Line& line) {
    writeRow(line.text());
    if (!session_.outputFileOpen) return;
    const OutputFile::Result written = outputFile_.writeLine(line.text());
    if (written.ok) return;
    // The file is given up, what it holds stays, and the report goes on on the screen.
    outputFile_.close();
    session_.outputFileOpen = false;
    const std::string shown = shownFileName(outputFileName_);
    show("Error writing output file " + shown + "- " + written.reason + ".");
    show("Output file " + shown + "closed.");
}

void Screen::reportEmpty(int count) {
    for (int k = 0; k < count; ++k) report(Line{});
}

void Screen::prompt(std::string_view text) { show(messageLine(text)); }

void Screen::endLine() {
    if (rowOpen_) console_.write("\n");
    rowOpen_ = false;
}

std::string Screen::readAnswer(std::size_t maxLength, bool* tooLong) {
    std::string answer = console_.readAnswer(maxLength, tooLong);
    rowOpen_ = false;  // the Enter that ended the answer ended the row
    return answer;
}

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
