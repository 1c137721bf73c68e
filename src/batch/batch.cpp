/*
 * Runs one almanac report from the command line without prompting. parseOptions checks the
 * arguments, applyInitialValues lays them over the settings file, selectCatalog may switch the
 * star catalogue, and runReport dispatches to a run function that computes the table and renders
 * it as report lines or a CSV string. Program messages go to standard error through
 * ErrorStreamConsole. The table is held in memory and written to standard output only at the end
 * of runBatch. Exit status is 2 for a UsageError, and 1 for a failed lookup, refusal, recorded
 * message or output error.
 */
#include "batch/batch.h"

#include <langinfo.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "almanac.h"
#include "batch/csv.h"
#include "batch/iso_date.h"
#include "catalog/change_catalog.h"
#include "catalog/object_ref.h"
#include "physical/physical_reports.h"
#include "reports/navigation_report.h"
#include "reports/positions_report.h"
#include "reports/rise_set_report.h"
#include "reports/sidereal_time_report.h"
#include "shell/cp437.h"
#include "shell/formatting.h"
#include "shell/memory_console.h"
#include "shell/settings_file.h"

namespace sx {

namespace {

// The report word maps onto these through reportOf, and runReport switches on them.
enum class Report { Positions, Physical, Sidereal, RiseSet, Navigation, Daily };
enum class Format { Text, Csv };

// Thrown by option parsing and by a few run steps; runBatch catches it, prints the message and
// returns 2.
struct UsageError {
    std::string message;
};

// Whether the terminal's (the locale's) character set is UTF-8: the text output and the
// messages are encoded as the screen would be.
bool localeIsUtf8() {
    // Setting LC_CTYPE from the environment makes nl_langinfo report the user's codeset. Only the
    // exact spelling UTF-8 selects UTF-8 output, and every other codeset gets the ASCII narrowing.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// Code page 437 text for a stream: UTF-8, or plain ASCII for other locales.
std::string encoded(std::string_view text, bool utf8) { return utf8 ? utf8FromCp437(text) : narrowFromCp437(text, {}); }

// The console of a batch run: what the program would show goes to standard error; there
// is nothing to read.
class ErrorStreamConsole final : public Console {
public:
    explicit ErrorStreamConsole(bool utf8) : utf8_(utf8) {}
    // A batch run has no input, so any path that would wait for a key or an answer ends with
    // EndOfInput.
    KeyPress readKey() override { throw EndOfInput{}; }
    std::string readAnswer(std::size_t, bool*) override { throw EndOfInput{}; }
    bool typesUtf8() const override { return utf8_; }
    // Output is buffered and reaches standard error only on flush, which runBatch calls before
    // writing the table. The destructor flushes any remainder.
    void write(std::string_view text) override { pending_ += encoded(text, utf8_); }
    void flush() override {
        if (!pending_.empty()) std::fwrite(pending_.data(), 1, pending_.size(), stderr);
        pending_.clear();
    }
    void hideCursor() override {}
    void showCursor() override {}
    // No command is run; −1 is returned to the caller.
    int runCommand(const std::string&) override { return -1; }
    ~ErrorStreamConsole() override { flush(); }

private:
    bool utf8_;
    std::string pending_;
};

// Report lines on standard output, as the output file has them (the control column
// included), encoded as the screen is.
class StandardOutputLines final : public ReportLines {
public:
    explicit StandardOutputLines(bool utf8) : utf8_(utf8) {}
    void report(const Line& line) override {
        // Each report line becomes one newline-terminated line of text, kept until runBatch
        // decides whether text or CSV is written.
        text_ += encoded(line.text(), utf8_);
        text_ += '\n';
    }
    const std::string& text() const { return text_; }

private:
    bool utf8_;
    std::string text_;
};

// ---- The options --------------------------------------------------------------------

struct Options {
    Report report = Report::Positions;
    // An empty optional means the option was not given, so the value from the settings file
    // stands.
    std::optional<std::string> object, kind, catalog;
    std::optional<double> start, interval, latitude, longitude;
    std::optional<int> lines, zone;
    // True only when --start was parsed as an ISO date. runBatch then marks the date entry as
    // Julian.
    bool startIsJulianOrIso = false;
    bool twilight = false;
    Format format = Format::Text;
};

std::optional<Report> reportOf(const std::string& word) {
    if (word == "positions") return Report::Positions;
    if (word == "physical") return Report::Physical;
    if (word == "sidereal") return Report::Sidereal;
    if (word == "riseset") return Report::RiseSet;
    if (word == "navigation") return Report::Navigation;
    if (word == "daily") return Report::Daily;
    return std::nullopt;
}

// from_chars must consume the whole text, so "12abc", an empty string or a leading '+' is
// rejected, and infinities and NaN are refused as well. The bounds are cast to int only for the
// message: --lat 95 reports "--lat must lie from -90 to 90, not '95'".
double realValue(const std::string& option, const std::string& text, double low, double high) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end || !std::isfinite(value))
        throw UsageError{option + " takes a number, not '" + text + "'"};
    if (value < low || value > high)
        throw UsageError{option + " must lie from " + std::to_string(static_cast<int>(low)) + " to " +
                         std::to_string(static_cast<int>(high)) + ", not '" + text + "'"};
    return value;
}

// An integer too large for int makes from_chars fail, which yields the "takes a whole number"
// message rather than the range message.
int integerValue(const std::string& option, const std::string& text, int low, int high) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != end)
        throw UsageError{option + " takes a whole number, not '" + text + "'"};
    if (value < low || value > high)
        throw UsageError{option + " must lie from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" +
                         text + "'"};
    return value;
}

