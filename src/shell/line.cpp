#include "shell/line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace sx {

namespace {

std::string asterisks(int width) { return std::string(static_cast<std::size_t>(std::max(width, 0)), '*'); }

std::string rightJustify(const std::string& body, int width) {
    if (static_cast<int>(body.size()) > width) return asterisks(width);
    return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

}  // namespace

std::string formatInteger(int width, int minDigits, std::int64_t value, bool plusSign) {
    // Magnitude as unsigned so that the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits;
    if (!(magnitude == 0 && minDigits == 0)) digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    std::string body;
    if (value < 0) {
        body = "-";
    } else if (plusSign) {
        body = "+";
    }
    return rightJustify(body + digits, width);
}

std::string formatFixed(int width, int decimals, double value, bool plusSign) {
    const bool negative = std::signbit(value);
    std::string sign = negative ? "-" : (plusSign ? "+" : "");
    // A value that is not a number has no digits to show: like a value too wide for its
    // field, it shows as asterisks.
    if (!std::isfinite(value)) return asterisks(width);

    // The shortest exact decimal rendering rounded to the field's decimals: ties are
    // decided on the exact binary value, so 0.125 with two decimals gives 0.12.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::fixed, std::max(decimals, 0));
    if (result.ec != std::errc{}) return asterisks(width);
    std::string body(buffer, result.ptr);
    if (decimals <= 0) body += '.';

    // The zero before the point is optional; it is left out when the field is too narrow.
    const bool leadingZero = body.size() > 1 && body[0] == '0' && body[1] == '.';
    if (static_cast<int>(sign.size() + body.size()) > width && leadingZero && decimals > 0) body.erase(0, 1);
    return rightJustify(sign + body, width);
}

std::int64_t wholeNumber(double value) {
    if (!(std::fabs(value) < 9e18)) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(value);
}

Line& Line::i(int width, std::int64_t value) { return i(width, 1, value); }

Line& Line::i(int width, int minDigits, std::int64_t value) {
    put(formatInteger(width, minDigits, value, plusSign_));
    return *this;
}

Line& Line::f(int width, int decimals, double value) {
    put(formatFixed(width, decimals, value, plusSign_));
    return *this;
}

Line& Line::a(int width, std::string_view text) {
    if (width <= 0) return *this;
    const auto w = static_cast<std::size_t>(width);
    if (text.size() >= w) {
        put(text.substr(0, w));
    } else {
        put(std::string(w - text.size(), ' ') + std::string(text));
    }
    return *this;
}

Line& Line::a(std::string_view text) {
    put(text);
    return *this;
}

Line& Line::x(int columns) {
    if (columns > 0) position_ += static_cast<std::size_t>(columns);
    return *this;
}

Line& Line::t(int column) {
    position_ = column > 1 ? static_cast<std::size_t>(column - 1) : 0;
    return *this;
}

Line& Line::sp() {
    plusSign_ = true;
    return *this;
}

Line& Line::ss() {
    plusSign_ = false;
    return *this;
}

void Line::put(std::string_view field) {
    if (field.empty()) return;
    if (text_.size() < position_) text_.resize(position_, ' ');
    const std::size_t end = position_ + field.size();
    if (text_.size() < end) text_.resize(end, ' ');
    text_.replace(position_, field.size(), field);
    position_ = end;
}

Line messageLine(std::string_view text) {
    Line line;
    if (text.empty() || text.front() != ' ') line.x(1);
    line.a(text);
    return line;
}

}  // namespace sx
