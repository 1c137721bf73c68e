#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/line.h"

namespace sx {

// Calendar date and time of day of a Julian Date.
struct CalendarDate {
    std::int16_t year = 0;
    std::int16_t month = 0;  // 1..12
    std::int16_t day = 0;
    std::string monthName;   // three letters, "Jan" .. "Dec"
    double hours = 0.0;      // hours of the day, 0 up to 24
};

// julianToCalendar — Gregorian calendar date of a Julian Date.
//   given:    jd    Julian Date (days, any time scale)
//   returned: year, month, day, month name and hours of the day
//   notes:    the integer algorithm of Fliegel & Van Flandern (Communications of the
//             ACM 11, 657, 1968) with truncating division; a date beyond 1e12 days has
//             month 0 and the name "***".
CalendarDate julianToCalendar(double jd);

// What a value given to formatSexagesimal is, and how it is shown: radians or hours as
// time (hours, minutes, seconds, wrapped into a day), radians or degrees as an angle
// (degrees, minutes, seconds, wrapped into a turn).
enum class Sexagesimal { RadiansAsTime = 1, RadiansAsArc = 2, HoursAsTime = 3, DegreesAsArc = 4 };
// The sign: none (the value wrapped into one period), a column with "-" only, or with
// "-" or "+".
enum class SignColumn { None = 0, Minus = 1, PlusMinus = 2 };

// formatSexagesimal — a value as sign, hours or degrees, minutes, seconds and fraction,
// right-aligned in a field of `width` characters.
//   given:    value      in the unit of `unit`
//             sign       see SignColumn
//             leadDigits columns of the hours or degrees
//             decimals   decimals of the seconds; negative: no seconds, the value rounded
//                        to whole minutes
//             width      4..40
//   returned: exactly `width` characters; asterisks for bad parameters or a value whose
//             hours or degrees do not fit their columns
std::string formatSexagesimal(double value, Sexagesimal unit, SignColumn sign, int leadDigits, int decimals,
                              int width);

// formatDegMin — degrees as degrees and minutes with one decimal, 8 columns right-aligned
// in a field of `width` (8..40) characters.
//   style 1: wrapped into 0..360 degrees, "ddd mm.m"
//   style 2: "n" or "s" before "dd mm.m"; style 3: "+" or "-" before "dd mm.m"
std::string formatDegMin(double degrees, int style, int width);

struct LatLongText {
    std::string longitude;  // 10 characters: "E " or "W ", then formatDegMin style 1
    std::string latitude;   // 10 characters: "N " or "S ", then formatDegMin style 1
};

// wrapLongitude — a longitude (degrees) beyond +-180 brought back by one turn.
double wrapLongitude(double longitude);

// formatLatLong — the observer's longitude and latitude as 10-character texts.
//   given:    longitude (degrees, east positive; shown wrapped, see wrapLongitude);
//             latitude (degrees, north positive)
//   notes:    a value that shows as zero degrees and 00.0 minutes has no hemisphere letter.
LatLongText formatLatLong(double longitude, double latitude);

// The columns that open a report's data line: 1X, the Julian Date F13.5, the year I6
// (left out when withYear is false), 1X, the month name A3, the day I3, then (after a
// blank when blankBeforeTime) the time of day hh mm ss in 9 columns.
Line dateColumns(double jd, bool withYear = true, bool blankBeforeTime = false);

// wrappedText — a line of words broken to stay within `width` columns (one byte a
// column): between clauses ending in the second half of the row (after "; " or ": ",
// before " ("), else at the last blank that fits, or at `width` in a word longer than
// that; each
// row after the first begins with `indent` blanks more than the line's own. Rows are
// returned without trailing blanks; a line that fits is the one row.
std::vector<std::string> wrappedText(std::string_view text, std::size_t width, std::size_t indent = 3);

}  // namespace sx
