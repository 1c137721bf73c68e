#include "terminal/terminal_console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>

#include "terminal/cp437.h"
#include "terminal/process_setup.h"
#include "terminal/write_all.h"
#include "terminal/terminfo.h"

namespace sx {

namespace {

// How long the rest of an escape sequence may take to arrive after its Esc byte. Long
// enough for a sequence split over a slow ssh link, short enough that Esc feels at once.
constexpr int kEscapeTimeoutMs = 100;

// What a signal handler needs to give the terminal back. Handlers can reach no object,
// so this one record is process-wide; it is written only while no handler can run
// (before the handlers are installed) apart from `keyMode`, a sig_atomic_t flag.
struct TerminalRestore {
    bool haveModes = false;
    termios original{};   // the modes the program found, restored on exit
    termios line{};       // line mode: canonical input with echo
    termios key{};        // key mode: raw input, signals still delivered
    volatile sig_atomic_t keyMode = 0;
    volatile sig_atomic_t windowChanged = 0;  // SIGWINCH arrived
    volatile sig_atomic_t cursorHidden = 0;
    int outFd = -1;       // terminal for the cursor strings, or -1
    char cursorNormal[64] = {};
    std::size_t cursorNormalLength = 0;
    char cursorInvisible[64] = {};
    std::size_t cursorInvisibleLength = 0;
};

TerminalRestore restoreState;

// Async-signal-safe, and never blocks: a terminal that has stopped reading (a stalled
// link) must not hold off the signal. What cannot be written at once is given up, and
// the descriptor's flags are put back, as the terminal is shared with the shell.
void writeWithoutWaiting(int fd, const char* data, std::size_t length) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return;
    if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) return;
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    fcntl(fd, F_SETFL, flags);
}

// Async-signal-safe: gives the terminal its own modes and a visible cursor.
void giveTerminalBack() {
    if (restoreState.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &restoreState.original);
    if (restoreState.outFd >= 0 && restoreState.cursorNormalLength > 0)
        writeWithoutWaiting(restoreState.outFd, restoreState.cursorNormal, restoreState.cursorNormalLength);
}

extern "C" void onTerminatingSignal(int signalNumber) {
    const int savedErrno = errno;
    giveTerminalBack();
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
    errno = savedErrno;
}

// Ctrl-Z: give the terminal back while stopped, take it again on continuing.
extern "C" void onStopSignal(int) {
    const int savedErrno = errno;
    giveTerminalBack();
    signal(SIGTSTP, SIG_DFL);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(SIGTSTP);
    // Continued.
    signal(SIGTSTP, onStopSignal);
    if (restoreState.haveModes)
        tcsetattr(STDIN_FILENO, TCSANOW, restoreState.keyMode ? &restoreState.key : &restoreState.line);
    if (restoreState.outFd >= 0 && restoreState.cursorHidden && restoreState.cursorInvisibleLength > 0)
        writeWithoutWaiting(restoreState.outFd, restoreState.cursorInvisible, restoreState.cursorInvisibleLength);
    errno = savedErrno;
}

extern "C" void onWindowChange(int) { restoreState.windowChanged = 1; }

void copyCapability(const std::string& from, char (&to)[64], std::size_t& length) {
    length = std::min(from.size(), sizeof to);
    std::memcpy(to, from.data(), length);
}

void installSignalHandlers() {
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP}) {
        // A signal the program was started with ignored (a background job) stays ignored.
        struct sigaction current {};
        if (sigaction(s, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        action.sa_handler = s == SIGTSTP ? onStopSignal : onTerminatingSignal;
        sigaction(s, &action, nullptr);
    }
    // A changed window size interrupts the wait for a key (no SA_RESTART), so that the
    // size can be checked at once.
    action.sa_handler = onWindowChange;
    sigaction(SIGWINCH, &action, nullptr);
}

}  // namespace

int TerminalConsole::FdReader::next(int timeoutMs) {
    if (begin_ < end_) return buffer_[begin_++];
    if (ended_) return kEnd;
    for (;;) {
        if (timeoutMs >= 0) {
            pollfd p{fd_, POLLIN, 0};
            const int ready = ::poll(&p, 1, timeoutMs);
            if (ready == 0) return kTimeout;
            if (ready < 0) {
                if (errno == EINTR) {
                    if (interrupted) interrupted();
                    continue;
                }
                ended_ = true;
                return kEnd;
            }
        }
        const ssize_t n = ::read(fd_, buffer_.data(), buffer_.size());
        if (n > 0) {
            begin_ = 0;
            end_ = static_cast<std::size_t>(n);
            return buffer_[begin_++];
        }
        if (n < 0 && errno == EINTR) {
            if (interrupted) interrupted();
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd_, POLLIN, 0};
            ::poll(&p, 1, timeoutMs >= 0 ? timeoutMs : -1);
            continue;
        }
        // End of input, or an input that can no longer be read: both end the run.
        ended_ = true;
        return kEnd;
    }
}

