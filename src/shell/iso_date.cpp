/*
 * Converts between ISO 8601 text and Julian Dates. isoToJulian scans the text left to right with
 * one shared position, checks each field as it goes and rejects any leftover; it then hands the
 * calendar date to astro::julianDateOf and adds the clock as a fraction of a day. julianToIso goes
 * the other way: it shifts by half a day and splits the result into a day number for
 * astro::civilDateOf and a count of rounded units of the last decimal. It then writes the fields
 * zero-filled.
 */
#include "shell/iso_date.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "astrometry/calendar.h"

namespace sx {

namespace {

using Civil = astro::CivilDate;
using astro::civilDateOf;

bool isLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(std::int64_t y, std::int64_t m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12; isoToJulian checks the month before it calls this.
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads exactly `count` digits at `at`.
bool digits(std::string_view text, std::size_t& at, int count, std::int64_t& value) {
    // On failure `at` rests on the offending character; every caller then gives up, so the partial
    // value is never used.
    value = 0;
    for (int k = 0; k < count; ++k, ++at) {
        if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
    }
    return true;
}

}  // namespace

std::optional<double> isoToJulian(std::string_view text) {
    std::size_t at = 0;
    std::int64_t year = 0, month = 0, day = 0;
    if (!digits(text, at, 4, year) || at >= text.size() || text[at++] != '-' || !digits(text, at, 2, month) ||
        at >= text.size() || text[at++] != '-' || !digits(text, at, 2, day))
        return std::nullopt;
    // Example: "1995-02-29" is refused because 1995 is not divisible by 4, so February has 28
    // days.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    double seconds = 0.0;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        ++at;
        std::int64_t h = 0, m = 0;
        if (!digits(text, at, 2, h) || at >= text.size() || text[at++] != ':' || !digits(text, at, 2, m))
            return std::nullopt;
        double s = 0.0;
        if (at < text.size() && text[at] == ':') {
            ++at;
            std::int64_t whole = 0;
            if (!digits(text, at, 2, whole)) return std::nullopt;
            s = static_cast<double>(whole);
            if (at < text.size() && text[at] == '.') {
                ++at;
                double scale = 0.1;
                const std::size_t first = at;
                while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                    s += (text[at] - '0') * scale;
                    scale /= 10.0;
                    ++at;
                }
                if (at == first) return std::nullopt;
            }
        }
        // Seconds below 61 allow a leap second; hour 24 is taken only as 24:00:00, the end of the
        // day.
        if (h > 24 || m > 59 || s >= 61.0 || (h == 24 && (m != 0 || s != 0.0))) return std::nullopt;
        seconds = static_cast<double>(h * 3600 + m * 60) + s;
        if (at < text.size() && text[at] == 'Z') {
            ++at;
        } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            const int sign = text[at++] == '-' ? -1 : 1;
            std::int64_t oh = 0, om = 0;
            if (!digits(text, at, 2, oh)) return std::nullopt;
            if (at < text.size() && text[at] == ':') ++at;
            // After the hours the minutes are optional ("-06"), but anything left must begin with
            // two digits.
            if (at < text.size() && !digits(text, at, 2, om)) return std::nullopt;
            if (oh > 14 || om > 59) return std::nullopt;
            // Example: 06:30+02:00 gives 23400 - 7200 = 16200 s, which is 04:30. A result below
            // zero or past a day just moves the Julian Date across the day boundary.
            seconds -= sign * static_cast<double>(oh * 3600 + om * 60);  // to the time of offset zero
        }
    }
    if (at != text.size()) return std::nullopt;
    return astro::julianDateOf(year, month, day) + seconds / 86400.0;
}

namespace {

// `value` in `width` digits, zero-filled (value >= 0), appended to `out`.
void appendDigits(std::string& out, std::int64_t value, int width) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 20);
    // Zeros first to reach the width; a value with more digits than the width is written whole.
    for (int k = n; k < width; ++k) out += '0';
    while (n > 0) out += digits[--n];
}

void appendDate(std::string& out, const Civil& c) {
    if (c.year < 0) {
        out += '-';
        appendDigits(out, -c.year, 4);
    } else {
        appendDigits(out, c.year, 4);
    }
    out += '-';
    appendDigits(out, c.month, 2);
    out += '-';
    appendDigits(out, c.day, 2);
}

}  // namespace

std::string julianToIso(double jd, int decimals, std::optional<int> offsetMinutes) {
    // The bound keeps floor(jd + 0.5) and the unit count well inside int64.
    if (!std::isfinite(jd) || std::fabs(jd) > 1e9) return {};
    // Minutes become days: +120 adds 1/12 day, so the clock written is the zone's.
    if (offsetMinutes) jd += *offsetMinutes / 1440.0;
    const double scale = std::pow(10.0, decimals);
    // Whole units of the last decimal since the start of the day of JD 0.5 before.
    const double shifted = jd + 0.5;
    auto dayNumberOf = static_cast<std::int64_t>(std::floor(shifted));
    // Example: jd 2451545.0 with no decimals gives shifted 2451545.5, day number 2451545 and units
    // llround(0.5 * 86400) = 43200, written as 12:00:00.
    auto units = static_cast<std::int64_t>(std::llround((shifted - std::floor(shifted)) * 86400.0 * scale));
    const auto perDay = static_cast<std::int64_t>(std::llround(86400.0 * scale));
    // Rounding can reach a whole day; with no decimals, a fraction of 0.999999999 gives 86400
    // units. That carries into the next date as 00:00:00.
    if (units >= perDay) {
        units -= perDay;
        ++dayNumberOf;
    }
    const Civil c = civilDateOf(dayNumberOf);
    const std::int64_t perSecond = static_cast<std::int64_t>(std::llround(scale));
    const std::int64_t totalSeconds = units / perSecond;
    const std::int64_t fraction = units % perSecond;
    std::string out;
    out.reserve(32);
    appendDate(out, c);
    out += 'T';
    appendDigits(out, totalSeconds / 3600, 2);
    out += ':';
    appendDigits(out, totalSeconds / 60 % 60, 2);
    out += ':';
    appendDigits(out, totalSeconds % 60, 2);
    if (decimals > 0) {
        out += '.';
        appendDigits(out, fraction, decimals);
    }
    if (offsetMinutes) {
        const int minutes = std::abs(*offsetMinutes);
        out += *offsetMinutes < 0 ? '-' : '+';
        appendDigits(out, minutes / 60, 2);
        out += ':';
        appendDigits(out, minutes % 60, 2);
    }
    return out;
}

// Characters 11 to 18 of "YYYY-MM-DDTHH:MM:SS" are the clock.
std::string julianToClock(double jd) { return julianToIso(jd, 0).substr(11, 8); }

bool isoHasOffset(std::string_view text) {
    // The search starts at index 11, after the date, so the date's own hyphens do not count:
    // "1994-03-20T06:30-06" finds '-' at index 16.
    return text.size() > 10 && text.find_first_of("Z+-", 11) != std::string_view::npos;
}

std::string julianToIsoDate(double jd) {
    if (!std::isfinite(jd) || std::fabs(jd) > 1e9) return {};
    std::string out;
    // Adding 0.5 turns the noon-based Julian Date into the day number that civilDateOf takes, as
    // julianToIso does.
    appendDate(out, civilDateOf(static_cast<std::int64_t>(std::floor(jd + 0.5))));
    return out;
}

double julianDateNow() {
    constexpr double kUnixEpoch = 2440587.5;  // Julian Date of 1970-01-01T00:00:00 UT
    return kUnixEpoch +
           std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() / 86400.0;
}

}  // namespace sx
