// The phenomena command: the phenomena of a year (or of a run of days) as text, CSV, an
// iCalendar file or typeset pages.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "astrometry/calendar.h"
#include "astrometry/edition_library.h"
#include "reports/almanac/almanac_pdf.h"
#include "reports/phenomena/eclipse_export.h"
#include "reports/phenomena/eclipse_map.h"
#include "reports/almanac/almanac_text.h"
#include "reports/almanac/typeset_page.h"
#include "reports/phenomena/eclipse_pages.h"
#include "reports/phenomena/phenomena_report.h"
#include "reports/phenomena/phenomena_words.h"
#include "reports/report.h"
#include "shell/csv.h"
#include "shell/formatting.h"
#include "shell/iso_date.h"
#include "shell/whole_file.h"

namespace sx {

namespace {

// The largest value requestOf accepts for --days; the same number is quoted in its error message.
constexpr int kMostDays = 36525;
// Indexed by month - 1, so only months 1 to 12 may reach it, as they do from julianToCalendar in
// printText and typesetPhenomena.
const char* const kMonthNames[] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                   "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};

// The groups of --only.
unsigned groupsOf(const std::optional<std::string>& only) {
    // Without --only every group is asked for.
    if (!only) return kAllPhenomena;
    // Each name sets one bit of the mask that PhenomenaRequest::groups carries to findPhenomena.
    static const std::pair<const char*, unsigned> kGroups[] = {
        {"phases", kPhases},   {"seasons", kSeasons},           {"moon", kMoon},
        {"planets", kPlanets}, {"conjunctions", kConjunctions}, {"eclipses", kEclipses},
        {"occultations", kOccultations}};
    unsigned groups = 0;
    std::size_t from = 0;
    // The test is <= and not < so that the word after the last comma, or the whole text when there
    // is no comma, is still read. An empty --only or a trailing comma yields an empty word, which
    // matches no name and throws. For "phases,moon": the comma is at 6, giving "phases" and from =
    // 7; find then returns npos, clamped to 11, giving "moon"; from becomes 12 and the loop ends.
    while (from <= only->size()) {
        // find returns npos when no comma is left; clamping it to the size makes the last word run
        // to the end.
        const std::size_t comma = std::min(only->find(',', from), only->size());
        const std::string word = only->substr(from, comma - from);
        bool known = false;
        // A repeated word only sets its bit again, so "moon,moon" is the same as "moon".
        for (const auto& [name, bit] : kGroups)
            if (word == name) {
                groups |= bit;
                known = true;
            }
        if (!known)
            throw UsageError{"--only takes phases, seasons, moon, planets, conjunctions, eclipses and occultations, separated by "
                             "commas, not '" +
                             word + "'"};
        from = comma + 1;
    }
    return groups;
}

// The interval of UT the request names: the year of --year's edition, or --start and
// --days.
PhenomenaRequest requestOf(BatchRun& run) {
    // groups is filled first, so a bad --only is reported before any date option is checked.
    PhenomenaRequest request;
    request.groups = groupsOf(run.arguments.value("--only"));
    const std::optional<std::string> daysText = run.arguments.value("--days");
    // The --start path needs both the flag and a parsed day; otherwise the --year edition decides
    // the interval.
    if (run.startGiven && run.startDay) {
        if (!daysText) throw UsageError{"--start needs --days N (the days from the start)"};
        int days = 0;
        // A parse counts only if it consumes the whole text, so "10x" is refused even though
        // from_chars reads the 10. A leading '+' is refused too, since from_chars does not take
        // one for integers.
        const auto r = std::from_chars(daysText->data(), daysText->data() + daysText->size(), days);
        if (r.ec != std::errc{} || r.ptr != daysText->data() + daysText->size() || days < 1 || days > kMostDays)
            throw UsageError{"--days takes a whole number from 1 to " + std::to_string(kMostDays) + ", not '" + *daysText + "'"};
        // endUt is exclusive: --start 2027-03-01 --days 30 covers UT from 1 March up to, but not
        // including, 31 March.
        request.startUt = astro::julianDateOf(run.startDay->year, run.startDay->month, run.startDay->day);
        request.endUt = request.startUt + days;
        return request;
    }
    // --days without --start is a usage error rather than being ignored.
    if (daysText) throw UsageError{"--days counts from --start: give --start DATE too"};
    // With neither option there is no interval to search, so the run stops here.
    if (!run.editionGiven) throw UsageError{"give --year Y for a year, or --start DATE and --days N"};
    const int year = run.almanac.caches.edition->year;
    // The whole calendar year of the edition: from 1 January up to 1 January of the next year, the
    // end again exclusive.
    request.startUt = astro::julianDateOf(year, 1, 1);
    request.endUt = astro::julianDateOf(year + 1, 1, 1);
    return request;
}


// The zone's date and clock of an instant, with the day padded to two columns, e.g. " 21 March
// 01:46:00 +01:00" for the example below. The characters of isoTime from 11 give HH:MM:SS and
// those from 19 give the offset.
std::string zoneText(const TimeZone& zone, double ut) {
    const std::string iso = zone.isoTime(ut);  // "2027-03-21T01:46:00+01:00"
    // The offset in minutes divided by 1440 moves the Julian date into the zone's day, so the date
    // agrees with the zone's clock rather than with UT's.
    const CalendarDate c = julianToCalendar(ut + zone.offsetMinutesAt(ut) / 1440.0);
    return (c.day < 10 ? " " : "") + std::to_string(c.day) + " " + c.monthName + " " + iso.substr(11, 8) + " " +
           iso.substr(19);
}

// The delta T of each year's edition: the UT of a year's phenomena rests on it, and for
// the years after the last measured day it is a prediction, which the output says.
struct YearDeltaT {
    // TT - UT in seconds, as the edition gives it.
    double seconds = 0.0;
    // Set from the edition; printText and the PDF note add "(predicted)" when it is true.
    bool predicted = false;
};
using DeltaTByYear = std::map<int, YearDeltaT>;

// One entry for each calendar year the interval touches. The end is pulled back by 1e-6 day
// because endUt is exclusive: a --year 2027 request ends at 2028-01-01 0h, and without the
// pull-back 2028 would be counted too.
DeltaTByYear deltaTByYear(const PhenomenaRequest& request, astro::AstrometryCaches& caches) {
    DeltaTByYear out;
    const int first = julianToCalendar(request.startUt).year, last = julianToCalendar(request.endUt - 1e-6).year;
    for (int year = first; year <= last; ++year) {
        // Each year is looked up at 1 July, and the next line reads the edition from caches after
        // this call.
        astro::useEditionFor(caches, astro::julianDateOf(year, 7, 1));
        out[year] = YearDeltaT{caches.edition->deltaT, caches.edition->deltaTPredicted};
    }
    return out;
}

// E.g. 69.2 seconds, predicted, gives "TT - UT = 69.2 s (predicted)". The 96-byte buffer holds any
// value snprintf can format here, truncating rather than overflowing.
std::string deltaTNote(const YearDeltaT& d) {
    char text[96];
    std::snprintf(text, sizeof text, "TT - UT = %.1f s%s", d.seconds, d.predicted ? " (predicted)" : "");
    return text;
}

// The body whose altitude a local row gives: the Sun at a solar eclipse, the occulted
// body at an occultation, the Moon at a lunar eclipse.
std::string localBody(const Phenomenon& p) {
    // This relies on the order of PhenomenonKind: every kind from SolarEclipse through EclipseC4
    // counts as solar.
    if (p.kind >= PhenomenonKind::SolarEclipse && p.kind <= PhenomenonKind::EclipseC4) return "Sun";
    // Every kind declared from Occultation onward is taken as an occultation row.
    if (p.kind >= PhenomenonKind::Occultation) return occultedName(p);
    return "Moon";
}

// At a place: the body's altitude, and whether it is above the horizon.
std::string localText(const Phenomenon& p, const std::string& degree) {
    // The altitude to one decimal, followed by the caller's degree sign, which differs between the
    // screen, UTF-8 and PDF output.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", p.altitude);
    // The leading "; " lets callers append the result straight to a phenomenon's text; the PDF and
    // iCalendar code strip it with substr when they need the bare words.
    std::string out = "; " + localBody(p) + (p.aboveHorizon ? " up, " : " below the horizon, ") + text + degree;
    // A NaN azimuth means none was computed, and the azimuth clause is left out.
    if (!std::isnan(p.azimuth)) {
        std::snprintf(text, sizeof text, "%.0f", p.azimuth);
        out += std::string(", azimuth ") + text + degree;
    }
    // An occultation: the sky it happens in (the Sun's upper limb up, or the Sun less
    // than 12 degrees down).
    if (!std::isnan(p.sunAltitude)) out += p.sunAltitude > -50.0 / 60.0 ? "; in daylight" : p.sunAltitude > -12.0 ? "; in twilight" : "";
    return out;
}

// Whether a phenomenon is a row of what the request's place sees.
bool isLocal(const Phenomenon& p) {
    // The instants of contact of an eclipse and of an occultation's immersion and emersion, as
    // seen from the place; icsOf gives only these events LOCATION and GEO.
    switch (p.kind) {
        case PhenomenonKind::EclipseC1: case PhenomenonKind::EclipseC2: case PhenomenonKind::EclipseMax:
        case PhenomenonKind::EclipseC3: case PhenomenonKind::EclipseC4: case PhenomenonKind::OccultationImmersion:
        case PhenomenonKind::OccultationEmersion:
            return true;
        default:
            return false;
    }
}

// The text: the year by month, each phenomenon on its line.
// "33.87 S, 151.21 E": the place of the eclipses' local circumstances.
std::string placeText(const PhenomenaRequest& r) {
    // Hemisphere letters replace signs: latitude -33.87 and longitude 151.21 give the example
    // above, and a negative longitude is printed with W.
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %c, %.2f %c", std::fabs(r.latitude), r.latitude < 0.0 ? 'S' : 'N',
                  std::fabs(r.longitude), r.longitude < 0.0 ? 'W' : 'E');
    return text;
}

void printText(const PhenomenaResult& result, const std::optional<TimeZone>& zone, const DeltaTByYear& deltaT,
               int firstYear, const PhenomenaRequest& request, ReportLines& out) {
    // The heading names the first year's delta T; each later year gets its own line where the
    // listing reaches it.
    std::string head = "PHENOMENA " + std::to_string(firstYear) + "    times UT";
    if (zone) head += " and zone " + zone->name();
    // at() finds firstYear because deltaTByYear starts at the year of startUt, which is where
    // firstYear comes from.
    head += "; " + deltaTNote(deltaT.at(firstYear));
    out.report(Line().x(1).a(head));
    if (request.hasPlace) {
        out.report(Line().x(1).a("Seen from " + placeText(request) + ": altitudes of the centre, the Moon's as seen"));
        out.report(Line().x(1).a("there (with refraction), the Sun's and the occulted bodies' geocentric"));
    }
    // Zero matches no real month or year, so the first phenomenon always prints a month heading,
    // and year == 0 keeps the year note from printing before it.
    int month = 0, year = 0;
    for (const Phenomenon& p : result.list) {
        // Half a second is added so that an instant within half a second of midnight is dated on
        // the following day.
        const CalendarDate c = julianToCalendar(p.ut + 0.5 / 86400.0);
        // A delta T line is shown when the listing crosses into a new year that has an entry,
        // never before the first month.
        if (c.year != year && year != 0 && deltaT.count(c.year)) {
            out.reportEmpty();
            out.report(Line().x(1).a(std::to_string(c.year) + ": " + deltaTNote(deltaT.at(c.year))));
        }
        if (c.month != month || c.year != year) {
            month = c.month;
            year = c.year;
            out.reportEmpty();
            out.report(Line().x(1).a(std::string(kMonthNames[month - 1]) + " " + std::to_string(year)));
        }
        // The day is padded to two columns, so the times line up for days 1 to 31.
        std::string prefix = std::string(c.day < 10 ? "  " : " ") + std::to_string(c.day) + "  " + julianToClock(p.ut) + " UT";
        if (zone) prefix += "  " + zoneText(*zone, p.ut);
        prefix += "  ";
        std::string text = phenomenonText(p, "\xf8");  // the degree sign of the screen's code page
        // A SolarEclipse row's altitude belongs to the place of greatest eclipse, so it is not
        // shown as the place's own view; contacts and occultations get it.
        if (!std::isnan(p.altitude) && p.kind != PhenomenonKind::SolarEclipse) text += localText(p, "\xf8");
        // A line for the 80 columns of the screen: a long text goes on below, indented,
        // broken after a comma or a semicolon.
        std::size_t room = std::max<std::size_t>(30, 79 - prefix.size());
        // Texts that begin with two spaces, the indented contacts, continue 4 columns beyond the
        // prefix and others continue 2, so a continued line stays visibly inside its row.
        const std::size_t indent = prefix.size() + (text.rfind("  ", 0) == 0 ? 4 : 2);
        while (text.size() > room) {
            std::size_t cut = std::string::npos, space = std::string::npos;
            // The scan keeps the last ", " or "; " whose space still fits (cut just after the
            // punctuation) and the last space that follows a non-space (space), both within room.
            for (std::size_t k = 0; k + 1 < text.size() && k + 1 <= room; ++k) {
                if ((text[k] == ',' || text[k] == ';') && text[k + 1] == ' ') cut = k + 1;
                if (text[k] == ' ' && k > 0 && text[k - 1] != ' ') space = k;
            }
            // A comma cut in the first half of the line would leave a short stub, so the last
            // space is used instead.
            if (cut == std::string::npos || cut < room / 2) cut = space;  // no comma far enough: a space
            // With no break point at column 10 or beyond, the rest is printed whole on one line,
            // even if it runs past 80 columns.
            if (cut == std::string::npos || cut < 10) break;
            out.report(Line().x(1).a(prefix + text.substr(0, cut)));
            prefix = std::string(indent, ' ');
            room = std::max<std::size_t>(30, 79 - indent);
            // The spaces at the cut are dropped, so each continuation starts at the indent.
            text = text.substr(text.find_first_not_of(' ', cut));
        }
        out.report(Line().x(1).a(prefix + text));
    }
}

// One row per phenomenon, its 28 cells written in the same order as the header; a cell added or
// moved here must move with its header name.
CsvTable csvOf(const PhenomenaResult& result) {
    CsvTable csv({"time_tt", "time_ut", "event", "body", "body2", "angle_deg", "distance_km", "magnitude", "type", "gamma",
                  "penumbral_magnitude", "umbral_magnitude", "altitude_deg", "above_horizon", "azimuth_deg", "obscuration",
                  "latitude_deg", "longitude_deg", "path_width_km", "duration_s", "central", "latitude_south_deg",
                  "latitude_north_deg", "sun_altitude_deg", "path_line_km", "path_line_azimuth_deg", "path_limit_km",
                  "path_limit"});
    // Indexed by EclipseType as an int; index 0 gives an empty type cell.
    static const char* const kTypes[] = {"", "penumbral", "partial", "total", "annular", "hybrid"};
    for (const Phenomenon& p : result.list) {
        // Solar magnitudes get four decimals, other magnitudes two.
        const bool solar = p.kind >= PhenomenonKind::SolarEclipse && p.kind <= PhenomenonKind::EclipseC4;
        csv.text(julianToIso(p.tt, 1)).text(julianToIso(p.ut, 1)).text(phenomenonName(p.kind));
        csv.text(bodyWord(static_cast<int>(p.body)));
        // An occulted star takes the body2 column in place of a second body.
        if (!p.star.empty()) csv.text(p.star);
        else csv.text(bodyWord(p.body2));
        csv.number(p.angle, 4).number(p.distanceKm, 1).number(p.magnitude, solar ? 4 : 2);
        csv.text(kTypes[static_cast<int>(p.eclipse)]).number(p.gamma, 4).number(p.penumbralMagnitude, 4).number(p.umbralMagnitude, 4);
        csv.number(p.altitude, 2);
        // above_horizon is left empty when there is no altitude, and for the SolarEclipse row
        // itself, whose altitude is not the place's.
        if (std::isnan(p.altitude) || p.kind == PhenomenonKind::SolarEclipse) csv.empty();
        else csv.text(p.aboveHorizon ? "yes" : "no");
        csv.number(p.azimuth, 2).number(p.obscuration, 4).number(p.latitude, 4).number(p.longitude, 4);
        csv.number(p.pathWidthKm, 1).number(p.durationS, 1);
        // central means something only for solar eclipses and occultations; other rows leave it
        // empty.
        if (p.kind == PhenomenonKind::SolarEclipse || p.kind == PhenomenonKind::Occultation) csv.text(p.central ? "yes" : "no");
        else csv.empty();
        csv.number(p.southLatitude, 2).number(p.northLatitude, 2).number(p.sunAltitude, 2);
        csv.number(p.lineDistanceKm, 1).number(p.lineAzimuth, 0).number(p.limitDistanceKm, 1);
        // The north/south side is written only when there is a limit distance to qualify.
        if (std::isnan(p.limitDistanceKm)) csv.empty();
        else csv.text(p.limitIsNorthern ? "north" : "south");
        // endRow closes the row after its 28th cell.
        csv.endRow();
    }
    return csv;
}

// The path tables: a row for each instant of each central solar eclipse.
CsvTable pathCsvOf(const PhenomenaResult& result) {
    // Rows of one eclipse share eclipse_tt, which is how a reader groups the instants into paths.
    // Rows come only from result.paths, which findPhenomena fills when request.paths is set, and
    // runPhenomena sets it for --table path.
    CsvTable csv({"eclipse_tt", "time_tt", "time_ut", "central_lat", "central_lon", "north_lat", "north_lon", "south_lat",
                  "south_lon", "sun_altitude_deg", "path_width_km", "duration_s"});
    for (const PathPoint& p : result.paths) {
        csv.text(julianToIso(p.eclipseTt, 1)).text(julianToIso(p.tt, 1)).text(julianToIso(p.ut, 1));
        csv.number(p.centralLatitude, 4).number(p.centralLongitude, 4).number(p.northLatitude, 4).number(p.northLongitude, 4);
        csv.number(p.southLatitude, 4).number(p.southLongitude, 4).number(p.sunAltitude, 2).number(p.widthKm, 1);
        csv.number(p.durationS, 1);
        csv.endRow();
    }
    return csv;
}

// A number option within its bounds.
double numberOption(const char* option, const std::string& text, double least, double most, const char* unit) {
    // Used for --height and --delta-t. The bounds are inclusive, and the text must parse
    // completely to a finite number: "--height" with "12m" throws "--height takes a number of
    // metres from -500 to 9000, not '12m'".
    double value = 0.0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(value) || value < least || value > most) {
        char bounds[96];
        std::snprintf(bounds, sizeof bounds, " takes a number of %s from %g to %g, not '", unit, least, most);
        throw UsageError{std::string(option) + bounds + text + "'"};
    }
    return value;
}

