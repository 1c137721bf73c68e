#pragma once

#include <optional>
#include <string_view>

namespace sx {

// The rule of a POSIX TZ string, as compiled zone files (TZif, RFC 8536) carry it in
// their footer for the years after their list of transitions: "CET-1CEST,M3.5.0,M10.5.0/3",
// "<-04>4<-03>,M9.1.6/24,M4.1.6/24", "AEST-10AEDT,M10.1.0,M4.1.0/3". Offsets here are
// zone time minus UT (the string's own sign is the other way round).
class PosixTzRule {
public:
    // parse — nothing for a string that is not a POSIX TZ rule this reads (the
    // IEEE Std 1003.1 TZ form with the RFC 8536 extensions: hours up to 167 and negative
    // in the rule times).
    static std::optional<PosixTzRule> parse(std::string_view text);

    // The offset (zone time minus UT), seconds, at a UT instant given as seconds since
    // 1970-01-01T00:00:00 UT.
    long long offsetSecondsAt(long long utSeconds) const;

private:
    // A date of the rule: Jn (day 1..365 of a year without 29 February), n (day 0..365
    // counting 29 February), or Mm.w.d (day d, 0 Sunday, of week w, 5 the last, of month m),
    // and the local time of the change, seconds.
    struct Change {
        char kind = 'M';  // 'J', 'N' (plain n) or 'M'
        int day = 0, week = 0, month = 0;
        long long time = 7200;
    };
    // The UT second of a change in a year, the offset in force before it given.
    static long long utOfChange(const Change& c, long long year, long long offsetBefore);

    long long standard_ = 0;  // zone time minus UT, seconds
    long long daylight_ = 0;
    bool hasDaylight_ = false;
    Change start_, end_;
};

}  // namespace sx
