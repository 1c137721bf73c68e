#pragma once

#include <optional>

#include "shell/posix_tz_rule.h"
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace sx {

// The time zone of a request: a fixed offset from UT (whole, half or quarter hours), or
// a zone of the system's time zone database (IANA names such as America/Chicago), whose
// offset follows its daylight-saving and historical rules instant by instant.
class TimeZone {
public:
    // A fixed offset, in hours (zone time minus UT).
    static TimeZone fixed(double hours);
    // parse — "5.5", "-3.5", "+05:45", "-6", a zone description as navigators keep it
    // ("ZD+1", "ZD -5": UT = zone time + ZD, so ZD+1 is the offset -1), or an IANA name;
    // nothing, with the reason in `error`, when the text is none of these.
    static std::optional<TimeZone> parse(std::string_view text, std::string& error);

    // How a reading of the zone's clock (a date and time without an offset) becomes UT.
    // Where the clock goes forward a reading does not occur; where it goes back it occurs
    // twice.
    enum class Reading { Unique, Skipped, Repeated };
    struct ClockReading {
        double ut = 0.0;           // the UT Julian Date taken
        Reading kind = Reading::Unique;
        int offsetMinutes = 0;     // the offset it was read with
        double otherUt = 0.0;      // a repeated reading's second instant
        int otherOffsetMinutes = 0;
    };
    // utOfClock — the UT of the zone's clock reading `clock` (its date and time written
    // as a Julian Date). A skipped reading is read with the offset in force before the
    // change (02:30 where the clock goes from 02:00 to 03:00 is 03:30 after it); a
    // repeated one as its first occurrence.
    ClockReading utOfClock(double clock) const;
    // What a skipped or repeated reading was taken as, for a notice ("" when unique).
    std::string readingNote(const std::string& written, const ClockReading& reading) const;

    // The offset (zone time minus UT) at the UT instant jd, in minutes.
    int offsetMinutesAt(double jd) const;
    double offsetHoursAt(double jd) const { return offsetMinutesAt(jd) / 60.0; }
    // The zone's clock at the UT instant jd, ISO 8601 with the offset in force then
    // ("2027-03-21T01:46:00+01:00").
    std::string isoTime(double jd) const;
    // The UT Julian Date of 0h of a zone date (the first instant of that local day;
    // where a change of the clock skips midnight, the instant of the change).
    double midnight(int year, int month, int day) const;
    // The zone date of a UT instant.
    void localDate(double jd, int& year, int& month, int& day) const;

    bool isFixed() const { return zone_ == nullptr; }
    // Whole hours fit the almanac's own table headings (an integer zone).
    bool isWholeHours() const;
    // The database's name of the zone, or a fixed offset's own: "-01:00".
    const std::string& name() const { return name_; }

private:
    // The zone's rule for the years after the last transition its compiled file lists
    // (the file's footer), and that transition, seconds since 1970 UT.
    struct Tail {
        long long lastTransition = 0;
        PosixTzRule rule;
    };
    bool inTail(long long utSeconds) const { return tail_ && utSeconds > tail_->lastTransition; }
    long long tailOffsetAt(long long utSeconds) const { return tail_->rule.offsetSecondsAt(utSeconds); }

    int fixedMinutes_ = 0;
    std::optional<Tail> tail_;
    const date::time_zone* zone_ = nullptr;
    std::string name_;
};

}  // namespace sx