// ---- iCalendar (RFC 5545) ----

// A TEXT value escaped: backslash, semicolon, comma and line breaks.
std::string icsText(const std::string& s) {
    // Escapes RFC 5545 TEXT: a backslash, semicolon or comma gains a backslash in front, and a
    // newline becomes the two characters \n. For example "a;b,c" becomes "a\;b\,c".
    std::string out;
    for (const char ch : s) {
        if (ch == '\\' || ch == ';' || ch == ',') out += '\\';
        if (ch == '\n') {
            out += "\\n";
            continue;
        }
        out += ch;
    }
    return out;
}

// A content line folded at 75 octets (CRLF and a space), never inside a UTF-8 sequence.
std::string icsLine(const std::string& line) {
    std::string out;
    std::size_t used = 0;
    for (std::size_t k = 0; k < line.size(); ++k) {
        const auto byte = static_cast<unsigned char>(line[k]);
        std::size_t length = 1;
        if (byte >= 0xf0) length = 4;
        else if (byte >= 0xe0) length = 3;
        else if (byte >= 0xc0) length = 2;
        // A fold goes before a sequence that would pass 75 octets. used restarts at 1 because the
        // space that starts the continuation line counts toward its 75. An 80-octet ASCII line
        // becomes 75 octets, CRLF, a space and the last 5.
        if (used + length > 75) {
            out += "\r\n ";
            used = 1;
        }
        out.append(line, k, length);
        used += length;
        // Skips the rest of the sequence that was just appended whole.
        k += length - 1;
    }
    return out + "\r\n";
}

