#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sx {

// isoToJulian — an ISO 8601 date or date and time to a Julian Date: "1994-03-20",
// "1994-03-20T06:30", "1994-03-20T06:30:15", with seconds that may have decimals, and an
// optional "Z" or offset ("+02:00", "-0600", "-06") that is taken off to give the time of
// the report's own scale. A space may stand for the "T". Nothing for anything else (a
// month or day out of range, hours beyond 24, trailing text).
std::optional<double> isoToJulian(std::string_view text);

// isoHasOffset — whether an ISO 8601 date and time carries its own "Z" or offset
// ("+02:00", "-0600") behind the clock; a date alone or a bare clock does not.
bool isoHasOffset(std::string_view text);

// julianDateNow — the Julian Date (UT) of this instant, by the system clock.
double julianDateNow();

// julianToIso — a Julian Date as "YYYY-MM-DDTHH:MM:SS" with `decimals` decimals of the
// seconds (rounded, the carry taken into the date); with `offsetMinutes` (zone time minus
// UT) the clock of that zone, written behind as "+HH:MM" or "-HH:MM".
std::string julianToIso(double jd, int decimals = 0, std::optional<int> offsetMinutes = std::nullopt);

// julianToIsoDate — the calendar date "YYYY-MM-DD" of a Julian Date.
std::string julianToIsoDate(double jd);

// julianToClock — the time of day "HH:MM:SS" of a Julian Date, rounded to the second.
std::string julianToClock(double jd);

}  // namespace sx
