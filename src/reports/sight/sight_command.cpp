// The sight command: the reduction of sights to lines of position, a fix, a running fix,
// the latitude by a meridian altitude of the Sun or by Polaris, and a plotting sheet.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "astrometry/angles.h"
#include "astrometry/constants.h"
#include "navigation/altitude_corrections.h"
#include "navigation/sight_reduction.h"
#include "reports/report.h"
#include "reports/sight/sight_plot.h"
#include "reports/sight/sight_values.h"
#include "shell/csv.h"
#include "shell/formatting.h"
#include "shell/iso_date.h"
#include "shell/nearest_words.h"
#include "shell/number_input.h"
#include "shell/time_zone.h"
#include "shell/whole_file.h"
#include "terminal/cp437.h"

namespace sx {

namespace {

constexpr std::size_t kMostSightsFileBytes = 1 << 20;
// An intercept longer than this (nautical miles) is far more than a DR is ever out: a
// misread sextant, a wrong body or a wrong time.
constexpr double kBlunderIntercept = 30.0;
constexpr std::size_t kMostHourSearches = 20;
// A meridian altitude taken further than this (minutes of time) from the meridian
// passage at the DR is no meridian altitude: the Sun's altitude has fallen by minutes of
// arc, and the latitude from it is wrong by as much.
constexpr double kMostMinutesFromMeridian = 5.0;
// Within this of the zenith (degrees) a DR a few dozen miles out may stand on the wrong
// side of the Sun's declination, and the noon latitude is then wrong by twice the zenith
// distance: both latitudes are given.
constexpr double kZenithDoubtDegrees = 1.0;

// The fields of one line of a sights file, without its line end and the blanks around
// each field.
std::vector<std::string> csvFields(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    splitCsvRecord(line, fields);
    for (std::string& f : fields) {
        while (!f.empty() && f.front() == ' ') f.erase(f.begin());
        while (!f.empty() && f.back() == ' ') f.pop_back();
    }
    return fields;
}

struct SightRow {
    std::string body;
    Sight sight;
    std::optional<TimeZone> zone;    // the sight's time was a zone time of this zone
    double watchErrorSeconds = 0.0;  // fast positive, taken off already
    double watchReading = 0.0;       // the watch's reading as UT (Julian Date), before the error
    bool limbGiven = false;          // the limb was said (--limb, or the row's limb)
    std::string where;               // a row of a sights file: "--sights: FILE line N: "
    int hoursOff = 0;                // a blunder that a time so many hours later would remove
};

// The columns a sights file may have.
constexpr const char* kSightsColumns[] = {"body", "time", "hs", "ho", "limb", "ie", "eye_m", "temp_c", "pressure_hpa",
                                          "lat", "lon", "zone", "watch_error_s"};

// A column the reduction does not know would be dropped without a word (a zone column
// misspelt makes zone times UT): it is refused, with the nearest known name, and so is a
// column named twice.
void checkSightsHeader(const std::string& path, const std::vector<std::string>& header) {
    const std::string where = "--sights: " + shownValue(path) + " line 1: ";
    const std::vector<std::string> known(std::begin(kSightsColumns), std::end(kSightsColumns));
    for (std::size_t k = 0; k < header.size(); ++k) {
        const std::string& name = header[k];
        if (std::find(known.begin(), known.end(), name) == known.end()) {
            std::string message = where + "column " + std::to_string(k + 1) + " '" + shownValue(name) + "' is not a column of sights";
            const std::vector<std::string> near = nearestWords(name, known);
            if (!near.empty()) message += " (did you mean " + alternativesOf(near) + "?)";
            throw UsageError{message + "; the columns are body, time, hs or ho, limb, ie, eye_m, temp_c, pressure_hpa, lat, lon, zone, watch_error_s"};
        }
        for (std::size_t j = 0; j < k; ++j)
            if (header[j] == name)
                throw UsageError{where + "the column '" + name + "' is named twice (columns " + std::to_string(j + 1) + " and " +
                                 std::to_string(k + 1) + ")"};
    }
}

// The whole of a sights file, refused when it is not a regular file (a folder, a device,
// an endless pipe) or larger than kMostSightsFileBytes; reading stops at the limit.
std::string sightsFileText(const std::string& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) throw UsageError{"--sights: " + shownValue(path) + " cannot be read: " + std::strerror(errno)};
    if (S_ISDIR(info.st_mode)) throw UsageError{"--sights: " + shownValue(path) + " is a folder, not a file of sights"};
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError{"--sights: " + shownValue(path) + " cannot be read"};
    std::string text(kMostSightsFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMostSightsFileBytes) throw UsageError{"--sights: " + shownValue(path) + " is larger than 1 MB"};
    if (in.bad()) throw UsageError{"--sights: " + shownValue(path) + " cannot be read"};
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);  // a byte-order mark
    const std::size_t valid = validUtf8Length(text);
    if (valid < text.size()) {
        const long long line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(valid), '\n');
        throw UsageError{"--sights: " + shownValue(path) + " line " + std::to_string(line) + " is not valid UTF-8"};
    }
    return text;
}