// "20270103T054128Z" of a UT instant, rounded to the second.
std::string icsTime(double jd) {
    // Picks the digits out of "YYYY-MM-DDTHH:MM:SS" at offsets 0, 5, 8, 11, 14 and 17.
    const std::string iso = julianToIso(jd, 0);  // YYYY-MM-DDTHH:MM:SS
    return iso.substr(0, 4) + iso.substr(5, 2) + iso.substr(8, 2) + "T" + iso.substr(11, 2) + iso.substr(14, 2) +
           iso.substr(17, 2) + "Z";
}

// The summary of an event: its text, a contact's named by its eclipse or transit and
// begun with a capital ("Total eclipse of the Moon: enters the penumbra (P1)").
std::string icsSummary(const Phenomenon& p) {
    // Texts that do not begin with two spaces are returned as they are; only the indented contact
    // lines are rewritten below.
    std::string summary = phenomenonText(p, "\u00b0");
    if (summary.rfind("  ", 0) != 0) return summary;
    // The leading spaces are dropped, and the first letter is raised to a capital unless the text
    // begins with "eclipse of", which takes the eclipse type word in front instead.
    summary = summary.substr(summary.find_first_not_of(' '));
    if (summary.rfind("eclipse of", 0) == 0) return std::string(eclipseTypeWord(p.eclipse)) + " " + summary;
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    return summary;
}

