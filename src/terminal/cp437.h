#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sx {

// Screen and file text is held in code page 437, one byte per character, so that the
// column arithmetic of the layouts is byte arithmetic and the output file receives the
// same bytes on every machine.

// Converts UTF-8 source text (box-drawing characters, degree and plus-minus signs) to
// code page 437. ASCII passes unchanged; a character code page 437 lacks becomes '?'.
std::string cp437(std::string_view utf8);

// The same conversion for typed text: nothing when the text is not UTF-8 or holds a
// character code page 437 lacks, so that an answer is refused rather than changed.
std::optional<std::string> cp437Exact(std::string_view utf8);

// The length in bytes of the well-formed UTF-8 at the start of `text` (the whole length
// when all of it is), and whether all of it is.
std::size_t validUtf8Length(std::string_view text);
inline bool isValidUtf8(std::string_view text) { return validUtf8Length(text) == text.size(); }

// The number of characters of UTF-8 text, and its first `count` characters.
std::size_t utf8Length(std::string_view utf8);
std::string_view utf8Prefix(std::string_view utf8, std::size_t count);

// Code page 437 text with its control characters (0x00-0x1F and 0x7F) shown as '?'. Text
// that comes from files (catalogue names) may hold them, and on a terminal they would be
// commands: clearing the screen, changing its colours.
std::string withoutControls(std::string_view text);

// Converts code page 437 text to UTF-8 for a terminal whose locale is UTF-8. Bytes below
// 0x80 pass unchanged.
std::string utf8FromCp437(std::string_view text);

// How a terminal whose locale is not UTF-8 draws the boxes: with its alternate character
// set as terminfo describes it (acsc, entered with smacs and left with rmacs), or, where
// there is none, in plain ASCII.
struct LineDrawing {
    std::string enter;  // smacs; empty: plain ASCII
    std::string exit;   // rmacs
    std::string acsc;   // pairs of a VT100 line-drawing character and the terminal's own
};

// Converts code page 437 text for such a terminal: ASCII passes unchanged; lines, corners
// and crossings, double or single, become the terminal's line-drawing characters or
// '-', '|' and '+'; the degree sign its own or 'o', the plus-minus sign its own or "+-";
// accented letters their base letter, and everything else '?'. No byte of 0x80 and above
// reaches the terminal, so none can be taken for a control sequence.
std::string narrowFromCp437(std::string_view text, const LineDrawing& drawing);

}  // namespace sx