// Accepts both --name=value and --name value. A repeated option overwrites the earlier one. The
// checks that depend on the report run only after the loop, so option order never matters.
Options parseOptions(Report report, const std::vector<std::string>& arguments) {
    Options o;
    o.report = report;
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        std::string name = arguments[k];
        std::optional<std::string> value;
        // rfind at position 0 is a starts-with test; bare words are refused.
        if (name.rfind("--", 0) != 0) throw UsageError{"unexpected argument '" + name + "'"};
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--twilight") {
            // --twilight is a flag, so "--twilight=yes" is a usage error.
            if (value) throw UsageError{"--twilight takes no value"};
            o.twilight = true;
            continue;
        }
        static const char* const kValued[] = {"--object", "--kind", "--start", "--interval", "--lines", "--lat",
                                              "--lon", "--zone", "--catalog", "--format"};
        bool known = false;
        for (const char* v : kValued) known = known || name == v;
        if (!known) throw UsageError{"unknown option '" + name + "'"};
        if (!value) {
            if (k + 1 >= arguments.size()) throw UsageError{name + " needs a value"};
            // The next argument is taken as the value even if it begins with "--": "--object
            // --lat" names the object "--lat".
            value = arguments[++k];
        }
        const std::string& v = *value;
        if (name == "--object") {
            if (v.empty()) throw UsageError{"--object needs a name"};
            o.object = v;
        } else if (name == "--kind") {
            o.kind = v;
        } else if (name == "--catalog") {
            if (v.empty()) throw UsageError{"--catalog needs a number or a file name"};
            o.catalog = v;
        } else if (name == "--format") {
            if (v == "text") {
                o.format = Format::Text;
            } else if (v == "csv") {
                o.format = Format::Csv;
            } else {
                throw UsageError{"--format is text or csv, not '" + v + "'"};
            }
        } else if (name == "--start") {
            // A text of ten or more characters with '-' at index 4, such as 2027-03-18, is read as
            // ISO 8601. Anything else is parsed as a plain number, which covers Julian dates and
            // yymmdd.hhmmss.
            if (v.size() >= 10 && v[4] == '-') {
                const std::optional<double> jd = isoToJulian(v);
                if (!jd) throw UsageError{"--start: '" + v + "' is not an ISO 8601 date or date and time"};
                o.start = *jd;
                o.startIsJulianOrIso = true;
            } else {
                o.start = realValue("--start", v, -1e7, 1e7);
            }
        } else if (name == "--interval") {
            o.interval = realValue("--interval", v, -1e6, 1e6);
        } else if (name == "--lines") {
            // The upper bound 32767 lets applyInitialValues narrow the value to int16 without
            // overflow.
            o.lines = integerValue("--lines", v, 0, 32767);
        } else if (name == "--lat") {
            o.latitude = realValue("--lat", v, -90.0, 90.0);
        } else if (name == "--lon") {
            o.longitude = realValue("--lon", v, -360.0, 360.0);
        } else if (name == "--zone") {
            o.zone = integerValue("--zone", v, -24, 24);
        }
    }
    // What each report takes.
    const bool takesObject = report == Report::Positions || report == Report::Physical || report == Report::RiseSet ||
                             report == Report::Navigation;
    if (takesObject && !o.object) throw UsageError{"this report needs --object"};
    if (!takesObject && o.object) throw UsageError{"--object is not used by this report"};
    if (o.kind && report != Report::Positions && report != Report::Physical)
        throw UsageError{"--kind is for positions and physical"};
    if (o.twilight && report != Report::RiseSet) throw UsageError{"--twilight is for riseset"};
    // --kind is kept as typed during the loop and checked here against the report's list.
    if (o.kind) {
        static const char* const kPositionKinds[] = {"apparent", "astrometric", "heliocentric", "barycentric"};
        static const char* const kPhysicalKinds[] = {"illumination", "rotation"};
        bool ok = false;
        if (report == Report::Positions)
            for (const char* k : kPositionKinds) ok = ok || *o.kind == k;
        if (report == Report::Physical)
            for (const char* k : kPhysicalKinds) ok = ok || *o.kind == k;
        if (!ok)
            throw UsageError{"--kind '" + *o.kind + "' is not one of " +
                             std::string(report == Report::Positions ? "apparent, astrometric, heliocentric, barycentric"
                                                                     : "illumination, rotation")};
    }
    return o;
}

