#pragma once

namespace sx {

// What the last converted entry was: the notation of a small number (an interval) depends
// on the notation of the start date converted just before it.
struct DateEntryState {
    bool lastEntryWasJulian = false;
    // Two-digit years are read in the 100 years from this one on (1950..2049 for 1994).
    int firstYearOfWindow = 1950;
};

// dateEntryToJulian — a date or interval as the user typed it, to a Julian Date or days.
//   given:    entry  a Julian Date (> 999999), a packed calendar date yymmdd.hhmmss
//                    (999 < e <= 999999; yy is the year of the state's 100-year window that ends
//                    in yy, so 50..99 are 19yy and 00..49 are 20yy for 1994), or
//                    days.hhmmss; days alone after a Julian Date
//   returned: the Julian Date at the entry's instant, or the number of days (a caller
//             that keeps the entry keeps its absolute value, as the notation reads it)
//   notes:    a fraction above 0.9 or below 1e-7 is taken as a plain fraction of a day;
//             otherwise it is .hhmmss. A negative entry makes the time of day negative
//             (-0.01 is minus one hour). Months, days and hours are not range-checked.
double dateEntryToJulian(double entry, DateEntryState& state);

}  // namespace sx
