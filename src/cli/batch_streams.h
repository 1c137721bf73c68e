#pragma once

#include <string>
#include <string_view>

#include "shell/screen.h"
#include "terminal/console.h"
#include "terminal/cp437.h"

namespace sx {

// Whether the terminal's (the locale's) character set is UTF-8: the text output and the
// messages are encoded as the screen would be.
bool localeIsUtf8();

// Code page 437 text for a stream: UTF-8, or plain ASCII for other locales.
std::string encoded(std::string_view text, bool utf8);

// The console of a batch run: what the program would show goes to standard error; there
// is nothing to read.
class ErrorStreamConsole final : public Console {
public:
    explicit ErrorStreamConsole(bool utf8) : utf8_(utf8) {}
    KeyPress readKey() override { throw EndOfInput{}; }
    std::string readAnswer(std::size_t, bool*) override { throw EndOfInput{}; }
    bool typesUtf8() const override { return utf8_; }
    void write(std::string_view text) override { pending_ += encoded(text, utf8_); }
    void flush() override;
    void hideCursor() override {}
    void showCursor() override {}
    int runCommand(const std::string&) override { return -1; }
    ~ErrorStreamConsole() override { flush(); }

private:
    bool utf8_;
    std::string pending_;
};

// Report lines on standard output, as the output file has them (the control column
// included), encoded as the screen is.
class StandardOutputLines final : public ReportLines {
public:
    explicit StandardOutputLines(bool utf8) : utf8_(utf8) {}
    // A name from a catalogue file may hold control bytes: they are shown as the screen
    // shows them, so that no file can send commands to the user's terminal.
    void report(const Line& line) override {
        const std::string& text = line.text();
        // Printable ASCII is the same bytes in every encoding: taken as it stands.
        bool plain = true;
        for (const char c : text) plain = plain && c >= 0x20 && c < 0x7F;
        if (plain) {
            text_ += text;
        } else {
            text_ += encoded(withoutControls(text), utf8_);
        }
        text_ += '\n';
        spill();
    }
    void raw(std::string_view bytes) override {
        text_ += bytes;
        spill();
    }
    // What is held written out now; the errno of a write that failed (0: none), kept.
    int flush();
    int error() const { return error_; }
    bool failed() const { return error_ != 0; }

private:
    // A long report goes out as it is made, a megabyte at a time, so that memory does not
    // grow with its length.
    static constexpr std::size_t kSpill = 1 << 20;
    void spill() {
        if (text_.size() >= kSpill) flush();
    }
    bool utf8_;
    std::string text_;
    int error_ = 0;
};

}  // namespace sx