// LOCATION and GEO (RFC 5545 3.8.1.7, 3.8.1.6) of the request's place.
std::string icsPlace(const PhenomenaRequest& request) {
    char geo[64];
    // GEO is latitude;longitude in decimal degrees, four places, signed rather than lettered.
    std::snprintf(geo, sizeof geo, "GEO:%.4f;%.4f", request.latitude, request.longitude);
    return icsLine("LOCATION:" + icsText(placeText(request))) + icsLine(geo);
}

// A phase of an eclipse at the place: between two of its contacts.
struct IcsPhase {
    // Points into result.list, so a phase is usable only while that result lives.
    const Phenomenon* begin = nullptr;
    const Phenomenon* end = nullptr;
    std::string name, summary;
};

// For each solar or lunar eclipse, the phases seen at the place, each spanning from one contact to
// another.
std::vector<IcsPhase> icsPhases(const PhenomenaResult& result) {
    std::vector<IcsPhase> phases;
    for (const Phenomenon& e : result.list) {
        const bool solar = e.kind == PhenomenonKind::SolarEclipse, lunar = e.kind == PhenomenonKind::LunarEclipse;
        if (!solar && !lunar) continue;
        const auto contact = [&](PhenomenonKind kind) -> const Phenomenon* {
            for (const Phenomenon& p : result.list)
                if (p.kind == kind && std::fabs(p.tt - e.tt) < 0.3) return &p;
            return nullptr;
        };
        const std::string eclipse = std::string(eclipseTypeWord(e.eclipse)) + (solar ? " eclipse of the Sun" : " eclipse of the Moon");
        const auto add = [&](PhenomenonKind first, PhenomenonKind last, const std::string& name, const std::string& words) {
            const Phenomenon *a = contact(first), *b = contact(last);
            // A phase is added only when both its contacts are found, so, for example, a lunar
            // eclipse with no U2 and U3 has no totality event.
            if (a && b) phases.push_back(IcsPhase{a, b, name, eclipse + ": " + words});
        };
        if (solar) {
            // The central phase also needs the maximum row, whose eclipse type chooses between
            // annular and total wording.
            const Phenomenon* max = contact(PhenomenonKind::EclipseMax);
            add(PhenomenonKind::EclipseC1, PhenomenonKind::EclipseC4, "solar-eclipse-partial-phase", "the partial phase here");
            if (max)
                add(PhenomenonKind::EclipseC2, PhenomenonKind::EclipseC3, "solar-eclipse-central-phase",
                    max->eclipse == EclipseType::Annular ? "the annular phase here" : "totality here");
        } else {
            add(PhenomenonKind::EclipseP1, PhenomenonKind::EclipseP4, "lunar-eclipse-penumbral-phase", "in the penumbra");
            add(PhenomenonKind::EclipseU1, PhenomenonKind::EclipseU4, "lunar-eclipse-partial-phase", "in the umbra");
            add(PhenomenonKind::EclipseU2, PhenomenonKind::EclipseU3, "lunar-eclipse-totality", "totality");
        }
    }
    return phases;
}