// ---- CSV tables ----------------------------------------------------------------------

// A stored name for a CSV cell: UTF-8, without its trailing blanks.
std::string cellName(const std::string& name) {
    // Trailing blanks of the stored name are dropped, and an all-blank name becomes an empty cell.
    const auto last = name.find_last_not_of(' ');
    return utf8FromCp437(last == std::string::npos ? std::string{} : name.substr(0, last + 1));
}

std::string positionsCsv(const PositionsRequest& request, const PositionsTable& table) {
    // Apparent and astrometric rows hold RA, dec and distance; heliocentric rows hold ecliptic
    // angles in radians; barycentric rows hold x, y and z.
    const bool place = request.kind == PositionKind::Apparent || request.kind == PositionKind::Astrometric;
    std::vector<std::string> columns;
    if (place) {
        columns = {"jd_tdt", "date_tdt", "ra_hours", "dec_deg", "distance_au"};
    } else if (request.kind == PositionKind::Heliocentric) {
        columns = {"jd_tdb", "date_tdb", "ecliptic_longitude_deg", "ecliptic_latitude_deg", "distance_au"};
    } else {
        columns = {"jd_tdb", "date_tdb", "x_au", "y_au", "z_au"};
    }
    CsvTable csv(columns);
    for (const PositionRow& row : table.rows) {
        csv.number(row.jd, 6).text(julianToIso(row.jd, 0));
        if (place) {
            csv.number(row.values[0], 10).number(row.values[1], 9);
            if (request.object.isStar()) {
                // A star row leaves the distance cell empty.
                csv.empty();
            } else {
                csv.number(row.values[2], 9);
            }
        } else if (request.kind == PositionKind::Heliocentric) {
            // Radians become degrees and are wrapped into 0..360: −0.5 rad is −28.648° and is
            // written as 331.352.
            double longitude = row.values[0] * astro::kDegreesPerRadian;
            if (longitude < 0.0) longitude += 360.0;
            csv.number(longitude, 8).number(row.values[1] * astro::kDegreesPerRadian, 8).number(row.values[2], 9);
        } else {
            csv.number(row.values[0], 9).number(row.values[1], 9).number(row.values[2], 9);
        }
        csv.endRow();
    }
    return csv.str();
}

std::string physicalCsv(const PhysicalRequest& request, const PhysicalRows& rows) {
    std::vector<std::string> columns = {"jd_tdt", "date_tdt"};
    // Each case's column list must match, cell for cell, the numbers written for the same case in
    // the row loop below.
    switch (request.table) {
        case PhysicalTable::PlanetIllumination:
            columns.insert(columns.end(), {"light_time_min", "magnitude", "surface_brightness_mag_per_arcsec2",
                                           "diameter_arcsec", "illuminated_fraction", "phase_angle_deg", "defect_arcsec"});
            break;
        case PhysicalTable::MoonIllumination:
            columns.insert(columns.end(), {"diameter_arcsec", "illuminated_fraction", "phase_angle_deg", "defect_arcsec"});
            break;
        case PhysicalTable::Rotation:
            columns.insert(columns.end(), {"sub_earth_longitude_deg", "sub_earth_latitude_deg", "sub_solar_longitude_deg",
                                           "sub_solar_latitude_deg", "sub_solar_distance_arcsec",
                                           "sub_solar_position_angle_deg", "north_pole_distance_arcsec",
                                           "north_pole_position_angle_deg"});
            break;
    }
    CsvTable csv(columns);
    for (const PhysicalRow& row : rows.rows) {
        const physical::PhysicalEphemeris& e = row.values;
        csv.number(row.jd, 6).text(julianToIso(row.jd, 0));
        switch (request.table) {
            case PhysicalTable::PlanetIllumination:
                csv.number(e.lightTime, 4).number(e.magnitude, 3).number(e.surfaceBrightness, 3)
                    .number(e.equatorialDiameter, 4).number(e.illuminatedFraction, 5).number(e.phaseAngle, 3)
                    .number(e.defectOfIllumination, 4);
                break;
            case PhysicalTable::MoonIllumination:
                csv.number(e.equatorialDiameter, 4).number(e.illuminatedFraction, 5).number(e.phaseAngle, 3)
                    .number(e.defectOfIllumination, 4);
                break;
            case PhysicalTable::Rotation:
                csv.number(e.subEarthLongitude, 4).number(e.subEarthLatitude, 4).number(e.subSolarLongitude, 4)
                    .number(e.subSolarLatitude, 4).number(e.subSolarDistance, 4).number(e.subSolarPositionAngle, 3)
                    .number(e.northPoleDistance, 4).number(e.northPolePositionAngle, 3);
                break;
        }
        csv.endRow();
    }
    return csv.str();
}

