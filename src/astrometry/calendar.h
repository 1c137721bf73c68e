#pragma once

#include <cstdint>

namespace sx::astro {

// julianDayNumber — the Julian Day Number of a Gregorian calendar date (the day that
// begins at noon of that date), by integer arithmetic valid for every year after -4800
// (Fliegel & Van Flandern, Communications of the ACM 11, 657, 1968).
constexpr std::int64_t julianDayNumber(std::int64_t year, std::int64_t month, std::int64_t day) {
    const std::int64_t a = (14 - month) / 12;
    const std::int64_t y = year + 4800 - a;
    const std::int64_t m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// julianDateOf — the Julian Date of 0h of a Gregorian calendar date.
constexpr double julianDateOf(std::int64_t year, std::int64_t month, std::int64_t day) {
    return static_cast<double>(julianDayNumber(year, month, day)) - 0.5;
}

}  // namespace sx::astro