// The sights of a CSV file: body, time, hs (or ho, an altitude already corrected), and
// optionally limb, ie, eye_m, temp_c, pressure_hpa, lat, lon (a row's own DR: the track
// given as rows), zone (the time is a zone time) and watch_error_s. A row with both takes
// hs.
std::vector<SightRow> sightsFromFile(const std::string& path, const SightRow& defaults, bool& rowsHaveDr,
                                     std::vector<std::string>& notes) {
    std::istringstream lines(sightsFileText(path));
    std::string line;
    if (!std::getline(lines, line)) throw UsageError{"--sights: " + shownValue(path) + " is empty"};
    const std::vector<std::string> header = csvFields(line);
    checkSightsHeader(path, header);
    auto column = [&](const char* name) -> int {
        for (std::size_t k = 0; k < header.size(); ++k)
            if (header[k] == name) return static_cast<int>(k);
        return -1;
    };
    const int body = column("body"), time = column("time"), hs = column("hs"), ho = column("ho");
    if (body < 0 || time < 0 || (hs < 0 && ho < 0))
        throw UsageError{"--sights: the header must name body, time and hs (or ho)"};
    const int limb = column("limb"), ie = column("ie"), eye = column("eye_m"), temp = column("temp_c"),
              pressure = column("pressure_hpa"), lat = column("lat"), lon = column("lon"), zone = column("zone"),
              watch = column("watch_error_s");
    if ((lat >= 0) != (lon >= 0)) throw UsageError{"--sights: the header names lat and lon together, or neither"};
    rowsHaveDr = lat >= 0 && lon >= 0;
    std::vector<SightRow> rows;
    int number = 1;
    while (std::getline(lines, line)) {
        ++number;
        if (line.find_first_not_of(" \r") == std::string::npos) continue;
        const std::vector<std::string> f = csvFields(line);
        auto field = [&](int k) { return k >= 0 && static_cast<std::size_t>(k) < f.size() ? f[static_cast<std::size_t>(k)] : std::string{}; };
        const std::string where = "--sights: " + shownValue(path) + " line " + std::to_string(number) + ": ";
        try {
            SightRow row = defaults;
            row.where = where;
            row.body = field(body);
            if (row.body.empty()) throw UsageError{"body is empty"};
            if (!field(zone).empty()) row.zone = parseZone("zone", field(zone));
            if (!field(watch).empty()) row.watchErrorSeconds = parseNumberWithin("watch_error_s", field(watch), -3600.0, 3600.0, "a watch error in seconds");
            const TimeRead read = parseTime("time", field(time), row.zone);
            row.watchReading = read.ut;
            if (!read.note.empty()) notes.push_back(where + read.note);
            if (!read.zoneTime) row.zone.reset();
            row.sight.ut = row.watchReading - row.watchErrorSeconds / 86400.0;
            row.sight.observed = field(hs).empty() && ho >= 0;
            row.sight.hs = row.sight.observed ? parseAltitude("ho", field(ho)) : parseAltitude("hs", field(hs));
            if (!field(limb).empty()) {
                row.sight.upperLimb = parseUpperLimb("limb", field(limb));
                row.limbGiven = true;
            }
            if (!field(ie).empty()) row.sight.indexError = parseIndexError("ie", field(ie));
            if (!field(eye).empty()) {
                row.sight.eyeMetres = parseEye("eye_m", field(eye));
                row.sight.eyeGiven = true;
            }
            if (!field(temp).empty()) row.sight.temperature = parseNumberWithin("temp_c", field(temp), -50.0, 55.0, "an air temperature in Celsius");
            if (!field(pressure).empty()) row.sight.pressure = parseNumberWithin("pressure_hpa", field(pressure), 800.0, 1100.0, "a pressure in hPa");
            if (rowsHaveDr) {
                row.sight.latitude = parsePlace("lat", field(lat), 'N', 'S', 90.0);
                row.sight.longitude = astro::wrap180(parsePlace("lon", field(lon), 'E', 'W', 360.0));
            }
            rows.push_back(row);
        } catch (const UsageError& e) {
            throw UsageError{where + e.message};
        }
    }
    if (rows.empty()) throw UsageError{"--sights: " + shownValue(path) + " holds no sight"};
    return rows;
}