std::string siderealCsv(const std::vector<SiderealRow>& rows) {
    CsvTable csv({"jd_ut1", "date_ut1", "gast_hours", "gmst_hours", "last_hours"});
    for (const SiderealRow& row : rows) {
        // fmod keeps the sign of its argument, so −1.5 h gives −1.5 and is then lifted to 22.5,
        // while 25 h gives 1.
        double local = std::fmod(row.local, 24.0);
        if (local < 0.0) local += 24.0;
        csv.number(row.jd, 6).text(julianToIso(row.jd, 0)).number(row.apparent, 10).number(row.mean, 10)
            .number(local, 10).endRow();
    }
    return csv.str();
}

const char* eventStatus(EventKind kind) {
    switch (kind) {
        case EventKind::AlwaysAbove: return "always_above";
        case EventKind::NeverRises: return "never_rises";
        case EventKind::Timed: break;
    }
    // A timed event has an empty status cell.
    return "";
}

std::string riseSetCsv(const RiseSetRequest& request, const RiseSetTable& table) {
    CsvTable csv({"date", "transit_jd_tdt", "transit_date_tdt", "rise_zone_time", "rise_azimuth_deg", "rise_status",
                  "transit_zone_time", "transit_altitude_deg", "transit_side", "transit_status", "set_zone_time",
                  "set_azimuth_deg", "set_status"});
    const int zone = request.timeZone;
    // Every event writes exactly three cells: time, azimuth and status. A NaN azimuth, or an
    // untimed event, leaves blanks.
    auto event = [&](const RiseSetEvent& e) {
        if (e.kind == EventKind::Timed) {
            csv.text(julianToIso(e.time, 0, zone));
            if (std::isnan(e.azimuth)) {
                csv.empty();
            } else {
                csv.number(e.azimuth, 2);
            }
        } else {
            csv.empty().empty();
        }
        csv.text(eventStatus(e.kind));
    };
    for (const RiseSetRow& row : table.rows) {
        // The first three cells come from row.reference: its calendar date, its Julian date and
        // its ISO date and time.
        csv.text(julianToIsoDate(row.reference)).number(row.reference, 6).text(julianToIso(row.reference, 0));
        event(row.rise);
        csv.text(julianToIso(row.transit.time, 0, zone));
        // A transit altitude above −2 degrees gets altitude and N or S cells (any hemisphere other
        // than 'n' is written S). Otherwise both are blank and the status says below_horizon.
        if (row.transitAltitude > -2.0) {
            csv.number(row.transitAltitude, 2).text(std::string(1, row.hemisphere == 'n' ? 'N' : 'S')).text("");
        } else {
            csv.empty().empty().text("below_horizon");
        }
        event(row.set);
        csv.endRow();
    }
    return csv.str();
}

const char* twilightStatus(TwilightKind kind) {
    switch (kind) {
        case TwilightKind::SunAbove: return "sun_above_horizon";
        case TwilightKind::AboveTwilightAltitude: return "sun_above_twilight_altitude";
        case TwilightKind::NotReached: return "twilight_altitude_not_reached";
        case TwilightKind::AllNight: return "twilight_all_night";
        case TwilightKind::Time:
        case TwilightKind::None: break;
    }
    return "";
}

