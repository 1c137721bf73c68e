#include "shell/posix_tz_rule.h"

#include <cstdlib>

#include "astrometry/calendar.h"

namespace sx {

namespace {

constexpr long long kSecondsPerDay = 86400;
constexpr long long kUnixEpochDay = 2440588;  // the Julian Day Number of 1970-01-01

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool atEnd() const { return at_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }
    // A zone abbreviation: three or more letters, or <...> of letters, digits, + and -.
    bool name() {
        std::size_t n = 0;
        if (take('<')) {
            while (!atEnd() && peek() != '>') {
                const char c = peek();
                if (!isAlnum(c) && c != '+' && c != '-') return false;
                ++at_;
                ++n;
            }
            return take('>') && n >= 3;
        }
        while (!atEnd() && isAlpha(peek())) {
            ++at_;
            ++n;
        }
        return n >= 3;
    }
    // [+|-]hh[:mm[:ss]], hours to `mostHours`: seconds.
    std::optional<long long> clock(int mostHours) {
        long long sign = 1;
        if (take('-')) {
            sign = -1;
        } else {
            take('+');
        }
        const std::optional<long long> h = number(0, mostHours);
        if (!h) return std::nullopt;
        long long seconds = *h * 3600;
        if (take(':')) {
            const std::optional<long long> m = number(0, 59);
            if (!m) return std::nullopt;
            seconds += *m * 60;
            if (take(':')) {
                const std::optional<long long> s = number(0, 59);
                if (!s) return std::nullopt;
                seconds += *s;
            }
        }
        return sign * seconds;
    }
    std::optional<long long> number(long long low, long long high) {
        long long v = 0;
        std::size_t digits = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9' && digits < 4) {
            v = v * 10 + (peek() - '0');
            ++at_;
            ++digits;
        }
        if (digits == 0 || v < low || v > high) return std::nullopt;
        return v;
    }

private:
    static bool isAlpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    static bool isAlnum(char c) { return isAlpha(c) || (c >= '0' && c <= '9'); }
    std::string_view text_;
    std::size_t at_ = 0;
};

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The day number (days since 1970-01-01) of a Gregorian date.
long long dayNumber(long long year, long long month, long long day) {
    return static_cast<long long>(astro::julianDateOf(year, month, day) + 0.5) - kUnixEpochDay;
}

bool leapYear(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::optional<PosixTzRule> PosixTzRule::parse(std::string_view text) {
    Reader r(text);
    PosixTzRule rule;
    if (!r.name()) return std::nullopt;
    const std::optional<long long> std = r.clock(24);
    if (!std) return std::nullopt;
    rule.standard_ = -*std;
    if (r.atEnd()) return rule;
    if (!r.name()) return std::nullopt;
    rule.hasDaylight_ = true;
    rule.daylight_ = rule.standard_ + 3600;
    if (r.peek() != ',' && !r.atEnd()) {
        const std::optional<long long> dst = r.clock(24);
        if (!dst) return std::nullopt;
        rule.daylight_ = -*dst;
    }
    // Without dates, the rule of the United States since 2007 (as the C library takes it).
    rule.start_ = Change{'M', 0, 2, 3, 7200};
    rule.end_ = Change{'M', 0, 1, 11, 7200};
    for (Change* c : {&rule.start_, &rule.end_}) {
        if (r.atEnd() && c == &rule.start_) return rule;
        if (!r.take(',')) return std::nullopt;
        if (r.take('M')) {
            const auto m = r.number(1, 12);
            if (!m || !r.take('.')) return std::nullopt;
            const auto w = r.number(1, 5);
            if (!w || !r.take('.')) return std::nullopt;
            const auto d = r.number(0, 6);
            if (!d) return std::nullopt;
            *c = Change{'M', static_cast<int>(*d), static_cast<int>(*w), static_cast<int>(*m), 7200};
        } else if (r.take('J')) {
            const auto n = r.number(1, 365);
            if (!n) return std::nullopt;
            *c = Change{'J', static_cast<int>(*n), 0, 0, 7200};
        } else {
            const auto n = r.number(0, 365);
            if (!n) return std::nullopt;
            *c = Change{'N', static_cast<int>(*n), 0, 0, 7200};
        }
        if (r.take('/')) {
            const std::optional<long long> t = r.clock(167);
            if (!t) return std::nullopt;
            c->time = *t;
        }
    }
    if (!r.atEnd()) return std::nullopt;
    return rule;
}

long long PosixTzRule::utOfChange(const Change& c, long long year, long long offsetBefore) {
    long long day = 0;  // days since 1970-01-01 of the change's local date
    if (c.kind == 'J') {
        day = dayNumber(year, 1, 1) + c.day - 1 + (leapYear(year) && c.day >= 60 ? 1 : 0);
    } else if (c.kind == 'N') {
        day = dayNumber(year, 1, 1) + c.day;
    } else {
        const long long first = dayNumber(year, c.month, 1);
        const long long weekday = ((first + 4) % 7 + 7) % 7;  // 1970-01-01 was a Thursday (4)
        long long d = first + ((c.day - weekday) % 7 + 7) % 7 + 7 * (c.week - 1);
        const long long nextMonth = c.month == 12 ? dayNumber(year + 1, 1, 1) : dayNumber(year, c.month + 1, 1);
        while (d >= nextMonth) d -= 7;  // week 5: the last such day of the month
        day = d;
    }
    return day * kSecondsPerDay + c.time - offsetBefore;
}

long long PosixTzRule::offsetSecondsAt(long long utSeconds) const {
    if (!hasDaylight_) return standard_;
    // The year of the instant in standard time; its changes decide.
    const long long localDay = floorDiv(utSeconds + standard_, kSecondsPerDay);
    const double jd = static_cast<double>(localDay + kUnixEpochDay);
    const long long year = astro::civilDateOfJulian(jd).year;
    const long long start = utOfChange(start_, year, standard_);
    const long long end = utOfChange(end_, year, daylight_);
    const bool daylight = start < end ? (utSeconds >= start && utSeconds < end) : (utSeconds < end || utSeconds >= start);
    return daylight ? daylight_ : standard_;
}

}  // namespace sx
