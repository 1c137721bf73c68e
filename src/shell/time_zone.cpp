#include "shell/time_zone.h"

#include <date/tz.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "astrometry/calendar.h"
#include "shell/iso_date.h"

namespace sx {

namespace {

constexpr double kUnixEpoch = 2440587.5;  // Julian Date of 1970-01-01T00:00:00 UT

date::sys_seconds sysSecondsOf(double jd) {
    return date::sys_seconds{std::chrono::seconds{static_cast<long long>(std::floor((jd - kUnixEpoch) * 86400.0 + 0.5))}};
}

double julianOf(date::sys_seconds t) { return kUnixEpoch + static_cast<double>(t.time_since_epoch().count()) / 86400.0; }

// The largest offset a zone has (zone time minus UT): the Line Islands' +14 h, and
// -12 h, both within it.
constexpr int kMostOffsetMinutes = 14 * 60;

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// What an offset is: minutes, or a malformed text, or not an offset at all (a zone name).
enum class OffsetForm { Offset, Malformed, Name };

// An offset as hours: "-6", "5.5", "+5.75"; or as a clock: "+05:45", "-3:30". Digits only
// after the one sign: "+-5:30", "--5:30" and "1e308" are malformed.
OffsetForm readOffset(std::string_view text, int& minutes) {
    if (text.empty()) return OffsetForm::Malformed;
    std::string_view body = text;
    bool negative = false;
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    const bool numeric = !body.empty() && (body[0] == '.' || (body[0] >= '0' && body[0] <= '9'));
    if (!numeric) return text[0] == '+' || text[0] == '-' ? OffsetForm::Malformed : OffsetForm::Name;
    const std::size_t colon = body.find(':');
    if (colon != std::string_view::npos) {
        const std::string_view h = body.substr(0, colon), m = body.substr(colon + 1);
        if (!allDigits(h) || h.size() > 2 || !allDigits(m) || m.size() != 2) return OffsetForm::Malformed;
        const int hours = (h[0] - '0') * (h.size() == 2 ? 10 : 1) + (h.size() == 2 ? h[1] - '0' : 0);
        const int mins = (m[0] - '0') * 10 + (m[1] - '0');
        if (mins > 59) return OffsetForm::Malformed;
        minutes = hours * 60 + mins;
    } else {
        const std::size_t dot = body.find('.');
        const std::string_view whole = body.substr(0, dot);
        const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : body.substr(dot + 1);
        if ((!whole.empty() && !allDigits(whole)) || whole.size() > 2 || (dot != std::string_view::npos && !allDigits(fraction)) ||
            (whole.empty() && fraction.empty()) || fraction.size() > 4)
            return OffsetForm::Malformed;
        double hours = 0.0;
        std::from_chars(body.data(), body.data() + body.size(), hours);
        if (std::fabs(hours * 4.0 - std::round(hours * 4.0)) > 1e-9) return OffsetForm::Malformed;
        minutes = static_cast<int>(std::lround(hours * 60.0));
    }
    if (negative) minutes = -minutes;
    return OffsetForm::Offset;
}

// The folder of the compiled zone files.
std::string zoneFolder() {
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo";
}

long long bigEndian(const unsigned char* p, int bytes) {
    unsigned long long v = 0;
    for (int k = 0; k < bytes; ++k) v = v << 8 | p[k];
    if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    return static_cast<long long>(v);
}

// The last transition of a compiled zone file (RFC 8536, version 2 or later) and the
// rule of its footer for the instants after it; nothing when the file cannot be read so.
std::optional<std::pair<long long, PosixTzRule>> zoneFileTail(const std::string& name) {
    std::ifstream in(zoneFolder() + "/" + name, std::ios::binary);
    if (!in) return std::nullopt;
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() > (1u << 20)) return std::nullopt;
    const auto* b = reinterpret_cast<const unsigned char*>(file.data());
    auto counts = [&](std::size_t at, long long c[6]) {
        if (at + 44 > file.size() || file.compare(at, 4, "TZif") != 0) return false;
        for (int k = 0; k < 6; ++k) c[k] = bigEndian(b + at + 20 + 4 * k, 4);
        for (int k = 0; k < 6; ++k)
            if (c[k] < 0 || c[k] > 100000) return false;
        return true;
    };
    long long c[6];  // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    if (!counts(0, c) || file[4] < '2') return std::nullopt;
    const std::size_t second = 44 + static_cast<std::size_t>(c[3] * 5 + c[4] * 6 + c[5] + c[2] * 8 + c[1] + c[0]);
    if (!counts(second, c)) return std::nullopt;
    const std::size_t data = second + 44;
    const std::size_t footer = data + static_cast<std::size_t>(c[3] * 9 + c[4] * 6 + c[5] + c[2] * 12 + c[1] + c[0]);
    if (footer + 2 > file.size() || file[footer] != '\n') return std::nullopt;
    const std::size_t end = file.find('\n', footer + 1);
    if (end == std::string::npos) return std::nullopt;
    const std::optional<PosixTzRule> rule = PosixTzRule::parse(std::string_view(file).substr(footer + 1, end - footer - 1));
    if (!rule) return std::nullopt;
    const long long last = c[3] > 0 ? bigEndian(b + data + 8 * (c[3] - 1), 8) : std::numeric_limits<long long>::min();
    return std::pair{last, *rule};
}

long long secondsOf(double jd) { return static_cast<long long>(std::floor((jd - kUnixEpoch) * 86400.0 + 0.5)); }

}  // namespace

