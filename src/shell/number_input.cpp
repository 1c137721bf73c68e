#include "shell/number_input.h"

#include <charconv>
#include <cmath>
#include <string>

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
    if (mantissa.empty()) return std::nullopt;

    long exponent = 0;
    if (k < text.size()) {
        const char c = text[k];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D') ++k;
        else if (c != '+' && c != '-') return std::nullopt;
        bool exponentNegative = false;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) exponentNegative = text[k++] == '-';
        if (k >= text.size()) return std::nullopt;
        for (; k < text.size(); ++k) {
            if (!isDigit(text[k])) return std::nullopt;
            if (exponent < 100000) exponent = exponent * 10 + (text[k] - '0');
        }
        if (exponentNegative) exponent = -exponent;
    }

    const long scale = exponent - (point ? fractionDigits : impliedDecimals);
    const std::string normal = mantissa + "e" + std::to_string(scale);
    double value = 0.0;
    const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    if (result.ec != std::errc{} || result.ptr != normal.data() + normal.size() || !std::isfinite(value))
        return std::nullopt;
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
    if (!value) return RealAnswer{};
    return RealAnswer{AnswerKind::Number, *value};
}

IntegerAnswer readIntegerAnswer(std::string_view answer) {
    const std::string_view item = firstItem(answer);
    if (item.empty()) return IntegerAnswer{AnswerKind::Nothing, 0};
    const auto value = parseInteger(item);
    if (!value || *value < -32768 || *value > 32767) return IntegerAnswer{};
    return IntegerAnswer{AnswerKind::Number, static_cast<std::int16_t>(*value)};
}

std::optional<double> readFixedField(std::string_view field, int impliedDecimals) {
    const std::string text = withoutBlanks(field);
    if (text.empty()) return 0.0;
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
