/*
 * Turns a report's command line into values and runs the report with them. parseOptions splits the
 * arguments into SharedValues (start, interval, lines, place, zone, catalogue, format) and the
 * report's own ReportArguments. runReportInto then applies them in a fixed order: the settings
 * file, then the options over it, then "now"/"today", the zone-clock reading of an ISO start,
 * today's date for navigator reports, and the catalogue, before report.run gets a BatchRun. Usage
 * errors anywhere in that chain become status 2 with a message. The help texts are built from the
 * same option tables and report descriptions.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "almanac.h"
#include "astrometry/calendar.h"
#include "terminal/cp437.h"
#include "catalog/change_catalog.h"
#include "cli/batch_streams.h"
#include "reports/report.h"
#include "shell/iso_date.h"
#include "shell/number_input.h"
#include "shell/settings_file.h"
#include "terminal/memory_console.h"
#include "terminal/standard_output.h"

namespace sx {

namespace {

// ---- The options every report takes: the initial values, the catalogue, the format ----

struct SharedOption {
    // The option as typed; value is the placeholder shown in help; help may hold '\n', which
    // appendOption indents to line up under the first line.
    std::string_view name;
    std::string_view value;
    std::string_view help;
};

// Both sharedOption's lookup and batchUsage's list read this table, the latter in this order.
constexpr SharedOption kSharedOptions[] = {
    {"--start", "DATE",
     "a Julian Date, yymmdd.hhmmss, ISO 8601 (2027-03-20, 2027-03-20T06:30,\n"
     "2027-03-20T06:30:15Z), now, or today (0h of today in the zone); UT for\n"
     "sidereal, riseset and navigation, TDT else"},
    {"--interval", "X", "days (after a Julian or ISO start), or days.hhmmss (after yymmdd)"},
    {"--lines", "N", "rows, 0 to 32767 (riseset: dates, to 99999)"},
    {"--lat", "DEG", "latitude, north positive: 41.88, or degrees and minutes (\"41 52.8 N\")"},
    {"--lon", "DEG", "longitude, east positive: -87.63, or degrees and minutes (\"87 37.8 W\")"},
    {"--zone", "ZONE",
     "time zone: hours, zone time minus UT (-5, 5.5, +05:45); a zone\n"
     "description ZD+5 (UT = zone time + 5 h: the same as -5); or a name\n"
     "of the time zone database (America/Chicago), its rules date by date"},
    {"--zd", "HOURS",
     "the zone description as navigators keep it: UT = zone time + ZD\n"
     "(at 14 W, ZD +1: --zd +1 is --zone -1)"},
    {"--catalog", "N|FILE", "the star catalogue for names (1 unless given)"},
    {"--format", "FORMAT",
     "text: the lines of the output file; csv: RFC 4180, one header row; pdf (almanac,\n"
     "almanac-tables, phenomena): printable pages; ics (phenomena): an iCalendar file;\n"
     "svg (phenomena, tonight): an eclipse's map, the night's chart; geojson, kml (phenomena):\n"
     "the eclipses' paths"},
};

// The upper bound of every --lines check: each report's own mostLines is cut to it, and
// sharedOptionProblem uses it when no report is known.
constexpr int kMostLinesOfAnyReport = 99999;

// An empty optional means the option was not given: applyInitialValues then keeps the settings
// file's or the edition's value, and checkSettings checks the file's value instead.
struct SharedValues {
    std::optional<std::string> catalog;
    std::optional<double> start, interval, latitude, longitude;
    std::optional<int> lines;
    std::optional<TimeZone> zone;
    // Set for ISO, "now" and "today"; a plain number leaves it false. When true,
    // applyInitialValues marks the date entry as Julian.
    bool startIsJulianOrIso = false;
    std::optional<std::string> startWord;  // "now" or "today", resolved once the zone is known
    std::optional<CalendarDay> startDay;   // the date an ISO --start writes
    std::optional<std::string> startClock;  // an ISO --start without Z or an offset, as written
    // Kept apart so that giving both --zone and --zd is refused in either order, while repeating
    // one of them just takes the later value.
    bool zoneGiven = false, zdGiven = false;
    OutputFormat format = OutputFormat::Text;
};

const SharedOption* sharedOption(std::string_view name) {
    for (const SharedOption& option : kSharedOptions)
        if (option.name == name) return &option;
    return nullptr;
}

const ReportOption* reportOption(const ReportDescription& report, std::string_view name) {
    for (const ReportOption& option : report.options)
        if (option.name == name) return &option;
    return nullptr;
}

// The whole text must be one number: from_chars takes no leading space or '+', so "+5" or "12abc"
// is refused, and inf or nan, which it does read, fail isfinite. The range message shows the
// bounds as integers, so -1e7 reads -10000000.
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

// A value too large for int still counts as a number here, so "9999999999" gets the range message
// ("must lie from 0 to 99999 for riseset") rather than "takes a whole number". On out_of_range
// from_chars leaves value untouched, hence the ec test on the next check.
int integerValue(const std::string& option, const std::string& text, int low, int high, const std::string& report = {}) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    const bool number = !text.empty() && result.ptr == end && (result.ec == std::errc{} || result.ec == std::errc::result_out_of_range);
    if (!number) throw UsageError{option + " takes a whole number, not '" + text + "'"};
    if (result.ec != std::errc{} || value < low || value > high)
        throw UsageError{option + " must lie from " + std::to_string(low) + " to " + std::to_string(high) +
                         (report.empty() ? "" : " for " + report) + ", not '" + text + "'"};
    return value;
}

// A latitude or longitude: decimal degrees, or degrees and minutes with a hemisphere
// letter as navigators write them ("41 52.8 N", "87°37.8'W").
double angleValue(const std::string& option, const std::string& text, char positive, char negative, double limit) {
    const RealAnswer answer = readAngleAnswer(text, positive, negative);
    // Refused when the helper reports a sign inside the number, or when the answer is not a
    // number.
    if (hasSignInsideNumber(text) || answer.kind != AnswerKind::Number || !std::isfinite(answer.value))
        throw UsageError{option + " takes degrees (41.88) or degrees and minutes (41 52.8 N), not '" + text + "'"};
    // limit is 90 for --lat and 360 for --lon, so a longitude may be given either way round, 0 to
    // 360 or -360 to 0.
    if (answer.value < -limit || answer.value > limit)
        throw UsageError{option + " must lie from " + std::to_string(static_cast<int>(-limit)) + " to " +
                         std::to_string(static_cast<int>(limit)) + ", not '" + text + "'"};
    return answer.value;
}

// Only the shared names are acted on; --lines is handled in parseOptions before this, and any
// other name passes through with no effect.
void setShared(SharedValues& o, const std::string& name, const std::string& v) {
    if (name == "--catalog") {
        if (v.empty()) throw UsageError{"--catalog needs a number or a file name"};
        o.catalog = v;
    } else if (name == "--format") {
        if (v == "text") {
            o.format = OutputFormat::Text;
        } else if (v == "csv") {
            o.format = OutputFormat::Csv;
        } else if (v == "pdf") {
            o.format = OutputFormat::Pdf;
        } else if (v == "ics") {
            o.format = OutputFormat::Ics;
        } else if (v == "svg") {
            o.format = OutputFormat::Svg;
        } else if (v == "geojson") {
            o.format = OutputFormat::GeoJson;
        } else if (v == "kml") {
            o.format = OutputFormat::Kml;
        } else {
            throw UsageError{"--format is text, csv, pdf, ics, svg, geojson or kml, not '" + v + "'"};
        }
    } else if (name == "--start") {
        // The words come first, then the ISO form, then a plain number, so "now" is never read as
        // a number.
        if (v == "now" || v == "today") {
            o.startWord = v;
            o.startIsJulianOrIso = true;
            // A placeholder so that o.start counts as given: checkSettings then skips the file's
            // start date, and resolveStartWord writes the real value.
            o.start = 0.0;  // set once the zone is known
        } else if (v.size() >= 10 && v[4] == '-') {
            const std::optional<double> jd = isoToJulian(v);
            if (!jd) throw UsageError{"--start: '" + v + "' is not an ISO 8601 date or date and time"};
            o.start = *jd;
            o.startIsJulianOrIso = true;
            // Kept only for a time with no Z or offset, which runReportInto later reads as the
            // zone's clock.
            if (!isoHasOffset(v)) o.startClock = v;
            // Safe only because isoToJulian accepted v: "2027-03-20T06:30" gives {2027, 3, 20}.
            o.startDay = CalendarDay{std::stoi(v.substr(0, 4)), std::stoi(v.substr(5, 2)), std::stoi(v.substr(8, 2))};
        } else {
            o.start = realValue("--start", v, -1e7, 1e7);
        }
    } else if (name == "--interval") {
        o.interval = realValue("--interval", v, -1e6, 1e6);
    } else if (name == "--lat") {
        o.latitude = angleValue("--lat", v, 'N', 'S', 90.0);
    } else if (name == "--lon") {
        o.longitude = angleValue("--lon", v, 'E', 'W', 360.0);
    } else if (name == "--zone" || name == "--zd") {
        (name == "--zone" ? o.zoneGiven : o.zdGiven) = true;
        if (o.zoneGiven && o.zdGiven) throw UsageError{"--zone and --zd: give the zone once"};
        std::string error;
        // --zd +1 becomes "ZD+1", which the parser reads as UT = zone time + 1 h, the same zone as
        // --zone -1.
        o.zone = TimeZone::parse(name == "--zd" ? "ZD" + v : v, error);
        if (!o.zone) throw UsageError{name + " " + error};
    }
}

std::string choicesText(const ReportOption& option) {
    std::string text;
    for (std::size_t i = 0; i < option.choices.size(); ++i) {
        if (i > 0) text += ", ";
        text += option.choices[i];
    }
    return text;
}

// A flag (empty value placeholder) refuses "=x" and is stored as "". A valued option takes the
// text after '=' or else the next argument, advancing k so the caller's loop skips that argument.
// Empty values and values outside choices are refused, and choices must match exactly.
void setOwn(ReportArguments& own, const ReportOption& option, const std::string& name,
            std::optional<std::string> value, const std::vector<std::string>& arguments, std::size_t& k) {
    if (option.value.empty()) {
        if (value) throw UsageError{name + " takes no value"};
        own.set(name, "");
        return;
    }
    if (!value) {
        if (k + 1 >= arguments.size()) throw UsageError{name + " needs a value"};
        value = arguments[++k];
    }
    if (value->empty()) throw UsageError{name + " needs a value"};
    if (!option.choices.empty()) {
        bool known = false;
        for (std::string_view choice : option.choices) known = known || *value == choice;
        if (!known)
            throw UsageError{name + " '" + *value + "' is not one of " + choicesText(option)};
    }
    own.set(name, *value);
}

// The options after the report's name: the shared ones into `shared`, the report's own
// into `own`.
void parseOptions(const ReportDescription& report, const std::vector<std::string>& arguments, SharedValues& shared,
                  ReportArguments& own) {
    // k can also advance inside the body, when a value is taken from the next argument.
    for (std::size_t k = 0; k < arguments.size(); ++k) {
        std::string name = arguments[k];
        std::optional<std::string> value;
        // Each argument must be an option; a bare "-h" lands here unless runBatch has already
        // caught it with asksForHelp.
        if (name.rfind("--", 0) != 0) throw UsageError{"unexpected argument '" + name + "'"};
        // "--lat=41.88" splits into name and value; with no '=' the value comes from the next
        // argument below.
        if (const auto eq = name.find('='); eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // A report's own option wins over a shared option of the same name.
        if (const ReportOption* option = reportOption(report, name)) {
            setOwn(own, *option, name, value, arguments, k);
            continue;
        }
        // A name that some other report owns gets a message pointing to this report's help rather
        // than "unknown option".
        if (sharedOption(name) == nullptr) {
            for (const ReportDescription* other : reportList())
                if (reportOption(*other, name) != nullptr)
                    throw UsageError{name + " is not an option of " + std::string(report.name) +
                                     " (starcodexarium " + std::string(report.name) + " --help)"};
            throw UsageError{"unknown option '" + name + "'"};
        }
        if (!value) {
            if (k + 1 >= arguments.size()) throw UsageError{name + " needs a value"};
            value = arguments[++k];
        }
        // The range is the report's own, e.g. leastLines 0 and mostLines 32767 give "must lie from
        // 0 to 32767 for" the report's name.
        if (name == "--lines") {
            // One range in every message: the report's own.
            const int most = std::min(report.mostLines, kMostLinesOfAnyReport);
            shared.lines = integerValue("--lines", *value, report.leastLines, most, std::string(report.name));
            continue;
        }
        setShared(shared, name, *value);
    }
    // Checked after all the arguments are read, so required options may come in any order.
    for (const ReportOption& option : report.options)
        if (option.required && !own.given(option.name)) throw UsageError{"this report needs " + std::string(option.name)};
    // Text and csv fall to the default and are taken by every report.
    const auto takes = [](const ReportDescription& r, OutputFormat f) {
        switch (f) {
            case OutputFormat::Pdf: return r.pdf;
            case OutputFormat::Ics: return r.ics;
            case OutputFormat::Svg: return r.svg;
            case OutputFormat::GeoJson: case OutputFormat::Kml: return r.geo;
            default: return true;
        }
    };
    if (!takes(report, shared.format)) {
        const OutputFormat f = shared.format;
        // Text and csv never reach here, since takes accepts them, so the last branch is only
        // GeoJson.
        const char* const name = f == OutputFormat::Pdf   ? "pdf"
                                 : f == OutputFormat::Ics ? "ics"
                                 : f == OutputFormat::Svg ? "svg"
                                 : f == OutputFormat::Kml ? "kml"
                                                          : "geojson";
        std::string takers;
        // The message lists every report that takes the format, e.g. "--format ics is for
        // phenomena; X writes text or csv".
        for (const ReportDescription* r : reportList())
            if (takes(*r, f)) takers += (takers.empty() ? "" : ", ") + std::string(r->name);
        throw UsageError{std::string("--format ") + name + " is for " + takers + "; " + std::string(report.name) +
                         " writes text or csv"};
    }

}

// ---- The help ------------------------------------------------------------------------

// One option's lines of help: its name and value in 21 columns, the help behind.
void appendOption(std::string& out, std::string_view name, std::string_view value, std::string_view help) {
    // The name column is padded to 23 characters, or one space when the name and value are longer:
    // "  --lat DEG" is 11 wide and gets 12 spaces. Each '\n' in help is followed by 23 spaces so
    // continuation lines align.
    const std::size_t start = out.size();
    out.append("  ").append(name);
    if (!value.empty()) out.append(" ").append(value);
    const std::size_t width = out.size() - start;
    out.append(width < 23 ? 23 - width : 1, ' ');
    for (char c : help) {
        out += c;
        if (c == '\n') out += std::string(23, ' ');
    }
    out += '\n';
}

void appendOwnOptions(std::string& out, const ReportDescription& report) {
    for (const ReportOption& option : report.options) {
        std::string help(option.help);
        // Required options carry " (required)" in their help.
        if (option.required) help += " (required)";
        appendOption(out, option.name, option.value, help);
    }
}

// The navigator's reports read a time as a navigator writes it in the log.
constexpr std::string_view kZoneClockText =
    "Times: a time with Z or an offset (+01:00) is that instant; without one it is\n"
    "the zone's clock when --zone or --zd is given (a time the clock skips or shows\n"
    "twice is said, with the reading taken), and UT otherwise. --zone is zone time\n"
    "minus UT; --zd is the zone description, UT minus zone time: positive west of\n"
    "Greenwich.\n";

constexpr std::string_view kStatusText =
    "The initial values come from SX.DFT in the current directory when it exists; the options\n"
    "override them. Exit status 0 success, 1 the request failed (a name not found, a date\n"
    "outside the span; the rows before it are written), 2 a usage error.\n";

// Order: the report's own options, then those shared options named in initialValues (names not in
// kSharedOptions are skipped), then --catalog and --format always, the zone-clock note, the status
// text and the examples.
std::string reportUsage(const ReportDescription& report) {
    std::string out = "Usage: starcodexarium [--year Y] " + std::string(report.name) + " [options]\n" +
                      std::string(report.summary) + ".\nNothing is asked; the table goes to standard output.\n\n";
    appendOwnOptions(out, report);
    for (std::string_view name : report.initialValues) {
        const SharedOption* option = sharedOption(name);
        if (option != nullptr) appendOption(out, option->name, option->value, option->help);
    }
    for (std::string_view name : {"--catalog", "--format"}) {
        const SharedOption* option = sharedOption(name);
        // Never null: both names are in kSharedOptions.
        appendOption(out, option->name, option->value, option->help);
    }
    if (report.zoneClockTimes) out += std::string(kZoneClockText);
    out += std::string(kStatusText);
    if (!report.examples.empty()) out += "Example:\n" + std::string(report.examples);
    return out;
}

// The messages a quiet screen collected, shown on the run's screen (standard error) line
// by line.
void relay(Almanac& almanac, const std::string& collected) {
    // Empty lines are dropped, and a last line with no '\n' is still shown: "a\n\nb" gives two
    // lines. start passes the end after the last line, which ends the loop.
    std::size_t start = 0;
    while (start < collected.size()) {
        std::size_t end = collected.find('\n', start);
        if (end == std::string::npos) end = collected.size();
        if (end > start) almanac.screen.show(Line().x(1).a(std::string_view(collected).substr(start, end - start)));
        start = end + 1;
    }
}

// A value of the settings file that the command line uses must lie where its option
// must: the interactive screens take the file as it is, but a value an option would
// refuse would give a table for no place or zone the user could have asked for.
void checkSettingsValue(bool overridden, int line, const char* what, double value, double low, double high) {
    // A value the option replaces is not checked.
    if (overridden || (value >= low && value <= high)) return;
    // snprintf cuts the message to fit these 160 bytes.
    char text[160];
    std::snprintf(text, sizeof text, "SX.DFT line %d: the %s %.10g is not from %.10g to %.10g", line, what, value, low,
                  high);
    throw UsageError{text};
}

void checkSettings(const ProgramState& p, const SharedValues& o) {
    checkSettingsValue(o.start.has_value(), 1, "start date", p.startDate, -1e7, 1e7);
    checkSettingsValue(o.latitude.has_value(), 2, "latitude", p.latitude, -90.0, 90.0);
    checkSettingsValue(o.longitude.has_value(), 3, "longitude", p.longitude, -360.0, 360.0);
    checkSettingsValue(o.interval.has_value(), 4, "interval", p.interval, -1e6, 1e6);
    // The file's count is held to 32767 even though --lines may reach 99999 for some reports; the
    // zone must be whole hours from -24 to 24.
    checkSettingsValue(o.lines.has_value(), 5, "number of lines", p.lineCount, 0, 32767);
    checkSettingsValue(o.zone.has_value(), 6, "time zone", p.timeZone, -24, 24);
}

// The initial values: the settings file of the current directory when there is one, the
// edition's defaults otherwise, then the options.
void applyInitialValues(Almanac& almanac, const SharedValues& o, bool readSettings) {
    bool fromFile = false;
    if (readSettings) {
        // The file's messages go to a memory console first and are relayed line by line onto the
        // run's screen once loading is done.
        MemoryConsole quiet;
        Screen screen(quiet);
        fromFile = loadSettingsFile(screen, almanac.program);
        screen.endLine();
        relay(almanac, quiet.output());
    }
    // Only a value read from the file is checked; the edition's defaults are not.
    if (fromFile) checkSettings(almanac.program, o);
    ProgramState& p = almanac.program;
    if (o.start) p.startDate = *o.start;
    if (o.interval) p.interval = *o.interval;
    if (o.lines) p.lineCount = static_cast<std::int16_t>(std::min(*o.lines, 32767));
    if (o.latitude) p.latitude = *o.latitude;
    if (o.longitude) p.longitude = *o.longitude;
    // Only a whole-hour zone reaches the 16-bit hour field, from its offset at JD 0: -300 minutes
    // gives -5. A zone like +05:45 or a named zone leaves the field as it was and reaches the
    // report as shared.zone.
    if (o.zone && o.zone->isWholeHours()) p.timeZone = static_cast<std::int16_t>(o.zone->offsetMinutesAt(0.0) / 60);
    if (o.start && o.startIsJulianOrIso) almanac.dateEntry.lastEntryWasJulian = true;
}

// --start now (this instant) and --start today (0h of today's date in the request's
// zone: --zone, or the initial values' whole hours).
void resolveStartWord(Almanac& almanac, SharedValues& o) {
    if (!o.startWord) return;
    const double now = julianDateNow();
    // Without --zone the day is that of the initial values' whole-hour zone: at 03:00 UT with zone
    // -5 it is still yesterday.
    const TimeZone zone = o.zone ? *o.zone : TimeZone::fixed(almanac.program.timeZone);
    CalendarDay today;
    zone.localDate(now, today.year, today.month, today.day);
    o.startDay = today;
    o.start = *o.startWord == "now" ? now : zone.midnight(today.year, today.month, today.day);
    // Replaces the 0.0 placeholder that applyInitialValues wrote from o.start.
    almanac.program.startDate = *o.start;
}

// A navigator's report without --start: today's date (0h UT), or the first day of the
// year of --year when today is not in it. The note that says so, or nothing when --start
// was given.
std::string startToday(Almanac& almanac, SharedValues& o, const astro::Edition* edition) {
    // Any --start, including "now" and "today", means no note.
    if (o.start) return {};
    const double now = julianDateNow();
    CalendarDay day = CalendarDay::of(now);
    std::string why = "no --start: today, ";
    // With a null edition (editions joined) today's date always stands; with --year 2027 and today
    // in 2031 the start is 2027-01-01.
    if (edition != nullptr && day.year != edition->year) {
        day = CalendarDay{edition->year, 1, 1};
        why = "no --start: the first day of the year of --year, ";
    }
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", day.year, day.month, day.day);
    o.startDay = day;
    o.start = astro::julianDateOf(day.year, day.month, day.day);
    almanac.program.startDate = *o.start;
    almanac.dateEntry.lastEntryWasJulian = true;
    return "Date: " + why + date + " (UT).";
}

// The catalogue of --catalog, chosen as Change Catalog chooses it; its messages are
// shown only when it fails.
bool selectCatalog(Almanac& almanac, const std::string& value) {
    std::string typed = value;
    // Padded with spaces to 16 characters before it goes to selectCatalogue; a longer name is
    // refused instead of cut.
    if (typed.size() > 16) throw UsageError{"--catalog: a file name of at most 16 characters"};
    typed.resize(16, ' ');
    MemoryConsole quiet;
    Screen screen(quiet);
    const CatalogueSelection selection = selectCatalogue(screen, almanac.starWindow, almanac.catalogueFile, typed);
    screen.endLine();
    // Messages collected during a successful choice are dropped; on failure they are relayed and
    // runReportInto gives status 1.
    if (selection.loaded) return true;
    relay(almanac, quiet.output());
    return false;
}

bool asksForHelp(const std::vector<std::string>& arguments) {
    for (const std::string& a : arguments)
        if (a == "--help" || a == "-h") return true;
    return false;
}

}  // namespace

bool isBatchReport(const std::string& word) { return findReport(word) != nullptr; }

std::string reportNames() {
    std::string names;
    const auto list = reportList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Joins with commas and a final "or": three names give "a, b or c", a single report just
        // its name.
        if (i > 0) names += i + 1 == list.size() ? " or " : ", ";
        names += list[i]->name;
    }
    return names;
}

std::string batchUsage() {
    std::string out =
        "Reports from the command line (nothing is asked; the table goes to standard output):\n"
        "  starcodexarium [--year Y] REPORT [options]\n"
        "  starcodexarium REPORT --help      the options of that report\n";
    for (const ReportDescription* report : reportList()) {
        std::string name = "  " + std::string(report->name);
        // resize pads the name column to 23 characters and cuts a longer name.
        name.resize(23, ' ');
        out += name + std::string(report->summary) + "\n";
    }
    out += "Options of the reports' own:\n";
    // Each own option is listed once, at the first report that has it; the inner scan over earlier
    // reports finds any repeat.
    for (const ReportDescription* report : reportList()) {
        for (const ReportOption& option : report->options) {
            bool shown = false;
            for (const ReportDescription* earlier : reportList()) {
                if (earlier == report) break;
                shown = shown || reportOption(*earlier, option.name) != nullptr;
            }
            if (shown) continue;
            // One line for each different meaning, naming the reports that give it.
            std::vector<std::pair<std::string, std::string_view>> meanings;  // reports, help
            // Reports whose help text for the option is identical share a line ("a, b: help");
            // each different help gets its own line.
            for (const ReportDescription* taker : reportList()) {
                const ReportOption* own = reportOption(*taker, option.name);
                if (own == nullptr) continue;
                bool merged = false;
                for (auto& [takers, help] : meanings) {
                    if (help == own->help) {
                        takers += ", " + std::string(taker->name);
                        merged = true;
                    }
                }
                if (!merged) meanings.emplace_back(std::string(taker->name), own->help);
            }
            std::string help;
            for (const auto& [takers, text] : meanings)
                help += (help.empty() ? "" : "\n") + takers + ": " + std::string(text);
            appendOption(out, option.name, option.value, help);
        }
    }
    out += "Options of every report (each reads the initial values it needs):\n";
    for (const SharedOption& option : kSharedOptions) appendOption(out, option.name, option.value, option.help);
    out += std::string(kStatusText);
    out += "Examples:\n";
    for (const ReportDescription* report : reportList()) out += std::string(report->examples);
    return out;
}

ReportRun runReportInto(const ReportDescription& report, const std::vector<std::string>& arguments,
                        const astro::Edition* edition, const std::string& editions, Console& console, ReportLines& text,
                        bool readSettings) {
    // With a null edition the library is used to join editions year by year; otherwise it serves
    // as the edition's neighbours. Both pointers refer to this local library, so they hold only
    // for this call.
    Almanac almanac(console, edition != nullptr ? *edition : astro::builtinEdition());
    astro::EditionLibrary library(editions);
    if (edition == nullptr) almanac.caches.library = &library;
    else almanac.caches.neighbours = &library;
    ReportRun result;
    std::string csv;
    // Only UsageError is turned into status 2; other exceptions leave this function.
    try {
        SharedValues shared;
        ReportArguments own;
        parseOptions(report, arguments, shared, own);
        applyInitialValues(almanac, shared, readSettings);
        resolveStartWord(almanac, shared);
        // Only for reports that read zone clocks, with a zone given and an ISO start without Z or
        // an offset: "--zone -5 --start 2027-03-20T06:30" was read as 06:30 UT and becomes 11:30
        // UT. The note appears only when readingNote returns text.
        if (report.zoneClockTimes && shared.zone && shared.startClock && shared.start) {
            // The time written is the zone's clock.
            const TimeZone::ClockReading reading = shared.zone->utOfClock(*shared.start);
            shared.start = reading.ut;
            almanac.program.startDate = reading.ut;
            const std::string note = shared.zone->readingNote("--start " + *shared.startClock, reading);
            if (!note.empty()) almanac.screen.show("Time: " + note);
        }
        // Comes after resolveStartWord and the clock reading, so it acts only when no --start was
        // given.
        const std::string todayNote = report.startsToday ? startToday(almanac, shared, edition) : std::string{};
        if (!todayNote.empty()) {
            // In text the note becomes a line of the output; the other formats keep their output
            // to their own syntax, so it goes to the screen.
            if (shared.format == OutputFormat::Text) text.report(Line().x(1).a(todayNote));
            else almanac.screen.show(todayNote);
        }
        if (shared.catalog && !selectCatalog(almanac, *shared.catalog)) {
            result.status = 1;
        } else {
            // The line count goes in with a flag telling whether it was given, since 0 is both a
            // valid count and the fallback.
            BatchRun run{almanac, own, shared.format, text, {}, 0, shared.zone, shared.startDay, shared.lines.has_value(),
                         shared.lines.value_or(0)};
            run.latitudeGiven = shared.latitude.has_value();
            run.longitudeGiven = shared.longitude.has_value();
            run.startGiven = shared.start.has_value();
            run.editionGiven = edition != nullptr;
            // The navigator's reports (those that offer --fk5) take the Hipparcos places.
            run.hipparcosStars = std::any_of(report.options.begin(), report.options.end(),
                                             [](const ReportOption& o) { return o.name == kFk5Option.name; }) &&
                                 !own.given(kFk5Option.name);
            result.status = report.run(run);
            // The CSV text is held and written only after the screen's line is ended; on a usage
            // error the function returns first and nothing is written.
            csv = std::move(run.csv);
        }
    } catch (const UsageError& error) {
        almanac.screen.endLine();
        result.status = 2;
        // Control characters are taken out because the message can quote the user's text.
        result.usageError = withoutControls(error.message);
        return result;
    }
    almanac.screen.endLine();
    if (!csv.empty()) text.raw(csv);
    return result;
}

// Checks a value against a scratch record that is then dropped. --lines uses the widest range, 0
// to 99999, since no report is known; a name setShared does not handle gives no problem.
std::string sharedOptionProblem(const std::string& name, const std::string& value) {
    try {
        SharedValues scratch;
        if (name == "--lines") {
            integerValue("--lines", value, 0, kMostLinesOfAnyReport);
        } else {
            setShared(scratch, name, value);
        }
    } catch (const UsageError& error) {
        return withoutControls(error.message);
    }
    return {};
}

int runBatch(const std::string& reportName, const std::vector<std::string>& arguments, const astro::Edition* edition,
             const std::string& editions) {
    const ReportDescription* report = findReport(reportName);
    // An unknown report name gives status 2 with no message printed here.
    if (report == nullptr) return 2;
    // Help is printed on its own: the status is 0 when it was written and 1 when not.
    if (asksForHelp(arguments)) return emitStandardOutput("starcodexarium", reportUsage(*report)) ? 0 : 1;
    const bool utf8 = localeIsUtf8();
    StandardOutputLines text(utf8);
    int status = 0;
    {
        ErrorStreamConsole console(utf8);
        const ReportRun run = runReportInto(*report, arguments, edition, editions, console, text, true);
        if (run.status == 2) {
            // The usage error first: a notice shown before it (no --start: today) is about
            // a run that did not happen.
            std::fprintf(stderr, "starcodexarium %s: %s\n", reportName.c_str(), run.usageError.c_str());
        }
        console.flush();
        // A usage error returns before text.flush, so rows still held in memory are not written.
        if (run.status == 2) return 2;
        status = run.status;
    }
    // A failed write to standard output reports its errno and gives status 1, whatever the
    // report's own status was.
    if (const int error = text.flush(); error != 0) {
        std::fprintf(stderr, "starcodexarium: cannot write standard output: %s\n", std::strerror(error));
        return 1;
    }
    return status;
}

}  // namespace sx