TimeZone TimeZone::fixed(double hours) {
    TimeZone zone;
    zone.fixedMinutes_ = static_cast<int>(std::lround(hours * 60.0));
    // A fixed offset is named by itself, as ISO 8601 writes it: -01:00, +05:30.
    const int minutes = std::abs(zone.fixedMinutes_);
    char name[16];
    std::snprintf(name, sizeof name, "%c%02d:%02d", zone.fixedMinutes_ < 0 ? '-' : '+', minutes / 60 % 100, minutes % 60);
    zone.name_ = name;
    return zone;
}

std::optional<TimeZone> TimeZone::parse(std::string_view text, std::string& error) {
    // A zone description: the hours to add to the zone's clock to get UT, the opposite
    // sign of the offset (Bowditch, "Time": zone description).
    if (text.size() > 2 && (text[0] == 'Z' || text[0] == 'z') && (text[1] == 'D' || text[1] == 'd')) {
        std::string_view zd = text.substr(2);
        while (!zd.empty() && zd.front() == ' ') zd.remove_prefix(1);
        int zdMinutes = 0;
        if (readOffset(zd, zdMinutes) != OffsetForm::Offset || zdMinutes < -kMostOffsetMinutes ||
            zdMinutes > kMostOffsetMinutes || zdMinutes % 15 != 0) {
            error = "takes a zone description of whole, half or quarter hours from -14 to +14 (ZD+1, ZD -5), not '" +
                    std::string(text) + "'";
            return std::nullopt;
        }
        return fixed(-zdMinutes / 60.0);
    }
    int minutes = 0;
    const OffsetForm form = readOffset(text, minutes);
    if (form == OffsetForm::Malformed) {
        error = "is hours (5.5, -3.5, +05:45) or a time zone name, not '" + std::string(text) + "'";
        return std::nullopt;
    }
    if (form == OffsetForm::Offset) {
        if (minutes < -kMostOffsetMinutes || minutes > kMostOffsetMinutes || minutes % 15 != 0) {
            error = "must be whole, half or quarter hours from -14 to +14, not '" + std::string(text) + "'";
            return std::nullopt;
        }
        return fixed(minutes / 60.0);
    }
    // A name of the time zone database. Names are letters, digits, '/', '_', '-' and '+'.
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                        c == '_' || c == '-' || c == '+';
        if (!ok) {
            error = "is hours (5.5, -3.5, +05:45) or a time zone name, not '" + std::string(text) + "'";
            return std::nullopt;
        }
    }
    try {
        TimeZone zone;
        zone.zone_ = date::locate_zone(std::string(text));
        zone.name_ = std::string(text);
        if (text.find("..") == std::string_view::npos)
            if (const auto tail = zoneFileTail(zone.name_)) zone.tail_ = Tail{tail->first, tail->second};
        return zone;
    } catch (const std::exception&) {
        error = "'" + std::string(text) + "' is not a zone of the time zone database (such as America/Chicago)";
        return std::nullopt;
    }
}

int TimeZone::offsetMinutesAt(double jd) const {
    if (zone_ == nullptr) return fixedMinutes_;
    if (!std::isfinite(jd) || std::fabs(jd - kUnixEpoch) > 4e6) return 0;
    // After the file's last transition (2037 in the files compiled with every transition
    // listed) the footer's rule gives the offset: daylight saving time goes on.
    if (inTail(secondsOf(jd))) return static_cast<int>(tailOffsetAt(secondsOf(jd)) / 60);
    const date::sys_info info = zone_->get_info(sysSecondsOf(jd));
    return static_cast<int>(info.offset.count() / 60);
}

