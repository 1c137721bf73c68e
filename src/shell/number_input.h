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

// readAngleAnswer — a latitude or longitude as the user types it, in degrees. A plain
// number is read as readRealAnswer reads it. Otherwise degrees and decimal minutes as
// navigators write them: "41 52.8", "41°52.8'", "41:52.8", "41 52.8 N", "N41 52.8",
// "87 37.8 W" (also decimal degrees with a letter, "41.88 N"); the hemisphere letter
// (`positive` or `negative`, N/S or E/W, either case) sets the sign. The degree sign
// may be typed in code page 437 or UTF-8. An answer that is not read in full is Invalid.
// hasSignInsideNumber — whether a sign follows a digit or a decimal point ("41-30"): an
// exponent to the free-form reader of the interactive screens (41e-30), a typing error
// on a command line or in a file.
bool hasSignInsideNumber(std::string_view text);

RealAnswer readAngleAnswer(std::string_view answer, char positive, char negative);
IntegerAnswer readIntegerAnswer(std::string_view answer);

// A number in a fixed field of a settings line: blanks anywhere are ignored, an all-blank
// field is zero, and digits without a decimal point have their last impliedDecimals
// digits taken as decimals. Nothing when the field is not such a number.
std::optional<double> readFixedField(std::string_view field, int impliedDecimals);
std::optional<std::int16_t> readIntegerField(std::string_view field);

}  // namespace sx