std::string twilightCsv(const RiseSetRequest& request, const RiseSetTable& table) {
    // The header has 13 columns: the date, then civil, nautical and astronomical, each with a
    // morning and an evening time and status.
    std::vector<std::string> columns = {"date"};
    for (const char* kind : {"civil", "nautical", "astronomical"}) {
        for (const char* part : {"morning", "evening"}) {
            columns.push_back(std::string(kind) + "_" + part + "_zone_time");
            columns.push_back(std::string(kind) + "_" + part + "_status");
        }
    }
    CsvTable csv(columns);
    for (const TwilightRow& row : table.twilight) {
        // The row's zone date: the times are counted from its 0h zone time.
        const double midnight = std::trunc(row.date - 0.5) - request.timeZone / 24.0 + 0.5;
        // Shifting midnight back by the zone gives a date that prints as the zone's calendar date.
        csv.text(julianToIsoDate(midnight + request.timeZone / 24.0));
        // Index i must follow the civil, nautical, astronomical order of the header.
        for (std::size_t i = 0; i < 3; ++i) {
            for (const TwilightTime& t : {row.morning[i], row.evening[i]}) {
                if (t.kind == TwilightKind::Time) {
                    csv.text(julianToIso(midnight + t.hours / 24.0, 0, request.timeZone)).text("");
                } else {
                    csv.empty().text(twilightStatus(t.kind));
                }
            }
        }
        csv.endRow();
    }
    return csv.str();
}

std::string navigationCsv(const NavigationRequest& request, const NavigationTable& table) {
    CsvTable csv({"jd_ut", "date_ut", "object", "gha_deg", "dec_deg", "hc_deg", "zn_deg", "refraction_arcmin",
                  "semidiameter_arcmin", "parallax_arcmin", "sum_arcmin"});
    for (const NavigationRow& row : table.rows) {
        csv.number(request.ut, 6).text(julianToIso(request.ut, 0)).text(cellName(row.name)).number(row.gha, 4)
            .number(row.dec, 4).number(row.hc, 4).number(row.zn, 2);
        // The four correction cells are written only when the row has corrections.
        if (row.corrections) {
            csv.number(row.refraction, 2).number(row.semidiameter, 2).number(row.parallax, 2).number(row.sum, 2);
        }
        csv.endRow();
    }
    // The closing ARIES row, written only when the table is complete, fills only the GHA of Aries
    // after the name.
    if (table.complete) csv.number(request.ut, 6).text(julianToIso(request.ut, 0)).text("ARIES").number(table.ghaAries, 4).endRow();
    return csv.str();
}

std::string dailyCsv(double jd, const ConfigurationTable& table) {
    CsvTable csv({"jd_tdt", "date_tdt", "object", "ra_hours", "dec_deg", "distance_au", "ha_difference_hours",
                  "elongation_deg", "direction", "magnitude", "diameter_arcsec", "illuminated_fraction", "moon_phase"});
    // An incomplete table yields the header alone.
    if (!table.complete) return csv.str();
    for (const ConfigurationRow& row : table.rows) {
        csv.number(jd, 6).text(julianToIso(jd, 0)).text(cellName(row.name))
            .number(row.ra / astro::kRadiansPerHour, 8).number(row.dec * astro::kDegreesPerRadian, 7).number(row.distance, 7);
        // The Sun's row ends after its distance.
        if (!row.isSun) {
            const long long elongation = static_cast<long long>(std::fabs(row.elongation) + 0.5);
            // The elongation is rounded to whole degrees, and at 0 or 180 (for example 0.4 or
            // 179.6) the direction cell is left blank.
            const char direction = (elongation < 1 || elongation > 179) ? ' ' : row.direction;
            csv.number(row.hourAngleDifference, 6).number(row.elongation, 4)
                .text(direction == ' ' ? std::string{} : std::string(1, direction));
            // The Moon has no magnitude in the table (its phase stands there).
            if (row.isMoon) {
                csv.empty();
            } else {
                csv.number(row.magnitude, 2);
            }
            csv
                .number(row.diameter, 3).number(row.illuminatedFraction, 4);
            if (row.isMoon) {
                std::string word = moonPhaseWord(row.moonAngle);
                // Leading blanks and '(' and trailing blanks and ')' are trimmed. A word made only
                // of those characters ends up empty, because npos + 1 wraps to 0 in the second
                // erase.
                word.erase(0, word.find_first_not_of(" ("));
                word.erase(word.find_last_not_of(" )") + 1);
                csv.text(word);
            }
        }
        csv.endRow();
    }
    return csv.str();
}

// ---- The run ---------------------------------------------------------------------------

struct Run {
    Almanac& almanac;
    const Options& options;
    StandardOutputLines& text;
    std::string csv;
    int status = 0;