std::string icsOf(const PhenomenaResult& result, const std::string& name, const PhenomenaRequest& request,
                  const std::optional<TimeZone>& zone) {
    std::string out;
    // Fixed calendar header lines, each folded and ended with CRLF by icsLine.
    for (const char* line : {"BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//Starcodexarium//Phenomena//EN",
                             "CALSCALE:GREGORIAN", "METHOD:PUBLISH"})
        out += icsLine(line);
    out += icsLine("X-WR-CALNAME:" + icsText(name));
    // DTSTAMP: when the calendar was made.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    // How many times each UID has been built so far in this calendar.
    std::map<std::string, int> uids;
    for (const Phenomenon& p : result.list) {
        // The UID stays the same when the calendar is made again: the day, the kind and the
        // bodies (a second of one kind on one day, never seen, would be numbered).
        std::string uid = julianToIsoDate(p.ut) + "-" + phenomenonName(p.kind) + "-" + bodyWord(static_cast<int>(p.body));
        if (p.body2 != kNoBody) uid += std::string("-") + bodyWord(p.body2);
        if (!p.star.empty()) {
            uid += "-";
            for (const char c : p.star) uid += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // The second event with the same UID gets "-2" appended, the third "-3", and so on; the
        // first keeps the bare UID.
        if (const int seen = uids[uid]++; seen > 0) uid += "-" + std::to_string(seen + 1);
        out += icsLine("BEGIN:VEVENT");
        out += icsLine("UID:" + uid + "@phenomena.starcodexarium");
        out += icsLine(std::string("DTSTAMP:") + stamp);
        out += icsLine("DTSTART:" + icsTime(p.ut));
        std::string description = "TT " + julianToIso(p.tt, 1) + ", UT " + julianToIso(p.ut, 1);
        // The same test printText uses to decide whether the place's view is shown.
        const bool here = !std::isnan(p.altitude) && p.kind != PhenomenonKind::SolarEclipse;
        // What the place sees: where, and the body's altitude there.
        if (here) description += "; at " + placeText(request) + localText(p, "\u00b0");
        if (zone) description += "; " + zone->name() + " " + zone->isoTime(p.ut).substr(0, 19) + zone->isoTime(p.ut).substr(19);
        out += icsLine("SUMMARY:" + icsText(icsSummary(p)));
        out += icsLine("DESCRIPTION:" + icsText(description));
        // Only the local rows get LOCATION and GEO; the rest are geocentric events.
        if (isLocal(p)) out += icsPlace(request);
        // TRANSPARENT marks the event as taking no time on the calendar's free/busy view.
        out += icsLine("TRANSP:TRANSPARENT");
        out += icsLine("END:VEVENT");
    }
    // With a place, each eclipse's phases as events that last from their first contact to
    // their last.
    if (request.hasPlace)
        for (const IcsPhase& phase : icsPhases(result)) {
            // The phase's UID is built from the date of its first contact and the phase name, with
            // no counter.
            const std::string uid = julianToIsoDate(phase.begin->ut) + "-" + phase.name + "@phenomena.starcodexarium";
            out += icsLine("BEGIN:VEVENT");
            out += icsLine("UID:" + uid);
            out += icsLine(std::string("DTSTAMP:") + stamp);
            out += icsLine("DTSTART:" + icsTime(phase.begin->ut));
            // DTEND is the later contact's UT, so the event lasts the length of the phase.
            out += icsLine("DTEND:" + icsTime(phase.end->ut));
            out += icsLine("SUMMARY:" + icsText(phase.summary));
            std::string description = "At " + placeText(request) + ": from " + julianToIso(phase.begin->ut, 0) + " to " +
                                      julianToIso(phase.end->ut, 0) + " UT";
            // substr(1) drops the semicolon that localText starts with, giving e.g. "; at the
            // start Moon up, ...".
            if (!std::isnan(phase.begin->altitude))
                description += "; at the start" + localText(*phase.begin, "\u00b0").substr(1) + "; at the end" +
                               localText(*phase.end, "\u00b0").substr(1);
            out += icsLine("DESCRIPTION:" + icsText(description));
            out += icsPlace(request);
            out += icsLine("TRANSP:TRANSPARENT");
            out += icsLine("END:VEVENT");
        }
    // The calendar's closing line comes after all the phenomena and phase events.
    out += icsLine("END:VCALENDAR");
    return out;
}

// ---- Typeset pages: the calendar of phenomena, month by month in two columns ----

std::vector<std::vector<draw::Command>> typesetPhenomena(const PhenomenaResult& result, const std::string& title,
                                                         const std::string& note, double width, double height,
                                                         const std::optional<TimeZone>& zone) {
    using Face = TypesetPage::Face;
    using Align = TypesetPage::Align;
    // PDF units: kMargin around the page, kPitch from line to line, kSize for the text, kGap
    // between the two columns.
    constexpr double kMargin = 36.0, kPitch = 10.2, kSize = 7.6, kGap = 18.0;
    std::vector<std::vector<draw::Command>> pages;
    TypesetPage page;
    // Each column takes half the width left after both margins and the gap.
    const double columnWidth = (width - 2.0 * kMargin - kGap) / 2.0;
    int column = 0;
    double y = 0.0;
    // Saves the current page's commands, if there are any, then starts a new page with the title,
    // the note, a rule under them and a vertical rule between the columns, and resets y to the top
    // of the first column.
    auto newPage = [&] {
        if (!page.commands.empty()) pages.push_back(std::move(page.commands));
        page = TypesetPage{};
        page.text(width / 2.0, kMargin + 14.0, title, Face::SerifBold, 15.0, Align::Centre);
        page.text(width / 2.0, kMargin + 27.0, note, Face::SerifItalic, 8.0, Align::Centre);
        page.rule(kMargin, kMargin + 33.0, width - kMargin, kMargin + 33.0, 0.8);
        page.rule(width / 2.0, kMargin + 40.0, width / 2.0, height - kMargin, 0.3);
        column = 0;
        y = kMargin + 40.0;
    };
    // The month whose heading is in force; room repeats it as "(continued)" when a column or page
    // breaks.
    int month = 0, year = 0;
    // Room for `needed` points in the column; a new column (or page) that starts within a
    // month repeats its name.
    auto room = [&](double needed) {
        // When there is room, nothing changes and the caller draws at y.
        if (y + needed <= height - kMargin) return;
        if (column == 0) {
            column = 1;
            y = kMargin + 40.0;
        } else {
            newPage();
        }
        // month 0 marks "no month to continue", set by the loop just before it opens a new month.
        if (month != 0) {
            const double x = kMargin + column * (columnWidth + kGap);
            y += kPitch * 1.6;
            page.text(x, y, std::string(kMonthNames[month - 1]) + " " + std::to_string(year) + " (continued)",
                      Face::SerifBold, 9.5);
            y += kPitch * 0.4;
            page.rule(x, y, x + columnWidth, y, 0.4);
        }
    };
    newPage();
    for (const Phenomenon& p : result.list) {
        // To the minute, rounded; with a zone, the zone's clock and date.
        const double ut = p.ut + 30.0 / 86400.0 + (zone ? zone->offsetMinutesAt(p.ut) / 1440.0 : 0.0);
        const CalendarDate c = julianToCalendar(ut);
        if (c.month != month || c.year != year) {
            // If this break starts a new column, room must not repeat the old month's heading
            // right above the new one.
            month = 0;  // a new month: no continued heading for the old one
            // 3.2 pitches keeps the heading (1.6 + 0.4) together with at least its first row in
            // the same column.
            room(kPitch * 3.2);
            const double x = kMargin + column * (columnWidth + kGap);
            month = c.month;
            year = c.year;
            y += kPitch * 1.6;
            page.text(x, y, std::string(kMonthNames[month - 1]) + " " + std::to_string(year), Face::SerifBold, 9.5);
            y += kPitch * 0.4;
            page.rule(x, y, x + columnWidth, y, 0.4);
        }
        // Each row checks room first, so a row is never drawn past the bottom margin.
        room(kPitch);
        const double x = kMargin + column * (columnWidth + kGap);
        y += kPitch;
        const std::string hhmm = julianToIso(ut, 0).substr(11, 5);
        page.text(x + 12.0, y, std::to_string(c.day), Face::SansBold, kSize, Align::Right);
        page.text(x + 40.0, y, hhmm, Face::Sans, kSize, Align::Right);
        // A text too long for the column goes on over a second line, broken after a comma.
        std::string text = phenomenonText(p, "\u00b0");
        // A fixed count of characters stands in for the column width; a break is sought at the
        // last ", " up to 60, else at the last space.
        constexpr std::size_t kMostCharacters = 60;
        while (text.size() > kMostCharacters) {
            std::size_t cut = text.rfind(", ", kMostCharacters);
            if (cut == std::string::npos || cut < 20) cut = text.rfind(' ', kMostCharacters);
            // A break before character 20 is refused, and the rest is drawn on one line.
            if (cut == std::string::npos || cut < 20) break;
            page.text(x + 46.0, y, text.substr(0, cut + 1), Face::Sans, kSize);
            // A comma cut keeps the comma on the first line and skips ", "; the continuation is
            // indented two spaces.
            text = "  " + text.substr(text[cut] == ',' ? cut + 2 : cut + 1);
            room(kPitch);
            y += kPitch;
        }
        page.text(x + 46.0, y, text, Face::Sans, kSize);
        // Rows with an altitude get a second, italic line.
        if (!std::isnan(p.altitude)) {
            room(kPitch);
            y += kPitch;
            // A solar eclipse's altitude is the Sun's where the eclipse is greatest, not at a place.
            char where[96];
            std::snprintf(where, sizeof where, "   greatest at %.2f\u00b0%c %.2f\u00b0%c, the Sun at altitude %.1f\u00b0", std::fabs(p.latitude),
                          p.latitude < 0.0 ? 'S' : 'N', std::fabs(p.longitude), p.longitude < 0.0 ? 'W' : 'E', p.altitude);
            // For other rows substr(2) removes localText's leading "; ", and three spaces indent
            // the line.
            page.text(x + 46.0, y, p.kind == PhenomenonKind::SolarEclipse ? std::string(where) : "   " + localText(p, "\u00b0").substr(2),
                      Face::SerifItalic, kSize);
        }
    }
    // newPage ran before the loop, so at least one page, the title page, is always returned, even
    // with no phenomena.
    pages.push_back(std::move(page.commands));
    return pages;
}

// Checks the options, asks findPhenomena, then writes the chosen format. It returns 1 on a
// refusal, an empty map, a failed write or a cut interval, and otherwise run.status.
int runPhenomena(BatchRun& run) {
    Almanac& almanac = run.almanac;
    const std::optional<std::string> output = run.arguments.value("--output");
    // PDF, iCalendar and SVG are written only to a file, never to the screen.
    if ((run.format == OutputFormat::Pdf || run.format == OutputFormat::Ics) && !output)
        throw UsageError{std::string("--format ") + (run.format == OutputFormat::Pdf ? "pdf" : "ics") + " needs --output FILE"};
    if (run.format == OutputFormat::Svg && !output) throw UsageError{"--format svg needs --output FILE"};
    // requestOf must come first: the checks below change the groups it sets.
    PhenomenaRequest request = requestOf(run);
    // With --lat and --lon, the local circumstances of the eclipses and occultations.
    if (run.latitudeGiven || run.longitudeGiven) {
        // Either of --lat and --lon asks for the place; requirePlace is called before the place's
        // values are read.
        run.requirePlace();
        request.hasPlace = true;
        request.latitude = almanac.program.latitude;
        // A longitude above 180 is folded into -180..180: 200 becomes -160, which is also what
        // placeText and GEO print.
        request.longitude = almanac.program.longitude > 180.0 ? almanac.program.longitude - 360.0 : almanac.program.longitude;
    }
    if (const std::optional<std::string> height = run.arguments.value("--height")) {
        // --height has no meaning without a place, so it is refused rather than ignored.
        if (!request.hasPlace) throw UsageError{"--height is the height of the place of --lat and --lon: give them too"};
        request.height = numberOption("--height", *height, -500.0, 9000.0, "metres");
    }
    if (const std::optional<std::string> deltaT = run.arguments.value("--delta-t"))
        request.deltaT = numberOption("--delta-t", *deltaT, -200.0, 1000.0, "seconds");
    const std::string table = run.arguments.value("--table").value_or("events");
    // Only two tables exist, and path is CSV only, checked on the next line.
    if (table != "events" && table != "path") throw UsageError{"--table takes events or path, not '" + table + "'"};
    if (table == "path" && run.format != OutputFormat::Csv) throw UsageError{"--table path is a CSV table: give --format csv"};
    // The path tables go on the eclipse pages of the text and the PDF, and in their own CSV.
    request.paths = table == "path" || run.format == OutputFormat::Text || run.format == OutputFormat::Pdf ||
                    run.format == OutputFormat::Svg;
    // The maps and the exports draw the shadows' outlines.
    const bool shapes = run.format == OutputFormat::GeoJson || run.format == OutputFormat::Kml;
    // The shadow outlines are asked for only by the drawn formats, the PDF, SVG and the shape
    // exports.
    request.outlines = run.format == OutputFormat::Pdf || run.format == OutputFormat::Svg || shapes;
    if (shapes) {
        request.paths = true;
        // The shape exports keep only the eclipse and occultation bits; an --only without them
        // leaves 0, which is refused.
        request.groups &= kEclipses | kOccultations;
        if (request.groups == 0)
            throw UsageError{"--format geojson and kml give the paths of the solar eclipses and the occultations: --only eclipses or occultations"};
    }
    if (run.format == OutputFormat::Svg) {  // the map of an eclipse or an occultation
        // The same narrowing for the SVG map, refused on an empty result for the same reason.
        request.groups &= kEclipses | kOccultations;
        if (request.groups == 0) throw UsageError{"--format svg maps an eclipse or an occultation: --only eclipses or occultations"};
    }
    astro::RecordedMessages messages;
    // Any messages findPhenomena records land in messages, which decides failure just below.
    const PhenomenaResult result = findPhenomena(request, almanac.caches, messages);
    // A refusal is shown and nothing is written.
    if (!result.refusal.empty()) {
        almanac.screen.show(result.refusal);
        almanac.screen.show("No phenomena written.");
        return 1;
    }
    // Any recorded message counts as failure, even when result.ok is true.
    if (!result.ok || !messages.texts.empty()) {
        run.messages(messages);
        // An earlier non-zero status is kept; otherwise it becomes 1.
        if (run.status == 0) run.status = 1;
        almanac.screen.show("No phenomena written: the interval reaches beyond the editions.");
        return run.status;
    }
    // When the search stopped early, endUt is moved to where it stopped, so the delta T years, the
    // title and the messages below describe only what was found.
    if (!result.cut.empty()) request.endUt = result.cutAtUt;
    const CalendarDate first = julianToCalendar(request.startUt);
    const DeltaTByYear deltaT = deltaTByYear(request, almanac.caches);
    DeltaTWords deltaTWords;
    deltaTWords.given = !std::isnan(request.deltaT);
    for (const auto& [year, d] : deltaT) deltaTWords.predicted = deltaTWords.predicted || d.predicted;
    // The eclipse pages are built on demand, with the degree sign each output needs.
    const auto pages = [&](const std::string& degree) { return eclipsePages(result, request, run.zone, deltaTWords, degree); };
    std::string title = "PHENOMENA " + std::to_string(first.year);
    // One day before the exclusive end is the last day covered: --start 2027-12-01 --days 62 ends
    // at 2028-02-01, last is 31 January 2028, and the title reads "PHENOMENA 2027–2028". A
    // whole-year request stays a single year.
    const CalendarDate last = julianToCalendar(request.endUt - 1.0);
    if (last.year != first.year) title += "\u2013" + std::to_string(last.year);
    FileResult written;
    switch (run.format) {
        case OutputFormat::Text: {
            if (output) {
                // Gathered lines, told whether the console takes UTF-8, are written to the file in
                // one piece.
                GatheredLines text(almanac.screen.console().typesUtf8());
                printText(result, run.zone, deltaT, first.year, request, text);
                printEclipsePages(pages("\xf8"), text);
                written = writeWholeFile(*output, text.text());
            } else {
                printText(result, run.zone, deltaT, first.year, request, run.text);
                printEclipsePages(pages("\xf8"), run.text);
            }
            break;
        }
        case OutputFormat::Csv: {
            // The events table unless --table path was given.
            const CsvTable csv = table == "path" ? pathCsvOf(result) : csvOf(result);
            if (output) written = writeWholeFile(*output, csv.str());
            else run.csv = csv.str();
            break;
        }
        // substr(10) drops "PHENOMENA ", giving a calendar named e.g. "Phenomena 2027".
        case OutputFormat::Ics: written = writeWholeFile(*output, icsOf(result, "Phenomena " + title.substr(10), request, run.zone)); break;
        case OutputFormat::Svg: {
            const std::string svg = eclipseMapSvg(result, request);
            // An empty SVG means no map could be drawn, and the reply names what the --only groups
            // asked for.
            if (svg.empty()) {
                const std::string none = request.groups == kEclipses       ? "No eclipse"
                                         : request.groups == kOccultations ? "No occultation"
                                                                           : "No eclipse or occultation";
                almanac.screen.show(none + " from " + julianToIso(request.startUt, 0).substr(0, 10) + " to " +
                                    julianToIso(request.endUt, 0).substr(0, 10) + ": no map written.");
                return 1;
            }
            int eclipses = 0, occultations = 0;
            for (const Phenomenon& p : result.list) {
                // The bools add 0 or 1, counting the eclipses and the occultations of the list.
                eclipses += p.kind == PhenomenonKind::SolarEclipse || p.kind == PhenomenonKind::LunarEclipse;
                occultations += p.kind == PhenomenonKind::Occultation;
            }
            // eclipseMapSvg draws one map; when more than one eclipse, or no eclipse and more than
            // one occultation, fall in the interval, the user is told the map is of the first.
            if (eclipses > 1 || (eclipses == 0 && occultations > 1))
                almanac.screen.show("The interval holds " + std::to_string(eclipses > 0 ? eclipses : occultations) +
                                    (eclipses > 0 ? " eclipses" : " occultations") +
                                    ": the map is of the first; give --start and --days to choose another.");
            written = writeWholeFile(*output, svg);
            break;
        }
        case OutputFormat::GeoJson: case OutputFormat::Kml: {
            bool any = false;
            for (const Phenomenon& p : result.list)
                any = any || p.kind == PhenomenonKind::SolarEclipse || p.kind == PhenomenonKind::Occultation;
            if (!any) {
                almanac.screen.show("No solar eclipse or occultation from " + julianToIso(request.startUt, 0).substr(0, 10) + " to " +
                                    julianToIso(request.endUt, 0).substr(0, 10) + ": nothing written.");
                return 1;
            }
            const std::string shapesText = run.format == OutputFormat::GeoJson ? geoJsonOf(result) : kmlOf(result);
            // Without --output the GeoJSON or KML goes through run.csv, as the CSV does.
            if (output) written = writeWholeFile(*output, shapesText);
            else run.csv = shapesText;
            break;
        }
        case OutputFormat::Pdf: {
            PdfPages pdf;
            written = pdf.open(*output, run.letterPaper(),
                               "Starcodexarium: the phenomena of the year");
            // The phenomena pages go first, then the eclipse pages, then the occultation maps.
            if (written.ok) {
                std::string note = "Times in " + (run.zone ? run.zone->name() : std::string("UT")) + " to the minute; " +
                                   deltaTNote(deltaT.at(first.year)) + "; from the apparent geocentric places of date";
                if (request.hasPlace) note += "; seen from " + placeText(request);
                for (const auto& page : typesetPhenomena(result, title, note, pdf.width(), pdf.height(), run.zone))
                    pdf.addDrawnPage(page);
                // Each solar eclipse's page is followed by its map: the eclipses' pages and
                // the maps both stand in the order of the list.
                const auto maps = eclipseMapPages(result, request, pdf.width(), pdf.height());
                const auto typeset = typesetEclipsePages(pages("\u00b0"), pdf.width(), pdf.height());
                // The typeset pages and the maps are each taken in list order, one of each per
                // solar or lunar eclipse while they last, so each eclipse's page is followed by
                // the next map still unused.
                std::size_t page = 0, map = 0;
                for (const Phenomenon& p : result.list) {
                    if (p.kind != PhenomenonKind::SolarEclipse && p.kind != PhenomenonKind::LunarEclipse) continue;
                    if (page < typeset.size()) pdf.addDrawnPage(typeset[page++]);
                    if (map < maps.size()) pdf.addDrawnPage(maps[map++]);
                }
                for (const auto& occultations : occultationMapPages(result, request, pdf.width(), pdf.height()))
                    pdf.addDrawnPage(occultations);
                written = pdf.finish();
            }
            break;
        }
    }
    // Reached after a failed write; nothing more is done.
    if (!written.ok) {
        almanac.screen.show("Cannot write " + *output + ": " + written.reason + ".");
        return 1;
    }
    // A cut interval is reported, with status 1, after its output has been written.
    if (!result.cut.empty()) {
        almanac.screen.show(result.cut);
        return 1;
    }
    return run.status;
}

}  // namespace