std::string degMin(double degrees, bool sign = false) {
    const long long t = std::llround(std::fabs(degrees) * 600.0);
    char text[48];
    if (sign) {
        std::snprintf(text, sizeof text, "%c%lld %02lld.%lld", degrees < 0 ? '-' : '+', t / 600, t % 600 / 10, t % 10);
    } else {
        std::snprintf(text, sizeof text, "%3lld %02lld.%lld", t / 600, t % 600 / 10, t % 10);
    }
    return text;
}

std::string position(double latitude, double longitude) {
    longitude = astro::wrap180(longitude);
    const long long a = std::llround(std::fabs(latitude) * 600.0);
    long long o = std::llround(std::fabs(longitude) * 600.0);
    char hemisphere = longitude < 0 ? 'W' : 'E';
    if (o == 180 * 600) hemisphere = 'E';  // 180 degrees is written once, as east
    char text[96];
    std::snprintf(text, sizeof text, "%02lld\u00b0%02lld.%lld'%c %03lld\u00b0%02lld.%lld'%c", a / 600, a % 600 / 10,
                  a % 10, latitude < 0 ? 'S' : 'N', o / 600, o % 600 / 10, o % 10, hemisphere);
    return cp437(text);
}

std::string latitudeText(double latitude) { return position(latitude, 0.0).substr(0, 9); }

void line(BatchRun& run, const std::string& text) { run.text.report(Line().x(1).a(text)); }

// A warning under a sight, broken between words to stay within the 80 columns.
void warn(BatchRun& run, const std::string& text) {
    constexpr std::size_t kWidth = 79;
    std::string pending = "   Warning: ";
    const std::string indent = "      ";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        if (pending.size() + word.size() > kWidth && pending.size() > indent.size() + 12) {
            while (!pending.empty() && pending.back() == ' ') pending.pop_back();
            line(run, pending);
            pending = indent;
        }
        pending += word + " ";
        at = end + 1;
    }
    while (!pending.empty() && pending.back() == ' ') pending.pop_back();
    line(run, pending);
}

bool hasDisk(const Sight& s) { return s.object.isBody(astro::Body::Sun) || s.object.isBody(astro::Body::Moon); }

// The time of a sight as UT, and as the zone's clock when it was taken by one.
std::string timeText(const SightRow& row, double ut) {
    std::string text = julianToIso(ut, 0) + "Z";
    if (row.zone) text += " (zone " + row.zone->isoTime(ut) + ")";
    return text;
}

// What a reduction and its sight tell of a probable blunder: an intercept far longer than
// a DR is ever out, or an altitude the body cannot have at the DR.
std::string blunderNote(const SightWork& w) {
    char text[160];
    if (w.ho > 90.0) {
        std::snprintf(text, sizeof text, "probable blunder: Ho %.1f degrees is above the zenith", w.ho);
        return text;
    }
    if (w.hc < -1.0) {
        std::snprintf(text, sizeof text, "probable blunder: the body is below the horizon at the DR (Hc %.1f degrees)", w.hc);
        return text;
    }
    if (std::fabs(w.intercept) > kBlunderIntercept) {
        std::snprintf(text, sizeof text, "probable blunder: intercept %.1f nmi (more than %.0f)", std::fabs(w.intercept),
                      kBlunderIntercept);
        return text;
    }
    return {};
}

// A blunder that whole hours would remove: the time or the zone, not the sextant. An
// intercept of hundreds of miles that no hour removes: a wrong body, time or zone.
constexpr double kFarBlunder = 300.0;  // nautical miles
std::vector<std::string> hoursNote(const SightRow& row, const SightWork& w) {
    if (row.hoursOff == 0) {
        if (std::fabs(w.intercept) > kFarBlunder && w.ho <= 90.0 && w.hc >= -1.0)
            return {"a wrong body, time or zone is the likely cause"};
        return {};
    }
    return {"the sight fits a time " + std::to_string(std::abs(row.hoursOff)) + " h " + (row.hoursOff > 0 ? "later" : "earlier") +
                ": a wrong time or zone is the likely cause",
            "(--zone is zone time minus UT; at 14 W --zd +1 is --zone -1)"};
}

// Why a fix is weak, or nothing: no two of its lines cross at kPoorCrossing or more, or its
// ellipse is long.
std::string weakness(const Fix& fix, std::size_t lines) {
    char text[200];
    if (fix.bestCrossing < kPoorCrossing) {
        std::snprintf(text, sizeof text, "a weak fix: no two lines cross at %.0f degrees or more (the best at %.0f)",
                      kPoorCrossing, fix.bestCrossing);
        return text;
    }
    if (fix.semiMajor > kLongEllipse) {
        std::snprintf(text, sizeof text, "a weak fix: the 1-sigma ellipse is %.1f nmi long (%s)", fix.semiMajor,
                      lines > 2 ? "the lines disagree" : "the lines cross at a fine angle");
        return text;
    }
    return {};
}

