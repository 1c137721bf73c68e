#pragma once

#include <string>
#include <string_view>

namespace sx {

// Screen and file text is held in code page 437, one byte per character, so that the
// column arithmetic of the layouts is byte arithmetic and the output file receives the
// same bytes on every machine.

// Converts UTF-8 source text (box-drawing characters, degree and plus-minus signs) to
// code page 437. ASCII passes unchanged; a character code page 437 lacks becomes '?'.
std::string cp437(std::string_view utf8);

// Converts code page 437 text to UTF-8 for a terminal whose locale is UTF-8. Bytes below
// 0x80 pass unchanged.
std::string utf8FromCp437(std::string_view text);

}  // namespace sx