TerminalConsole::TerminalConsole() {
    inputIsTerminal_ = ::isatty(STDIN_FILENO) == 1;
    outputIsTerminal_ = ::isatty(STDOUT_FILENO) == 1;

    // Only the character set is taken from the locale: numbers are always written with
    // a decimal point.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    translateToUtf8_ = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;

    const int describedFd = outputIsTerminal_ ? STDOUT_FILENO : STDIN_FILENO;
    TerminalCapabilities caps = loadTerminalCapabilities(describedFd);
    if (outputIsTerminal_) {
        // Without a description, the strings every ANSI terminal understands.
        cursorInvisible_ = caps.known ? caps.cursorInvisible : "\x1b[?25l";
        cursorNormal_ = caps.known ? caps.cursorNormal : "\x1b[?25h";
        restoreState.outFd = STDOUT_FILENO;
        copyCapability(cursorNormal_, restoreState.cursorNormal, restoreState.cursorNormalLength);
        copyCapability(cursorInvisible_, restoreState.cursorInvisible, restoreState.cursorInvisibleLength);
        // The terminal's line-drawing set where it describes one; a pipe gets plain ASCII.
        if (!caps.enterAlternate.empty() && !caps.exitAlternate.empty() && !caps.alternateChars.empty())
            lineDrawing_ = LineDrawing{caps.enterAlternate, caps.exitAlternate, caps.alternateChars};
    }
    decoder_ = KeyDecoder(std::move(caps.keys));

    if (inputIsTerminal_ && tcgetattr(STDIN_FILENO, &restoreState.original) == 0) {
        restoreState.line = restoreState.original;
        restoreState.line.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
        restoreState.line.c_iflag |= ICRNL;
        restoreState.key = restoreState.line;
        restoreState.key.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
        restoreState.key.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
        restoreState.key.c_cc[VMIN] = 1;
        restoreState.key.c_cc[VTIME] = 0;
        restoreState.haveModes = true;
        enterLineMode();
    }
    installSignalHandlers();
    if (outputIsTerminal_) {
        reader_.interrupted = [this] {
            if (restoreState.windowChanged == 0) return;
            restoreState.windowChanged = 0;
            noteSmallWindow();
            flush();
        };
        noteSmallWindow();
    }
}

void TerminalConsole::noteSmallWindow() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return;
    windowRows_ = size.ws_row;
    if (size.ws_col >= kScreenColumns && size.ws_row >= kScreenRows) {
        notedColumns_ = notedRows_ = 0;
        return;
    }
    if (size.ws_col == notedColumns_ && size.ws_row == notedRows_) return;
    notedColumns_ = size.ws_col;
    notedRows_ = size.ws_row;
    pending_ += "Note: the screens need a terminal of 80 x 25; this one is " + std::to_string(size.ws_col) + " x " +
                std::to_string(size.ws_row) + ".\n";
}

TerminalConsole::~TerminalConsole() {
    flush();
    if (cursorHidden_) showCursor();
    flush();
    if (restoreState.haveModes) tcsetattr(STDIN_FILENO, TCSANOW, &restoreState.original);
}

void TerminalConsole::enterKeyMode() {
    if (!restoreState.haveModes) return;
    restoreState.keyMode = 1;
    tcsetattr(STDIN_FILENO, TCSANOW, &restoreState.key);
}

void TerminalConsole::enterLineMode() {
    if (!restoreState.haveModes) return;
    tcsetattr(STDIN_FILENO, TCSANOW, &restoreState.line);
    restoreState.keyMode = 0;
}

KeyPress TerminalConsole::readKey() {
    rowsSinceReport_ = 0;
    counting_ = false;
    skipStops_ = false;
    flush();
    enterKeyMode();
    const auto key = decoder_.read(reader_, inputIsTerminal_ ? kEscapeTimeoutMs : -1);
    enterLineMode();
    if (!key) throw EndOfInput{};
    return *key;
}