// The meridian passage of the Sun at the DR nearest the sight, from the local hour angle
// (the Sun's hour angle grows by 15 degrees an hour, to a few seconds over the minutes
// that matter here): minutes of time from the passage to the sight (positive after).
double minutesFromMeridian(const SightWork& w) {
    const double t = w.lha > 180.0 ? w.lha - 360.0 : w.lha;  // degrees, west of the meridian positive
    return t / 15.0 * 60.0;
}

struct Latitudes {
    std::optional<double> noon, polaris;
    std::string noonNote;  // why there is no latitude by the meridian altitude
    std::string noonDoubt;  // the latitude's side in doubt, near the zenith
};

Latitudes latitudesOf(const BatchRun& run, const SightRow& row, const SightWork& w) {
    Latitudes l;
    if (run.arguments.given("--noon") && row.sight.object.isBody(astro::Body::Sun)) {
        const double minutes = minutesFromMeridian(w);
        if (std::fabs(minutes) <= kMostMinutesFromMeridian) {
            l.noon = noonLatitude(w, row.sight.latitude);
            // Near the zenith the DR cannot tell which side of the Sun the ship stood: the
            // two latitudes are twice the zenith distance apart.
            const double zenithDistance = 90.0 - w.ho;
            if (zenithDistance < kZenithDoubtDegrees) {
                const double south = w.dec + zenithDistance, north = w.dec - zenithDistance;
                char distance[32];
                std::snprintf(distance, sizeof distance, "%.1f'", zenithDistance * 60.0);
                l.noonDoubt = std::string("the Sun culminated ") + distance + " from the zenith: the side is the DR's; facing south (the Sun bearing S) the latitude is " +
                             latitudeText(south) + ", facing north " + latitudeText(north);
            }
        } else {
            char text[160];
            std::snprintf(text, sizeof text, "no latitude by the meridian altitude: the sight is %.0f min %s the meridian passage (more than %.0f)",
                          std::fabs(minutes), minutes > 0 ? "after" : "before", kMostMinutesFromMeridian);
            l.noonNote = text;
        }
    }
    if (row.sight.object.isStar() && row.sight.object.fullName == "Polaris") l.polaris = polarisLatitude(w);
    return l;
}

void printWork(BatchRun& run, std::size_t k, const SightRow& row, const SightWork& w) {
    const Sight& s = row.sight;
    const std::string limb = hasDisk(s) ? (s.upperLimb ? " upper limb" : " lower limb") : "";
    // The DR on a line of its own when the zone's clock leaves it no room in 80 columns.
    const std::string heading = "Sight " + std::to_string(k + 1) + ": " + s.object.fullName + limb + "  " + timeText(row, s.ut);
    const std::string dr = "DR " + position(s.latitude, s.longitude);
    if (heading.size() + 2 + dr.size() + 1 <= 80) {
        line(run, heading + "  " + dr);
    } else {
        line(run, heading);
        line(run, "   " + dr);
    }
    auto step = [&](const char* name, const std::string& value, const std::string& note = {}) {
        std::string t = std::string("   ") + name;
        t.resize(15, ' ');
        t += value;
        if (!note.empty()) t += "   " + note;
        line(run, t);
    };
    char num[96];
    auto arcmin = [&](double v) {
        std::snprintf(num, sizeof num, "%+8.1f'", v + 0.0 == 0.0 ? 0.0 : v);
        return std::string(num);
    };
    if (row.watchErrorSeconds != 0.0) {
        std::snprintf(num, sizeof num, "%+6.0f s", -row.watchErrorSeconds);
        const std::string note = std::string(row.watchErrorSeconds > 0 ? "fast" : "slow") + ": read " +
                                 (row.zone ? row.zone->isoTime(row.watchReading) : julianToIso(row.watchReading, 0) + "Z");
        step("Watch", num, note);
    }
    if (s.observed) {
        step("Ho", degMin(w.ho), "given: corrected already");
    } else {
        step("Hs", degMin(w.hs));
        step("IC", arcmin(w.ic));
        if (s.eyeGiven) {
            std::snprintf(num, sizeof num, "eye %.1f m", s.eyeMetres);
            step("Dip", arcmin(-w.dip), num);
        } else {
            step("Dip", arcmin(0.0), "eye not given: no dip");
        }
        step("Ha", degMin(w.ha));
        std::snprintf(num, sizeof num, "%.0f C, %.0f hPa", s.temperature, s.pressure);
        const std::string atmosphere = num;
        step("R", arcmin(-w.refraction), atmosphere);
        if (w.semidiameter != 0.0) step("SD", arcmin(w.semidiameter), s.object.isBody(astro::Body::Moon) ? "augmented" : "");
        if (w.parallax != 0.0) step("PA", arcmin(w.parallax), s.object.isBody(astro::Body::Moon) ? "HP cos h of the centre, oblateness" : "HP cos h of the centre");
        step("Ho", degMin(w.ho));
    }
    if (w.phase != 0.0) step("Phase", arcmin(w.phase), "centre of light, in Hc");
    step("GHA", degMin(w.gha));
    step("Dec", std::string(w.dec < 0 ? "S" : "N") + degMin(std::fabs(w.dec)).substr(1));
    step("LHA", degMin(w.lha));
    std::snprintf(num, sizeof num, "Zn %5.1f", w.zn);
    step("Hc", degMin(w.hc, true), num);
    std::snprintf(num, sizeof num, "%.1f nmi %s", std::fabs(w.intercept), w.intercept >= 0.0 ? "toward" : "away");
    step("Intercept", num);
    const std::string blunder = blunderNote(w);
    if (!blunder.empty()) warn(run, blunder);
    for (const std::string& note : hoursNote(row, w))
        for (const std::string& piece : wrappedText("      " + note, 80)) line(run, piece);
}

