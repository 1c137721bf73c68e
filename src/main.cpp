#include <cstdio>
#include <cstring>
#include <exception>

#include "almanac.h"
#include "program.h"
#include "shell/menus.h"
#include "shell/terminal_console.h"

namespace {

void printUsage(std::FILE* to) {
    std::fputs(
        "Usage: starcodexarium [--help] [--version]\n"
        "\n"
        "An interactive astronomical almanac for the year 1994 in an 80 x 25 terminal.\n"
        "Choose an activity with the function keys F1 to F10 of the main menu; F10 quits.\n"
        "\n"
        "The initial values are read from the file SX.DFT in the current directory when it\n"
        "exists. When standard input is not a terminal, the program reads the bytes a\n"
        "terminal would send (F1 = ESC O P, F5 = ESC [ 1 5 ~, answers as lines) and ends\n"
        "as Quit does at the end of the input.\n"
        "\n"
        "  --help     show this text and exit\n"
        "  --version  show the version and exit\n",
        to);
}

}  // namespace

int main(int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        if (std::strcmp(argv[k], "--help") == 0 || std::strcmp(argv[k], "-h") == 0) {
            printUsage(stdout);
            return 0;
        }
        if (std::strcmp(argv[k], "--version") == 0) {
            std::printf("starcodexarium %s\n", sx::programVersion().c_str());
            return 0;
        }
        std::fprintf(stderr, "starcodexarium: unknown option '%s'\n", argv[k]);
        printUsage(stderr);
        return 2;
    }
    try {
        sx::TerminalConsole console;
        sx::Almanac almanac(console);
        return sx::runProgram(almanac);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "starcodexarium: %s\n", error.what());
        return 1;
    }
}