    // Each recorded message is shown, and any message at all turns the exit status into 1.
    void messages(const astro::RecordedMessages& recorded) {
        for (const std::string& m : recorded.texts) almanac.messages.message(m);
        if (!recorded.texts.empty()) status = 1;
    }
};

// The object of --object: an error (status 1) when it is not found or refused.
std::optional<ObjectRef> objectOf(Almanac& almanac, const std::string& typed) {
    std::string name = typed;
    // On a UTF-8 terminal the typed name is converted back to code page 437 before lookup. A name
    // with characters outside it is a usage error (status 2), not a lookup failure.
    if (almanac.screen.console().typesUtf8()) {
        const std::optional<std::string> converted = cp437Exact(typed);
        if (!converted) throw UsageError{"--object: only characters of code page 437 can be used"};
        name = *converted;
    }
    name = objectNameOf(name);
    const std::optional<ObjectRef> found = findObjectRef(name, almanac.starWindow, almanac.catalogueFile, almanac.screen);
    // A name that is not found is reported on standard error, and the caller returns 1.
    if (!found) almanac.screen.show("Name not found: " + typed);
    return found;
}

// A refusal of the interactive report, without its invitation to try again.
int refuse(Almanac& almanac, std::string_view message) {
    // A refusal text ending in this suffix loses it, since a batch run cannot try again.
    constexpr std::string_view kAgain = "  Try again.";
    if (message.ends_with(kAgain)) message.remove_suffix(kAgain.size());
    almanac.screen.show(message);
    return 1;
}

int runPositions(Run& run) {
    Almanac& almanac = run.almanac;
    const Options& o = run.options;
    const bool csv = o.format == Format::Csv;
    const std::string name = o.kind.value_or("apparent");
    // parseOptions has already limited --kind to these words, so the final Apparent branch also
    // covers the default.
    const PositionKind kind = name == "astrometric"    ? PositionKind::Astrometric
                              : name == "heliocentric" ? PositionKind::Heliocentric
                              : name == "barycentric"  ? PositionKind::Barycentric
                                                       : PositionKind::Apparent;
    const std::optional<ObjectRef> object = objectOf(almanac, *o.object);
    if (!object) return 1;
    if (const char* refusal = positionRefusal(kind, *object)) return refuse(almanac, refusal);
    const PositionsRequest request = positionsRequest(almanac, kind, *object);
    const PositionsTable table = computePositions(request, almanac.caches);
    if (csv) {
        run.csv = positionsCsv(request, table);
    } else {
        printPositions(request, table, run.text);
    }
    run.messages(table.messages);
    return run.status;
}

int runPhysical(Run& run) {
    Almanac& almanac = run.almanac;
    const Options& o = run.options;
    const bool csv = o.format == Format::Csv;
    const std::optional<ObjectRef> object = objectOf(almanac, *o.object);
    if (!object) return 1;
    if (const std::string_view refusal = physicalRefusal(*object); !refusal.empty()) return refuse(almanac, refusal);
    // Only "illumination" selects the illumination table; the default and "rotation" give the
    // rotation table.
    const PhysicalRequest request = physicalRequest(almanac, *object, o.kind.value_or("rotation") == "illumination");
    const PhysicalRows rows = computePhysicalRows(request, almanac.caches);
    if (csv) {
        run.csv = physicalCsv(request, rows);
    } else {
        printPhysicalRows(request, rows, run.text);
    }
    run.messages(rows.messages);
    return run.status;
}

int runSidereal(Run& run) {
    Almanac& almanac = run.almanac;
    const Options& o = run.options;
    const bool csv = o.format == Format::Csv;
    const SiderealRequest request = siderealRequest(almanac);
    const std::vector<SiderealRow> rows = computeSiderealTimes(request);
    if (csv) {
        run.csv = siderealCsv(rows);
    } else {
        printSiderealTimes(request, rows, run.text);
    }
    // A sidereal run records no messages and always returns 0.
    return 0;
}

int runRiseSet(Run& run) {
    Almanac& almanac = run.almanac;
    const Options& o = run.options;
    const bool csv = o.format == Format::Csv;
    const std::optional<ObjectRef> object = objectOf(almanac, *o.object);
    if (!object) return 1;
    if (object->isBody(astro::body::kEarth)) return refuse(almanac, "Impossible coordinate request: the Earth.");
    // Thrown after the lookup, so a --twilight request for another object ends with status 2.
    if (o.twilight && !object->isBody(astro::body::kSun)) throw UsageError{"--twilight is for the Sun"};
    const RiseSetRequest request = riseSetRequest(almanac, *object);
    const RiseSetTable table = computeRiseSet(request, almanac.caches);
    if (csv) {
        // With --twilight the CSV holds only the twilight table. The text output prints it after
        // the rise and set table unless that table ended early.
        run.csv = o.twilight ? twilightCsv(request, table) : riseSetCsv(request, table);
    } else {
        printRiseSet(request, table, run.text);
        if (o.twilight && !table.ended) printTwilight(request, table, run.text);
    }
    // A missing transit sets status 1, but the rows already computed are still written.
    if (table.transitNotFound) {
        almanac.screen.show(" The transit could not be found; the table ends here.");
        run.status = 1;
    }
    run.messages(table.messages);
    if (table.limited) almanac.screen.show(" The table is limited to 400 lines.");
    return run.status;
}

