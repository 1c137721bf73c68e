/*
 * Converts text between UTF-8 and code page 437 through the single table data::kCp437UpperHalf,
 * which gives the code point of each byte from 0x80 up. cp437 decodes one UTF-8 sequence at a time
 * and searches the table for its code point. utf8FromCp437 indexes the table by byte and encodes
 * the result. Both pass bytes below 0x80 through unchanged.
 */
#include "shell/cp437.h"

#include <cstdint>

#include "data/cp437_table.h"

namespace sx {

namespace {

// Decodes one UTF-8 sequence starting at text[i]; advances i. Malformed input yields
// U+FFFD and consumes one byte, so that a stray byte never stalls the conversion.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
    // The lead byte sets the length: 110xxxxx begins two bytes, 1110xxxx three and 11110xxx four.
    // A stray continuation byte, or 0xF8 and above, takes the last branch.
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The sequence is cut short by the end of the text, so its last continuation byte would lie at
    // or past text.size().
    if (i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits. For example, C3 B0 gives (0x03 << 6) | 0x30 =
        // 0xF0.
        cp = (cp << 6) | (c & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string cp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
            continue;
        }
        char byte = '?';
        // A linear search in which the first matching entry wins. A code point absent from the
        // table leaves the byte as '?'.
        for (std::size_t k = 0; k < data::kCp437UpperHalf.size(); ++k) {
            if (data::kCp437UpperHalf[k] == cp) {
                byte = static_cast<char>(0x80 + k);
                break;
            }
        }
        out += byte;
    }
    return out;
}

std::string utf8FromCp437(std::string_view text) {
    std::string out;
    // Reserves room for half the bytes again, since each upper-half byte grows to two or three
    // bytes of UTF-8.
    out.reserve(text.size() + text.size() / 2);
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            appendUtf8(out, data::kCp437UpperHalf[b - 0x80u]);
        }
    }
    return out;
}

}  // namespace sx
