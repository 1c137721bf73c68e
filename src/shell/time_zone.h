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
    // parse — "5.5", "-3.5", "+05:45", "-6", or an IANA name; nothing, with the reason in
    // `error`, when the text is neither.
    static std::optional<TimeZone> parse(std::string_view text, std::string& error);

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
