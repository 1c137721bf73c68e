#pragma once

#include <cstdint>

namespace sx {

// The initial values every report starts from, in the order of the settings file.
struct ProgramState {
    double startDate = 940101.0;  // a Julian Date or yymmdd.hhmmss, as typed (1994 January 1, 0h)
    double latitude = 40.0;       // degrees, north positive
    double longitude = -90.0;     // degrees, east positive
    double interval = 1.0;        // days, or days.hhmmss, as typed
    std::int16_t lineCount = 5;   // tabulation lines of a report
    std::int16_t timeZone = -6;   // hours, zone time minus UT
};

// The start date an almanac of `year` opens with: January 1 of the year, 0h, as yymmdd
// (2027 gives 270101.0). The year 2000 has no such form (000101 is not a packed date),
// so it opens with the Julian Date of that instant.
constexpr double defaultStartDate(int year) {
    return year == 2000 ? 2451544.5 : (year % 100) * 10000.0 + 101.0;
}

}  // namespace sx