int runNavigation(Run& run) {
    Almanac& almanac = run.almanac;
    const Options& o = run.options;
    const bool csv = o.format == Format::Csv;
    ObjectRef object;
    // Only the exact spellings ALL and all select the navigation list, and the list needs star
    // catalogue 1.
    if (*o.object == "ALL" || *o.object == "all") {
        object.kind = ObjectRef::Kind::NavigationList;
        if (almanac.starWindow.catalogNumber != 1) return refuse(almanac, "'ALL' option requires Catalog 1.");
    } else {
        const std::optional<ObjectRef> found = objectOf(almanac, *o.object);
        if (!found) return 1;
        if (found->isBody(astro::body::kEarth)) return refuse(almanac, "Impossible coordinate request: the Earth.");
        object = *found;
    }
    const NavigationRequest request = navigationRequest(almanac, object);
    const NavigationTable table = computeNavigation(request, almanac.caches);
    if (csv) {
        run.csv = navigationCsv(request, table);
    } else {
        printNavigation(request, table, run.text);
    }
    run.messages(table.messages);
    return run.status;
}

int runDaily(Run& run) {
    Almanac& almanac = run.almanac;
    const Options& o = run.options;
    const bool csv = o.format == Format::Csv;
    // The daily table is computed for the single start date, regardless of interval or line count.
    const double jd = almanac.startJulianDate();
    const std::vector<ObjectRef> bodies = configurationBodies(almanac.starWindow, almanac.catalogueFile, almanac.screen);
    const ConfigurationTable table = computeConfiguration(jd, bodies, almanac.caches);
    if (csv) {
        run.csv = dailyCsv(jd, table);
    } else {
        printConfiguration(jd, table, run.text);
    }
    run.messages(table.messages);
    return run.status;
}

int runReport(Run& run) {
    switch (run.options.report) {
        case Report::Positions:
            return runPositions(run);
        case Report::Physical:
            return runPhysical(run);
        case Report::Sidereal:
            return runSidereal(run);
        case Report::RiseSet:
            return runRiseSet(run);
        case Report::Navigation:
            return runNavigation(run);
        case Report::Daily:
            return runDaily(run);
    }
    // Reached only for a value outside the listed reports; it is reported as a usage status.
    return 2;
}

// The messages a quiet screen collected, shown on the run's screen (standard error) line
// by line.
void relay(Almanac& almanac, const std::string& collected) {
    std::size_t start = 0;
    while (start < collected.size()) {
        std::size_t end = collected.find('\n', start);
        if (end == std::string::npos) end = collected.size();
        // Each nonempty line of the collected text is shown as a line of its own: "a\n\nb" gives
        // two lines.
        if (end > start) almanac.screen.show(Line().x(1).a(std::string_view(collected).substr(start, end - start)));
        start = end + 1;
    }
}

// The initial values: the settings file of the current directory when there is one, the
// edition's defaults otherwise, then the options.
void applyInitialValues(Almanac& almanac, const Options& o) {
    // Loading goes through a memory console so its messages are relayed line by line, rather than
    // written as screen output.
    MemoryConsole quiet;
    Screen screen(quiet);
    loadSettingsFile(screen, almanac.program);
    screen.endLine();
    relay(almanac, quiet.output());
    ProgramState& p = almanac.program;
    // The options are applied after the settings file, so they override it field by field.
    if (o.start) p.startDate = *o.start;
    if (o.interval) p.interval = *o.interval;
    if (o.lines) p.lineCount = static_cast<std::int16_t>(*o.lines);
    if (o.latitude) p.latitude = *o.latitude;
    if (o.longitude) p.longitude = *o.longitude;
    if (o.zone) p.timeZone = static_cast<std::int16_t>(*o.zone);
}

