#pragma once

#include <map>
#include <memory>
#include <string>

#include "astrometry/edition.h"

namespace sx::astro {

// The first and last years of the editions: the DE405 editions of the editions file and
// the built-in 1994 one.
inline constexpr int kFirstEditionYear = 1961;
inline constexpr int kLastEditionYear = 2058;

// calendarYearOf — the Gregorian year that holds the instant jd (a Julian Date).
int calendarYearOf(double jd);

// The editions of a run that joins them into one span: a date is computed in the edition
// of its own year, and each edition is read from the editions file once, when a date
// first needs it. (1994 is the built-in edition.)
class EditionLibrary {
public:
    explicit EditionLibrary(std::string path) : path_(std::move(path)) {}

    // The edition of `year`, or null when the year has none or the file cannot give it
    // (error() then says why).
    const Edition* edition(int year);
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    int loadedCount() const { return static_cast<int>(loaded_.size()); }
    // releaseOutside — lets go of the editions of the years outside [first, last], except
    // `inUse` (the one a run's caches hold): a run that moves through the years holds a
    // few at a time. An edition let go is read again if a date asks for it.
    void releaseOutside(int first, int last, const Edition* inUse);

private:
    std::string path_;
    std::map<int, std::unique_ptr<Edition>> loaded_;
    std::string error_;
};

}  // namespace sx::astro
