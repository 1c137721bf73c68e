/*
 * Checks, shows, saves and loads the desk's eight observer values, each kept as the UTF-8 text
 * typed. fieldProblem puts a text through the command line's reader for that option and turns its
 * UsageError into a message. valueAsRead formats only texts fieldProblem accepts, and
 * parseObserverSettings keeps only such texts. settingsText and parseObserverSettings share kKeys,
 * so a file written by one is read by the other.
 */
#include "desk/observer_values.h"

#include <cmath>
#include <cstdio>

#include "cli/command_line.h"
#include "reports/report.h"
#include "reports/sight/sight_values.h"
#include "shell/iso_date.h"
#include "shell/number_input.h"
#include "terminal/cp437.h"

namespace sx {

namespace {

// The years the editions cover: a ship's date outside them has no almanac.
constexpr int kFirstYear = 1961;
constexpr int kLastYear = 2058;

// Indexed by the ObserverField value, so the order must follow the enum.
constexpr std::array<std::string_view, kObserverFields> kKeys = {
    "ship_time", "zone", "lat", "lon", "eye", "ie", "temp", "pressure"};

// A carriage return is dropped only at the end, which lets CRLF settings files read.
std::string trimmed(std::string_view text) {
    std::size_t first = 0, last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t' || text[last - 1] == '\r')) --last;
    return std::string(text.substr(first, last - first));
}

// Degrees and minutes as the navigator writes a place: 41°52.8'N, 087°37.8'W.
std::string degreesAndMinutes(double value, char positive, char negative, int degreeDigits) {
    // Rounding to tenths of a minute (600 a degree) before splitting carries 59.96' up to the next
    // degree; 41.88 gives 25128 tenths, printed 41°52.8'.
    const long long tenths = std::llround(std::fabs(value) * 600.0);
    char text[48];
    std::snprintf(text, sizeof text, "%0*lld%s%02lld.%lld'%c", degreeDigits, tenths / 600, cp437("°").c_str(),
                  tenths % 600 / 10, tenths % 10, value < 0.0 ? negative : positive);
    return text;
}

}  // namespace

// The parse message is dropped; a caller gets only what TimeZone::parse returns.
std::optional<TimeZone> ObserverValues::zone() const {
    if (!isSet(ObserverField::Zone)) return std::nullopt;
    std::string error;
    return TimeZone::parse((*this)[ObserverField::Zone], error);
}

std::string_view fieldKey(ObserverField field) { return kKeys[static_cast<std::size_t>(field)]; }

std::string fieldProblem(ObserverField field, const std::string& text) {
    // The option readers report a bad value by throwing UsageError, whose message becomes the
    // result.
    try {
        switch (field) {
            case ObserverField::ShipTime: {
                const std::optional<double> jd = isoToJulian(text);
                // The length and dash tests come first so that shipYear reads the four characters
                // before the dash; "2027-06-01 19:30" passes, while "1960-05-01" then fails the
                // range with "not 1960".
                if (text.size() < 10 || text[4] != '-' || !jd)
                    return "the ship's time is a date, or a date and time: 2027-06-01 or 2027-06-01 19:30, not '" +
                           sx::shownValue(text) + "'";
                if (isoHasOffset(text))
                    return "the ship's time is the zone's clock: give it without Z or an offset, not '" +
                           sx::shownValue(text) + "'";
                const int year = shipYear(text);
                if (year < kFirstYear || year > kLastYear)
                    return "the almanac covers " + std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) +
                           ", not " + std::to_string(year);
                return {};
            }
            case ObserverField::Zone: return sharedOptionProblem("--zone", text);
            case ObserverField::Latitude: return sharedOptionProblem("--lat", text);
            case ObserverField::Longitude: return sharedOptionProblem("--lon", text);
            // These readers are called only for their throw; the value read is dropped.
            case ObserverField::Eye: parseEye("--eye", text); return {};
            case ObserverField::IndexError: parseIndexError("--ie", text); return {};
            case ObserverField::Temperature:
                parseNumberWithin("--temp", text, -50.0, 55.0, "an air temperature in Celsius");
                return {};
            case ObserverField::Pressure:
                parseNumberWithin("--pressure", text, 800.0, 1100.0, "a pressure in hPa");
                return {};
        }
    } catch (const UsageError& error) {
        return error.message;
    }
    return {};
}

