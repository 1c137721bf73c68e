#include "shell/file_output.h"

#include "shell/menus.h"

namespace sx {

namespace {

// The path to open: the name as typed, without the blanks that pad it to 40 columns.
std::string pathOf(const std::string& name) {
    const auto last = name.find_last_not_of(' ');
    return last == std::string::npos ? std::string{} : name.substr(0, last + 1);
}

void reportCloseFailure(Screen& screen, const OutputFile::Result& closed) {
    if (closed.ok) return;
    screen.show("Error closing output file " + screen.shownOutputFileName() + "- " + closed.reason + ".");
}

}  // namespace

void outputFileToggle(Screen& screen) {
    if (screen.outputFile().isOpen()) {
        const std::string shown = screen.shownOutputFileName();
        screen.show("Output file " + shown + "closed.");
        screen.show("No more data will be added until file is re - opened.");
        const OutputFile::Result closed = screen.outputFile().close();
        reportCloseFailure(screen, closed);
    } else {
        screen.showEmpty(2);
        screen.prompt(" Enter name of output file: ");
        screen.showCursor();
        // The name stays in the bytes typed: the file is created under the name the user
        // sees in the terminal.
        const std::string name = screen.paddedTypedText(screen.readTypedAnswer(Screen::kFileNameLength),
                                                        Screen::kFileNameLength);
        screen.hideCursor();
        const std::string path = pathOf(name);
        if (path.empty()) return;

        screen.setOutputFileName(name);
        const std::string shown = screen.shownOutputFileName();
        if (OutputFile::exists(path)) {
            const OutputFile::Result opened = screen.outputFile().openForAppend(path);
            if (opened.ok) {
                screen.show("Output file " + shown + "re - opened.");
                screen.show("Data will be appended to bottom of file.");
            } else {
                screen.show("Error opening output file " + shown + "- " + opened.reason + ".");
            }
        } else {
            const OutputFile::Result created = screen.outputFile().create(path);
            if (created.ok) {
                screen.show("Output file " + shown + "created.");
            } else {
                screen.show("Error creating output file " + shown + "- " + created.reason + ".");
            }
        }
    }
    screen.showEmpty();
    pausePrompt(screen);
}

void closeOutputFile(Screen& screen) {
    if (!screen.outputFile().isOpen()) return;
    const OutputFile::Result closed = screen.outputFile().close();
    reportCloseFailure(screen, closed);
}

void quitScreen(Screen& screen) {
    closeOutputFile(screen);
    screen.showEmpty(25);
    screen.showCursor();
    screen.show("Stop - Program terminated.");
    screen.endLine();
    screen.console().flush();
}

}  // namespace sx