// The catalogue of --catalog, chosen as Change Catalog chooses it; its messages are
// shown only when it fails.
bool selectCatalog(Almanac& almanac, const std::string& value) {
    std::string typed = value;
    // Names longer than 16 characters are refused, and shorter ones are padded with blanks to 16,
    // the width selectCatalogue takes.
    if (typed.size() > 16) throw UsageError{"--catalog: a file name of at most 16 characters"};
    typed.resize(16, ' ');
    MemoryConsole quiet;
    Screen screen(quiet);
    const CatalogueSelection selection = selectCatalogue(screen, almanac.starWindow, almanac.catalogueFile, typed);
    screen.endLine();
    // A successful selection discards the collected messages; only a failure relays them.
    if (selection.loaded) return true;
    relay(almanac, quiet.output());
    return false;
}

}  // namespace

// Used to decide whether a command word starts a batch run; runBatch depends on it having been
// true.
bool isBatchReport(const std::string& word) { return reportOf(word).has_value(); }

const char* batchUsage() {
    return "Reports from the command line (nothing is asked; the table goes to standard output):\n"
           "  starcodexarium [--year Y] REPORT [options]\n"
           "  REPORT               positions | physical | sidereal | riseset | navigation | daily\n"
           "  --object NAME        a body, a star name or number (ALL for navigation)\n"
           "  --kind K             positions: apparent (default) | astrometric | heliocentric | barycentric\n"
           "                       physical:  rotation (default) | illumination\n"
           "  --start DATE         a Julian Date, yymmdd.hhmmss, or ISO 8601 (2027-03-20, 2027-03-20T06:30,\n"
           "                       2027-03-20T06:30:15Z); UT for sidereal, riseset and navigation, TDT else\n"
           "  --interval X         days (after a Julian or ISO start), or days.hhmmss (after yymmdd)\n"
           "  --lines N            rows, 0 to 32767\n"
           "  --lat DEG            latitude, north positive\n"
           "  --lon DEG            longitude, east positive\n"
           "  --zone HOURS         time zone, zone time minus UT\n"
           "  --twilight           riseset of the Sun: the twilight table too (alone, as CSV)\n"
           "  --catalog N|FILE     the star catalogue for names (1 unless given)\n"
           "  --format text|csv    text: the lines of the output file; csv: RFC 4180, one header row\n"
           "The initial values come from SX.DFT in the current directory when it exists; the options\n"
           "override them. Exit status 0 success, 1 the request failed (a name not found, a date\n"
           "outside the span; the rows before it are written), 2 a usage error.\n"
           "Examples:\n"
           "  starcodexarium --year 2027 riseset --object SUN --lat 41.88 --lon -87.63 --zone -5 \\\n"
           "      --start 2027-03-18 --lines 7 --format csv     (Chicago, the week of the equinox)\n"
           "  starcodexarium --year 2027 navigation --object ALL --start 2027-06-01T21:30 --lat 50 --lon -30\n"
           "  starcodexarium positions --object MARS --kind barycentric --start 1994-07-01 --lines 3\n";
}

int runBatch(const std::string& reportName, const std::vector<std::string>& arguments, const astro::Edition& edition) {
    const bool utf8 = localeIsUtf8();
    ErrorStreamConsole console(utf8);
    Almanac almanac(console, edition);
    StandardOutputLines text(utf8);
    int status = 0;
    std::string csv;
    try {
        // The dereference requires a report word already accepted by isBatchReport.
        const Options options = parseOptions(*reportOf(reportName), arguments);
        applyInitialValues(almanac, options);
        // Set only for ISO starts, since startIsJulianOrIso is true only on that path.
        if (options.start && options.startIsJulianOrIso) almanac.dateEntry.lastEntryWasJulian = true;
        if (options.catalog && !selectCatalog(almanac, *options.catalog)) {
            // A failed catalogue selection stops the run with status 1 before any report runs.
            status = 1;
        } else {
            Run run{almanac, options, text, {}, 0};
            status = runReport(run);
            csv = std::move(run.csv);
        }
    } catch (const UsageError& error) {
        // On a usage error, the pending standard-error output is flushed before the message, and
        // any table already built is discarded.
        almanac.screen.endLine();
        console.flush();
        std::fprintf(stderr, "starcodexarium %s: %s\n", reportName.c_str(), error.message.c_str());
        return 2;
    }
    almanac.screen.endLine();
    console.flush();
    // The CSV string is written when it is nonempty, and the report text otherwise.
    const std::string& out = csv.empty() ? text.text() : csv;
    // A short write or a failed flush of standard output turns the status into 1 even after a
    // successful report.
    if (!out.empty() && std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) status = 1;
    if (std::fflush(stdout) != 0) status = 1;
    return status;
}

}  // namespace sx