// The whole hours (within a day either way, the nearest first) by which a blundered
// sight's time would have to move for its intercept to come within kBlunderIntercept; 0
// when none does. An intercept of hundreds of miles is most often a zone applied with the
// wrong sign, or not at all: the hour it fits says so.
int hoursThatFit(const SightRow& row, const SightWork& w, astro::AstrometryCaches& caches) {
    if (std::fabs(w.intercept) <= kBlunderIntercept || w.ho > 90.0) return 0;
    astro::RecordedMessages ignored;
    for (int hours = 1; hours <= 24; ++hours)
        for (const int sign : {1, -1}) {
            Sight moved = row.sight;
            moved.ut += sign * hours / 24.0;
            const SightWork t = reduce(moved, caches, ignored);
            if (t.ok && std::fabs(t.intercept) <= kBlunderIntercept) return sign * hours;
        }
    return 0;
}

SightRow defaultsOf(BatchRun& run) {
    SightRow row;
    Sight& s = row.sight;
    const ProgramState& p = run.almanac.program;
    s.latitude = p.latitude;
    s.longitude = astro::wrap180(p.longitude);
    const ReportArguments& a = run.arguments;
    s.eyeGiven = false;
    if (auto v = a.value("--ie")) s.indexError = parseIndexError("--ie", *v);
    if (auto v = a.value("--eye")) {
        s.eyeMetres = parseEye("--eye", *v);
        s.eyeGiven = true;
    }
    if (auto v = a.value("--temp")) s.temperature = parseNumberWithin("--temp", *v, -50.0, 55.0, "an air temperature in Celsius");
    if (auto v = a.value("--pressure")) s.pressure = parseNumberWithin("--pressure", *v, 800.0, 1100.0, "a pressure in hPa");
    if (auto v = a.value("--limb")) {
        s.upperLimb = parseUpperLimb("--limb", *v);
        row.limbGiven = true;
    }
    if (auto v = a.value("--watch-error")) row.watchErrorSeconds = parseNumberWithin("--watch-error", *v, -3600.0, 3600.0, "a watch error in seconds");
    row.zone = run.zone;
    return row;
}

std::vector<SightRow> sightRows(BatchRun& run, const SightRow& defaults, bool& rowsHaveDr, std::vector<std::string>& notes) {
    const ReportArguments& a = run.arguments;
    rowsHaveDr = false;
    if (auto file = a.value("--sights")) return sightsFromFile(*file, defaults, rowsHaveDr, notes);
    for (const char* needed : {"--object", "--time"})
        if (!a.given(needed)) throw UsageError{std::string("one sight needs ") + needed + " (or --sights FILE)"};
    if (!a.given("--hs") && !a.given("--ho")) throw UsageError{"one sight needs --hs (or --ho, or --sights FILE)"};
    if (a.given("--hs") && a.given("--ho")) throw UsageError{"--hs and --ho: give one altitude, not both"};
    SightRow row = defaults;
    row.body = *a.value("--object");
    const TimeRead read = parseTime("--time", *a.value("--time"), row.zone);
    row.watchReading = read.ut;
    if (!read.note.empty()) notes.push_back(read.note);
    if (!read.zoneTime) row.zone.reset();
    row.sight.ut = row.watchReading - row.watchErrorSeconds / 86400.0;
    row.sight.observed = a.given("--ho");
    row.sight.hs = row.sight.observed ? parseAltitude("--ho", *a.value("--ho")) : parseAltitude("--hs", *a.value("--hs"));
    return {row};
}