std::string TerminalConsole::readAnswer(std::size_t maxLength, bool* tooLong) {
    rowsSinceReport_ = 0;
    counting_ = false;
    skipStops_ = false;
    // Typing wants a visible cursor, even where the screen hides it otherwise.
    const bool hidden = cursorHidden_ && outputIsTerminal_;
    if (hidden) pending_ += cursorNormal_;
    flush();
    LineEditing how;
    how.utf8 = translateToUtf8_;
    if (inputIsTerminal_) {
        // The line is edited here, not by the terminal, so that the sequences of function
        // and arrow keys are dropped instead of echoed into the answer.
        how.terminal = true;
        how.escapeTimeoutMs = kEscapeTimeoutMs;
        // The echo goes to the terminal the keys come from, also when the screen's text
        // is sent elsewhere (a file).
        const int echoFd = outputIsTerminal_ ? STDOUT_FILENO : STDIN_FILENO;
        how.echo = [echoFd](std::string_view text) { writeAll(echoFd, text); };
        enterKeyMode();
    }
    bool more = false;
    const auto answer = readAnswerLine(reader_, decoder_, maxLength, more, how);
    if (inputIsTerminal_) enterLineMode();
    if (hidden) pending_ += cursorInvisible_;
    if (!answer) throw EndOfInput{};
    if (tooLong != nullptr) *tooLong = more;
    if (!inputIsTerminal_) {
        // The answer as a terminal would have echoed it, in the terminal's own encoding,
        // its control bytes shown as the screen shows them (NUL and BEL are no text).
        const std::string shown = withoutControls(*answer);
        pending_ += translateToUtf8_ ? shown : narrowFromCp437(shown, LineDrawing{});
        pending_ += '\n';
    }
    return *answer;
}

void TerminalConsole::write(std::string_view text) {
    // A long report stops at each full window when a person reads it at a terminal; the
    // line ends from the report's first row on are counted for it (the empty rows that
    // scroll the menu away, and the menus themselves, are not).
    const bool paging = inputIsTerminal_ && outputIsTerminal_ && windowRows_ >= 3 && counting_;
    std::size_t from = 0;
    while (paging && from < text.size()) {
        const std::size_t end = text.find('\n', from);
        if (end == std::string_view::npos) break;
        appendScreenText(text.substr(from, end - from));
        from = end + 1;
        if (rowsSinceReport_ >= windowRows_ - 2 && !skipStops_) {
            stopAtFullWindow();  // its prompt line stands for this line end
        } else {
            pending_ += '\n';
            ++rowsSinceReport_;
        }
    }
    appendScreenText(text.substr(from));
}

void TerminalConsole::appendScreenText(std::string_view text) {
    if (translateToUtf8_) {
        pending_ += utf8FromCp437(text);
    } else {
        pending_ += narrowFromCp437(text, lineDrawing_);
    }
}

void TerminalConsole::reportRowFollows() {
    if (counting_) return;
    counting_ = true;
    rowsSinceReport_ = -1;  // the line end before the row brings it to row 0
}

void TerminalConsole::stopAtFullWindow() {
    // The window is full from the first report row (or the last stop) on: with the prompt
    // line it shows them all. A key shows the next window; Esc or q lets the rest of the
    // report run on without stopping. The prompt line is then cleared and the report
    // goes on on it.
    pending_ += "\n-- More --  any key: the next window;  Esc or q: to the end";
    flush();
    enterKeyMode();
    const auto key = decoder_.read(reader_, kEscapeTimeoutMs);
    enterLineMode();
    if (!key || key->scanCode == scan::kEsc || key->charCode == 0x1B || key->charCode == 'q' || key->charCode == 'Q')
        skipStops_ = true;
    pending_ += "\r" + std::string(kScreenColumns - 1, ' ') + "\r";
    rowsSinceReport_ = 0;
}

void TerminalConsole::flush() {
    if (restoreState.windowChanged != 0 && outputIsTerminal_) {
        restoreState.windowChanged = 0;
        noteSmallWindow();
    }
    if (pending_.empty()) return;
    writeAll(STDOUT_FILENO, pending_);
    pending_.clear();
}

void TerminalConsole::hideCursor() {
    cursorHidden_ = true;
    restoreState.cursorHidden = 1;
    if (outputIsTerminal_) pending_ += cursorInvisible_;
}

void TerminalConsole::showCursor() {
    cursorHidden_ = false;
    restoreState.cursorHidden = 0;
    if (outputIsTerminal_) pending_ += cursorNormal_;
}

int TerminalConsole::runCommand(const std::string& command) {
    const bool wasHidden = cursorHidden_;
    if (wasHidden) showCursor();
    flush();

    // As system() does: the program ignores Ctrl-C and Ctrl-\ while the command runs, so
    // that they stop the command and not the almanac.
    struct sigaction ignore {};
    struct sigaction oldInt {};
    struct sigaction oldQuit {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    int status = -1;
    const pid_t child = ::fork();
    if (child == 0) {
        signal(SIGINT, SIG_DFL);
        signal(SIGQUIT, SIG_DFL);
        signal(SIGTSTP, SIG_DFL);
        restoreDefaultSignals();
        if (!inputIsTerminal_) {
            // A scripted run's remaining keys belong to the almanac, not to the command.
            const int devNull = ::open("/dev/null", O_RDONLY);
            if (devNull >= 0) {
                ::dup2(devNull, STDIN_FILENO);
                ::close(devNull);
            }
        }
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child > 0) {
        int wstatus = 0;
        while (::waitpid(child, &wstatus, 0) < 0) {
            if (errno != EINTR) break;
        }
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    if (wasHidden) hideCursor();
    return status;
}

}  // namespace sx