std::string valueAsRead(ObserverField field, const std::string& utf8) {
    // Empty or unreadable texts show nothing, so the readers below see only texts fieldProblem
    // accepted.
    if (utf8.empty() || !fieldProblem(field, utf8).empty()) return {};
    char text[96];
    switch (field) {
        case ObserverField::ShipTime: return cp437(utf8);
        case ObserverField::Zone: {
            std::string error;
            const std::optional<TimeZone> zone = TimeZone::parse(utf8, error);
            // A zone that is not fixed is shown as typed; a fixed one is read at time 0.
            if (!zone->isFixed()) return cp437(utf8);
            const int minutes = zone->offsetMinutesAt(0.0);
            // The navigator's zone description has the opposite sign: UT = zone time + ZD.
            const int zd = -minutes;
            // An offset of -300 minutes gives zd 300 and "ZD +5 (UT = zone time + 5 h)"; +330
            // gives "ZD -5:30 (UT = zone time - 5:30 h)".
            std::string hours = std::to_string(std::abs(zd) / 60);
            if (std::abs(zd) % 60 != 0) {
                char m[8];
                std::snprintf(m, sizeof m, ":%02d", std::abs(zd) % 60);
                hours += m;
            }
            const char sign = zd < 0 ? '-' : '+';
            std::snprintf(text, sizeof text, "ZD %c%s (UT = zone time %c %s h)", sign, hours.c_str(), sign, hours.c_str());
            return text;
        }
        case ObserverField::Latitude:
            return degreesAndMinutes(readAngleAnswer(utf8, 'N', 'S').value, 'N', 'S', 2);
        case ObserverField::Longitude: {
            // fmod keeps the sign, so the longitude is brought into -180..180: 190 becomes -170,
            // shown 170°00.0'W; exactly 180 stays east.
            double lon = std::fmod(readAngleAnswer(utf8, 'E', 'W').value, 360.0);
            if (lon > 180.0) lon -= 360.0;
            if (lon < -180.0) lon += 360.0;
            return degreesAndMinutes(lon, 'E', 'W', 3);
        }
        case ObserverField::Eye:
            std::snprintf(text, sizeof text, "%.2f m", parseEye("--eye", utf8));
            return text;
        case ObserverField::IndexError: {
            const double ie = parseIndexError("--ie", utf8);
            // Positive is on the arc and negative off; -1.5 reads 1.5' off the arc, and zero has
            // no suffix.
            std::snprintf(text, sizeof text, "%.1f'%s", std::fabs(ie),
                          ie > 0.0 ? " on the arc" : ie < 0.0 ? " off the arc" : "");
            return text;
        }
        case ObserverField::Temperature:
            std::snprintf(text, sizeof text, "%g %sC", parseNumber("--temp", utf8), cp437("°").c_str());
            return text;
        case ObserverField::Pressure:
            std::snprintf(text, sizeof text, "%g hPa", parseNumber("--pressure", utf8));
            return text;
    }
    return {};
}

std::string settingsText(const ObserverValues& values) {
    std::string out =
        "# The desk's observer's values, as they were typed (starcodexarium desk, F1).\n"
        "# One value a line: name = value; an empty value is not set.\n";
    // Every key is written, the unset ones with an empty value, so the file always lists all
    // eight.
    for (std::size_t k = 0; k < kObserverFields; ++k)
        out += std::string(kKeys[k]) + " = " + values.text[k] + "\n";
    return out;
}

ObserverSettings parseObserverSettings(std::string_view text, const std::string& name) {
    ObserverSettings settings;
    if (!isValidUtf8(text)) {
        settings.problems.push_back(name + " is not a text file of the desk's values (not UTF-8)");
        return settings;
    }
    int number = 0;
    std::size_t start = 0;
    std::array<bool, kObserverFields> seen{};
    // Each problem is collected and its line skipped, so one bad line leaves the other values set.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++number;
        const std::string where = name + " line " + std::to_string(number) + ": ";
        // Comment and blank lines are counted too, so messages name the file's own line numbers.
        if (line.empty() || line[0] == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            settings.problems.push_back(where + "not a line of name = value");
            continue;
        }
        // Names are compared exactly after trimming: "lat=41" and "lat = 41" read alike, "LAT"
        // does not.
        const std::string key = trimmed(std::string_view(line).substr(0, eq));
        const std::string value = trimmed(std::string_view(line).substr(eq + 1));
        std::size_t k = 0;
        while (k < kObserverFields && kKeys[k] != key) ++k;
        if (k == kObserverFields) {
            settings.problems.push_back(where + "'" + sx::shownValue(key) + "' is not a value of the desk");
            continue;
        }
        if (seen[k]) {
            settings.problems.push_back(where + key + " is given twice; the first is kept");
            continue;
        }
        // A name is marked seen before its value is checked, so a later line of that name is
        // refused even when the first was empty or refused.
        seen[k] = true;
        if (value.empty()) continue;
        if (const std::string problem = fieldProblem(static_cast<ObserverField>(k), value); !problem.empty()) {
            settings.problems.push_back(where + problem);
            continue;
        }
        settings.values.text[k] = value;
    }
    return settings;
}

// The first ten characters; a shorter text is returned whole.
std::string shipDate(const std::string& shipTime) { return shipTime.substr(0, 10); }

int shipYear(const std::string& shipTime) {
    int year = 0;
    // Each of the first four characters adds its digit value: "2027-06-01" gives 2027.
    for (std::size_t k = 0; k < 4 && k < shipTime.size(); ++k) year = year * 10 + (shipTime[k] - '0');
    return year;
}

}  // namespace sx