const ReportDescription& phenomenaDescription() {
    // Built once, on the first call, and shared by every call after.
    static const ReportDescription description{
        "phenomena",
        "the year's phenomena: phases, seasons, apsides, planets, conjunctions, eclipses, occultations",
        0,
        {"--start", "--zone", "--zd", "--lat", "--lon"},
        {{"--days", "N", "days from 0h UT of the date of --start (with --start; --year Y gives the whole year)", {}, false},
         {"--only", "LIST", "phases, seasons, moon, planets, conjunctions, eclipses, occultations (comma-\nseparated; all unless given; eclipses: the solar and lunar eclipses and the\ntransits, with their contacts; occultations: of the planets and Aldebaran,\nRegulus, Spica, Antares, Pollux and Alcyone by the Moon)", {}, false},
         {"--output", "FILE", "write FILE (needed for pdf, ics and svg; svg: the interval's first eclipse map;\ngeojson, kml: the paths of the solar eclipses and the bands of the occultations)", {}, false},
         {"--height", "M", "the height of the place of --lat/--lon above the ellipsoid, metres (default 0);\nwith --lat and --lon each eclipse and occultation is given as seen there: its local\ncontacts, the body's altitude, and a central eclipse's distance to the path", {}, false},
         {"--delta-t", "S", "TT - UT in seconds for every instant (default: the editions'), to compare with\npredictions made with another", {}, false},
         {"--table", "T", "CSV: events (default) | path (the path of each central solar eclipse)", {"events", "path"}, false},
         kPaperOption},
        "  starcodexarium --year 2027 phenomena\n"
        "  starcodexarium --year 2027 phenomena --format ics --output phenomena2027.ics\n"
        "  starcodexarium phenomena --start 2027-03-01 --days 30 --only phases,conjunctions --zone Europe/Paris\n"
        "  starcodexarium --year 2027 phenomena --only eclipses,occultations --lat 36.72 --lon -4.42\n"
        "  starcodexarium phenomena --start 2027-08-01 --days 2 --format svg --output eclipse.svg --lat 37.39 --lon -5.98\n"
        "  starcodexarium phenomena --start 2024-04-08 --days 1 --only eclipses --format geojson --output path.geojson\n",
        nullptr,
        runPhenomena,
        32767,
        true,   // PDF
        false,
        true,   // iCalendar
        false,
        0,
        true,   // SVG: an eclipse's map
        true};  // GeoJSON and KML: the paths
    return description;
}

}  // namespace sx
