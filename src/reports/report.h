#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "almanac.h"
#include "astrometry/message_sink.h"
#include "catalog/object_ref.h"
#include "shell/time_zone.h"

namespace sx {

// What a report describes of itself, so that the main menu and the command line find it
// in one list: its names, its options, its interactive activity and its command-line run.
// A new report is one folder under reports/ and one line in the list (report_list.cpp).

enum class OutputFormat { Text, Csv, Pdf, Ics, Svg, GeoJson, Kml };

// A usage error met while a command-line run reads its options; the message names the
// option. The command line prints it and exits with status 2.
struct UsageError {
    std::string message;
};

// One option of a report's own, besides the initial values that every report reads.
struct ReportOption {
    std::string_view name;   // "--object"
    std::string_view value;  // the value's name in the help ("NAME"); empty for a switch
    std::string_view help;   // what it means, one line (a second after '\n')
    std::vector<std::string_view> choices;  // the words it takes, when it takes words
    bool required = false;
};

// The option of the navigator's reports (the daily pages, sights, the plan, the compass
// check) that keeps the catalogue's FK5 star places instead of the Hipparcos ones; a
// report that offers it takes the Hipparcos places unless it is given.
inline const ReportOption kFk5Option{"--fk5", "", "the stars at the FK5 places of the catalogue, not the Hipparcos places", {}, false};

// The paper of a report that writes PDF pages.
inline const ReportOption kPaperOption{"--paper", "P", "PDF paper: a4 (default) | letter", {"a4", "letter"}, false};

// The report's own options, as the command line gave them (validated against the
// description: known names, a value where one is due, one of the choices).
class ReportArguments {
public:
    void set(std::string name, std::string value);
    std::optional<std::string> value(std::string_view name) const;
    bool given(std::string_view name) const { return value(name).has_value(); }

private:
    std::vector<std::pair<std::string, std::string>> values_;
};

// One report run from the command line: the almanac with its initial values and
// catalogue in place, the report's options, and where the output goes.
// A calendar date as a request names it.
struct CalendarDay {
    int year = 0, month = 0, day = 0;
    // The date of the day that holds the Julian Date jd.
    static CalendarDay of(double jd);
};

struct BatchRun {
    Almanac& almanac;
    const ReportArguments& arguments;
    OutputFormat format = OutputFormat::Text;
    ReportLines& text;  // the text output: the lines of the output file
    std::string csv;    // the CSV output, when the format is CSV
    int status = 0;     // 0, or 1 once the request has failed
    std::optional<TimeZone> zone;         // --zone, when given
    std::optional<CalendarDay> startDay;  // the date --start names (as written, or today's)
    bool linesGiven = false;              // --lines was on the command line
    int lines = 0;                        // --lines as given (the initial values hold at most 32767)
    bool latitudeGiven = false, longitudeGiven = false;  // --lat, --lon were on the command line
    bool startGiven = false;              // --start was on the command line
    bool editionGiven = false;            // --year chose one edition
    // A navigator's report without --fk5: the almanac's stars at their Hipparcos places.
    bool hipparcosStars = false;

    bool wantsCsv() const { return format == OutputFormat::Csv; }
    // The PDF on Letter paper (--paper letter) rather than A4.
    bool letterPaper() const { return arguments.value(kPaperOption.name).value_or("a4") == "letter"; }
    // The astrometry's messages on the run's screen (standard error); any makes status 1.
    void messages(const astro::RecordedMessages& recorded);
    // The object of a typed name, or nothing after "Name not found" with the nearest
    // names (status 1 for the caller to return); `where` begins the message (a file and
    // its line).
    std::optional<ObjectRef> object(const std::string& typed, std::string_view where = {});
    // A navigator's report is of a place: without --lat and --lon (or, as `orElse` says,
    // a place of its own) a usage error names what is missing, rather than take the
    // settings' place for granted.
    void requirePlace(std::string_view orElse = {}) const;
    // A refusal of the interactive report, without its invitation to try again; returns 1.
    int refuse(std::string_view message);
};

struct ReportDescription {
    std::string_view name;     // on the command line: "riseset"
    std::string_view summary;  // one line for --help
    std::uint16_t menuKey = 0;  // its function key's scan code on the main menu; 0 if none
    // The initial values it reads, by their options (--start, --interval, --lines, --lat,
    // --lon, --zone), for its help; every report accepts them all.
    std::vector<std::string_view> initialValues;
    std::vector<ReportOption> options;
    std::string_view examples;  // lines for its help, or empty
    void (*activity)(Almanac&) = nullptr;
    int (*run)(BatchRun&) = nullptr;
    int mostLines = 32767;  // the largest --lines it takes
    bool pdf = false;       // it writes PDF (--format pdf)
    // A navigator's report: without --start it is for today (the first day of the edition
    // of --year when today lies outside it), said on its first line; the settings file's
    // start date and the 1994 default are the other reports'.
    bool startsToday = false;
    bool ics = false;  // it writes an iCalendar file (--format ics)
    // A navigator's report: a time without an offset is the zone's clock when a zone is
    // given (--start here; a report's own times alike), said in its help.
    bool zoneClockTimes = false;
    int leastLines = 0;  // the fewest --lines it takes
    bool svg = false;    // it draws an SVG picture (--format svg)
    bool geo = false;    // it writes shapes on the Earth (--format geojson, kml)
};

// Every report, in the order of the main menu.
std::span<const ReportDescription* const> reportList();
// The report of a command-line name, or of a main-menu key; null when there is none.
const ReportDescription* findReport(std::string_view name);
const ReportDescription* reportOfMenuKey(std::uint16_t scanCode);

}  // namespace sx