CsvTable sightCsvTable() {
    return CsvTable({"body", "time_ut", "zone_time", "watch_error_s", "limb", "hs_deg", "ic_arcmin", "dip_arcmin", "ha_deg",
                     "refraction_arcmin", "sd_arcmin", "parallax_arcmin", "phase_arcmin", "ho_deg", "gha_deg", "dec_deg",
                     "lha_deg", "hc_deg", "zn_deg", "intercept_nmi", "lat_deg", "lon_deg", "residual_nmi", "note"});
}

std::string zoneTimeText(const SightRow& row, double ut) {
    return row.zone ? row.zone->isoTime(ut) : std::string{};
}

// A row of the table that carries a result of its own (FIX, LATITUDE): its name, time and
// place, the other cells empty.
void resultRow(CsvTable& csv, const char* name, const SightRow& row, double latitude, std::optional<double> longitude,
               const std::string& note) {
    csv.text(name).text(julianToIso(row.sight.ut, 0)).text(zoneTimeText(row, row.sight.ut));
    for (int k = 0; k < 17; ++k) csv.empty();
    csv.number(latitude, 6);
    if (longitude) {
        csv.number(*longitude, 6);
    } else {
        csv.empty();
    }
    csv.empty().text(note).endRow();
}

// The sights and the fix as CSV: a row a sight (and its latitude, by a meridian altitude
// or Polaris), then FIX.
void sightsCsv(BatchRun& run, const std::vector<SightRow>& rows, const std::vector<SightWork>& work, const Fix& fix) {
    CsvTable csv = sightCsvTable();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const SightWork& w = work[k];
        const Sight& s = rows[k].sight;
        csv.text(s.object.fullName).text(julianToIso(s.ut, 0)).text(zoneTimeText(rows[k], s.ut));
        if (rows[k].watchErrorSeconds != 0.0) {
            csv.number(rows[k].watchErrorSeconds, 1);
        } else {
            csv.empty();
        }
        csv.text(hasDisk(s) ? (s.upperLimb ? "upper" : "lower") : "");
        if (s.observed) {  // Ho given: no sextant altitude and no corrections
            csv.empty().empty().empty().empty().empty().empty().empty();
        } else {
            csv.number(w.hs, 5).number(w.ic, 2).number(-w.dip, 2).number(w.ha, 5).number(-w.refraction, 2)
                .number(w.semidiameter, 2).number(w.parallax, 2);
        }
        csv.number(w.phase, 2).number(w.ho, 5).number(w.gha, 5).number(w.dec, 5)
            .number(w.lha, 5).number(w.hc, 5).number(w.zn, 3).number(w.intercept, 2).number(s.latitude, 5)
            .number(astro::wrap180(s.longitude), 5);
        if (fix.ok) {
            csv.number(fix.residuals[k], 2);
        } else {
            csv.empty();
        }
        std::string note = blunderNote(w);
        for (const std::string& more : hoursNote(rows[k], w)) note += "; " + more;
        if (!s.observed && !s.eyeGiven) note += std::string(note.empty() ? "" : "; ") + "eye not given: no dip";
        csv.text(note).endRow();
        const Latitudes l = latitudesOf(run, rows[k], w);
        if (l.noon)
            resultRow(csv, "LATITUDE", rows[k], *l.noon, std::nullopt,
                      "meridian altitude of the Sun" + (l.noonDoubt.empty() ? std::string{} : "; " + l.noonDoubt));
        if (!l.noonNote.empty()) resultRow(csv, "LATITUDE", rows[k], NAN, std::nullopt, l.noonNote);
        if (l.polaris) resultRow(csv, "LATITUDE", rows[k], *l.polaris, std::nullopt, "Polaris");
    }
    if (fix.ok) resultRow(csv, "FIX", rows.back(), fix.latitude, astro::wrap180(fix.longitude), weakness(fix, rows.size()));
    run.csv = csv.str();
}

