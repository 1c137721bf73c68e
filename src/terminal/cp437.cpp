#include "terminal/cp437.h"

#include <cstdint>

#include "data/cp437_table.h"

namespace sx {

namespace {

// Decodes one UTF-8 sequence starting at text[i]; advances i. Malformed input yields
// U+FFFD and consumes one byte, so that a stray byte never stalls the conversion.
char32_t decodeUtf8(std::string_view text, std::size_t& i) {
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

// The VT100 line-drawing character of a box-drawing code point, double lines drawn as
// single ones; 0 for others.
char vt100LineCharacter(char32_t cp) {
    switch (cp) {
        case 0x2500: case 0x2550: return 'q';
        case 0x2502: case 0x2551: return 'x';
        case 0x250C: case 0x2552: case 0x2553: case 0x2554: return 'l';
        case 0x2510: case 0x2555: case 0x2556: case 0x2557: return 'k';
        case 0x2514: case 0x2558: case 0x2559: case 0x255A: return 'm';
        case 0x2518: case 0x255B: case 0x255C: case 0x255D: return 'j';
        case 0x251C: case 0x255E: case 0x255F: case 0x2560: return 't';
        case 0x2524: case 0x2561: case 0x2562: case 0x2563: return 'u';
        case 0x252C: case 0x2564: case 0x2565: case 0x2566: return 'w';
        case 0x2534: case 0x2567: case 0x2568: case 0x2569: return 'v';
        case 0x253C: case 0x256A: case 0x256B: case 0x256C: return 'n';
        case 0x00B0: return 'f';
        case 0x00B1: return 'g';
        default: return 0;
    }
}

// Plain ASCII for a code point: the lines, the base letter of an accented Latin letter.
std::string_view asciiOf(char32_t cp) {
    switch (vt100LineCharacter(cp)) {
        case 'q': return "-";
        case 'x': return "|";
        case 'f': return "o";
        case 'g': return "+-";
        case 0: break;
        default: return "+";
    }
    // Latin-1 letters U+00C0..U+00FF by their base letter.
    static constexpr std::string_view kLatin1 = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    if (cp >= 0xC0 && cp <= 0xFF) return kLatin1.substr(cp - 0xC0, 1);
    switch (cp) {
        case 0x192: return "f";
        case 0xDF: return "s";
        case 0xA0: return " ";
        default: return "?";
    }
}

}  // namespace

std::string narrowFromCp437(std::string_view text, const LineDrawing& drawing) {
    std::string out;
    out.reserve(text.size());
    bool inAlternate = false;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        char terminalChar = 0;
        std::string_view plain;
        if (b < 0x80) {
            plain = std::string_view(&ch, 1);
        } else {
            const char32_t cp = data::kCp437UpperHalf[b - 0x80u];
            const char vt100 = vt100LineCharacter(cp);
            if (vt100 != 0 && !drawing.enter.empty()) {
                for (std::size_t k = 0; k + 1 < drawing.acsc.size(); k += 2)
                    if (drawing.acsc[k] == vt100) terminalChar = drawing.acsc[k + 1];
            }
            if (terminalChar == 0) plain = asciiOf(cp);
        }
        if (terminalChar != 0) {
            if (!inAlternate) out += drawing.enter;
            inAlternate = true;
            out += terminalChar;
        } else {
            if (inAlternate) out += drawing.exit;
            inAlternate = false;
            out += plain;
        }
    }
    if (inAlternate) out += drawing.exit;
    return out;
}

std::optional<std::string> cp437Exact(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t at = i;
        const char32_t cp = decodeUtf8(utf8, i);
        if (cp == 0xFFFD) return std::nullopt;  // not UTF-8 (U+FFFD itself is not in code page 437 either)
        if (cp < 0x80) {
            out += utf8[at];
            continue;
        }
        std::size_t k = 0;
        while (k < data::kCp437UpperHalf.size() && data::kCp437UpperHalf[k] != cp) ++k;
        if (k == data::kCp437UpperHalf.size()) return std::nullopt;
        out += static_cast<char>(0x80 + k);
    }
    return out;
}

std::size_t utf8Length(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

std::string_view utf8Prefix(std::string_view utf8, std::size_t count) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            if (n == count) return utf8.substr(0, i);
            ++n;
        }
    }
    return utf8;
}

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

std::size_t validUtf8Length(std::string_view text) {
    std::size_t k = 0;
    while (k < text.size()) {
        const auto b = static_cast<unsigned char>(text[k]);
        // Lead bytes of 2, 3 and 4 byte sequences; C0, C1 (overlong) and F5-FF never occur.
        const std::size_t n = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3
                                                                      : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
        if (n == 0 || k + n > text.size()) return k;
        for (std::size_t j = 1; j < n; ++j)
            if ((static_cast<unsigned char>(text[k + j]) & 0xC0) != 0x80) return k;
        k += n;
    }
    return k;
}

std::string withoutControls(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) c = '?';
    }
    return shown;
}

}  // namespace sx
