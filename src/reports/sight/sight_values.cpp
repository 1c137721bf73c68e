#include "reports/sight/sight_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "navigation/altitude_corrections.h"
#include "reports/report.h"
#include "shell/iso_date.h"
#include "shell/number_input.h"
#include "terminal/cp437.h"

namespace sx {

std::string shownValue(const std::string& text) { return withoutControls(text); }

double parseNumber(const std::string& option, const std::string& text) {
    double v = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(v))
        throw UsageError{option + " takes a number, not '" + shownValue(text) + "'"};
    return v;
}

// A number that must lie within what the instrument or the sea can give.
double parseNumberWithin(const std::string& option, const std::string& text, double low, double high,
                         const char* what) {
    const double v = parseNumber(option, text);
    if (v < low || v > high) {
        char range[160];
        std::snprintf(range, sizeof range, " from %g to %g, not '", low, high);
        throw UsageError{option + " takes " + what + range + shownValue(text) + "'"};
    }
    return v;
}

// "34 12.3", "34°12.3'", "34.205": degrees.
double parseAltitude(const std::string& option, const std::string& text) {
    const RealAnswer a = readAngleAnswer(text, 'N', 'S');
    if (hasSignInsideNumber(text) || a.kind != AnswerKind::Number || !std::isfinite(a.value) || a.value < -5.0 || a.value > 90.0)
        throw UsageError{option + " takes an altitude from -5 to 90 degrees, in degrees and minutes (34 12.3), not '" +
                         shownValue(text) + "'"};
    return a.value;
}

// A latitude or longitude of a sights file: degrees, or degrees and minutes with the
// hemisphere ("41 52.8 N").
double parsePlace(const std::string& option, const std::string& text, char positive, char negative, double limit) {
    const RealAnswer a = readAngleAnswer(text, positive, negative);
    if (text.empty() || hasSignInsideNumber(text) || a.kind != AnswerKind::Number || !std::isfinite(a.value) ||
        a.value < -limit || a.value > limit) {
        char range[96];
        std::snprintf(range, sizeof range, " takes degrees from -%g to %g (41.88 or 41 52.8 %c), not '", limit, limit,
                      positive);
        throw UsageError{option + range + shownValue(text) + "'"};
    }
    return a.value;
}

// "1.5 on", "2.0 off", or a signed number (positive: on the arc, the sextant reads high).
double parseIndexError(const std::string& option, const std::string& text) {
    std::string t = text;
    double sign = 1.0;
    for (const char* word : {"on", "off"}) {
        const std::size_t at = t.rfind(word);
        if (at != std::string::npos && at + std::string(word).size() == t.size()) {
            sign = std::string(word) == "off" ? -1.0 : 1.0;
            t = t.substr(0, at);
        }
    }
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return sign * parseNumberWithin(option, t, -30.0, 30.0, "an index error in minutes");
}

// "2.5", "2.5m", "8ft": metres.
double parseEye(const std::string& option, const std::string& text) {
    std::string t = text;
    double factor = 1.0;
    if (t.size() > 2 && t.substr(t.size() - 2) == "ft") {
        factor = altitude_convention::kMetresPerFoot;
        t.resize(t.size() - 2);
    } else if (t.size() > 1 && t.back() == 'm') {
        t.pop_back();
    }
    const double v = parseNumber(option, t) * factor;
    if (v < 0.0 || v > 500.0)
        throw UsageError{option + " takes a height of eye from 0 to 500 m, not '" + shownValue(text) + "'"};
    return v;
}

// The limb of the Sun or the Moon: lower or upper, as words or the navigator's LL and UL.
bool parseUpperLimb(const std::string& option, const std::string& text) {
    std::string t;
    for (const char c : text) t += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (t == "upper" || t == "ul" || t == "u") return true;
    if (t == "lower" || t == "ll" || t == "l") return false;
    throw UsageError{option + " is lower (LL, L) or upper (UL, U), not '" + shownValue(text) + "'"};
}

// A time as written: UT with "Z" or an offset; a zone time when a zone is given and the
// time carries no offset (a reading the zone's clock skips or shows twice gets a note
// saying how it was read); otherwise UT.

TimeRead parseTime(const std::string& option, const std::string& text, const std::optional<TimeZone>& zone) {
    const std::optional<double> jd = isoToJulian(text);
    if (!jd)
        throw UsageError{option + " takes a time in ISO 8601 (2027-06-01T21:30:15, with Z or +01:00 or under --zone), not '" +
                         shownValue(text) + "'"};
    TimeRead read;
    read.zoneTime = zone.has_value() && !isoHasOffset(text);
    if (!read.zoneTime) {
        read.ut = *jd;
        return read;
    }
    const TimeZone::ClockReading reading = zone->utOfClock(*jd);
    read.ut = reading.ut;
    read.note = zone->readingNote(option + " " + shownValue(text), reading);
    return read;
}

std::optional<TimeZone> parseZone(const std::string& option, const std::string& text) {
    std::string error;
    std::optional<TimeZone> zone = TimeZone::parse(text, error);
    if (!zone) throw UsageError{option + " " + withoutControls(error)};
    return zone;
}

// Degrees, from `low` to `high`: a number, or degrees and minutes ("104 30", "104°30'"),
// read whole; with E or W for a variation (east positive: "5.5 W" is -5.5).
double parseDegrees(const std::string& option, const std::string& text, double low, double high, bool eastWest) {
    const RealAnswer a = readAngleAnswer(text, 'E', 'W');
    const bool letter = std::any_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
    if ((letter && !eastWest) || hasSignInsideNumber(text) || a.kind != AnswerKind::Number || !std::isfinite(a.value) ||
        a.value < low || a.value > high) {
        char range[120];
        std::snprintf(range, sizeof range, " takes degrees from %g to %g%s, not '", low, high,
                      eastWest ? " (5.5 W, or 5 30 W)" : " (104.5, or 104 30)");
        throw UsageError{option + range + withoutControls(text) + "'"};
    }
    return a.value;
}

}  // namespace sx
