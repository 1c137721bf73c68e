#pragma once

#include <array>

namespace sx::data {

// Unicode code points of the bytes 0x80..0xFF of code page 437, index = byte - 0x80.
extern const std::array<char32_t, 128> kCp437UpperHalf;

}  // namespace sx::data
