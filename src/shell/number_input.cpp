/*
 * Reads numbers typed as answers or stored in fixed-width fields. Every real goes through
 * parseReal, which rewrites the digits as one mantissa with a decimal exponent and lets
 * std::from_chars do the single rounding. Integers go through parseInteger and are then held to
 * the 16-bit range. Free-form answers use only their first item, up to a blank, tab, comma or
 * slash. readAngleAnswer instead falls back to degrees and minutes with hemisphere letters when
 * the answer holds more. Fixed fields drop all their blanks, and a blank field reads as zero.
 */
#include "shell/number_input.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace sx {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a real written as [sign] digits [. digits] [exponent]; nothing when the text is
// anything else. Without a point, the last impliedDecimals digits are decimals.
std::optional<double> parseReal(std::string_view text, int impliedDecimals) {
    std::size_t k = 0;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';

    std::string mantissa;
    bool point = false;
    int fractionDigits = 0;
    for (; k < text.size(); ++k) {
        const char c = text[k];
        if (isDigit(c)) {
            mantissa += c;
            if (point) ++fractionDigits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A point with no digits ("." or "-.") is not a number.
    if (mantissa.empty()) return std::nullopt;

    long exponent = 0;
    if (k < text.size()) {
        const char c = text[k];
        // The exponent may start with e, E, d or D, or with a bare sign: "1.5-3" reads as 1.5e-3.
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D') ++k;
        else if (c != '+' && c != '-') return std::nullopt;
        bool exponentNegative = false;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponentNegative = text[k++] == '-';
        if (k >= text.size()) return std::nullopt;
        for (; k < text.size(); ++k) {
            if (!isDigit(text[k])) return std::nullopt;
            // Once the exponent reaches 100000, further digits are dropped, which keeps the long
            // from overflowing.
            if (exponent < 100000) exponent = exponent * 10 + (text[k] - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    // Example: "1.5e3" has mantissa "15", one fraction digit and exponent 3, so it becomes "15e2"
    // = 1500. "12345" with two implied decimals becomes "12345e-2" = 123.45.
    const long scale = exponent - (point ? fractionDigits : impliedDecimals);
    const std::string normal = mantissa + "e" + std::to_string(scale);
    double value = 0.0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // A result out of range for double is refused rather than turned into an infinity.
    if (result.ec != std::errc{} || result.ptr != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
    // The sign is applied last, so "-0" gives negative zero.
    return negative ? -value : value;
}

std::optional<long> parseInteger(std::string_view text) {
    std::size_t k = 0;
    bool negative = false;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) negative = text[k++] == '-';
    if (k >= text.size()) return std::nullopt;
    long value = 0;
    for (; k < text.size(); ++k) {
        if (!isDigit(text[k])) return std::nullopt;
        // Accumulation stops once the value reaches a million, so the long cannot overflow; every
        // such value already lies outside the 16-bit range the callers accept.
        if (value < 1000000) value = value * 10 + (text[k] - '0');
    }
    return negative ? -value : value;
}

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '/'; }

// The first item of a free-form answer; empty when the answer has none.
std::string_view firstItem(std::string_view answer) {
    std::size_t begin = 0;
    while (begin < answer.size() && (answer[begin] == ' ' || answer[begin] == '\t')) ++begin;
    std::size_t end = begin;
    while (end < answer.size() && !isSeparator(answer[end])) ++end;
    // Example: " 12,5" gives "12"; an answer of only blanks gives an empty item.
    return answer.substr(begin, end - begin);
}

std::string withoutBlanks(std::string_view field) {
    std::string out;
    for (const char c : field) {
        if (c != ' ') out += c;
    }
    return out;
}

}  // namespace

RealAnswer readRealAnswer(std::string_view answer) {
    const std::string_view item = firstItem(answer);
    if (item.empty()) return RealAnswer{AnswerKind::Nothing, 0.0};
    const auto value = parseReal(item, 0);
    // An item that is not a real gives the default answer; anything after the first item is
    // ignored.
    if (!value) return RealAnswer{};
    return RealAnswer{AnswerKind::Number, *value};
}

namespace {

// What stands after the first item of an answer, separators and blanks aside, is empty.
bool onlyFirstItem(std::string_view answer) {
    std::size_t k = 0;
    while (k < answer.size() && (answer[k] == ' ' || answer[k] == '\t')) ++k;
    while (k < answer.size() && !isSeparator(answer[k])) ++k;
    for (; k < answer.size(); ++k)
        if (!isSeparator(answer[k])) return false;
    return true;
}

// The angle in degrees and minutes (or degrees with a hemisphere letter); nothing when
// the text is not that, whole.
std::optional<double> parseSexagesimal(std::string_view text, char positive, char negative) {
    // Tokens: the letters, the numbers, and the marks between them.
    std::string t;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        // Marks become blanks so that "51°30'" splits like "51 30".
        if (c == 0xF8 || c == '\'' || c == '"' || c == ':' || c == '\t') {
            t += ' ';  // the degree sign (code page 437), minute marks, colon
        } else if (c == 0xC2 && k + 1 < text.size() && static_cast<unsigned char>(text[k + 1]) == 0xB0) {
            t += ' ';  // the degree sign in UTF-8
            ++k;
        } else if (c == 0xE2 && k + 2 < text.size() && static_cast<unsigned char>(text[k + 1]) == 0x80 &&
                   static_cast<unsigned char>(text[k + 2]) == 0xB2) {
            t += ' ';  // the prime, U+2032
            k += 2;
        } else {
            t += static_cast<char>(c);
        }
    }
    std::vector<std::string> words;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) words.push_back(word);
        word.clear();
    };
    for (const char c : t) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (c == ' ') {
            flush();
        } else if (letter) {
            flush();
            // Each letter is a word of its own, so "51N" splits into "51" and "N".
            words.emplace_back(1, c);
        } else {
            word += c;
        }
    }
    flush();
    auto isLetter = [](const std::string& w) { return w.size() == 1 && std::isalpha(static_cast<unsigned char>(w[0])); };
    int sign = 0;
    // A hemisphere letter may stand first or last. It is raised to a capital before the
    // comparison, so it matches `positive` and `negative` only when those are capitals.
    if (!words.empty() && isLetter(words.front())) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(words.front()[0])));
        if (c != positive && c != negative) return std::nullopt;
        sign = c == positive ? 1 : -1;
        words.erase(words.begin());
    } else if (!words.empty() && isLetter(words.back())) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(words.back()[0])));
        if (c != positive && c != negative) return std::nullopt;
        sign = c == positive ? 1 : -1;
        words.pop_back();
    }
    if (words.empty() || words.size() > 2) return std::nullopt;
    // Any other letter left over, such as the second one of "NE", means the text is not an angle.
    for (const std::string& w : words)
        if (isLetter(w)) return std::nullopt;
    const std::optional<double> degrees = parseReal(words[0], 0);
    if (!degrees) return std::nullopt;
    double value = *degrees;
    if (words.size() == 2) {
        // Whole degrees, then minutes without a sign, below 60.
        if (words[0].find('.') != std::string::npos || words[1][0] == '+' || words[1][0] == '-') return std::nullopt;
        const std::optional<double> minutes = parseReal(words[1], 0);
        if (!minutes || *minutes < 0.0 || *minutes >= 60.0) return std::nullopt;
        const bool negativeNumber = words[0][0] == '-';
        value = std::fabs(value) + *minutes / 60.0;
        // The sign of the degrees covers the minutes too: "-12 30" gives -12.5, not -11.5.
        if (negativeNumber) value = -value;
    } else if (sign == 0) {
        // A single number with no letter, such as "12°", is refused here.
        return std::nullopt;  // a plain number is read elsewhere
    }
    if (sign != 0) {
        // A letter and a sign of their own would contradict or repeat each other.
        if (words[0][0] == '-' || words[0][0] == '+') return std::nullopt;
        // Example: "51 30 S" gives -(51 + 30/60) = -51.5.
        value = sign * std::fabs(value);
    }
    return value;
}

}  // namespace