// The sights and the fix as text, every step written out.
void sightsText(BatchRun& run, const std::vector<SightRow>& rows, const std::vector<SightWork>& work, const Fix& fix) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        printWork(run, k, rows[k], work[k]);
        const Latitudes l = latitudesOf(run, rows[k], work[k]);
        if (run.arguments.given("--noon") && rows[k].sight.object.isBody(astro::Body::Sun)) {
            const double minutes = minutesFromMeridian(work[k]);
            const double passage = rows[k].sight.ut - minutes / 1440.0;
            SightRow shown = rows[k];
            for (const std::string& piece : wrappedText("   Meridian passage at the DR " + timeText(shown, passage), 80))
                line(run, piece);
        }
        if (l.noon) line(run, "   Latitude by the meridian altitude: " + latitudeText(*l.noon));
        if (!l.noonDoubt.empty()) warn(run, l.noonDoubt);
        if (!l.noonNote.empty()) warn(run, l.noonNote);
        if (l.polaris) line(run, "   Latitude by Polaris: " + latitudeText(*l.polaris));
        line(run, "");
    }
    if (fix.ok) {
        char text[200];
        // The time on a line of its own when the zone's clock leaves it no room in 80
        // columns.
        const std::string fixAt = "Fix " + position(fix.latitude, fix.longitude);
        const std::string at = "at " + timeText(rows.back(), rows.back().sight.ut);
        if (utf8Length(fixAt) + 2 + at.size() <= 80) {
            line(run, fixAt + "  " + at);
        } else {
            line(run, fixAt);
            line(run, "   " + at);
        }
        for (std::size_t k = 0; k < fix.residuals.size(); ++k) {
            std::snprintf(text, sizeof text, "   residual of sight %zu (%s): %+.2f nmi", k + 1,
                          rows[k].sight.object.fullName.c_str(), fix.residuals[k]);
            line(run, text);
        }
        std::snprintf(text, sizeof text, "   1-sigma ellipse %.2f x %.2f nmi, major axis %.0f degrees true", fix.semiMajor,
                      fix.semiMinor, fix.orientation);
        line(run, text);
        std::snprintf(text, sizeof text, "      (line error %.2f nmi%s)", fix.sigma,
                      rows.size() == 2 ? ", taken for two lines" : ", from the residuals");
        line(run, text);
        const std::string weak = weakness(fix, rows.size());
        if (!weak.empty()) line(run, "   Warning: " + weak);
    } else if (rows.size() >= 2) {
        line(run, fix.iterations > 0 && !fix.converged && fix.iterations > 1
                      ? "No fix: the lines of position do not settle on one position."
                      : "No fix: the lines of position are parallel.");
    }
}

int runSight(BatchRun& run) {
    Almanac& almanac = run.almanac;
    const SightRow defaults = defaultsOf(run);
    bool rowsHaveDr = false;
    std::vector<std::string> notes;
    std::vector<SightRow> rows = sightRows(run, defaults, rowsHaveDr, notes);
    // A sight is reduced at a DR: one taken for granted (the settings' place) would give
    // intercepts of thousands of miles without a word.
    if (!rowsHaveDr) run.requirePlace(" (or lat and lon columns in the sights file)");
    bool eyeMissing = false;
    for (SightRow& row : rows) {
        const std::optional<ObjectRef> object = run.object(row.body, row.where);
        if (!object) return 1;
        if (object->isBody(astro::Body::Earth)) return run.refuse("Impossible coordinate request: the Earth.");
        row.sight.object = *object;
        // A sextant altitude of the Sun or the Moon is of one limb; taking the lower for
        // granted moves the line by the diameter, 32'.
        if (hasDisk(row.sight) && !row.sight.observed && !row.limbGiven)
            throw UsageError{row.where + "a sight of the " + object->fullName +
                             " needs its limb: --limb lower (LL) or upper (UL)" +
                             (row.where.empty() ? "" : ", or a limb column")};
        eyeMissing = eyeMissing || (!row.sight.observed && !row.sight.eyeGiven);
    }
    for (const std::string& note : notes) almanac.screen.show("Time: " + note);
    if (eyeMissing) almanac.screen.show("No height of eye given (--eye, or eye_m in the sights file): no dip taken.");
    // A running fix: the DRs of earlier sights carried back along the course from the DR
    // of the last one (the time of the fix).
    const std::optional<std::string> course = run.arguments.value("--course"), speed = run.arguments.value("--speed");
    if (course.has_value() != speed.has_value()) throw UsageError{"--course and --speed go together"};
    if (course) {
        const double c = parseNumberWithin("--course", *course, 0.0, 360.0, "a true course in degrees");
        const double v = parseNumberWithin("--speed", *speed, 0.0, 60.0, "a speed in knots");
        const double last = rows.back().sight.ut;
        for (SightRow& row : rows) {
            row.sight.distanceRun = v * (last - row.sight.ut) * 24.0;
            row.sight.course = c;
            row.sight.running = &row != &rows.back();
            sail(row.sight.latitude, row.sight.longitude, c, -row.sight.distanceRun);
        }
    }
    astro::RecordedMessages messages;
    std::vector<SightWork> work;
    for (const SightRow& row : rows) {
        work.push_back(reduce(row.sight, almanac.caches, messages));
        if (!work.back().ok) {
            run.messages(messages);
            return 1;
        }
    }
    // The search for the hours that would remove a blunder is for a sight or a few: a file
    // of thousands of blundered sights gets it for its first kMostHourSearches.
    std::size_t searched = 0;
    for (std::size_t k = 0; k < rows.size() && searched < kMostHourSearches; ++k) {
        if (std::fabs(work[k].intercept) <= kBlunderIntercept) continue;
        rows[k].hoursOff = hoursThatFit(rows[k], work[k], almanac.caches);
        ++searched;
    }
    Fix fix;
    if (rows.size() >= 2) {
        std::vector<Sight> sights;
        for (const SightRow& row : rows) sights.push_back(row.sight);
        fix = fixFromSights(sights, almanac.caches, messages);
    }
    if (run.wantsCsv()) {
        sightsCsv(run, rows, work, fix);
    } else {
        sightsText(run, rows, work, fix);
    }
    if (const auto plot = run.arguments.value("--plot")) {
        std::vector<PlottedLine> plotted;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // Relative to the DR of the fix: for a running fix the earlier lines carried.
            plotted.push_back(PlottedLine{rows[k].sight.object.fullName, rows[k].sight.latitude, rows[k].sight.longitude,
                                          work[k].zn, work[k].intercept});
        }
        // A name ending in .pdf gets the sheet as PDF, any other as SVG.
        const bool pdf = plot->size() > 4 && plot->substr(plot->size() - 4) == ".pdf";
        const double lat = rows.back().sight.latitude, lon = rows.back().sight.longitude;
        const std::string sheet = pdf ? plottingSheetPdf(plotted, fix.ok ? &fix : nullptr, lat, lon)
                                      : plottingSheetSvg(plotted, fix.ok ? &fix : nullptr, lat, lon);
        const FileResult written = sheet.empty() ? FileResult{false, "the drawing failed"} : writeWholeFile(*plot, sheet);
        if (!written.ok) {
            almanac.screen.show("Cannot write " + *plot + ": " + written.reason + ".");
            run.status = 1;
        }
    }
    run.messages(messages);
    return run.status;
}

}  // namespace