double TimeZone::midnight(int year, int month, int day) const {
    const double utMidnight = astro::julianDateOf(year, month, day);
    if (zone_ == nullptr) return utMidnight - fixedMinutes_ / 1440.0;
    const long long localSeconds = std::llround((utMidnight - kUnixEpoch) * 86400.0);
    if (inTail(localSeconds - 86400)) {
        // The offsets of the day before and the day after: the earliest UT whose offset
        // makes it local midnight; where the clock skips midnight, the change itself.
        const long long before = tailOffsetAt(localSeconds - 86400), after = tailOffsetAt(localSeconds + 86400);
        long long found = std::numeric_limits<long long>::max();
        for (const long long offset : {before, after})
            if (tailOffsetAt(localSeconds - offset) == offset) found = std::min(found, localSeconds - offset);
        if (found == std::numeric_limits<long long>::max()) {
            long long lo = std::min(localSeconds - before, localSeconds - after), hi = std::max(localSeconds - before, localSeconds - after);
            const long long first = tailOffsetAt(lo);
            while (hi - lo > 1) {
                const long long mid = lo + (hi - lo) / 2;
                (tailOffsetAt(mid) == first ? lo : hi) = mid;
            }
            found = hi;
        }
        return kUnixEpoch + static_cast<double>(found) / 86400.0;
    }
    const date::local_seconds local{std::chrono::seconds{localSeconds}};
    return julianOf(zone_->to_sys(local, date::choose::earliest));
}

void TimeZone::localDate(double jd, int& year, int& month, int& day) const {
    const astro::CivilDate date = astro::civilDateOfJulian(jd + offsetMinutesAt(jd) / 1440.0);
    year = static_cast<int>(date.year);
    month = static_cast<int>(date.month);
    day = static_cast<int>(date.day);
}

TimeZone::ClockReading TimeZone::utOfClock(double clock) const {
    ClockReading r;
    if (zone_ == nullptr) {
        r.offsetMinutes = fixedMinutes_;
        r.ut = clock - fixedMinutes_ / 1440.0;
        return r;
    }
    // The offsets a day either side, and whether the reading fits each: both fit where the
    // clock went back, neither where it went forward.
    const int before = offsetMinutesAt(clock - 1.0), after = offsetMinutesAt(clock + 1.0);
    const double utBefore = clock - before / 1440.0, utAfter = clock - after / 1440.0;
    const bool fitsBefore = offsetMinutesAt(utBefore) == before, fitsAfter = offsetMinutesAt(utAfter) == after;
    if (before != after && fitsBefore && fitsAfter) {
        r.kind = Reading::Repeated;
        const bool beforeFirst = utBefore < utAfter;
        r.ut = beforeFirst ? utBefore : utAfter;
        r.offsetMinutes = beforeFirst ? before : after;
        r.otherUt = beforeFirst ? utAfter : utBefore;
        r.otherOffsetMinutes = beforeFirst ? after : before;
        return r;
    }
    if (before != after && !fitsBefore && !fitsAfter) {
        r.kind = Reading::Skipped;
        r.ut = utBefore;
        r.offsetMinutes = before;
        return r;
    }
    const bool useAfter = !fitsBefore && fitsAfter;
    r.ut = useAfter ? utAfter : utBefore;
    r.offsetMinutes = useAfter ? after : before;
    return r;
}

std::string TimeZone::readingNote(const std::string& written, const ClockReading& r) const {
    const std::string zoneName = name_.empty() ? "the zone" : name_;
    if (r.kind == Reading::Skipped)
        return written + " does not occur in " + zoneName + " (the clock goes forward there); read as " + isoTime(r.ut) +
               " (" + julianToIso(r.ut, 0).substr(11) + " UT).";
    if (r.kind == Reading::Repeated)
        return written + " occurs twice in " + zoneName + " (the clock goes back); read as the first, " +
               julianToIso(r.ut, 0, r.offsetMinutes) + " (" + julianToIso(r.ut, 0).substr(11) + " UT), not " +
               julianToIso(r.otherUt, 0, r.otherOffsetMinutes) + ": give the offset to choose.";
    return {};
}

std::string TimeZone::isoTime(double jd) const { return julianToIso(jd, 0, offsetMinutesAt(jd)); }

bool TimeZone::isWholeHours() const { return zone_ == nullptr && fixedMinutes_ % 60 == 0; }

}  // namespace sx