bool hasSignInsideNumber(std::string_view text) {
    for (std::size_t k = 1; k < text.size(); ++k) {
        const char c = text[k], before = text[k - 1];
        // Detects a sign right after a digit or a point, which parseReal reads as the start of an
        // exponent: "1.5-3" gives true, "-1.5" gives false.
        if ((c == '+' || c == '-') && ((before >= '0' && before <= '9') || before == '.')) return true;
    }
    return false;
}

RealAnswer readAngleAnswer(std::string_view answer, char positive, char negative) {
    const RealAnswer plain = readRealAnswer(answer);
    if (plain.kind == AnswerKind::Nothing) return plain;
    // A lone plain number is taken as it stands; "51 30" and "51N" go on to be read as degrees and
    // minutes.
    if (plain.kind == AnswerKind::Number && onlyFirstItem(answer)) return plain;
    const std::optional<double> value = parseSexagesimal(answer, positive, negative);
    if (!value) return RealAnswer{};
    return RealAnswer{AnswerKind::Number, *value};
}

IntegerAnswer readIntegerAnswer(std::string_view answer) {
    const std::string_view item = firstItem(answer);
    if (item.empty()) return IntegerAnswer{AnswerKind::Nothing, 0};
    const auto value = parseInteger(item);
    // Only the 16-bit range passes; 40000 gives the default answer.
    if (!value || *value < -32768 || *value > 32767) return IntegerAnswer{};
    return IntegerAnswer{AnswerKind::Number, static_cast<std::int16_t>(*value)};
}

std::optional<double> readFixedField(std::string_view field, int impliedDecimals) {
    const std::string text = withoutBlanks(field);
    // Blanks anywhere are dropped, so " 1 2" reads as 12, and an all-blank field reads as zero.
    if (text.empty()) return 0.0;
    // With two implied decimals, a field "  12345" without a point gives 123.45.
    return parseReal(text, impliedDecimals);
}

std::optional<std::int16_t> readIntegerField(std::string_view field) {
    const std::string text = withoutBlanks(field);
    if (text.empty()) return std::int16_t{0};
    const auto value = parseInteger(text);
    if (!value || *value < -32768 || *value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

}  // namespace sx
