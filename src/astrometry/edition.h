#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ephemeris_series.h"

namespace sx::astro {

// The span the stored series of an edition cover, TDB Julian Dates.
struct SeriesSpan {
    double lastDate = 2449736.5;
    double firstDate = 2449336.5;
    double middleDate = 2449536.5;
    double halfSpan = 200.0;
};
// The span of the built-in 1994 series: 1993 December 15.0 to 1995 January 19.0.
inline constexpr SeriesSpan kSeriesSpan{};

// TDT minus UT of the built-in 1994 almanac, seconds.
inline constexpr double kBuiltinDeltaT = 59.36;

// An almanac edition: the year it is made for, the JPL ephemeris its series were fitted
// to, the span they cover, and the one value of delta T (TDT - UT, seconds) the whole
// almanac uses. Every computation is handed the edition, so that one code serves every
// year. An edition loaded from a file owns its coefficients; it can be moved, not copied.
struct Edition {
    int year = 1994;
    std::string ephemeris = "DE200";
    SeriesSpan span;
    double deltaT = kBuiltinDeltaT;
    bool deltaTPredicted = false;  // true when delta T is held from the last measured day
    std::array<data::BodySeries, 11> bodies{};  // by body number 0..10
    data::BodySeries earthVelocity{};
    std::vector<double> coefficients;  // the storage of a loaded edition's series

    Edition() = default;
    Edition(const Edition&) = delete;
    Edition& operator=(const Edition&) = delete;
    Edition(Edition&&) = default;
    Edition& operator=(Edition&&) = default;

    // TDT of a UT instant (Julian Dates), with the edition's delta T.
    double tdtOfUt(double ut) const;
    // The first year of the 100-year window in which two-digit years are read: Y-44..Y+55.
    int firstYearOfWindow() const { return year - 44; }
};

// The 1994 almanac: series fitted to DE200, compiled into the program.
const Edition& builtinEdition();

// The span of an edition of `year`: December 15.0 of year - 1 to January 19.0 of year + 1.
SeriesSpan spanOfYear(int year);

// One entry of an editions file's directory.
struct EditionSummary {
    int year = 0;
    std::string ephemeris;
    SeriesSpan span;
    double deltaT = 0.0;
    bool deltaTPredicted = false;
};

// What reading an editions file gave: an error text (empty on success) naming what is
// wrong with the file, and the edition asked for or the directory.
struct EditionLoad {
    std::unique_ptr<Edition> edition;
    std::vector<EditionSummary> editions;
    std::string error;
};

// loadEdition — the edition of one year from an editions file.
//   given:    path  the file; year  the edition's year
//   returned: the edition, or an error when the file is missing, unreadable, truncated,
//             of another format, corrupted (a checksum differs), or has no such year
EditionLoad loadEdition(const std::string& path, int year);

// listEditions — the directory of an editions file, every edition's checksum verified.
EditionLoad listEditions(const std::string& path);

}  // namespace sx::astro
