#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sx {

// Numbers as the user types them at a prompt, read in free form: the first item of the
// answer, items being separated by blanks, commas or a slash. A real is an optional sign,
// digits with an optional decimal point, and an optional exponent (E or D, optionally
// signed; or a signed exponent alone, as in 1.5+3); an integer is an optional sign and
// digits.
enum class AnswerKind {
    Number,   // a number of the kind asked
    Nothing,  // an empty answer (or a comma or slash first): the value stays as it is
    Invalid,  // anything else
};

struct RealAnswer {
    AnswerKind kind = AnswerKind::Invalid;
    double value = 0.0;
};

struct IntegerAnswer {
    AnswerKind kind = AnswerKind::Invalid;
    std::int16_t value = 0;
};

RealAnswer readRealAnswer(std::string_view answer);
IntegerAnswer readIntegerAnswer(std::string_view answer);

// A number in a fixed field of a settings line: blanks anywhere are ignored, an all-blank
// field is zero, and digits without a decimal point have their last impliedDecimals
// digits taken as decimals. Nothing when the field is not such a number.
std::optional<double> readFixedField(std::string_view field, int impliedDecimals);
std::optional<std::int16_t> readIntegerField(std::string_view field);

}  // namespace sx