const ReportDescription& sightDescription() {
    static const ReportDescription description{
        "sight",
        "sight reduction: Hs to Ho, Hc, Zn and the intercept; a fix from two or more sights",
        0,
        {"--lat", "--lon", "--zone", "--zd"},
        {{"--object", "NAME", "the body or star observed", {}, false},
         {"--time", "TIME", "the time of the sight, ISO 8601: with Z or an offset (+01:00); without, the zone\ntime of --zone or --zd, or UT when no zone is given", {}, false},
         {"--hs", "ANGLE", "the sextant altitude, degrees and minutes (\"34 12.3\")", {}, false},
         {"--ho", "ANGLE", "instead of --hs: the observed altitude, corrected already", {}, false},
         {"--ie", "MIN", "index error in minutes: \"1.5 on\" (reads high), \"1.5 off\", or signed", {}, false},
         {"--eye", "H", "height of eye: metres (2.5, 2.5m) or feet (8ft)", {}, false},
         {"--temp", "C", "air temperature, Celsius (10 unless given)", {}, false},
         {"--pressure", "HPA", "pressure, hPa (1010 unless given)", {}, false},
         {"--limb", "L", "the Sun and the Moon: lower (LL) | upper (UL); needed for their --hs", {}, false},
         {"--watch-error", "S", "the watch's error in seconds, fast positive: taken off the time read", {}, false},
         {"--sights", "FILE", "many sights from a CSV file: body,time,hs (or ho)[,limb,ie,eye_m,temp_c,pressure_hpa,lat,lon,\nzone,watch_error_s]", {}, false},
         {"--course", "DEG", "running fix: the true course since the first sight", {}, false},
         {"--speed", "KN", "running fix: the speed, knots", {}, false},
         {"--noon", "", "a meridian altitude of the Sun: the latitude too", {}, false},
         {"--plot", "FILE", "draw the plotting sheet (FILE.svg, or FILE.pdf): DR, lines, azimuths, the fix, its ellipse", {}, false},
         kFk5Option},
        "  starcodexarium sight --object SUN --limb LL --time 2027-06-01T15:30:00Z --hs \"54 46.5\" --eye 2.5 \\\n"
        "      --lat \"41 52.8 N\" --lon \"87 37.8 W\"\n"
        "  starcodexarium sight --sights evening.csv --lat 41.88 --lon -87.63 --plot sheet.svg\n",
        nullptr,
        runSight,
        32767,
        false,
        false,
        false,
        true};
    return description;
}

}  // namespace sx
