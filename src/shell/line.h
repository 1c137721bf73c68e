#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sx {

// One screen or report line, composed with the edit descriptors of the system's layouts:
//   i(w, v)      Iw    integer right-justified in w columns
//   i(w, m, v)   Iw.m  the same with at least m digits, zero-filled
//   f(w, d, v)   Fw.d  fixed point, w columns, d decimals, rounded to nearest
//   a(w, s)      Aw    text in w columns: the first w characters, or blanks then the text
//   a(s)         A     text in as many columns as it has characters (also literals)
//   x(n)         nX    move n columns right
//   t(c)         Tc    continue at column c (writing there replaces what stands)
//   sp(), ss()   SP,SS a plus sign before positive numbers from here on, or not
// A number that does not fit its field is shown as a field of asterisks. Column 1 is the
// control column: the screen does not show it, the output file receives the whole line.
// Texts are code page 437 bytes (see cp437()).
class Line {
public:
    Line() = default;

    Line& i(int width, std::int64_t value);
    Line& i(int width, int minDigits, std::int64_t value);
    Line& f(int width, int decimals, double value);
    Line& a(int width, std::string_view text);
    Line& a(std::string_view text);
    Line& x(int columns);
    Line& t(int column);
    Line& sp();
    Line& ss();

    // The composed characters, from column 1 up to the last column written.
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }

private:
    void put(std::string_view field);

    std::string text_;
    std::size_t position_ = 0;  // 0-based column of the next character
    bool plusSign_ = false;
};

// Where a report's lines go: the screen and the output file in the interactive program,
// standard output in a batch run.
class ReportLines {
public:
    virtual ~ReportLines() = default;
    virtual void report(const Line& line) = 0;
    // Bytes that are already what the destination takes (a CSV table's rows, UTF-8), for
    // the destinations that take them; the others ignore them.
    virtual void raw(std::string_view) {}
    void reportEmpty(int count = 1) {
        for (int k = 0; k < count; ++k) report(Line{});
    }
};

// A message line: a text that does not begin with a blank starts at column 2, one that
// does begins in the control column.
Line messageLine(std::string_view text);

// A real as an integer for an I field, truncated; a value beyond any integer (or not a
// number) becomes one too wide for every field, so that it shows as asterisks.
std::int64_t wholeNumber(double value);

// The field texts on their own, for callers that need a piece of a line.
std::string formatInteger(int width, int minDigits, std::int64_t value, bool plusSign);
std::string formatFixed(int width, int decimals, double value, bool plusSign);

}  // namespace sx
